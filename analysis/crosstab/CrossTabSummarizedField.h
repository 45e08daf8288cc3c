#pragma once
// A summarized field of a cross-tab held as bytes: the summarized field's
// self-describing reference, the operation, N, whether a second field
// follows and its reference, and the percentage mode and base. Reading
// finds or makes the fields through the report's field manager and hands
// each out with a use added.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
class RDFieldManager;

class CrossTabSummarizedField : public CSObject {
public:
    using CSObject::store;

    // The bytes of the summary replace those held; 14594 when they cannot
    // be made, a field's status when its reference cannot be written.
    [[nodiscard]] uint32_t store(const RDFieldDefinition* field, int32_t operation, uint16_t nValue,
        const RDFieldDefinition* secondField, int32_t percentageMode, uint16_t percentageBase);
    // The summary read from the bytes; without bytes 0 and both fields none.
    // The caller releases a use of each field handed out. On failure both
    // fields are none.
    [[nodiscard]] uint32_t load(RDFieldManager* fieldManager, RDFieldDefinition*& field, int32_t& operation,
        uint16_t& nValue, RDFieldDefinition*& secondField, int32_t& percentageMode, uint16_t& percentageBase) const;

    uint32_t getLength() const { return static_cast<uint32_t>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

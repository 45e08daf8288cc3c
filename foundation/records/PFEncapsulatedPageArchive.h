#pragma once
// The archive of encapsulated pages: the plain settings, and never the
// header record, so a page is never compressed.
#include "foundation/records/CSRecordArchive.h"

#include <memory>

class PFEncapsulatedPageArchive : public CSRecordArchive {
    DECLARE_DYNAMIC(PFEncapsulatedPageArchive)
public:
    static constexpr uint16_t DefaultVersion = 0x550;

    explicit PFEncapsulatedPageArchive(CSFileBase* file);

    // The archive over `stream`, which it owns from then on; none (the
    // stream deleted) when memory runs out.
    static std::unique_ptr<PFEncapsulatedPageArchive> createEncapsulatedPageArchive(CSFileBase* stream);

    // Writes nothing; the page stays uncompressed.
    [[nodiscard]] uint32_t writeHeader() override;

    // Always false: no option of a page turns the flag option on, so a
    // writer that asks writes as without it.
    bool isFlagOptionSet() const { return false; }

    // A field's raw value by its internal value type: 0 and 1 a byte; 2 and
    // 8 a signed 16-bit value; 3 an unsigned one; 4, 9 and 10 a signed
    // 32-bit value; 5 an unsigned one; 6 and 7 a double of the stored value
    // divided by 100; 11 a string; 15 date then time, two signed 32-bit
    // values; nothing for the others. 14596 without a value.
    [[nodiscard]] static uint32_t writeFieldValue(CSRecordArchive& archive, int32_t valueType, const void* value);
};

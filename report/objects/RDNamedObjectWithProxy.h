#pragma once
// The named base of areas, sections and report objects: the unique name of
// the object within its report document and the dispatch id under which
// the report's automation namespace knows that name. In records the two
// follow each other: the name (string), then the value (long).
#include "foundation/automation/CSNamedObjectWithProxy.h"

class RDNamedObjectWithProxy : public CSNamedObjectWithProxy {
    DECLARE_DYNAMIC(RDNamedObjectWithProxy)
public:
    int32_t getDispatchId() const { return m_dispatchId; }
    void setDispatchId(int32_t id) { m_dispatchId = id; }

    // The name (generated first when empty) and the dispatch id.
    [[nodiscard]] uint32_t storeNamedFields(CSRecordArchive& archive);
    // Reads both; a name read from a file is taken and registered as it is.
    [[nodiscard]] uint32_t readNamedFields(CSRecordArchive& archive);

protected:
    RDNamedObjectWithProxy() = default;

private:
    int32_t m_dispatchId = 0;
};

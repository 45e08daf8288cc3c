#pragma once
// The named base of areas, sections and report objects: the unique name of
// the object within its report document and the dispatch id under which
// the report's automation namespace knows that name. In records the two
// follow each other: the name (string), then the value (long).
#include "foundation/automation/CSNamedObjectWithProxy.h"

class RDNamedObjectWithProxy : public CSNamedObjectWithProxy {
    DECLARE_DYNAMIC(RDNamedObjectWithProxy)
public:
    // The first number the report's dispatch gives.
    static constexpr int32_t FirstGivenDispatchId = 0x4000;
    // -1 until the report's dispatch gives the object a number (or one is
    // read with its name, kept as read); kept for the object's life.
    int32_t getDispatchId() const { return m_dispatchId; }
    // Whether the object has a number the dispatch gave: a value below the
    // first one (older files wrote 0 for none) is none.
    bool hasDispatchNumber() const { return m_dispatchId >= FirstGivenDispatchId; }
    void setDispatchId(int32_t id) { m_dispatchId = id; }
    // Whether the object has an automation coclass, filling in its CLSID.
    // Only such objects are members of the report's dynamic dispatch.
    virtual bool getCoClassID(CLSID& clsid) const;

    // The name (generated first when empty) and the dispatch id.
    [[nodiscard]] uint32_t storeNamedFields(CSRecordArchive& archive);
    // Reads both; a name read from a file is taken and registered as it is.
    [[nodiscard]] uint32_t readNamedFields(CSRecordArchive& archive);

protected:
    RDNamedObjectWithProxy() = default;

private:
    int32_t m_dispatchId = -1;
};

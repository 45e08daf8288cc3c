#pragma once
// Which printing a chart or map value grid belongs to: the group instance,
// its level, the analysis object and the data source.
#include "foundation/object/CSObject.h"

#include <cstdint>

class DSDataSourceBase;

class DSGridKey : public CSObject {
    DECLARE_DYNAMIC(DSGridKey)
public:
    DSGridKey() = default;
    DSGridKey(uint32_t groupInstance, uint16_t level, const CSObject* object, DSDataSourceBase* dataSource)
        : m_groupInstance(groupInstance), m_level(level), m_object(object), m_dataSource(dataSource)
    {
    }

    // Identity, level and object equal; the data sources the same or of the
    // same base; the same triggered alerts in the same order.
    bool isEqualKey(const DSGridKey& other) const;

    uint32_t getGroupInstance() const { return m_groupInstance; }
    uint16_t getLevel() const { return m_level; }
    const CSObject* getObject() const { return m_object; }
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    void setDataSource(DSDataSourceBase* dataSource) { m_dataSource = dataSource; }

private:
    uint32_t m_groupInstance = 0;
    uint16_t m_level = 0;
    const CSObject* m_object = nullptr;
    DSDataSourceBase* m_dataSource = nullptr;
};

// The data sources are the same or read through the same base, and hold
// the same triggered alerts in the same order; what the grid and instance
// keys share.
bool SameDataSourceAndAlerts(DSDataSourceBase* first, DSDataSourceBase* second);

#pragma once
// The change record of hint 1048: a data source's grouping became invalid.
// It has no interface, so hosts hear the hint alone; the data source is not
// owned.
#include "foundation/automation/CSChangeData.h"

class DSDataSource;

class RDGroupingInvalidatedData : public CSChangeData {
    DECLARE_DYNAMIC(RDGroupingInvalidatedData)
public:
    explicit RDGroupingInvalidatedData(DSDataSource* dataSource) : m_dataSource(dataSource) {}
    DSDataSource* getDataSource() const { return m_dataSource; }

private:
    DSDataSource* m_dataSource;
};

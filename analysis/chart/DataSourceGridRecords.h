#pragma once
// The saved records of a data source as the records of a chart's groups
// are read when its value grid is filled on demand: by number, into one
// record that the reader keeps until the next read.
#include "data/records/DSRecurringRecord.h"
#include "totals/chartgrids/DSChartGridFilling.h"

class DSDataSource;

class DataSourceGridRecords final : public DSGridRecordSource {
public:
    explicit DataSourceGridRecords(DSDataSource& dataSource) : m_dataSource(dataSource) {}
    ~DataSourceGridRecords() override;
    DataSourceGridRecords(const DataSourceGridRecords&) = delete;
    DataSourceGridRecords& operator=(const DataSourceGridRecords&) = delete;

    [[nodiscard]] uint32_t readRecord(uint32_t number, DSRecord*& record) override;

private:
    DSDataSource& m_dataSource;
    DSRecurringRecord m_record;
};

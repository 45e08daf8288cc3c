/*
 * Reads saved records by number into one reused record, so a pointer handed out before is no
 * longer good after the next read.
 */
#include "analysis/chart/DataSourceGridRecords.h"

#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>

DataSourceGridRecords::~DataSourceGridRecords()
{
    m_record.reset();
}

uint32_t DataSourceGridRecords::readRecord(uint32_t number, DSRecord*& record)
{
    record = nullptr;
    m_record.reset();
    uint32_t position = number;
    bool pastEnd = true;
    if (const uint32_t status = m_dataSource.readRecord(position, m_record, pastEnd, nullptr, true, UINT32_MAX, true))
        return status;
    // The source may change position; a record found elsewhere, or past the end, leaves record
    // null with status Ok.
    if (!pastEnd && position == number)
        record = &m_record;
    return Status::Ok;
}

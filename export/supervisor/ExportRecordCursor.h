#pragma once
// The records a record export walks, as the record loop sees them: the
// current record's number, its reporting level and where groups start and
// end at it, and moving on. The job's record context is one over the data
// source's data context.
#include <cstdint>
#include <memory>
#include <vector>

class DSDataContext;
class DSDataSource;
class DSSummaryInfoList;

class ExportRecordCursor {
public:
    virtual ~ExportRecordCursor() = default;
    // No current record, or the end mark.
    virtual bool atEnd() const = 0;
    virtual uint32_t recordNumber() const = 0;
    // -1 when no level applies (a record of the details).
    virtual int16_t reportingLevel() const = 0;
    virtual bool startsGroups() const = 0;
    virtual uint16_t startLevel() const = 0;
    virtual bool endsGroups() const = 0;
    virtual uint16_t endLevel() const = 0;
    virtual bool isFirstRecord() const = 0;
    virtual bool isLastRecord() const = 0;
    // Whether running totals are fed as the records go by.
    virtual bool hasRunningTotals() const { return false; }
    // The data context the services read values through; none for a
    // cursor of the tests.
    virtual DSDataContext* dataContext() const { return nullptr; }
    // The library's page number, for page-number fields.
    virtual void setPageNumber(uint32_t page) = 0;
    // 0, or the read's failure.
    [[nodiscard]] virtual uint32_t readNext() = 0;
    // The group numbers of the current record's groups from the outermost
    // down to `levels` groups; false when the data source has none.
    virtual bool groupPath(uint16_t levels, std::vector<uint32_t>& numbers) = 0;
};

// The records of one group of a data source that a drill-down view shows:
// `count` records from record `first` on (numbers stay the data source's),
// formatted at drill-down level `level`. Unset: every record.
struct ExportRecordWindow {
    bool set = false;
    uint32_t first = 0;
    uint32_t count = 0;
    uint16_t level = 0;
};

// The data context of `dataSource` on its first record (the window's first,
// the context seeing no record outside it, when `window` is set), with the
// running totals of `runningTotals` (the summaries of the data source's
// report state; null or none: the context has no running totals) started
// there: 30086 with 14594 as cause when it cannot be made, 30086 with the
// move's or the totals' code when the first record cannot be read.
[[nodiscard]] uint32_t OpenExportRecordCursor(std::unique_ptr<ExportRecordCursor>& out, DSDataSource* dataSource,
    DSSummaryInfoList* runningTotals = nullptr, const ExportRecordWindow& window = ExportRecordWindow());

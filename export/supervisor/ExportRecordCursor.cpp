/*
 * Opens a data source's records for a record export and lets the loop step through them.
 * OpenExportRecordCursor makes the data context, wraps it in a cursor that holds a reference,
 * attaches running totals if there are any, moves to the first record and feeds that record to the
 * totals. This order matters: the totals need a current record to start from. After that the
 * cursor answers from the context's current position, which readNext moves on.
 */
#include "export/supervisor/ExportRecordCursor.h"

#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSRunningTotaller.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t ContextFailed = 30086;

// Forwards the loop's questions to one data context. The context stays alive by the reference
// taken in the constructor and given back in the destructor, and a pointer from dataContext is
// good only as long as someone holds a reference.
class DataContextCursor : public ExportRecordCursor {
public:
    // Holds one reference of `context`.
    explicit DataContextCursor(DSDataContext* context) : m_context(context) { m_context->addReference(); }
    ~DataContextCursor() override { m_context->releaseReference(); }
    // A copy would release a reference it never took.
    DataContextCursor(const DataContextCursor&) = delete;
    DataContextCursor& operator=(const DataContextCursor&) = delete;

    uint32_t open(DSDataSource& dataSource, const ExportRecordWindow& window)
    {
        DSRecordMarks marks;
        ClearRecordMarks(marks);
        uint32_t first = 0;
        uint32_t end = dataSource.getNumberOfSavedRecords();
        if (window.set) {
            // Set before getWindowEnd is asked, since the end depends on the window.
            m_context->setRecordWindow(window.first, window.count);
            first = window.first;
            end = std::min(end, m_context->getWindowEnd());
        }
        // With no record to stand on, the marks stay cleared and are still passed to moveToRecord.
        // That happens for an empty data source, or for a window starting at 30 when only 30
        // records are saved, as records count from 0.
        if (first < end) {
            marks.current.index = first;
            marks.current.groups = m_context->deriveGroupMarks(first);
        }
        return m_context->moveToRecord(marks, nullptr, false, false, 0, false);
    }

    bool atEnd() const override { return m_context->isAtEnd(); }
    uint32_t recordNumber() const override { return m_context->getRecordNumber(); }
    int16_t reportingLevel() const override { return -1; }
    bool startsGroups() const override { return m_context->getGroupMarks().groupStart; }
    uint16_t startLevel() const override { return m_context->getGroupMarks().groupStartLevel; }
    bool endsGroups() const override { return m_context->getGroupMarks().groupEnd; }
    uint16_t endLevel() const override { return m_context->getGroupMarks().groupEndLevel; }
    bool isFirstRecord() const override { return m_context->isFirstRecord(); }
    bool isLastRecord() const override { return m_context->isLastRecord(); }
    bool hasRunningTotals() const override { return m_context->getRunningTotaller() != nullptr; }
    DSDataContext* dataContext() const override { return m_context; }
    // The interface has no way to tell a failure, so the status is dropped.
    void setPageNumber(uint32_t page) override { (void)m_context->setPageNumberValue(page); }
    // A record object serves again two records on: the loop reads every
    // record once, in order.
    uint32_t readNext() override { return m_context->readNextRecordIntoPrevious(nullptr, false, 0); }
    bool groupPath(uint16_t levels, std::vector<uint32_t>& numbers) override
    {
        DSDataSource* dataSource = m_context->getDataSource();
        DSTotalsAccess* totals = dataSource ? dataSource->getTotaller() : nullptr;
        // A path shorter than `levels` counts as none, and `numbers` is changed only on success.
        GroupPath path;
        if (!totals || totals->getGroupPathOfPosition(levels, recordNumber(), path) != Status::Ok
            || path.getCount() < levels)
            return false;
        numbers.clear();
        for (uint16_t i = 0; i < levels; ++i)
            numbers.push_back(path.getEntry(i));
        return true;
    }

private:
    DSDataContext* m_context;
};

} // namespace

uint32_t OpenExportRecordCursor(std::unique_ptr<ExportRecordCursor>& out, DSDataSource* dataSource,
    DSSummaryInfoList* runningTotals, const ExportRecordWindow& window)
{
    // The caller's cursor is null on every failure, as it is filled only at the end.
    out.reset();
    if (!dataSource)
        return ReportError(ContextFailed, Status::NotSupported);
    auto* context = new (std::nothrow) DSDataContext(dataSource);
    if (!context)
        return ReportError(ContextFailed, Status::MemoryFull);
    std::unique_ptr<DataContextCursor> cursor(new (std::nothrow) DataContextCursor(context));
    if (!cursor) {
        // The cursor's constructor did not run, so no reference was taken and the context is
        // deleted directly. Once the cursor exists, its destructor gives the context up on every
        // early return.
        delete context;
        return ReportError(ContextFailed, Status::MemoryFull);
    }
    if (runningTotals) {
        auto* totaller = new (std::nothrow) DSRunningTotaller();
        if (!totaller)
            return ReportError(ContextFailed, Status::MemoryFull);
        // This function holds its own use while the totaller is set up and gives it back whatever
        // initialize answers.
        totaller->addUse();
        const uint32_t made = totaller->initialize(runningTotals);
        // A report without running totals leaves the context without.
        if (made == Status::Ok)
            context->setRunningTotaller(totaller);
        totaller->releaseUse();
        // NotImplemented is the answer for a report without running totals. It is no failure here,
        // so the error is cleared and the export goes on.
        if (made == Status::NotImplemented)
            (void)ClearCurrentError();
        else if (made != Status::Ok)
            return ReportError(ContextFailed, made);
    }
    if (const uint32_t status = cursor->open(*dataSource, window))
        return ReportError(ContextFailed, status);
    // The running totals start with the first record.
    if (const uint32_t status = context->updateRunningTotaller())
        return ReportError(ContextFailed, status);
    out = std::move(cursor);
    return Status::Ok;
}

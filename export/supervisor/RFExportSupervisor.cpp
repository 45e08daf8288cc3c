#include "export/supervisor/RFExportSupervisor.h"

#include "data/sources/source/DSDataSource.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/ExportStatusCodes.h"
#include "export/RFExportRouter.h"
#include "export/records/ExportFontRecord.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportFormatRecords.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportSectionRecords.h"
#include "export/records/ExportValueRecords.h"
#include "export/supervisor/ExportCallbackRecord.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/Printer.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr uint32_t CheckInterval = 1000;
// The record loop's clock readings: the stride doubles while readings lie
// less than half this many milliseconds apart, up to the most records, and
// shrinks to match this span when they lie further apart. A cancel or a
// progress count is seen at most a few milliseconds later than at every
// record, at a 64th of the readings or fewer.
constexpr uint32_t ClockReadingSpan = 8;
constexpr uint32_t MostRecordsPerClockReading = 64;
constexpr int32_t NoRecordContext = 5;
constexpr int32_t SubreportNotHandled = 1;
constexpr uint32_t DefinitionExportKinds[] = {3, 4};
// The progress dialog's status lines while records are read and go out.
constexpr uint32_t ReadingRecordsText = 16922;
constexpr uint32_t ExportingRecordsText = 17558;
// The export kinds whose records are read before the job starts.
constexpr uint32_t ReadingExportKinds[] = {1, 5, 2, 7, 6};
// Libraries of versions before this one take no grids; the text that
// says so.
constexpr uint32_t OldestGridLibrary = 0x500;
constexpr uint32_t GridsNotSupportedText = 17553;
constexpr uint32_t ReportSaveKind = 6;

// Whether the cross-tab or OLAP grid has values at the current position.
// The grids' value lookup is not built yet: every grid answers that it has
// none, and the record goes to the library.
bool gridHasValues(const RDReportObject&)
{
    return false;
}

std::mutex handlesLock;
std::map<uint32_t, RFExportSupervisor*>& liveSupervisors()
{
    static auto* supervisors = new std::map<uint32_t, RFExportSupervisor*>();
    return *supervisors;
}
uint32_t nextHandle = 0;

uint32_t registerSupervisor(RFExportSupervisor* supervisor)
{
    std::lock_guard guard(handlesLock);
    do {
        ++nextHandle;
    } while (nextHandle == 0 || liveSupervisors().count(nextHandle));
    liveSupervisors()[nextHandle] = supervisor;
    return nextHandle;
}

uint32_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A library failure as the job reports it: 30084 with the cause and the
// library's own text.
uint32_t libraryFailure(uint32_t cause, const std::u16string& text = std::u16string())
{
    return ReportError(ExportStatus::ExportFailed, cause, CString(text.c_str()));
}

uint32_t currentErrorCode()
{
    const CSErrorInfoRef chain = GetCurrentError();
    return chain ? chain->getCode() : 0;
}

} // namespace

RFExportSupervisor::RFExportSupervisor(
    uint32_t job, RFExportRouter* owner, RDReportDocument* report, DSDataSource* source)
    : formatJob(job), router(owner), document(report), dataSource(source), m_handle(registerSupervisor(this))
{
}

RFExportSupervisor::~RFExportSupervisor()
{
    releaseCurrentValue();
    for (const auto& entry : m_crossTabGrids)
        entry.second->release();
    if (!jobEnded && router)
        router->cancel(1);
    releaseJob();
    unregisterHandle(m_handle);
}

void RFExportSupervisor::releaseJob()
{
    m_fieldObjectPlans.fill(FieldObjectPlan{});
    callbackRecord.reset();
    m_callbackTable.reset();
    m_positionHandle = 0;
    if (printerDC) {
        DeleteDC(printerDC);
        printerDC = nullptr;
    }
}

void RFExportSupervisor::unregisterHandle(uint32_t handle)
{
    std::lock_guard guard(handlesLock);
    liveSupervisors().erase(handle);
    supervisorsGone.fetch_add(1, std::memory_order_release);
}

RFExportSupervisor* RFExportSupervisor::findByHandle(uint32_t handle)
{
    std::lock_guard guard(handlesLock);
    const auto found = liveSupervisors().find(handle);
    if (found == liveSupervisors().end())
        return nullptr;
    lastFoundSupervisor = {handle, found->second, supervisorsGone.load(std::memory_order_relaxed)};
    return found->second;
}

const XRObjectTable* RFExportSupervisor::getCallbackTable() const
{
    return m_callbackTable ? m_callbackTable->table() : nullptr;
}

// The library keeps the table StartJob gave it: its view is brought up to
// date whenever a block changes.
uint32_t RFExportSupervisor::addJobBlock()
{
    if (!m_callbackTable)
        return 0;
    const uint32_t handle = m_callbackTable->addBytes({0});
    (void)m_callbackTable->table();
    return handle;
}

void RFExportSupervisor::setJobBlock(uint32_t handle, std::vector<uint8_t> bytes)
{
    if (!m_callbackTable)
        return;
    m_callbackTable->replace(handle, std::move(bytes));
    (void)m_callbackTable->table();
}

uint32_t RFExportSupervisor::now() const
{
    return m_clock ? m_clock() : steadyMilliseconds();
}

uint32_t RFExportSupervisor::initialize()
{
    ExportFontRecord* font = nullptr;
    uint32_t status = CreateFormattedValueRecord(formattedValueRecord);
    if (status == Status::Ok && (status = CreateSupervisorFontRecord(font)) == Status::Ok)
        fontColourRecord.reset(font);
    if (status == Status::Ok) {
        try {
            borderRecord = std::make_unique<ExportRecord>(XR_BORDER_SIZE);
        } catch (const std::bad_alloc&) {
            status = XR_NO_MEMORY;
        }
    }
    if (status == Status::Ok)
        status = CreateFieldFormatRecord(fieldFormatRecord, nullptr, 0);
    if (status == Status::Ok)
        status = CreateEmptyObjectFormatRecord(objectFormatRecord);
    if (status == Status::Ok)
        status = CreateUnionSectionOptionsRecord(sectionRecord, nullptr, {}, true);
    if (status == Status::Ok)
        status = CreateRecordPositionRecord(recordPositionRecord);
    return status;
}

uint32_t RFExportSupervisor::startJob()
{
    // A start tried again after a failure makes its context and record anew.
    releaseJob();
    // A format that neither measures nor draws gets no device: making one
    // would reach the print system for nothing.
    if (!router || !(router->printerUse & XR_PRINTER_UNUSED)) {
        RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
        Printer* printer = definition ? definition->getPrinter() : nullptr;
        CDC dc;
        if (!printer || !printer->createTwipsIC(dc))
            return libraryFailure(Status::MemoryFull);
        printerDC = dc.Detach();
    }
    if (CreateExportCallbackRecord(callbackRecord, m_callbackTable, *this, printerDC ? 1 : 0) != Status::Ok)
        return libraryFailure(Status::MemoryFull);
    if (recordPositionRecord)
        m_positionHandle = m_callbackTable->addBytes(recordPositionRecord->bytes());
    RXExportFormatDLL* library = router ? router->formatLibrary : nullptr;
    if (!library)
        return libraryFailure(Status::NotSupported);
    const int32_t result = library->startJob(formatJob, m_callbackTable->table(), CallbackRecordHandle);
    if (result == XR_OK) {
        libraryJobStarted = 1;
        return Status::Ok;
    }
    if (result == XR_CANCELLED)
        return libraryFailure(Status::UserCancelled);
    return libraryFailure(currentErrorCode(), library->getErrorText(formatJob));
}

uint32_t RFExportSupervisor::endJob()
{
    if (router && router->isCancelled())
        return libraryFailure(Status::UserCancelled);
    RXExportFormatDLL* library = router ? router->formatLibrary : nullptr;
    const int32_t result = library ? library->endJob(formatJob) : XR_OK;
    jobEnded = 1;
    releaseJob();
    if (result == XR_OK)
        return Status::Ok;
    if (result == XR_CANCELLED)
        return libraryFailure(Status::UserCancelled);
    return libraryFailure(currentErrorCode(), library->getErrorText(formatJob));
}

uint32_t RFExportSupervisor::runJob(uint32_t window, uint16_t& done, uint32_t* stopFlag)
{
    done = 0;
    if (!jobRunning) {
        const uint32_t kind = router ? router->exportKind : 1;
        for (uint32_t refused : DefinitionExportKinds) {
            if (kind == refused)
                return ReportError(Status::NotSupported);
        }
        parentWindow = window;
        if (const uint32_t status = readRecords(kind))
            return status;
        // A report saved with its data: the saved data of the report and
        // of its subreports must still be the report's, and subreports
        // whose data is missing or out of date take theirs afresh.
        if (kind == ReportSaveKind && document && !document->getParentReportDocument()) {
            if (const uint32_t status = document->checkSavedDataForChanges(true))
                return status;
            if (const uint32_t status = document->refreshSubreportData(true, true, true))
                return status;
        }
        if (progressView) {
            progressView->showStatus(ExportingRecordsText);
            progressView->setTotal(totalRecords);
        }
        if (!recordCursor) {
            // The running totals of the data source's report state.
            auto* manager = document ? dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager())
                                     : nullptr;
            DSSummaryInfoList* runningTotals
                = manager && dataSource ? manager->getSummaryInfoList(*dataSource) : nullptr;
            if (const uint32_t status = OpenExportRecordCursor(recordCursor, dataSource, runningTotals, recordWindow))
                return libraryFailure(status);
        }
        recordCursor->setPageNumber(1);
        if (const uint32_t status = startJob())
            return status;
        if (progressView)
            progressView->beginBusy();
    }
    lastCancelCheck = lastProgressUpdate = now();
    restartLoopClock();
    uint16_t finished = 0;
    const uint32_t status = exportBody(finished, stopFlag);
    jobRunning = 1;
    if (status != Status::Ok) {
        jobEnded = 1;
        if (progressView)
            progressView->endBusy();
        return status;
    }
    if (!finished)
        return Status::Ok;
    if (progressView) {
        // Every record went out, whichever count was shown last.
        progressView->setCurrent(totalRecords);
        progressView->setPercent(100);
        progressView->endBusy();
    }
    if (const uint32_t ended = endJob())
        return ended;
    done = 1;
    return Status::Ok;
}

uint32_t RFExportSupervisor::readRecords(uint32_t kind)
{
    totalRecords = 0;
    if (!dataSource || std::find(std::begin(ReadingExportKinds), std::end(ReadingExportKinds), kind)
            == std::end(ReadingExportKinds))
        return Status::Ok;
    const bool ready = dataSource->hasData(true) && dataSource->isFirstPassFinished() && dataSource->isComplete();
    if (!ready) {
        if (progressView)
            progressView->showStatus(ReadingRecordsText);
        if (const uint32_t status = dataSource->startBackgroundProcessing(nullptr, 0, false))
            return status;
        if (dataSource->isCancelled())
            return ReportError(Status::UserCancelled);
    }
    // The records that passed the selection: those the loop walks.
    totalRecords = dataSource->getNumberOfSavedRecords();
    if (recordWindow.set) {
        const uint32_t past = totalRecords > recordWindow.first ? totalRecords - recordWindow.first : 0;
        totalRecords = std::min(past, recordWindow.count);
    }
    return Status::Ok;
}

void RFExportSupervisor::restartLoopClock()
{
    m_loopTick = lastCancelCheck;
    m_clockStride = 1;
    m_recordsToClockReading = 1;
}

bool RFExportSupervisor::readLoopClock()
{
    if (--m_recordsToClockReading != 0)
        return false;
    const uint32_t tick = now();
    const uint32_t elapsed = tick - m_loopTick;
    if (elapsed < ClockReadingSpan / 2)
        m_clockStride = std::min(2 * m_clockStride, MostRecordsPerClockReading);
    else if (elapsed > ClockReadingSpan)
        m_clockStride = std::max<uint32_t>(1, m_clockStride * ClockReadingSpan / elapsed);
    m_recordsToClockReading = m_clockStride;
    m_loopTick = tick;
    return true;
}

uint16_t RFExportSupervisor::checkCancelAt(uint32_t tick)
{
    if (tick - lastCancelCheck <= CheckInterval)
        return 0;
    if (router && router->checkCancelled())
        return 1;
    lastCancelCheck = tick;
    return 0;
}

uint32_t RFExportSupervisor::progressPercent(uint32_t index, uint32_t total)
{
    if (total == 0)
        return 100;
    const uint64_t percent = (static_cast<uint64_t>(index) + 1) * 100 / total;
    return percent > 100 ? 100 : static_cast<uint32_t>(percent);
}

void RFExportSupervisor::showRecordProgressAt(uint32_t index, uint32_t tick)
{
    const uint32_t interval = progressView->countInterval();
    if (interval != 0 && tick - lastProgressUpdate <= interval)
        return;
    const uint32_t count = index + 1;
    progressView->setCurrent(count < totalRecords ? count : totalRecords);
    if (router)
        router->recordsExported = count;
    progressView->setPercent(progressPercent(index, totalRecords));
    lastProgressUpdate = tick;
}

uint16_t RFExportSupervisor::groupCount() const
{
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    return definition ? static_cast<uint16_t>(definition->getNGroups()) : 0;
}

uint16_t RFExportSupervisor::recordLevel(uint16_t groups, bool isLast, uint16_t endLevel)
{
    if (isLast)
        return groups;
    return endLevel != 0 ? static_cast<uint16_t>(groups - endLevel + 1) : 0;
}

bool RFExportSupervisor::isRecordHandedOver(
    int16_t reportingLevel, bool startsGroups, uint16_t startLevel, bool endsGroups, uint16_t endLevel)
{
    return reportingLevel == -1 || (startsGroups && reportingLevel > startLevel)
        || (endsGroups && reportingLevel > endLevel);
}

uint32_t RFExportSupervisor::exportBody(uint16_t& finished, uint32_t* stopFlag)
{
    finished = 0;
    const uint32_t kind = router ? router->exportKind : 1;
    if (kind != 1 && kind != 5) {
        finished = 1;
        return Status::Ok;
    }
    if (!recordCursor)
        return ReportError(ExportStatus::ExportFailed, Status::NotSupported);
    if (!jobRunning)
        recordsProcessed = 0;
    const uint16_t groups = groupCount();
    ExportRecordCursor& cursor = *recordCursor;
    // A view that takes every count needs no clock for them.
    const bool everyCount = progressView && progressView->countInterval() == 0;
    while (!cursor.atEnd()) {
        const bool ticked = readLoopClock();
        if (progressView && (ticked || everyCount))
            showRecordProgressAt(recordsProcessed, m_loopTick);
        const bool isLast = cursor.isLastRecord();
        const uint16_t endLevel = cursor.endsGroups() ? cursor.endLevel() : 0;
        if (isRecordHandedOver(cursor.reportingLevel(), cursor.startsGroups(), cursor.startLevel(),
                cursor.endsGroups(), cursor.endLevel())) {
            if (const uint32_t status = processRecord(recordLevel(groups, isLast, endLevel), isLast))
                return status;
            // A value that could not be read took the record context away:
            // no record can follow.
            if (!recordCursor)
                return libraryFailure(Status::MemoryFull);
        }
        if (isLast) {
            ++recordsProcessed;
            break;
        }
        // Reading on first, so that the next run starts at the next record.
        if (const uint32_t status = cursor.readNext())
            return libraryFailure(status);
        ++recordsProcessed;
        if (stopFlag && *stopFlag)
            return Status::Ok;
        // A cancelled export stops here, so that the router stops stepping.
        if (ticked && checkCancelAt(m_loopTick))
            return Status::UserCancelled;
    }
    if (recordsProcessed == 0) {
        if (const uint32_t status = processRecord(0, true))
            return status;
        if (!recordCursor)
            return libraryFailure(Status::MemoryFull);
    }
    finished = 1;
    return Status::Ok;
}

uint32_t RFExportSupervisor::processRecord(uint16_t level, bool isLast)
{
    // The value handed out last belongs to the record before.
    releaseCurrentValue();
    RXExportFormatDLL* library = router ? router->formatLibrary : nullptr;
    if (!library)
        return libraryFailure(Status::NotSupported);
    // The number is known only while this record is the library's.
    struct ForgetPageNumber {
        std::optional<uint32_t>& page;
        ~ForgetPageNumber() { page.reset(); }
    } forget{m_recordPageNumber};
    if (recordCursor) {
        const uint32_t page = library->getPageN(formatJob);
        recordCursor->setPageNumber(page);
        m_recordPageNumber = page;
    }
    // Libraries before 0x500 know no grids: a grid with values where groups
    // end cannot go to them.
    const bool older = (library->getVersion() & 0xFFFF) < OldestGridLibrary;
    ExportRecordContext* context = router ? router->recordContext.get() : nullptr;
    if (older && context && context->firstGrid && (level > 0 || isLast)) {
        if (gridHasValues(*context->firstGrid)) {
            CString text;
            return libraryFailure(currentErrorCode(), text.LoadString(GridsNotSupportedText)
                    ? std::u16string(text.GetString())
                    : library->getErrorText(formatJob));
        }
        recordGridRecord = nullptr;
    }
    int32_t result = XR_OK;
    if (library->hasProcessRecordEx() && recordPositionRecord && recordCursor) {
        const ExportRecordCursor& cursor = *recordCursor;
        // The levels count only where groups start or end: most records
        // need not count the report's groups.
        const auto levels = [&cursor, this] {
            const int16_t reporting = cursor.reportingLevel();
            return reporting == -1 ? groupCount() : static_cast<uint16_t>(reporting - 1);
        };
        uint16_t headers = 0, footers = 0;
        if (cursor.startsGroups())
            headers = cursor.isFirstRecord() ? levels() : static_cast<uint16_t>(levels() - cursor.startLevel() + 1);
        if (cursor.endsGroups())
            footers = isLast ? levels() : static_cast<uint16_t>(levels() - cursor.endLevel() + 1);
        FillRecordPositionRecord(*recordPositionRecord, cursor.atEnd() ? 0 : cursor.recordNumber(), headers, footers,
            isLast);
        // The library reads the record through the job's table, in a block
        // made from it and so of its size.
        if (!m_callbackTable || m_positionHandle == 0)
            return libraryFailure(Status::NotSupported);
        const std::vector<uint8_t>& position = recordPositionRecord->bytes();
        m_callbackTable->assign(m_positionHandle, position.data(), position.size());
        result = library->processRecordEx(formatJob, m_positionHandle);
    } else {
        result = library->processRecord(formatJob, level, isLast ? 1 : 0);
    }
    if (older) {
        recordGridRecord = nullptr;
        if (context)
            context->emptyGridArrays();
    }
    if (result == XR_OK)
        return Status::Ok;
    if (result == XR_CANCELLED)
        return libraryFailure(Status::UserCancelled);
    return libraryFailure(currentErrorCode(), library->getErrorText(formatJob));
}

int32_t RFExportSupervisor::writeItem(uintptr_t item, uintptr_t length, uintptr_t written, uintptr_t buffer)
{
    if (!router)
        return XR_BAD_ARGUMENT;
    return router->writeItem(static_cast<uint16_t>(item), static_cast<uint16_t>(length),
        reinterpret_cast<uint16_t*>(written), reinterpret_cast<const uint8_t*>(buffer));
}

int32_t RFExportSupervisor::seekItem(uintptr_t item, uintptr_t origin, uintptr_t offset, uintptr_t position)
{
    if (!router)
        return XR_BAD_ARGUMENT;
    return router->seekItem(static_cast<uint16_t>(item), static_cast<uint16_t>(origin),
        static_cast<int32_t>(offset), reinterpret_cast<uint32_t*>(position));
}

// The record-oriented services need the job's record context, which the
// record loop opens; without one they answer 5.
int32_t RFExportSupervisor::getPageRecord(uintptr_t out)
{
    if (!recordCursor || !out)
        return NoRecordContext;
    *reinterpret_cast<ExportRecord**>(out) = recordGridRecord;
    return Status::Ok;
}
// Only the main supervisor exports subreports.
int32_t RFExportSupervisor::exportSubreport(uintptr_t, uintptr_t)
{
    return dataContext() ? SubreportNotHandled : NoRecordContext;
}
int32_t RFExportSupervisor::getRecordPosition(uintptr_t out)
{
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    if (!recordCursor || !bytes)
        return NoRecordContext;
    // The caller's record must be as long as the layout.
    const uint32_t size = exportlibs::ReadField(bytes, 2, 0, 2);
    if (size < XR_RECORD_POSITION_SIZE)
        return NoRecordContext;
    const ExportRecordCursor& cursor = *recordCursor;
    exportlibs::WriteField(bytes, size, XR_RecordPosition_recordNumber, 4, 0);
    if (!cursor.atEnd()) {
        exportlibs::WriteField(bytes, size, XR_RecordPosition_recordNumber, 4, cursor.recordNumber());
        exportlibs::WriteField(bytes, size, XR_RecordPosition_groupHeaders, 2, cursor.startLevel());
        exportlibs::WriteField(bytes, size, XR_RecordPosition_groupFooters, 2, cursor.endLevel());
        exportlibs::WriteField(bytes, size, XR_RecordPosition_lastRecord, 4, cursor.isLastRecord() ? 1 : 0);
    }
    return Status::Ok;
}

int32_t RFExportSupervisor::getGroupPath(uintptr_t level, uintptr_t out)
{
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    if (!recordCursor || !bytes)
        return NoRecordContext;
    const uint32_t size = exportlibs::ReadField(bytes, 2, 0, 2);
    if (size < 4)
        return NoRecordContext;
    const uint16_t groups = groupCount();
    uint32_t levels = static_cast<uint16_t>(level);
    if (groups > 0 && levels > static_cast<uint32_t>(groups - 1))
        levels = groups - 1;
    ++levels;
    // Room for the count and every group number asked for.
    if (groups > 0 && size < 4 + 4 * levels)
        return NoRecordContext;
    exportlibs::WriteField(bytes, size, 2, 2, 0);
    std::vector<uint32_t> numbers;
    if (recordCursor->atEnd() || groups == 0 || !recordCursor->groupPath(static_cast<uint16_t>(levels), numbers))
        return Status::Ok;
    for (uint32_t i = 0; i < levels && i < numbers.size(); ++i)
        exportlibs::WriteField(bytes, size, 4 + 4 * i, 4, numbers[i]);
    exportlibs::WriteField(bytes, size, 2, 2, levels);
    return Status::Ok;
}


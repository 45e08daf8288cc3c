/*
 * Runs a paginated export by fetching pages from the page source and passing each to the format
 * library as a drawing model, a block in memory or a temporary file. exportBody sets up the run
 * and walks the library's page ranges, or the whole report when there are none; exportPage
 * produces one page and handOver judges the library's answer. currentPage, rangeIndex and
 * pagesExported live in the supervisor, not in the run, so a later call made while jobRunning is
 * set resumes where a stop left off. An Ok result alone does not mean completion: `finished`
 * becomes 1 only at the end.
 */
#include "engines/exportlibs/ExportPageModel.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/ExportStatusCodes.h"
#include "export/RFExportRouter.h"
#include "export/RXExportDLL.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/kernel/TempFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

uint32_t exportFailure(uint32_t cause, const std::u16string& text = std::u16string())
{
    return ReportError(ExportStatus::ExportFailed, cause, CString(text.c_str()));
}

// Low byte first, with two zero bytes to end the string: u"A" (0x0041) becomes 41 00 00 00.
std::vector<uint8_t> wideBytes(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

} // namespace

// One run of the page loop: the pages' file (file mode) or nothing
// (memory mode), and the blocks of the job's table the pages go through.
// The file is the engine's own, readable by this user only, and goes on
// every way out. A library that draws page models is handed each page the
// source can build as one, in the run's model, whose room the next page
// reuses.
struct RFPageExportSupervisor::PageRun {
    // Borrowed from the router; the destructor leaves it alone.
    RXExportFormatDLL* library = nullptr;
    bool memory = false;
    bool models = false;
    exportlibs::EpfPage model;
    std::map<uint16_t, uint32_t> options;
    std::string path;
    int file = -1;
    uint32_t pathBlock = 0;
    uint32_t pageBlock = 0;

    ~PageRun()
    {
        if (file >= 0)
            ::close(file);
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

// Ok does not prove that a page was exported: a written.pageNumber other than currentPage means
// nothing was handed to the library, so callers check it before going on.
uint32_t RFPageExportSupervisor::exportPage(PageRun& run, ExportWrittenPage& written)
{
    if (run.models) {
        bool built = false;
        if (const uint32_t status = pageSource->buildPageModel(currentPage, run.options, run.model, written, built))
            return exportFailure(status);
        if (built && written.pageNumber != currentPage)
            return Status::Ok;
        if (built)
            return handOver(run,
                run.library->processPageModel(formatJob, currentPage, written.isLastPage ? 1 : 0, &run.model));
        // The page goes as an encapsulated page, as to any other library.
        written = ExportWrittenPage();
    }
    // One file serves each page in turn. Without the truncation, a 300-byte page after a 500-byte
    // one would keep 200 stale bytes at its end.
    if (!run.memory && (::ftruncate(run.file, 0) != 0 || ::lseek(run.file, 0, SEEK_SET) != 0))
        return exportFailure(Status::AccessDenied, FromUtf8(run.path));
    // In memory the page is written into the bytes the job's block then
    // takes over, not copied on its way.
    std::vector<uint8_t> bytes;
    written.bytesInto = &bytes;
    const uint32_t status = pageSource->writePage(currentPage, run.options, run.memory, run.file, written);
    // `bytes` ends with this call while `written` belongs to the caller, so the pointer must not
    // stay behind.
    written.bytesInto = nullptr;
    if (status)
        return exportFailure(status);
    if (written.pageNumber != currentPage)
        return Status::Ok;
    int32_t result = XR_OK;
    if (run.memory) {
        // A source may still give a block of its own.
        if (written.block)
            bytes.assign(written.block.get(), written.block.get() + written.size);
        written.block.reset();
        setJobBlock(run.pageBlock, std::move(bytes));
        result = run.library->processMemPage(
            formatJob, currentPage, written.isLastPage ? 1 : 0, run.pageBlock, written.size);
        // The library has taken what it needs during the call.
        setJobBlock(run.pageBlock, {});
    } else {
        result = run.library->processPage(formatJob, currentPage, written.isLastPage ? 1 : 0, run.pathBlock);
    }
    return handOver(run, result);
}

// A cancel is passed on without an error report, while other failures carry the library's own
// text. Only an accepted page raises pagesExported, from which exportBody tells an empty export.
uint32_t RFPageExportSupervisor::handOver(PageRun& run, int32_t result)
{
    if (result == XR_CANCELLED)
        return Status::UserCancelled;
    if (result != XR_OK)
        return exportFailure(0, run.library->getErrorText(formatJob));
    ++pagesExported;
    return Status::Ok;
}

void RFPageExportSupervisor::showPageProgress()
{
    uint32_t record = 0;
    // Progress is the first record of the following page, so this runs before currentPage moves
    // on. 0xFFFFFFFF counts as no record and shows nothing.
    if (pageSource->firstRecordOfPage(currentPage + 1, record) && record != 0xFFFFFFFF)
        showRecordProgress(record);
}

// Serves the whole report and open-ended ranges, and asks the library about each page first, which
// bounded ranges do not. currentPage is itself the loop variable, so a stop before page 4 leaves 4
// there for the next call. A stop returns Ok just as the last page does, hence exportBody reads
// the flag again.
uint32_t RFPageExportSupervisor::exportAllPages(PageRun& run, uint32_t from, uint32_t* stopFlag)
{
    for (currentPage = from; pageSource->hasPage(currentPage); ++currentPage) {
        if (stopFlag && *stopFlag)
            return Status::Ok;
        // The library answers whether it needs the page.
        const int32_t needed = run.library->pageNeeded(formatJob, currentPage, 1);
        if (needed < 0)
            return exportFailure(0, run.library->getErrorText(formatJob));
        ExportWrittenPage written;
        if (needed) {
            if (const uint32_t status = exportPage(run, written))
                return status;
            if (written.pageNumber != currentPage)
                return Status::Ok;
        } else {
            // No page was written that could say whether it is the last, so the source is asked
            // for the next one.
            written.isLastPage = !pageSource->hasPage(currentPage + 1);
        }
        if (checkCancel())
            return Status::UserCancelled;
        if (written.isLastPage)
            return Status::Ok;
        showPageProgress();
    }
    return Status::Ok;
}

uint32_t RFPageExportSupervisor::exportBody(uint16_t& finished, uint32_t* stopFlag)
{
    finished = 0;
    PageRun run;
    run.library = router ? router->formatLibrary : nullptr;
    if (!run.library || !pageSource)
        return exportFailure(Status::NotSupported);
    run.memory = run.library->hasProcessMemPage();
    run.models = run.library->hasProcessPageModel();
    const uint32_t version = run.library->getVersion() & 0xFFFF;
    run.options = PageExportOptions(version, router->pageExportFlags, router->encapsulationWord);
    run.pageBlock = addJobBlock();
    if (!run.memory) {
        std::string folder;
        TempFolderFailure failure;
        if (!EngineTempFolderPath(TempFileUse::Scratch, folder, failure))
            return exportFailure(Status::AccessDenied, FromUtf8(failure.problem));
        run.path = folder + "/epfXXXXXX";
        // mkstemp puts the real name over the X's in run.path, so the path block can only be
        // filled afterwards. On failure the path is cleared, which keeps the destructor from
        // unlinking a file this run never made.
        run.file = ::mkstemp(run.path.data());
        if (run.file < 0) {
            run.path.clear();
            return exportFailure(Status::AccessDenied, FromUtf8(folder));
        }
        run.pathBlock = addJobBlock();
        setJobBlock(run.pathBlock, wideBytes(FromUtf8(run.path)));
    }
    // A new job starts from zero; a running one keeps its page, range and count.
    if (!jobRunning) {
        currentPage = pagesExported = rangeIndex = 0;
        rangeBeyondEnd = false;
    }
    const uint32_t ranges = run.library->getNPageRanges(formatJob) & 0xFFFF;
    uint32_t status = Status::Ok;
    if (ranges == 0) {
        if ((status = exportAllPages(run, currentPage ? currentPage : 1, stopFlag)))
            return status;
        if (stopFlag && *stopFlag)
            return Status::Ok;
    }
    while (rangeIndex < ranges) {
        uint32_t first = 1, last = 1;
        if (run.library->getNthPageRange(formatJob, rangeIndex, &first, &last) != XR_OK)
            return exportFailure(0, run.library->getErrorText(formatJob));
        if (first == 0)
            first = 1;
        // A last page of 0 leaves the range open: 4 to 0 runs from page 4 to the end of the
        // report, and later ranges are skipped.
        if (last == 0) {
            if ((status = exportAllPages(run, currentPage ? currentPage : first, stopFlag)))
                return status;
            if (stopFlag && *stopFlag)
                return Status::Ok;
            rangeIndex = ranges;
            break;
        }
        // Zero marks a range not yet begun. A range 3 to 6 stopped before page 5 comes back with 5
        // here and goes on from it.
        if (currentPage == 0)
            currentPage = first;
        while (currentPage <= last) {
            if (stopFlag && *stopFlag)
                return Status::Ok;
            ExportWrittenPage written;
            if ((status = exportPage(run, written)))
                return status;
            // The range asks for a page the source did not give; the next range still gets its
            // turn.
            if (written.pageNumber != currentPage) {
                rangeBeyondEnd = true;
                break;
            }
            if (checkCancel())
                return Status::UserCancelled;
            if (written.isLastPage)
                break;
            showPageProgress();
            ++currentPage;
        }
        // Needed for the next range to start at its own first page: after 2 to 3, currentPage
        // would otherwise stay at 4 or 3.
        currentPage = 0;
        ++rangeIndex;
    }
    // A range beyond the end matters only if no range exported a page.
    if (pagesExported == 0)
        return rangeBeyondEnd ? ExportStatus::PageRangeBeyondEnd : ExportStatus::NoPagesExported;
    finished = 1;
    return Status::Ok;
}

int32_t RFPageExportSupervisor::getRecordPosition(uintptr_t out)
{
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    if (currentPage == 0)
        return NotInPageExport;
    // The caller's structure holds its own size in its first two bytes, read only after the null
    // check.
    if (!bytes || exportlibs::ReadField(bytes, 2, 0, 2) < XR_RECORD_POSITION_SIZE || !pageSource)
        return XR_BAD_ARGUMENT;
    const uint32_t size = exportlibs::ReadField(bytes, 2, 0, 2);
    uint32_t record = 0;
    // Zero stays as the record number when the source has none for this page.
    exportlibs::WriteField(bytes, size, XR_RecordPosition_recordNumber, 4, 0);
    if (pageSource->firstRecordOfPage(currentPage, record) && record != 0xFFFFFFFF)
        exportlibs::WriteField(bytes, size, XR_RecordPosition_recordNumber, 4, record);
    exportlibs::WriteField(bytes, size, XR_RecordPosition_groupHeaders, 2, 0xFFFF);
    exportlibs::WriteField(bytes, size, XR_RecordPosition_groupFooters, 2, 0xFFFF);
    exportlibs::WriteField(bytes, size, XR_RecordPosition_lastRecord, 4, 0);
    return Status::Ok;
}

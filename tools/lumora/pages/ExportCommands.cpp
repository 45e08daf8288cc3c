/*
 * Exports a report to a disk file through format and destination libraries, and lists those
 * libraries for a command. The export functions pack their choices into the option block of one
 * format library and hand it, with a job report made from the run, to runExportJob, which finds
 * the libraries, builds the job and runs it. The library lists are shared state: the folders are
 * set before libraries are looked for, and the lists are cleared when a listing or a job ends. A
 * failure comes back as a status, sometimes with a text in `problem`, and ReportExportFailure
 * turns the two into a message.
 */
#include "tools/lumora/pages/ExportCommands.h"

#include "data/sources/source/DSDataSource.h"
#include "engines/exportlibs/ExportLibraryApi.h"
#include "export/ExportJobRun.h"
#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "export/RFExportRouter.h"
#include "export/supervisor/ExportReportPages.h"
#include "export/supervisor/ExportReportTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/base/ProcessCancel.h"
#include "platform/base/Utf.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/EngineFolders.h"
#include "tools/lumora/host/ProgressLines.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/pages/ExportProgressPrinter.h"
#include "tools/lumora/pages/FormattedReport.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

const char* kindName(ExportLibraryKind kind)
{
    switch (kind) {
    case ExportLibraryKind::Format:
    case ExportLibraryKind::OlderFormat:
        return "format library";
    case ExportLibraryKind::Destination:
        return "destination library";
    case ExportLibraryKind::None:
        // Leaving the switch rather than returning here gives a value outside the enumeration the
        // name "file" as well.
        break;
    }
    return "file";
}

int listExportFormats(const CommandArguments&)
{
    const std::vector<std::string> folders = UseExportLibraryFolders();
    for (const std::string& folder : folders)
        std::printf("folder %s\n", TerminalSafe(folder).c_str());
    const uint32_t status = BuildExportLibraryLists();
    // Findings are printed before the status is tested, so the reasons files were passed over are
    // shown even when the build of the lists failed.
    for (const ExportLibraryFinding& finding : ExportLibraryFindings()) {
        if (!finding.used)
            std::printf("not used: %s %s: %s\n", kindName(finding.kind), TerminalSafe(finding.path).c_str(),
                TerminalSafe(finding.why).c_str());
    }
    if (status != 0) {
        // The lists are cleared by hand on this path and at the end, as no LoadedExportLibraries
        // object does it in this function.
        ClearExportLibraryLists();
        ReportCommandError("no usable export format or no disk destination was found (%u)", status);
        return 1;
    }
    // Both list pointers are followed without a test, which relies on the build having succeeded
    // above.
    for (const auto& library : *ExportFormatLibraries()) {
        std::vector<ExportListEntry> entries;
        // A library whose entries cannot be read keeps its line, marked as refused, and the loop
        // goes on to the next; the exit code stays 0.
        const bool read = GetFormatEntries(*library, entries);
        std::printf("format library %s%s\n", TerminalSafe(ToUtf8(library->getPath().str())).c_str(),
            read ? "" : ": refused (its list or its version cannot be used)");
        for (const ExportListEntry& entry : entries)
            std::printf("  format %u: %s\n", entry.index, TerminalSafe(entry.name).c_str());
    }
    for (const auto& library : *ExportDestinationLibraries()) {
        std::vector<ExportListEntry> entries;
        const bool read = GetDestinationEntries(*library, entries);
        std::printf("destination library %s%s\n", TerminalSafe(ToUtf8(library->getPath().str())).c_str(),
            read ? "" : ": refused (its list or its version cannot be used)");
        for (const ExportListEntry& entry : entries)
            std::printf("  destination %u: %s\n", entry.index, TerminalSafe(entry.name).c_str());
    }
    ClearExportLibraryLists();
    return 0;
}

} // namespace

namespace {

// Finds the format library `stem` and the disk destination, then runs the
// job over `report` to its end.
uint32_t runExportJob(const char16_t* stem, void* formatOptions, const std::string& reportPath,
    const std::filesystem::path& out, ExportJobReport report, std::string& problem, ProgressLines* progress)
{
    // The caller's string may still hold the message of an earlier job, which would otherwise be
    // reported for this one.
    problem.clear();
    (void)UseExportLibraryFolders();
    // Declared ahead of the router so that it is destroyed after it: its destructor clears the
    // library lists on each return, and the job must be gone by then.
    LoadedExportLibraries loaded;
    RXExportFormatDLL* formatLibrary = nullptr;
    RXExportDestinationDLL* destinationLibrary = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
    // A non-zero status ends the job with `problem` left empty. Status 0 is not taken as proof
    // that both libraries were found, so each pointer is tested below and has its own message.
    if (const uint32_t status = FindExportLibraries(stem, 0, u"xpddisk", 0, &formatLibrary, &formatEntry,
            &destinationLibrary, &destinationEntry))
        return status;
    if (!formatLibrary) {
        problem = "the format library " + ToUtf8(std::u16string(stem)) + ".so was not found beside the engine";
        return ExportStatus::ExportFailed;
    }
    if (!destinationLibrary) {
        problem = "the disk destination xpddisk.so was not found beside the engine";
        return ExportStatus::ExportFailed;
    }
    // The disk options hold a pointer into this string, not a copy, so it has to live until the
    // job has run; a temporary would leave the pointer dangling.
    const std::u16string target = out.u16string();
    XRDiskOptions disk{static_cast<uint16_t>(sizeof(XRDiskOptions)), target.c_str()};
    // The entry takes the addresses of locals, namely both list entries and the disk options, so
    // the job is made and run before this function returns.
    ExportEntryArguments entry;
    entry.formatLibrary = formatLibrary;
    entry.formatEntry = &formatEntry;
    entry.formatOptions = formatOptions;
    entry.destinationLibrary = destinationLibrary;
    entry.destinationEntry = &destinationEntry;
    entry.destinationOptions = &disk;
    // With an error code the absolute path lookup does not throw on a file system error but yields
    // an empty path, and the export goes on. For "data/sales.rpt" in the working folder "/home"
    // the name is "sales.rpt" and the path "/home/data/sales.rpt".
    std::error_code error;
    report.reportName = FromUtf8(std::filesystem::path(reportPath).filename().string());
    report.reportPath = FromUtf8(std::filesystem::absolute(reportPath, error).string());
    // Outlives the router, which is declared after it and so destroyed first.
    ExportReportTable table;
    uint32_t status = 0;
    std::unique_ptr<RFExportRouter> router = MakeExportJob(entry, report, table, status);
    if (!router)
        return status;
    if (progress)
        router->progressView = std::make_unique<ExportProgressPrinter>(router.get(), *progress);
    status = RunExportJob(*router, 0);
    // A cancel request counts only when the run failed: a job that still ended with status 0 is
    // reported as done. On a cancel the run's own status gives way to ExportFailed with a message.
    if (status != 0 && ProcessCancelRequested()) {
        problem = "the export was cancelled";
        return ExportStatus::ExportFailed;
    }
    return status;
}

// The report of a job over the run's document and data source.
ExportJobReport jobReportOf(ReportRun& run, std::unique_ptr<ExportPageSource> pages)
{
    ExportJobReport report;
    report.document = run.document();
    report.dataSource = run.dataSource();
    // Ownership of the page source passes to the job report. It is null for a record export, which
    // brings no pages.
    report.pages = std::move(pages);
    report.subreports = run.formattingContext();
    return report;
}

} // namespace

uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    const XRPdfOptions& pages, std::string& problem, ProgressLines* progress)
{
    // The options travel on through a non-const pointer, so the job gets a copy and the caller's
    // block stays as it was.
    XRPdfOptions pdf = pages;
    return runExportJob(u"lmxf_pdf", &pdf, reportPath, out,
        jobReportOf(report.run,
            std::make_unique<ExportReportPages>(*report.pages, report.run.document()->getReportDefinition())),
        problem, progress);
}

uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    std::unique_ptr<ExportPageSource> sheets, std::string& problem)
{
    // The first member is the block's own size, as in the other option blocks here. This overload
    // takes its sheets ready-made from the caller and shows no progress.
    XRPdfOptions pdf{static_cast<uint16_t>(sizeof(XRPdfOptions)), 0, 0};
    return runExportJob(u"lmxf_pdf", &pdf, reportPath, out, jobReportOf(report.run, std::move(sheets)), problem,
        nullptr);
}

uint32_t ExportRecordsToFile(ReportRun& run, const std::string& reportPath, const std::filesystem::path& out,
    const RecordExportOptions& options, std::string& problem, ProgressLines* progress)
{
    // The grid records of OLAP grids read their cells through a readied view.
    CrossTabPageGrids grids(run);
    const auto heading = static_cast<uint16_t>(options.heading ? 1 : 0);
    // With a heading and without quoting everything, the members after the size are the separator,
    // 0, 0 and 1.
    XRCsvOptions csv{static_cast<uint16_t>(sizeof(XRCsvOptions)), options.separator, 0,
        static_cast<uint16_t>(options.quoteAll ? 1 : 0), heading};
    XRXlsxOptions xlsx{static_cast<uint16_t>(sizeof(XRXlsxOptions)), heading};
    const bool separated = options.format == RecordExportFormat::SeparatedValues;
    const bool workbook = options.format == RecordExportFormat::Workbook;
    // A format that is neither separated values nor a workbook goes to the text library, which
    // gets no option block.
    const char16_t* library = separated ? u"lmxf_csv" : workbook ? u"lmxf_xlsx" : u"lmxf_text";
    // The casts give the two block addresses one common type, which the conditional needs. Both
    // blocks are locals that live until the job has run.
    void* formatOptions = separated ? static_cast<void*>(&csv) : workbook ? static_cast<void*>(&xlsx) : nullptr;
    return runExportJob(library, formatOptions, reportPath, out, jobReportOf(run, nullptr), problem, progress);
}


std::vector<std::string> UseExportLibraryFolders()
{
    std::vector<std::string> folders;
    // Engine folders come before the user's, and the order matters where two folders hold a
    // library of the same name, as the one found first is used. An engine folder "/opt/lumora"
    // adds "/opt/lumora/exportlibs", whereas the user's folder is added as it is, or left out when
    // empty.
    for (const std::string& folder : EngineFolders())
        folders.push_back(folder + "/exportlibs");
    if (std::string user = UserExportLibraryFolder(); !user.empty())
        folders.push_back(user);
    SetExportLibraryFolders(folders);
    return folders;
}

LoadedExportLibraries::~LoadedExportLibraries()
{
    ClearExportLibraryLists();
}

void ReportExportFailure(const std::string& report, uint32_t status, std::string problem)
{
    // The caller's problem comes first, then the detail of the current error, and only without
    // both the host's general report of the status. A null chain counts as an empty detail.
    const CSErrorInfoRef chain = GetCurrentError();
    const CString detail = chain ? chain->getDetail() : CString();
    if (problem.empty() && !detail.IsEmpty())
        problem = ToUtf8(std::u16string(detail.view()));
    if (!problem.empty())
        ReportCommandError("%s (%u)", TerminalSafe(problem).c_str(), status);
    else
        ReportHostFailure(report, status);
}

const std::vector<HostCommand>& ExportCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<HostCommand> commands = {
        {"export-formats", "", {},
            "Lists the export libraries found in the exportlibs folder beside the engine and in the user's "
            "lumora/exportlibs data folder: each format library with its formats and the disk destination with its "
            "destinations, and every other file there with the reason it is not used (an unknown prefix, a file or "
            "folder others may write to, a library of the same name found first, a library without the wide "
            "entry points).",
            &listExportFormats},
    };
    return commands;
}

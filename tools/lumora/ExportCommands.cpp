/*
 * Lists the export libraries found in the library folders, and exports a formatted report to PDF
 * through a format library and a destination library. Both commands set the folders before looking
 * for libraries and clear the library lists when they finish. The export checks its arguments
 * first, then formats the report and counts its pages, and ExportPagesToPdf runs a router over the
 * two libraries until it signals the end. In a page range, 0 as the last page means up to the end
 * of the report.
 */
#include "tools/lumora/ExportCommands.h"

#include "engines/exportlibs/ExportLibraryApi.h"
#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "export/RFExportRouter.h"
#include "export/dialogs/ExportProgressPrinter.h"
#include "export/supervisor/ExportReportPages.h"
#include "platform/base/Utf.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/EngineFolders.h"
#include "tools/lumora/FormattedReport.h"
#include "tools/lumora/ReportHost.h"
#include "tools/lumora/TerminalText.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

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
        break;
    }
    return "file";
}

// The installation's folder beside the engine (the program's folder in a
// build, the module folder when installed), then the user's.
std::vector<std::string> useExportLibraryFolders()
{
    std::vector<std::string> folders;
    for (const std::string& folder : EngineFolders())
        folders.push_back(folder + "/exportlibs");
    // An empty name adds no folder.
    if (std::string user = UserExportLibraryFolder(); !user.empty())
        folders.push_back(user);
    SetExportLibraryFolders(folders);
    return folders;
}

int listExportFormats(const CommandArguments&)
{
    const std::vector<std::string> folders = useExportLibraryFolders();
    for (const std::string& folder : folders)
        std::printf("folder %s\n", TerminalSafe(folder).c_str());
    const uint32_t status = BuildExportLibraryLists();
    // The findings are printed before the status is checked, so the reasons for unused files
    // appear even when the command then fails.
    for (const ExportLibraryFinding& finding : ExportLibraryFindings()) {
        if (!finding.used)
            std::printf("not used: %s %s: %s\n", kindName(finding.kind), TerminalSafe(finding.path).c_str(),
                TerminalSafe(finding.why).c_str());
    }
    if (status != 0) {
        ClearExportLibraryLists();
        ReportCommandError("no usable export format or no disk destination was found (%u)", status);
        return 1;
    }
    for (const auto& library : *ExportFormatLibraries()) {
        std::vector<ExportListEntry> entries;
        // A library that refuses is still listed, with a note, and does not change the exit code.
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

// The libraries stay loaded while the export runs.
struct LoadedExportLibraries {
    // A destructor does the clearing so that each early return in ExportPagesToPdf is covered as
    // well.
    ~LoadedExportLibraries() { ClearExportLibraryLists(); }
};

} // namespace

// Returns 0 when the export is whole, otherwise a status. `problem` is emptied first and filled
// only where a specific text says more than the status, so callers should prefer it when it is not
// empty. A null `progress` means no progress is printed.
uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    const XRPdfOptions& pages, std::string& problem, std::FILE* progress)
{
    problem.clear();
    (void)useExportLibraryFolders();
    // Declared before the router and so destroyed after it: the lists are cleared only once the
    // router is gone.
    LoadedExportLibraries loaded;
    RXExportFormatDLL* formatLibrary = nullptr;
    RXExportDestinationDLL* destinationLibrary = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
    if (const uint32_t status = FindExportLibraries(u"lmxf_pdf", 0, u"xpddisk", 0, &formatLibrary, &formatEntry,
            &destinationLibrary, &destinationEntry))
        return status;
    // A missing destination is tested apart from the lookup's status, so that it gets its own
    // text.
    if (!destinationLibrary) {
        problem = "the disk destination xpddisk.so was not found beside the engine";
        return ExportStatus::ExportFailed;
    }
    // The disk options keep a bare pointer to this string, so it needs a named local that lives
    // until the export ends.
    const std::u16string target = out.u16string();
    XRDiskOptions disk{static_cast<uint16_t>(sizeof(XRDiskOptions)), target.c_str()};
    XRPdfOptions pdf = pages;
    ExportEntryArguments entry;
    entry.formatLibrary = formatLibrary;
    entry.formatEntry = &formatEntry;
    entry.formatOptions = &pdf;
    entry.destinationLibrary = destinationLibrary;
    entry.destinationEntry = &destinationEntry;
    entry.destinationOptions = &disk;
    std::error_code error;
    entry.report.reportName = FromUtf8(std::filesystem::path(reportPath).filename().string());
    entry.report.reportPath = FromUtf8(std::filesystem::absolute(reportPath, error).string());
    uint32_t status = 0;
    std::unique_ptr<RFExportRouter> router = CreateExportRouter(entry, status);
    if (!router)
        return status;
    router->setReport(report.run.document(), report.run.dataSource(),
        std::make_unique<ExportReportPages>(*report.pages, report.run.document()->getReportDefinition()));
    // The router owns the printer, which in turn is given a plain pointer to the router; neither
    // needs freeing here.
    if (progress)
        router->progressView = std::make_unique<ExportProgressPrinter>(router.get(), progress);
    uint16_t done = 0;
    // runExport is called again until it sets `done`. A status other than 0 ends the loop at once,
    // and the router is cancelled before that status is returned.
    while (!done) {
        if ((status = router->runExport(0, done, nullptr))) {
            router->cancel(1);
            return status;
        }
    }
    return 0;
}

namespace {

// Accepts text that is wholly a decimal number from 1 up to what uint32_t holds. from_chars takes
// no leading blank or sign, the end check refuses "12x", and "4294967296" fails as out of range.
// `value` may have been written even when the result is false, as with "0".
bool pageNumber(const std::string& text, uint32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// --pages A-B, A- (to the end) or A (that page alone).
bool pageRange(const std::string& text, XRPdfOptions& options)
{
    // The first dash splits the text: "3-7" gives pages 3 and 7, "3-" gives 3 and 0, "3" gives 3
    // and 3. "-7" fails on its empty first part, and "3-5-7" fails because "5-7" is not a number.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!pageNumber(text, options.firstPage))
            return false;
        options.lastPage = options.firstPage;
        return true;
    }
    if (!pageNumber(text.substr(0, dash), options.firstPage))
        return false;
    const std::string last = text.substr(dash + 1);
    if (last.empty()) {
        options.lastPage = 0;
        return true;
    }
    // "5-5" passes as a single page; "7-3" is refused.
    return pageNumber(last, options.lastPage) && options.lastPage >= options.firstPage;
}

int exportReport(const CommandArguments& arguments)
{
    // PDF is the one format there is, and the default.
    const std::string format = arguments.has("--format") ? arguments.value("--format") : "pdf";
    if (format != "pdf")
        return ReportUsageError("unknown format '" + format + "': pdf");
    // The zeros mean no limit at either end and remain when --pages is absent.
    XRPdfOptions pdf{static_cast<uint16_t>(sizeof(XRPdfOptions)), 0, 0};
    if (arguments.has("--pages") && !pageRange(arguments.value("--pages"), pdf))
        return ReportUsageError("--pages needs A-B, A- or A with page numbers of at least 1 and A up to B, not '"
            + arguments.value("--pages") + "'");
    std::error_code error;
    const std::filesystem::path out = std::filesystem::absolute(arguments.operand(1), error);
    // The empty operand is tested by itself, because making an empty path absolute need not report
    // an error. This comes before the report is opened, so a wrong argument costs no formatting.
    if (error || arguments.operand(1).empty())
        return ReportUsageError("OUT must name a file");
    FormattedReport report;
    if (const int code = report.open(arguments))
        return code;
    // The count serves both the message for a range beyond the end and the closing line.
    uint32_t pageCount = 0;
    if (const uint32_t status = report.pages->countPages(pageCount)) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    std::string problem;
    if (const uint32_t status = ExportPagesToPdf(report, arguments.operand(0), out, pdf, problem,
            arguments.has("--progress") ? stdout : nullptr)) {
        // The most specific message comes first: the export's own text, then the page range with
        // its numbers, then the general report of the status.
        if (!problem.empty())
            ReportCommandError("%s", problem.c_str());
        else if (status == ExportStatus::PageRangeBeyondEnd)
            ReportCommandError("the report has %u pages, none from page %u on", pageCount, pdf.firstPage);
        else
            ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    // Works out the range to print from the options. Of 10 pages, "3-" prints 3 to 10 and "8-20"
    // prints 8 to 10, while no range at all prints 1 to 10.
    const uint32_t first = pdf.firstPage ? pdf.firstPage : 1;
    const uint32_t last = pdf.lastPage && pdf.lastPage < pageCount ? pdf.lastPage : pageCount;
    std::printf("pages %u to %u of %u exported to ", first, last, pageCount);
    WriteTerminalSafe(stdout, out.string());
    std::fputc('\n', stdout);
    // Standard output is buffered, so a failed write may show only at the flush; the command then
    // returns 1 although the export itself has finished.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& ExportCommands()
{
    static const std::vector<HostCommand> commands = {
        {"export-formats", "", {},
            "Lists the export libraries found in the exportlibs folder beside the engine and in the user's "
            "lumora/exportlibs data folder: each format library with its formats and the disk destination with its "
            "destinations, and every other file there with the reason it is not used (an unknown prefix, a file or "
            "folder others may write to, a library of the same name found first, a library without the wide "
            "entry points).",
            &listExportFormats},
        {"export", "REPORT OUT",
            {{"--format", "pdf"}, {"--pages", "A-B"}, {"--param", "NAME=VALUE", true}, {"--progress"}},
            "Formats the report REPORT as lumora pages does and exports its pages to OUT through the format "
            "library of --format (pdf, the default: lmxf_pdf.so, each page drawn from its encapsulated form) and "
            "the disk destination; --pages A-B exports pages A to B only (A- to the end, A alone); OUT is written beside "
            "itself and takes its name only when the export is whole. --progress prints the export's progress as "
            "it goes: the status line when it changes (\"Reading Records\", then \"Exporting Records\") and "
            "\"records CURRENT of TOTAL, PERCENT % complete\".",
            &exportReport},
    };
    return commands;
}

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
    problem.clear();
    (void)UseExportLibraryFolders();
    LoadedExportLibraries loaded;
    RXExportFormatDLL* formatLibrary = nullptr;
    RXExportDestinationDLL* destinationLibrary = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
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
    const std::u16string target = out.u16string();
    XRDiskOptions disk{static_cast<uint16_t>(sizeof(XRDiskOptions)), target.c_str()};
    ExportEntryArguments entry;
    entry.formatLibrary = formatLibrary;
    entry.formatEntry = &formatEntry;
    entry.formatOptions = formatOptions;
    entry.destinationLibrary = destinationLibrary;
    entry.destinationEntry = &destinationEntry;
    entry.destinationOptions = &disk;
    std::error_code error;
    report.reportName = FromUtf8(std::filesystem::path(reportPath).filename().string());
    report.reportPath = FromUtf8(std::filesystem::absolute(reportPath, error).string());
    ExportReportTable table;
    uint32_t status = 0;
    std::unique_ptr<RFExportRouter> router = MakeExportJob(entry, report, table, status);
    if (!router)
        return status;
    if (progress)
        router->progressView = std::make_unique<ExportProgressPrinter>(router.get(), *progress);
    status = RunExportJob(*router, 0);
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
    report.pages = std::move(pages);
    report.subreports = run.formattingContext();
    return report;
}

} // namespace

uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    const XRPdfOptions& pages, std::string& problem, ProgressLines* progress)
{
    XRPdfOptions pdf = pages;
    return runExportJob(u"lmxf_pdf", &pdf, reportPath, out,
        jobReportOf(report.run,
            std::make_unique<ExportReportPages>(*report.pages, report.run.document()->getReportDefinition())),
        problem, progress);
}

uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    std::unique_ptr<ExportPageSource> sheets, std::string& problem)
{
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
    XRCsvOptions csv{static_cast<uint16_t>(sizeof(XRCsvOptions)), options.separator, 0,
        static_cast<uint16_t>(options.quoteAll ? 1 : 0), heading};
    XRXlsxOptions xlsx{static_cast<uint16_t>(sizeof(XRXlsxOptions)), heading};
    const bool separated = options.format == RecordExportFormat::SeparatedValues;
    const bool workbook = options.format == RecordExportFormat::Workbook;
    const char16_t* library = separated ? u"lmxf_csv" : workbook ? u"lmxf_xlsx" : u"lmxf_text";
    void* formatOptions = separated ? static_cast<void*>(&csv) : workbook ? static_cast<void*>(&xlsx) : nullptr;
    return runExportJob(library, formatOptions, reportPath, out, jobReportOf(run, nullptr), problem, progress);
}


std::vector<std::string> UseExportLibraryFolders()
{
    std::vector<std::string> folders;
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
    const CSErrorInfoRef chain = GetCurrentError();
    const CString detail = chain ? chain->getDetail() : CString();
    if (problem.empty() && !detail.IsEmpty())
        problem = ToUtf8(std::u16string(detail.view()));
    if (!problem.empty())
        ReportCommandError("%s (%u)", TerminalSafe(problem).c_str(), status);
    else
        ReportHostFailure(report, status);
}

namespace {

// One put into the report's export options: a property of IExportOptions
// by its name and the value it takes.
struct ExportOptionPut {
    std::string name;
    std::vector<AutomationStep> steps;
    AutomationValue value;
};

ExportOptionPut optionPut(const char* name, AutomationValue value)
{
    ExportOptionPut put;
    put.name = name;
    AutomationStep step;
    step.name = FromUtf8(name);
    put.steps.push_back(std::move(step));
    put.value = std::move(value);
    return put;
}

// The --option puts, NAME=VALUE each (a value as `lumora automation` reads
// a put's: a number, true or false, a quoted string, or the bare text); 0,
// or the exit code of the usage error.
int parseOptionPuts(const CommandArguments& arguments, std::vector<ExportOptionPut>& puts)
{
    for (const std::string& text : arguments.values("--option")) {
        std::string name;
        std::string value;
        std::string problem;
        ExportOptionPut put;
        if (!SplitAutomationPut(text, name, value) || !ParseAutomationPath(name, put.steps, problem)
            || put.steps.size() != 1 || put.steps.front().call)
            return ReportUsageError("--option needs NAME=VALUE, NAME a property of the export options, not '" + text
                + "'");
        if (!ParseAutomationValue(value, put.value, problem))
            return ReportUsageError("--option " + text + ": " + problem);
        put.name = name;
        puts.push_back(std::move(put));
    }
    return 0;
}

// How an export through the report ended.
struct ReportExportRun {
    // The exit code when the command already said why it ended (a usage
    // error, a dialog the options could not answer, a cancel); -1 when the
    // export ran.
    int code = -1;
    // The status of a failed export, 0 after a whole one.
    uint32_t status = 0;
};

// The export of `document` through its IReport, as a host of the
// automation interface exports: `puts` (the command's own, then those of
// --option) into the report's export options, with `prompt` the Export
// dialog and the libraries' prompts answered from them, then Export.
ReportExportRun exportThroughReport(RDReportDocument& document, CMPrintingSupervisor& supervisor,
    const std::vector<ExportOptionPut>& puts, bool prompt, const CommandExportHost& host)
{
    ReportExportRun run;
    ComPtr<IReport> report;
    ComPtr<IExportOptions> options;
    HRESULT result = document.queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
    if (SUCCEEDED(result))
        result = report->get_ExportOptions(options.out());
    if (FAILED(result)) {
        run.status = SupervisorRequestStatus(result);
        return run;
    }
    for (const ExportOptionPut& put : puts) {
        if (const HRESULT put_ = PutAutomationPath(*options.get(), put.steps, put.value.get()); FAILED(put_)) {
            const std::string why = put_ == DISP_E_UNKNOWNNAME ? "the export options have no such property"
                                                               : AutomationFailureText(put_);
            run.code = ReportUsageError("--option " + put.name + ": " + why);
            return run;
        }
    }
    if (prompt) {
        if (const HRESULT prompted = options->PromptForExportOptions(); FAILED(prompted)) {
            if (!host.problem().empty()) {
                ReportCommandError("%s", TerminalSafe(host.problem()).c_str());
                run.code = 1;
            } else {
                run.status = SupervisorRequestStatus(prompted);
            }
            return run;
        }
    }
    VARIANT promptUser;
    VariantInit(&promptUser);
    promptUser.vt = VT_BOOL;
    promptUser.boolVal = VARIANT_FALSE;
    if (const HRESULT exported = report->Export(promptUser); FAILED(exported)) {
        run.status = SupervisorRequestStatus(exported);
        return run;
    }
    if (supervisor.getProgress() == lmPrintingCancelled) {
        ReportCommandError("the export was cancelled");
        run.code = 1;
    }
    return run;
}

// The puts that send the export to the file `out`.
void putDiskFile(std::vector<ExportOptionPut>& puts, const std::filesystem::path& out)
{
    puts.push_back(optionPut("DestinationType", AutomationValue::fromLong(1)));
    puts.push_back(optionPut("DiskFileName", AutomationValue::fromText(out.u16string())));
}

int exportRecords(const CommandArguments& arguments, RecordExportFormat format)
{
    RecordExportOptions options;
    options.format = format;
    if (arguments.has("--pages"))
        return ReportUsageError("--pages is for --format pdf: csv, text and xlsx export records, not pages");
    if (format != RecordExportFormat::SeparatedValues && (arguments.has("--separator") || arguments.has("--quote-all")))
        return ReportUsageError("--separator and --quote-all are for --format csv");
    if (arguments.has("--separator") && !separatorOf(arguments.value("--separator"), options.separator))
        return ReportUsageError("--separator needs one character other than a quote or a line end, or tab, not '"
            + arguments.value("--separator") + "'");
    options.quoteAll = arguments.has("--quote-all");
    if (format == RecordExportFormat::Text && arguments.has("--no-heading"))
        return ReportUsageError("--no-heading is for --format csv and xlsx");
    options.heading = !arguments.has("--no-heading");
    std::error_code error;
    const std::filesystem::path out = std::filesystem::absolute(arguments.operand(1), error);
    if (error || arguments.operand(1).empty())
        return ReportUsageError("OUT must name a file");
    // Separated values are exported as character-separated values, whose
    // delimiters the options carry: the separator, and the quote only when
    // every value is quoted; workbooks and separated values take the
    // column headings' option.
    std::vector<ExportOptionPut> puts;
    if (format == RecordExportFormat::SeparatedValues) {
        puts.push_back(optionPut("FormatType", AutomationValue::fromLong(7)));
        const char16_t separator = options.separator ? options.separator : u',';
        puts.push_back(optionPut("CharFieldDelimiter", AutomationValue::fromText(std::u16string(1, separator))));
        puts.push_back(optionPut("CharStringDelimiter", AutomationValue::fromText(options.quoteAll ? u"\"" : u"")));
    } else {
        puts.push_back(optionPut("FormatType", AutomationValue::fromLong(format == RecordExportFormat::Text ? 8 : 38)));
    }
    if (format != RecordExportFormat::Text)
        puts.push_back(optionPut("ExcelTabHasColumnHeadings", AutomationValue::fromBool(options.heading)));
    putDiskFile(puts, out);
    if (const int code = parseOptionPuts(arguments, puts))
        return code;
    // The lines go on from the reading of the records to the export's end.
    const std::unique_ptr<ProgressLines> progress = arguments.has("--progress") ? ProgressLines::open(stdout) : nullptr;
    ReportRun run;
    ReportRunOptions runOptions;
    runOptions.parameters = arguments.values("--param");
    runOptions.progress = progress.get();
    const bool saved = arguments.has("--saved");
    if (saved && !runOptions.parameters.empty())
        return ReportUsageError("--saved exports the saved data, which takes no --param");
    if (const int code = saved ? run.runSaved(arguments.operand(0)) : run.run(arguments.operand(0), runOptions))
        return code;
    if (!run.document() || !run.dataSource()) {
        finishProgress(progress.get());
        ReportCommandError("the report %s has no data source to export", TerminalSafe(arguments.operand(0)).c_str());
        return 1;
    }
    CMPrintingSupervisor* supervisor = ServeRunThroughSupervisor(run, arguments.operand(0));
    if (!supervisor) {
        finishProgress(progress.get());
        return 1;
    }
    // The grid records of OLAP grids read their cells through a readied view.
    CrossTabPageGrids grids(run);
    (void)useExportLibraryFolders();
    LoadedExportLibraries loaded;
    const CommandExportHost host(nullptr, nullptr, progress.get());
    const ReportExportRun exported
        = exportThroughReport(*run.document(), *supervisor, puts, arguments.has("--prompt"), host);
    finishProgress(progress.get());
    if (exported.code >= 0)
        return exported.code;
    if (exported.status) {
        ReportExportFailure(arguments.operand(0), exported.status, std::string());
        return 1;
    }
    std::printf("%u records exported to ", run.dataSource()->getNumberOfSavedRecords());
    WriteTerminalSafe(stdout, out.string());
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int exportReport(const CommandArguments& arguments)
{
    // PDF is the default.
    const std::string format = arguments.has("--format") ? arguments.value("--format") : "pdf";
    if (format == "csv")
        return exportRecords(arguments, RecordExportFormat::SeparatedValues);
    if (format == "text")
        return exportRecords(arguments, RecordExportFormat::Text);
    if (format == "xlsx")
        return exportRecords(arguments, RecordExportFormat::Workbook);
    if (format != "pdf")
        return ReportUsageError("unknown format '" + format + "': pdf, csv, text or xlsx");
    if (arguments.has("--separator") || arguments.has("--quote-all"))
        return ReportUsageError("--separator and --quote-all are for --format csv");
    if (arguments.has("--no-heading"))
        return ReportUsageError("--no-heading is for --format csv and xlsx");
    XRPdfOptions pdf{static_cast<uint16_t>(sizeof(XRPdfOptions)), 0, 0};
    if (arguments.has("--pages") && !pageRange(arguments.value("--pages"), pdf))
        return ReportUsageError("--pages needs A-B, A- or A with page numbers of 1 to 65535 and A up to B, not '"
            + arguments.value("--pages") + "'");
    std::error_code error;
    const std::filesystem::path out = std::filesystem::absolute(arguments.operand(1), error);
    if (error || arguments.operand(1).empty())
        return ReportUsageError("OUT must name a file");
    // A range goes into the options; "A-" is a last page of 0, to the end.
    std::vector<ExportOptionPut> puts;
    puts.push_back(optionPut("FormatType", AutomationValue::fromLong(31)));
    puts.push_back(optionPut("PDFExportAllPages", AutomationValue::fromBool(pdf.firstPage == 0)));
    if (pdf.firstPage) {
        puts.push_back(optionPut("PDFFirstPageNumber", AutomationValue::fromLong(static_cast<LONG>(pdf.firstPage))));
        puts.push_back(optionPut("PDFLastPageNumber", AutomationValue::fromLong(static_cast<LONG>(pdf.lastPage))));
    }
    putDiskFile(puts, out);
    if (const int code = parseOptionPuts(arguments, puts))
        return code;
    const std::unique_ptr<ProgressLines> progress = arguments.has("--progress") ? ProgressLines::open(stdout) : nullptr;
    // The pages are all formatted first, for their count.
    std::optional<PageFormattingProgress> formatting;
    FormattedReport report;
    if (const int code = report.open(arguments, progress.get()))
        return code;
    if (progress)
        report.pages->setProgressSink(&formatting.emplace(*progress));
    uint32_t pageCount = 0;
    const uint32_t counted = report.pages->countPages(pageCount);
    // The export takes the pages formatted: it shows its own progress.
    report.pages->setProgressSink(nullptr);
    if (progress)
        progress->showHeldCount();
    if (const uint32_t status = counted) {
        finishProgress(progress.get());
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    CMPrintingSupervisor* supervisor = ServeRunThroughSupervisor(report.run, arguments.operand(0));
    if (!supervisor) {
        finishProgress(progress.get());
        return 1;
    }
    (void)useExportLibraryFolders();
    LoadedExportLibraries loaded;
    const CommandExportHost host(report.pages.get(), report.run.document()->getReportDefinition(), progress.get());
    const ReportExportRun exported
        = exportThroughReport(*report.run.document(), *supervisor, puts, arguments.has("--prompt"), host);
    finishProgress(progress.get());
    if (exported.code >= 0)
        return exported.code;
    if (const uint32_t status = exported.status) {
        if (status == ExportStatus::PageRangeBeyondEnd)
            ReportCommandError("the report has %u pages, none from page %u on", pageCount, pdf.firstPage);
        else
            ReportExportFailure(arguments.operand(0), status, std::string());
        return 1;
    }
    const uint32_t first = pdf.firstPage ? pdf.firstPage : 1;
    const uint32_t last = pdf.lastPage && pdf.lastPage < pageCount ? pdf.lastPage : pageCount;
    std::printf("pages %u to %u of %u exported to ", first, last, pageCount);
    WriteTerminalSafe(stdout, out.string());
    std::fputc('\n', stdout);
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
    };
    return commands;
}

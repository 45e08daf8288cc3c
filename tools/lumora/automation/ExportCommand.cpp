/*
 * Exports a report to a file, as PDF pages or as records in csv, text or xlsx. The handler
 * exportReport chooses by format; both ways check their options, collect an ordered list of
 * property puts, load the report, attach a printing supervisor and hand over to
 * exportThroughReport. That function applies the puts to the report's export options and runs
 * either the report's own Export or, for a group, that of a page generator. A result travels back
 * as an exit code when the message was already written, or as a status the caller still has to
 * report. The progress lines are finished before the closing message, so that the two do not share
 * a line.
 */
#include "tools/lumora/automation/ExportCommand.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "data/parameters/GroupPath.h"
#include "data/sources/source/DSDataSource.h"
#include "engines/exportlibs/ExportLibraryApi.h"
#include "export/ExportStatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/automation/AutomationCalls.h"
#include "tools/lumora/automation/AutomationPath.h"
#include "tools/lumora/automation/AutomationValueText.h"
#include "tools/lumora/data/DrillCommand.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ByteArrayFile.h"
#include "tools/lumora/host/ProgressLines.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/pages/CommandExportHost.h"
#include "tools/lumora/pages/ExportCommands.h"
#include "tools/lumora/pages/ExportProgressPrinter.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "typelib/Lumora/IExportOptions.h"
#include "typelib/Lumora/IPageEngine.h"
#include "typelib/Lumora/IPageGenerator.h"
#include "typelib/Lumora/IPages.h"
#include "typelib/Lumora/IReport.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the command writes after its progress goes on a line of its own.
void finishProgress(ProgressLines* progress)
{
    // The pointer is null without --progress, so callers finish unconditionally.
    if (progress)
        progress->finish();
}

bool pageNumber(const std::string& text, uint32_t& value)
{
    // The whole text must be digits: "12a" stops before the end and "-3" does not parse as
    // unsigned. "70000" parses but is over 65535. A refused text may still have changed `value`,
    // so it is to be used only after true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The export options hold page numbers of 16 bits.
    return error == std::errc() && end == text.data() + text.size() && value > 0 && value <= 0xFFFF;
}

// --pages A-B, A- (to the end) or A (that page alone).
bool pageRange(const std::string& text, XRPdfOptions& options)
{
    // "5" gives 5 and 5, "3-7" gives 3 and 7, and "3-" gives 3 and 0, where 0 means up to the end.
    // "-7" fails because nothing stands before the dash, and "7-3" because the range runs
    // backwards.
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
    return pageNumber(last, options.lastPage) && options.lastPage >= options.firstPage;
}

// --separator: one character, or "tab".
bool separatorOf(const std::string& text, char16_t& separator)
{
    if (text == "tab") {
        separator = u'\t';
        return true;
    }
    // The length is measured in UTF-16 units, not in UTF-8 bytes. An accented letter of two bytes
    // is therefore accepted as one character, whereas a character that needs a surrogate pair is
    // refused, as is an empty text. The quote and the line ends are excluded because they already
    // delimit values and records.
    const std::u16string wide = FromUtf8(text);
    if (wide.size() != 1 || wide[0] == u'"' || wide[0] == u'\r' || wide[0] == u'\n')
        return false;
    separator = wide[0];
    return true;
}


// One put into the report's export options: a property of IExportOptions
// by its name and the value it takes.
struct ExportOptionPut {
    // Kept beside the steps so that a put the export options refuse can be reported by name.
    std::string name;
    std::vector<AutomationStep> steps;
    AutomationValue value;
};

ExportOptionPut optionPut(const char* name, AutomationValue value)
{
    // Builds the same form that parseOptionPuts reads from the command line, a path of one step
    // without a call, so that exportThroughReport can treat both alike.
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
    // Entries are appended behind those already in `puts`, and exportThroughReport applies them in
    // that order. An --option that names a property the command sets itself is therefore put after
    // the command's value, and of two with the same name the second is put last.
    for (const std::string& text : arguments.values("--option")) {
        std::string name;
        std::string value;
        std::string problem;
        ExportOptionPut put;
        // The name must be a single property: a path of several steps or one with a call is a
        // usage error, because the put goes directly to the export options object.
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
// The group view of the page engine's generator for `group`, drilled down
// to as a viewer drills (level: the path's length and 1), exported through
// IPageGenerator Export into `out`; its page count in `pages`.
ReportExportRun exportGroupView(IReport& report, const GroupPath& group, const std::string& out, LONG& pages)
{
    ReportExportRun run;
    // Set before anything can fail, so the caller has a defined count on every return.
    pages = 0;
    ComPtr<IPageEngine> engine;
    HRESULT result = report.get_PageEngine(engine.out());
    ComPtr<IPageGenerator> generator;
    if (SUCCEEDED(result)) {
        // The group path is passed as an array of longs and the level as a short. Path 2/0 gives
        // the array {2, 0} and drill-down level 3.
        VARIANT path;
        VariantInit(&path);
        path.vt = VT_ARRAY | VT_I4;
        path.parray = SafeArrayCreateVector(VT_I4, 0, group.getCount());
        for (uint16_t level = 1; path.parray && level <= group.getCount(); ++level) {
            // Levels of a GroupPath count from 1 and the array from 0. Without an array the loop
            // is skipped, and the call below turns that into E_OUTOFMEMORY.
            LONG index = level - 1;
            LONG number = static_cast<LONG>(group.getEntry(level));
            (void)SafeArrayPutElement(path.parray, &index, &number);
        }
        VARIANT drillDownLevel;
        VariantInit(&drillDownLevel);
        drillDownLevel.vt = VT_I2;
        drillDownLevel.iVal = static_cast<SHORT>(group.getCount() + 1);
        result = path.parray ? engine->CreatePageGenerator(path, drillDownLevel, generator.out()) : E_OUTOFMEMORY;
        // Frees the array whether or not the generator was created.
        VariantClear(&path);
    }
    VARIANT bytes;
    VariantInit(&bytes);
    // The export comes back as bytes in a variant, not as a file written by a destination, so this
    // function writes `out` itself further down.
    if (SUCCEEDED(result))
        result = generator->Export(lmUISafeArrayType, &bytes);
    ComPtr<IPages> viewPages;
    // The page count is only wanted for the closing message, so failing to get it does not fail an
    // export that succeeded.
    if (SUCCEEDED(result) && SUCCEEDED(generator->get_Pages(viewPages.out())))
        (void)viewPages->get_Count(&pages);
    if (FAILED(result)) {
        run.status = SupervisorRequestStatus(result);
        return run;
    }
    if (!WriteByteArrayFile(out, bytes))
        run.code = 1;
    VariantClear(&bytes);
    return run;
}

// Runs in a fixed order: puts, then prompt, then export, since the prompt is answered from the
// options already put. `out` and `groupPages` are used only with a `group`; a whole report goes
// where its options send it. A caller looks at the returned code first and at the status only when
// the code is -1.
ReportExportRun exportThroughReport(RDReportDocument& document, CMPrintingSupervisor& supervisor,
    const std::vector<ExportOptionPut>& puts, bool prompt, const CommandExportHost& host,
    const GroupPath* group = nullptr, const std::string& out = std::string(), LONG* groupPages = nullptr)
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
        // The first put that fails ends the export before anything is written; the puts before it
        // have already been applied. An unknown name is reworded, so the message speaks of export
        // options instead of a bare result code.
        if (const HRESULT put_ = PutAutomationPath(*options.get(), put.steps, put.value.get()); FAILED(put_)) {
            const std::string why = put_ == DISP_E_UNKNOWNNAME ? "the export options have no such property"
                                                               : AutomationFailureText(put_);
            run.code = ReportUsageError("--option " + put.name + ": " + why);
            return run;
        }
    }
    if (prompt) {
        if (const HRESULT prompted = options->PromptForExportOptions(); FAILED(prompted)) {
            // A problem noted by the host means a dialog could not be answered from the options,
            // and that text is the message. Without one, the result is passed up as a status for
            // the caller to report.
            if (!host.problem().empty()) {
                ReportCommandError("%s", TerminalSafe(host.problem()).c_str());
                run.code = 1;
            } else {
                run.status = SupervisorRequestStatus(prompted);
            }
            return run;
        }
    }
    if (group) {
        LONG pages = 0;
        run = exportGroupView(*report, *group, out, pages);
        if (groupPages)
            *groupPages = pages;
        // A cancelled export may still return success, so the supervisor is asked as well. It is
        // asked only when nothing else went wrong, so that a single message is written for one
        // failure.
        if (run.code < 0 && !run.status && supervisor.getProgress() == lmPrintingCancelled) {
            ReportCommandError("the export was cancelled");
            run.code = 1;
        }
        return run;
    }
    // Export is told not to ask the user, because any prompting has already been done above and a
    // dialog here would come a second time.
    VARIANT promptUser;
    VariantInit(&promptUser);
    promptUser.vt = VT_BOOL;
    promptUser.boolVal = VARIANT_FALSE;
    if (const HRESULT exported = report->Export(promptUser); FAILED(exported)) {
        run.status = SupervisorRequestStatus(exported);
        return run;
    }
    // Reached only after Export succeeded; the supervisor's state is what tells a cancelled export
    // from a whole one.
    if (supervisor.getProgress() == lmPrintingCancelled) {
        ReportCommandError("the export was cancelled");
        run.code = 1;
    }
    return run;
}

// --group PATH, as lumora drill takes it; 0, or the exit code of the usage
// error.
int parseGroupOption(const CommandArguments& arguments, std::optional<GroupPath>& group)
{
    if (!arguments.has("--group"))
        return 0;
    GroupPath path;
    // A path with no entries would stand for the whole report, so it is refused here although the
    // parser may accept it. "2/0" names group 0 within group 2, both numbers counting from 0.
    if (!ParseDrillGroupPath(arguments.value("--group"), path) || path.getCount() == 0)
        return ReportUsageError("--group needs a group path I/J/... of at most 25 group numbers from 0, not '"
            + arguments.value("--group") + "'");
    if (arguments.has("--prompt"))
        return ReportUsageError("--group exports with the options given, without --prompt");
    // Assigned only after every check, so an empty `group` after a return of 0 means that the
    // option was not given.
    group = path;
    return 0;
}

// The puts that send the export to the file `out`.
void putDiskFile(std::vector<ExportOptionPut>& puts, const std::filesystem::path& out)
{
    // DestinationType 1 selects the disk file, and DiskFileName then says which one.
    puts.push_back(optionPut("DestinationType", AutomationValue::fromLong(1)));
    puts.push_back(optionPut("DiskFileName", AutomationValue::fromText(out.u16string())));
}

// Options that would have no effect on the chosen format are refused instead of ignored. Syntax
// errors in --option and --group are likewise found before the report is read, since reading may
// take long; whether a property exists shows only when it is put.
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
    // The path is made absolute so that the export does not depend on the working directory. An
    // empty operand is tested separately, so its refusal does not rest on what absolute() makes of
    // an empty path.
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
        // A separator of zero means that none was given, and the comma takes its place.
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
    std::optional<GroupPath> group;
    if (const int code = parseGroupOption(arguments, group))
        return code;
    // The lines go on from the reading of the records to the export's end.
    const std::unique_ptr<ProgressLines> progress = arguments.has("--progress") ? ProgressLines::open(stdout) : nullptr;
    // Declared after `progress` and thus destroyed before it, since the run is given a raw pointer
    // to it. The same order matters for the host further down.
    ReportRun run;
    ReportRunOptions runOptions;
    runOptions.parameters = arguments.values("--param");
    runOptions.progress = progress.get();
    const bool saved = arguments.has("--saved");
    if (saved && !runOptions.parameters.empty())
        return ReportUsageError("--saved exports the saved data, which takes no --param");
    if (const int code = saved ? run.runSaved(arguments.operand(0)) : run.run(arguments.operand(0), runOptions))
        return code;
    // An export of records needs both the document and its data source, so this is checked before
    // either is dereferenced.
    if (!run.document() || !run.dataSource()) {
        finishProgress(progress.get());
        ReportCommandError("the report %s has no data source to export", TerminalSafe(arguments.operand(0)).c_str());
        return 1;
    }
    // Starts as the number of saved records and is narrowed where possible. With 1000 records
    // saved and a top N whose groups keep 600, the closing message says 600.
    uint32_t records = run.dataSource()->getNumberOfSavedRecords();
    // The report's own records are those its groups keep: a top N may have
    // dropped some of the saved ones.
    uint32_t kept = 0;
    uint32_t first = 0;
    // The empty group path stands for the whole report. Its range can be asked only while the
    // totals are valid; otherwise the saved count stands. The result goes into `kept` first, so a
    // failed call cannot disturb `records`.
    if (!group && run.dataSource()->isTotallerValid()
        && run.dataSource()->getGroupRecordRange(GroupPath(), first, kept) == Status::Ok)
        records = kept;
    if (group) {
        uint32_t first = 0;
        // The path is checked against the report's groups first, and only an existing group is
        // asked for its range, which replaces `records` with the group's own count. The range's
        // start is returned too but not needed.
        if (!ReportGroupOfPath(arguments.operand(0), run, *group)
            || run.dataSource()->getGroupRecordRange(*group, first, records)) {
            finishProgress(progress.get());
            return 1;
        }
    }
    // Must follow the run, whose data it serves, and precede the export, which asks this
    // supervisor whether it was cancelled.
    CMPrintingSupervisor* supervisor = ServeRunThroughSupervisor(run, arguments.operand(0));
    if (!supervisor) {
        finishProgress(progress.get());
        return 1;
    }
    // The grid records of OLAP grids read their cells through a readied view.
    CrossTabPageGrids grids(run);
    (void)UseExportLibraryFolders();
    LoadedExportLibraries loaded;
    // There are no formatted pages in an export of records, so the host gets neither pages nor a
    // report definition, unlike the one for pdf.
    const CommandExportHost host(nullptr, nullptr, progress.get());
    const ReportExportRun exported = exportThroughReport(*run.document(), *supervisor, puts,
        arguments.has("--prompt"), host, group ? &*group : nullptr, out.string());
    finishProgress(progress.get());
    // A code of 0 or more means the reason has already been printed, so it is returned without
    // another message. Only then is the status looked at.
    if (exported.code >= 0)
        return exported.code;
    if (exported.status) {
        ReportExportFailure(arguments.operand(0), exported.status, std::string());
        return 1;
    }
    // The number was determined before the export and is not reported by the format library.
    std::printf("%u records exported to ", records);
    WriteTerminalSafe(stdout, out.string());
    std::fputc('\n', stdout);
    // Output is buffered, so a full disk or closed pipe may show only at the flush; the command
    // then returns 1 although the export itself is done.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int exportReport(const CommandArguments& arguments)
{
    // PDF is the default.
    const std::string format = arguments.has("--format") ? arguments.value("--format") : "pdf";
    // The record formats leave before the checks below, because exportRecords has its own rules:
    // it accepts --separator for csv and refuses --pages.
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
    // The structure begins with its own size. Both page numbers start at 0, which stands for all
    // pages until --pages sets them.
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
    // A parsed page number is at least 1, so a first page of 0 can only mean that no range was
    // given. For --pages 3-7 this puts False, then 3 and 7; without a range the two page
    // properties are left alone.
    puts.push_back(optionPut("PDFExportAllPages", AutomationValue::fromBool(pdf.firstPage == 0)));
    if (pdf.firstPage) {
        puts.push_back(optionPut("PDFFirstPageNumber", AutomationValue::fromLong(static_cast<LONG>(pdf.firstPage))));
        puts.push_back(optionPut("PDFLastPageNumber", AutomationValue::fromLong(static_cast<LONG>(pdf.lastPage))));
    }
    putDiskFile(puts, out);
    if (const int code = parseOptionPuts(arguments, puts))
        return code;
    std::optional<GroupPath> group;
    if (const int code = parseGroupOption(arguments, group))
        return code;
    const std::unique_ptr<ProgressLines> progress = arguments.has("--progress") ? ProgressLines::open(stdout) : nullptr;
    // The pages are all formatted first, for their count.
    std::optional<PageFormattingProgress> formatting;
    // Declared after `progress` and `formatting`, so it is destroyed before them; its pages hold a
    // pointer to the progress sink while they are counted.
    FormattedReport report;
    if (const int code = report.open(arguments, progress.get()))
        return code;
    // The sink is created only when progress is shown, and emplace returns the object inside the
    // optional, whose address stays valid until the function ends.
    if (progress)
        report.pages->setProgressSink(&formatting.emplace(*progress));
    uint32_t pageCount = 0;
    // The status is kept and examined only after the sink has been removed and the held count
    // shown, so both also happen when formatting failed.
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
    // The group can be checked only now, because the groups are known once the report has been
    // opened and its records read.
    if (group && !ReportGroupOfPath(arguments.operand(0), report.run, *group)) {
        finishProgress(progress.get());
        return 1;
    }
    // Attached after the pages were counted, so that the export is served from the run that is
    // already formatted.
    CMPrintingSupervisor* supervisor = ServeRunThroughSupervisor(report.run, arguments.operand(0));
    if (!supervisor) {
        finishProgress(progress.get());
        return 1;
    }
    (void)UseExportLibraryFolders();
    LoadedExportLibraries loaded;
    // Given the formatted pages and the report definition, which the pdf export draws from; both
    // belong to `report` and must outlive the host.
    const CommandExportHost host(report.pages.get(), report.run.document()->getReportDefinition(), progress.get());
    LONG groupPages = 0;
    const ReportExportRun exported = exportThroughReport(*report.run.document(), *supervisor, puts,
        arguments.has("--prompt"), host, group ? &*group : nullptr, out.string(), &groupPages);
    // A page range counts the pages of the group's view, so the messages below must use that count
    // in place of the whole report's.
    if (group)
        pageCount = static_cast<uint32_t>(groupPages);
    finishProgress(progress.get());
    if (exported.code >= 0)
        return exported.code;
    if (const uint32_t status = exported.status) {
        // This status gets its own wording because the numbers explain it: a report of 12 pages
        // with --pages 20- has none from page 20 on.
        if (status == ExportStatus::PageRangeBeyondEnd)
            ReportCommandError("the report has %u pages, none from page %u on", pageCount, pdf.firstPage);
        else
            ReportExportFailure(arguments.operand(0), status, std::string());
        return 1;
    }
    const uint32_t first = pdf.firstPage ? pdf.firstPage : 1;
    // A last page of 0 or one past the end becomes the page count. With 12 pages, "3-7" prints 3
    // to 7, while "3-" and "3-50" both print 3 to 12; without a range it is 1 to 12.
    const uint32_t last = pdf.lastPage && pdf.lastPage < pageCount ? pdf.lastPage : pageCount;
    std::printf("pages %u to %u of %u exported to ", first, last, pageCount);
    WriteTerminalSafe(stdout, out.string());
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

// The table is built at the first call and lives until the program ends, so the reference stays
// valid for callers that keep it.
const std::vector<HostCommand>& ReportExportCommands()
{
    // The operand numbers must match those the handlers read: 0 is REPORT, the input, and 1 is
    // OUT, the output. The options marked true may be repeated and are read with values(); the
    // others are read with value() or has(). A new option needs an entry here as well as its check
    // in exportRecords and exportReport.
    static const std::vector<HostCommand> commands = {
        {"export", "REPORT OUT",
            {{"--format", "pdf|csv|text|xlsx"}, {"--pages", "A-B"}, {"--separator", "C"}, {"--quote-all"},
                {"--no-heading"}, {"--option", "NAME=VALUE", true}, {"--prompt"}, {"--group", "PATH"},
                {"--param", "NAME=VALUE", true}, {"--progress"}, {"--saved"}},
            "Exports the report REPORT to OUT through the format library of --format and the disk destination, "
            "as a host of the automation interface does: the command's choices go into the report's export options "
            "(IReport ExportOptions: pdf is FormatType 31, csv 7 with CharFieldDelimiter and CharStringDelimiter, "
            "text 8, xlsx 38; DestinationType 1 and DiskFileName OUT), then IReport Export runs. --option NAME=VALUE "
            "(again for more) sets any property of the export options by its name after the command's own, the value "
            "read as lumora automation reads a put's (ExcelShowGridlines=1, CharFieldDelimiter=;, "
            "DiskFileName=\"a b.pdf\"); a name the export options do not have is a usage error (2). --prompt asks "
            "for the export options through PromptForExportOptions: the Export dialog and the libraries' prompts, "
            "answered from the options given, fill the options anew before the export. "
            "--group PATH (I/J/..., as lumora drill takes it) exports the drill-down view of that group instead, "
            "as a viewer does: the page engine's generator for the group (drill-down level its length and 1) "
            "exports its own records and pages alone through IPageGenerator Export (a pdf --pages range counts "
            "the view's pages). "
            "pdf (the default, lmxf_pdf.so): the report formatted as lumora pages does, each page drawn from its "
            "encapsulated form, each field's and text's text cut at its object's rectangle as lumora render and print "
            "cut it; --pages A-B exports pages A to B only (A- to the end, A alone). csv "
            "(lmxf_csv.so): a heading line of the detail fields' names as the report names them (orders.order_id, "
            "Amount; a text object by its name), then one line for each record, the values of the detail "
            "sections' fields and texts from left to right as the report shows them, separated by a comma "
            "(--separator C: the character C, or tab) and quoted where a value holds the separator, a quote or a "
            "line end (--quote-all: every value). text (lmxf_text.so): the report's records as plain text, one "
            "line for each section: the report header, at each record the group headers that begin there, the "
            "details and the group footers that end there, then the report footer; each field in a fixed column "
            "of its own from its object's left edge (a character for every 120 twips), a value longer than the "
            "room up to the next field cut there (a number filling it with #). xlsx (lmxf_xlsx.so): a workbook "
            "whose sheet \"Details\" holds the same heading row, then one row for each record, the detail values "
            "in cells of their types (numbers and currencies as numbers in the field's number format, dates, "
            "times and date-times as dates, Booleans as Booleans, the rest as the texts the report shows), and a "
            "sheet \"Cross-tab N\" for each cross-tab, its computed cells under their headings, summaries as "
            "numbers. --no-heading leaves the heading out (csv and xlsx). "
            "OUT is written beside itself and takes its name "
            "only when the export is whole. --progress prints the progress as it goes, from the reading of the "
            "records to the last one written: the status when it changes (\"Reading Records\", for pdf "
            "\"Determining Total Page Count\", then \"Exporting Records\") and its count (\"records read N\", "
            "\"page N\", then \"records CURRENT of TOTAL, PERCENT % complete\"). On a terminal that is one line "
            "drawn again in place; elsewhere each status is a line and its counts a line at most once a second, "
            "the last count of each status always shown. With --saved nothing is read: the data the report was "
            "saved with (lumora run --save) is exported, as lumora pages --saved formats it, without its database.",
            &exportReport, CommandOutput{.operand = 1, .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}

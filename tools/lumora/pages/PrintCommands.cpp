/*
 * Prints a report on a printer, or into a PDF file when --output is given. Both ways share the
 * parsing of options, the choice of printer and the rule that the command reports failures itself.
 * The file way formats the pages on the printer's paper and hands them to the PDF export, while
 * the printer way hands the chosen printer to the report and prints through its automation
 * interface. Options are checked before the report is opened, so a mistyped option costs no run.
 */
#include "tools/lumora/pages/PrintCommands.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "export/RFPrintJob.h"
#include "export/supervisor/ExportPageCopies.h"
#include "export/supervisor/ExportReportPages.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/base/ProcessCancel.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/pages/ExportCommands.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "typelib/Lumora/IReport.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Copies and pages are 16-bit counts.
constexpr int32_t MostCopies = 9999;
// Also the last page when the range is left open, as in "3-"; it is the largest value the 16-bit
// page fields can hold.
constexpr int32_t MostPage = 0xFFFF;
// The print job's status for a range that starts past the last page.
constexpr uint32_t RangeStartMissed = 31571;

// VARIANT_TRUE is -1 and not 1, so the C++ value is mapped rather than copied.
VARIANT printArgumentBool(bool value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BOOL;
    argument.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return argument;
}

VARIANT printArgumentLong(LONG value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

// Both bounds are inclusive and the whole text has to be a number, so "5x" and "" are refused.
// Callers pass on value only when this returns true.
bool countIn(const std::string& text, int32_t lowest, int32_t highest, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest;
}

// "A-B", "A-" (to the last page) or "A" (that page alone).
bool pageRange(const std::string& text, RFPrintOptions& options)
{
    // "3-7" gives pages 3 to 7, "3-" gives 3 to 65535 and "3" gives 3 alone. "-5" fails because
    // nothing stands before the dash, and "7-3" fails because the second number is held to at
    // least the first. The options are written only once both ends are accepted.
    const size_t dash = text.find('-');
    int32_t first = 0;
    int32_t last = MostPage;
    if (!countIn(text.substr(0, dash), 1, MostPage, first))
        return false;
    if (dash == std::string::npos)
        last = first;
    else if (dash + 1 < text.size() && !countIn(text.substr(dash + 1), first, MostPage, last))
        return false;
    options.firstPage = static_cast<uint16_t>(first);
    options.lastPage = static_cast<uint16_t>(last);
    return true;
}

// The printer named, else the report's when it can print, else the
// system's default printer. Null when none can print.
std::unique_ptr<Printer> choosePrinter(const CommandArguments& arguments, RDReportDefinition& definition,
    Printer*& printer)
{
    // printer is the one to use, and the returned pointer owns it only if it was made here. For
    // the report's own printer the returned pointer is empty, since the definition keeps that one.
    // The caller has to hold the result for as long as it uses printer.
    printer = nullptr;
    std::unique_ptr<Printer> made;
    if (arguments.has("--printer")) {
        // A named printer that cannot be made gives null; there is no falling back to another
        // printer, so a mistyped name does not print elsewhere.
        const CString name = CString::FromUtf8(arguments.value("--printer"));
        made = createSpecificPrinter(nullptr, name.GetString(), nullptr, nullptr, 1);
    } else if (Printer* own = definition.getPrinter(); own && (own->isSpecific() || own->isDefault())) {
        printer = own;
        return made;
    } else {
        made = createDefaultPrinter(1);
    }
    printer = made.get();
    return made;
}

// The printer's absence as the command tells it.
int reportNoPrinter(const CommandArguments& arguments)
{
    if (arguments.has("--printer"))
        ReportCommandError("there is no printer %s", TerminalSafe(arguments.value("--printer")).c_str());
    else
        ReportCommandError("there is no printer to print on");
    return 1;
}

// Into a file: the sheets, on the printer's paper, go through the PDF
// export's own path, so that the file holds what `lumora export` writes
// for the same pages, each text drawn once from its formatted page.
int printToFile(const CommandArguments& arguments, const RFPrintOptions& options)
{
    std::error_code error;
    const std::filesystem::path out = std::filesystem::absolute(arguments.value("--output"), error);
    if (error)
        return ReportUsageError("--output needs a file name");
    FormattedReport report;
    if (const int code = report.open(arguments))
        return code;
    RDReportDocument* document = report.run.document();
    RDReportDefinition* definition = document->getReportDefinition();
    if (!definition) {
        ReportCommandError("the report %s has no data source to print", TerminalSafe(arguments.operand(0)).c_str());
        return 1;
    }
    Printer* printer = nullptr;
    const std::unique_ptr<Printer> made = choosePrinter(arguments, *definition, printer);
    if (!printer)
        return reportNoPrinter(arguments);
    // Failures are the command's to tell, not a message box's.
    document->setReportErrors(false);
    // The paper has to be set before the pages are counted, because its size decides how the
    // report breaks into pages.
    report.pages->setPageSize(printer->getPaperSize());
    uint32_t pageCount = 0;
    uint32_t status = report.pages->countPages(pageCount);
    // Only the start of the range is checked: with five pages, "9-12" is refused here, while
    // "4-12" goes on.
    if (!status && options.firstPage > pageCount)
        status = ReportError(RangeStartMissed);
    if (status) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    std::string problem;
    // The pages pass through two layers: the inner one supplies the report's formatted pages and
    // the outer one applies the range, the copies and the collation. The export takes ownership of
    // both, but they refer to report, which has to outlive the call.
    if ((status = ExportPagesToPdf(report, arguments.operand(0), out,
             std::make_unique<ExportPageCopies>(std::make_unique<ExportReportPages>(*report.pages, definition),
                 options.firstPage, options.lastPage, options.copies, options.collate != 0),
             problem))) {
        ReportExportFailure(arguments.operand(0), status, problem);
        return 1;
    }
    // The number printed is the report's page count, not the number of sheets after range and
    // copies.
    std::printf("printed %u pages of %s\n", pageCount, TerminalSafe(arguments.operand(0)).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int printReport(const CommandArguments& arguments)
{
    RFPrintOptions options;
    if (arguments.has("--pages") && !pageRange(arguments.value("--pages"), options))
        return ReportUsageError("--pages needs a range A-B of pages from 1, not '" + arguments.value("--pages") + "'");
    int32_t copies = 1;
    if (arguments.has("--copies") && !countIn(arguments.value("--copies"), 1, MostCopies, copies))
        return ReportUsageError("--copies needs a count of 1 to 9999, not '" + arguments.value("--copies") + "'");
    options.copies = static_cast<uint16_t>(copies);
    // Without --collate each page is repeated before the next one follows.
    options.collate = arguments.has("--collate") ? 1 : 0;
    if (arguments.has("--output")) {
        if (arguments.value("--output").empty())
            return ReportUsageError("--output needs a file name");
        return printToFile(arguments, options);
    }

    SupervisedReport report;
    if (const int code = report.open(arguments))
        return code;
    RDReportDocument* document = report.run.document();
    RDReportDefinition* definition = document->getReportDefinition();
    if (!definition) {
        ReportCommandError("the report %s has no data source to print", TerminalSafe(arguments.operand(0)).c_str());
        return 1;
    }
    Printer* printer = nullptr;
    // Not const, unlike in printToFile, because ownership moves into the definition below when a
    // printer was made here.
    std::unique_ptr<Printer> made = choosePrinter(arguments, *definition, printer);
    if (!printer)
        return reportNoPrinter(arguments);
    // The report prints on the printer chosen, for this run only.
    if (made)
        definition->setPrinter(std::move(made), 0, false);
    // Failures are the command's to tell, not a message box's; the command
    // line shows no progress dialog.
    document->setReportErrors(false);
    // This has to come before PrintOut, which starts the job.
    report.supervisor->setProgressDialogDisplayed(false);
    IReport* face = nullptr;
    if (document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)) != S_OK || !face) {
        ReportHostFailure(arguments.operand(0), ReportError(Status::NotSupported));
        return 1;
    }
    // The query already returned a counted reference; adopting it releases it once at the end
    // without counting it again.
    const ComPtr<IReport> host = ComPtr<IReport>::adopt(face);
    HRESULT result = host->PrintOut(printArgumentBool(false), printArgumentLong(options.copies),
        printArgumentBool(options.collate != 0), printArgumentLong(options.firstPage),
        printArgumentLong(options.lastPage));
    uint32_t pageCount = 0;
    // The count is requested only after printing succeeded, so a failure of PrintOut is kept in
    // result and both calls share the failure path below.
    if (SUCCEEDED(result))
        result = report.supervisor->getLastPageNumber(nullptr, CString(), &pageCount, IID_IReport);
    if (FAILED(result)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    // A job cancelled by an interruption ends without a failure of its own,
    // having printed nothing.
    if (ProcessCancelRequested() || report.supervisor->getProgress() == lmPrintingCancelled)
        return 1;
    std::printf("printed %u pages of %s\n", pageCount, TerminalSafe(arguments.operand(0)).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& PrintCommands()
{
    // Here the output is named by its option and not by an operand, since FILE is given only with
    // --output. The report, operand 0, is listed as the input.
    static const std::vector<HostCommand> commands = {
        {"print", "REPORT",
            {{"--param", "NAME=VALUE", true}, {"--printer", "NAME"}, {"--output", "FILE"}, {"--pages", "A-B"},
                {"--copies", "N"}, {"--collate"}},
            "Prints the report REPORT after its first pass (each --param as lumora run takes it) on the printer "
            "NAME, else on the report's own printer, else on the default printer: a CUPS queue, or the built-in "
            "PDF printer, which writes each job into the folder LUMORA_PRINT_OUTPUT_DIR names. With --output the "
            "pages, on the printer's paper, go into the PDF file FILE instead, drawn as lumora export draws them "
            "(a page wider than the sheet stays one page). --pages prints pages A to B (A- to the last), --copies N "
            "copies, each copy whole with --collate, else each page N times; the printer makes the copies when "
            "it can. Prints how many pages the report has.",
            printReport, CommandOutput{.option = "--output", .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}

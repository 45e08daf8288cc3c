/*
 * Runs the report from its file, prints it through the document's IReport interface with prompting
 * on, and tells what was chosen in the print dialog. The document of the context only supplies the
 * path; the printer and the other settings are applied to the document of the run. A recording
 * host is installed around PrintOut to keep the options the dialog left, and they are turned into
 * lines once the page count has been fetched.
 */
#include "tools/lumora/design/PrintDialog.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/user/InputDriver.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "typelib/Lumora/IReport.h"
#include "widgets/print/CSPrintDialogHost.h"

#include <string>

namespace {

// The engine's print options as the dialog left them, kept for the lines told.
class PrintDesignRecordingHost : public IPrintDialogHost {
public:
    // The dialog gets options by reference, so the copy is made after it returns, whatever its
    // result.
    int runPrintDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, PrintOptions& options) override
    {
        const int result = m_dialogs.runPrintDialog(parent, devNames, devMode, options);
        chosen = options;
        return result;
    }
    int runPrintSetupDialog(HWND parent, HGLOBAL devNames, HGLOBAL devMode, bool noPrinterPreset,
        PrintSetupChoice& choice) override
    {
        return m_dialogs.runPrintSetupDialog(parent, devNames, devMode, noPrinterPreset, choice);
    }
    int lastResult() const { return m_dialogs.lastResult(); }

    PrintOptions chosen;

private:
    CSPrintDialogHost m_dialogs;
};

// VT_ERROR is the type Automation uses for an omitted optional argument.
VARIANT printDesignAbsent()
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_ERROR;
    return argument;
}

VARIANT printDesignPrompt()
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BOOL;
    argument.boolVal = VARIANT_TRUE;
    return argument;
}

// The casts make -1 read as 0xFFFF, the open end. Values 1 and 0xFFFF give "pages: all", 2 and 5
// give "pages: 2-5", 3 and 0xFFFF give "pages: 3-".
std::string printDesignRange(const PrintOptions& options)
{
    const auto first = static_cast<uint16_t>(options.values[0]);
    const auto last = static_cast<uint16_t>(options.values[1]);
    if (first <= 1 && (last == 0 || last == 0xFFFF))
        return "pages: all";
    return "pages: " + std::to_string(first) + "-" + (last == 0xFFFF ? std::string() : std::to_string(last));
}

} // namespace

int RunPrintDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    const std::string file = context.document->GetPathName().ToUtf8();
    SupervisedReport report;
    {
        // The run pumps the window layer's events: the script's steps wait for the dialog.
        InputDriver idle;
        // The driver idle lives only in this block, so the former source is put back before either
        // way out of it.
        EventSource* driver = SetEventSource(&idle);
        int code = report.run.run(file, ReportRunOptions{});
        if (!code)
            code = report.serve(file);
        SetEventSource(driver);
        if (code)
            return code;
    }
    RDReportDocument* document = report.run.document();
    RDReportDefinition* definition = document->getReportDefinition();
    if (!definition) {
        ReportCommandError("the report %s has no data source to print", TerminalSafe(file).c_str());
        return 1;
    }
    // A report set to print nowhere prints on the default printer, as lumora print does.
    if (Printer* own = definition->getPrinter(); !own || (!own->isSpecific() && !own->isDefault())) {
        std::unique_ptr<Printer> fallback = createDefaultPrinter(1);
        if (!fallback) {
            ReportCommandError("there is no printer to print on");
            return 1;
        }
        definition->setPrinter(std::move(fallback), 0, false);
    }
    document->setReportErrors(false);
    report.supervisor->setProgressDialogDisplayed(false);
    IReport* face = nullptr;
    if (document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)) != S_OK || !face) {
        ReportHostFailure(file, ReportError(Status::NotSupported));
        return 1;
    }
    // By COM's rules the interface comes with a reference already counted, so it is adopted and
    // not counted again.
    const ComPtr<IReport> host = ComPtr<IReport>::adopt(face);
    PrintDesignRecordingHost dialogs;
    // The recording host is a local object, so the former host is put back right after PrintOut
    // and before any return.
    IPrintDialogHost* previous = SetPrintDialogHost(&dialogs);
    HRESULT result = host->PrintOut(printDesignPrompt(), printDesignAbsent(), printDesignAbsent(),
        printDesignAbsent(), printDesignAbsent());
    SetPrintDialogHost(previous);
    outcome.result = dialogs.lastResult() == IDOK ? IDOK : IDCANCEL;
    // A cancelled dialog ends quietly only when PrintOut itself succeeded; a failure goes on to be
    // reported below.
    if (SUCCEEDED(result) && outcome.result != IDOK)
        return 0;
    uint32_t pageCount = 0;
    // The one result carries either failure, PrintOut's or the page count's, to the check below.
    if (SUCCEEDED(result))
        result = report.supervisor->getLastPageNumber(nullptr, CString(), &pageCount, IID_IReport);
    if (FAILED(result)) {
        ReportHostFailure(file, SupervisorRequestStatus(result));
        return 1;
    }
    outcome.chosen.push_back(printDesignRange(dialogs.chosen));
    outcome.chosen.push_back("copies: " + std::to_string(dialogs.chosen.values[PrintOptions::CopiesOption]));
    outcome.chosen.push_back(std::string("collate: ") + (dialogs.chosen.values[2] ? "yes" : "no"));
    outcome.chosen.push_back("report pages: " + std::to_string(pageCount));
    // Printing does not set outcome.changed, as nothing was set on the context's document.
    return 0;
}

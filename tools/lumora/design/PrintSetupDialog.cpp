/*
 * Applies the requested edit steps, shows the print setup on the report's printer and gives the
 * definition the printer that comes back. The steps come first, so the dialog starts from the
 * printer they leave, and they count as a change even if the dialog is then cancelled. After a
 * choice the lines are read from the definition's printer, not from the dialog.
 */
#include "tools/lumora/design/PrintSetupDialog.h"

#include "foundation/printers/Printer.h"
#include "platform/spooler/PaperSizes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignSteps.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/print/CSPrintDialogHost.h"

#include <string>

namespace {

// "printer: NAME" ("default" or "none"), the paper and the orientation of
// the printer now ("the printer's" where its settings leave them to it).
void describePrintSetup(Printer& printer, std::vector<std::string>& chosen)
{
    CString driver;
    CString device;
    CString port;
    DevModePtr devMode;
    (void)printer.getSettings(driver, device, port, devMode);
    // The default printer is kept by that role, not by its name.
    const bool named = (printer.isSpecific() || printer.isDefault()) && !device.IsEmpty();
    // An empty device name is not printed as such: a default printer then gives "default", one
    // that is only specific gives "none".
    chosen.push_back("printer: " + (named ? TerminalSafe(device.ToUtf8())
                                          : std::string(printer.isDefault() ? "default" : "none")));
    // A DEVMODE member counts only if its bit in dmFields is set; without the bit, or for a size
    // that is not found, the line says "the printer's".
    const PaperSize* paper = devMode && (devMode->dmFields & DM_PAPERSIZE) ? FindPaperSize(devMode->dmPaperSize)
                                                                           : nullptr;
    chosen.push_back("paper: "
                     + (paper ? TerminalSafe(std::u16string_view(paper->name)) : std::string("the printer's")));
    const bool oriented = devMode && (devMode->dmFields & DM_ORIENTATION);
    const char* orientation = !oriented ? "the printer's"
                              : devMode->dmOrientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait";
    chosen.push_back(std::string("orientation: ") + orientation);
}

} // namespace

int RunPrintSetupDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    if (!context.steps.empty() && ApplyDesignSteps(*context.document, context.steps) != 0)
        return 1;
    outcome.changed = !context.steps.empty();
    RDReportDefinition* definition = context.document->getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    if (!printer) {
        ReportCommandError("the report has no printer to set up");
        return 1;
    }
    // Has to exist before showPrintSetup and outlive the reading of lastResult, which comes from
    // its host.
    ScopedPrintDialogHost dialogs;
    int16_t cancelled = 0;
    std::unique_ptr<Printer> chosen = showPrintSetup(nullptr, *printer, cancelled);
    outcome.result = dialogs.host().lastResult() ? dialogs.host().lastResult() : IDCANCEL;
    if (!chosen)
        return 0;
    // The move empties chosen, so the description below asks the definition for its printer again.
    definition->setPrinter(std::move(chosen), 1, true);
    describePrintSetup(*definition->getPrinter(), outcome.chosen);
    outcome.changed = true;
    return 0;
}

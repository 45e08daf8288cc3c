/*
 * Shows the page margins dialog on the open report and turns an OK into one command on the
 * document. The dialog is filled from the report definition and the printer's own margins, and a
 * report without the latter is refused before anything is shown. The lines for the user are
 * collected ahead of the command, and outcome.changed is set only once the command has succeeded.
 */
#include "tools/lumora/design/PageMarginsDialog.h"

#include "commands/report/RDSetPageMarginCommand.h"
#include "designer/format/VPageMarginDialog.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "foundation/errors/StatusCodes.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"

#include <new>
#include <string>

namespace {

// A margin equal to NotSet prints as a word, any other as its number: NotSet gives "default", 720
// gives "720".
std::string designedMarginText(int32_t twips)
{
    return twips == PageMarginValues::NotSet ? std::string("default") : std::to_string(twips);
}

} // namespace

int RunPageMarginsDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    std::array<int32_t, 4> defaults{};
    if (!definition || !definition->getPrinterMargins(defaults)) {
        ReportCommandError("the report has no printer whose margins the dialog could show");
        return 1;
    }
    SIZE page{0, 0};
    definition->getPrintablePageWidth(page);
    VPageMarginDialog dialog(nullptr, definition->getRescaleMarginsWithPrinter(), definition->getPageMargins(),
        defaults, page);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // The four values keep the order left, right, top, bottom from here through the printed line
    // to the command's arguments.
    std::array<int32_t, 4> margins{};
    dialog.getMargins(margins);
    const uint16_t adjust = dialog.getAdjustAutomatically();
    outcome.chosen.push_back("margins (left, right, top, bottom): " + designedMarginText(margins[0]) + ", " +
        designedMarginText(margins[1]) + ", " + designedMarginText(margins[2]) + ", " +
        designedMarginText(margins[3]));
    outcome.chosen.push_back(std::string("adjust automatically: ") + (adjust ? "yes" : "no"));
    auto* command = new (std::nothrow)
        RDSetPageMarginCommand(&document, margins[0], margins[1], margins[2], margins[3], adjust);
    // A failed allocation is folded into the status, so null is not executed and both failures end
    // in the same message.
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure("setting the page margins", status, NothingSaved);
        return 1;
    }
    outcome.changed = true;
    return 0;
}

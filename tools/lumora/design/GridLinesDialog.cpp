/*
 * Runs the grid lines dialog on a description read from the selected cross-tab and turns an
 * accepted edit into one document command. The dialog's values reach the description only after
 * OK; they are then listed in the outcome and compared with a copy of the earlier state, so that
 * an unchanged grid issues no command. Failures return 1, while cancel and "nothing changed"
 * return 0 without setting the changed flag.
 */
#include "tools/lumora/design/GridLinesDialog.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "designer/format/VGridLinesFormatDialog.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// "line 2: drawn, 000080, width 40, style 1" for each of the twenty lines.
std::string gridLineText(const RDGridObjectFormattingOptions& options, int32_t line)
{
    const RDLineInGridObjectInfo& info = options.getLineInfo(line);
    // With 32-bit extremes in every number the text is 81 characters long, so 96 bytes hold it and
    // its terminator.
    char text[96];
    std::snprintf(text, sizeof text, "line %d: %s, colour %06X, width %d, style %u", line,
        info.shown ? "drawn" : "not drawn", info.colour, info.width, info.style);
    return text;
}

} // namespace

int RunGridLinesDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // The cast gives null both for no object and for an object of another kind, so one check
    // covers the two.
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(context.object);
    if (!crossTab) {
        ReportCommandError("the dialog grid-lines needs --object naming a cross-tab");
        return 1;
    }
    RDReportDocument& document = *context.document;
    CrossTabDescription description;
    if (const uint32_t status = crossTab->fillDescription(description)) {
        ReportHostFailure("reading the cross-tab", status, NothingSaved);
        return 1;
    }
    VGridLinesFormatDialog dialog(description.formattingOptions, description.showGrid, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // The copy has to be taken before applyTo() overwrites the description in place, or the
    // comparison below would find no difference.
    const RDGridObjectFormattingOptions before(description.formattingOptions);
    const uint16_t shownBefore = description.showGrid;
    dialog.values().applyTo(description.formattingOptions, description.showGrid);
    outcome.chosen.push_back(std::string("show grid lines: ") + (description.showGrid ? "yes" : "no"));
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
        outcome.chosen.push_back(gridLineText(description.formattingOptions, line));
    if (before == description.formattingOptions && shownBefore == description.showGrid) {
        outcome.chosen.push_back("nothing changed");
        return 0;
    }
    CSCommand* command = new (std::nothrow) RDChangeCrossTabMultipleCommand(&document, crossTab, description);
    // A failed allocation becomes MemoryFull here, so it takes the same failure path as a command
    // that the document refuses.
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure("formatting the grid lines", status, NothingSaved);
        return 1;
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}

/*
 * Runs the style expert on a description read from the cross-tab, then gives that same description
 * to one undoable command. Three gates stand between the dialog and the command: the dialog
 * result, the expert's commit status and the custom style, which has nothing to apply. The changed
 * flag is set only after the command has succeeded.
 */
#include "tools/lumora/design/GridStyleDialog.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/BuiltInGridStyles.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "designer/format/VCrossTabStyleExpert.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <new>
#include <string>

int RunGridStyleDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(context.object);
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!crossTab || !definition) {
        ReportCommandError("the dialog grid-style needs --object naming a cross-tab");
        return 1;
    }
    CrossTabDescription description;
    if (const uint32_t status = crossTab->fillDescription(description)) {
        ReportHostFailure("reading the cross-tab", status, NothingSaved);
        return 1;
    }
    VCrossTabStyleExpert expert(nullptr, *definition, description);
    outcome.result = expert.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // OK alone does not prove that the style was applied, so the commit status is read before the
    // description is used.
    if (const uint32_t status = expert.getCommitStatus()) {
        ReportHostFailure("applying the style", status, NothingSaved);
        return 1;
    }
    CString name;
    // The style names are consecutive string resources starting at FirstNameId, so style 3 is
    // loaded from FirstNameId + 3. A new style's name has to keep that order.
    name.LoadString(BuiltInGridStyles::FirstNameId + expert.getStyleIndex());
    outcome.chosen.push_back("style " + std::to_string(expert.getStyleIndex()) + ": " + TerminalSafe(name.ToUtf8()));
    // The style line is already recorded at this point, so the custom style prints its name
    // followed by "nothing changed", and no undo step is made.
    if (expert.getStyleIndex() == BuiltInGridStyles::CustomStyle) {
        outcome.chosen.push_back("nothing changed");
        return 0;
    }
    CSCommand* command = new (std::nothrow) RDChangeCrossTabMultipleCommand(&document, crossTab, description);
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure("styling the cross-tab", status, NothingSaved);
        return 1;
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}

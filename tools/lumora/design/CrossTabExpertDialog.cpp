/*
 * Runs the cross-tab expert on a description read from the cross-tab and turns the accepted result
 * into one command on the document. The description passed to the sheet is the one read after OK,
 * so it carries the edits to both the printed counts and the command. Cancel returns 0 and
 * failures return 1, in both cases before outcome.changed is set.
 */
#include "tools/lumora/design/CrossTabExpertDialog.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "designer/experts/VCrossTabSheet.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <new>
#include <string>

int RunCrossTabExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // A dynamic_cast of a null pointer is null, so a missing --object and an object of another
    // kind are caught by the same test.
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(context.object);
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!crossTab || !definition) {
        ReportCommandError("the dialog crosstab-expert needs --object naming a cross-tab");
        return 1;
    }
    CrossTabDescription description;
    if (const uint32_t status = crossTab->fillDescription(description)) {
        ReportHostFailure("reading the cross-tab", status, NothingSaved);
        return 1;
    }
    std::unique_ptr<VCrossTabSheet> sheet = CreateCrossTabExpert(nullptr, *definition, description, true);
    if (!sheet) {
        ReportHostFailure("opening the cross-tab expert", Status::MemoryFull, NothingSaved);
        return 1;
    }
    outcome.result = sheet->DoModal();
    if (outcome.result != IDOK)
        return 0;
    // Checked before the command is made, so a style that could not be applied ends the run with
    // the document's undo history untouched.
    if (const uint32_t status = sheet->getStyleStatus()) {
        ReportHostFailure("applying the style", status, NothingSaved);
        return 1;
    }
    outcome.chosen.push_back("style " + std::to_string(sheet->getStyleIndex()));
    auto line = [](const char* kind, size_t count) { return std::string(kind) + " " + std::to_string(count); };
    outcome.chosen.push_back(line("rows", description.rowGroups.size()));
    outcome.chosen.push_back(line("columns", description.columnGroups.size()));
    outcome.chosen.push_back(line("summarized fields", description.summarizedFields.size()));
    // The nothrow form gives null when memory runs out, which the next line maps to MemoryFull, so
    // that failure and a failing command share one report.
    CSCommand* command = new (std::nothrow) RDChangeCrossTabMultipleCommand(&document, crossTab, description);
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure("changing the cross-tab", status, NothingSaved);
        return 1;
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}

/*
 * Runs the Group Expert and the hierarchical options dialog, which each yield a command for the
 * document to execute. Both entry points install the database tables first, pass the command
 * through one shared helper, and then list the groups from the definition as the command left it,
 * followed by the undo name. A null command ends the run before the helper, with the changed flag
 * not set.
 */
#include "tools/lumora/design/GroupExpertDialog.h"

#include "commands/groups/RDMultiGroupChangesCommand.h"
#include "designer/experts/VGroupExpert.h"
#include "designer/experts/VHierarchicalDialog.h"
#include "foundation/commands/CSCommand.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/GroupSheetTablesInstalled.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <string>

namespace {

std::string groupExpertText(const CString& text)
{
    return TerminalSafe(text.ToUtf8());
}

// A null field is allowed and prints as "none", so callers can pass a condition or parent field
// without testing it.
std::string groupExpertFieldName(const RDFieldDefinitionInterface* field)
{
    return field ? groupExpertText(field->getFormulaName()) : std::string("none");
}

void groupExpertUndo(RDReportDocument& document, DesignOutcome& outcome)
{
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + groupExpertText(undo));
}

// Runs the command the dialog built.
int groupExpertExecute(RDReportDocument& document, CSCommand* command, const char* what, DesignOutcome& outcome)
{
    // Both callers come here only with a command in hand, which means the dialog was accepted; the
    // result is therefore OK even when the execution then fails and 1 is returned.
    outcome.result = IDOK;
    if (const uint32_t status = document.executeCommand(command)) {
        ReportHostFailure(what, status, NothingSaved);
        return 1;
    }
    outcome.changed = true;
    return 0;
}

} // namespace

int RunGroupExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    // Declared before the expert so that it is destroyed after it: the tables stay installed for
    // as long as the expert exists.
    const GroupSheetTablesInstalled tables;
    VGroupExpert expert(document, nullptr);
    if (expert.DoModal() != IDOK) {
        outcome.result = IDCANCEL;
        return 0;
    }
    CSCommand* command = expert.buildCommand();
    // No command after OK means that there is nothing to apply. It differs from cancel by the IDOK
    // result and the "no change" line.
    if (!command) {
        outcome.result = IDOK;
        outcome.chosen.push_back("no change");
        return 0;
    }
    if (groupExpertExecute(document, command, "changing the groups", outcome))
        return 1;
    const RDReportDefinition& definition = *document.getReportDefinition();
    // Groups are indexed from 0 but printed from 1, so index 0 appears as "group 1".
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition.getGroupAreaPair(i);
        outcome.chosen.push_back("group " + std::to_string(i + 1) + ": " +
            groupExpertFieldName(pair->getGroupOptions().getConditionField()) +
            (pair->getKeepGroupTogether() ? ", kept together" : "") +
            (pair->getRepeatGroupHeader() ? ", header repeated" : ""));
    }
    groupExpertUndo(document, outcome);
    return 0;
}

int RunHierarchyDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    const GroupSheetTablesInstalled tables;
    std::unique_ptr<CSCommand> command(RunHierarchicalDialog(nullptr, document));
    // This dialog hands back only a command, so null is reported as cancel; there is no separate
    // "no change" answer as in the Group Expert.
    if (!command) {
        outcome.result = IDCANCEL;
        return 0;
    }
    // release() gives up ownership before the call, so the smart pointer does not delete a command
    // that the document has received.
    if (groupExpertExecute(document, command.release(), "changing the hierarchical options", outcome))
        return 1;
    const RDReportDefinition& definition = *document.getReportDefinition();
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition.getGroupAreaPair(i);
        const RDGroupOptions& options = pair->getGroupOptions();
        std::string line = "group " + std::to_string(i + 1) + ": ";
        // Parent and indent are printed only under hierarchical sorting. The indent is in twips,
        // 1440 to the inch, so 360 stands for a quarter of an inch.
        if (options.getHierarchicalSorting())
            line += "hierarchical, parent " + groupExpertFieldName(options.getParentField()) + ", indent " +
                std::to_string(pair->getGroupIndent()) + " twips";
        else
            line += "not hierarchical";
        outcome.chosen.push_back(line);
    }
    groupExpertUndo(document, outcome);
    return 0;
}

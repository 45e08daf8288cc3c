/*
 * Opens the select expert on the report, if asked on a given field, and prints the selection
 * formulas that stand afterwards. The field name is resolved first, among the fields the report
 * has and then among its database columns; an unknown name ends the run before the expert opens.
 * The expert makes its changes itself and returns a result, a status and the number of commands it
 * ran.
 */
#include "tools/lumora/design/SelectExpertDialog.h"

#include "designer/experts/RunSelectExpert.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

std::string selectExpertFormulaText(const RDReportDefinition& definition, uint32_t useKind)
{
    // A report without a formula of this kind gives an empty text, so the line printed by the
    // caller ends after its label.
    const RDFieldDefinitionInterface* formula = definition.getSelectionFormula(useKind);
    return formula ? TerminalSafe(formula->getFormulaText().ToUtf8()) : std::string();
}

} // namespace

int RunSelectExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    // Stays null without --field, and the expert is then started without a field.
    RDFieldDefinitionInterface* field = nullptr;
    if (!context.field.empty()) {
        CString name = CString::FromUtf8(context.field);
        // The name may be given with or without braces: "{Orders.Amount}" becomes "Orders.Amount".
        // The length test keeps a lone "{" from counting as both the opening and the closing one.
        if (name.GetLength() >= 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
            name = name.Mid(1, name.GetLength() - 2);
        field = FindFieldByFormulaName(definition->getFieldManager(), name);
        // A column of the report's database that no object uses yet.
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        RDFieldDefinition* column = nullptr;
        // Tried only when the first search found nothing, since it may create a field definition.
        // A return of 0 means column is set.
        if (!field && fields && fields->findOrCreateDatabaseFieldByName(name, column) == 0)
            field = column;
        // Cleared on a hit as well as a miss, so an error left by the lookups does not carry over
        // into the expert's run.
        ClearCurrentError();
        if (!field) {
            ReportCommandError("the report has no field %s", TerminalSafe(context.field).c_str());
            return 1;
        }
    }
    const SelectExpertResult run = RunSelectExpert(document, nullptr, field);
    outcome.result = run.result;
    // Tested before the result, so a failed change is reported whichever button closed the expert.
    if (run.status) {
        ReportHostFailure("changing the selection formulas", run.status, NothingSaved);
        return 1;
    }
    if (run.result != IDOK)
        return 0;
    outcome.chosen.push_back("record selection: "
        + selectExpertFormulaText(*definition, RDFieldDefinitionInterface::RecordSelection));
    outcome.chosen.push_back("group selection: "
        + selectExpertFormulaText(*definition, RDFieldDefinitionInterface::GroupSelection));
    outcome.chosen.push_back("commands: " + std::to_string(run.commands));
    CString undo;
    // With no command run, the undo name could only belong to an earlier step, so it is left out.
    if (run.commands > 0 && document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    // OK alone is not a change here: with 0 commands the report counts as unchanged.
    outcome.changed = run.commands > 0;
    return 0;
}

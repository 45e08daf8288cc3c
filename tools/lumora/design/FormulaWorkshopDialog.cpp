/*
 * Opens the formula workshop, on a named formula or SQL expression if one was given, and then
 * lists the report's formulas and SQL expressions. An SQL expression takes the path that connects
 * to the database first. The workshop returns just whether it opened, so the undo count taken
 * before and after it decides whether the report changed. The names have to be resolved and the
 * first count taken before it opens.
 */
#include "tools/lumora/design/FormulaWorkshopDialog.h"

#include "database/interface/DBDataInterface.h"
#include "designer/formula/RunFormulaWorkshop.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// Returns the number of undo names; the list itself is not needed.
int32_t workshopDialogUndoCount(RDReportDocument& document)
{
    CSStringArray names;
    return document.getUndoNames(names);
}

// "Amount", "@Amount" and "{@Amount}" name the same formula.
CString workshopDialogFormulaName(const std::string& text)
{
    // The braces go first, then the "@": "{@Amount}" becomes "@Amount" and then "Amount". The
    // length test keeps a lone "{" from being cut, while "{}" becomes an empty name.
    CString name = CString::FromUtf8(text);
    if (name.GetLength() >= 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
        name = name.Mid(1, name.GetLength() - 2);
    if (!name.IsEmpty() && name[0] == u'@')
        name = name.Mid(1);
    return name;
}

} // namespace

int RunFormulaWorkshopDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    // Stays null when no name is given, and the workshop then opens without a target.
    RDFieldDefinitionInterface* target = nullptr;
    if (!context.sql.empty()) {
        // The helper has removed the braces, so the "%" is now in front: "{%Total}" becomes
        // "%Total" and then "Total".
        CString name = workshopDialogFormulaName(context.sql);
        if (!name.IsEmpty() && name[0] == u'%')
            name = name.Mid(1);
        target = manager->findSQLExpressionField(name);
        if (!target) {
            ReportCommandError("the report has no SQL expression %s", TerminalSafe(context.sql).c_str());
            return 1;
        }
    }
    if (!context.formula.empty()) {
        target = manager->findFormulaField(workshopDialogFormulaName(context.formula));
        if (!target) {
            ReportCommandError("the report has no formula %s", TerminalSafe(context.formula).c_str());
            return 1;
        }
    }
    const int32_t before = workshopDialogUndoCount(document);
    FormulaWorkshopRequest request(target, manager, nullptr, 0, 0);
    // An SQL expression is edited over the report's open connections.
    const bool opened = context.sql.empty()
        ? RunFormulaWorkshop(request)
        : RunFormulaWorkshopAfterConnecting(target, manager,
              dynamic_cast<DBDataInterface*>(definition->getDataInterface()), nullptr, 0, 0, nullptr);
    if (!opened) {
        ReportCommandError("the formula workshop could not be opened");
        return 1;
    }
    // There is no button result to pass on, so IDCANCEL is set even after edits; outcome.changed
    // is what tells them apart.
    outcome.result = IDCANCEL;
    // The count and the lookup get the same flag, so that the index runs over the same set. The
    // formulas are listed even if nothing was edited.
    const int32_t count = manager->getNFormulaFields(true);
    for (int32_t index = 0; index < count; ++index) {
        const RDFieldDefinitionInterface* formula = manager->getFormulaField(index, true);
        if (formula)
            outcome.chosen.push_back("formula " + TerminalSafe(formula->getName().ToUtf8()) + ": "
                + TerminalSafe(formula->getFormulaText().ToUtf8()));
    }
    const int32_t expressions = manager->getNFields(RDFieldDefinitionInterface::SQLExpressionKind);
    for (int32_t index = 0; index < expressions; ++index) {
        const RDFieldDefinitionInterface* expression =
            manager->getField(RDFieldDefinitionInterface::SQLExpressionKind, index);
        if (expression)
            outcome.chosen.push_back("sql " + TerminalSafe(expression->getName().ToUtf8()) + ": "
                + TerminalSafe(expression->getFormulaText().ToUtf8()));
    }
    // Three names before and five after make "commands: 2". With a difference of zero or less
    // there is no undo line and the report counts as unchanged.
    const int32_t commands = workshopDialogUndoCount(document) - before;
    outcome.chosen.push_back("commands: " + std::to_string(commands));
    CString undo;
    if (commands > 0 && document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = commands > 0;
    return 0;
}

/*
 * Runs the formula expert on one named formula and prints its text and the undo step if the expert
 * left a new one. The manager and the formula must be found before the expert starts. An OK that
 * adds nothing to the undo names is treated like a cancel: nothing is printed and outcome.changed
 * is not set.
 */
#include "tools/lumora/design/FormulaExpertDesignDialog.h"

#include "designer/formula/FormulaExpertDialog.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/formulas/FormulaNameOperand.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

int RunFormulaExpertDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    if (context.formula.empty()) {
        ReportCommandError("the formula expert needs --formula NAME");
        return 1;
    }
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(
        manager->findFormulaField(FormulaNameOperand(context.formula)));
    if (!formula) {
        ReportCommandError("the report has no formula %s", TerminalSafe(context.formula).c_str());
        return 1;
    }
    CSStringArray names;
    // The returned count is what matters; names is just a place for the list and is used again
    // after the run.
    const int32_t before = document.getUndoNames(names);
    outcome.result = RunFormulaExpert(document, *formula, nullptr);
    if (outcome.result != IDOK || document.getUndoNames(names) == before)
        return 0;
    // Tidies a copy for printing, while the formula keeps its own line ends: "a\r\nb\r\n" is
    // printed as "a\nb". The whole text goes into one entry.
    CString text = formula->getFormulaText();
    text.Replace(u"\r\n", u"\n");
    text.TrimRight();
    outcome.chosen.push_back("formula " + TerminalSafe(formula->getName().ToUtf8()) + ": " + TerminalSafe(text.ToUtf8()));
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + undo.ToUtf8());
    outcome.changed = true;
    return 0;
}

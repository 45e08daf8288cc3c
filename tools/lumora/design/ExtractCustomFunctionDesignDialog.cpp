/*
 * Runs the extraction dialog on the report's field manager and then prints the function and the
 * formula as the report now holds them. Whether the dialog did anything is judged by the number of
 * undo names before and after it, not by OK alone. The texts are looked up again after the dialog,
 * through the model it worked on.
 */
#include "tools/lumora/design/ExtractCustomFunctionDesignDialog.h"

#include "designer/formula/ExtractCustomFunctionDialog.h"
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

namespace {

// The names themselves are dropped; the callers compare the returned count.
int32_t extractDialogUndoCount(RDReportDocument& document)
{
    CSStringArray names;
    return document.getUndoNames(names);
}

// Each line of a text after `label`.
void extractDialogLines(DesignOutcome& outcome, const char* label, const CString& text)
{
    // Works on a copy, so the caller's text keeps its line ends. "a\r\nb" gives two entries, each
    // with the label; an empty text gives one entry with the label alone, and a final line end
    // gives a last entry without text.
    CString rest = text;
    rest.Replace(u"\r\n", u"\n");
    for (int end = rest.Find(u'\n'); end >= 0; end = rest.Find(u'\n')) {
        outcome.chosen.push_back(label + TerminalSafe(rest.Left(end).ToUtf8()));
        rest = rest.Mid(end + 1);
    }
    outcome.chosen.push_back(label + TerminalSafe(rest.ToUtf8()));
}

} // namespace

int RunExtractCustomFunctionDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    // Stays null when no formula was named, and is passed on as null to setInitialFormula; a name
    // that is not found ends the run instead.
    RDFormulaFieldDefinition* formula = nullptr;
    if (!context.formula.empty()) {
        formula = dynamic_cast<RDFormulaFieldDefinition*>(
            manager->findFormulaField(FormulaNameOperand(context.formula)));
        if (!formula) {
            ReportCommandError("the report has no formula %s", TerminalSafe(context.formula).c_str());
            return 1;
        }
    }
    // Must be taken before the dialog runs, or its commands would already be counted.
    const int32_t before = extractDialogUndoCount(document);
    // No author is configured for the host: new functions have none.
    ExtractCustomFunctionModel model(*manager, document, CString::FromUtf8(context.name), CString());
    ExtractCustomFunctionDialog dialog(model, *manager, nullptr);
    dialog.setInitialFormula(formula);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK || extractDialogUndoCount(document) == before)
        return 0;
    // Uses model.name as it stands after the dialog, not context.name; if no function has that
    // name its lines are left out.
    if (const RDCustomFunctionFieldDefinition* made = manager->findCustomFunctionField(model.name)) {
        // The label is a temporary string; it lives until the call ends, which is long enough
        // because the helper copies it into each entry.
        extractDialogLines(outcome, ("function " + TerminalSafe(model.name.ToUtf8()) + ": ").c_str(),
            made->getFormulaText());
        const CustomFunctionProperties& properties = made->getProperties();
        for (int32_t i = 0; i < properties.arguments.getSize(); ++i)
            outcome.chosen.push_back("argument " + std::to_string(i + 1) + ": "
                + TerminalSafe(properties.arguments.entry(i)->description.ToUtf8()));
    }
    // Takes the formula from the model, since the run may have started without a named one.
    if (model.getFormula())
        extractDialogLines(outcome, ("formula " + TerminalSafe(model.getFormula()->getName().ToUtf8()) + ": ").c_str(),
            model.getFormula()->getFormulaText());
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + undo.ToUtf8());
    outcome.changed = true;
    return 0;
}

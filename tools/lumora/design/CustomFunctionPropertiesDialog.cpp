/*
 * Picks one custom function, shows its properties dialog and prints the properties read back from
 * the function itself. The dialog edits the function through the document, so a grown or shrunken
 * undo count, not the OK button, is what marks the report as changed.
 */
#include "tools/lumora/design/CustomFunctionPropertiesDialog.h"

#include "designer/formula/CustomFunctionPropertiesEditor.h"
#include "designer/formula/VSortedCustomFunctionList.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// Compared before and after the dialog; the names themselves are not used.
int32_t propertiesDialogUndoCount(RDReportDocument& document)
{
    CSStringArray names;
    return document.getUndoNames(names);
}

// One line of a multi-line text, its breaks shown as "\n".
std::string propertiesDialogLine(const CString& text)
{
    // The replacement is made on a copy and before TerminalSafe sees the text, so a two-line value
    // "a", "b" reaches the output as the single line a\nb.
    CString shown = text;
    shown.Replace(u"\n", u"\\n");
    return TerminalSafe(shown.ToUtf8());
}

} // namespace

int RunCustomFunctionPropertiesDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    RDCustomFunctionFieldDefinition* function = nullptr;
    // A given name that matches nothing leaves the function null and does not fall back to the
    // first one; the fallback is for an empty name. Taking the first entry needs the count test,
    // since the sorted list could otherwise be empty.
    if (manager && !context.name.empty())
        function = manager->findCustomFunctionField(CString::FromUtf8(context.name));
    else if (manager && manager->getNCustomFunctionFields() > 0)
        function = VSortedCustomFunctionList(manager).getAt(0);
    if (!function) {
        if (context.name.empty())
            ReportCommandError("the report has no custom function");
        else
            ReportCommandError("the report has no custom function %s", TerminalSafe(context.name).c_str());
        return 1;
    }
    const int32_t before = propertiesDialogUndoCount(document);
    outcome.result = ShowCustomFunctionProperties(*function, nullptr, true) ? IDOK : IDCANCEL;
    if (outcome.result != IDOK)
        return 0;
    const CustomFunctionProperties& properties = function->getProperties();
    outcome.chosen.push_back("summary: " + propertiesDialogLine(properties.synopsis));
    outcome.chosen.push_back("category: " + propertiesDialogLine(properties.category));
    outcome.chosen.push_back("author: " + propertiesDialogLine(properties.author));
    outcome.chosen.push_back(std::string("display in experts: ") + (properties.exposedInExperts ? "yes" : "no"));
    outcome.chosen.push_back("help text: " + propertiesDialogLine(properties.helpText));
    // Arguments are stored from 0 and printed from 1. One described as "Rate" with defaults 5 and
    // 10 gives "argument 1: Rate; defaults 5, 10", and one without defaults ends after its
    // description.
    for (int32_t i = 0; i < properties.arguments.getSize(); ++i) {
        const FLCustomFunctionArgMetaData* argument = properties.arguments.entry(i);
        std::string line = "argument " + std::to_string(i + 1) + ": " + propertiesDialogLine(argument->description);
        for (int32_t value = 0; value < argument->defaultValues.getSize(); ++value)
            line += (value == 0 ? "; defaults " : ", ") + propertiesDialogLine(argument->defaultValues.getAt(value));
        outcome.chosen.push_back(line);
    }
    // OK without an edit still prints the properties, but returns here with outcome.changed not
    // set, so the report is not written.
    if (propertiesDialogUndoCount(document) == before)
        return 0;
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + undo.ToUtf8());
    outcome.changed = true;
    return 0;
}

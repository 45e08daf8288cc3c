/*
 * Runs the designer's options sheet and, on OK, reports and saves the settings. The sheet and the
 * report share the option groups: describeOptions reads the values back from the groups' instances
 * and not from the sheet. The groups are therefore installed before the sheet is built. Cancel
 * returns before anything is described or saved.
 */
#include "tools/lumora/design/OptionsSheetDialog.h"

#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/DesignerOptionGroups.h"
#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/NewObjectDefaults.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "designer/formula/VDesignerOptionsSheet.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// The options are 16-bit flags and any value but 0 is on, so 1 and -1 both give "yes".
std::string yesNo(int16_t on)
{
    return on ? "yes" : "no";
}

std::string joined(const std::vector<CString>& texts)
{
    std::string line;
    for (const CString& text : texts)
        line += (line.empty() ? "" : ", ") + TerminalSafe(text.ToUtf8());
    return line;
}

// The values of the groups the pages set, a line each.
void describeOptions(std::vector<std::string>& lines)
{
    // A group without an instance drops its lines from the report; the other groups are still
    // described.
    if (const ReportViewOptions* view = ReportViewOptions::getInstance()) {
        lines.push_back("grid size: " + std::to_string(view->gridSize) + " twips");
        lines.push_back("show grid: " + yesNo(view->gridVisibleInEditWin));
        lines.push_back("snap to grid: " + yesNo(view->snapToGrid));
        // showFields is tested first: when it is 0 the answer is "format symbols" whatever
        // showObjectsNames holds. With both on it is "object names", with showFields alone "field
        // names".
        lines.push_back("field labels: " + std::string(!view->showFields ? "format symbols"
                                                           : view->showObjectsNames ? "object names"
                                                                                    : "field names"));
    }
    if (const NewObjectOptions* objects = NewObjectOptions::getInstance())
        lines.push_back("insert detail field titles: " + yesNo(objects->insertHeadings));
    if (const DBManagerOptions* database = DBManagerOptions::getInstance()) {
        lines.push_back("tables and fields by: " + DBManagerOptions::displayDBFieldByText(database->displayDBFieldBy)
            .ToUtf8());
        lines.push_back("use indexes for speed: " + yesNo(database->indexSpeed));
        lines.push_back("group on server: " + yesNo(database->groupingOnServer));
        // The option is stored the other way round, as case-sensitive, so it is negated to fit the
        // label: a stored 0 prints "yes".
        lines.push_back("case-insensitive server: " + yesNo(!database->caseSensitiveSQLData));
        lines.push_back("convert database nulls: " + yesNo(database->convertDatabaseNullToDefault));
    }
    if (const FormulaEditorOptions* workshop = FormulaEditorOptions::getInstance())
        lines.push_back("formula syntax: " + std::to_string(workshop->formulaLanguageSyntax));
}

} // namespace

int RunOptionsSheetDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    InstallDesignerOptionGroups();
    InstallNewObjectDefaults();
    VDesignerOptionsSheet sheet;
    // An empty page name skips startOnPage and leaves the sheet to open where it does by itself. A
    // caption the sheet doesn't know ends the command before it is shown, with the valid captions
    // in the message.
    if (!context.page.empty() && !sheet.startOnPage(CString::FromUtf8(context.page))) {
        ReportCommandError("the options sheet has no page '%s'; its pages: %s", TerminalSafe(context.page).c_str(),
            joined(sheet.pageCaptions()).c_str());
        return 1;
    }
    outcome.result = sheet.run();
    if (outcome.result != IDOK)
        return 0;
    // This runs after the sheet has closed with OK, so the lines show the values the groups hold
    // at the time of saving.
    describeOptions(outcome.chosen);
    // As the engine's shut-down keeps them.
    GetOptionGroups().saveAllGroups();
    // The default field formats have a save call of their own beside that of the option groups, so
    // both are needed before "options saved" is reported.
    saveDefaultFieldFormats();
    outcome.chosen.push_back("options saved");
    return 0;
}

/*
 * Shows the editor options page in a sheet of its own and, after OK, reports the options of the
 * formula workshop. The page is filled from the shared FormulaEditorOptions instance before the
 * sheet runs. The lines are read from that instance and not from the page, so they show what the
 * sheet left in the options.
 */
#include "tools/lumora/design/EditorOptionsDialog.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "designer/formula/VFileOptEditorPage.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <cstdio>
#include <string>

namespace {

// "Options".
constexpr UINT editorOptionsCaption = 17136;

// Keeps the low 24 bits and prints them in their stored order, so 255 gives "0x0000FF" and -1
// gives "0xFFFFFF". Eight characters and the terminator fit the buffer.
std::string editorOptionsColour(int32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour) & 0xFFFFFFu);
    return text;
}

} // namespace

int RunEditorOptionsDesignDialog(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    FormulaEditorOptions* options = FormulaEditorOptions::getInstance();
    if (!options) {
        ReportCommandError("the formula workshop's options cannot be read");
        return 1;
    }
    // Declared before the sheet that is given its address, so the page is destroyed after the
    // sheet.
    VFileOptEditorPage page;
    page.loadFromOptions();
    CSPropertySheet sheet(editorOptionsCaption);
    sheet.AddPage(&page);
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // The size is divided by 20 in whole numbers: a stored 200 prints as 10, and so does 210.
    outcome.chosen.push_back("font: " + TerminalSafe(options->font.ToUtf8()) + ", size "
        + std::to_string(options->fontSize / 20) + ", tab size " + std::to_string(options->tabSize));
    outcome.chosen.push_back(std::string("system colours: ") + (options->useWindowsColor ? "yes" : "no"));
    outcome.chosen.push_back("text: " + editorOptionsColour(options->text) + " on "
        + editorOptionsColour(options->background));
    outcome.chosen.push_back("comment: " + editorOptionsColour(options->comment) + " on "
        + editorOptionsColour(options->commentBackground));
    outcome.chosen.push_back("keyword: " + editorOptionsColour(options->keyword) + " on "
        + editorOptionsColour(options->keywordBackground));
    outcome.chosen.push_back("selection: " + editorOptionsColour(options->selection) + " on "
        + editorOptionsColour(options->selectionBackground));
    return 0;
}

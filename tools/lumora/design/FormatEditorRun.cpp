/*
 * Opens the property sheet that suits an object, and runs the command the sheet built from the
 * edits. The sheet does not change the report itself: it hands back a command, which then goes
 * through the document and may be declined there. Only a command that was executed marks the
 * report as changed.
 */
#include "tools/lumora/design/FormatEditorRun.h"

#include "designer/format/VDesignerEditorFactory.h"
#include "foundation/commands/CSCommand.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

namespace {

// The separator is added once there is text before it: three captions a, b and c give "a, b, c".
std::string joinedCaptions(const std::vector<CString>& captions)
{
    std::string text;
    for (const CString& caption : captions)
        text += (text.empty() ? "" : ", ") + TerminalSafe(caption.ToUtf8());
    return text;
}

} // namespace

int RunFormatEditor(RDReportDocument& document, RDReportObject& object, const std::string& page,
    DesignOutcome& outcome)
{
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    ObjectSheetRun run;
    run.request = ObjectSheetRequestFor(object);
    // A kind without a registered sheet falls back to the general one.
    if (!factory.hasObjectSheet(run.request.sheet))
        run.request.sheet = ReportObjectSheet::Object;
    // The sheet opens on its first page unless a page is named.
    run.request.fieldPage = 255;
    run.startPageCaption = CString::FromUtf8(page);
    CSCommand* command = nullptr;
    outcome.result = factory.runObjectSheet(document, run, command);
    // Tested before the result, so a wrong page name is reported as an error and not taken for a
    // cancelled sheet. The run also carries the captions for the message.
    if (run.startPageMissing) {
        ReportCommandError("the Format Editor of '%s' has no page '%s'; its pages: %s",
            TerminalSafe(CString(object.getName()).ToUtf8()).c_str(), TerminalSafe(page).c_str(),
            joinedCaptions(run.pageCaptions).c_str());
        return 1;
    }
    if (outcome.result != IDOK)
        return 0;
    // OK with no command means that no setting was altered.
    if (!command) {
        outcome.chosen.push_back("nothing changed");
        return 0;
    }
    // The name is fetched first, so the pointer is not used again once the document has been given
    // the command.
    CString name;
    command->getName(name);
    bool executed = false;
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed)) {
        ReportHostFailure("the format editor's command", status, NothingSaved);
        return 1;
    }
    // A zero status with executed still false means the command was declined, which is not a
    // failure.
    outcome.changed = executed;
    outcome.chosen.push_back((executed ? "ran: " : "declined: ") + TerminalSafe(name.ToUtf8()));
    return 0;
}

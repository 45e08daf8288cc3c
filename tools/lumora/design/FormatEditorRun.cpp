#include "tools/lumora/design/FormatEditorRun.h"

#include "designer/format/VObjectPropertySheet.h"
#include "foundation/commands/CSCommand.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

int RunFormatEditor(RDReportDocument& document, RDReportObject& object, DesignOutcome& outcome)
{
    VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, &object, VObjectPropertySheet::CommonStartPage,
        false);
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    CSCommand* command = sheet.createFormatCommand(&document, nullptr);
    if (!command) {
        outcome.chosen.push_back("nothing changed");
        return 0;
    }
    CString name;
    command->getName(name);
    bool executed = false;
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed)) {
        ReportHostFailure("the format editor's command", status, NothingSaved);
        return 1;
    }
    outcome.changed = executed;
    outcome.chosen.push_back((executed ? "ran: " : "declined: ") + TerminalSafe(name.ToUtf8()));
    return 0;
}

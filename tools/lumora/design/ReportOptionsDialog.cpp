/*
 * Lets the user edit the report's options and turns the outcome into printable lines. No command
 * is executed here; the dialog call gets the definition and document to work on, so after OK the
 * options are read back from those two. A return of 1 means a failure that was already reported.
 * Both OK and Cancel return 0, and outcome.result tells them apart.
 */
#include "tools/lumora/design/ReportOptionsDialog.h"

#include "commands/report/RDChangeReportOptionsCommand.h"
#include "designer/formula/VReportOptionsDialog.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

std::string yesNo(bool on)
{
    return on ? "yes" : "no";
}

} // namespace

int RunReportOptionsDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition) {
        ReportCommandError("the file holds no report definition");
        return 1;
    }
    bool dateTimeChanged = false;
    bool dataChanged = false;
    const int confirmed = RunReportOptionsDialog(nullptr, *definition, document, dateTimeChanged, dataChanged);
    outcome.result = confirmed ? IDOK : IDCANCEL;
    // Cancel adds no lines and leaves outcome.changed as the caller handed it in.
    if (!confirmed)
        return 0;
    // Has to be taken after the dialog returns; an earlier snapshot would print the old options.
    const ReportOptionsState state = ReportOptionsState::of(*definition, document);
    outcome.chosen.push_back("date-time changed: " + yesNo(dateTimeChanged));
    outcome.chosen.push_back("data changed: " + yesNo(dataChanged));
    outcome.chosen.push_back("convert database nulls: " + yesNo(state.convertNullFieldToDefault));
    outcome.chosen.push_back("convert other nulls: " + yesNo(state.convertOtherNullsToDefault));
    outcome.chosen.push_back("use indexes for speed: " + yesNo(state.useIndexForSpeed));
    outcome.chosen.push_back("group on server: " + yesNo(state.performGroupingOnServer));
    outcome.chosen.push_back("always sort locally: " + yesNo(state.alwaysSortLocally));
    // The state stores the opposite sense, so it is inverted: caseSensitiveSQLData false prints
    // "case-insensitive server: yes".
    outcome.chosen.push_back("case-insensitive server: " + yesNo(!state.caseSensitiveSQLData));
    outcome.chosen.push_back("convert date-time: " + std::to_string(state.convertDateTimeType));
    outcome.chosen.push_back("preview zoom: " + std::to_string(state.zoomMode));
    outcome.chosen.push_back("report part: " + (state.hasBookmark ? TerminalSafe(state.objectName.str()) + " "
                                                     + TerminalSafe(state.dataContext.str())
                                                                   : std::string("none")));
    CString undo;
    outcome.chosen.push_back("undo: " + (document.getUndoCommandName(undo) ? TerminalSafe(undo.str())
                                                                           : std::string("nothing")));
    // OK counts as a change even when both refresh flags came back false.
    outcome.changed = true;
    return 0;
}

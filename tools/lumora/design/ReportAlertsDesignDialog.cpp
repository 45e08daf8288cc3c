/*
 * Offers two ways to the report's alerts: the list dialog, and the create dialog opened directly
 * on one alert or on a new one. Both take the number of undo names before the dialog and finish in
 * describeAlerts, which prints the alerts and compares that number with the present one. Only this
 * comparison decides whether the report counts as changed.
 */
#include "tools/lumora/design/ReportAlertsDesignDialog.h"

#include "designer/experts/VReportAlertCreateDialog.h"
#include "designer/experts/VReportAlertListDialog.h"
#include "designer/experts/VReportAlertListDialogModel.h"
#include "foundation/containers/CSStringArray.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

int32_t alertUndoCount(RDReportDocument& document)
{
    CSStringArray names;
    return document.getUndoNames(names);
}

// The report's alerts, a line each: name, state, condition and default
// message, tab separated, as `lumora alerts` lists them; then the undo
// step when the dialog made one.
void describeAlerts(RDReportDocument& document, int32_t undoBefore, DesignOutcome& outcome)
{
    const RDReportDefinition& definition = *document.getReportDefinition();
    // The count and the lookup are given the same flag, so that the index fits the list counted.
    for (int32_t i = 0; i < definition.getNReportAlerts(false); ++i) {
        const RDReportAlert* alert = definition.getReportAlert(i, false);
        const RDFieldDefinitionInterface* condition = alert->getConditionFormula();
        // Numbers are printed from 1. An alert without a condition gets an empty column, which
        // keeps the tabs in place.
        outcome.chosen.push_back("alert " + std::to_string(i + 1) + ": " + TerminalSafe(alert->getName().ToUtf8())
            + "\t" + (alert->isEnabled() ? "enabled" : "disabled") + "\t"
            + TerminalSafe(condition ? condition->getFormulaText().ToUtf8() : std::string()) + "\t"
            + TerminalSafe(alert->getDefaultMessage().ToUtf8()));
    }
    // An equal count means no new undo step: 2 before and 2 after returns here, 2 and 3 goes on.
    if (alertUndoCount(document) == undoBefore)
        return;
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
}

} // namespace

int RunReportAlertsDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    // Must be taken before the dialog, whose commands would otherwise be in the count already.
    const int32_t before = alertUndoCount(document);
    VReportAlertListDialog dialog(nullptr, document);
    outcome.result = dialog.DoModal();
    describeAlerts(document, before, outcome);
    return 0;
}

int RunAlertDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    VReportAlertListDialogModel list(document);
    // An index of -1 means a new alert. An empty name skips the search; names are compared without
    // regard to case, and with several matches the last one wins.
    int32_t index = -1;
    for (int32_t i = 0; !context.name.empty() && i < list.getCount(); ++i) {
        if (list.getName(i).CompareNoCase(CString::FromUtf8(context.name).GetString()) == 0)
            index = i;
    }
    if (!context.name.empty() && index < 0) {
        ReportCommandError("the report has no alert %s", TerminalSafe(context.name).c_str());
        return 1;
    }
    const int32_t before = alertUndoCount(document);
    VReportAlertCreateDialog dialog(nullptr, list, document, index >= 0 ? list.getAlert(index) : nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result == IDOK) {
        uint32_t status = 0;
        if (index >= 0) {
            // The edit command is run without an index being passed, so the alert is selected
            // first.
            list.setSelection({index});
            status = list.runEditCommand(dialog.getResultCommand());
        } else {
            status = list.runNewCommand(dialog.getResultCommand());
        }
        if (status) {
            ReportCommandError("the alert cannot be %s (status %u)", index >= 0 ? "changed" : "added", status);
            return 1;
        }
    }
    describeAlerts(document, before, outcome);
    return 0;
}

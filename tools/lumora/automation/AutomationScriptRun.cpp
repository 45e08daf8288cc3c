/*
 * Runs a script's steps in order against the report's IDispatch and stops at the first that fails.
 * The file is saved only after every step has succeeded and only when an output name was given, so
 * a failed script writes none.
 */
#include "tools/lumora/automation/AutomationScriptRun.h"

#include "platform/com/ComPtr.h"
#include "tools/lumora/automation/AutomationReportAccess.h"
#include "tools/lumora/automation/AutomationRequestRun.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>

int RunAutomationScriptSteps(IApplication& application, IReport& report, std::vector<AutomationScriptStep>& steps,
    const std::string& script, const std::string& out)
{
    ComPtr<IDispatch> root = ComPtr<IDispatch>::query(&report, IID_IDispatch);
    if (!root) {
        ReportCommandError("the report answers no IDispatch");
        return 1;
    }
    for (AutomationScriptStep& step : steps) {
        const std::string lead = std::to_string(step.line) + "\t";
        // The document is looked up again for each step, because an earlier step may have closed
        // the report and a kept pointer would dangle.
        if (!RunAutomationRequest(*root, step.request, automationReportDocument(application), lead)) {
            // Its line comes first.
            (void)std::fflush(stdout);
            ReportCommandError("%s: line %zu failed, so the script stopped there%s", TerminalSafe(script).c_str(),
                step.line, out.empty() ? "" : "; nothing was saved");
            return 1;
        }
    }
    // Step lines that could not be written fail the run before the save.
    if (std::fflush(stdout) != 0)
        return 1;
    return out.empty() || saveAutomationReport(application, out) ? 0 : 1;
}

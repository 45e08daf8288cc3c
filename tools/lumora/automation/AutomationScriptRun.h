#pragma once
// Runs the steps of `lumora automation --script` on the report the
// application opened, one line each, stopping at the first that fails;
// only a script whose every step succeeded is saved.
#include "tools/lumora/automation/AutomationScript.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"

#include <string>
#include <vector>

// The exit code: 0 when every step succeeded (and `out`, when given, was
// written), else 1 after the failure was written.
int RunAutomationScriptSteps(IApplication& application, IReport& report, std::vector<AutomationScriptStep>& steps,
    const std::string& script, const std::string& out);

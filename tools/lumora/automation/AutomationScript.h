#pragma once
// The script of `lumora automation --script`: one step a line, in the
// object model's own names, each starting from the report.
//
//     # a comment; blank lines are passed by
//     Database.Tables.Add "invoices.sqlite" "customers"
//     AddGroup 0 {customers.country} 0 0
//     Sections("GF1").AddSummaryFieldObject "{invoices.amount}" 0 6000 0
//     RecordSelectionFormula = "{invoices.date} >= #2024-01-01#"
//     ? NumberOfGroup
//
// A line is a call: a path (as `--call` takes it, Sections("D").AddFieldObject)
// and its arguments after blanks, each a value as a put takes it (an
// integer, a decimal number, true or false, a double-quoted string, else
// the bare word as a string) or a field's formula form in braces, which
// passes the field definition's object. "PATH = VALUE" puts a property, and
// "? PATH" gets one. A script is outside input: its size, its lines'
// lengths, its steps and each step's path and arguments are bounded.
#include "tools/lumora/automation/AutomationRequest.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct AutomationScriptLimits {
    size_t maxBytes = 1 << 20;
    size_t maxLineLength = 16 * 1024;
    size_t maxSteps = 10000;
    // The dotted steps of one path, and the arguments of one step.
    size_t maxPathSteps = 32;
    size_t maxArguments = 32;
};

struct AutomationScriptStep {
    // Its line in the script, from 1.
    size_t line = 0;
    AutomationRequest request;
};

// The steps of `text`, read whole before any runs. False, with `problem`
// saying "line N: what is wrong" (or what of the whole is), for a script
// past a limit or a line that is no step.
bool ReadAutomationScript(std::string_view text, const AutomationScriptLimits& limits,
    std::vector<AutomationScriptStep>& steps, std::string& problem);

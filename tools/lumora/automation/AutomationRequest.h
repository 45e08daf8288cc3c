#pragma once
// One step of `lumora automation`, as the command line or a script gives
// it: a member's get, put or call by the names of its path, or the object
// the steps after it start from.
#include "tools/lumora/automation/AutomationPath.h"

#include <cstddef>
#include <string>
#include <vector>

enum class AutomationAction { Get, Put, Call, Object, Field };

// An argument of a call whose value is found when its step runs (so that
// what an earlier step added is there): a field's formula form in braces,
// {customers.country}, passes the object of the field definition the
// report's field manager finds, for the members that take a field as an
// object; a path in parentheses, (Database.Tables.Item(1)), passes what
// its get answers from the object the step starts from; a bare name, such
// as lmGCAnyValue, the value of the type library's constant of that name,
// else the name as a string.
struct AutomationRunTimeArgument {
    // The place that stands for a put's value rather than an argument.
    static constexpr size_t PutValue = static_cast<size_t>(-1);
    // Its place among the last step's arguments (or PutValue), which holds
    // Empty until then, or for a bare name the name as a string.
    size_t index = 0;
    // "{customers.country}"; empty for a path or a name.
    std::string formulaForm;
    std::vector<AutomationStep> path;
    std::u16string constantName;
};

struct AutomationRequest {
    AutomationAction action = AutomationAction::Get;
    // What the step's line shows: the path, or the method and its arguments
    // as given; for an object or a field, the name given.
    std::string shown;
    std::vector<AutomationStep> steps;
    AutomationValue value;
    std::vector<AutomationRunTimeArgument> runTimeArguments;
};

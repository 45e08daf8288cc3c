// Reads arbitrary bytes as a script of lumora automation --script, within
// small limits. A script read whole keeps them: no more steps than allowed,
// each on a line of its own after the last one's, each with a path of at
// most the allowed steps and arguments, and each run-time argument (a
// field in braces, or a path within those limits) in a place among its
// call's arguments that still holds Empty for the run to fill, a bare name
// in a place (or a put's value) that holds it as a string.
#include "tools/lumora/automation/AutomationScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

AutomationScriptLimits automationScriptFuzzLimits()
{
    AutomationScriptLimits limits;
    limits.maxBytes = 64 * 1024;
    limits.maxLineLength = 1024;
    limits.maxSteps = 64;
    limits.maxPathSteps = 8;
    limits.maxArguments = 8;
    return limits;
}

bool automationScriptPathKeepsLimits(const std::vector<AutomationStep>& path, const AutomationScriptLimits& limits)
{
    if (path.empty() || path.size() > limits.maxPathSteps)
        return false;
    for (const AutomationStep& part : path)
        if (part.name.empty() || part.arguments.size() > limits.maxArguments)
            return false;
    return true;
}

bool automationScriptStepKeepsLimits(const AutomationScriptStep& step, const AutomationScriptLimits& limits)
{
    const AutomationRequest& request = step.request;
    if (request.shown.empty() || !automationScriptPathKeepsLimits(request.steps, limits))
        return false;
    const std::vector<AutomationValue>& arguments = request.steps.back().arguments;
    for (const AutomationRunTimeArgument& late : request.runTimeArguments) {
        const bool forPut = late.index == AutomationRunTimeArgument::PutValue;
        if (forPut != (request.action == AutomationAction::Put) || (!forPut && late.index >= arguments.size()))
            return false;
        const VARIANT& held = forPut ? request.value.get() : arguments[late.index].get();
        if (!late.constantName.empty()) {
            if (held.vt != VT_BSTR || !late.formulaForm.empty() || !late.path.empty())
                return false;
            continue;
        }
        if (held.vt != VT_EMPTY)
            return false;
        const std::string& field = late.formulaForm;
        if (field.empty() ? !automationScriptPathKeepsLimits(late.path, limits)
                          : field.size() < 3 || field.front() != '{' || field.back() != '}' || !late.path.empty())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const AutomationScriptLimits limits = automationScriptFuzzLimits();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<AutomationScriptStep> steps;
    std::string problem;
    if (!ReadAutomationScript(text, limits, steps, problem)) {
        if (problem.empty())
            __builtin_trap();
        return 0;
    }
    if (steps.size() > limits.maxSteps)
        __builtin_trap();
    size_t lastLine = 0;
    for (const AutomationScriptStep& step : steps) {
        if (step.line <= lastLine || !automationScriptStepKeepsLimits(step, limits))
            __builtin_trap();
        lastLine = step.line;
    }
    return 0;
}

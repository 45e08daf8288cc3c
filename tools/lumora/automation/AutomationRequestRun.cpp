#include "tools/lumora/automation/AutomationRequestRun.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeLibraryLookup.h"
#include "platform/com/TypeLibraryTable.h"
#include "tools/lumora/automation/AutomationCalls.h"
#include "tools/lumora/automation/AutomationTargets.h"
#include "tools/lumora/automation/AutomationValueText.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora.h"

#include <cstdio>

namespace {

// The value of the type library's constant `name` (compared ignoring
// case, as names are).
bool findAutomationConstant(const std::u16string& name, LONG& value)
{
    const TypeLibraryTable& library = LumoraDesignRunTimeTypeLibraryTable();
    for (const TypeLibraryName& entry : NamesEqualTo(library, name.c_str()))
        if (entry.kind == TypeLibraryConstantName) {
            value = ConstantsOf(library, library.types[entry.type])[entry.member].value;
            return true;
        }
    return false;
}

// The values of the request's run-time arguments in their places: a
// field's object, or what a path's get answers from `object`. False, with
// the HRESULT and `problem`, for a field the report does not have or a get
// that fails.
bool resolveAutomationRunTimeArguments(IDispatch& object, AutomationRequest& request, RDReportDocument* document,
    HRESULT& result, std::string& problem)
{
    result = E_INVALIDARG;
    for (const AutomationRunTimeArgument& late : request.runTimeArguments) {
        VARIANT& argument = late.index == AutomationRunTimeArgument::PutValue
            ? request.value.get()
            : request.steps.back().arguments.at(late.index).get();
        if (!late.constantName.empty()) {
            LONG value = 0;
            if (findAutomationConstant(late.constantName, value)) {
                VariantClear(&argument);
                argument.vt = VT_I4;
                argument.lVal = value;
            }
            continue;
        }
        if (late.formulaForm.empty()) {
            // The path's own failure, with the error information it left.
            (void)SetErrorInfo(0, nullptr);
            if (result = GetAutomationPath(object, late.path, argument); FAILED(result)) {
                problem = AutomationFailureText(result);
                return false;
            }
            continue;
        }
        ComPtr<IDispatch> field;
        if (!document) {
            problem = "the report is no longer open";
            return false;
        }
        if (!FindAutomationField(*document, late.formulaForm, field, problem))
            return false;
        VariantClear(&argument);
        argument.vt = VT_DISPATCH;
        argument.pdispVal = field.handOut();
    }
    return true;
}

} // namespace

void PrintAutomationLine(const std::string& lead, const std::string& shown, HRESULT result, const std::string& text)
{
    std::printf("%s%s\t0x%08X\t%s\n", lead.c_str(), TerminalSafe(shown).c_str(), static_cast<unsigned>(result),
        text.c_str());
}

bool RunAutomationRequest(IDispatch& object, AutomationRequest& request, RDReportDocument* document,
    const std::string& lead)
{
    std::string problem;
    HRESULT found = S_OK;
    if (!resolveAutomationRunTimeArguments(object, request, document, found, problem)) {
        PrintAutomationLine(lead, request.shown, found, problem);
        return false;
    }
    // A failure's text is the error information this member leaves, not an
    // earlier one's.
    (void)SetErrorInfo(0, nullptr);
    AutomationValue answered;
    const bool put = request.action == AutomationAction::Put;
    const HRESULT result = put ? PutAutomationPath(object, request.steps, request.value.get())
        : request.action == AutomationAction::Call ? CallAutomationPath(object, request.steps, answered.get())
                                                   : GetAutomationPath(object, request.steps, answered.get());
    if (FAILED(result)) {
        PrintAutomationLine(lead, request.shown, result, AutomationFailureText(result));
        return false;
    }
    PrintAutomationLine(lead, request.shown, result, AutomationValueText(put ? request.value.get() : answered.get()));
    return true;
}

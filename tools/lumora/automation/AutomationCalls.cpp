#include "tools/lumora/automation/AutomationCalls.h"

#include "platform/com/ComPtr.h"
#include "platform/com/TypeInfo.h"

namespace {

// Every name is resolved and called in the neutral locale.
constexpr LCID automationCallLocale = 0;

// Calls `member` of `object` with the step's arguments in the order written
// (IDispatch takes them last first), then, for a put, the value named
// DISPID_PROPERTYPUT.
HRESULT invokeAutomationMember(IDispatch& object, DISPID member, const AutomationStep& step, WORD flags,
    const VARIANT* putValue, VARIANT& result)
{
    std::vector<VARIANT> arguments;
    arguments.reserve(step.arguments.size() + 1);
    if (putValue)
        arguments.push_back(*putValue);
    for (auto argument = step.arguments.rbegin(); argument != step.arguments.rend(); ++argument)
        arguments.push_back(argument->get());
    DISPID namedPut = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{arguments.data(), putValue ? &namedPut : nullptr, static_cast<UINT>(arguments.size()),
        putValue ? 1u : 0u};
    VariantClear(&result);
    // Without an exception record the member's own HRESULT comes back.
    return object.Invoke(member, IID_NULL, automationCallLocale, flags, &parameters, putValue ? nullptr : &result,
        nullptr, nullptr);
}

// Whether `member` of `object` is a property its type information lists
// with a get; a method is never called without the arguments written.
bool isAutomationPropertyGet(IDispatch& object, DISPID member)
{
    ComPtr<ITypeInfo> type;
    TYPEATTR* attributes = nullptr;
    if (FAILED(object.GetTypeInfo(0, automationCallLocale, type.out())) || !type
        || FAILED(type->GetTypeAttr(&attributes)))
        return false;
    bool found = false;
    for (UINT index = 0; index < attributes->cFuncs && !found; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(type->GetFuncDesc(index, &function)))
            continue;
        found = function->memid == member && function->invkind == INVOKE_PROPERTYGET;
        type->ReleaseFuncDesc(function);
    }
    type->ReleaseTypeAttr(attributes);
    return found;
}

// Calls one step on `object`. A property that takes none of the arguments
// given answers an object whose default member takes them, as a script's
// Sections("D") is Sections.Item("D").
HRESULT invokeAutomationStep(IDispatch& object, const AutomationStep& step, WORD flags, const VARIANT* putValue,
    VARIANT& result)
{
    std::u16string name = step.name;
    LPOLESTR names[] = {name.data()};
    DISPID member = DISPID_UNKNOWN;
    if (const HRESULT found = object.GetIDsOfNames(IID_NULL, names, 1, automationCallLocale, &member); FAILED(found))
        return found;
    const HRESULT called = invokeAutomationMember(object, member, step, flags, putValue, result);
    if (called != DISP_E_BADPARAMCOUNT || step.arguments.empty() || !isAutomationPropertyGet(object, member))
        return called;
    AutomationValue owner;
    if (FAILED(invokeAutomationMember(object, member, AutomationStep{}, DISPATCH_PROPERTYGET, nullptr, owner.get()))
        || owner.get().vt != VT_DISPATCH || !owner.get().pdispVal)
        return called;
    return invokeAutomationMember(*owner.get().pdispVal, DISPID_VALUE, step, flags, putValue, result);
}

// The object the steps before the last lead to, with a reference.
HRESULT walkAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, ComPtr<IDispatch>& object)
{
    if (steps.empty())
        return E_INVALIDARG;
    root.AddRef();
    object = ComPtr<IDispatch>::adopt(&root);
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const AutomationStep& step = steps[i];
        AutomationValue answered;
        const WORD flags = step.call ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_PROPERTYGET;
        if (const HRESULT called = invokeAutomationStep(*object.get(), step, flags, nullptr, answered.get()); FAILED(called))
            return called;
        VARIANT& value = answered.get();
        if (value.vt != VT_DISPATCH || !value.pdispVal)
            return DISP_E_TYPEMISMATCH;
        object = ComPtr<IDispatch>::adopt(value.pdispVal);
        value.vt = VT_EMPTY;
    }
    return S_OK;
}

// The last step called with `flags` on the object the others lead to.
HRESULT invokeLastAutomationStep(IDispatch& root, const std::vector<AutomationStep>& steps, WORD flags,
    VARIANT& result)
{
    VariantClear(&result);
    ComPtr<IDispatch> object;
    if (const HRESULT walked = walkAutomationPath(root, steps, object); FAILED(walked))
        return walked;
    return invokeAutomationStep(*object.get(), steps.back(), flags, nullptr, result);
}

} // namespace

HRESULT GetAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, VARIANT& result)
{
    const bool call = !steps.empty() && steps.back().call;
    return invokeLastAutomationStep(root, steps, call ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_PROPERTYGET,
        result);
}

HRESULT CallAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, VARIANT& result)
{
    return invokeLastAutomationStep(root, steps, DISPATCH_METHOD, result);
}

HRESULT PutAutomationPath(IDispatch& root, const std::vector<AutomationStep>& steps, const VARIANT& value)
{
    ComPtr<IDispatch> object;
    if (const HRESULT walked = walkAutomationPath(root, steps, object); FAILED(walked))
        return walked;
    VARIANT unused;
    VariantInit(&unused);
    return invokeAutomationStep(*object.get(), steps.back(), DISPATCH_PROPERTYPUT, &value, unused);
}

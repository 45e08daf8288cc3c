/*
 * Reads properties and collection items of an automation object by name. Each getter checks its
 * pointers, turns the name into a DISPID, invokes it, takes the value out of the result VARIANT
 * and then clears that VARIANT. An object taken out carries its own reference, which the caller
 * must release.
 */
#include "designer/experts/DispatchPropertyAccess.h"

#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <string>

namespace {

HRESULT dispatchLookup(IDispatch& dispatch, const char16_t* name, DISPID& id)
{
    // GetIDsOfNames takes non-const strings, so the name is copied into a writable buffer; a null
    // name is looked up as an empty one.
    std::u16string member(name ? name : u"");
    LPOLESTR names[] = {member.data()};
    return dispatch.GetIDsOfNames(IID_NULL, names, 1, DispatchNameLocale, &id);
}

// Invokes `id` as `kind` with `arguments`; the result in `result`, which
// the caller clears.
HRESULT dispatchCall(IDispatch& dispatch, DISPID id, WORD kind, DISPPARAMS& arguments, VARIANT& result)
{
    // Initialised before the call so that the caller can clear the result even when Invoke fails
    // without writing to it.
    VariantInit(&result);
    return dispatch.Invoke(id, IID_NULL, DispatchInvokeLocale, kind, &arguments, &result, nullptr, nullptr);
}

// The result's object, with a reference added; null when it holds none.
IDispatch* dispatchObjectOf(const VARIANT& result)
{
    if (result.vt == VT_DISPATCH && result.pdispVal) {
        // Clearing the VARIANT releases the reference it holds, so the caller's pointer needs one
        // of its own.
        result.pdispVal->AddRef();
        return result.pdispVal;
    }
    if (result.vt == VT_UNKNOWN && result.punkVal)
        return ComPtr<IDispatch>::query(result.punkVal, IID_IDispatch).handOut();
    return nullptr;
}

} // namespace

HRESULT GetDispatchObjectProperty(IDispatch* dispatch, IDispatch** object, const char16_t* name)
{
    // DispatchMissing is 1, which SUCCEEDED accepts, so a caller has to compare for it explicitly.
    if (!dispatch)
        return DispatchMissing;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT result = dispatchLookup(*dispatch, name, id); FAILED(result))
        return result;
    DISPPARAMS none{};
    VARIANT value;
    const HRESULT result = dispatchCall(*dispatch, id, DISPATCH_PROPERTYGET, none, value);
    // A successful call may still leave the object null when the property holds none; callers
    // check both.
    if (SUCCEEDED(result))
        *object = dispatchObjectOf(value);
    VariantClear(&value);
    return result;
}

HRESULT GetDispatchValueProperty(IDispatch* dispatch, int32_t* value, const char16_t* name)
{
    if (!dispatch)
        return DispatchMissing;
    if (!value)
        return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT result = dispatchLookup(*dispatch, name, id); FAILED(result))
        return result;
    DISPPARAMS none{};
    VARIANT read;
    HRESULT result = dispatchCall(*dispatch, id, DISPATCH_PROPERTYGET, none, read);
    // The value is converted in place, so a text "12" is read as 12. A failed conversion becomes
    // the returned result and leaves the out value alone.
    if (SUCCEEDED(result) && read.vt != VT_I4)
        result = VariantChangeType(&read, &read, 0, VT_I4);
    if (SUCCEEDED(result))
        *value = read.lVal;
    VariantClear(&read);
    return result;
}

HRESULT GetDispatchItem(IDispatch* dispatch, IDispatch** object, int32_t index, WORD callKind)
{
    if (object)
        *object = nullptr;
    if (!dispatch)
        return DispatchMissing;
    if (!object)
        return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT result = dispatchLookup(*dispatch, u"Item", id); FAILED(result))
        return result;
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = index;
    // One positional argument and no named ones.
    DISPPARAMS arguments{};
    arguments.rgvarg = &argument;
    arguments.cArgs = 1;
    VARIANT value;
    const HRESULT result = dispatchCall(*dispatch, id, callKind, arguments, value);
    if (SUCCEEDED(result))
        *object = dispatchObjectOf(value);
    VariantClear(&value);
    return result;
}

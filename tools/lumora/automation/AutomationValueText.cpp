/*
 * Renders automation values and failures as text for the terminal. A value passed by reference is
 * first copied into a plain one, and then a switch on its type picks the formatting. A failure is
 * described by the thread's error information if that holds any text, and otherwise by looking its
 * code up in a table.
 */
#include "tools/lumora/automation/AutomationValueText.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/VariantText.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string_view>

namespace {

struct AutomationResultName {
    HRESULT result;
    const char* name;
};

// Searched from the top for an exact match. A code without an entry shows as "failed" unless the
// error information describes it.
const AutomationResultName automationResultNames[] = {
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_FAIL, "E_FAIL"},
    {E_UNEXPECTED, "E_UNEXPECTED"},
    {E_ACCESSDENIED, "E_ACCESSDENIED"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
    {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
    {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS"},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
    {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
    {DISP_E_UNKNOWNLCID, "DISP_E_UNKNOWNLCID"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
    {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL"},
    {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND"},
};

std::u16string_view automationBstrView(BSTR text)
{
    // A null BSTR stands for an empty string. SysStringLen reads the stored length, so text after
    // an embedded zero character is kept.
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

// The name of the object's type from its type information; empty when it
// has none.
std::string automationTypeName(IDispatch& object)
{
    ComPtr<ITypeInfo> typeInfo;
    if (FAILED(object.GetTypeInfo(0, 0, typeInfo.out())) || !typeInfo)
        return {};
    BSTR name = nullptr;
    std::string text;
    // MEMBERID_NIL asks for the documentation of the type itself instead of one of its members.
    if (SUCCEEDED(typeInfo->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)))
        text = TerminalSafe(automationBstrView(name));
    // SysFreeString accepts null, so this line serves the failed call as well.
    SysFreeString(name);
    return text;
}

std::string automationScalarText(const VARIANT& value)
{
    // Each case reads the union member that belongs to its type; reading another would
    // misinterpret the bits. An array has VT_ARRAY combined with its element type, for example
    // 0x2003 for VT_I4, so it matches no case and is recognised under default.
    switch (value.vt) {
    case VT_EMPTY:
        return "Empty";
    case VT_NULL:
        return "Null";
    case VT_I1:
        return std::to_string(value.cVal);
    case VT_UI1:
        return std::to_string(value.bVal);
    case VT_I2:
        return std::to_string(value.iVal);
    case VT_UI2:
        return std::to_string(value.uiVal);
    case VT_I4:
    case VT_INT:
        return std::to_string(value.lVal);
    case VT_UI4:
    case VT_UINT:
        return std::to_string(value.ulVal);
    case VT_I8:
        return std::to_string(value.llVal);
    case VT_UI8:
        return std::to_string(value.ullVal);
    case VT_R4:
        return TerminalSafe(FormatRealText(value.fltVal, 7));
    case VT_R8:
        return TerminalSafe(FormatRealText(value.dblVal, 15));
    case VT_CY:
        return TerminalSafe(FormatCurrencyText(value.cyVal));
    case VT_BOOL:
        // Any nonzero value counts as True, not only VARIANT_TRUE, which is -1.
        return value.boolVal ? "True" : "False";
    case VT_BSTR:
        return TerminalSafe(automationBstrView(value.bstrVal));
    case VT_DATE: {
        std::u16string text;
        return SUCCEEDED(FormatDateText(value.date, text)) ? TerminalSafe(text) : "(date out of range)";
    }
    case VT_ERROR: {
        char text[32];
        // The cast shows the signed code as its plain 32 bits: DISP_E_PARAMNOTFOUND, which stands
        // for an omitted argument, prints as "Error 0x80020004". That is 16 characters and fits
        // the buffer.
        std::snprintf(text, sizeof text, "Error 0x%08X", static_cast<unsigned>(value.scode));
        return text;
    }
    case VT_DISPATCH: {
        if (!value.pdispVal)
            return "Nothing";
        const std::string name = automationTypeName(*value.pdispVal);
        return name.empty() ? "(object)" : name;
    }
    case VT_UNKNOWN:
        return value.punkVal ? "(object)" : "Nothing";
    default:
        return (value.vt & VT_ARRAY) ? "(array)" : "(value of type " + std::to_string(value.vt) + ")";
    }
}

} // namespace

std::string AutomationValueText(const VARIANT& value)
{
    // With VT_BYREF set the variant holds a pointer to the value, so none of the scalar cases
    // would match. VariantCopyInd follows the pointer: VT_BYREF with VT_I4 (0x4003) arrives as a
    // plain VT_I4. If the copy fails, the original type number is shown, 16387 in this example.
    if (!(value.vt & VT_BYREF))
        return automationScalarText(value);
    VARIANT referenced;
    VariantInit(&referenced);
    if (FAILED(VariantCopyInd(&referenced, &value)))
        return "(value of type " + std::to_string(value.vt) + ")";
    std::string text = automationScalarText(referenced);
    // The copy owns its string or object reference, so it is released here, once the text has been
    // made from it.
    VariantClear(&referenced);
    return text;
}

std::string AutomationFailureText(HRESULT result)
{
    ComPtr<IErrorInfo> info;
    // GetErrorInfo answers S_FALSE when the thread has no error object, and SUCCEEDED would accept
    // that, hence the comparison with S_OK.
    if (GetErrorInfo(0, info.out()) == S_OK && info) {
        BSTR description = nullptr;
        std::string text;
        if (SUCCEEDED(info->GetDescription(&description)))
            text = TerminalSafe(automationBstrView(description));
        SysFreeString(description);
        // An error object without a usable description falls through to the name of the code.
        if (!text.empty())
            return text;
    }
    for (const AutomationResultName& known : automationResultNames)
        if (known.result == result)
            return known.name;
    return "failed";
}

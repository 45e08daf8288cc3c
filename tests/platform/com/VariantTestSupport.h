/*
 * Lets a test write a variant as a single call and compare or print it without choosing the union
 * member itself. The makers set the type and the matching member together; sameValue and describe
 * later use the type to pick the member to read. Variants from text own a string and must be
 * cleared, while those holding a CountedObject pointer follow its visible count.
 */
#pragma once
// Variants for tests: small makers, a readable description for failure
// messages, value comparison, and a counted object with IDispatch.
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"

#include <cstring>
#include <string>

namespace varianttest {

// Sets the type and leaves the payload as VariantInit left it. Tests that use make(VT_BSTR) as a
// null text or make(VT_DISPATCH) as a null interface rely on that payload being zero.
inline VARIANT make(VARTYPE type)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    return v;
}

inline VARIANT i1(int8_t value) { VARIANT v = make(VT_I1); v.cVal = static_cast<char>(value); return v; }
inline VARIANT i2(SHORT value) { VARIANT v = make(VT_I2); v.iVal = value; return v; }
inline VARIANT i4(LONG value) { VARIANT v = make(VT_I4); v.lVal = value; return v; }
inline VARIANT i8(int64_t value) { VARIANT v = make(VT_I8); v.llVal = value; return v; }
inline VARIANT ui1(BYTE value) { VARIANT v = make(VT_UI1); v.bVal = value; return v; }
inline VARIANT ui2(USHORT value) { VARIANT v = make(VT_UI2); v.uiVal = value; return v; }
inline VARIANT ui4(ULONG value) { VARIANT v = make(VT_UI4); v.ulVal = value; return v; }
inline VARIANT ui8(uint64_t value) { VARIANT v = make(VT_UI8); v.ullVal = value; return v; }
inline VARIANT int32(INT value) { VARIANT v = make(VT_INT); v.intVal = value; return v; }
inline VARIANT uint32(UINT value) { VARIANT v = make(VT_UINT); v.uintVal = value; return v; }
inline VARIANT r4(float value) { VARIANT v = make(VT_R4); v.fltVal = value; return v; }
inline VARIANT r8(double value) { VARIANT v = make(VT_R8); v.dblVal = value; return v; }
// Takes ten-thousandths, the unit currency is stored in: cy(25000) is 2.5.
inline VARIANT cy(int64_t scaled) { VARIANT v = make(VT_CY); v.cyVal.int64 = scaled; return v; }
inline VARIANT date(DATE value) { VARIANT v = make(VT_DATE); v.date = value; return v; }
// VARIANT_TRUE is -1, not 1, which is why true converts to -1 as a number.
inline VARIANT boolean(bool value) { VARIANT v = make(VT_BOOL); v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; return v; }
inline VARIANT error(SCODE code) { VARIANT v = make(VT_ERROR); v.scode = code; return v; }
// A decimal of magnitude hi:lo divided by ten to the power `scale`.
inline VARIANT dec(uint64_t lo, BYTE scale, bool negative = false, ULONG hi = 0)
{
    // Does not start from make, because a decimal fills the whole variant, including the bytes of
    // the type. SetVariantDecimal stores both together. For example, dec(1234, 2, true) is -12.34,
    // and each unit of hi adds 2 to the power 64 to the magnitude.
    DECIMAL value{};
    value.Lo64 = lo;
    value.Hi32 = hi;
    value.scale = scale;
    value.sign = negative ? DECIMAL_NEG : 0;
    VARIANT v;
    VariantInit(&v);
    SetVariantDecimal(v, value);
    return v;
}
// Owns a new string: clear it.
inline VARIANT text(const char16_t* value) { VARIANT v = make(VT_BSTR); v.bstrVal = SysAllocString(value); return v; }

inline std::u16string textOf(BSTR value)
{
    // A null string reads as empty, so comparisons through this function do not tell the two
    // apart. Taking the length from SysStringLen keeps embedded zero characters.
    return value ? std::u16string(value, SysStringLen(value)) : std::u16string();
}

// The text of a string the caller owns, which it frees.
inline std::u16string takenText(BSTR value)
{
    std::u16string result = textOf(value);
    SysFreeString(value);
    return result;
}

inline std::string narrow(const std::u16string& text)
{
    std::string result;
    // Characters outside ASCII become question marks, so two different texts can look alike in a
    // message; compare with textOf instead.
    for (char16_t c : text)
        result.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return result;
}

inline std::string describe(const VARIANT& v)
{
    std::string type = "vt " + std::to_string(v.vt) + " ";
    switch (v.vt) {
    // The cast makes the number signed even where plain char is unsigned.
    case VT_I1: return type + std::to_string(static_cast<int8_t>(v.cVal));
    case VT_I2: return type + std::to_string(v.iVal);
    case VT_I4: return type + std::to_string(v.lVal);
    case VT_INT: return type + std::to_string(v.intVal);
    case VT_I8: return type + std::to_string(v.llVal);
    case VT_UI1: return type + std::to_string(v.bVal);
    case VT_UI2: return type + std::to_string(v.uiVal);
    case VT_UI4: return type + std::to_string(v.ulVal);
    case VT_UINT: return type + std::to_string(v.uintVal);
    case VT_UI8: return type + std::to_string(v.ullVal);
    case VT_R4: return type + std::to_string(v.fltVal);
    case VT_R8: return type + std::to_string(v.dblVal);
    case VT_DATE: return type + std::to_string(v.date);
    case VT_CY: return type + std::to_string(v.cyVal.int64);
    case VT_BOOL: return type + std::to_string(v.boolVal);
    case VT_ERROR: return type + std::to_string(v.scode);
    case VT_BSTR: return type + "\"" + narrow(textOf(v.bstrVal)) + "\"";
    case VT_DECIMAL: {
        const DECIMAL d = VariantDecimal(v);
        // Shows the stored parts, not the value: -12.34 appears as -0:1234e-2 after the type.
        return type + (d.sign ? "-" : "") + std::to_string(d.Hi32) + ":" + std::to_string(d.Lo64) + "e-"
            + std::to_string(d.scale);
    }
    // Prints the type alone and follows no pointer, so it also works for arrays, references and
    // unknown types.
    default: return type;
    }
}

inline bool isText(const VARIANT& v, const std::u16string& expected)
{
    return v.vt == VT_BSTR && textOf(v.bstrVal) == expected;
}

// Same type and same value (texts by content, reals exactly).
inline bool sameValue(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I1:
    case VT_UI1:
        // The types are already known to be equal, so comparing the same bits as unsigned serves
        // the signed types too.
        return a.bVal == b.bVal;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return a.uiVal == b.uiVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        return a.ulVal == b.ulVal;
    case VT_R4:
        return a.fltVal == b.fltVal;
    case VT_R8:
    case VT_DATE:
        // NaN equals nothing, itself included, while 0.0 and -0.0 count as equal.
        return a.dblVal == b.dblVal;
    case VT_BSTR:
        return textOf(a.bstrVal) == textOf(b.bstrVal);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return a.punkVal == b.punkVal;
    case VT_DECIMAL: {
        const DECIMAL x = VariantDecimal(a);
        const DECIMAL y = VariantDecimal(b);
        // Compares the stored form: 15 with scale 1 and 150 with scale 2 are both 1.5 but differ
        // here, so tests also pin down the scale.
        return x.scale == y.scale && x.sign == y.sign && x.Hi32 == y.Hi32 && x.Lo64 == y.Lo64;
    }
    default:
        // Reached by 64-bit integers and currency. Arrays and references land here too and are
        // compared by pointer, not by content.
        return a.ullVal == b.ullVal;
    }
}

// An object with IUnknown and, when asked to, IDispatch whose value
// property (DISPID_VALUE) is a number.
class CountedObject : public IDispatch {
public:
    explicit CountedObject(bool dispatch, LONG value = 0) : m_dispatch(dispatch), m_value(value) {}
    virtual ~CountedObject() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || (m_dispatch && iid == IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            // The pointer handed out carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Does not delete at zero, so the object can live on the stack and its count can be read at
    // the end.
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Answers only a property read without arguments and with somewhere to put the result; the
        // parameters pointer must not be null.
        if (member != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET) || parameters->cArgs != 0 || !result)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = m_value;
        return S_OK;
    }

    // Starts at 1 for the creator, so a count of 2 means exactly one further holder.
    ULONG refs = 1;

private:
    bool m_dispatch;
    LONG m_value;
};

} // namespace varianttest

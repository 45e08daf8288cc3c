#pragma once
// Automation values: a type tag and a value, owned by the variant (strings,
// arrays and interface references are released by VariantClear).
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"

struct IDispatch;
struct SAFEARRAY;

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using SCODE = int32_t;
// Days since 30 December 1899, the fraction being the time of day.
using DATE = double;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// A currency amount: the value times 10,000. No member initialiser: the
// type is a member of VARIANT's union, which must stay trivially
// constructible (CY{} is zero).
struct CY {
    int64_t int64;
};

// A decimal number: a 96-bit magnitude (Hi32, then Lo64) divided by ten to
// the power `scale` (0 to 28), negative when `sign` is DECIMAL_NEG. A
// VT_DECIMAL variant is this record laid over the whole variant, its first
// word being the variant's type (see VariantDecimal).
struct DECIMAL {
    USHORT wReserved;
    BYTE scale;
    BYTE sign;
    ULONG Hi32;
    uint64_t Lo64;
};
constexpr BYTE DECIMAL_NEG = 0x80;
constexpr BYTE DECIMAL_MAX_SCALE = 28;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_USERDEFINED = 29,
    VT_BLOB = 65,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        uint64_t ullVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        char cVal;
        USHORT uiVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        int64_t* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        DECIMAL* pdecVal;
        void* byref;
        char* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        INT* pintVal;
        UINT* puintVal;
    };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 16 && sizeof(DECIMAL) == 16, "a decimal overlays the whole variant");

// The decimal of a VT_DECIMAL variant (its wReserved is the variant's type).
DECIMAL VariantDecimal(const VARIANT& variant);
// Makes `variant` (holding nothing to free) the VT_DECIMAL of `value`.
void SetVariantDecimal(VARIANT& variant, const DECIMAL& value);
// Whether a decimal is one: a scale of at most 28 and a sign of 0 or
// DECIMAL_NEG.
bool IsValidDecimal(const DECIMAL& value);

constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000Au);
constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000Du);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000Bu);

// Flags of VariantChangeType.
constexpr USHORT VARIANT_NOVALUEPROP = 0x1;
constexpr USHORT VARIANT_ALPHABOOL = 0x2;

// Sets the variant to VT_EMPTY without looking at what it held.
void VariantInit(VARIANT* variant);
// Releases what the variant owns and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* variant);
// A deep copy (strings and arrays copied, interfaces referenced); the
// destination is cleared first.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// As VariantCopy, but a by-reference source is copied as the value it
// refers to.
HRESULT VariantCopyInd(VARIANT* destination, const VARIANT* source);
// Converts to `type` in the neutral locale; destination may be source.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, USHORT flags, VARTYPE type);
// Converts to `type`; texts of numbers, dates and booleans are read and
// written in the given locale.
HRESULT VariantChangeTypeEx(VARIANT* destination, const VARIANT* source, LCID locale, USHORT flags, VARTYPE type);

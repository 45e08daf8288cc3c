/*
 * Decides which type tags a variant may carry, and clears, copies and dereferences variants by
 * that tag. The tag alone tells which union member is live and whether it owns a string, an array
 * or an interface reference, so it is tested before the value is touched. copyInto duplicates what
 * a variant owns, while ReadVariantValue yields a borrowed view, following a by-reference source,
 * that must not be cleared. VariantCopyInd joins the two: it reads the borrowed value, deep-copies
 * it, and only then releases the destination.
 */
#include "platform/com/Variant.h"

#include "platform/com/SafeArray.h"
#include "platform/com/VariantTypes.h"

#include <cstring>

bool IsScalarVariantType(VARTYPE type)
{
    switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_BOOL:
    case VT_ERROR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_DECIMAL:
        return true;
    default:
        return false;
    }
}

DECIMAL VariantDecimal(const VARIANT& variant)
{
    DECIMAL value;
    std::memcpy(&value, &variant, sizeof value);
    // The copy brought the variant's type tag along in this word; zeroing it leaves a plain
    // decimal.
    value.wReserved = 0;
    return value;
}

void SetVariantDecimal(VARIANT& variant, const DECIMAL& value)
{
    std::memcpy(&variant, &value, sizeof variant);
    // Must follow the copy, which has just overwritten the tag with the decimal's reserved word.
    variant.vt = VT_DECIMAL;
}

bool IsValidDecimal(const DECIMAL& value)
{
    return value.scale <= DECIMAL_MAX_SCALE && (value.sign == 0 || value.sign == DECIMAL_NEG);
}

bool IsArrayElementType(VARTYPE type)
{
    return type == VT_VARIANT || (IsScalarVariantType(type) && type != VT_EMPTY && type != VT_NULL);
}

bool IsValidVariantType(VARTYPE type)
{
    VARTYPE base = type & VT_TYPEMASK;
    VARTYPE modifiers = type & ~VT_TYPEMASK;
    // Beyond the base type only these two bits may be set: 0x6003, a by-reference array of VT_I4,
    // passes, while 0x1003 is refused.
    if (modifiers & ~(VT_BYREF | VT_ARRAY))
        return false;
    if (modifiers & VT_ARRAY)
        return IsArrayElementType(base);
    if (modifiers & VT_BYREF)
        return base == VT_VARIANT || (IsScalarVariantType(base) && base != VT_EMPTY && base != VT_NULL);
    return IsScalarVariantType(base);
}

void VariantInit(VARIANT* variant)
{
    if (!variant)
        return;
    variant->vt = VT_EMPTY;
    variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
    variant->ullVal = 0;
}

HRESULT VariantClear(VARIANT* variant)
{
    if (!variant)
        return E_INVALIDARG;
    // The types before VT_BSTR (empty, null, numbers, currency and dates)
    // hold nothing to free: the common case of a value read, done first.
    if (variant->vt < VT_BSTR) {
        VariantInit(variant);
        return S_OK;
    }
    if (!IsValidVariantType(variant->vt))
        return DISP_E_BADVARTYPE;
    // A by-reference variant points at storage owned elsewhere, so nothing is released for it.
    if (!(variant->vt & VT_BYREF)) {
        if (variant->vt & VT_ARRAY) {
            HRESULT destroyed = SafeArrayDestroy(variant->parray);
            if (FAILED(destroyed))
                return destroyed;
        } else if (variant->vt == VT_BSTR) {
            SysFreeString(variant->bstrVal);
        } else if ((variant->vt == VT_DISPATCH || variant->vt == VT_UNKNOWN) && variant->punkVal) {
            variant->punkVal->Release();
        }
    }
    VariantInit(variant);
    return S_OK;
}

namespace {

// A deep copy of `source` into the uninitialised `destination`.
HRESULT copyInto(VARIANT* destination, const VARIANT* source)
{
    // The bitwise copy is already right for numbers and references; the branches below give the
    // copy its own string, array or interface reference. The destination is written last, so a
    // failure leaves it untouched.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            HRESULT copied = SafeArrayCopy(source->parray, &copy.parray);
            if (FAILED(copied))
                return copied;
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            // Passing the length keeps any null characters inside the string.
            copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    *destination = copy;
    return S_OK;
}

// The value a by-reference variant points at, as a variant that borrows
// it (not to be cleared).
HRESULT dereference(const VARIANT* source, VARIANT& value)
{
    // Also zeroes the eight-byte union, which the shorter copies below rely on: a one-byte value
    // fills one byte and the other seven stay zero.
    VariantInit(&value);
    if (!source->byref)
        return E_INVALIDARG;
    VARTYPE base = source->vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        const VARIANT* inner = source->pvarVal;
        if (inner->vt & VT_BYREF)
            return DISP_E_BADVARTYPE; // a variant reference points at a value
        if (!IsValidVariantType(inner->vt))
            return DISP_E_BADVARTYPE;
        value = *inner;
        return S_OK;
    }
    value.vt = base;
    if (base & VT_ARRAY) {
        value.parray = *source->pparray;
        return S_OK;
    }
    switch (base) {
    case VT_I1:
    case VT_UI1:
        std::memcpy(&value.llVal, source->byref, 1);
        break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        std::memcpy(&value.llVal, source->byref, 2);
        break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        std::memcpy(&value.llVal, source->byref, 4);
        break;
    case VT_BSTR:
        value.bstrVal = *source->pbstrVal;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        value.punkVal = *source->ppunkVal;
        break;
    case VT_DECIMAL:
        // The referenced decimal fills the whole value but for its type.
        SetVariantDecimal(value, *source->pdecVal);
        break;
    default:
        // The eight-byte types remain: VT_I8, VT_UI8, VT_R8, VT_CY and VT_DATE.
        std::memcpy(&value.llVal, source->byref, 8);
        break;
    }
    return S_OK;
}

} // namespace

// The caller must have ruled out a null source, as its tag is read at once.
HRESULT ReadVariantValue(const VARIANT* source, VARIANT& value)
{
    if (!IsValidVariantType(source->vt))
        return DISP_E_BADVARTYPE;
    if (source->vt & VT_BYREF)
        return dereference(source, value);
    value = *source;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source)
{
    if (!destination || !source)
        return E_INVALIDARG;
    // Checked before the clear, so a bad source type does not cost the destination its old value.
    if (!IsValidVariantType(source->vt))
        return DISP_E_BADVARTYPE;
    // Clearing first would destroy the very value to be copied.
    if (destination == source)
        return S_OK;
    HRESULT cleared = VariantClear(destination);
    if (FAILED(cleared))
        return cleared;
    // On failure here the destination stays VT_EMPTY, its old value being gone already.
    return copyInto(destination, source);
}

HRESULT VariantCopyInd(VARIANT* destination, const VARIANT* source)
{
    if (!destination || !source)
        return E_INVALIDARG;
    VARIANT value;
    HRESULT read = ReadVariantValue(source, value);
    if (FAILED(read))
        return read;
    // Copy first: the destination may be the source or what it points at.
    VARIANT copy;
    HRESULT copied = copyInto(&copy, &value);
    if (FAILED(copied))
        return copied;
    HRESULT cleared = destination == source && (source->vt & VT_BYREF) ? S_OK : VariantClear(destination);
    if (FAILED(cleared)) {
        // The copy has its own string, array or reference by now, which would leak if it were just
        // dropped.
        VariantClear(&copy);
        return cleared;
    }
    *destination = copy;
    return S_OK;
}

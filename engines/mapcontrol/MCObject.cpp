/*
 * Implements the shared automation behaviour of the engine's objects on top of a map from DISPID
 * to VARIANT. Invoke puts the arguments in call order and sends puts to put() and everything else
 * to call(), which derived classes override for members that need more than storage. Defaults and
 * put values share one slot per member, so whichever was written last is what gets and number() or
 * text() see. The free functions below convert between variants and plain values.
 */
#include "engines/mapcontrol/MCObject.h"

#include "platform/com/Bstr.h"

#include <cmath>

namespace mapcontrol {

// The bag owns its copies, so strings are freed and held objects released here.
MCObject::~MCObject()
{
    for (auto& [member, value] : m_bag)
        VariantClear(&value);
}

HRESULT MCObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    // Both identifiers yield the same pointer, as COM identity requires.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 1 for the creator, so an object nobody else took is deleted by the creator's
// own Release. The count is copied first because the member is gone after the delete.
ULONG MCObject::Release()
{
    const ULONG left = --m_count;
    if (left == 0)
        delete this;
    return left;
}

HRESULT MCObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT MCObject::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo)
{
    if (typeInfo)
        *typeInfo = nullptr;
    return E_NOTIMPL;
}

// No name is ever resolved: every id is set to DISPID_UNKNOWN, and callers have to use member
// numbers.
HRESULT MCObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    for (UINT n = 0; ids && n < count; ++n)
        ids[n] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT MCObject::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO*, UINT*)
{
    std::vector<VARIANT*> arguments;
    if (parameters) {
        // DISPPARAMS holds arguments last to first; walking it backwards restores call order.
        for (UINT n = parameters->cArgs; n > 0; --n)
            arguments.push_back(&parameters->rgvarg[n - 1]);
    }
    // Initialised without clearing, so whatever the caller left in the result is overwritten, not
    // freed.
    if (result)
        VariantInit(result);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (arguments.empty())
            return DISP_E_BADPARAMCOUNT;
        // The new value of a put is rgvarg[0], hence the last after reversal. Index arguments
        // before it are not passed on.
        return put(member, *arguments.back());
    }
    return call(member, flags, arguments, result);
}

HRESULT MCObject::call(DISPID member, WORD flags, const std::vector<VARIANT*>&, VARIANT* result)
{
    // A pure method call fails here even when the bag has the member; a call flagged as both
    // method and get is answered.
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    const auto found = m_bag.find(member);
    if (found == m_bag.end())
        return DISP_E_MEMBERNOTFOUND;
    return result ? VariantCopy(result, &found->second) : S_OK;
}

HRESULT MCObject::put(DISPID member, const VARIANT& value)
{
    // A first put creates an empty variant, which VariantClear accepts.
    VARIANT& kept = m_bag[member];
    VariantClear(&kept);
    // Follows a by-reference argument to its value, so the bag never keeps a pointer into the
    // caller's storage.
    return VariantCopyInd(&kept, &value);
}

void MCObject::setDefault(DISPID member, const VARIANT& value)
{
    VARIANT& kept = m_bag[member];
    VariantClear(&kept);
    static_cast<void>(VariantCopy(&kept, &value));
}

void MCObject::setDefaultNumber(DISPID member, VARTYPE type, double value)
{
    VARIANT variant;
    VariantInit(&variant);
    SetNumberVariant(variant, type, value);
    setDefault(member, variant);
}

void MCObject::setDefaultText(DISPID member, const char16_t* text)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(text);
    setDefault(member, variant);
    // The bag has its own copy of the string by now, so the temporary one is freed.
    VariantClear(&variant);
}

double MCObject::number(DISPID member) const
{
    const auto found = m_bag.find(member);
    return found == m_bag.end() ? 0.0 : VariantNumber(&found->second);
}

std::u16string MCObject::text(DISPID member) const
{
    const auto found = m_bag.find(member);
    return found == m_bag.end() ? std::u16string() : VariantText(&found->second);
}

// Writes the slot directly, bypassing a derived class's put().
void MCObject::setNumber(DISPID member, VARTYPE type, double value)
{
    setDefaultNumber(member, type, value);
}

HRESULT MCObject::giveObject(IDispatch* object, VARIANT* result)
{
    if (!result)
        return S_OK;
    // A null object still gives VT_DISPATCH, with a null pointer and no reference added. Otherwise
    // the receiver owns the added reference.
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    if (object)
        object->AddRef();
    return S_OK;
}

double VariantNumber(const VARIANT* value)
{
    if (!value)
        return 0;
    // A reference to a whole variant is followed first, since its target has a type of its own.
    if (value->vt == (VT_BYREF | VT_VARIANT))
        return VariantNumber(value->pvarVal);
    const bool byReference = (value->vt & VT_BYREF) != 0;
    switch (value->vt & VT_TYPEMASK) {
    case VT_I2:
        return byReference ? *value->piVal : value->iVal;
    case VT_I4:
        return byReference ? *value->plVal : value->lVal;
    case VT_I8:
        return static_cast<double>(byReference ? *value->pllVal : value->llVal);
    case VT_R4:
        return byReference ? *value->pfltVal : value->fltVal;
    case VT_R8:
        return byReference ? *value->pdblVal : value->dblVal;
    case VT_BOOL:
        // VARIANT_TRUE is -1, but reads as 1 here.
        return (byReference ? *value->pboolVal : value->boolVal) ? 1 : 0;
    case VT_CY:
        // Currency is an integer count of ten-thousandths: 125000 reads as 12.5.
        return static_cast<double>((byReference ? *value->pcyVal : value->cyVal).int64) / 10000.0;
    default:
        return 0;
    }
}

// Stays in integers because a double cannot hold every 64-bit value exactly. By-reference variants
// give 0.
int64_t VariantNumberWord(const VARIANT* value)
{
    if (!value)
        return 0;
    if (value->vt == VT_I8)
        return value->llVal;
    if (value->vt == VT_I4)
        return value->lVal;
    return 0;
}

std::u16string VariantText(const VARIANT* value)
{
    if (!value)
        return std::u16string();
    if (value->vt == (VT_BYREF | VT_VARIANT))
        return VariantText(value->pvarVal);
    if (value->vt == VT_BSTR)
        return value->bstrVal ? std::u16string(value->bstrVal) : std::u16string();
    if (value->vt == (VT_BYREF | VT_BSTR))
        return value->pbstrVal && *value->pbstrVal ? std::u16string(*value->pbstrVal) : std::u16string();
    return std::u16string();
}

bool IsMissing(const VARIANT* value)
{
    // Automation marks an omitted optional argument with this error code; VT_NULL does not count
    // as missing.
    return !value || value->vt == VT_EMPTY || (value->vt == VT_ERROR && value->scode == DISP_E_PARAMNOTFOUND);
}

// Sets the type without clearing, so the variant must not own anything beforehand. Integer types
// drop the fraction (2.9 becomes 2), currency rounds to four decimals, and an unlisted type is
// stored as VT_R8.
void SetNumberVariant(VARIANT& variant, VARTYPE type, double value)
{
    variant.vt = type;
    switch (type) {
    case VT_I2:
        variant.iVal = static_cast<SHORT>(value);
        break;
    case VT_I4:
        variant.lVal = static_cast<LONG>(value);
        break;
    case VT_R4:
        variant.fltVal = static_cast<float>(value);
        break;
    case VT_BOOL:
        variant.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_CY:
        variant.cyVal.int64 = std::llround(value * 10000.0);
        break;
    default:
        variant.vt = VT_R8;
        variant.dblVal = value;
        break;
    }
}

} // namespace mapcontrol

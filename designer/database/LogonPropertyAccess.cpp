/*
 * Wraps the query engine's COM property tree in static calls that keep no state between them.
 * Lookups put a position or a name in a VARIANT key, ask the collection for an IDispatch and query
 * that for IQEProperty; findProperty repeats this down the tree to a bounded depth. The boolean,
 * number and list getters check the item's type code before reading and the VARIANT's type after
 * it, and answer E_INVALIDARG on a mismatch. Text is the exception, as it is converted from other
 * types.
 */
#include "designer/database/LogonPropertyAccess.h"

#include "engines/queryengine/QueryEngineIds.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace {

// How far below its children a deep find looks: a driver's description is
// never trusted to end.
constexpr int logonFindDepthLimit = 64;

// Holds a VARIANT for the block it is made in.
class LogonHeldVariant {
public:
    LogonHeldVariant() { VariantInit(&value); }
    ~LogonHeldVariant() { VariantClear(&value); }
    // Two copies would free the same string or array twice, hence no copying.
    LogonHeldVariant(const LogonHeldVariant&) = delete;
    LogonHeldVariant& operator=(const LogonHeldVariant&) = delete;
    VARIANT value;
};

HRESULT lookUp(IQECollection* collection, const VARIANT& key, IQEProperty** item)
{
    *item = nullptr;
    if (!collection)
        return E_INVALIDARG;
    ComPtr<IDispatch> found;
    const HRESULT result = collection->getItem(key, found.out());
    if (FAILED(result))
        return result;
    auto property = ComPtr<IQEProperty>::query(found.get(), IID_IQEProperty);
    // The object exists but is no property. LogonPropertyListCtrl::fill relies on this status to
    // skip the item and carry on.
    if (!property)
        return E_NOINTERFACE;
    *item = property.handOut();
    return S_OK;
}

// Takes over the BSTR and frees it, so the caller must not free it again. The length comes from
// the BSTR itself, and null gives an empty text.
CString takeText(BSTR text)
{
    CString taken(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
    SysFreeString(text);
    return taken;
}

} // namespace

HRESULT LogonPropertyAccess::itemAt(IQECollection* collection, LONG position, IQEProperty** item)
{
    if (!item)
        return E_POINTER;
    LogonHeldVariant key;
    key.value.vt = VT_I4;
    key.value.lVal = position;
    return lookUp(collection, key.value, item);
}

HRESULT LogonPropertyAccess::itemNamed(IQECollection* collection, const char16_t* name, IQEProperty** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    LogonHeldVariant key;
    key.value.vt = VT_BSTR;
    // SysAllocString returns null for a null name, which the next check would report as lack of
    // memory, so the empty string stands in.
    key.value.bstrVal = SysAllocString(name ? name : u"");
    if (!key.value.bstrVal)
        return E_OUTOFMEMORY;
    return lookUp(collection, key.value, item);
}

HRESULT LogonPropertyAccess::childrenOf(IQEProperty* item, IQECollection** children)
{
    if (!children)
        return E_POINTER;
    *children = nullptr;
    if (!item)
        return E_INVALIDARG;
    return item->getChildProperties(children);
}

HRESULT LogonPropertyAccess::findProperty(IQEProperty* item, const char16_t* name, IQEProperty** child, bool deep)
{
    // Depth 0 looks at the direct children alone, while 64 lets the search go that many levels
    // further down.
    return findBelow(item, name, child, deep ? logonFindDepthLimit : 0);
}

// Asks the children by name first and goes into them only when that fails, so a direct child wins
// over a deeper one. Below that, the earlier branch wins: if child A holds B, B holds x, and the
// next child C also holds x, the x under B is returned although the one under C is nearer.
HRESULT LogonPropertyAccess::findBelow(IQEProperty* item, const char16_t* name, IQEProperty** child, int depth)
{
    if (!child)
        return E_POINTER;
    *child = nullptr;
    ComPtr<IQECollection> children;
    if (const HRESULT result = childrenOf(item, children.out()); FAILED(result))
        return result;
    HRESULT result = itemNamed(children.get(), name, child);
    // Any failed lookup, not just a missing name, leads on to the deeper levels while depth
    // remains.
    if (SUCCEEDED(result) || depth <= 0)
        return result;
    for (LONG position = 0;; ++position) {
        ComPtr<IQEProperty> next;
        const HRESULT walked = itemAt(children.get(), position, next.out());
        if (walked == DISP_E_BADINDEX)
            break;
        if (FAILED(walked))
            continue;
        result = findBelow(next.get(), name, child, depth - 1);
        if (SUCCEEDED(result))
            return result;
    }
    return result;
}

// 0 stands for a null or unreadable item. It equals none of the LogonType codes, so the getters
// that compare types refuse such an item.
LONG LogonPropertyAccess::typeOf(IQEProperty* item)
{
    LONG type = 0;
    if (!item || FAILED(item->getType(&type)))
        return 0;
    return type;
}

LONG LogonPropertyAccess::optionsOf(IQEProperty* item)
{
    LONG options = 0;
    if (!item || FAILED(item->getAttributes(&options)))
        return 0;
    return options;
}

// Hands back the raw VARIANT_BOOL, in which true is -1, so callers should compare with zero and
// not with 1. On failure value keeps what it had.
HRESULT LogonPropertyAccess::getBoolValue(IQEProperty* item, short& value)
{
    if (!item || typeOf(item) != LogonTypeBoolean)
        return E_INVALIDARG;
    LogonHeldVariant held;
    if (FAILED(item->getValue(&held.value)) || held.value.vt != VT_BOOL)
        return E_INVALIDARG;
    value = held.value.boolVal;
    return S_OK;
}

HRESULT LogonPropertyAccess::getUIntValue(IQEProperty* item, ULONG& value)
{
    if (!item || typeOf(item) != LogonTypeNumber)
        return E_INVALIDARG;
    LogonHeldVariant held;
    // The match is exact: the same number sent as VT_I4 is refused.
    if (FAILED(item->getValue(&held.value)) || held.value.vt != VT_UI4)
        return E_INVALIDARG;
    value = held.value.ulVal;
    return S_OK;
}

// Needs no particular type code. A BSTR is copied and other values go through VariantChangeType,
// so a VT_I4 of 42 reads as "42". On failure text stays as it was.
HRESULT LogonPropertyAccess::getStringValue(IQEProperty* item, CString& text)
{
    if (!item)
        return E_INVALIDARG;
    LogonHeldVariant held;
    if (const HRESULT result = item->getValue(&held.value); FAILED(result))
        return result;
    if (held.value.vt != VT_BSTR) {
        LogonHeldVariant converted;
        if (const HRESULT result = VariantChangeType(&converted.value, &held.value, 0, VT_BSTR); FAILED(result))
            return result;
        text = takeText(converted.value.bstrVal);
        // takeText has already freed the string; marking the variant empty keeps its destructor
        // from freeing it a second time.
        converted.value.vt = VT_EMPTY;
        return S_OK;
    }
    text = CString(held.value.bstrVal ? std::u16string(held.value.bstrVal, SysStringLen(held.value.bstrVal))
                                      : std::u16string());
    return S_OK;
}

HRESULT LogonPropertyAccess::setStringValue(IQEProperty* item, const CString& text)
{
    if (!item)
        return E_INVALIDARG;
    LogonHeldVariant held;
    held.value.vt = VT_BSTR;
    // held owns this string and frees it once setValue has returned.
    held.value.bstrVal = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    if (!held.value.bstrVal)
        return E_OUTOFMEMORY;
    return item->setValue(held.value);
}

HRESULT LogonPropertyAccess::setBoolValue(IQEProperty* item, short value)
{
    if (!item || typeOf(item) != LogonTypeBoolean)
        return E_INVALIDARG;
    // A VT_BOOL owns no memory, so a plain VARIANT without VariantClear is enough.
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_BOOL;
    held.boolVal = value;
    return item->setValue(held);
}

// Adds to whatever texts already holds. Elements that can't be read or aren't strings are left
// out, so positions in texts need not match those in the array.
HRESULT LogonPropertyAccess::getListValues(IQEProperty* item, CSStringArray& texts)
{
    if (!item || typeOf(item) != LogonTypeTextList)
        return E_INVALIDARG;
    LogonHeldVariant held;
    if (FAILED(item->getValue(&held.value)) || held.value.vt != (VT_ARRAY | VT_VARIANT) || !held.value.parray)
        return E_INVALIDARG;
    SAFEARRAY* array = held.value.parray;
    // An array of more than one dimension adds nothing yet still counts as success.
    if (SafeArrayGetDim(array) != 1)
        return S_OK;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return E_INVALIDARG;
    // Both bounds are inclusive: 0 to 2 is three elements, and an empty array has its upper bound
    // one below the lower, so the loop doesn't run.
    for (LONG index = lower; index <= upper; ++index) {
        LogonHeldVariant element;
        if (FAILED(SafeArrayGetElement(array, &index, &element.value)) || element.value.vt != VT_BSTR)
            continue;
        BSTR text = element.value.bstrVal;
        if (!texts.add(CString(text ? std::u16string(text, SysStringLen(text)) : std::u16string())))
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

// A nonzero number in the UiControlType child decides. Without one a boolean property gets 6 and
// other types get 1; a null property gets 0.
ULONG LogonPropertyAccess::getControlType(IQEProperty* property)
{
    if (!property)
        return 0;
    ComPtr<IQEProperty> child;
    ULONG type = 0;
    if (SUCCEEDED(findProperty(property, LogonPropInfo::UiControlType, child.out(), false))
        && SUCCEEDED(getUIntValue(child.get(), type)) && type != 0)
        return type;
    return typeOf(property) == LogonTypeBoolean ? 6 : 1;
}

CString LogonPropertyAccess::nameOf(IQEProperty* item)
{
    BSTR name = nullptr;
    if (!item || FAILED(item->getName(&name)))
        return CString();
    return takeText(name);
}

CString LogonPropertyAccess::labelOf(IQEProperty* item)
{
    BSTR name = nullptr;
    if (item && SUCCEEDED(item->getDisplayName(&name))) {
        CString shown = takeText(name);
        if (!shown.IsEmpty())
            return shown;
    }
    return nameOf(item);
}

HRESULT LogonPropertyAccess::removeChild(IQEProperty* item, const char16_t* name)
{
    ComPtr<IQECollection> children;
    if (const HRESULT result = childrenOf(item, children.out()); FAILED(result))
        return result;
    LogonHeldVariant key;
    key.value.vt = VT_BSTR;
    key.value.bstrVal = SysAllocString(name);
    if (!key.value.bstrVal)
        return E_OUTOFMEMORY;
    return children->remove(key.value);
}

HRESULT LogonPropertyAccess::replaceChild(IQEProperty* item, const char16_t* name, IQEProperty* child)
{
    ComPtr<IQECollection> children;
    if (const HRESULT result = childrenOf(item, children.out()); FAILED(result))
        return result;
    // Checked before the removal, so a null child leaves the old one in place. The removal's own
    // status is dropped, since there may be no child of that name yet, and the add's status is the
    // answer.
    if (!child)
        return E_INVALIDARG;
    (void)removeChild(item, name);
    return children->add(child);
}

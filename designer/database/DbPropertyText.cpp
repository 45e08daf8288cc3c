/*
 * Turns engine strings and property values into CString, freeing what the engine handed over. Both
 * value functions share one conversion and differ only in how they treat booleans.
 */
#include "designer/database/DbPropertyText.h"

#include "engines/queryengine/IQECollection.h"
#include "platform/com/Variant.h"

#include <string_view>

namespace {

CString propertyTextOf(IQEProperty& property, bool invariantBooleans)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(property.getValue(&value)))
        return CString();
    // Handled before VariantChangeType, whose boolean text is not the True or False wanted here.
    if (invariantBooleans && value.vt == VT_BOOL) {
        const bool on = value.boolVal != VARIANT_FALSE;
        VariantClear(&value);
        return on ? CString(u"True") : CString(u"False");
    }
    VARIANT text;
    VariantInit(&text);
    CString result;
    // SysStringLen gives the stored length, so a text with an embedded null is not cut short.
    if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.vt == VT_BSTR && text.bstrVal)
        result = CString(std::u16string_view(text.bstrVal, SysStringLen(text.bstrVal)));
    VariantClear(&text);
    VariantClear(&value);
    return result;
}

} // namespace

CString TakeBstrText(BSTR text)
{
    CString taken = text ? CString(std::u16string_view(text, SysStringLen(text))) : CString();
    SysFreeString(text);
    return taken;
}

CString PropertyValueText(IQEProperty& property)
{
    return propertyTextOf(property, false);
}

CString PropertyStoredValueText(IQEProperty& property)
{
    return propertyTextOf(property, true);
}

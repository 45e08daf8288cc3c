/*
 * Serves late-bound access to a font: names become dispids, and get or put calls become calls on
 * an IFont. Both entry points work from one table of properties, which also gives the type a put
 * argument is converted to. A put is checked, converted and handed to the matching setter; a get
 * fills a local variant that reaches the caller only on success. Nothing is kept between calls.
 */
#include "platform/com/OleFontDispatch.h"

#include "platform/com/DispatchNames.h"

namespace {

struct FontDispatchMember {
    const char16_t* name;
    DISPID dispid;
    VARTYPE type;
};

// A new row also needs its own case in getFontProperty and putFontProperty, whose default branches
// serve Charset. Name has dispid 0, the same as DISPID_VALUE, so it is the font's default member.
constexpr FontDispatchMember fontDispatchMembers[] = {
    {u"Name", DISPID_FONT_NAME, VT_BSTR},
    {u"Size", DISPID_FONT_SIZE, VT_CY},
    {u"Bold", DISPID_FONT_BOLD, VT_BOOL},
    {u"Italic", DISPID_FONT_ITALIC, VT_BOOL},
    {u"Underline", DISPID_FONT_UNDER, VT_BOOL},
    {u"Strikethrough", DISPID_FONT_STRIKE, VT_BOOL},
    {u"Weight", DISPID_FONT_WEIGHT, VT_I2},
    {u"Charset", DISPID_FONT_CHARSET, VT_I2},
};

const FontDispatchMember* findFontDispatchMember(DISPID dispid)
{
    for (const FontDispatchMember& member : fontDispatchMembers) {
        if (member.dispid == dispid)
            return &member;
    }
    return nullptr;
}

// One of the four effects, read through `get`, as VT_BOOL.
template <class Getter> HRESULT getFontEffect(Getter get, VARIANT& value)
{
    BOOL effect = FALSE;
    const HRESULT got = get(&effect);
    // TRUE is 1 but VARIANT_TRUE is -1, so the value is mapped, not copied.
    if (SUCCEEDED(got)) {
        value.vt = VT_BOOL;
        value.boolVal = effect ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return got;
}

// The type tag is set only after the getter succeeds, so on failure the variant stays empty and
// holds nothing to free.
HRESULT getFontProperty(IFont& font, DISPID dispid, VARIANT& value)
{
    HRESULT got = S_OK;
    switch (dispid) {
    case DISPID_FONT_NAME:
        got = font.get_Name(&value.bstrVal);
        if (SUCCEEDED(got))
            value.vt = VT_BSTR;
        return got;
    case DISPID_FONT_SIZE:
        got = font.get_Size(&value.cyVal);
        if (SUCCEEDED(got))
            value.vt = VT_CY;
        return got;
    case DISPID_FONT_BOLD:
        return getFontEffect([&](BOOL* out) { return font.get_Bold(out); }, value);
    case DISPID_FONT_ITALIC:
        return getFontEffect([&](BOOL* out) { return font.get_Italic(out); }, value);
    case DISPID_FONT_UNDER:
        return getFontEffect([&](BOOL* out) { return font.get_Underline(out); }, value);
    case DISPID_FONT_STRIKE:
        return getFontEffect([&](BOOL* out) { return font.get_Strikethrough(out); }, value);
    case DISPID_FONT_WEIGHT:
        got = font.get_Weight(&value.iVal);
        if (SUCCEEDED(got))
            value.vt = VT_I2;
        return got;
    default:
        got = font.get_Charset(&value.iVal);
        if (SUCCEEDED(got))
            value.vt = VT_I2;
        return got;
    }
}

// `value` holds the member's type.
HRESULT putFontProperty(IFont& font, DISPID dispid, const VARIANT& value)
{
    switch (dispid) {
    case DISPID_FONT_NAME:
        return font.put_Name(value.bstrVal);
    case DISPID_FONT_SIZE:
        return font.put_Size(value.cyVal);
    case DISPID_FONT_BOLD:
        return font.put_Bold(value.boolVal ? TRUE : FALSE);
    case DISPID_FONT_ITALIC:
        return font.put_Italic(value.boolVal ? TRUE : FALSE);
    case DISPID_FONT_UNDER:
        return font.put_Underline(value.boolVal ? TRUE : FALSE);
    case DISPID_FONT_STRIKE:
        return font.put_Strikethrough(value.boolVal ? TRUE : FALSE);
    case DISPID_FONT_WEIGHT:
        return font.put_Weight(value.iVal);
    default:
        return font.put_Charset(value.iVal);
    }
}

HRESULT invokeFontPut(IFont& font, const FontDispatchMember& member, const DISPPARAMS& parameters, UINT* argumentError)
{
    if (parameters.cArgs != 1 || !parameters.rgvarg)
        return DISP_E_BADPARAMCOUNT;
    // The new value may come unnamed or named DISPID_PROPERTYPUT; another name is refused.
    if (parameters.cNamedArgs > 1
        || (parameters.cNamedArgs == 1
            && (!parameters.rgdispidNamedArgs || parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)))
        return DISP_E_PARAMNOTFOUND;
    // Converts into a local variant, so the caller's argument is unchanged: the text "700" given
    // for Weight arrives as the VT_I2 700.
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT changed = VariantChangeType(&converted, &parameters.rgvarg[0], 0, member.type);
    if (FAILED(changed)) {
        if (argumentError)
            *argumentError = 0;
        return changed;
    }
    const HRESULT put = putFontProperty(font, member.dispid, converted);
    // Frees the text a converted name holds, once the setter has returned.
    VariantClear(&converted);
    return put;
}

} // namespace

HRESULT GetFontDispatchIds(LPOLESTR* names, UINT count, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_POINTER;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    for (const FontDispatchMember& member : fontDispatchMembers) {
        if (SameDispatchName(names[0], member.name))
            ids[0] = member.dispid;
    }
    // Properties have no parameters to name, so asking for more than one name fails, yet ids[0] is
    // still filled: Size with one extra name gives 2 and -1.
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT InvokeFontProperty(IFont& font, DISPID dispid, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    UINT* argumentError)
{
    const FontDispatchMember* member = findFontDispatchMember(dispid);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    const DISPPARAMS none{};
    // Null parameters count as no arguments: a get goes on, a put fails with DISP_E_BADPARAMCOUNT.
    const DISPPARAMS& given = parameters ? *parameters : none;
    // Put is tested first, so a call carrying both the put and get flags is a put.
    if (flags & DISPATCH_PROPERTYPUT)
        return invokeFontPut(font, *member, given, argumentError);
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    if (given.cArgs != 0)
        return DISP_E_BADPARAMCOUNT;
    if (!result)
        return S_OK;
    VARIANT value;
    VariantInit(&value);
    // For Name this holds a new string. Its ownership passes to the caller with the copy into
    // *result, so the local variant must not be cleared afterwards.
    const HRESULT got = getFontProperty(font, dispid, value);
    if (FAILED(got))
        return got;
    *result = value;
    return S_OK;
}

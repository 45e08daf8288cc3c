/*
 * Small helpers with which the in-memory objects copy texts and flags across the interface and
 * compare names.
 */
#include "engines/queryengine/memory/MemoryObject.h"

// Passes the length explicitly, so a terminator inside the text is kept; TextOf, in contrast,
// stops at the first one.
HRESULT HandOutText(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::u16string TextOf(LPCOLESTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

HRESULT HandOutFlag(bool flag, VARIANT_BOOL* out)
{
    if (!out)
        return E_POINTER;
    *out = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    // Only A to Z are folded, by the fixed distance of 32, so the result does not depend on a
    // locale; accented letters must match exactly.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

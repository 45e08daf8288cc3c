#include "foundation/text/LocaleText.h"

#include "platform/nls/Locale.h"

#include <vector>

LCID GetUserDefaultLocaleId()
{
    return LOCALE_USER_DEFAULT;
}

bool GetLocaleString(LCTYPE kind, CString& text, LCID locale)
{
    int size = GetLocaleInfoW(locale, kind, nullptr, 0);
    if (size <= 0)
        return false;
    std::vector<char16_t> buffer(static_cast<size_t>(size));
    int length = GetLocaleInfoW(locale, kind, buffer.data(), size);
    if (length <= 0)
        return false;
    text = CString(buffer.data(), length - 1);
    return true;
}

bool GetUserLocaleString(LCTYPE kind, CString& text)
{
    return GetLocaleString(kind, text, GetUserDefaultLocaleId());
}

bool GetLanguageAbbreviation(CString& text, LCID locale)
{
    return GetLocaleString(LOCALE_SABBREVLANGNAME, text, locale);
}

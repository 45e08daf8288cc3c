#pragma once
// Locale texts by the platform's LCTYPE numbers (platform/nls/LocaleInfo.h).
#include "platform/mfc/core/CString.h"
#include "platform/nls/LocaleInfo.h"

// The user's default locale: 1024 (LOCALE_USER_DEFAULT), resolved by the
// locale functions at each call.
LCID GetUserDefaultLocaleId();
// The locale datum of `kind` for `locale`; false, with `text` unchanged, when
// the locale or the kind is unknown.
bool GetLocaleString(LCTYPE kind, CString& text, LCID locale);
// GetLocaleString for the user's default locale.
bool GetUserLocaleString(LCTYPE kind, CString& text);
// The abbreviated language name ("ENU", "DEU") of `locale`.
bool GetLanguageAbbreviation(CString& text, LCID locale);

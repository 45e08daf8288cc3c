#pragma once
// Digit substitution: which digits a locale shows for the ASCII digits of a
// text, recorded once from the locale data and applied to the control and
// state that itemising takes.
//
// The kind comes from the locale's language: Arabic shows its digits by
// context, Persian, Urdu, Pashto and Dari always in their national digits,
// every other language (and any locale whose native digits are 0-9) never
// substitutes. The traditional kind is applied as the contextual one, since
// both pick the digits from the preceding text.
#include "platform/uniscribe/ScriptTypes.h"

// Records the digit substitution of a locale (LOCALE_USER_DEFAULT and the
// other default ids resolved): the nominal language is English, the
// substitute language the locale's primary language. E_INVALIDARG for a null
// record or a locale without locale data.
[[nodiscard]] HRESULT ScriptRecordDigitSubstitution(LCID locale, SCRIPT_DIGITSUBSTITUTE* substitute);

// Sets the control's default language and contextual-digits flag and the
// state's digit-substitute flag from a record (the user default locale's when
// substitute is null). E_INVALIDARG for a null control or state or an
// unknown kind.
[[nodiscard]] HRESULT ScriptApplyDigitSubstitution(const SCRIPT_DIGITSUBSTITUTE* substitute, SCRIPT_CONTROL* control,
                                                   SCRIPT_STATE* state);

namespace usp {

// The zero of a language's native digits ('0' when they are ASCII or the
// language has no locale data). Answers are kept per language.
char16_t nativeDigitZero(LANGID language);

} // namespace usp

/*
 * Derives a digit substitution record from locale data and translates its kind into the flags used
 * for itemising. Recording and the per-language zero both rest on nativeDigitsOf, whose empty
 * result means that no usable digits were found. Applying needs no earlier recording, since a null
 * record is filled from the user's default locale on the spot. The zeros are kept in a
 * process-wide map behind a mutex.
 */
#include "platform/uniscribe/DigitSubstitution.h"

#include "platform/nls/Locale.h"
#include "platform/nls/LocaleInfo.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>

namespace {

constexpr LANGID languageEnglish = 0x09;
constexpr LANGID languageArabic = 0x01;
// Persian, Urdu, Pashto, Dari.
constexpr LANGID nationalDigitLanguages[] = {0x29, 0x20, 0x63, 0x8C};

DWORD substitutionKindOf(LANGID language)
{
    if (language == languageArabic)
        return SCRIPT_DIGITSUBSTITUTE_CONTEXT;
    if (std::find(std::begin(nationalDigitLanguages), std::end(nationalDigitLanguages), language) !=
        std::end(nationalDigitLanguages))
        return SCRIPT_DIGITSUBSTITUTE_NATIONAL;
    return SCRIPT_DIGITSUBSTITUTE_NONE;
}

// The native digits of a locale; empty when it has no locale data.
std::u16string nativeDigitsOf(LCID locale)
{
    char16_t digits[16] = {};
    int length = GetLocaleInfoW(locale, LOCALE_SNATIVEDIGITS, digits, static_cast<int>(std::size(digits)));
    // The length includes the terminating null, so 11 means ten digits of one UTF-16 unit each.
    // Anything else, including the 0 of a failed call, gives the empty string.
    if (length != 11)
        return {};
    return std::u16string(digits, 10);
}

} // namespace

HRESULT ScriptRecordDigitSubstitution(LCID locale, SCRIPT_DIGITSUBSTITUTE* substitute)
{
    if (!substitute)
        return E_INVALIDARG;
    LCID resolved = ResolveLocale(locale);
    std::u16string digits = nativeDigitsOf(resolved);
    if (digits.empty())
        return E_INVALIDARG;
    LANGID language = PRIMARYLANGID(LANGIDFROMLCID(resolved));
    *substitute = SCRIPT_DIGITSUBSTITUTE{};
    substitute->NominalLanguage = languageEnglish;
    substitute->SubstituteLanguage = language;
    // The digits are looked at before the language: an Arabic locale whose native digits are 0-9
    // records NONE, not CONTEXT.
    substitute->DigitSubstitute = digits[0] == u'0' ? SCRIPT_DIGITSUBSTITUTE_NONE : substitutionKindOf(language);
    return S_OK;
}

HRESULT ScriptApplyDigitSubstitution(const SCRIPT_DIGITSUBSTITUTE* substitute, SCRIPT_CONTROL* control,
                                     SCRIPT_STATE* state)
{
    if (!control || !state)
        return E_INVALIDARG;
    // Declared outside the branch below because `substitute` may point to it until the function
    // returns.
    SCRIPT_DIGITSUBSTITUTE recorded;
    if (!substitute) {
        if (HRESULT result = ScriptRecordDigitSubstitution(LOCALE_USER_DEFAULT, &recorded); FAILED(result))
            return result;
        substitute = &recorded;
    }
    switch (substitute->DigitSubstitute) {
    case SCRIPT_DIGITSUBSTITUTE_CONTEXT:
    case SCRIPT_DIGITSUBSTITUTE_TRADITIONAL:
        control->fContextDigits = 1;
        state->fDigitSubstitute = 1;
        break;
    case SCRIPT_DIGITSUBSTITUTE_NONE:
        control->fContextDigits = 0;
        state->fDigitSubstitute = 0;
        break;
    case SCRIPT_DIGITSUBSTITUTE_NATIONAL:
        control->fContextDigits = 0;
        state->fDigitSubstitute = 1;
        break;
    // An unknown kind leaves before `control` or `state` has been changed.
    default:
        return E_INVALIDARG;
    }
    control->uDefaultLanguage = substitute->SubstituteLanguage;
    return S_OK;
}

namespace usp {

char16_t nativeDigitZero(LANGID language)
{
    static std::mutex lock;
    static std::map<LANGID, char16_t> zeros;
    // Held during the locale lookup too, so threads asking for the same new language look it up
    // once.
    std::lock_guard<std::mutex> guard(lock);
    auto found = zeros.find(language);
    if (found != zeros.end())
        return found->second;
    // A language id without sublanguage stands for its default sublanguage.
    std::u16string digits = language == 0 ? std::u16string() : nativeDigitsOf(language);
    char16_t zero = digits.empty() ? u'0' : digits[0];
    // The '0' fallback is stored as well, so a language without locale data is not looked up
    // again.
    zeros.emplace(language, zero);
    return zero;
}

} // namespace usp

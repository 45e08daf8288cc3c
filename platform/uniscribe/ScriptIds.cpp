#include "platform/uniscribe/ScriptIds.h"

#include "platform/uniscribe/ScriptTypes.h"

#include <unicode/uscript.h>

#include <algorithm>
#include <iterator>

namespace usp {

namespace {

// The digit sets that locales name as their native digits.
constexpr char16_t digitZeros[] = {
    0x0660, // Arabic-Indic
    0x06F0, // extended Arabic-Indic (Persian, Urdu)
    0x07C0, // N'Ko
    0x0966, // Devanagari
    0x09E6, // Bengali
    0x0A66, // Gurmukhi
    0x0AE6, // Gujarati
    0x0B66, // Oriya
    0x0BE6, // Tamil
    0x0C66, // Telugu
    0x0CE6, // Kannada
    0x0D66, // Malayalam
    0x0E50, // Thai
    0x0ED0, // Lao
    0x0F20, // Tibetan
    0x1040, // Myanmar
    0x17E0, // Khmer
    0x1810, // Mongolian
};

// Scripts whose text is shown one glyph per character with the font's own
// widths, as the device context's text functions show it.
constexpr UScriptCode plainScripts[] = {
    USCRIPT_COMMON,   USCRIPT_INHERITED, USCRIPT_LATIN,    USCRIPT_GREEK,    USCRIPT_CYRILLIC,
    USCRIPT_ARMENIAN, USCRIPT_GEORGIAN,  USCRIPT_HAN,      USCRIPT_HIRAGANA, USCRIPT_KATAKANA,
    USCRIPT_BOPOMOFO, USCRIPT_CHEROKEE,  USCRIPT_ETHIOPIC, USCRIPT_YI,
};

} // namespace

WORD scriptIdOfUnicodeScript(int32_t icuScript)
{
    if (icuScript < 0 || icuScript >= static_cast<int32_t>(digitScriptBase) - 1)
        return static_cast<WORD>(USCRIPT_COMMON + 1);
    return static_cast<WORD>(icuScript + 1);
}

int32_t unicodeScriptOfId(WORD id)
{
    if (id == SCRIPT_UNDEFINED)
        return -1;
    if (char16_t zero = nativeZeroOf(id)) {
        UErrorCode status = U_ZERO_ERROR;
        return uscript_getScript(zero, &status);
    }
    if (id >= digitScriptBase || id - 1 >= USCRIPT_CODE_LIMIT)
        return -1;
    return id - 1;
}

WORD digitScriptId(char16_t nativeZero)
{
    const char16_t* found = std::find(std::begin(digitZeros), std::end(digitZeros), nativeZero);
    if (found == std::end(digitZeros))
        return SCRIPT_UNDEFINED;
    return static_cast<WORD>(digitScriptBase + (found - std::begin(digitZeros)));
}

char16_t nativeZeroOf(WORD id)
{
    if (id < digitScriptBase || id - digitScriptBase >= static_cast<int>(std::size(digitZeros)))
        return 0;
    return digitZeros[id - digitScriptBase];
}

bool isComplexScript(WORD id)
{
    int32_t script = unicodeScriptOfId(id);
    if (script < 0)
        return false;
    return std::find(std::begin(plainScripts), std::end(plainScripts), script) == std::end(plainScripts);
}

} // namespace usp

/*
 * Classifies single code points and decides whether a mask position takes them, once while the
 * user types and again when a value is validated. Both deciders switch on the placeholder and
 * share the digit, letter, blank and case helpers, which keep no state.
 */
#include "widgets/masks/MaskCharacters.h"

#include "platform/base/WinTypes.h"
#include "platform/nls/CharacterTypes.h"

#include <unicode/uchar.h>

bool MaskIsDigit(char32_t ch)
{
    return ch >= U'0' && ch <= U'9';
}

bool MaskIsLetter(char32_t ch)
{
    // The macro turns the character's one category into a single bit, so one AND tests all letter
    // and mark categories together.
    const auto categories = static_cast<uint32_t>(U_GET_GC_MASK(static_cast<UChar32>(ch)));
    return (categories & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool MaskIsBlank(char32_t ch)
{
    // The call below reads one UTF-16 unit. Without this test U+10020 would be cut to U+0020 and
    // pass as a space.
    if (ch > 0xFFFF)
        return false;
    // The platform's space class, as the plain edits see it.
    const auto unit = static_cast<WCHAR>(ch);
    WORD types = 0;
    return GetStringTypeW(CT_CTYPE1, &unit, 1, &types) && (types & C1_SPACE);
}

char32_t MaskToCase(char32_t ch, MaskCase letterCase)
{
    const auto point = static_cast<UChar32>(ch);
    switch (letterCase) {
    case MaskCase::Upper:
        // The simple mapping gives one code point for one, so a position never grows: `ß` stays
        // `ß`.
        return static_cast<char32_t>(u_toupper(point));
    case MaskCase::Lower:
        return static_cast<char32_t>(u_tolower(point));
    default:
        return ch;
    }
}

bool MaskInRequiredCase(char32_t ch, MaskCase letterCase)
{
    return !MaskIsLetter(ch) || MaskToCase(ch, letterCase) == ch;
}

bool MaskTypingAccepts(char32_t placeholder, char32_t ch)
{
    switch (placeholder) {
    case U'0':
        return MaskIsDigit(ch);
    case U'9':
        return MaskIsDigit(ch) || MaskIsBlank(ch);
    case U'#':
        return MaskIsDigit(ch) || MaskIsBlank(ch) || ch == U'+' || ch == U'-';
    case U'L':
    case U'?':
        return MaskIsLetter(ch);
    case U'A':
    case U'a':
        return MaskIsLetter(ch) || MaskIsDigit(ch);
    default:
        // `&` and `C` take any character.
        return true;
    }
}

bool MaskValidationAccepts(char32_t placeholder, char32_t ch, MaskCase letterCase, bool strict, char32_t prompt)
{
    const bool empty = MaskIsBlank(ch) || ch == prompt;
    // The case counts here, unlike in typing: in an Upper position `b` fails at `L` and `B`
    // passes.
    const bool letter = MaskIsLetter(ch) && MaskInRequiredCase(ch, letterCase);
    switch (placeholder) {
    case U'0':
        return MaskIsDigit(ch) || (!strict && empty);
    case U'9':
        return MaskIsDigit(ch) || empty;
    case U'#':
        return MaskIsDigit(ch) || empty || ch == U'+' || ch == U'-';
    case U'L':
        return letter || (!strict && empty);
    case U'?':
        return letter || empty;
    case U'A':
        return letter || MaskIsDigit(ch) || (!strict && empty);
    case U'a':
        return letter || MaskIsDigit(ch) || empty;
    case U'&':
        // A blank is a character of its own here, even when strict.
        return (ch != prompt && MaskInRequiredCase(ch, letterCase)) || MaskIsBlank(ch) || (!strict && ch == prompt);
    default:
        // `C`
        return MaskInRequiredCase(ch, letterCase);
    }
}

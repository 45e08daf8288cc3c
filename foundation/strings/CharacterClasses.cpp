/*
 * Sorts single UTF-16 units into classes. The letter, blank and printable tests mask the class
 * word that GetCharType fetches from the platform, while the digit, tab and line-break tests
 * compare code values and need no query. The helpers that take a pointer accept null.
 */
#include "foundation/strings/CharacterClasses.h"

#include "platform/nls/CharNext.h"
#include "platform/nls/CharacterTypes.h"

uint16_t GetCharType(char16_t ch)
{
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &ch, 1, &type))
        return 0;
    return type;
}

bool IsAlphaChar(char16_t ch)
{
    return (GetCharType(ch) & C1_ALPHA) != 0;
}

bool IsAlnumChar(char16_t ch)
{
    return (GetCharType(ch) & (C1_ALPHA | C1_DIGIT)) != 0;
}

bool IsBlankChar(char16_t ch)
{
    return (GetCharType(ch) & C1_BLANK) != 0;
}

bool IsPrintableChar(char16_t ch)
{
    uint16_t type = GetCharType(ch);
    // A failed query gives 0, which has no control bit either, so the first test keeps such a unit
    // from counting as printable.
    return type != 0 && (type & C1_CNTRL) == 0;
}

bool IsAsciiDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool IsTabChar(char16_t ch)
{
    return ch == 9;
}

bool IsLineBreakChar(char16_t ch)
{
    return ch == 13 || ch == 10;
}

bool IsAllBlank(const char16_t* text)
{
    if (!text)
        return true;
    for (const char16_t* p = text; *p; p = CharNextW(p))
        if (!IsBlankChar(*p))
            return false;
    return true;
}

bool IsNonEmpty(const char16_t* text)
{
    return text && *text != 0;
}

int32_t LineBreakLength(const char16_t* position)
{
    if (!position || !IsLineBreakChar(position[0]))
        return 0;
    // The terminator is no break, so reading the next unit stays in the text.
    char16_t other = position[0] == 13 ? 10 : 13;
    return position[1] == other ? 2 : 1;
}

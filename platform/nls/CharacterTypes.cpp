/*
 * Sorts UTF-16 units into the CT_CTYPE1 classes using ICU's general categories. classOf builds the
 * whole class word for one unit; GetStringTypeW stores these words for a text, and the IsChar
 * functions each test bits of a single word. Nothing is cached, and no locale takes part.
 */
#include "platform/nls/CharacterTypes.h"

#include "platform/nls/NlsErrors.h"

#include <unicode/uchar.h>

namespace {

constexpr uint32_t mask(UCharCategory category)
{
    return U_MASK(category);
}

constexpr uint32_t letterMask = U_GC_L_MASK;
constexpr uint32_t markMask = U_GC_M_MASK;
constexpr uint32_t punctMask = U_GC_P_MASK | U_GC_S_MASK;

bool isHexDigit(char16_t ch)
{
    auto within = [ch](char16_t first, char16_t last) { return ch >= first && ch <= last; };
    return within(u'0', u'9') || within(u'A', u'F') || within(u'a', u'f') || within(0xFF10, 0xFF19) ||
        within(0xFF21, 0xFF26) || within(0xFF41, 0xFF46);
}

WORD classOf(char16_t ch)
{
    if (ch >= 0xD800 && ch <= 0xDFFF)
        return C1_DEFINED;
    UCharCategory category = static_cast<UCharCategory>(u_charType(ch));
    if (category == U_UNASSIGNED)
        return 0;
    // The category becomes one bit, so a single test can cover several categories. The classes add
    // up: "A" gets upper, xdigit, alpha and defined, 0x0381, and a tab gets space, cntrl, blank
    // and defined, 0x0268.
    uint32_t bit = mask(category);
    WORD type = C1_DEFINED;
    if (bit & (mask(U_UPPERCASE_LETTER) | mask(U_TITLECASE_LETTER)))
        type |= C1_UPPER;
    if (bit & mask(U_LOWERCASE_LETTER))
        type |= C1_LOWER;
    if (bit & mask(U_DECIMAL_DIGIT_NUMBER))
        type |= C1_DIGIT;
    if ((ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || u_isUWhiteSpace(ch))
        type |= C1_SPACE;
    if (bit & punctMask)
        type |= C1_PUNCT;
    if (bit & mask(U_CONTROL_CHAR))
        type |= C1_CNTRL;
    if (ch == 0x09 || (bit & mask(U_SPACE_SEPARATOR)))
        type |= C1_BLANK;
    if (isHexDigit(ch))
        type |= C1_XDIGIT;
    if (bit & (letterMask | markMask))
        type |= C1_ALPHA;
    return type;
}

} // namespace

BOOL GetStringTypeW(DWORD infoType, LPCWSTR text, int count, WORD* types)
{
    if (infoType != CT_CTYPE1) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    if (!text || !types || count == 0) {
        SetLastError(nls::errorInvalidParameter);
        return FALSE;
    }
    if (count < 0) {
        size_t i = 0;
        // The test comes after the store, so the terminator is classed too. The text "A" writes
        // two words, 0x0381 and then 0x0220 (cntrl and defined) for the terminator.
        do
            types[i] = classOf(text[i]);
        while (text[i++] != 0);
        return TRUE;
    }
    for (int i = 0; i < count; ++i)
        types[i] = classOf(text[i]);
    return TRUE;
}

BOOL GetStringTypeExW(LCID, DWORD infoType, LPCWSTR text, int count, WORD* types)
{
    return GetStringTypeW(infoType, text, count, types);
}

BOOL IsCharUpperW(WCHAR ch)
{
    return (classOf(ch) & C1_UPPER) ? TRUE : FALSE;
}

BOOL IsCharLowerW(WCHAR ch)
{
    return (classOf(ch) & C1_LOWER) ? TRUE : FALSE;
}

BOOL IsCharAlphaW(WCHAR ch)
{
    return (classOf(ch) & C1_ALPHA) ? TRUE : FALSE;
}

BOOL IsCharAlphaNumericW(WCHAR ch)
{
    // Alpha includes combining marks, so a lone accent mark counts as alphanumeric here.
    return (classOf(ch) & (C1_ALPHA | C1_DIGIT)) ? TRUE : FALSE;
}

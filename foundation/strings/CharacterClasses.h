#pragma once
// Character classes of one UTF-16 unit, from the platform's CT_CTYPE1 class
// word: alpha 0x100, digit 0x04, space 0x08, control 0x20, blank 0x40. A
// failed class query counts as a character of no class.
#include <cstdint>

// The 16-bit CT_CTYPE1 class word of `ch`; 0 when the query fails.
uint16_t GetCharType(char16_t ch);

bool IsAlphaChar(char16_t ch);
// Alpha or digit.
bool IsAlnumChar(char16_t ch);
// Space, tab and the other blank characters; carriage return and line feed
// are not blank.
bool IsBlankChar(char16_t ch);
// Of some class, and not a control character.
bool IsPrintableChar(char16_t ch);
// '0' to '9' only, unlike the digit class.
bool IsAsciiDigit(char16_t ch);
bool IsTabChar(char16_t ch);
// Carriage return or line feed.
bool IsLineBreakChar(char16_t ch);

// Every character of the terminated `text` is blank; true for an empty (or
// null) text.
bool IsAllBlank(const char16_t* text);
// The first unit is not the terminator; false for null.
bool IsNonEmpty(const char16_t* text);

// The units of the line break at `position`: 0 when the unit there is
// neither a carriage return nor a line feed, 2 for a carriage return and
// line feed in either order, otherwise 1 (two carriage returns are two
// breaks). 0 for null.
int32_t LineBreakLength(const char16_t* position);

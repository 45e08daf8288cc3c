#pragma once
// Numbers to and from text with a chosen decimal character, independent of
// the process's C locale. DecimalExponent and RoundTo15Digits are in
// foundation/strings/DecimalRounding.h.
#include "foundation/strings/DecimalRounding.h"

#include <cstdint>
#include <memory>

// The first character of the user locale's decimal separator, read each
// time; '.' when the locale gives none.
char16_t UserDecimalChar();

// Optional leading blanks, an optional '-', decimal digits with at most one
// `decimalChar` among them. The value read up to the first character that
// does not fit is returned; `valid` (when given) is 1 only when a digit was
// seen and nothing stopped the reading, so a '+', an exponent, a group
// separator or a trailing blank make the text invalid. Null and empty texts
// give 0, not valid.
double StringToDouble(const char16_t* text, char16_t decimalChar, int16_t* valid = nullptr);
double StringToDoubleWithDot(const char16_t* text, int16_t* valid = nullptr);
// With the first character of the user locale's decimal separator, '.'
// when it cannot be read.
double StringToDoubleLocale(const char16_t* text, int16_t* valid = nullptr);

// Leading white space, an optional sign, decimal digits up to the first
// other character; 0 when there are none. Values beyond 32 bits saturate.
int32_t StringToInt(const char16_t* text);

// "%.*f" (fixed) or "%.*g" of the value as in the C locale, the first '.'
// replaced by `decimalChar`; a negative precision is 6. Null when the text
// would pass 99 characters or memory runs out. Released by the pointer.
std::unique_ptr<char16_t[]> FormatDouble(double value, int32_t precision, bool fixed, char16_t decimalChar);
std::unique_ptr<char16_t[]> FormatDoubleWithDot(double value, int32_t precision, bool fixed);
std::unique_ptr<char16_t[]> FormatDoubleLocale(double value, int32_t precision, bool fixed);

// The value right-aligned in `width` ("%<width>d"; a negative width aligns
// left); null when the text would pass 7 characters or memory runs out.
std::unique_ptr<char16_t[]> FormatIntWithWidth(int16_t value, int32_t width);

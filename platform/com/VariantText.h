#pragma once
// The texts of automation values in the neutral locale: numbers, currency
// amounts, booleans and dates, written and read back.
#include "platform/com/Variant.h"

#include <string>
#include <string_view>

// A decimal number as read: value = digits x 10^exponent, digits without
// leading or trailing zeros (empty for zero).
struct DecimalText {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
};

// Reads [blanks][sign]digits[.digits][(e|E)[sign]digits][blanks]; false
// when the text is not such a number.
bool ParseDecimalText(std::u16string_view text, DecimalText& number);
// The number times 10^scale rounded to a whole number, half to even, as
// sign and magnitude; false when the magnitude exceeds 64 bits.
bool RoundDecimalText(const DecimalText& number, int scale, bool& negative, uint64_t& magnitude);
// The nearest double; DISP_E_OVERFLOW beyond the double range.
HRESULT DecimalTextToDouble(const DecimalText& number, double& value);

// "True" or "False" in any case, with blanks around; false otherwise.
bool ParseBooleanText(std::u16string_view text, bool& value);

// Reals with up to `digits` significant digits (15 for doubles, 7 for
// floats), an exponent only for very large or small magnitudes: 0.5,
// 123456789012345, 1E+15, 1E-05.
std::u16string FormatRealText(double value, int digits);
std::u16string FormatIntegerText(bool negative, uint64_t magnitude);
// The amount with up to four decimals, trailing zeros dropped.
std::u16string FormatCurrencyText(const CY& amount);

// "M/D/YYYY", followed by " h:mm:ss AM" (or PM) when the time is not
// midnight; a date on the zero day is its time alone. DISP_E_OVERFLOW for
// a date out of range.
HRESULT FormatDateText(DATE date, std::u16string& text);
// Reads "M/D/YYYY" (or a two-digit year, 30..99 being 19xx and 00..29
// 20xx), "YYYY-MM-DD", either optionally followed by a time, or a time
// alone: "h:mm[:ss]" of 24 hours or "h:mm[:ss] AM|PM". Blanks around are
// allowed. DISP_E_TYPEMISMATCH for anything else or an invalid date.
HRESULT ParseDateText(std::u16string_view text, DATE& date);

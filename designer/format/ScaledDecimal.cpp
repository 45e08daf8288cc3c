/*
 * Reads a typed decimal number into whole digits, a count of decimals and a sign, so that it can
 * be scaled by a fraction in integer arithmetic. "2.5" becomes digits 25 and decimals 1. The
 * conversions divide by that power of ten and apply the sign last.
 */
#include "designer/format/ScaledDecimal.h"

namespace {

constexpr int32_t scaledDecimalMostDigits = 12;

bool isScaledDecimalBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

int64_t scaledDecimalPower(int32_t decimals)
{
    int64_t power = 1;
    for (int32_t i = 0; i < decimals; ++i)
        power *= 10;
    return power;
}

} // namespace

bool ScaledDecimal::parse(const CString& text, char16_t decimalChar)
{
    const char16_t* begin = text.GetString();
    const char16_t* end = begin + text.GetLength();
    while (begin < end && isScaledDecimalBlank(*begin))
        ++begin;
    while (end > begin && isScaledDecimalBlank(end[-1]))
        --end;
    bool minus = false;
    if (begin < end && (*begin == u'-' || *begin == u'+'))
        minus = *begin++ == u'-';
    int64_t read = 0;
    int32_t count = 0;
    int32_t after = 0;
    bool separator = false;
    for (; begin < end; ++begin) {
        if (*begin == decimalChar && !separator) {
            separator = true;
            continue;
        }
        // Leading zeros count towards the 12 digits too. A second separator fails the digit test.
        if (*begin < u'0' || *begin > u'9' || ++count > scaledDecimalMostDigits)
            return false;
        read = read * 10 + (*begin - u'0');
        if (separator)
            ++after;
    }
    if (count == 0)
        return false;
    // Members are written only after the whole text is accepted, so a refused text keeps the old
    // value. "-0" is stored as not negative.
    digits = read;
    decimals = after;
    negative = minus && read != 0;
    return true;
}

int64_t ScaledDecimal::truncated(int64_t numerator, int64_t denominator) const
{
    const int64_t divisor = scaledDecimalPower(decimals) * denominator;
    const int64_t magnitude = digits * numerator / divisor;
    return negative ? -magnitude : magnitude;
}

int64_t ScaledDecimal::rounded(int64_t numerator, int64_t denominator) const
{
    const int64_t divisor = scaledDecimalPower(decimals) * denominator;
    // Adding half the divisor rounds halves away from zero: 2.5 gives (50 + 10) / 20 = 3, and -2.5
    // gives -3. This needs a positive denominator.
    const int64_t magnitude = (digits * numerator * 2 + divisor) / (divisor * 2);
    return negative ? -magnitude : magnitude;
}

double ScaledDecimal::value() const
{
    const double magnitude = static_cast<double>(digits) / static_cast<double>(scaledDecimalPower(decimals));
    return negative ? -magnitude : magnitude;
}

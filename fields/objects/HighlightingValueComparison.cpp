// How two highlighting constants compare: numbers to 15 significant digits,
// so that amounts that differ only by the binary rounding of a calculation
// count as equal; texts by the locale without trailing blanks.
#include "fields/objects/HighlightingValue.h"

#include "foundation/strings/TextComparison.h"

#include <cmath>

namespace {

// Each compareWith casts the other value to its own class and reduces the pair to -1, 0 or 1. The
// cast is unchecked, so the class codes must have been matched beforehand. Numbers and currency
// amounts pass through RoundHighlightingNumber first, while dates, times and booleans compare as
// integers. None of these methods changes either value.
constexpr DWORD HighlightingIgnoreCaseFlag = 1;
constexpr int32_t HighlightingLocaleLess = 1;
constexpr int32_t HighlightingLocaleEqual = 2;

int32_t compareHighlightingNumbers(double left, double right)
{
    const double first = RoundHighlightingNumber(left);
    const double second = RoundHighlightingNumber(right);
    if (first == second)
        return 0;
    return first < second ? -1 : 1;
}

template <typename Number> int32_t compareHighlightingIntegers(Number left, Number right)
{
    if (left == right)
        return 0;
    return left < right ? -1 : 1;
}

// Dates and times compare as the signed integers they are (the empty date
// -1 first).
int32_t compareHighlightingWords(uint32_t left, uint32_t right)
{
    return compareHighlightingIntegers(static_cast<int32_t>(left), static_cast<int32_t>(right));
}

// The callers have checked the class; the other value is of this one.
template <typename Value> const Value& highlightingSameClass(const HighlightingValue& other)
{
    return static_cast<const Value&>(other);
}

} // namespace

double RoundHighlightingNumber(double value)
{
    if (value == 0 || std::isnan(value) || std::isinf(value))
        return value;
    const double magnitude = std::fabs(value);
    // Moves the first significant digit to the 15th place before the point. 123456 has a log10 of
    // about 5.09, so the scale is 10 to the 9th, and digits beyond the 15th fall after the point,
    // where floor drops them.
    const double scale = std::pow(10.0, 14 - std::floor(std::log10(magnitude)));
    // For tiny magnitudes the power overflows: 1e-300 would need 10 to the 314th. Such a value is
    // returned unrounded, not turned into infinity or not-a-number.
    if (!std::isfinite(scale))
        return value;
    const double rounded = std::floor(magnitude * scale + 0.5) / scale;
    return value < 0 ? -rounded : rounded;
}

int32_t HighlightingStringValue::compareWith(const HighlightingValue& other) const
{
    CString first = text;
    CString second = highlightingSameClass<HighlightingStringValue>(other).text;
    // The trimming works on copies, so the stored texts keep their blanks. Leading blanks still
    // count.
    first.TrimRight();
    second.TrimRight();
    // The flag of this value alone decides; that of the other value is not looked at.
    const DWORD flags = caseSensitive ? 0 : HighlightingIgnoreCaseFlag;
    const int32_t answer = LocaleCompareStrings(flags, first.GetString(), first.GetLength(), second.GetString(),
        second.GetLength());
    if (answer == HighlightingLocaleEqual)
        return 0;
    return answer == HighlightingLocaleLess ? -1 : 1;
}

int32_t HighlightingNumberValue::compareWith(const HighlightingValue& other) const
{
    return compareHighlightingNumbers(number, highlightingSameClass<HighlightingNumberValue>(other).number);
}

int32_t HighlightingCurrencyValue::compareWith(const HighlightingValue& other) const
{
    return compareHighlightingNumbers(number, highlightingSameClass<HighlightingCurrencyValue>(other).number);
}

int32_t HighlightingBooleanValue::compareWith(const HighlightingValue& other) const
{
    // Any non-zero word counts as true, so 1 and 5 are equal, and false comes before true.
    return compareHighlightingIntegers(truth != 0, highlightingSameClass<HighlightingBooleanValue>(other).truth != 0);
}

int32_t HighlightingDateTimeValue::compareWith(const HighlightingValue& other) const
{
    const auto& right = highlightingSameClass<HighlightingDateTimeValue>(other);
    // The time matters only between equal dates.
    if (const int32_t byDate = compareHighlightingWords(date, right.date))
        return byDate;
    return compareHighlightingWords(time, right.time);
}

int32_t HighlightingDateValue::compareWith(const HighlightingValue& other) const
{
    return compareHighlightingWords(date, highlightingSameClass<HighlightingDateValue>(other).date);
}

int32_t HighlightingTimeValue::compareWith(const HighlightingValue& other) const
{
    return compareHighlightingWords(time, highlightingSameClass<HighlightingTimeValue>(other).time);
}

// How two highlighting constants compare: numbers to 15 significant digits,
// so that amounts that differ only by the binary rounding of a calculation
// count as equal; texts by the locale without trailing blanks.
#include "fields/objects/HighlightingItemList.h"

#include "foundation/strings/TextComparison.h"

#include <cmath>

namespace {

constexpr DWORD HighlightingIgnoreCaseFlag = 1;
constexpr int32_t HighlightingLocaleLess = 1;
constexpr int32_t HighlightingLocaleEqual = 2;

// -1, 0 or 1 of the texts without trailing white space, by the locale.
int32_t compareHighlightingTexts(const RDHighlightingValue& left, const RDHighlightingValue& right)
{
    CString first = left.text;
    CString second = right.text;
    first.TrimRight();
    second.TrimRight();
    const DWORD flags = left.caseSensitive ? 0 : HighlightingIgnoreCaseFlag;
    const int32_t answer = LocaleCompare(flags, first.GetString(), first.GetLength(), second.GetString(),
        second.GetLength());
    if (answer == HighlightingLocaleEqual)
        return 0;
    return answer == HighlightingLocaleLess ? -1 : 1;
}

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

// -1, 0 or 1 of two values of one kind.
int32_t compareHighlightingValues(const RDHighlightingValue& left, const RDHighlightingValue& right)
{
    switch (left.kind) {
    case RDHighlightingValue::StringTag:
        return compareHighlightingTexts(left, right);
    case RDHighlightingValue::NumberTag:
    case RDHighlightingValue::CurrencyTag:
        return compareHighlightingNumbers(left.number, right.number);
    case RDHighlightingValue::BooleanTag:
        return compareHighlightingIntegers(left.truth != 0, right.truth != 0);
    case RDHighlightingValue::DateTag:
        return compareHighlightingIntegers(static_cast<int32_t>(left.date), static_cast<int32_t>(right.date));
    case RDHighlightingValue::TimeTag:
        return compareHighlightingIntegers(static_cast<int32_t>(left.time), static_cast<int32_t>(right.time));
    case RDHighlightingValue::DateTimeTag:
        if (const int32_t byDate =
                compareHighlightingIntegers(static_cast<int32_t>(left.date), static_cast<int32_t>(right.date)))
            return byDate;
        return compareHighlightingIntegers(static_cast<int32_t>(left.time), static_cast<int32_t>(right.time));
    default:
        return 0;
    }
}

} // namespace

double RoundHighlightingNumber(double value)
{
    if (value == 0 || std::isnan(value) || std::isinf(value))
        return value;
    const double magnitude = std::fabs(value);
    const double scale = std::pow(10.0, 14 - std::floor(std::log10(magnitude)));
    if (!std::isfinite(scale))
        return value;
    const double rounded = std::floor(magnitude * scale + 0.5) / scale;
    return value < 0 ? -rounded : rounded;
}

bool RDHighlightingValue::isEqual(const RDHighlightingValue& other) const
{
    return kind == other.kind && compareHighlightingValues(*this, other) == 0;
}

bool RDHighlightingValue::isLessThan(const RDHighlightingValue& other) const
{
    return compareHighlightingValues(*this, other) < 0;
}

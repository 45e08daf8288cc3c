/*
 * Defines how two values are ordered, for the functions that look for duplicates, extremes or
 * deciding ranges. Plain values go through compareScalars; ranges are normalised first and
 * compared end by end with the same scalar rules. Each comparison returns false when the two have
 * no common order, and callers must test that before they use the order value.
 */
#include "formula/functions/arrays/FLElementOrder.h"

#include "foundation/strings/DecimalRounding.h"
#include "foundation/strings/TextComparison.h"
#include "report/formulas/FLFormulaInterface.h"

namespace {

// Needs only operator< and yields 0 when neither side is smaller.
template <typename T> int elementOrderOf(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumericElement(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency || kind == FLEvalKind::Integer;
}

// Integers hold whole units and the other numeric kinds hundredths, so an integer 5 becomes 500
// and equals a number stored as 500. Rounding to 15 digits lets amounts that differ only by
// floating-point noise compare as equal.
double comparableAmount(const FLEvalValue& value)
{
    return value.kind == FLEvalKind::Integer ? value.integer * 100.0 : RoundTo15Digits(value.amount);
}

bool isDatedElement(uint32_t kind)
{
    return kind == FLEvalKind::Date || kind == FLEvalKind::DateTime;
}

bool compareScalars(const FLEvalValue& left, const FLEvalValue& right, bool caseSensitive, int& order)
{
    if (isNumericElement(left.kind) && isNumericElement(right.kind)) {
        order = elementOrderOf(comparableAmount(left), comparableAmount(right));
        return true;
    }
    // A date and a date-time meet at the date's midnight.
    if (isDatedElement(left.kind) && isDatedElement(right.kind)) {
        // The time of a plain Date is not read; 0 takes its place, so a Date sorts before a
        // DateTime at 08:00 on the same day.
        const uint32_t leftTime = left.kind == FLEvalKind::Date ? 0 : left.time;
        const uint32_t rightTime = right.kind == FLEvalKind::Date ? 0 : right.time;
        order = left.date != right.date ? elementOrderOf(left.date, right.date) : elementOrderOf(leftTime, rightTime);
        return true;
    }
    // From here on only equal kinds compare: a Time against a DateTime, or a string against a
    // number, has no order.
    if (left.kind != right.kind)
        return false;
    switch (left.kind) {
    case FLEvalKind::Boolean:
        // Testing against 0 first makes all nonzero values the same true.
        order = elementOrderOf(left.boolean != 0, right.boolean != 0);
        return true;
    case FLEvalKind::Time:
        order = elementOrderOf(left.time, right.time);
        return true;
    case FLEvalKind::String: {
        const int32_t compared = caseSensitive ? CompareStrings(left.text, right.text)
                                               : CompareStringsNoCase(left.text, right.text);
        // -2 is handled as a failed comparison; passed on as an order it would read as "less".
        if (compared == -2)
            return false;
        order = compared;
        return true;
    }
    default:
        return false;
    }
}

// Ends compare as bounds do; a missing end stands below (lower ends) or
// above (upper ends) every present one.
bool compareEnds(const FLEvalValue* left, bool leftPresent, const FLEvalValue* right, bool rightPresent,
                 bool missingIsHighest, bool caseSensitive, int& order)
{
    // Presence is decided before the pointers are looked at, so two missing ends are equal. With
    // upper ends, a missing left end against a present right one gives 1, the left being higher.
    if (!leftPresent || !rightPresent) {
        const int missingSide = missingIsHighest ? 1 : -1;
        order = leftPresent == rightPresent ? 0 : (leftPresent ? -missingSide : missingSide);
        return true;
    }
    // An end flagged as present but with a null pointer has no order.
    return left && right && compareScalars(*left, *right, caseSensitive, order);
}

} // namespace

bool ComparesCaseSensitively(const FLFunctionCall& call)
{
    FLFormulaInterface* environment = call.getEnvironment();
    return environment && environment->isCaseSensitive();
}

FLRangeEnds NormalizedEnds(const FLEvalValue& range, bool caseSensitive)
{
    FLRangeEnds ends;
    ends.lower = range.lower;
    ends.upper = range.upper;
    ends.hasLower = range.hasLowerBound();
    ends.hasUpper = range.hasUpperBound();
    ends.lowerIncluded = (range.flags & FLRangeFlag::LowerIncluded) != 0;
    ends.upperIncluded = (range.flags & FLRangeFlag::UpperIncluded) != 0;
    int order = 0;
    // Bounds that cannot be compared stay as stored. A range from 10 (included) to 3 (excluded)
    // becomes 3 (excluded) to 10 (included); the presence flags need no exchange, since both are
    // true here.
    if (ends.hasLower && ends.hasUpper && ends.lower && ends.upper &&
        compareScalars(*ends.lower, *ends.upper, caseSensitive, order) && order > 0) {
        std::swap(ends.lower, ends.upper);
        std::swap(ends.lowerIncluded, ends.upperIncluded);
    }
    return ends;
}

bool CompareRangeEnds(const FLEvalValue& left, const FLEvalValue& right, bool upperEnds, bool caseSensitive,
                      int& order)
{
    if (left.kind != FLEvalKind::Range || right.kind != FLEvalKind::Range)
        return false;
    // Both sides are normalised so that a range stored backwards is weighed by its real lower or
    // upper end.
    const FLRangeEnds a = NormalizedEnds(left, caseSensitive);
    const FLRangeEnds b = NormalizedEnds(right, caseSensitive);
    if (upperEnds)
        return compareEnds(a.upper, a.hasUpper, b.upper, b.hasUpper, true, caseSensitive, order);
    return compareEnds(a.lower, a.hasLower, b.lower, b.hasLower, false, caseSensitive, order);
}

bool CompareElements(const FLEvalValue& left, const FLEvalValue& right, bool caseSensitive, int& order)
{
    if (left.kind != FLEvalKind::Range && right.kind != FLEvalKind::Range)
        return compareScalars(left, right, caseSensitive, order);
    // A range against a plain value fails here, because both sides must be ranges.
    if (!CompareRangeEnds(left, right, false, caseSensitive, order))
        return false;
    if (order == 0 && !CompareRangeEnds(left, right, true, caseSensitive, order))
        return false;
    // Ranges with equal ends but different flags, such as one that excludes its upper end, thus
    // stay distinct.
    if (order == 0)
        order = elementOrderOf(left.flags, right.flags);
    return true;
}

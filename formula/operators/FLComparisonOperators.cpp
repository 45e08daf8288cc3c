/*
 * Evaluates the comparison opcodes on numbers, moments, strings, ranges and arrays.
 * ApplyComparison first reduces the opcode to a Relation, then chooses a path by that relation and
 * by whether an operand is a range. The range and array paths come back to compareScalars for
 * single values, so rounding, trailing spaces and null moments are treated alike throughout. Kinds
 * must be checked before compareScalars runs, because it looks mainly at the left one. Mismatched
 * operands raise BadFormulaCode through the pool.
 */
#include "formula/operators/FLComparisonOperators.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/operators/FLValueConversions.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "platform/nls/CaseMapping.h"
#include "platform/nls/StringComparison.h"

#include <string>

namespace {

// An opcode names both a relation and an operand kind; only the relation is kept here, and the
// kinds are taken from the values themselves.
enum class Relation { Equal, Below, Above, In, InArray, InRangeArray, Like, LikeAny, StartsWith, StartsWithAny, InString };

bool relationOf(uint8_t opcode, Relation& relation)
{
    switch (opcode) {
    case opEqualNumber:
    case opEqualCurrency:
    case opEqualBoolean:
    case opEqualDate:
    case opEqualTime:
    case opEqualDateTime:
    case opEqualString:
        relation = Relation::Equal;
        return true;
    case opLike:
        relation = Relation::Like;
        return true;
    case opLikeAny:
        relation = Relation::LikeAny;
        return true;
    case opStartsWith:
        relation = Relation::StartsWith;
        return true;
    case opStartsWithAny:
        relation = Relation::StartsWithAny;
        return true;
    case opInString:
        relation = Relation::InString;
        return true;
    default:
        break;
    }
    // These tests rely on the opcodes of one relation being numbered in one unbroken run. An
    // opcode inserted inside a run takes on that run's relation.
    if (opcode >= opLessNumber && opcode <= opBelowStringRange) {
        relation = Relation::Below;
        return true;
    }
    if (opcode >= opGreaterNumber && opcode <= opAboveStringRange) {
        relation = Relation::Above;
        return true;
    }
    if (opcode >= opInNumberRange && opcode <= opInStringRange) {
        relation = Relation::In;
        return true;
    }
    if (opcode >= opInNumberArray && opcode <= opInStringArray) {
        relation = Relation::InArray;
        return true;
    }
    if (opcode >= opInNumberRangeArray && opcode <= opInStringRangeArray) {
        relation = Relation::InRangeArray;
        return true;
    }
    return false;
}

bool isNumeric(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency || kind == FLEvalKind::Integer;
}

// Two values compare when their kinds agree; numbers of the three numeric
// kinds compare with each other, and a date with a date-time at midnight.
bool comparableKinds(uint32_t a, uint32_t b)
{
    // Equal kinds are not enough: they must also lie between Number and String, the span of the
    // single values.
    if (a == b)
        return a >= FLEvalKind::Number && a <= FLEvalKind::String;
    if (isNumeric(a) && isNumeric(b))
        return true;
    return (a == FLEvalKind::Date && b == FLEvalKind::DateTime) || (a == FLEvalKind::DateTime && b == FLEvalKind::Date);
}

int32_t trimmedLength(const CString& text)
{
    int32_t length = text.GetLength();
    // Only trailing spaces are dropped, not tabs or leading spaces: "ab  " has length 2, and a
    // text of spaces alone has length 0.
    while (length > 0 && text.GetString()[length - 1] == u' ')
        --length;
    return length;
}

template <typename T>
int order(T a, T b)
{
    // Uses nothing but "<", so it also orders flags, with false before true; the bound comparisons
    // below depend on that.
    return a < b ? -1 : (b < a ? 1 : 0);
}

double amountOf(const FLEvalValue& value)
{
    // An integer is scaled to hundredths to meet the other kinds: integer 5 becomes 500, equal to
    // the number 5.00.
    return value.kind == FLEvalKind::Integer ? static_cast<double>(value.integer) * 100.0 : value.amount;
}

// -1, 0 or 1; the kinds must be comparable.
int compareScalars(FLEvalValue& a, FLEvalValue& b, bool caseSensitive)
{
    // Testing a.kind is enough, since a comparable partner of a numeric value is numeric too. Both
    // sides are rounded before amountOf reads them, as the rounding takes effect in the operands
    // themselves.
    if (isNumeric(a.kind)) {
        RoundForComparison(a);
        RoundForComparison(b);
        return order(amountOf(a), amountOf(b));
    }
    switch (a.kind) {
    case FLEvalKind::Boolean:
        // Any non-zero value counts as true, so two true values stored as different numbers are
        // still equal. False sorts before true.
        return order(a.boolean != 0, b.boolean != 0);
    case FLEvalKind::Time:
        return order(static_cast<int32_t>(a.time), static_cast<int32_t>(b.time));
    case FLEvalKind::Date:
    case FLEvalKind::DateTime: {
        // Gives a plain date a time to compare with a date-time: 0, which is midnight, or -1 for a
        // null date, so that it sorts before midnight.
        const auto timeOf = [](const FLEvalValue& v) {
            if (v.kind == FLEvalKind::DateTime)
                return static_cast<int32_t>(v.time);
            return v.date == FLNullDateTimeWord ? -1 : 0;
        };
        // The time decides only between equal dates.
        const int byDate = order(static_cast<int32_t>(a.date), static_cast<int32_t>(b.date));
        return byDate != 0 ? byDate : order(timeOf(a), timeOf(b));
    }
    case FLEvalKind::String: {
        // Trailing spaces are left out of both lengths, so "ab" equals "ab  ". Case is ignored by
        // a flag to the locale's comparison, not by changing the texts.
        const int32_t result = LocaleCompareStrings(caseSensitive ? 0 : NORM_IGNORECASE, a.text.GetString(),
                                             trimmedLength(a.text), b.text.GetString(), trimmedLength(b.text));
        return result == CSTR_LESS_THAN ? -1 : (result == CSTR_GREATER_THAN ? 1 : 0);
    }
    default:
        return 0;
    }
}

uint32_t checkComparable(FLEvalValuePool& pool, const FLEvalValue& a, const FLEvalValue& b)
{
    return comparableKinds(a.kind, b.kind) ? Status::Ok : pool.raise(FormulaError::BadFormulaCode);
}

bool hasNeitherBound(const FLEvalValue& range)
{
    return !range.hasLowerBound() && !range.hasUpperBound();
}

// A range with neither bound stands for null here, so nothing is below it. A null moment is below
// any range with at least one bound, even one open at the bottom, which is why that test precedes
// the one for a lower bound.
bool valueBelowRange(FLEvalValue& value, FLEvalValue& range, bool caseSensitive)
{
    if (hasNeitherBound(range))
        return false;
    if (IsNullMoment(value))
        return true;
    if (!range.hasLowerBound())
        return false;
    const int c = compareScalars(value, *range.lower, caseSensitive);
    // With a lower bound of 5, the value 5 gives c = 0: it is not below the range if the bound is
    // included, and below it if the bound is excluded.
    return (range.flags & FLRangeFlag::LowerIncluded) ? c < 0 : c <= 0;
}

// Mirrors valueBelowRange with the null rule reversed: a null moment is above nothing, and any
// other value is above a range with neither bound.
bool valueAboveRange(FLEvalValue& value, FLEvalValue& range, bool caseSensitive)
{
    if (IsNullMoment(value))
        return false;
    if (hasNeitherBound(range))
        return true;
    if (!range.hasUpperBound())
        return false;
    const int c = compareScalars(value, *range.upper, caseSensitive);
    return (range.flags & FLRangeFlag::UpperIncluded) ? c > 0 : c >= 0;
}

bool valueInRange(FLEvalValue& value, FLEvalValue& range, bool caseSensitive)
{
    // A range with neither bound contains only null moments, and a null moment lies in no other
    // range. Both cases are settled before the bounds are compared.
    if (hasNeitherBound(range))
        return IsNullMoment(value);
    if (IsNullMoment(value))
        return false;
    return !valueBelowRange(value, range, caseSensitive) && !valueAboveRange(value, range, caseSensitive);
}

// Lower bounds in order: an absent one lowest; on equal values an
// included bound is lower.
int compareLowerBounds(FLEvalValue& a, FLEvalValue& b, bool caseSensitive)
{
    // If only `a` lacks the bound, false sorts before true and the result is -1; if both lack it,
    // they tie at 0.
    if (!a.hasLowerBound() || !b.hasLowerBound())
        return order(a.hasLowerBound(), b.hasLowerBound());
    const int c = compareScalars(*a.lower, *b.lower, caseSensitive);
    if (c != 0)
        return c;
    // The flag test is true for an excluded bound, which therefore sorts higher: a range that
    // starts just after 5 begins later than one that starts at 5.
    return order((a.flags & FLRangeFlag::LowerIncluded) == 0, (b.flags & FLRangeFlag::LowerIncluded) == 0);
}

// Upper bounds in order: an absent one highest; on equal values an
// included bound is higher.
int compareUpperBounds(FLEvalValue& a, FLEvalValue& b, bool caseSensitive)
{
    // The negation reverses the order used for lower bounds, so an absent upper bound gives 1
    // against a present one.
    if (!a.hasUpperBound() || !b.hasUpperBound())
        return order(!a.hasUpperBound(), !b.hasUpperBound());
    const int c = compareScalars(*a.upper, *b.upper, caseSensitive);
    if (c != 0)
        return c;
    return order((a.flags & FLRangeFlag::UpperIncluded) != 0, (b.flags & FLRangeFlag::UpperIncluded) != 0);
}

bool rangesEqual(FLEvalValue& a, FLEvalValue& b, bool caseSensitive)
{
    // Two ranges with neither bound are equal whatever their flags, so this comes before the flags
    // are compared. Otherwise a range that includes its upper end 10 differs from one that
    // excludes it.
    if (hasNeitherBound(a) && hasNeitherBound(b))
        return true;
    if (a.flags != b.flags)
        return false;
    if (a.hasLowerBound() && compareScalars(*a.lower, *b.lower, caseSensitive) != 0)
        return false;
    return !a.hasUpperBound() || compareScalars(*a.upper, *b.upper, caseSensitive) == 0;
}

bool wellFormedRange(const FLEvalValue& range)
{
    // Both bound values must be there even for a range open at one end, because callers read the
    // kind of `lower` before asking whether the range has a lower bound.
    return range.kind == FLEvalKind::Range && range.lower && range.upper;
}

uint32_t compareRanges(FLEvalValuePool& pool, Relation relation, FLEvalValue& left, FLEvalValue& right,
                       bool caseSensitive, bool& result)
{
    // Both sides must be ranges, so a range compared with a single value ends here, as does a
    // range tested for lying in another.
    if (!wellFormedRange(left) || !wellFormedRange(right) || relation == Relation::In)
        return pool.raise(FormulaError::BadFormulaCode);
    if (const uint32_t status = checkComparable(pool, *left.lower, *right.lower))
        return status;
    // Normalizing follows the kind check and comes before any bound is compared.
    NormalizeRange(left);
    NormalizeRange(right);
    switch (relation) {
    case Relation::Equal:
        result = rangesEqual(left, right, caseSensitive);
        break;
    case Relation::Below:
        // A left range with neither bound is below any range that has one. compareLowerBounds
        // alone would call it level with a range that merely lacks a lower bound.
        result = hasNeitherBound(left) ? !hasNeitherBound(right) : compareLowerBounds(left, right, caseSensitive) < 0;
        break;
    default:
        // Below looks at lower bounds and Above at upper bounds, so both can hold at once: 1 to 10
        // is below 5 to 8 because 1 < 5, and above it because 10 > 8.
        result = compareUpperBounds(left, right, caseSensitive) > 0;
        break;
    }
    return Status::Ok;
}

uint32_t relateToRange(FLEvalValuePool& pool, Relation relation, FLEvalValue& value, FLEvalValue& range,
                       bool caseSensitive, bool& result)
{
    if (!wellFormedRange(range))
        return pool.raise(FormulaError::BadFormulaCode);
    if (const uint32_t status = checkComparable(pool, value, *range.lower))
        return status;
    NormalizeRange(range);
    switch (relation) {
    case Relation::Below:
        result = valueBelowRange(value, range, caseSensitive);
        break;
    case Relation::Above:
        result = valueAboveRange(value, range, caseSensitive);
        break;
    case Relation::In:
        result = valueInRange(value, range, caseSensitive);
        break;
    // Equality between a single value and a range ends here as an error.
    default:
        return pool.raise(FormulaError::BadFormulaCode);
    }
    return Status::Ok;
}

std::u16string upperCased(const CString& text)
{
    // Works on a copy, since CharUpperBuffW changes its buffer in place.
    std::u16string copy = text.str();
    CharUpperBuffW(copy.data(), static_cast<DWORD>(copy.size()));
    return copy;
}

// Matches the whole text against a pattern in which "*" stands for any run of characters and "?"
// for exactly one, without recursion. Only the latest "*" is remembered, since a longer match for
// an earlier one could gain nothing. For "abcbd" and "a*bd", the "*" first takes nothing, "b"
// matches, "c" fails against "d", and retries let the "*" take "bc" before "bd" fits.
bool matchFrom(std::u16string_view text, std::u16string_view pattern)
{
    size_t t = 0;
    size_t p = 0;
    // Where the last "*" stood and the text position it matched up to.
    size_t starPattern = std::u16string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            char16_t wanted = pattern[p];
            size_t width = 1;
            bool any = wanted == u'?';
            // A backslash makes the next pattern character literal, so "\*" matches only a star
            // and uses up two pattern characters. A backslash at the very end has nothing to
            // escape and matches itself.
            if (wanted == u'\\' && p + 1 < pattern.size()) {
                wanted = pattern[p + 1];
                width = 2;
                any = false;
            }
            if (any || wanted == text[t]) {
                p += width;
                ++t;
                continue;
            }
        }
        // With no "*" behind it a mismatch is final. Otherwise the "*" takes one more text
        // character and matching resumes just after it; starText grows each time, so the loop
        // ends.
        if (starPattern == std::u16string_view::npos)
            return false;
        p = starPattern + 1;
        t = ++starText;
    }
    // Stars left over at the end can match nothing, so "ab" fits "ab**"; any other remainder, as
    // in "abc", means no match.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool elementKindMatches(uint32_t elementKind, uint32_t valueKind)
{
    // Narrower than comparableKinds: numeric kinds mix, but a date and a date-time do not match
    // here.
    return elementKind == valueKind || (isNumeric(elementKind) && isNumeric(valueKind));
}

uint32_t relateToArray(FLEvalValuePool& pool, Relation relation, FLEvalValue& value, FLEvalValue& array,
                       bool caseSensitive, bool& result)
{
    result = false;
    if (array.kind != FLEvalKind::Array)
        return pool.raise(FormulaError::BadFormulaCode);
    const bool ofRanges = relation == Relation::InRangeArray;
    // An empty array matches nothing and is no error, whatever the kind of the value, since its
    // element kind is not looked at.
    if (array.count == 0)
        return Status::Ok;
    const uint32_t elementKind = ofRanges ? array.elementRangeKind : array.elementKind;
    if ((ofRanges && array.elementKind != FLEvalKind::Range) || !elementKindMatches(elementKind, value.kind))
        return pool.raise(FormulaError::BadFormulaCode);
    // Stops at the first match, so elements after it are neither compared nor checked.
    for (uint16_t i = 0; i < array.count && !result; ++i) {
        FLEvalValue* element = array.elements[i];
        if (!element)
            return pool.raise(FormulaError::BadFormulaCode);
        switch (relation) {
        case Relation::InArray:
            if (!comparableKinds(value.kind, element->kind))
                return pool.raise(FormulaError::BadFormulaCode);
            result = compareScalars(value, *element, caseSensitive) == 0;
            break;
        case Relation::InRangeArray:
            if (const uint32_t status = relateToRange(pool, Relation::In, value, *element, caseSensitive, result))
                return status;
            break;
        case Relation::LikeAny:
            if (element->kind != FLEvalKind::String)
                return pool.raise(FormulaError::BadFormulaCode);
            result = MatchesLikePattern(value.text, element->text, caseSensitive);
            break;
        // Handles StartsWithAny, the one remaining relation that ApplyComparison passes on to this
        // function.
        default:
            if (element->kind != FLEvalKind::String)
                return pool.raise(FormulaError::BadFormulaCode);
            result = StringStartsWith(value.text.GetString(), element->text.GetString(), caseSensitive);
            break;
        }
    }
    return Status::Ok;
}

} // namespace

bool MatchesLikePattern(const CString& text, const CString& pattern, bool caseSensitive)
{
    if (caseSensitive)
        return matchFrom(text.view(), pattern.view());
    // Both sides are put in upper case by the same mapping, which leaves "*", "?" and the
    // backslash alone, so the wildcards keep their meaning.
    const std::u16string upperText = upperCased(text);
    const std::u16string upperPattern = upperCased(pattern);
    return matchFrom(upperText, upperPattern);
}

bool IsComparisonOpcode(uint8_t opcode)
{
    Relation relation;
    return relationOf(opcode, relation);
}

uint32_t ApplyComparison(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left, FLEvalValue& right,
                         bool caseSensitive, bool& result)
{
    // Set before any check, so the result is false when an error status is returned early.
    result = false;
    Relation relation;
    if (!relationOf(opcode, relation))
        return pool.raise(FormulaError::BadFormulaCode);
    const bool strings = left.kind == FLEvalKind::String && right.kind == FLEvalKind::String;
    switch (relation) {
    case Relation::Like:
        if (!strings)
            return pool.raise(FormulaError::BadFormulaCode);
        result = MatchesLikePattern(left.text, right.text, caseSensitive);
        return Status::Ok;
    case Relation::StartsWith:
        if (!strings)
            return pool.raise(FormulaError::BadFormulaCode);
        result = StringStartsWith(left.text.GetString(), right.text.GetString(), caseSensitive);
        return Status::Ok;
    case Relation::InString:
        if (!strings)
            return pool.raise(FormulaError::BadFormulaCode);
        // The left string is looked for inside the right one: "bc" is found in "abcd", and an
        // empty left string is found in any text.
        result = right.text.view().find(left.text.view()) != std::u16string_view::npos;
        return Status::Ok;
    case Relation::LikeAny:
    case Relation::StartsWithAny:
        if (left.kind != FLEvalKind::String)
            return pool.raise(FormulaError::BadFormulaCode);
        return relateToArray(pool, relation, left, right, caseSensitive, result);
    case Relation::InArray:
    case Relation::InRangeArray:
        return relateToArray(pool, relation, left, right, caseSensitive, result);
    default:
        break;
    }
    // The left side is tested first, so two ranges go to compareRanges, and relateToRange is
    // reached only with something other than a range on the left.
    if (left.kind == FLEvalKind::Range)
        return compareRanges(pool, relation, left, right, caseSensitive, result);
    if (right.kind == FLEvalKind::Range)
        return relateToRange(pool, relation, left, right, caseSensitive, result);
    // Membership needs a range on the right, so two single values cannot satisfy it. Past this
    // point the relation is Equal, Below or Above, the three that the last expression tells apart.
    if (relation == Relation::In)
        return pool.raise(FormulaError::BadFormulaCode);
    if (const uint32_t status = checkComparable(pool, left, right))
        return status;
    const int c = compareScalars(left, right, caseSensitive);
    result = relation == Relation::Equal ? c == 0 : (relation == Relation::Below ? c < 0 : c > 0);
    return Status::Ok;
}

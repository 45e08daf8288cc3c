/*
 * Turns a condition on one field, taken from a formula's parse tree, into a range (an operator
 * with its constants) and merges two ranges on one field under "and" or "or".
 * FieldRangeFromParseNode recognises the node and normalises the result. intersect and unite treat
 * nulls and patterns by rule; other ranges become sorted intervals through setOf and are written
 * back by rangeOfPositive or rangeOfNegated. When either answers false, no single range was made
 * and the object is unchanged. convertedForDateTime rewrites whole days as spans of date-times.
 */
#include "data/ranges/FieldRange.h"

#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/tree/FLParseTreeNode.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <optional>

namespace FieldRangeOperator {

// The pattern operators 17 to 24 count as pair operators although they compare with one text:
// patternRange stores each text twice, as start and end. getCount, isWellFormed, normalise and
// convertedForDateTime all rely on this answer to step through the values by two.
bool takesPairs(int32_t op)
{
    return op == Between || op == NotBetween || op == InRanges || op == NotInRanges || (op >= 17 && op <= 24);
}

bool takesNoValues(int32_t op)
{
    return op == IsNull || op == IsNotNull;
}

} // namespace FieldRangeOperator

namespace {

namespace Op = FieldRangeOperator;

constexpr int32_t TimeValueType = 10;
// The built-in function IsNull.
constexpr uint32_t IsNullFunction = 7;

// ---- values ----

FieldRangeValue made(FieldRangeValue::Kind kind, bool inclusive)
{
    FieldRangeValue value;
    value.kind = kind;
    value.inclusive = inclusive;
    return value;
}

// ---- sets of intervals ----
//
// A range on constants of one kind is a set of intervals of the values;
// intersection and union are worked on the sets and the result written
// back as the plainest range. An open low end is minus infinity, an open
// high end plus infinity.

struct Interval {
    // The inclusive flag of an end matters only while the end is a constant; the interval
    // functions below ignore it on an open end.
    FieldRangeValue low;
    FieldRangeValue high;
};
using IntervalSet = std::vector<Interval>;

// A set and whether the range is its complement.
struct SignedSet {
    IntervalSet set;
    // True when the range selects the values outside `set`. "<> 5" is the point 5 with this flag,
    // so two such ranges can be merged into one "not in" list without a detour through their
    // complements.
    bool negated = false;
};

// Gives a usable order only for two constants of one kind. Values that cannot be compared come out
// as 0, that is as equal, so callers must deal with open ends, fields and differing kinds first.
int order(const FieldRangeValue& a, const FieldRangeValue& b)
{
    int result = 0;
    CompareFieldRangeValues(a, b, result);
    return result;
}

// Which low end starts first: an included end before an excluded one of
// the same value.
int compareLows(const FieldRangeValue& a, const FieldRangeValue& b)
{
    // Two open lows tie and an open low comes before every constant, so `order` is reached here
    // with constants alone.
    if (a.isOpen() || b.isOpen())
        return a.isOpen() == b.isOpen() ? 0 : (a.isOpen() ? -1 : 1);
    if (const int result = order(a, b))
        return result;
    return a.inclusive == b.inclusive ? 0 : (a.inclusive ? -1 : 1);
}

// Which high end ends first: an excluded end before an included one.
int compareHighs(const FieldRangeValue& a, const FieldRangeValue& b)
{
    // The mirror of compareLows: an open high lies beyond every constant.
    if (a.isOpen() || b.isOpen())
        return a.isOpen() == b.isOpen() ? 0 : (a.isOpen() ? 1 : -1);
    if (const int result = order(a, b))
        return result;
    return a.inclusive == b.inclusive ? 0 : (a.inclusive ? 1 : -1);
}

bool isEmpty(const Interval& interval)
{
    // An interval with an open end always holds something. With equal ends both must be included:
    // 5 to 5 holds 5, but 5 to 5 (excluded) holds nothing.
    if (interval.low.isOpen() || interval.high.isOpen())
        return false;
    const int result = order(interval.low, interval.high);
    return result > 0 || (result == 0 && !(interval.low.inclusive && interval.high.inclusive));
}

bool isPoint(const Interval& interval)
{
    return !interval.low.isOpen() && !interval.high.isOpen() && interval.low.inclusive && interval.high.inclusive
        && order(interval.low, interval.high) == 0;
}

// Sorted, joined where intervals meet, empty ones dropped.
IntervalSet tidy(IntervalSet set)
{
    // Empty intervals go first, because the joining below takes it that a low end does not lie
    // beyond its own high end. After the sort by low end each interval needs comparing only with
    // the last joined one.
    std::erase_if(set, isEmpty);
    std::stable_sort(set.begin(), set.end(),
        [](const Interval& a, const Interval& b) { return compareLows(a.low, b.low) < 0; });
    IntervalSet joined;
    for (Interval& next : set) {
        if (!joined.empty()) {
            Interval& last = joined.back();
            bool meets = last.high.isOpen() || next.low.isOpen();
            if (!meets) {
                const int result = order(next.low, last.high);
                // Touching ends join when either side includes the shared value: 1 to 3 and 3
                // (excluded) to 5 become 1 to 5. With 3 excluded on both sides they stay two, as 3
                // belongs to neither. The points 1 and 2 do not meet, so a list of values stays a
                // list.
                meets = result < 0 || (result == 0 && (next.low.inclusive || last.high.inclusive));
            }
            if (meets) {
                // The high end may only grow: 1 to 9 followed by 2 to 3 must stay 1 to 9.
                if (compareHighs(next.high, last.high) > 0)
                    last.high = next.high;
                continue;
            }
        }
        joined.push_back(std::move(next));
    }
    return joined;
}

IntervalSet intersection(const IntervalSet& a, const IntervalSet& b)
{
    IntervalSet result;
    for (const Interval& x : a) {
        for (const Interval& y : b) {
            // The overlap of two intervals runs from the later low end to the earlier high end: 1
            // to 10 and 5 to 20 give 5 to 10. Intervals that do not overlap give a backwards or
            // empty one, which isEmpty drops.
            Interval both{compareLows(x.low, y.low) >= 0 ? x.low : y.low,
                compareHighs(x.high, y.high) <= 0 ? x.high : y.high};
            if (!isEmpty(both))
                result.push_back(std::move(both));
        }
    }
    return tidy(std::move(result));
}

IntervalSet unionOf(const IntervalSet& a, const IntervalSet& b)
{
    IntervalSet result = a;
    result.insert(result.end(), b.begin(), b.end());
    return tidy(std::move(result));
}

FieldRangeValue flipped(FieldRangeValue end)
{
    end.inclusive = !end.inclusive;
    return end;
}

IntervalSet complement(const IntervalSet& set)
{
    // Needs a tidy set, sorted and without overlaps, since it walks once from low to high and
    // collects the gaps. For 1 to 3 (excluded) and the point 5 the result is below 1, 3 to 5
    // (excluded) and above 5. An empty set gives the whole line.
    IntervalSet result;
    FieldRangeValue from = FieldRangeValue::open();
    bool reachesEnd = false;
    for (const Interval& interval : set) {
        if (!interval.low.isOpen()) {
            // A gap ends where the interval starts, with the flag turned round, so that the
            // boundary value belongs to exactly one of the two.
            Interval gap{from, flipped(interval.low)};
            if (!isEmpty(gap))
                result.push_back(std::move(gap));
        }
        if (interval.high.isOpen()) {
            // Nothing lies above an interval with an open high end, so the last gap must not be
            // added.
            reachesEnd = true;
            break;
        }
        from = flipped(interval.high);
    }
    if (!reachesEnd)
        result.push_back({from, FieldRangeValue::open()});
    return tidy(std::move(result));
}

// The set of a range on constants of one kind; none for a range on a
// field, of mixed kinds, of a pattern or null operator, or holding a
// backwards pair (a time range across midnight).
std::optional<SignedSet> setOf(const FieldRange& range)
{
    const std::vector<FieldRangeValue>& values = range.getValues();
    std::optional<FieldRangeValue::Kind> kind;
    for (const FieldRangeValue& value : values) {
        if (value.kind == FieldRangeValue::Field)
            return std::nullopt;
        // Open ends carry no kind, so the pair (5, open) still counts as a range of numbers.
        if (value.isOpen())
            continue;
        if (kind && *kind != value.kind)
            return std::nullopt;
        kind = value.kind;
    }
    // Texts are ordered by the database's collation and the report's
    // locale, neither known here: only lists of texts are worked on.
    const int32_t op = range.getOperator();
    if (kind == FieldRangeValue::String && op != Op::EqualTo && op != Op::NotEqualTo && op != Op::OneOf
        && op != Op::NoneOf)
        return std::nullopt;
    SignedSet result;
    const auto points = [&] {
        for (const FieldRangeValue& value : values) {
            if (value.isOpen())
                return false;
            FieldRangeValue end = value;
            // In a list the value itself is meant, whatever its own flag says; both ends have to
            // be included to make a point.
            end.inclusive = true;
            result.set.push_back({end, end});
        }
        return true;
    };
    const auto pairs = [&] {
        for (size_t at = 0; at + 1 < values.size(); at += 2) {
            Interval interval{values[at], values[at + 1]};
            // A backwards pair would be dropped by tidy as empty. A time range from 79200 to 21600
            // seconds (22:00 to 06:00) would then select nothing, so no set is given for it at
            // all.
            if (!interval.low.isOpen() && !interval.high.isOpen() && order(interval.low, interval.high) > 0)
                return false;
            result.set.push_back(std::move(interval));
        }
        return values.size() % 2 == 0;
    };
    // Whether the end is included follows from the operator, not from the flag stored with the
    // value. `high` tells that the constant closes the upper side, as in "< 5".
    const auto single = [&](bool high, bool inclusive) {
        if (values.size() != 1 || values[0].isOpen())
            return false;
        FieldRangeValue end = values[0];
        end.inclusive = inclusive;
        result.set.push_back(high ? Interval{FieldRangeValue::open(), end} : Interval{end, FieldRangeValue::open()});
        return true;
    };
    bool fits = false;
    switch (range.getOperator()) {
    case Op::EqualTo:
    case Op::OneOf:
        fits = points();
        break;
    case Op::NotEqualTo:
    case Op::NoneOf:
        result.negated = true;
        fits = points();
        break;
    case Op::LessThan:
        fits = single(true, false);
        break;
    case Op::LessOrEqual:
        fits = single(true, true);
        break;
    case Op::GreaterThan:
        fits = single(false, false);
        break;
    case Op::GreaterOrEqual:
        fits = single(false, true);
        break;
    case Op::Between:
    case Op::InRanges:
        fits = pairs();
        break;
    case Op::NotBetween:
    case Op::NotInRanges:
        result.negated = true;
        fits = pairs();
        break;
    case Op::IsNotNull:
        // The whole line stands for every value that is not null; rangeOfPositive writes it back
        // as IsNotNull.
        result.set.push_back({FieldRangeValue::open(), FieldRangeValue::open()});
        fits = values.empty();
        break;
    default:
        break;
    }
    if (!fits)
        return std::nullopt;
    // complement and both functions that write ranges back depend on a tidy set.
    result.set = tidy(std::move(result.set));
    return result;
}

// Whether two ranges compare constants of one kind (a range without
// constants fits any).
bool sameConstantKind(const FieldRange& a, const FieldRange& b)
{
    // setOf checks the kinds inside one range only. Across two ranges `order` would call constants
    // of different kinds equal, a Date and a DateTime for instance, so intersect and unite ask
    // here before they mix the sets.
    const auto kindOf = [](const FieldRange& range) {
        for (const FieldRangeValue& value : range.getValues())
            if (!value.isOpen())
                return value.kind;
        return FieldRangeValue::Open;
    };
    const FieldRangeValue::Kind x = kindOf(a);
    const FieldRangeValue::Kind y = kindOf(b);
    return x == FieldRangeValue::Open || y == FieldRangeValue::Open || x == y;
}

bool isWholeLine(const IntervalSet& set)
{
    return set.size() == 1 && set[0].low.isOpen() && set[0].high.isOpen();
}

void appendPair(std::vector<FieldRangeValue>& values, const Interval& interval)
{
    values.push_back(interval.low);
    values.push_back(interval.high);
}

// The plainest range selecting the values of `set`.
FieldRange rangeOfPositive(RDFieldDefinitionInterface* field, const IntervalSet& set)
{
    // No interval left means that nothing is selected. That is written as a one-of list without
    // values, which isNeverTrue recognises.
    if (set.empty())
        return FieldRange(field, Op::OneOf);
    if (isWholeLine(set))
        return FieldRange(field, Op::IsNotNull);
    std::vector<FieldRangeValue> values;
    // The order of the tests decides which form wins: points become "=" or a list before any
    // interval form is tried.
    if (std::all_of(set.begin(), set.end(), isPoint)) {
        for (const Interval& interval : set)
            values.push_back(interval.low);
        const int32_t op = values.size() == 1 ? Op::EqualTo : Op::OneOf;
        return FieldRange(field, op, std::move(values));
    }
    // Every value but a few: "<> v" or "not in (...)".
    if (set.size() > 1 && set.front().low.isOpen() && set.back().high.isOpen()) {
        // The set reaches infinity on both sides, so what lies outside may be points only: below 5
        // together with above 5 leaves the point 5, written "<> 5". Below 1 together with above 5
        // leaves a span, and the set goes on to become a list of ranges with open ends.
        const IntervalSet outside = complement(set);
        if (std::all_of(outside.begin(), outside.end(), isPoint)) {
            for (const Interval& interval : outside)
                values.push_back(interval.low);
            const int32_t op = values.size() == 1 ? Op::NotEqualTo : Op::NoneOf;
            return FieldRange(field, op, std::move(values));
        }
    }
    if (set.size() == 1) {
        const Interval& only = set[0];
        // The whole line was handled above, so a single interval has at most one open end here and
        // the other end is a constant.
        if (only.low.isOpen())
            return FieldRange(field, only.high.inclusive ? Op::LessOrEqual : Op::LessThan, {only.high});
        if (only.high.isOpen())
            return FieldRange(field, only.low.inclusive ? Op::GreaterOrEqual : Op::GreaterThan, {only.low});
        appendPair(values, only);
        return FieldRange(field, Op::Between, std::move(values));
    }
    for (const Interval& interval : set)
        appendPair(values, interval);
    return FieldRange(field, Op::InRanges, std::move(values));
}

// The plainest range selecting every value outside `set` (nulls never).
FieldRange rangeOfNegated(RDFieldDefinitionInterface* field, const IntervalSet& set)
{
    // Leaving out no value still leaves out nulls, hence "not null" and not a condition that
    // always holds.
    if (set.empty())
        return FieldRange(field, Op::IsNotNull);
    // The negated form is kept only when all intervals are closed by constants. Otherwise the
    // complement reads plainer: outside "up to 5" is "> 5".
    const bool bounded = std::none_of(set.begin(), set.end(),
        [](const Interval& interval) { return interval.low.isOpen() || interval.high.isOpen(); });
    if (!bounded)
        return rangeOfPositive(field, complement(set));
    std::vector<FieldRangeValue> values;
    if (std::all_of(set.begin(), set.end(), isPoint)) {
        for (const Interval& interval : set)
            values.push_back(interval.low);
        const int32_t op = values.size() == 1 ? Op::NotEqualTo : Op::NoneOf;
        return FieldRange(field, op, std::move(values));
    }
    for (const Interval& interval : set)
        appendPair(values, interval);
    const int32_t op = set.size() == 1 ? Op::NotBetween : Op::NotInRanges;
    return FieldRange(field, op, std::move(values));
}

// ---- pattern operators ----

// The family of a pattern operator (17 like, 21 starts with) and whether
// it is negated; 0 for another operator.
int32_t patternFamily(int32_t op, bool& negated)
{
    if (op < Op::Like || op > Op::StartsWithNoneOf)
        return 0;
    // Within 17 to 24 the even operators are the negated ones: 17 is like, 18 not like, 19 like
    // one of, 20 like none of, and the same four steps follow from 21 for starts with.
    negated = op % 2 == 0;
    return op <= Op::LikeNoneOf ? Op::Like : Op::StartsWith;
}

// The pairs of `a` followed by those of `b` not in `a`.
std::vector<FieldRangeValue> mergedPairs(const std::vector<FieldRangeValue>& a, const std::vector<FieldRangeValue>& b)
{
    std::vector<FieldRangeValue> values = a;
    for (size_t at = 0; at + 1 < b.size(); at += 2) {
        bool known = false;
        // Looks for the pair in `a` alone; a pair repeated inside `b` is left for normalise, which
        // both callers run afterwards.
        for (size_t in = 0; in + 1 < a.size() && !known; in += 2)
            known = a[in] == b[at] && a[in + 1] == b[at + 1];
        if (!known) {
            values.push_back(b[at]);
            values.push_back(b[at + 1]);
        }
    }
    return values;
}

// A pattern list of the family: one-of (negated: none-of).
int32_t patternListOperator(int32_t family, bool negated)
{
    // For like this gives 17 + 2 = 19, or 20 when negated; for starts with 23 and 24.
    return family + 2 + (negated ? 1 : 0);
}

// ---- parse nodes ----

bool fieldTypeTakes(int32_t fieldType, FieldRangeValue::Kind kind)
{
    // Keeps a constant from being compared with a field of another type, in which case the
    // condition gives no range. Dates and date-times each fit both types 9 and 15, so a plain date
    // may stand against a date-time field; convertedForDateTime deals with that case. Open ends
    // and fields fit any type.
    switch (kind) {
    case FieldRangeValue::Number:
        return fieldType >= 0 && fieldType <= RDFieldDefinitionInterface::CurrencyType;
    case FieldRangeValue::String:
        return fieldType == 11;
    case FieldRangeValue::Boolean:
        return fieldType == RDFieldDefinitionInterface::BooleanType;
    case FieldRangeValue::Date:
    case FieldRangeValue::DateTime:
        return fieldType == 9 || fieldType == 15;
    case FieldRangeValue::Time:
        return fieldType == TimeValueType;
    default:
        return true;
    }
}

// The field a node names, when a condition may be about it.
RDFieldDefinitionInterface* fieldOf(const FLParseTreeNode* node)
{
    if (!node || node->getKind() != NK_Field || !node->getField())
        return nullptr;
    return isSelectableField(node->getField(), true) ? node->getField() : nullptr;
}

bool constantOf(const FLParseTreeNode* node, FieldRangeValue& value)
{
    // Reads literal nodes and a minus sign before a number; anything that would have to be
    // computed gives false. `value` may have been overwritten even then, so it counts only after
    // true.
    if (!node)
        return false;
    switch (node->getKind()) {
    case NK_NumberConst:
    case NK_CurrencyConst:
        // Number and currency nodes hold hundredths, so 1250 becomes 12.5. Integer nodes hold the
        // value itself, as a signed word.
        value = FieldRangeValue::ofNumber(node->getNumber() / 100.0);
        return true;
    case NK_IntegerConst:
        value = FieldRangeValue::ofNumber(static_cast<int32_t>(node->getWord()));
        return true;
    case NK_StringConst:
        value = FieldRangeValue::ofString(node->getText());
        return true;
    case NK_BooleanConst:
        value = FieldRangeValue::ofBoolean(node->getBoolean() != 0);
        return true;
    case NK_DateConst:
        value = FieldRangeValue::ofDate(node->getWord());
        return true;
    case NK_TimeConst:
        value = FieldRangeValue::ofTime(node->getWord());
        return true;
    case NK_DateTimeConst:
        // A date-time whose first word has all bits set is not taken as a constant, so its
        // condition yields no range.
        if (node->getWord(0) == 0xFFFFFFFFu)
            return false;
        value = FieldRangeValue::ofDateTime(node->getWord(0), node->getWord(1));
        return true;
    case NK_Negate:
        // The recursion lets nested signs cancel: a double minus before 5 gives 5 again.
        if (!constantOf(node->getFirst(), value) || value.kind != FieldRangeValue::Number)
            return false;
        value.number = -value.number;
        return true;
    default:
        return false;
    }
}

// A constant or another field, fitting the field's type.
bool operandOf(const FLParseTreeNode* node, int32_t fieldType, FieldRangeValue& value)
{
    // A range that compares with another field can be formed, but setOf gives no set for it, so it
    // cannot be merged through intervals.
    if (RDFieldDefinitionInterface* other = fieldOf(node)) {
        value = FieldRangeValue::ofField(other);
        return true;
    }
    return constantOf(node, value) && fieldTypeTakes(fieldType, value.kind);
}

// The two ends of a range node or range constant.
bool rangeEndsOf(const FLParseTreeNode* node, int32_t fieldType, FieldRangeValue& low, FieldRangeValue& high)
{
    if (!node)
        return false;
    const uint32_t kind = node->getKind();
    const auto ends = [&](bool lowIncluded, bool highIncluded) {
        // Both ends must be constants of the same kind, which is why checking the low end against
        // the field's type is enough.
        if (!constantOf(node->getFirst(), low) || !constantOf(node->getSecond(), high)
            || !fieldTypeTakes(fieldType, low.kind) || low.kind != high.kind)
            return false;
        low.inclusive = lowIncluded;
        high.inclusive = highIncluded;
        return true;
    };
    // For "up to" and "up from" the node's one operand is the constant end, and the other side
    // becomes open.
    const auto oneEnd = [&](bool isHigh, bool included) {
        FieldRangeValue& end = isHigh ? high : low;
        if (!constantOf(node->getFirst(), end) || !fieldTypeTakes(fieldType, end.kind))
            return false;
        end.inclusive = included;
        (isHigh ? low : high) = FieldRangeValue::open();
        return true;
    };
    switch (kind) {
    case NK_RangeTo:
        return ends(true, true);
    case NK_RangeTo_ExclLow:
        return ends(false, true);
    case NK_RangeTo_ExclHigh:
        return ends(true, false);
    case NK_RangeTo_ExclBoth:
        return ends(false, false);
    case NK_UpTo:
        return oneEnd(true, true);
    case NK_UpTo_Excl:
        return oneEnd(true, false);
    case NK_UpFrom:
        return oneEnd(false, true);
    case NK_UpFrom_Excl:
        return oneEnd(false, false);
    default:
        break;
    }
    // The comparison relies on the range constants being numbered in one unbroken block from
    // number to string. A kind in that block without a case of its own below is read as a text
    // range.
    if (kind < NK_NumberRangeConst || kind > NK_StringRangeConst)
        return false;
    const uint8_t bounds = node->getBoundByte();
    switch (kind) {
    case NK_NumberRangeConst:
    case NK_CurrencyRangeConst:
        low = FieldRangeValue::ofNumber(node->getNumber(0) / 100.0);
        high = FieldRangeValue::ofNumber(node->getNumber(1) / 100.0);
        break;
    case NK_IntegerRangeConst:
        low = FieldRangeValue::ofNumber(static_cast<int32_t>(node->getWord(0)));
        high = FieldRangeValue::ofNumber(static_cast<int32_t>(node->getWord(1)));
        break;
    case NK_DateRangeConst:
        low = FieldRangeValue::ofDate(node->getWord(0));
        high = FieldRangeValue::ofDate(node->getWord(1));
        break;
    case NK_TimeRangeConst:
        low = FieldRangeValue::ofTime(node->getWord(0));
        high = FieldRangeValue::ofTime(node->getWord(1));
        break;
    case NK_DateTimeRangeConst:
        low = FieldRangeValue::ofDateTime(node->getWord(0), node->getWord(1));
        high = FieldRangeValue::ofDateTime(node->getWord(2), node->getWord(3));
        break;
    default:
        low = FieldRangeValue::ofString(node->getLowText());
        high = FieldRangeValue::ofString(node->getHighText());
        break;
    }
    if (!fieldTypeTakes(fieldType, low.kind))
        return false;
    // Bit 2 includes the low end and bit 1 the high end; bit 8 opens the low end and bit 4 the
    // high end. The open bits are applied last, because they replace the constant along with its
    // flag. A byte of 3 includes both ends; 6 includes the low end and leaves the high end open.
    low.inclusive = (bounds & 2) != 0;
    high.inclusive = (bounds & 1) != 0;
    if (bounds & 8)
        low = FieldRangeValue::open();
    if (bounds & 4)
        high = FieldRangeValue::open();
    return true;
}

// The elements of a list ("[a, b]" and its inner list cells); a node of
// another kind is its own one element.
void listElements(const FLParseTreeNode* node, std::vector<const FLParseTreeNode*>& elements)
{
    // An array node holding just one operand is a wrapper and is stepped over. List cells hold an
    // element first and the rest of the list second, and a rest that is no longer a cell is the
    // last element.
    if (node && node->getKind() == NK_Array && node->getFirst() && !node->getSecond())
        node = node->getFirst();
    while (node && node->getKind() == NK_List) {
        if (node->getFirst())
            elements.push_back(node->getFirst());
        node = node->getSecond();
    }
    if (node)
        elements.push_back(node);
}

// "field in ..." : a list of values, of ranges, or one range.
bool inRange(RDFieldDefinitionInterface* field, const FLParseTreeNode* set, FieldRange& range)
{
    const int32_t type = field->getValueType();
    std::vector<const FLParseTreeNode*> elements;
    listElements(set, elements);
    if (elements.empty())
        return false;
    std::vector<FieldRangeValue> values;
    FieldRangeValue low;
    FieldRangeValue high;
    // The first element decides how the whole list is read, and the others must follow: "in [1,
    // 2]" is a list of values, "in [1 to 3, 7 to 9]" a list of ranges, while "in [1, 7 to 9]"
    // gives no range. One range alone is also built as a list, which normalise later turns into
    // Between.
    if (rangeEndsOf(elements[0], type, low, high)) {
        for (const FLParseTreeNode* element : elements) {
            if (!rangeEndsOf(element, type, low, high))
                return false;
            values.push_back(low);
            values.push_back(high);
        }
        range = FieldRange(field, Op::InRanges, std::move(values));
        return true;
    }
    for (const FLParseTreeNode* element : elements) {
        FieldRangeValue value;
        if (!constantOf(element, value) || !fieldTypeTakes(type, value.kind))
            return false;
        values.push_back(value);
    }
    range = FieldRange(field, Op::OneOf, std::move(values));
    return true;
}

// "startsWith" and "like" with one text or a list of texts.
bool patternRange(RDFieldDefinitionInterface* field, const FLParseTreeNode* patterns, int32_t family,
    FieldRange& range)
{
    if (field->getValueType() != 11)
        return false;
    std::vector<const FLParseTreeNode*> elements;
    listElements(patterns, elements);
    std::vector<FieldRangeValue> values;
    for (const FLParseTreeNode* element : elements) {
        FieldRangeValue value;
        if (!constantOf(element, value) || value.kind != FieldRangeValue::String)
            return false;
        // Stored twice on purpose, since pattern operators work on pairs.
        values.push_back(value);
        values.push_back(value);
    }
    if (values.empty())
        return false;
    // Built as the one-of form even for a single text; normalise brings that back to the plain
    // operator, 19 to 17 for like.
    range = FieldRange(field, family + 2, std::move(values));
    return true;
}

// A comparison of a field: "field op value" or "value op field".
bool comparisonRange(const FLParseTreeNode& node, FieldRange& range)
{
    const uint32_t kind = node.getKind();
    RDFieldDefinitionInterface* field = fieldOf(node.getFirst());
    const FLParseTreeNode* other = node.getSecond();
    bool reversed = false;
    FieldRangeValue value;
    // The field is looked for on the left first, so with a field on both sides the left one is the
    // subject and the right one its value. If the left reading fails, the right side is tried as
    // the subject.
    if (!field || !operandOf(other, field->getValueType(), value)) {
        field = fieldOf(node.getSecond());
        other = node.getFirst();
        reversed = true;
        if (!field || !operandOf(other, field->getValueType(), value))
            return false;
    }
    int32_t op = Op::EqualTo;
    // With the sides swapped the direction turns too: "5 < field" means "field > 5". Equality
    // stays as it is.
    if (kind == NK_Less)
        op = reversed ? Op::GreaterThan : Op::LessThan;
    else if (kind == NK_Greater)
        op = reversed ? Op::LessThan : Op::GreaterThan;
    range = FieldRange(field, op, {value});
    return true;
}

bool positiveRange(const FLParseTreeNode& node, FieldRange& range)
{
    // Knows only conditions stated positively. "<>", "<=" and ">=" come about in
    // FieldRangeFromParseNode, by negating equal, greater and less; a "not" inside another "not"
    // ends in the default case and gives no range.
    switch (node.getKind()) {
    case NK_Equal:
    case NK_Less:
    case NK_Greater:
        return comparisonRange(node, range);
    case NK_In: {
        RDFieldDefinitionInterface* field = fieldOf(node.getFirst());
        return field && inRange(field, node.getSecond(), range);
    }
    case NK_StartsWith:
    case NK_Like: {
        RDFieldDefinitionInterface* field = fieldOf(node.getFirst());
        return field
            && patternRange(field, node.getSecond(), node.getKind() == NK_Like ? Op::Like : Op::StartsWith, range);
    }
    case NK_Call:
    case NK_IsNull: {
        const FLParseTreeNode* argument = node.getFirst();
        if (node.getKind() == NK_Call) {
            // IsNull(field) before compilation: the call of function 7.
            const FLParseTreeNode* name = node.getFirst();
            if (!name || name->getKind() != NK_FunctionName || name->getFunctionId() != IsNullFunction)
                return false;
            argument = node.getSecond();
            // The argument may come wrapped in a list cell. A second cell means more than one
            // argument, which is not the null test looked for.
            if (argument && argument->getKind() == NK_List) {
                if (argument->getSecond())
                    return false;
                argument = argument->getFirst();
            }
        }
        RDFieldDefinitionInterface* field = fieldOf(argument);
        if (!field)
            return false;
        range = FieldRange(field, Op::IsNull);
        return true;
    }
    default:
        return false;
    }
}

// The operator that holds where `op` does not (nulls aside).
int32_t negatedOperator(int32_t op)
{
    // The order operators are not numbered in neighbouring pairs, so they are named one by one.
    // The values can be kept as they are: "not (field < 5)" is "field >= 5" with the same 5. A
    // null satisfies neither of the two.
    switch (op) {
    case Op::LessThan:
        return Op::GreaterOrEqual;
    case Op::GreaterOrEqual:
        return Op::LessThan;
    case Op::GreaterThan:
        return Op::LessOrEqual;
    case Op::LessOrEqual:
        return Op::GreaterThan;
    case Op::IsNull:
        return Op::IsNotNull;
    case Op::IsNotNull:
        return Op::IsNull;
    default:
        // 1/2, 7/8, 9/10, 11/12, 17/18 ... 23/24.
        return op % 2 == 1 ? op + 1 : op - 1;
    }
}

} // namespace

// ---- FieldRangeValue ----

FieldRangeValue FieldRangeValue::open(bool inclusive)
{
    return made(Open, inclusive);
}

FieldRangeValue FieldRangeValue::ofNumber(double number, bool inclusive)
{
    FieldRangeValue value = made(Number, inclusive);
    value.number = number;
    return value;
}

FieldRangeValue FieldRangeValue::ofString(const CString& text, bool inclusive)
{
    FieldRangeValue value = made(String, inclusive);
    value.text = text;
    return value;
}

FieldRangeValue FieldRangeValue::ofBoolean(bool flag)
{
    FieldRangeValue value = made(Boolean, true);
    // The flag is kept in the first word, so the general comparison orders false before true.
    value.words[0] = flag ? 1 : 0;
    return value;
}

FieldRangeValue FieldRangeValue::ofDate(uint32_t day, bool inclusive)
{
    FieldRangeValue value = made(Date, inclusive);
    value.words[0] = day;
    return value;
}

FieldRangeValue FieldRangeValue::ofTime(uint32_t seconds, bool inclusive)
{
    FieldRangeValue value = made(Time, inclusive);
    value.words[0] = seconds;
    return value;
}

FieldRangeValue FieldRangeValue::ofDateTime(uint32_t day, uint32_t seconds, bool inclusive)
{
    FieldRangeValue value = made(DateTime, inclusive);
    value.words[0] = day;
    value.words[1] = seconds;
    return value;
}

FieldRangeValue FieldRangeValue::ofField(RDFieldDefinitionInterface* field)
{
    FieldRangeValue value = made(Field, true);
    value.field = field;
    return value;
}

// Compares the values without their inclusive flags, so "up to 5" and "below 5" have the same end
// value here. Two open ends are the same.
bool FieldRangeValue::sameValue(const FieldRangeValue& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Open:
        return true;
    case Field:
        return field == other.field;
    default: {
        int result = 0;
        return CompareFieldRangeValues(*this, other, result) && result == 0;
    }
    }
}

bool CompareFieldRangeValues(const FieldRangeValue& a, const FieldRangeValue& b, int& order)
{
    order = 0;
    // False means that the two have no order, and `order` is then 0. That holds for differing
    // kinds, open ends and fields, so a caller that needs to tell this from equality must look at
    // the result.
    if (a.kind != b.kind || a.isOpen() || a.kind == FieldRangeValue::Field)
        return false;
    const auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (a.kind) {
    case FieldRangeValue::Number:
        // A value unequal to itself is not a number (NaN) and cannot be ordered.
        if (a.number != a.number || b.number != b.number)
            return false;
        order = sign(a.number, b.number);
        return true;
    case FieldRangeValue::String: {
        const auto result = a.text <=> b.text;
        order = result < 0 ? -1 : (result > 0 ? 1 : 0);
        return true;
    }
    case FieldRangeValue::DateTime:
        // The day decides, and the seconds only within one day.
        order = a.words[0] != b.words[0] ? sign(a.words[0], b.words[0]) : sign(a.words[1], b.words[1]);
        return true;
    default:
        // Booleans, dates and times each fit in the first word.
        order = sign(a.words[0], b.words[0]);
        return true;
    }
}

// ---- FieldRange ----

FieldRange::FieldRange(RDFieldDefinitionInterface* field, int32_t op, std::vector<FieldRangeValue> values)
    : m_field(field), m_operator(op), m_values(std::move(values))
{
}

size_t FieldRange::getCount() const
{
    return Op::takesPairs(m_operator) ? m_values.size() / 2 : m_values.size();
}

bool FieldRange::isWellFormed() const
{
    if (m_operator < 1 || m_operator > Op::Last)
        return false;
    const size_t count = m_values.size();
    switch (m_operator) {
    case Op::EqualTo:
    case Op::NotEqualTo:
    case Op::LessThan:
    case Op::GreaterThan:
    case Op::GreaterOrEqual:
    case Op::LessOrEqual:
        return count == 1 && !m_values[0].isOpen();
    case Op::Between:
    case Op::NotBetween:
    case Op::StartsWith:
    case Op::NotStartsWith:
    case Op::Like:
    case Op::NotLike:
        return count == 2;
    case Op::IsNull:
    case Op::IsNotNull:
        return count == 0;
    default:
        // An empty list passes: rangeOfPositive writes such a list for a range that selects
        // nothing.
        return !Op::takesPairs(m_operator) || count % 2 == 0;
    }
}

bool FieldRange::isNeverTrue() const
{
    // Only the positive list operators select nothing when empty; an empty "none of" list excludes
    // nothing.
    return m_values.empty()
        && (m_operator == Op::OneOf || m_operator == Op::InRanges || m_operator == Op::StartsWithOneOf
            || m_operator == Op::LikeOneOf);
}

void FieldRange::normalise()
{
    const bool timeField = m_field && m_field->getValueType() == TimeValueType;
    if (Op::takesPairs(m_operator)) {
        std::vector<FieldRangeValue> pairs;
        for (size_t at = 0; at + 1 < m_values.size(); at += 2) {
            FieldRangeValue start = m_values[at];
            FieldRangeValue end = m_values[at + 1];
            int result = 0;
            // "10 to 5" becomes "5 to 10", each value taking its inclusive flag along. Pairs on a
            // time field stay as they are, since a backwards one means a range across midnight.
            // Pairs without an order, such as those with an open end, are not touched either.
            if (!timeField && CompareFieldRangeValues(start, end, result) && result > 0)
                std::swap(start, end);
            bool repeated = false;
            // Repeats are compared after the swap, so "10 to 5" and "5 to 10" with the same flags
            // count as one.
            for (size_t in = 0; in + 1 < pairs.size() && !repeated; in += 2)
                repeated = pairs[in] == start && pairs[in + 1] == end;
            if (!repeated) {
                pairs.push_back(std::move(start));
                pairs.push_back(std::move(end));
            }
        }
        m_values = std::move(pairs);
    } else if (m_operator == Op::OneOf || m_operator == Op::NoneOf) {
        std::vector<FieldRangeValue> values;
        for (FieldRangeValue& value : m_values)
            if (std::none_of(values.begin(), values.end(), [&](const FieldRangeValue& v) { return v == value; }))
                values.push_back(std::move(value));
        m_values = std::move(values);
    }
    // Must follow the removal of repeats: "in [3, 3]" is down to one value by now and becomes "=
    // 3". An empty list keeps its operator, because the single forms need a value.
    if (getCount() == 1) {
        switch (m_operator) {
        case Op::OneOf:
            m_operator = Op::EqualTo;
            break;
        case Op::NoneOf:
            m_operator = Op::NotEqualTo;
            break;
        case Op::InRanges:
            m_operator = Op::Between;
            break;
        case Op::NotInRanges:
            m_operator = Op::NotBetween;
            break;
        case Op::StartsWithOneOf:
        case Op::StartsWithNoneOf:
        case Op::LikeOneOf:
        case Op::LikeNoneOf:
            // The list operator lies two above its plain form: 19 goes to 17, 24 to 22.
            m_operator -= 2;
            break;
        default:
            break;
        }
    }
}

bool FieldRange::intersect(const FieldRange& other)
{
    if (m_field != other.m_field)
        return false;
    // Equal ranges are settled before anything else, which lets ranges through that have no
    // interval form, such as those on another field or on patterns.
    if (*this == other)
        return true;
    const int32_t a = m_operator;
    const int32_t b = other.m_operator;
    // Null against anything else selects nothing: every comparison and
    // pattern excludes nulls, which also makes "not null" redundant.
    if (a == Op::IsNull || b == Op::IsNull) {
        *this = FieldRange(m_field, Op::OneOf);
        return true;
    }
    // Nulls are ruled out on both sides by now, so "not null" adds nothing to the other range.
    if (b == Op::IsNotNull)
        return true;
    if (a == Op::IsNotNull) {
        *this = other;
        return true;
    }
    bool negatedA = false;
    bool negatedB = false;
    const int32_t familyA = patternFamily(a, negatedA);
    const int32_t familyB = patternFamily(b, negatedB);
    if (familyA || familyB) {
        // "not like x and not like y" is "like none of x, y".
        if (familyA != familyB || !negatedA || !negatedB)
            return false;
        m_values = mergedPairs(m_values, other.m_values);
        m_operator = patternListOperator(familyA, true);
        normalise();
        return true;
    }
    const std::optional<SignedSet> x = setOf(*this);
    const std::optional<SignedSet> y = setOf(other);
    if (!x || !y)
        return false;
    // setOf may have succeeded for both and the kinds still differ, as with "> 5" against a date.
    if (!sameConstantKind(*this, other))
        return false;
    FieldRange result;
    // With A and B as the sets, two negated ranges give all values outside A or B: "<> 1 and <> 2"
    // joins the points 1 and 2 and becomes "not in [1, 2]".
    if (!x->negated && !y->negated)
        result = rangeOfPositive(m_field, intersection(x->set, y->set));
    else if (x->negated && y->negated)
        result = rangeOfNegated(m_field, unionOf(x->set, y->set));
    else {
        const SignedSet& positive = x->negated ? *y : *x;
        const SignedSet& negative = x->negated ? *x : *y;
        // A negated range against a positive one cuts holes: "1 to 10" and "<> 5" gives 1 to 5
        // (excluded) and 5 (excluded) to 10, as a list of two ranges.
        result = rangeOfPositive(m_field, intersection(positive.set, complement(negative.set)));
    }
    *this = std::move(result);
    return true;
}

bool FieldRange::unite(const FieldRange& other, bool& alwaysTrue)
{
    // When this is set on return the range itself is unchanged and no longer describes the result,
    // so the caller must look at the flag before using it.
    alwaysTrue = false;
    if (m_field != other.m_field)
        return false;
    if (*this == other)
        return true;
    const int32_t a = m_operator;
    const int32_t b = other.m_operator;
    if ((a == Op::IsNull && b == Op::IsNotNull) || (a == Op::IsNotNull && b == Op::IsNull)) {
        alwaysTrue = true;
        return true;
    }
    // No single operator selects nulls together with some values, so "null or = 5" has to stay two
    // ranges.
    if (a == Op::IsNull || b == Op::IsNull)
        return false;
    // A range that selects nothing adds nothing to an "or", and the other one is the whole result.
    if (isNeverTrue()) {
        *this = other;
        return true;
    }
    if (other.isNeverTrue())
        return true;
    bool negatedA = false;
    bool negatedB = false;
    const int32_t familyA = patternFamily(a, negatedA);
    const int32_t familyB = patternFamily(b, negatedB);
    if (familyA || familyB) {
        // "like x or like y" is "like one of x, y"; a pattern or "not
        // null" is "not null".
        if (familyA && b == Op::IsNotNull) {
            *this = other;
            return true;
        }
        if (familyB && a == Op::IsNotNull)
            return true;
        // The reverse of intersect: under "or" only two patterns that are not negated can share a
        // list.
        if (familyA != familyB || negatedA || negatedB)
            return false;
        m_values = mergedPairs(m_values, other.m_values);
        m_operator = patternListOperator(familyA, false);
        normalise();
        return true;
    }
    const std::optional<SignedSet> x = setOf(*this);
    const std::optional<SignedSet> y = setOf(other);
    if (!x || !y)
        return false;
    if (!sameConstantKind(*this, other))
        return false;
    FieldRange result;
    if (!x->negated && !y->negated)
        result = rangeOfPositive(m_field, unionOf(x->set, y->set));
    else if (x->negated && y->negated)
        result = rangeOfNegated(m_field, intersection(x->set, y->set));
    else {
        const SignedSet& positive = x->negated ? *y : *x;
        const SignedSet& negative = x->negated ? *x : *y;
        // What the negated range leaves out shrinks by what the positive one lets in. For "not in
        // [1, 2] or = 2" the point 2 drops out and "<> 1" remains.
        result = rangeOfNegated(m_field, intersection(negative.set, complement(positive.set)));
    }
    *this = std::move(result);
    return true;
}

FieldRange FieldRange::convertedForDateTime() const
{
    FieldRange copy = *this;
    // Replaces a date by midnight of that day, or of the next day with `addDays` 1, and sets the
    // flag given. Values of other kinds, open ends included, pass through with their own flag.
    const auto midnight = [](FieldRangeValue value, uint32_t addDays, bool inclusive) {
        if (value.kind == FieldRangeValue::Date)
            value = FieldRangeValue::ofDateTime(value.words[0] + addDays, 0, inclusive);
        return value;
    };
    // One date among the values is enough for the rewriting; without any the copy is returned as
    // it is.
    const bool datesOnly = std::any_of(m_values.begin(), m_values.end(),
        [](const FieldRangeValue& value) { return value.kind == FieldRangeValue::Date; });
    if (!datesOnly)
        return copy;
    std::vector<FieldRangeValue> values;
    const auto wholeDays = [&](int32_t op) {
        for (const FieldRangeValue& value : m_values) {
            // A day becomes the span from its midnight to before the next: "= day 100" turns into
            // day 100 at 0 seconds included up to day 101 at 0 seconds excluded. Comparing with
            // midnight alone would miss the rest of the day.
            values.push_back(midnight(value, 0, true));
            values.push_back(midnight(value, 1, false));
        }
        copy = FieldRange(m_field, op, std::move(values));
    };
    switch (m_operator) {
    case Op::EqualTo:
    case Op::OneOf:
        wholeDays(Op::InRanges);
        break;
    case Op::NotEqualTo:
    case Op::NoneOf:
        wholeDays(Op::NotInRanges);
        break;
    case Op::LessOrEqual:
        // "Up to day 100" includes that whole day, hence before day 101. In the same way "after
        // day 100" starts at day 101. These cases read the first value unchecked and so need a
        // well-formed range.
        copy = FieldRange(m_field, Op::LessThan, {midnight(m_values[0], 1, false)});
        break;
    case Op::GreaterThan:
        copy = FieldRange(m_field, Op::GreaterOrEqual, {midnight(m_values[0], 1, true)});
        break;
    case Op::LessThan:
    case Op::GreaterOrEqual:
        copy = FieldRange(m_field, m_operator, {midnight(m_values[0], 0, m_operator == Op::GreaterOrEqual)});
        break;
    default:
        if (Op::takesPairs(m_operator)) {
            for (size_t at = 0; at + 1 < m_values.size(); at += 2) {
                const FieldRangeValue& start = m_values[at];
                const FieldRangeValue& end = m_values[at + 1];
                // An excluded start day is skipped whole, and an included end day counts whole:
                // day 100 to day 102, both included, runs from day 100 at midnight to before day
                // 103.
                values.push_back(midnight(start, start.inclusive ? 0 : 1, true));
                values.push_back(midnight(end, end.inclusive ? 1 : 0, false));
            }
            copy = FieldRange(m_field, m_operator, std::move(values));
        }
        break;
    }
    // Brings the lists made from single days back to the plain form, so "= day 100" ends up as
    // Between.
    copy.normalise();
    return copy;
}

bool FieldRangeFromParseNode(const FLParseTreeNode* node, FieldRange& range)
{
    if (!node)
        return false;
    FieldRange made;
    // One "not" is resolved here by exchanging the operator while the values stay. This has to
    // come before normalise, which may change the operator again.
    if (node->getKind() == NK_Not) {
        if (!node->getFirst() || !positiveRange(*node->getFirst(), made))
            return false;
        made = FieldRange(made.getField(), negatedOperator(made.getOperator()), made.getValues());
    } else if (!positiveRange(*node, made)) {
        return false;
    }
    made.normalise();
    // `range` is written only on success; after false it still holds what the caller passed in.
    range = std::move(made);
    return true;
}

// Negation, intersection and union of conditions on one field, worked on
// their intervals (FieldRange.h).
#include "data/ranges/FieldRange.h"

#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <optional>

namespace {

namespace Op = FieldRangeOperator;

constexpr int32_t AlgebraTimeType = 10;
constexpr int32_t AlgebraDateType = 9;

// One interval of values. Either end may be open, and each end's own `inclusive` flag tells
// whether its value belongs to the interval.
struct Bounds {
    FieldRangeValue lower;
    FieldRangeValue upper;
};
using BoundsList = std::vector<Bounds>;

bool equalBounds(const FieldRangeValue& a, const FieldRangeValue& b)
{
    return a.sameValue(b);
}

// Not the same as "b is not less than a": isLessThan is also false when two values cannot be
// compared, so equality is asked for separately.
bool lessOrEqual(const FieldRangeValue& a, const FieldRangeValue& b)
{
    return a.isLessThan(b) || equalBounds(a, b);
}

// The greater of two lower ends (an open end is the other's); on equal
// values the excluded one.
FieldRangeValue greaterLower(const FieldRangeValue& a, const FieldRangeValue& b)
{
    if (a.isOpen())
        return b;
    if (b.isOpen())
        return a;
    if (equalBounds(a, b))
        return a.inclusive ? b : a;
    return a.isLessThan(b) ? b : a;
}

// Mirror of greaterLower for the upper ends: of "up to and including 5" and "below 5" the second
// wins, since a value must satisfy both.
FieldRangeValue smallerUpper(const FieldRangeValue& a, const FieldRangeValue& b)
{
    if (a.isOpen())
        return b;
    if (b.isOpen())
        return a;
    if (equalBounds(a, b))
        return a.inclusive ? b : a;
    return a.isLessThan(b) ? a : b;
}

// For a union: the smaller lower end, the included one on equal values.
FieldRangeValue smallerLower(const FieldRangeValue& a, const FieldRangeValue& b)
{
    if (a.isOpen() || b.isOpen())
        return FieldRangeValue::open();
    if (equalBounds(a, b))
        return a.inclusive ? a : b;
    return a.isLessThan(b) ? a : b;
}

// Mirror of smallerLower: one open upper end makes the union's upper end open.
FieldRangeValue greaterUpper(const FieldRangeValue& a, const FieldRangeValue& b)
{
    if (a.isOpen() || b.isOpen())
        return FieldRangeValue::open();
    if (equalBounds(a, b))
        return a.inclusive ? a : b;
    return a.isLessThan(b) ? b : a;
}

// Puts the overlap into `result` and tells whether it holds any value. `result` is written even
// when the answer is false, so callers must look at the answer first.
bool intersectIntervals(const Bounds& a, const Bounds& b, Bounds& result)
{
    result = {greaterLower(a.lower, b.lower), smallerUpper(a.upper, b.upper)};
    if (result.lower.isOpen() || result.upper.isOpen())
        return true;
    // Ends that meet in one value share it only if both include it: [1, 5] and [5, 9] give [5, 5],
    // while [1, 5) and [5, 9] give nothing.
    if (equalBounds(result.lower, result.upper))
        return result.lower.inclusive && result.upper.inclusive;
    return result.lower.isLessThan(result.upper);
}

// One interval when the two overlap; `everything` when that one is open
// on both sides.
bool uniteIntervals(const Bounds& a, const Bounds& b, Bounds& result, bool& everything)
{
    Bounds both;
    everything = false;
    // Intervals that merely touch stay apart: [1, 5) and [5, 9] have no common value and so are
    // not joined, though together they leave no gap.
    if (!intersectIntervals(a, b, both))
        return false;
    result = {smallerLower(a.lower, b.lower), greaterUpper(a.upper, b.upper)};
    everything = result.lower.isOpen() && result.upper.isOpen();
    return true;
}

// Turns an end of one interval into the facing end of its neighbour: where [3, 5] starts, the
// piece below it must stop at 3 without including it.
FieldRangeValue inverted(FieldRangeValue end)
{
    end.inclusive = !end.inclusive;
    return end;
}

// The pieces of `a` outside `b`.
BoundsList subtractInterval(const Bounds& a, const Bounds& b)
{
    Bounds common;
    if (!intersectIntervals(a, b, common))
        return {a};
    BoundsList pieces;
    // Taking [3, 5] out of [1, 10] leaves [1, 3) below and (5, 10] above.
    Bounds below{a.lower, inverted(common.lower)};
    Bounds check;
    // An open end of the overlap has nothing beyond it. Intersecting a piece with itself is the
    // test for emptiness: [3, 10] less [3, 5] would give [3, 3) below, which is dropped here.
    if (!common.lower.isOpen() && intersectIntervals(below, below, check))
        pieces.push_back(below);
    Bounds above{inverted(common.upper), a.upper};
    if (!common.upper.isOpen() && intersectIntervals(above, above, check))
        pieces.push_back(above);
    return pieces;
}

// Merges overlapping intervals until all are disjoint; false when a union
// holds every value.
bool normaliseIntervals(BoundsList& list)
{
    // Each merge starts the scan again, because the grown interval may now reach one that was
    // compared before. The list loses one entry per merge, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < list.size() && !merged; ++i) {
            for (size_t j = i + 1; j < list.size() && !merged; ++j) {
                Bounds united;
                bool everything = false;
                if (uniteIntervals(list[i], list[j], united, everything)) {
                    if (everything)
                        return false;
                    // The union replaces the earlier entry and the later one is erased. As j is
                    // greater than i, the erasure does not move entry i.
                    list[i] = united;
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
    return true;
}

// Reads the flat value list as lower, upper, lower, upper. A last value without a partner is left
// out.
BoundsList pairsOf(const FieldValueList& values)
{
    BoundsList list;
    for (size_t at = 0; at + 1 < values.size(); at += 2)
        list.push_back({values[at], values[at + 1]});
    return list;
}

FieldValueList valuesOf(const BoundsList& list)
{
    FieldValueList values;
    for (const Bounds& bounds : list) {
        values.push_back(bounds.lower);
        values.push_back(bounds.upper);
    }
    return values;
}

// A single value as an end of the interval [v, v], which holds v only if both ends include it.
FieldRangeValue pointOf(FieldRangeValue value)
{
    value.inclusive = true;
    return value;
}

// Writes each value twice, so the list 3, 7 becomes the pairs (3, 3) and (7, 7). It copies, so
// `values` stays filled, and the two lists must be different objects.
void appendPoints(FieldValueList& to, const FieldValueList& values)
{
    for (const FieldRangeValue& value : values) {
        to.push_back(pointOf(value));
        to.push_back(pointOf(value));
    }
}

bool oneOf(int32_t code, std::initializer_list<int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// An open lower end sorts first. Two open ends count as equal, which the strict ordering demanded
// by std::stable_sort needs.
bool lowerFirst(const FieldRangeValue& a, const FieldRangeValue& b)
{
    if (a.isOpen() || b.isOpen())
        return a.isOpen() && !b.isOpen();
    return a.isLessThan(b);
}

} // namespace

bool FieldRangeValue::isLessThan(const FieldRangeValue& other) const
{
    // A field reference ranks after every value that is not one, whatever the field holds. This
    // gives a fixed order for sorting but says nothing about real values, so exactIntersection
    // keeps references out.
    if (kind != Field && other.kind == Field)
        return true;
    int result = 0;
    // Values that cannot be compared are not less than each other, in either direction.
    return CompareFieldRangeValues(*this, other, result) && result < 0;
}

void FieldRange::clearValues()
{
    m_values.clear();
    m_operator = Op::AnyValue;
}

// Appends the other's values and leaves the other empty with AnyValue. This range's own operator
// is not touched, so the caller must set one that fits the longer list.
void FieldRange::takeValues(FieldRange& other)
{
    m_values.insert(m_values.end(), std::make_move_iterator(other.m_values.begin()),
        std::make_move_iterator(other.m_values.end()));
    other.m_values.clear();
    other.m_operator = Op::AnyValue;
}

bool FieldRange::isRangeLike() const
{
    return m_operator >= Op::EqualTo && m_operator <= Op::NotInRanges;
}

// False for the codes that name the values to keep out, such as NotEqualTo, NotBetween and
// NotInRanges. exactIntersection uses this to choose between intersecting and subtracting.
bool FieldRange::isPositive() const
{
    return !oneOf(m_operator, {2, 8, 10, 12, 18, 20, 22, 24, 27});
}

void FieldRange::negate()
{
    // Changes the code and the bound's flag together, since toRangeForm copies the flag into the
    // pair and does not look at the code: "less than 5" becomes "5 or greater" with 5 included.
    const auto bound = [this](int32_t code, bool inclusive) {
        m_operator = code;
        if (!m_values.empty())
            m_values[0].inclusive = inclusive;
    };
    switch (m_operator) {
    case Op::LessThan:
        bound(Op::GreaterOrEqual, true);
        return;
    case Op::GreaterThan:
        bound(Op::LessOrEqual, true);
        return;
    case Op::LessOrEqual:
        bound(Op::GreaterThan, false);
        return;
    case Op::GreaterOrEqual:
        bound(Op::LessThan, false);
        return;
    default:
        break;
    }
    // Apart from the four comparisons above, a condition and its opposite have neighbouring codes,
    // the odd one first: 7 turns into 8 and 8 back into 7.
    if (m_operator >= Op::EqualTo && m_operator <= Op::StartsWithNoneOf) {
        m_operator += m_operator % 2 == 1 ? 1 : -1;
        return;
    }
    // A code without an opposite becomes Formula and loses its values, so the condition can no
    // longer be worked on as a range.
    m_operator = Op::Formula;
    m_values.clear();
}

// Rewrites the condition as lower and upper pairs, the form pairsOf reads. Positive codes stay
// positive and excluding ones stay excluding. On false nothing has changed.
bool FieldRange::toRangeForm()
{
    switch (m_operator) {
    case Op::EqualTo:
    case Op::NotEqualTo:
    case Op::OneOf:
    case Op::NoneOf: {
        FieldValueList pairs;
        appendPoints(pairs, m_values);
        m_values = std::move(pairs);
        m_operator = m_operator == Op::EqualTo ? Op::Between
            : m_operator == Op::NotEqualTo     ? Op::NotBetween
            : m_operator == Op::OneOf          ? Op::InRanges
                                               : Op::NotInRanges;
        return true;
    }
    case Op::LessThan:
    case Op::LessOrEqual:
        // A one-sided comparison is a pair with one open end: "less than 5" becomes (open, 5) and
        // "greater than 5" becomes (5, open). The bound must already be in the list.
        m_values.insert(m_values.begin(), FieldRangeValue::open());
        m_operator = Op::Between;
        return true;
    case Op::GreaterThan:
    case Op::GreaterOrEqual:
        m_values.push_back(FieldRangeValue::open());
        m_operator = Op::Between;
        return true;
    case Op::Between:
    case Op::NotBetween:
    case Op::InRanges:
    case Op::NotInRanges:
        return true;
    default:
        return false;
    }
}

// False means there is no usable value at `index`. The boolean and null tests hold no values, so
// theirs is made up here and the index does not matter.
bool FieldRange::getValue(size_t index, FieldRangeValue& value) const
{
    switch (m_operator) {
    case Op::IsTrue:
    case Op::IsFalse:
        value = FieldRangeValue::ofBoolean(m_operator == Op::IsTrue);
        return true;
    case Op::IsNull:
    case Op::IsNotNull:
        value = FieldRangeValue::open(true);
        return true;
    default:
        break;
    }
    // For the remaining codes the answer is true and `value` keeps what the caller put in it.
    if ((m_operator < Op::EqualTo || m_operator > Op::NotInRanges)
        && (m_operator < Op::Like || m_operator > Op::StartsWithNoneOf))
        return true;
    if (index >= m_values.size())
        return false;
    value = m_values[index];
    // An open value has a meaning only as one end of a pair; under any other code it counts as
    // missing.
    return !value.isOpen() || Op::takesPairs(m_operator);
}

// For an excluding code this is the interval kept out, not the values that pass. Comparisons fill
// one end and leave the other open.
bool FieldRange::getInterval(size_t index, FieldRangeValue& lower, FieldRangeValue& upper) const
{
    lower = FieldRangeValue::open();
    upper = FieldRangeValue::open();
    switch (m_operator) {
    case Op::EqualTo:
    case Op::NotEqualTo:
    case Op::OneOf:
    case Op::NoneOf:
    case Op::IsNull:
    case Op::IsNotNull:
        return getValue(index, lower) && getValue(index, upper);
    case Op::LessThan:
    case Op::LessOrEqual:
        return getValue(index, upper);
    case Op::GreaterThan:
    case Op::GreaterOrEqual:
        return getValue(index, lower);
    case Op::IsTrue:
    case Op::IsFalse:
        return getValue(0, lower) && getValue(0, upper);
    default:
        // Interval 1 of a pair code lies in values 2 and 3.
        if (Op::takesPairs(m_operator))
            return getValue(2 * index, lower) && getValue(2 * index + 1, upper);
        return false;
    }
}

void FieldRange::sortValues()
{
    if (m_operator == Op::OneOf || m_operator == Op::NoneOf) {
        std::stable_sort(m_values.begin(), m_values.end(),
            [](const FieldRangeValue& a, const FieldRangeValue& b) { return a.isLessThan(b); });
        return;
    }
    if (!oneOf(m_operator, {11, 12, 19, 20, 23, 24}))
        return;
    // The pairs are sorted as units by their lower ends; sorting the flat list would tear lower
    // and upper ends apart.
    BoundsList list = pairsOf(m_values);
    std::stable_sort(list.begin(), list.end(),
        [](const Bounds& a, const Bounds& b) { return lowerFirst(a.lower, b.lower); });
    m_values = valuesOf(list);
}

void FieldRange::fixReversedPairs()
{
    // Pairs on a time field keep their order even when the first value is the later one.
    if (!oneOf(m_operator, {7, 8, 11, 12}) || (m_field && m_field->getValueType() == AlgebraTimeType))
        return;
    for (size_t at = 0; at + 1 < m_values.size(); at += 2) {
        FieldRangeValue& lower = m_values[at];
        FieldRangeValue& upper = m_values[at + 1];
        if (lower.isOpen() || upper.isOpen() || lower.kind == FieldRangeValue::Field
            || upper.kind == FieldRangeValue::Field)
            continue;
        // The flags move with their values: from 9 excluded to 3 included becomes from 3 included
        // to 9 excluded.
        if (upper.isLessThan(lower))
            std::swap(lower, upper);
    }
}

// Brings date pairs into one form, lower end included and upper end excluded. Dates are whole
// days, so from day 100 excluded to day 105 included is the same as from 101 included to 106
// excluded.
void FieldRange::normaliseDateBounds()
{
    if (!m_field || m_field->getValueType() != AlgebraDateType || !oneOf(m_operator, {7, 8, 11, 12}))
        return;
    for (size_t at = 0; at < m_values.size(); ++at) {
        FieldRangeValue& bound = m_values[at];
        if (bound.kind != FieldRangeValue::Date)
            continue;
        const bool lower = at % 2 == 0;
        if (lower && !bound.inclusive) {
            ++bound.words[0];
            bound.inclusive = true;
        } else if (!lower && bound.inclusive) {
            ++bound.words[0];
            bound.inclusive = false;
        }
    }
}

namespace {

// Whether two conditions may meet; a condition without a field takes the
// other's.
bool sameField(FieldRange& a, const FieldRange& b)
{
    // This changes `a` even if the combination fails later on.
    if (!a.getField())
        a.setField(b.getField());
    return !b.getField() || a.getField() == b.getField();
}

void takeOthers(FieldRange& into, FieldRange& other)
{
    into.values().clear();
    // The operator has to be read before takeValues, which resets it to AnyValue, and the old
    // values must be gone because takeValues appends.
    into.setOperator(other.getOperator());
    into.takeValues(other);
}

// With `mayFail` the range is left as it was and only `ok` reports the failure. Without it the
// range also becomes a Formula with no values.
void failed(FieldRange& range, bool mayFail, bool& ok)
{
    ok = false;
    if (!mayFail) {
        range.values().clear();
        range.setOperator(Op::Formula);
    }
}

bool hasFieldReference(const FieldRange& range)
{
    const FieldValueList& values = range.getValues();
    return std::any_of(values.begin(), values.end(),
        [](const FieldRangeValue& value) { return value.kind == FieldRangeValue::Field; });
}

// The exact intersection of two range-like conditions; none when no code
// holds it.
std::optional<FieldRange> exactIntersection(FieldRange a, FieldRange b)
{
    RDFieldDefinitionInterface* field = a.getField();
    if (!a.isRangeLike() || !b.isRangeLike() || (field && field->getValueType() == AlgebraTimeType)
        || hasFieldReference(a) || hasFieldReference(b))
        return std::nullopt;
    if (!a.toRangeForm() || !b.toRangeForm())
        return std::nullopt;
    // After the swap an excluding `a` means that both are excluding, which leaves three cases
    // below. `a` and `b` are copies, so the caller's ranges keep their form and order.
    if (!a.isPositive() && b.isPositive())
        std::swap(a, b);
    const BoundsList x = pairsOf(a.getValues());
    const BoundsList y = pairsOf(b.getValues());
    BoundsList pieces;
    bool positive = true;
    if (a.isPositive() && b.isPositive()) {
        // Each interval of one is met with each of the other: [1, 5] and [8, 9] against [4, 8]
        // give [4, 5] and [8, 8].
        for (const Bounds& p : x)
            for (const Bounds& q : y) {
                Bounds common;
                if (intersectIntervals(p, q, common))
                    pieces.push_back(common);
            }
    } else if (a.isPositive()) {
        pieces = x;
        // Every excluded interval is cut out of what the earlier ones left over.
        for (const Bounds& q : y) {
            BoundsList rest;
            for (const Bounds& p : pieces)
                for (Bounds& piece : subtractInterval(p, q))
                    rest.push_back(std::move(piece));
            pieces = std::move(rest);
        }
    } else {
        // Values kept out by either condition are kept out by both together, so the excluded
        // intervals are joined: not in [1, 5] and not in [3, 9] is not in [1, 9].
        positive = false;
        pieces = x;
        pieces.insert(pieces.end(), y.begin(), y.end());
    }
    // No pieces left, or a union covering everything, is reported as having no exact form.
    if (pieces.empty() || !normaliseIntervals(pieces))
        return std::nullopt;
    const int32_t code = positive ? (pieces.size() == 1 ? Op::Between : Op::InRanges)
                                  : (pieces.size() == 1 ? Op::NotBetween : Op::NotInRanges);
    FieldRange result(field, code, valuesOf(pieces));
    result.sortValues();
    return result;
}

} // namespace

void FieldRange::orWith(FieldRange& other, bool mayFail, bool& ok)
{
    ok = true;
    if (!sameField(*this, other)) {
        ok = false;
        return;
    }
    const int32_t a = m_operator;
    const int32_t b = other.m_operator;
    // Writes two outward comparisons as the gap between them: "below 3 or above 7" becomes not
    // between 3 and 7, both included. Flipping the flags turns the ends of the kept values into
    // the ends of the gap.
    const auto complementOfEnds = [&](bool otherFirst) {
        // The gap's lower end must come first, so the other's value goes in front when this range
        // is the upper comparison.
        if (otherFirst) {
            FieldValueList values = std::move(other.m_values);
            values.insert(values.end(), m_values.begin(), m_values.end());
            m_values = std::move(values);
            other.m_values.clear();
            other.m_operator = Op::AnyValue;
        } else {
            takeValues(other);
        }
        for (FieldRangeValue& value : m_values)
            value.inclusive = !value.inclusive;
        m_operator = Op::NotBetween;
    };
    const bool bothHaveBounds = !m_values.empty() && !other.m_values.empty();
    // AnyValue counts as a range not filled yet: the result is the other condition and not
    // "everything".
    if (a == Op::AnyValue) {
        takeOthers(*this, other);
    } else if (oneOf(a, {1, 9}) && oneOf(b, {1, 9})) {
        // The lists are simply joined, so a value named by both appears twice. The interval cases
        // below likewise may keep overlapping pairs.
        m_operator = Op::OneOf;
        takeValues(other);
    } else if (oneOf(a, {1, 9}) && oneOf(b, {7, 11})) {
        FieldValueList pairs;
        appendPoints(pairs, m_values);
        m_values = std::move(pairs);
        m_operator = Op::InRanges;
        takeValues(other);
    } else if (oneOf(a, {7, 11}) && oneOf(b, {1, 9})) {
        appendPoints(m_values, other.m_values);
        other.clearValues();
        m_operator = Op::InRanges;
    } else if (oneOf(a, {7, 11}) && oneOf(b, {7, 11})) {
        m_operator = Op::InRanges;
        takeValues(other);
    } else if (bothHaveBounds && a == Op::LessThan && oneOf(b, {4, 6})
        && lessOrEqual(m_values[0], other.m_values[0])) {
        complementOfEnds(false);
    } else if (bothHaveBounds && a == Op::GreaterThan && oneOf(b, {3, 5})
        && lessOrEqual(other.m_values[0], m_values[0])) {
        // With equal bounds "up to 5 or above 5" leaves no gap, so the cases starting from an
        // included bound ask for strictly less, unlike the two before them.
        complementOfEnds(true);
    } else if (bothHaveBounds && a == Op::LessOrEqual && oneOf(b, {6, 4})
        && m_values[0].isLessThan(other.m_values[0])) {
        complementOfEnds(false);
    } else if (bothHaveBounds && a == Op::GreaterOrEqual && oneOf(b, {5, 3})
        && other.m_values[0].isLessThan(m_values[0])) {
        complementOfEnds(true);
    } else if (oneOf(a, {17, 19}) && b == Op::Like) {
        m_operator = Op::LikeOneOf;
        takeValues(other);
    } else if (oneOf(a, {21, 23}) && b == Op::StartsWith) {
        m_operator = Op::StartsWithOneOf;
        takeValues(other);
    } else {
        failed(*this, mayFail, ok);
    }
}

void FieldRange::andWith(FieldRange& other, bool check, bool mayFail, bool& ok)
{
    ok = true;
    if (!sameField(*this, other)) {
        ok = false;
        return;
    }
    const int32_t a = m_operator;
    const int32_t b = other.m_operator;
    // Keeps one of the two conditions whole instead of working out their overlap: "equal to 5" and
    // "between 6 and 9" stays "equal to 5". The order of the tests decides which one stays, and
    // `other` is emptied only when it is the one taken.
    if (check) {
        bool settled = true;
        bool takeOther = false;
        if (a == Op::EqualTo)
            takeOther = false;
        else if (a == Op::Between)
            takeOther = oneOf(b, {1, 9});
        else if (a == Op::OneOf)
            takeOther = b == Op::EqualTo;
        else if (a == Op::InRanges)
            takeOther = oneOf(b, {1, 9, 7});
        else if (oneOf(a, {17, 19, 21, 23}))
            takeOther = oneOf(b, {1, 9, 7, 11});
        else if (oneOf(b, {1, 7, 9, 11, 17, 19, 21, 23}))
            takeOther = true;
        else
            settled = false;
        if (settled) {
            if (takeOther)
                takeOthers(*this, other);
            return;
        }
    }
    if (a == Op::AnyValue) {
        // With no condition here yet, the other one is the result.
        takeOthers(*this, other);
    } else if (oneOf(a, {18, 20}) && b == Op::NotLike) {
        // "Not like A and not like B" is "like none of A, B", so the patterns are joined under the
        // excluding list code.
        m_operator = Op::LikeNoneOf;
        takeValues(other);
    } else if (oneOf(a, {22, 24}) && b == Op::NotStartsWith) {
        m_operator = Op::StartsWithNoneOf;
        takeValues(other);
    } else if (std::optional<FieldRange> exact = exactIntersection(*this, other)) {
        m_operator = exact->getOperator();
        m_values = exact->getValues();
        other.clearValues();
    } else {
        failed(*this, mayFail, ok);
    }
}

/*
 * Builds ranges and arrays out of evaluated values and converts values between kinds in place.
 * MakeRange and MakeArray take over the values handed to them: on success the new value owns them,
 * on failure they are freed. MakeRangeFromValue works on a slot instead and leaves it untouched
 * when it fails. ConvertValue tests the kind that its opcode expects, then changes the value
 * together with its elements or bounds, so that the kinds recorded in a container keep matching
 * what it holds.
 */
#include "formula/operators/FLValueConversions.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// 23:59:59, the time given to a date that has to cover its whole day.
constexpr uint32_t LastSecondOfDay = 86399;

// Integer is missing on purpose of the test: MakeRange refuses such a bound, while
// isOneValueRangeKind adds it for ranges made of a single value.
bool isBoundKind(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency || kind == FLEvalKind::Date ||
           kind == FLEvalKind::Time || kind == FLEvalKind::DateTime || kind == FLEvalKind::String;
}

// A default bound of a scalar kind: 0, the empty text or a null moment.
uint32_t makeDefaultBound(FLEvalValuePool& pool, uint32_t kind, FLEvalValue*& bound)
{
    if (const uint32_t status = pool.allocValue(kind, 0, bound))
        return status;
    // A date-time passes both this test and the next, so both of its words become null.
    if (kind == FLEvalKind::Date || kind == FLEvalKind::DateTime)
        bound->date = FLNullDateTimeWord;
    if (kind == FLEvalKind::Time || kind == FLEvalKind::DateTime)
        bound->time = FLNullDateTimeWord;
    return Status::Ok;
}

// Changing the kind is enough, because numbers and currency amounts are both held in hundredths. A
// value of another kind is left alone.
void relabel(FLEvalValue* value, uint32_t from, uint32_t to)
{
    if (value && value->kind == from)
        value->kind = to;
}

void relabelRange(FLEvalValue& range)
{
    if (range.elementKind != FLEvalKind::Number)
        return;
    range.elementKind = FLEvalKind::Currency;
    // A default bound standing in for an absent one is relabelled too, so both bounds keep the
    // kind that the range records.
    relabel(range.lower, FLEvalKind::Number, FLEvalKind::Currency);
    relabel(range.upper, FLEvalKind::Number, FLEvalKind::Currency);
}

void dateToDateTime(FLEvalValue& value, uint32_t seconds)
{
    value.kind = FLEvalKind::DateTime;
    // A null date must become a date-time with both words null, or IsNullMoment would no longer
    // recognise it.
    value.time = value.date == FLNullDateTimeWord ? FLNullDateTimeWord : seconds;
}

void dateRangeToDateTimeRange(FLEvalValue& range)
{
    range.elementKind = FLEvalKind::DateTime;
    const auto convert = [](FLEvalValue* bound, bool present, bool included, bool isLower) {
        if (!bound)
            return;
        bound->kind = FLEvalKind::DateTime;
        // An absent or null bound gets no time of day, since it marks no moment.
        if (!present || bound->date == FLNullDateTimeWord) {
            bound->time = FLNullDateTimeWord;
            return;
        }
        // An included day has to lie wholly inside the range and an excluded one outside. An
        // included lower bound starts at 0 and an excluded one at 86399, so the next second is the
        // following day; an included upper bound ends at 86399 and an excluded one at 0. The
        // inclusion flags themselves stay as they are.
        bound->time = (included == isLower) ? 0 : LastSecondOfDay;
    };
    convert(range.lower, range.hasLowerBound(), range.flags & FLRangeFlag::LowerIncluded, true);
    convert(range.upper, range.hasUpperBound(), range.flags & FLRangeFlag::UpperIncluded, false);
}

// The scalar kinds an array of ranges can be made of.
bool isOneValueRangeKind(uint32_t kind)
{
    return isBoundKind(kind) || kind == FLEvalKind::Integer;
}

} // namespace

bool IsNullMoment(const FLEvalValue& value)
{
    switch (value.kind) {
    case FLEvalKind::Date:
        return value.date == FLNullDateTimeWord;
    case FLEvalKind::Time:
        return value.time == FLNullDateTimeWord;
    case FLEvalKind::DateTime:
        // Both halves must be null; a date-time with one real half still counts as a value and as
        // a bound.
        return value.date == FLNullDateTimeWord && value.time == FLNullDateTimeWord;
    default:
        return false;
    }
}

uint32_t MakeRange(FLEvalValuePool& pool, FLEvalValue* lower, FLEvalValue* upper, uint8_t flags, FLEvalValue*& range)
{
    range = nullptr;
    // Captures the bounds by reference, so a default bound made further down is freed along with
    // the given one. The status passed in has already been raised by then.
    const auto fail = [&](uint32_t status) {
        pool.freeValue(lower);
        pool.freeValue(upper);
        return status;
    };
    if (lower && !isBoundKind(lower->kind))
        return fail(pool.raise(FormulaError::BadFormulaCode));
    if (upper && !isBoundKind(upper->kind))
        return fail(pool.raise(FormulaError::BadFormulaCode));
    if (!lower && !upper)
        return fail(pool.raise(FormulaError::BadFormulaCode));
    // Absence is settled before the defaults are filled in, because a default number bound of 0
    // looks just like a given one afterwards. A null moment counts as absent too, though its value
    // is kept as the bound.
    const bool lowerAbsent = !lower || IsNullMoment(*lower);
    const bool upperAbsent = !upper || IsNullMoment(*upper);
    const uint32_t kind = lower ? lower->kind : upper->kind;
    if (!lower) {
        if (const uint32_t status = makeDefaultBound(pool, kind, lower))
            return fail(status);
    }
    if (!upper) {
        if (const uint32_t status = makeDefaultBound(pool, kind, upper))
            return fail(status);
    }
    // A default bound copies the kind of the given one, so this can fail only when both were
    // given, such as a number with a string.
    if (lower->kind != upper->kind)
        return fail(pool.raise(FormulaError::BadFormulaCode));
    FLEvalValue* made = nullptr;
    if (const uint32_t status = pool.allocValue(FLEvalKind::Range, 0, made))
        return fail(status);
    made->elementKind = kind;
    made->lower = lower;
    made->upper = upper;
    // The caller decides only about the bits in Closed; the bits for absent bounds come from the
    // values found above, whatever the caller passed.
    made->flags = static_cast<uint8_t>((lowerAbsent ? FLRangeFlag::NoLowerBound : 0) |
                                       (upperAbsent ? FLRangeFlag::NoUpperBound : 0) |
                                       (flags & FLRangeFlag::Closed));
    range = made;
    return Status::Ok;
}

uint32_t MakeArray(FLEvalValuePool& pool, uint16_t arrayType, FLEvalValue* const* values, uint16_t count,
                   FLEvalValue*& array)
{
    array = nullptr;
    // Frees the values but not the list that holds them, which stays with the caller.
    const auto fail = [&](uint32_t status) {
        for (uint16_t i = 0; i < count; ++i)
            pool.freeValue(values[i]);
        return status;
    };
    uint32_t kind = 0;
    uint32_t elementKind = 0;
    uint32_t elementRangeKind = 0;
    // The comparison relies on the array types being numbered in one run from NumberArray to
    // StringRangeArray.
    if (arrayType < FLType::NumberArray ||
        arrayType > FLType::StringRangeArray ||
        !EvalKindOfValueType(arrayType, kind, elementKind, elementRangeKind))
        return fail(pool.raise(FormulaError::BadFormulaCode));
    if (count > FLMaxArrayElements)
        return fail(pool.raise(FormulaError::ArrayDimensionOutOfRange));
    // Integers may stand in for numbers, and the first value decides which of the two the array
    // holds. Since the loop below then wants that kind throughout, an integer followed by a number
    // is refused, and so is the reverse.
    if (count > 0 && values[0]) {
        if (elementKind == FLEvalKind::Number && values[0]->kind == FLEvalKind::Integer)
            elementKind = FLEvalKind::Integer;
        if (elementRangeKind == FLEvalKind::Number && values[0]->kind == FLEvalKind::Range &&
            values[0]->elementKind == FLEvalKind::Integer)
            elementRangeKind = FLEvalKind::Integer;
    }
    // The whole list is checked before the array exists, so a failure has just the loose values to
    // free and no element has two owners.
    for (uint16_t i = 0; i < count; ++i) {
        const FLEvalValue* value = values[i];
        if (!value || value->kind != elementKind ||
            (elementKind == FLEvalKind::Range && value->elementKind != elementRangeKind))
            return fail(pool.raise(FormulaError::BadFormulaCode));
    }
    FLEvalValue* made = nullptr;
    if (const uint32_t status = pool.allocValue(FLEvalKind::Array, count, made))
        return fail(status);
    made->elementKind = elementKind;
    made->elementRangeKind = elementRangeKind;
    for (uint16_t i = 0; i < count; ++i)
        made->elements[i] = values[i];
    array = made;
    return Status::Ok;
}

uint32_t MakeRangeFromValue(FLEvalValuePool& pool, FLEvalValue*& slot)
{
    if (!slot || !isOneValueRangeKind(slot->kind))
        return pool.raise(FormulaError::BadFormulaCode);
    // The copy becomes the upper bound and the original the lower one, so the value 5 turns into
    // the closed range 5 to 5. The slot changes only once both allocations have succeeded.
    FLEvalValue* upper = nullptr;
    if (const uint32_t status = pool.copyValue(*slot, upper))
        return status;
    FLEvalValue* range = nullptr;
    if (const uint32_t status = pool.allocValue(FLEvalKind::Range, 0, range)) {
        // The copy has no owner yet and would be lost; the original still belongs to the slot.
        pool.freeValue(upper);
        return status;
    }
    range->elementKind = slot->kind;
    range->lower = slot;
    range->upper = upper;
    range->flags = FLRangeFlag::Closed;
    slot = range;
    return Status::Ok;
}

uint32_t MakeRangeArrayFromArray(FLEvalValuePool& pool, FLEvalValue& array)
{
    // An empty array passes whatever its element kind, as there is nothing in it to convert.
    if (array.kind != FLEvalKind::Array || (array.count > 0 && !isOneValueRangeKind(array.elementKind)))
        return pool.raise(FormulaError::BadFormulaCode);
    for (uint16_t i = 0; i < array.count; ++i) {
        if (const uint32_t status = MakeRangeFromValue(pool, array.elements[i]))
            return status;
    }
    // The old element kind moves to the range kind first; setting elementKind before this would
    // lose it.
    array.elementRangeKind = array.elementKind;
    array.elementKind = FLEvalKind::Range;
    array.start = pool.getSpanStart();
    array.end = pool.getSpanEnd();
    return Status::Ok;
}

uint32_t ConvertValue(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& value)
{
    // An empty array fits any element kind, and a range kind of 0 means that it is not tested.
    const auto isArrayOf = [&](uint32_t elementKind, uint32_t elementRangeKind) {
        return value.kind == FLEvalKind::Array && (value.count == 0 || value.elementKind == elementKind) &&
               (elementRangeKind == 0 || value.count == 0 || value.elementRangeKind == elementRangeKind);
    };
    const auto isRangeOf = [&](uint32_t elementKind) {
        return value.kind == FLEvalKind::Range && value.elementKind == elementKind;
    };
    switch (opcode) {
    case opNumberToCurrency:
        if (value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Integer)
            return pool.raise(FormulaError::BadFormulaCode);
        // An integer keeps its value in another field and unscaled, so 7 is stored as the amount
        // 700; a number already has its amount in place.
        if (value.kind == FLEvalKind::Integer)
            value.amount = static_cast<double>(value.integer) * 100.0;
        value.kind = FLEvalKind::Currency;
        break;
    case opNumberRangeToCurrencyRange:
        if (!isRangeOf(FLEvalKind::Number))
            return pool.raise(FormulaError::BadFormulaCode);
        relabelRange(value);
        break;
    case opNumberArrayToCurrencyArray:
        if (!isArrayOf(FLEvalKind::Number, 0))
            return pool.raise(FormulaError::BadFormulaCode);
        for (uint16_t i = 0; i < value.count; ++i)
            relabel(value.elements[i], FLEvalKind::Number, FLEvalKind::Currency);
        value.elementKind = FLEvalKind::Currency;
        break;
    case opNumberRangeArrayToCurrencyRangeArray:
        if (!isArrayOf(FLEvalKind::Range, FLEvalKind::Number))
            return pool.raise(FormulaError::BadFormulaCode);
        // The elements stay ranges, so only the range kind recorded in the array changes, not its
        // element kind.
        for (uint16_t i = 0; i < value.count; ++i)
            relabelRange(*value.elements[i]);
        value.elementRangeKind = FLEvalKind::Currency;
        break;
    case opDateToDateTimeStart:
    case opDateToDateTimeEnd:
        if (value.kind != FLEvalKind::Date)
            return pool.raise(FormulaError::BadFormulaCode);
        // The opcode chooses between the first and the last second of the day; the elements of a
        // date array below get the first.
        dateToDateTime(value, opcode == opDateToDateTimeStart ? 0 : LastSecondOfDay);
        break;
    case opDateRangeToDateTimeRange:
        if (!isRangeOf(FLEvalKind::Date))
            return pool.raise(FormulaError::BadFormulaCode);
        dateRangeToDateTimeRange(value);
        break;
    case opDateArrayToDateTimeArray:
        if (!isArrayOf(FLEvalKind::Date, 0))
            return pool.raise(FormulaError::BadFormulaCode);
        for (uint16_t i = 0; i < value.count; ++i)
            dateToDateTime(*value.elements[i], 0);
        value.elementKind = FLEvalKind::DateTime;
        break;
    case opDateRangeArrayToDateTimeRangeArray:
        if (!isArrayOf(FLEvalKind::Range, FLEvalKind::Date))
            return pool.raise(FormulaError::BadFormulaCode);
        for (uint16_t i = 0; i < value.count; ++i)
            dateRangeToDateTimeRange(*value.elements[i]);
        value.elementRangeKind = FLEvalKind::DateTime;
        break;
    default:
        return pool.raise(FormulaError::BadFormulaCode);
    }
    // Reached only after a conversion; the refusals above return early and leave the old span in
    // place.
    value.start = pool.getSpanStart();
    value.end = pool.getSpanEnd();
    return Status::Ok;
}

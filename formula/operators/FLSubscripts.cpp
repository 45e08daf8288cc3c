/*
 * Turns subscripts into positions and replaces a string or array by the character, element or part
 * they select. Each subscript passes through indexOf, which rounds it, and fromEnd, which resolves
 * negative ones; the bounds are checked only after that. The lookups that return a bare error id
 * never touch the pool, and the Read functions wrap them to record the error. The Take functions
 * check the selection before they change the operand, so a refused subscript leaves it as it was.
 */
#include "formula/operators/FLSubscripts.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/operators/FLConcatenation.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>
#include <new>
#include <utility>

namespace {

// A subscript as a whole number; one beyond the 32-bit range is out of
// range of every string and array. The id of the error, or 0.
uint32_t indexOf(const FLEvalValue& value, uint32_t outOfRange, int64_t& index)
{
    if (value.kind == FLEvalKind::Integer) {
        index = value.integer;
        return Status::Ok;
    }
    if (value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Currency)
        return FormulaError::BadFormulaCode;
    // Amounts are in hundredths: 250 is 2.5 and rounds to 3, and -250 gives -3.
    const double whole = std::round(value.amount / 100.0);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused
    // before the cast.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return outOfRange;
    index = static_cast<int64_t>(whole);
    return Status::Ok;
}

uint32_t readIndex(FLEvalValuePool& pool, const FLEvalValue& value, uint32_t outOfRange, int64_t& index)
{
    const uint32_t id = indexOf(value, outOfRange, index);
    return id == Status::Ok ? Status::Ok : pool.raise(id);
}

// With 5 items -1 gives 5 and -5 gives 1. A subscript of -6 gives 0, and 0 itself stays 0, so the
// callers' test against 1 refuses both.
int64_t fromEnd(int64_t index, int32_t count)
{
    return index < 0 ? index + count + 1 : index;
}

void stamp(FLEvalValuePool& pool, FLEvalValue& value)
{
    value.start = pool.getSpanStart();
    value.end = pool.getSpanEnd();
}

} // namespace

uint32_t ReadStringSubscript(FLEvalValuePool& pool, const FLEvalValue& subscript, int32_t length, int32_t& position)
{
    int64_t index = 0;
    if (const uint32_t status = readIndex(pool, subscript, FormulaError::StringSubscriptOutOfRange, index))
        return status;
    index = fromEnd(index, length);
    // The upper limit is that of the longest string, not of this one; TakeStringCharacter deals
    // with a position past the end.
    if (index < 1 || index > FLMaxStringLength)
        return pool.raise(FormulaError::StringSubscriptOutOfRange);
    position = static_cast<int32_t>(index);
    return Status::Ok;
}

// Takes what the inline test lets through: negative, fractional, currency and integer subscripts,
// and those outside the array. With 5 elements, -2 becomes position 4 and index 3.
uint32_t FindOtherArraySubscript(const FLEvalValue& subscript, int32_t count, int32_t& index)
{
    int64_t position = 0;
    if (const uint32_t id = indexOf(subscript, FormulaError::ArraySubscriptOutOfRange, position))
        return id;
    position = fromEnd(position, count);
    if (position < 1 || position > count)
        return FormulaError::ArraySubscriptOutOfRange;
    index = static_cast<int32_t>(position - 1);
    return Status::Ok;
}

uint32_t ReadArraySubscript(FLEvalValuePool& pool, const FLEvalValue& subscript, int32_t count, int32_t& index)
{
    const uint32_t id = FindArraySubscript(subscript, count, index);
    return id == Status::Ok ? Status::Ok : pool.raise(id);
}

uint32_t SelectSubrange(FLEvalValuePool& pool, const FLEvalValue& range, int32_t count, bool ofString, int32_t& first,
                        int32_t& last)
{
    const uint32_t outOfRange =
        ofString ? FormulaError::StringSubscriptOutOfRange : FormulaError::ArraySubscriptOutOfRange;
    // A string bound may point past the text, up to the longest string; an array bound may not
    // pass the last element.
    const int64_t limit = ofString ? FLMaxStringLength : count;
    if (range.kind != FLEvalKind::Range || !range.lower || !range.upper)
        return pool.raise(FormulaError::BadFormulaCode);
    int64_t lower = 1;
    int64_t upper = count;
    if (range.hasLowerBound()) {
        if (const uint32_t status = readIndex(pool, *range.lower, outOfRange, lower))
            return status;
        lower = fromEnd(lower, count);
    }
    if (range.hasUpperBound()) {
        if (const uint32_t status = readIndex(pool, *range.upper, outOfRange, upper))
            return status;
        upper = fromEnd(upper, count);
    }
    // The bounds are tested as written, before an excluded one moves inwards.
    if (lower < 1 || lower > limit || upper < 1 || upper > limit)
        return pool.raise(outOfRange);
    bool lowerIncluded = (range.flags & FLRangeFlag::LowerIncluded) != 0;
    bool upperIncluded = (range.flags & FLRangeFlag::UpperIncluded) != 0;
    // Only two given bounds are swapped, and their inclusion flags go with them. A lone lower
    // bound past the end must not be swapped: from 5 in a text of 3 characters leaves 5 to 3,
    // which selects nothing.
    if (range.hasLowerBound() && range.hasUpperBound() && lower > upper) {
        std::swap(lower, upper);
        std::swap(lowerIncluded, upperIncluded);
    }
    if (!lowerIncluded)
        ++lower;
    if (!upperIncluded)
        --upper;
    // Matters for strings only, as array bounds were already held to the count: 2 to 10 in a text
    // of 5 characters becomes 2 to 5.
    if (upper > count)
        upper = count;
    // An empty selection is an empty text for a string but an error for an array, so
    // TakeArraySubrange can count on at least one element.
    if (!ofString && lower > upper)
        return pool.raise(outOfRange);
    first = static_cast<int32_t>(lower);
    last = static_cast<int32_t>(upper);
    return Status::Ok;
}

uint32_t TakeStringCharacter(FLEvalValuePool& pool, FLEvalValue& string, const FLEvalValue& subscript)
{
    if (string.kind != FLEvalKind::String)
        return pool.raise(FormulaError::BadFormulaCode);
    int32_t position = 0;
    if (const uint32_t status = ReadStringSubscript(pool, subscript, string.text.GetLength(), position))
        return status;
    if (position > string.text.GetLength())
        string.text.Empty();
    else
        string.text = CString(string.text.GetAt(position - 1), 1);
    stamp(pool, string);
    return Status::Ok;
}

uint32_t TakeStringSubrange(FLEvalValuePool& pool, FLEvalValue& string, const FLEvalValue& range)
{
    if (string.kind != FLEvalKind::String)
        return pool.raise(FormulaError::BadFormulaCode);
    int32_t first = 0;
    int32_t last = 0;
    if (const uint32_t status = SelectSubrange(pool, range, string.text.GetLength(), true, first, last))
        return status;
    if (first > last)
        string.text.Empty();
    else
        string.text = string.text.Mid(first - 1, last - first + 1);
    stamp(pool, string);
    return Status::Ok;
}

uint32_t TakeArrayElement(FLEvalValuePool& pool, FLEvalValue*& slot, const FLEvalValue& subscript)
{
    if (!slot || slot->kind != FLEvalKind::Array)
        return pool.raise(FormulaError::BadFormulaCode);
    int32_t index = 0;
    if (const uint32_t status = ReadArraySubscript(pool, subscript, slot->count, index))
        return status;
    FLEvalValue* element = slot->elements[index];
    if (!element)
        return pool.raise(FormulaError::BadFormulaCode);
    // The element is taken out of the array before the array is freed, otherwise it would be freed
    // along with it. The slot then owns the element in the array's place.
    slot->elements[index] = nullptr;
    pool.freeValue(slot);
    stamp(pool, *element);
    slot = element;
    return Status::Ok;
}

uint32_t TakeArraySubrange(FLEvalValuePool& pool, FLEvalValue& array, const FLEvalValue& range)
{
    if (array.kind != FLEvalKind::Array)
        return pool.raise(FormulaError::BadFormulaCode);
    int32_t first = 0;
    int32_t last = 0;
    if (const uint32_t status = SelectSubrange(pool, range, array.count, false, first, last))
        return status;
    const auto count = static_cast<uint16_t>(last - first + 1);
    // The new list is allocated before any element is freed, so running out of memory leaves the
    // array whole.
    std::unique_ptr<FLEvalValue*[]> kept(new (std::nothrow) FLEvalValue*[count]);
    if (!kept)
        return pool.raise(Status::MemoryFull);
    for (int32_t i = 0; i < array.count; ++i) {
        // The selection counts from 1 and the loop from 0. Keeping 2 to 3 of four elements moves
        // indexes 1 and 2 to 0 and 1 and frees the other two.
        if (i >= first - 1 && i <= last - 1)
            kept[i - (first - 1)] = array.elements[i];
        else
            pool.freeValue(array.elements[i]);
    }
    array.elements = std::move(kept);
    array.count = count;
    stamp(pool, array);
    return Status::Ok;
}

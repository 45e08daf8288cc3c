/*
 * Manages the life of evaluator value records: handing them out, copying, assigning and freeing
 * them, and reading their payloads with a check of the kind. The inline methods of the class deal
 * with the frequent single values and pass the rest to the "Other" methods here. Freed records
 * form a chain through their lower pointer, which otherwise holds a range's bound, so a record
 * must give up its parts before it joins the chain and lose the link when it leaves. Operations
 * that may run out of memory build the new parts first and touch the caller's value last. Failures
 * go through raise, which uses the current formula and span, so both must be set before the work
 * starts.
 */
#include "formula/values/FLEvalValuePool.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/DecimalRounding.h"
#include "foundation/strings/TextComparison.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Relies on the numbering of FLEvalKind: Number (1) to String (8) are single values, while Free
// (0), Range (9) and Array (10) fall outside.
bool isScalarKind(uint32_t kind)
{
    return kind >= FLEvalKind::Number && kind <= FLEvalKind::String;
}

// Clears everything but the text, whose buffer is kept for reuse.
void clearPayload(FLEvalValue& value)
{
    ClearPlainPayload(value);
    // The bounds are dropped, not freed, and resetting the elements releases only the list of
    // pointers. Whoever owns those records must free them before this runs.
    value.lower = nullptr;
    value.upper = nullptr;
    value.elements.reset();
}

// -1, 0 or 1 for two bounds of one kind.
int compareBounds(FLEvalValue& left, FLEvalValue& right)
{
    // Uses only the less-than operator, so two amounts that cannot be ordered, as when one is NaN,
    // count as equal.
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    // Only the left kind is looked at; the right bound has to be of the same kind for the member
    // compared to mean anything.
    switch (left.kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        // The rounding is written into both bounds, so comparing them can change their amounts.
        // This is why the parameters are not const.
        RoundForComparison(left);
        RoundForComparison(right);
        return order(left.amount, right.amount);
    case FLEvalKind::Integer:
        return order(left.integer, right.integer);
    case FLEvalKind::Boolean:
        return order(left.boolean, right.boolean);
    case FLEvalKind::Date:
        return order(left.date, right.date);
    case FLEvalKind::Time:
        return order(left.time, right.time);
    case FLEvalKind::DateTime:
        // The times decide only between equal dates. The words compare unsigned, so a null word
        // (0xFFFFFFFF) sorts after every other.
        return left.date != right.date ? order(left.date, right.date) : order(left.time, right.time);
    case FLEvalKind::String:
        return CompareStrings(left.text.GetString(), right.text.GetString());
    default:
        return 0;
    }
}

} // namespace

// Walks the chain and reads each link before deleting the record that holds it. Records still
// handed out are not on the chain and are not reached.
FLEvalValuePool::~FLEvalValuePool()
{
    while (m_free) {
        FLEvalValue* next = m_free->lower;
        delete m_free;
        m_free = next;
    }
}

uint32_t FLEvalValuePool::raise(uint32_t id) const
{
    return SetFormulaError(id, m_formula, m_start, m_end);
}

// Returns null when the list is empty and no memory is left. A reused record may still carry the
// payload of its last use, so the caller has to clear it.
FLEvalValue* FLEvalValuePool::takeRecord()
{
    if (!m_free)
        return new (std::nothrow) FLEvalValue;
    FLEvalValue* record = m_free;
    m_free = record->lower;
    record->lower = nullptr;
    --m_freeCount;
    return record;
}

// Reached for ranges, arrays and invalid kinds, and for single values when the free list is empty.
// The value is null on every failure, so callers may free it without a test.
uint32_t FLEvalValuePool::allocOtherValue(uint32_t kind, uint16_t count, FLEvalValue*& value)
{
    value = nullptr;
    if (kind < FLEvalKind::Number || kind > FLEvalKind::Array)
        return raise(FormulaError::BadFormulaCode);
    FLEvalValue* record = takeRecord();
    if (!record)
        return raise(Status::MemoryFull);
    // Needed because the quick path of freeValue leaves the old payload in place: a freed number
    // of 500.0 still holds that amount here.
    clearPayload(*record);
    record->kind = kind;
    record->start = m_start;
    record->end = m_end;
    if (kind == FLEvalKind::Range)
        record->flags = FLRangeFlag::Closed;
    if (kind == FLEvalKind::Array && count > 0) {
        // The trailing parentheses set every slot to null. An array that is only partly filled can
        // then be freed, since freeing null does nothing.
        record->elements.reset(new (std::nothrow) FLEvalValue*[count]());
        if (!record->elements) {
            // The count is still 0 at this point, so freeing the record does not walk the elements
            // it failed to get.
            freeValue(record);
            return raise(Status::MemoryFull);
        }
        record->count = count;
    }
    value = record;
    return Status::Ok;
}

void FLEvalValuePool::freeOtherValue(FLEvalValue* value)
{
    // Freeing a record that is already on the free list does nothing; linking it a second time
    // would corrupt the chain.
    if (!value || value->kind == FLEvalKind::Free)
        return;
    value->text.Empty();
    // The parts go first, because clearPayload wipes the pointers and the count that lead to them.
    // An array of ranges recurses through each range to its bounds.
    freeValue(value->lower);
    freeValue(value->upper);
    for (uint16_t i = 0; i < value->count; ++i)
        freeValue(value->elements[i]);
    clearPayload(*value);
    value->kind = FLEvalKind::Free;
    value->lower = m_free;
    m_free = value;
    ++m_freeCount;
}

// Fills a record that allocValue has just made with the same kind and, for an array, the same
// count. On failure the copy is left partly filled but can be freed whole, which copyOtherValue
// does.
uint32_t FLEvalValuePool::copyInto(const FLEvalValue& value, FLEvalValue& copy)
{
    copyPlainPayload(value, copy);
    // Of a single value only a string has more to copy: its text.
    if (isScalarKind(value.kind)) {
        if (value.kind != FLEvalKind::String)
            return Status::Ok;
        try {
            copy.text = value.text;
        } catch (const std::bad_alloc&) {
            return raise(Status::MemoryFull);
        }
        return Status::Ok;
    }
    copy.elementKind = value.elementKind;
    copy.flags = value.flags;
    copy.elementRangeKind = value.elementRangeKind;
    try {
        copy.text = value.text;
    } catch (const std::bad_alloc&) {
        return raise(Status::MemoryFull);
    }
    // A range holds scalars; an array holds scalars or ranges. Checking the
    // shape here also bounds the depth of the copy to three records.
    const auto copyPart = [&](const FLEvalValue* part, FLEvalValue*& slot, bool rangeAllowed) -> uint32_t {
        // An absent part stays null in the copy, as allocValue left the slot.
        if (!part)
            return Status::Ok;
        if (!isScalarKind(part->kind) && !(rangeAllowed && part->kind == FLEvalKind::Range))
            return raise(FormulaError::BadFormulaCode);
        FLEvalValue* made = nullptr;
        const uint16_t noElements = 0;
        if (const uint32_t status = allocValue(part->kind, noElements, made))
            return status;
        // The new part is attached before its own content is copied, so if that fails it already
        // belongs to the outer copy and is freed with it.
        slot = made;
        return copyInto(*part, *made);
    };
    if (value.kind == FLEvalKind::Range) {
        if (const uint32_t status = copyPart(value.lower, copy.lower, false))
            return status;
        return copyPart(value.upper, copy.upper, false);
    }
    if (value.kind == FLEvalKind::Array) {
        for (uint16_t i = 0; i < value.count; ++i) {
            if (const uint32_t status = copyPart(value.elements[i], copy.elements[i], true))
                return status;
        }
    }
    return Status::Ok;
}

// The copy is published only when it is complete; until then the caller's pointer is null.
uint32_t FLEvalValuePool::copyOtherValue(const FLEvalValue& value, FLEvalValue*& copy)
{
    copy = nullptr;
    FLEvalValue* made = nullptr;
    const uint16_t count = value.kind == FLEvalKind::Array ? value.count : 0;
    if (const uint32_t status = allocValue(value.kind, count, made))
        return status;
    if (const uint32_t status = copyInto(value, *made)) {
        freeValue(made);
        return status;
    }
    copy = made;
    return Status::Ok;
}

uint32_t FLEvalValuePool::assignOtherValue(FLEvalValue*& target, const FLEvalValue& value)
{
    // Two single values share the target's record even when their kinds differ. The text is
    // assigned first since only that can fail, leaving the target as it was. A number written over
    // a string also empties the old text this way, which keeps the rule that only strings hold
    // one.
    if (target && isScalarKind(target->kind) && isScalarKind(value.kind)) {
        try {
            target->text = value.text;
        } catch (const std::bad_alloc&) {
            return raise(Status::MemoryFull);
        }
        copyPlainPayload(value, *target);
        target->kind = value.kind;
        return Status::Ok;
    }
    if (uint32_t status = Status::Ok; target && assignArrayInPlace(*target, value, status))
        return status;
    // The copy is finished before the old target is freed. A failure therefore leaves the target
    // intact, and the value may even be a part of the target, such as one of its own elements.
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = copyValue(value, copy))
        return status;
    freeValue(target);
    target = copy;
    return Status::Ok;
}

bool FLEvalValuePool::assignArrayInPlace(FLEvalValue& target, const FLEvalValue& value, uint32_t& status)
{
    // An empty source, an assignment to itself and arrays with a text of their own are left to the
    // full copy in assignOtherValue.
    if (target.kind != FLEvalKind::Array || value.kind != FLEvalKind::Array || value.count == 0 || &target == &value ||
        !target.text.IsEmpty() || !value.text.IsEmpty())
        return false;
    const auto plain = [](const FLEvalValue* element) { return element && isPlainKind(element->kind); };
    const uint16_t kept = std::min(target.count, value.count);
    for (uint16_t i = 0; i < value.count; ++i) {
        // Target elements past the kept ones may be of any kind, or null, because they are freed
        // and not overwritten.
        if (!plain(value.elements[i]) || (i < kept && !plain(target.elements[i])))
            return false;
    }
    // What can fail comes first: a new list of elements and the records
    // the value adds.
    std::unique_ptr<FLEvalValue*[]> resized;
    // Going from 2 elements to 5 keeps 2 and makes copies for slots 2 to 4. Going from 5 to 3
    // keeps 3, makes none and later frees elements 3 and 4. With equal counts the old list stays
    // in use.
    if (value.count != target.count) {
        resized.reset(new (std::nothrow) FLEvalValue*[value.count]());
        if (!resized) {
            status = raise(Status::MemoryFull);
            return true;
        }
        for (uint16_t i = kept; i < value.count; ++i) {
            if ((status = copyValue(*value.elements[i], resized[i]))) {
                // Only the copies made so far are freed; the target has not been touched yet.
                for (uint16_t made = kept; made < i; ++made)
                    freeValue(resized[made]);
                return true;
            }
        }
    }
    // Nothing from here on can fail, so the target never ends up half assigned. The checks above
    // ensure that both elements are of plain kinds.
    for (uint16_t i = 0; i < kept; ++i)
        assignPlainValue(*target.elements[i], *value.elements[i]);
    if (value.count != target.count) {
        // Surplus records are freed while the old list still points to them; the kept ones then
        // move to the new list, and the old list is released when it is replaced.
        for (uint16_t i = kept; i < target.count; ++i)
            freeValue(target.elements[i]);
        for (uint16_t i = 0; i < kept; ++i)
            resized[i] = target.elements[i];
        target.elements = std::move(resized);
        target.count = value.count;
    }
    copyPlainPayload(value, target);
    target.elementKind = value.elementKind;
    target.flags = value.flags;
    target.elementRangeKind = value.elementRangeKind;
    status = Status::Ok;
    return true;
}

uint32_t FLEvalValuePool::makeDefaultValue(FLValueType type, FLEvalValue*& value)
{
    value = nullptr;
    uint32_t kind = 0;
    uint32_t elementKind = 0;
    uint32_t elementRangeKind = 0;
    if (!EvalKindOfValueType(type, kind, elementKind, elementRangeKind))
        return raise(FormulaError::BadFormulaCode);
    // A cleared record has 0 in its date and time words, and 0 seconds is midnight, so the null
    // word has to be set explicitly.
    const auto makeScalar = [this](uint32_t scalarKind, FLEvalValue*& made) -> uint32_t {
        if (const uint32_t status = allocValue(scalarKind, 0, made))
            return status;
        if (scalarKind == FLEvalKind::Date || scalarKind == FLEvalKind::DateTime)
            made->date = FLNullDateTimeWord;
        if (scalarKind == FLEvalKind::Time || scalarKind == FLEvalKind::DateTime)
            made->time = FLNullDateTimeWord;
        return Status::Ok;
    };
    if (kind == FLEvalKind::Array) {
        if (const uint32_t status = allocValue(kind, 0, value))
            return status;
        // The element kinds are recorded although the array is empty, so that it still tells what
        // it is an array of.
        value->elementKind = elementKind;
        value->elementRangeKind = elementRangeKind;
        return Status::Ok;
    }
    if (kind != FLEvalKind::Range)
        return makeScalar(kind, value);
    FLEvalValue* range = nullptr;
    if (const uint32_t status = allocValue(kind, 0, range))
        return status;
    range->elementKind = elementKind;
    // The bounds are made directly in the range's own slots, so freeing the range on failure also
    // frees a lower bound that was already made.
    uint32_t status = makeScalar(elementKind, range->lower);
    if (status == Status::Ok)
        status = makeScalar(elementKind, range->upper);
    if (status != Status::Ok) {
        freeValue(range);
        return status;
    }
    value = range;
    return Status::Ok;
}

uint32_t FLEvalValuePool::readOtherNumber(const FLEvalValue& value, double& amount) const
{
    if (value.kind == FLEvalKind::Integer) {
        // The conversion comes before the multiplication because 32-bit arithmetic would overflow
        // for integers above 21474836; the product is exact in a double.
        amount = static_cast<double>(value.integer) * 100.0;
        return Status::Ok;
    }
    if (value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Currency)
        return raise(FormulaError::BadFormulaCode);
    amount = value.amount;
    return Status::Ok;
}

bool FLEvalValuePool::readWholeNumber(const FLEvalValue& value, int32_t& number) const
{
    if (value.kind == FLEvalKind::Integer) {
        number = value.integer;
        return true;
    }
    if (value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Currency)
        return false;
    const double whole = value.amount / 100.0;
    // The range is tested before the cast, which is undefined for values outside it, and the
    // negated form also turns NaN away. 1200.0 gives 12, while 1250.0 is 12.5 and is refused.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0) || std::trunc(whole) != whole)
        return false;
    number = static_cast<int32_t>(whole);
    return true;
}

uint32_t FLEvalValuePool::readRoundedInteger(const FLEvalValue& value, int32_t& number) const
{
    if (value.kind == FLEvalKind::Integer) {
        number = value.integer;
        return Status::Ok;
    }
    if (value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Currency)
        return raise(FormulaError::BadFormulaCode);
    const double rounded = std::round(value.amount / 100.0);
    // The limit applies to the rounded number: 2147483647.4 still fits, but 2147483647.5 rounds up
    // to 2147483648 and raises the overflow error. 250.0 gives 3 and -250.0 gives -3.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return raise(FormulaError::NumericOverflow);
    number = static_cast<int32_t>(rounded);
    return Status::Ok;
}

uint32_t FLEvalValuePool::readDate(const FLEvalValue& value, uint32_t& date) const
{
    if (value.kind != FLEvalKind::Date && value.kind != FLEvalKind::DateTime)
        return raise(FormulaError::BadFormulaCode);
    // A null date is passed on as its null word with an Ok status, so the caller has to test for
    // it; readTime and readDateTime do the same.
    date = value.date;
    return Status::Ok;
}

uint32_t FLEvalValuePool::readTime(const FLEvalValue& value, uint32_t& time) const
{
    if (value.kind != FLEvalKind::Time && value.kind != FLEvalKind::DateTime)
        return raise(FormulaError::BadFormulaCode);
    time = value.time;
    return Status::Ok;
}

uint32_t FLEvalValuePool::readDateTime(const FLEvalValue& value, uint32_t& date, uint32_t& time) const
{
    if (value.kind == FLEvalKind::Date) {
        date = value.date;
        // A null date must not become midnight of a null day: a null date-time has both words
        // null.
        time = value.date == FLNullDateTimeWord ? FLNullDateTimeWord : 0;
        return Status::Ok;
    }
    if (value.kind != FLEvalKind::DateTime)
        return raise(FormulaError::BadFormulaCode);
    date = value.date;
    time = value.time;
    return Status::Ok;
}

uint32_t FLEvalValuePool::readString(const FLEvalValue& value, CString& text) const
{
    if (value.kind != FLEvalKind::String)
        return raise(FormulaError::BadFormulaCode);
    try {
        text = value.text;
    } catch (const std::bad_alloc&) {
        return raise(Status::MemoryFull);
    }
    return Status::Ok;
}

// Leaves the rounded flag alone; RoundForComparison sets it after this call.
void RoundAmountTo15Digits(FLEvalValue& value)
{
    value.amount = RoundTo15Digits(value.amount);
}

// With equal bounds, or bounds already in order, the flags and pointers stay as they are, so a
// second call changes nothing. Amounts may still be rounded by the comparison.
void NormalizeRange(FLEvalValue& range)
{
    if (range.kind != FLEvalKind::Range || !range.hasLowerBound() || !range.hasUpperBound() || !range.lower ||
        !range.upper)
        return;
    if (compareBounds(*range.lower, *range.upper) <= 0)
        return;
    std::swap(range.lower, range.upper);
    // Each included bit travels with its bound. 5 to 1 with flags 2 (5 included, 1 not) becomes 1
    // to 5 with flags 1, so 5 is still the included end.
    const uint8_t lowerIncluded = range.flags & FLRangeFlag::LowerIncluded;
    const uint8_t upperIncluded = range.flags & FLRangeFlag::UpperIncluded;
    range.flags = static_cast<uint8_t>((range.flags & ~FLRangeFlag::Closed) | (lowerIncluded ? FLRangeFlag::UpperIncluded : 0) |
                                       (upperIncluded ? FLRangeFlag::LowerIncluded : 0));
}

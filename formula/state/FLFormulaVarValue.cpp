/*
 * Holds one variable's value either as a saved block or as an evaluator record, and converts
 * between the two. Both forms meet in an entry: the read helpers turn an evaluator value into an
 * entry of the variable's base type, and the make helpers turn an entry back into an evaluator
 * value. A write builds the whole replacement before the old value goes, so a failed one leaves
 * the slot unchanged. Once a block has been lent as a record, later writes stay in the record
 * form, made and freed by the slot's own pool, while reads hand out values made by the caller's
 * pool.
 */
#include "formula/state/FLFormulaVarValue.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/operators/FLSubscripts.h"
#include "formula/values/FLEvalValuePool.h"
#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(FLFormulaVarValue, CSObject)
IMPLEMENT_DYNAMIC(FLFormulaVarValueSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(FLFormulaVarValueSet, FLFormulaVarValueSetBase)

namespace {

// Fills only the fields that belong to `base` and leaves the rest of `bound` as they were, so a
// bound reused for several values has to keep the same base type. The default case takes every
// type not listed as text.
uint32_t readBound(FLEvalValuePool& pool, FLValueType base, const FLEvalValue& value, FLVarValueBound& bound)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return pool.readNumber(value, bound.amount);
    case FLType::Boolean:
        // The word as it is: a block made from a record made from a block
        // keeps the bytes it was read with.
        if (value.kind != FLEvalKind::Boolean)
            return pool.raise(FormulaError::BadFormulaCode);
        bound.boolean = value.boolean;
        return 0;
    case FLType::Date:
        return pool.readDate(value, bound.date);
    case FLType::Time:
        return pool.readTime(value, bound.time);
    case FLType::DateTime:
        return pool.readDateTime(value, bound.date, bound.time);
    default:
        return pool.readString(value, bound.text);
    }
}

// A single value or a range into one entry.
uint32_t readEntry(FLEvalValuePool& pool, FLValueType base, bool range, const FLEvalValue& value,
    FLVarValueEntry& entry)
{
    if (value.kind != FLEvalKind::Range) {
        entry.flags = FLRangeFlag::Closed;
        if (uint32_t status = readBound(pool, base, value, entry.lower))
            return status;
        // A single value given to a range type becomes both ends: 5 is stored as 5 to 5 with the
        // closed flag. For a type without ranges the upper bound is left alone, and makeEntry does
        // not read it there.
        if (range)
            entry.upper = entry.lower;
        return 0;
    }
    // A range is refused for a type that holds single values, and also when either bound record is
    // absent, since both are dereferenced below.
    if (!range || !value.lower || !value.upper)
        return pool.raise(FormulaError::BadFormulaCode);
    entry.flags = value.flags;
    if (uint32_t status = readBound(pool, base, *value.lower, entry.lower))
        return status;
    return readBound(pool, base, *value.upper, entry.upper);
}

// A plain record owns nothing: these are all the fields a new one made
// from the bound would set.
void setPlainElement(const FLEvalValuePool& pool, uint32_t kind, const FLVarValueBound& bound, FLEvalValue& element)
{
    element.kind = kind;
    element.amount = bound.amount;
    element.boolean = bound.boolean;
    element.date = bound.date;
    element.time = bound.time;
    element.rounded = 0;
    element.integer = 0;
    element.flags = 0;
    element.start = pool.getSpanStart();
    element.end = pool.getSpanEnd();
}

// `value` is set before the text is copied. If that copy throws, a caller that catches the
// exception finds the record in its own pointer and can free it.
uint32_t makeBound(FLEvalValuePool& pool, uint32_t kind, const FLVarValueBound& bound, FLEvalValue*& value)
{
    if (uint32_t status = pool.allocValue(kind, 0, value))
        return status;
    value->amount = bound.amount;
    value->boolean = bound.boolean;
    value->date = bound.date;
    value->time = bound.time;
    if (kind == FLEvalKind::String)
        value->text = bound.text;
    return 0;
}

// One entry as a single value or, with `rangeKind`, a range of that kind.
uint32_t makeEntry(FLEvalValuePool& pool, uint32_t kind, uint32_t boundKind, const FLVarValueEntry& entry,
    FLEvalValue*& value)
{
    if (kind != FLEvalKind::Range)
        return makeBound(pool, kind, entry.lower, value);
    FLEvalValue* range = nullptr;
    if (uint32_t status = pool.allocValue(FLEvalKind::Range, 0, range))
        return status;
    range->elementKind = boundKind;
    range->flags = entry.flags;
    // The second bound is made only if the first succeeded, so the first error is the one
    // returned. The range reaches `value` only when complete; on failure it is freed here,
    // together with a bound already attached to it.
    uint32_t status = makeBound(pool, boundKind, entry.lower, range->lower);
    status = status ? status : makeBound(pool, boundKind, entry.upper, range->upper);
    if (status) {
        pool.freeValue(range);
        return status;
    }
    value = range;
    return 0;
}

// A block of `value` in the variable's type `type` (writeValue).
uint32_t makeBlock(FLEvalValuePool& pool, FLValueType type, const FLEvalValue& value,
    std::unique_ptr<FLVarValueBlock>& made)
{
    // Builds the block aside and moves it into `made` as the last step, so an element that fails
    // halfway leaves the caller's pointer as it was.
    const FLValueType base = BaseValueType(type);
    const bool range = IsRangeValueType(type);
    if (!FLVarValueBlock::holdsValueType(type))
        return pool.raise(FormulaError::BadFormulaCode);
    const bool givenArray = value.kind == FLEvalKind::Array;
    if (givenArray && !IsArrayValueType(type))
        return pool.raise(FormulaError::BadFormulaCode);
    // A given array sets the number of entries, while any other value makes one. An array of 3
    // numbers asks for 3 entries; the single number 7 for a number array asks for 1, and the loop
    // below then reads `value` itself as that element.
    std::unique_ptr<FLVarValueBlock> block = FLVarValueBlock::make(type, givenArray ? value.count : 1);
    if (!block)
        return pool.raise(Status::MemoryFull);
    for (uint16_t i = 0; i < block->getEntryCount(); ++i) {
        const FLEvalValue* element = givenArray ? value.elements[i] : &value;
        if (!element)
            return pool.raise(FormulaError::BadFormulaCode);
        if (uint32_t status = readEntry(pool, base, range, *element, block->entry(i)))
            return status;
    }
    made = std::move(block);
    return 0;
}

// The evaluator value of a block of the variable's type `type`, made by
// `pool` (readValue).
uint32_t makeBlockValue(FLEvalValuePool& pool, FLValueType type, const FLVarValueBlock& block, FLEvalValue*& value)
{
    uint32_t kind = 0;
    uint32_t elementKind = 0;
    uint32_t elementRangeKind = 0;
    // The block's own type must equal the variable's, because its entries carry no type and would
    // otherwise be read through the wrong fields.
    if (!EvalKindOfValueType(type, kind, elementKind, elementRangeKind) || block.getType() != type)
        return pool.raise(FormulaError::BadFormulaCode);
    // The meaning of `elementKind` depends on `kind`: for a range it is the kind of the bounds,
    // for an array the kind of the elements. This is why a single value passes `kind, elementKind`
    // to makeEntry, while an array's elements pass `elementKind, elementRangeKind`, one level
    // down.
    if (kind != FLEvalKind::Array)
        return makeEntry(pool, kind, elementKind, block.entry(0), value);
    FLEvalValue* array = nullptr;
    if (uint32_t status = pool.allocValue(FLEvalKind::Array, block.getEntryCount(), array))
        return status;
    array->elementKind = elementKind;
    array->elementRangeKind = elementRangeKind;
    for (uint16_t i = 0; i < block.getEntryCount(); ++i) {
        if (uint32_t status = makeEntry(pool, elementKind, elementRangeKind, block.entry(i), array->elements[i])) {
            pool.freeValue(array);
            return status;
        }
    }
    value = array;
    return 0;
}

// The record that makeBlockValue would make by `recordPool` of the block
// that makeBlock would make of `value`, without the block: the errors
// makeBlock raises through `pool`.
uint32_t makeRecord(FLEvalValuePool& pool, FLEvalValuePool& recordPool, FLValueType type, const FLEvalValue& value,
    FLEvalValue*& made)
{
    uint32_t kind = 0;
    uint32_t elementKind = 0;
    uint32_t elementRangeKind = 0;
    if (!FLVarValueBlock::holdsValueType(type) || !EvalKindOfValueType(type, kind, elementKind, elementRangeKind))
        return pool.raise(FormulaError::BadFormulaCode);
    const bool givenArray = value.kind == FLEvalKind::Array;
    if (givenArray && kind != FLEvalKind::Array)
        return pool.raise(FormulaError::BadFormulaCode);
    const FLValueType base = BaseValueType(type);
    const bool range = IsRangeValueType(type);
    // One entry serves all elements. That is sound because readEntry sets the flags and the base
    // type's field each time, and the upper bound too for range types, so nothing of the previous
    // element shows in the next record.
    FLVarValueEntry entry;
    if (kind != FLEvalKind::Array) {
        if (uint32_t status = readEntry(pool, base, range, value, entry))
            return status;
        return makeEntry(recordPool, kind, elementKind, entry, made);
    }
    // Without an array the value becomes the only element; with one the count is taken over, so an
    // empty array gives a record with no elements.
    const uint16_t count = givenArray ? value.count : 1;
    FLEvalValue* array = nullptr;
    if (uint32_t status = recordPool.allocValue(FLEvalKind::Array, count, array))
        return status;
    array->elementKind = elementKind;
    array->elementRangeKind = elementRangeKind;
    for (uint16_t i = 0; i < count; ++i) {
        const FLEvalValue* element = givenArray ? value.elements[i] : &value;
        uint32_t status = 0;
        // Text copied into the entry or the record can throw. It is caught inside the loop because
        // only this function knows the unfinished array, which has to go back to `recordPool`, the
        // pool that made it.
        try {
            status = element ? readEntry(pool, base, range, *element, entry) : pool.raise(FormulaError::BadFormulaCode);
            if (status == 0)
                status = makeEntry(recordPool, elementKind, elementRangeKind, entry, array->elements[i]);
        } catch (const std::bad_alloc&) {
            status = pool.raise(Status::MemoryFull);
        }
        if (status != 0) {
            recordPool.freeValue(array);
            return status;
        }
    }
    made = array;
    return 0;
}

} // namespace

FLFormulaVarValue::FLFormulaVarValue(FLFormulaVariable* variable) : m_variable(variable) {}

FLFormulaVarValue::~FLFormulaVarValue()
{
    // The record is a plain pointer, so it is freed by hand. `m_pool` still exists at this point,
    // since members are destroyed after the destructor's body has run.
    m_pool.freeValue(m_record);
}

uint32_t FLFormulaVarValue::addRef()
{
    return ++m_references;
}

uint32_t FLFormulaVarValue::release()
{
    // The test keeps a count of 0 from wrapping round, so one release also deletes a slot that
    // nobody has held yet, such as a fresh deep copy. The count is copied first because no member
    // may be read after `delete this`.
    if (m_references > 0)
        --m_references;
    const uint32_t count = m_references;
    if (count == 0)
        delete this;
    return count;
}

// Dropping the record before taking the block keeps the rule that at most one form holds the
// value. The count is the caller's to supply and becomes 0 when there is no block, whatever was
// passed.
void FLFormulaVarValue::takeValue(std::unique_ptr<FLVarValueBlock> block, uint16_t count)
{
    m_pool.freeValue(m_record);
    m_record = nullptr;
    m_block = std::move(block);
    m_count = m_block ? count : 0;
}

// `block` points either into the slot or into `made`, so it can be used only while `made` lives
// and the slot is not rewritten. When the record cannot be turned into a block, `block` stays
// null, since a slot with a record has no block.
uint32_t FLFormulaVarValue::storedBlock(std::unique_ptr<FLVarValueBlock>& made, const FLVarValueBlock*& block) const
{
    made.reset();
    block = m_block.get();
    if (!m_record)
        return 0;
    // Reading the record allocates nothing: a pool of its own raises the
    // errors, for no formula.
    FLEvalValuePool reader;
    if (uint32_t status = makeBlock(reader, m_variable->getValueType(), *m_record, made))
        return status;
    block = made.get();
    return 0;
}

bool FLFormulaVarValue::equals(const FLFormulaVarValue& other) const
{
    if (m_variable != other.m_variable || m_count != other.m_count)
        return false;
    // Slots whose block cannot be made count as different; the error chain
    // stays as it was.
    std::unique_ptr<FLVarValueBlock> made;
    std::unique_ptr<FLVarValueBlock> otherMade;
    const FLVarValueBlock* block = nullptr;
    const FLVarValueBlock* otherBlock = nullptr;
    const CSErrorInfoRef before = GetCurrentError();
    if (storedBlock(made, block) || other.storedBlock(otherMade, otherBlock)) {
        (void)SetCurrentError(before);
        return false;
    }
    // Two empty slots are equal, and an empty one differs from one with a value. The count test
    // above cannot tell them apart, because a single value also counts 0.
    if (!block || !otherBlock)
        return !block && !otherBlock;
    return block->equals(*otherBlock);
}

FLFormulaVarValue* FLFormulaVarValue::deepCopy() const
{
    std::unique_ptr<FLVarValueBlock> block;
    // The block is copied before the new slot exists, so running out of memory here leaves nothing
    // to undo.
    if (m_block) {
        block = m_block->copy();
        if (!block)
            return nullptr;
    }
    auto* copy = new (std::nothrow) FLFormulaVarValue(m_variable);
    if (!copy)
        return nullptr;
    copy->takeValue(std::move(block), m_count);
    if (m_record) {
        // The copy's record is made by the copy's pool, which frees it.
        const CSErrorInfoRef before = GetCurrentError();
        if (copy->m_pool.copyValue(*m_record, copy->m_record) != 0) {
            (void)SetCurrentError(before);
            delete copy;
            return nullptr;
        }
        // takeValue set the count to 0 because it got no block, so a slot in record form needs its
        // count restored here.
        copy->m_count = m_count;
    }
    return copy;
}

uint32_t FLFormulaVarValue::readValue(FLEvalValuePool& pool, FLEvalValue*& value) const
{
    value = nullptr;
    const FLValueType type = m_variable->getValueType();
    if (m_block)
        return makeBlockValue(pool, type, *m_block, value);
    if (!m_record)
        return pool.makeDefaultValue(type, value);
    // A borrower may have written a plain value of another kind into a
    // plain record (an integer into a number): it reads as the block made
    // of it would.
    uint32_t kind = 0;
    uint32_t elementKind = 0;
    uint32_t elementRangeKind = 0;
    if (!EvalKindOfValueType(type, kind, elementKind, elementRangeKind))
        return pool.raise(FormulaError::BadFormulaCode);
    // A matching kind is copied as it stands, and so are ranges and arrays. What remains is a
    // plain record whose kind has changed: an integer in a number variable passes through an entry
    // and comes out as a number record.
    if (m_record->kind == kind || kind == FLEvalKind::Range || kind == FLEvalKind::Array)
        return pool.copyValue(*m_record, value);
    FLVarValueEntry entry;
    if (uint32_t status = readEntry(pool, BaseValueType(type), false, *m_record, entry))
        return status;
    return makeEntry(pool, kind, elementKind, entry, value);
}

uint32_t FLFormulaVarValue::writeValue(FLEvalValuePool& pool, const FLEvalValue& value)
{
    const FLValueType type = m_variable->getValueType();
    // A slot lent once is borrowed again: it keeps the record form rather
    // than making a block that the next loan turns back into a record.
    if (m_record)
        return writeRecord(pool, type, value);
    std::unique_ptr<FLVarValueBlock> block;
    if (uint32_t status = makeBlock(pool, type, value, block))
        return status;
    // The count is read in a statement of its own, because after `std::move(block)` the pointer
    // may already be empty.
    const uint16_t count = block->getCount();
    takeValue(std::move(block), count);
    return 0;
}

uint32_t FLFormulaVarValue::writeRecord(FLEvalValuePool& pool, FLValueType type, const FLEvalValue& value)
{
    // The slot's pool makes the record and raises for the caller's formula
    // and span while it does, as writeElementEntry's does.
    m_pool.setCurrentFormula(pool.getCurrentFormula());
    m_pool.setCurrentSpan(pool.getSpanStart(), pool.getSpanEnd());
    FLEvalValue* made = nullptr;
    uint32_t status = 0;
    // Arrays of amounts are first tried over the existing record, which saves making every element
    // anew. If that returns false nothing has changed and the general route below runs.
    if (m_record && writeAmountArrayInPlace(value, status)) {
        m_pool.setCurrentFormula(nullptr);
        return status;
    }
    try {
        status = makeRecord(pool, m_pool, type, value, made);
    } catch (const std::bad_alloc&) {
        // Only a single value's text gets here: an array's elements are
        // freed with it in makeRecord.
        m_pool.freeValue(made);
        made = nullptr;
        status = pool.raise(Status::MemoryFull);
    }
    // The caller's formula is only on loan to the slot's pool, so it is taken out on success and
    // failure alike; the slot may outlive it.
    m_pool.setCurrentFormula(nullptr);
    if (status != 0)
        return status;
    // The old record goes only once the new one is complete, which keeps the slot intact on
    // failure and lets `value` be read even if it lies in the old record. A pointer that
    // lendRecord returned earlier is invalid from here on and has to be fetched again.
    m_pool.freeValue(m_record);
    m_record = made;
    m_count = made->kind == FLEvalKind::Array ? made->count : 0;
    return 0;
}

bool FLFormulaVarValue::writeAmountArrayInPlace(const FLEvalValue& value, uint32_t& status)
{
    FLEvalValue& array = *m_record;
    if (array.kind != FLEvalKind::Array || value.kind != FLEvalKind::Array || value.count == 0 ||
        (array.elementKind != FLEvalKind::Number && array.elementKind != FLEvalKind::Currency))
        return false;
    const uint16_t kept = std::min(array.count, value.count);
    // Every element is checked before the first write, so a mismatch late in the array still
    // returns false with nothing altered. Elements already in the record are checked as far as
    // they will be reused.
    for (uint16_t i = 0; i < value.count; ++i) {
        const FLEvalValue* element = value.elements[i];
        if (!element || element->kind != array.elementKind ||
            (i < kept && (!array.elements[i] || array.elements[i]->kind != array.elementKind)))
            return false;
    }
    // What can fail comes first: a new list of elements and the records
    // the value adds.
    std::unique_ptr<FLEvalValue*[]> resized;
    if (value.count != array.count) {
        resized.reset(new (std::nothrow) FLEvalValue*[value.count]());
        // Only the added places are filled for now. Growing from 2 to 4 elements makes records 2
        // and 3, and if record 3 fails, record 2 is freed while 0 and 1 still belong to the old
        // list. A list that could not be allocated skips the loop and is reported after it.
        for (uint16_t i = kept; resized && i < value.count; ++i) {
            if ((status = m_pool.allocValue(array.elementKind, 0, resized[i]))) {
                for (uint16_t made = kept; made < i; ++made)
                    m_pool.freeValue(resized[made]);
                return true;
            }
        }
        if (!resized) {
            status = m_pool.raise(Status::MemoryFull);
            return true;
        }
    }
    // Nothing below can fail. Shrinking from 5 to 3 frees records 3 and 4 and moves the pointers
    // of 0 to 2 into the new list, so the kept records stay at their addresses and only the old
    // pointer list is replaced.
    if (value.count != array.count) {
        for (uint16_t i = kept; i < array.count; ++i)
            m_pool.freeValue(array.elements[i]);
        for (uint16_t i = 0; i < kept; ++i)
            resized[i] = array.elements[i];
        array.elements = std::move(resized);
        array.count = value.count;
        m_count = value.count;
    }
    // The result can be ignored: the checks above, and the kind given to the added records,
    // already meet each condition under which this call would return false.
    for (uint16_t i = 0; i < value.count; ++i)
        (void)writeLentAmountElement(m_pool, array, i, *value.elements[i]);
    array.start = m_pool.getSpanStart();
    array.end = m_pool.getSpanEnd();
    status = 0;
    return true;
}

FLEvalValue* FLFormulaVarValue::lendRecord()
{
    if (m_record || !m_block)
        return m_record;
    const CSErrorInfoRef before = GetCurrentError();
    FLEvalValue* made = nullptr;
    if (makeBlockValue(m_pool, m_variable->getValueType(), *m_block, made) != 0) {
        (void)SetCurrentError(before);
        return nullptr;
    }
    // The block is given up only after the record exists, so a failed loan leaves the value
    // readable. `m_count` needs no change, as the record has the same elements.
    m_block.reset();
    m_record = made;
    return m_record;
}

uint32_t FLFormulaVarValue::readElementEntry(FLEvalValuePool& pool, const FLEvalValue& subscript,
    const FLEvalValue& value, int32_t& index, FLVarValueEntry& entry) const
{
    const FLValueType type = m_variable->getValueType();
    if (!IsArrayValueType(type) || (m_record && m_record->kind != FLEvalKind::Array))
        return pool.raise(FormulaError::BadFormulaCode);
    const int32_t count = m_record ? m_record->count : m_count;
    // The subscript is resolved before the value is read, so when both are bad the subscript's
    // error is the one raised.
    if (uint32_t status = ReadArraySubscript(pool, subscript, count, index))
        return status;
    return readEntry(pool, BaseValueType(type), IsRangeValueType(type), value, entry);
}

uint32_t FLFormulaVarValue::writeElementEntry(FLEvalValuePool& pool, int32_t index, FLVarValueEntry entry)
{
    if (m_block) {
        m_block->entry(static_cast<uint16_t>(index)) = std::move(entry);
        return 0;
    }
    // The element joins the record, so the slot's pool makes it: the pool
    // that frees it when it is replaced or the slot goes. It raises for the
    // caller's formula and span while it does.
    m_pool.setCurrentFormula(pool.getCurrentFormula());
    m_pool.setCurrentSpan(pool.getSpanStart(), pool.getSpanEnd());
    FLEvalValue* made = nullptr;
    uint32_t status = 0;
    try {
        status = makeEntry(m_pool, m_record->elementKind, m_record->elementRangeKind, entry, made);
    } catch (const std::bad_alloc&) {
        m_pool.freeValue(made);
        status = m_pool.raise(Status::MemoryFull);
    }
    m_pool.setCurrentFormula(nullptr);
    if (status != 0)
        return status;
    // The replaced element is freed only after its successor was made, so a failure above leaves
    // the array complete.
    m_pool.freeValue(m_record->elements[index]);
    m_record->elements[index] = made;
    return 0;
}

bool FLFormulaVarValue::writeElementInPlace(FLEvalValuePool& pool, const FLEvalValue& subscript,
    const FLEvalValue& value, uint32_t& status)
{
    // Arrays of numbers to date-times, whose elements hold no text: their
    // base type is as far below the array's as a number's is below a
    // number array's.
    const FLValueType type = m_variable->getValueType();
    // The comparison relies on the array types from NumberArray to DateTimeArray being
    // consecutive. An empty slot also returns false, since it has no element to write into.
    if (type < FLType::NumberArray || type > FLType::DateTimeArray || value.kind == FLEvalKind::Range ||
        (!m_block && !m_record))
        return false;
    if (m_record && (m_record->kind != FLEvalKind::Array || m_record->elementKind < FLEvalKind::Number ||
                        m_record->elementKind > FLEvalKind::DateTime))
        return false;
    int32_t index = 0;
    if ((status = ReadArraySubscript(pool, subscript, m_record ? m_record->count : m_count, index)))
        return true;
    if (m_record && !m_record->elements[index])
        return false;
    // The value is converted into a local bound first, so one that does not fit the element type
    // sets `status` without touching the element.
    FLVarValueBound bound;
    if ((status = readBound(pool, type - (FLType::NumberArray - FLType::Number), value, bound)))
        return true;
    if (m_block) {
        FLVarValueEntry& entry = m_block->entry(static_cast<uint16_t>(index));
        // The flags are reset to closed as readEntry would set them. The upper bound is left out
        // because these arrays hold single values.
        entry.flags = FLRangeFlag::Closed;
        entry.lower.amount = bound.amount;
        entry.lower.boolean = bound.boolean;
        entry.lower.date = bound.date;
        entry.lower.time = bound.time;
        return true;
    }
    // The kind is set again from the array, so an element that had become an integer in a number
    // array is a number once more after this write.
    setPlainElement(pool, m_record->elementKind, bound, *m_record->elements[index]);
    return true;
}

// Works without the slot, so the caller must pass an index within the array; only the presence of
// the element is tested here. The pool supplies nothing but the span.
bool FLFormulaVarValue::writeLentAmountElement(const FLEvalValuePool& pool, FLEvalValue& array, int32_t index,
    const FLEvalValue& value)
{
    // The bound readBound reads from an amount of the array's own kind.
    if ((array.elementKind != FLEvalKind::Number && array.elementKind != FLEvalKind::Currency) ||
        value.kind != array.elementKind || !array.elements[index])
        return false;
    FLVarValueBound bound;
    bound.amount = value.amount;
    setPlainElement(pool, array.elementKind, bound, *array.elements[index]);
    return true;
}


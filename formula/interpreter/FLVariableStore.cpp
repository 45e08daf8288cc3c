/*
 * Reads and writes formula variables through two stores: a table that owns one record per written
 * variable, and a view onto a formula state whose slots may be shared with other states. Reads
 * hand the caller a copy or a default, while lendValue hands out the stored record itself, so that
 * repeated access needs no copy. An array element is written in place where the store can do so;
 * otherwise the table reads, changes and writes back the whole array, and the state prepares an
 * entry for its slot first. Failures come back as a status, with Status::Ok for success.
 */
#include "formula/interpreter/FLVariableStore.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/operators/FLSubscripts.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

// The general path, built from readVariable and writeVariable alone. It works on a private copy of
// the array, so the stored one stays as it was until writeVariable at the end, whichever step
// fails before that.
uint32_t FLVariableStore::writeArrayElement(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                           const FLEvalValue& subscript, const FLEvalValue& value)
{
    FLEvalValue* array = nullptr;
    if (const uint32_t status = readVariable(variable, pool, array))
        return status;
    uint32_t status = Status::Ok;
    int32_t index = 0;
    FLEvalValue* copy = nullptr;
    if (array->kind != FLEvalKind::Array)
        status = pool.raise(FormulaError::BadFormulaCode);
    if (status == Status::Ok)
        status = ReadArraySubscript(pool, subscript, array->count, index);
    // Copied before the old element is freed: if the copy fails, the array still has all its
    // elements.
    if (status == Status::Ok)
        status = pool.copyValue(value, copy);
    if (status == Status::Ok) {
        pool.freeValue(array->elements[index]);
        array->elements[index] = copy;
        status = writeVariable(variable, pool, *array);
    }
    // Reached on success and failure alike. After a success the new element belongs to this array,
    // so it needs no freeing of its own.
    pool.freeValue(array);
    return status;
}

FLVariableValueTable::~FLVariableValueTable()
{
    // The records came from m_pool, which must therefore still be alive when the table goes.
    for (const auto& [variable, value] : m_values)
        m_pool.freeValue(value);
}

// Variables are told apart by address, not by name. The result points at the table's own slot, so
// that assignValue can put another record there.
FLEvalValue** FLVariableValueTable::find(const FLFormulaVariable& variable)
{
    const auto found = m_values.find(&variable);
    return found == m_values.end() ? nullptr : &found->second;
}

uint32_t FLVariableValueTable::readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                            FLEvalValue*& value)
{
    if (FLEvalValue* const* record = find(variable))
        return pool.copyValue(**record, value);
    // A variable not yet written reads as its type's default, and no entry is made for it;
    // lendValue goes on returning null until the first write.
    return pool.makeDefaultValue(variable.getValueType(), value);
}

uint32_t FLVariableValueTable::writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                             const FLEvalValue& value)
{
    // Counted before the write: one that fails may have moved the record too.
    ++m_lendingEpoch;
    if (FLEvalValue** record = find(variable))
        return m_pool.assignValue(*record, value);
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = m_pool.copyValue(value, copy))
        return status;
    try {
        // Until the entry exists nothing owns the copy, so a failed insertion has to free it here.
        m_values.emplace(&variable, copy);
    } catch (const std::bad_alloc&) {
        m_pool.freeValue(copy);
        return pool.raise(Status::MemoryFull);
    }
    return Status::Ok;
}

// The caller gets the table's own record and must not free it. A change of m_lendingEpoch means
// the pointer has to be fetched again.
FLEvalValue* FLVariableValueTable::lendValue(const FLFormulaVariable& variable)
{
    FLEvalValue* const* record = find(variable);
    return record ? *record : nullptr;
}

uint32_t FLVariableValueTable::writeArrayElement(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                                const FLEvalValue& subscript, const FLEvalValue& value)
{
    // Single values and ranges are what an array holds; anything else
    // takes the general path, which refuses it as writing the whole array
    // would.
    const bool element = (value.kind >= FLEvalKind::Number && value.kind <= FLEvalKind::String) ||
                         value.kind == FLEvalKind::Range;
    FLEvalValue** record = find(variable);
    // The first write to an element finds no record and goes the general way, whose writeVariable
    // stores the whole array; the next write finds that array and replaces one element.
    if (!record || (*record)->kind != FLEvalKind::Array || !element)
        return FLVariableStore::writeArrayElement(variable, pool, subscript, value);
    FLEvalValue& array = **record;
    int32_t index = 0;
    if (const uint32_t status = ReadArraySubscript(pool, subscript, array.count, index))
        return status;
    // The element joins the table's array, so it comes from the table's
    // pool, the one that frees it: a record of another pool freed here
    // would grow this pool's free list with every write.
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = m_pool.copyValue(value, copy))
        return status;
    m_pool.freeValue(array.elements[index]);
    // The array record itself stays where it is, so m_lendingEpoch is not raised and a lent
    // pointer to the array remains good.
    array.elements[index] = copy;
    return Status::Ok;
}

// The index is used as given, so the caller must have checked it against the array's count. False
// means that nothing was stored this way and no error raised here; the caller then needs the
// ordinary write.
bool FLVariableValueTable::writeLentElement(const FLEvalValuePool&, FLEvalValue& array, int32_t index,
                                            const FLEvalValue& value)
{
    FLEvalValue* element = array.elements[index];
    return element && FLEvalValuePool::assignPlainValue(*element, value);
}

void FLVariableValueTable::resetVariable(const FLFormulaVariable& variable)
{
    const auto found = m_values.find(&variable);
    if (found == m_values.end())
        return;
    // The record is about to be freed, so pointers lent earlier must count as stale. Resetting a
    // variable without an entry returns before this and leaves them good.
    ++m_lendingEpoch;
    m_pool.freeValue(found->second);
    m_values.erase(found);
}

// The state takes variables as it keeps them: not constant, since reading
// may make the slot.
uint32_t FLStateVariables::readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool, FLEvalValue*& value)
{
    value = nullptr;
    FLFormulaVarValue* slot = m_state.getVarValue(const_cast<FLFormulaVariable*>(&variable));
    if (!slot)
        return pool.raise(Status::MemoryFull);
    return slot->readValue(pool, value);
}

uint32_t FLStateVariables::writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                         const FLEvalValue& value)
{
    FLFormulaVarValue* slot = m_state.getVarValueForWrite(const_cast<FLFormulaVariable*>(&variable));
    if (!slot)
        return pool.raise(Status::MemoryFull);
    return slot->writeValue(pool, value);
}

void FLStateVariables::resetVariable(const FLFormulaVariable& variable)
{
    // The slot is asked for as for a write, so that clearing it does not reach another state
    // sharing it.
    if (FLFormulaVarValue* slot = m_state.getVarValueForWrite(const_cast<FLFormulaVariable*>(&variable)))
        slot->takeValue(nullptr, 0);
}

FLEvalValue* FLStateVariables::lendValue(const FLFormulaVariable& variable)
{
    FLFormulaVarValue* slot = m_state.findHeldVarValue(&variable);
    if (!slot || !slot->hasValue())
        return nullptr;
    if (slot->getReferenceCount() > 1) {
        // The copy a write would take. Without it the value is read
        // instead, so the error chain stays as it was.
        const CSErrorInfoRef before = GetCurrentError();
        slot = m_state.getVarValueForWrite(const_cast<FLFormulaVariable*>(&variable));
        if (!slot) {
            (void)SetCurrentError(before);
            return nullptr;
        }
    }
    // The slot has a single reference by now, so changes made through the lent record stay within
    // this state.
    return slot->lendRecord();
}

uint32_t FLStateVariables::writeArrayElement(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                             const FLEvalValue& subscript, const FLEvalValue& value)
{
    auto* key = const_cast<FLFormulaVariable*>(&variable);
    // Checked against the slot as it is, so a write that fails copies no
    // slot shared with another state.
    FLFormulaVarValue* slot = m_state.getVarValue(key);
    if (!slot)
        return pool.raise(Status::MemoryFull);
    uint32_t status = Status::Ok;
    // A shared slot skips the attempt in place. When the attempt returns true it has settled the
    // write, and status may still hold an error.
    if (slot->getReferenceCount() == 1 && slot->writeElementInPlace(pool, subscript, value, status))
        return status;
    int32_t index = 0;
    FLVarValueEntry entry;
    if ((status = slot->readElementEntry(pool, subscript, value, index, entry)))
        return status;
    // Index and entry are ready by now, so the slot can be swapped for this state's own before the
    // entry is moved into it.
    if (slot->getReferenceCount() > 1)
        slot = m_state.getVarValueForWrite(key);
    if (!slot)
        return pool.raise(Status::MemoryFull);
    return slot->writeElementEntry(pool, index, std::move(entry));
}

bool FLStateVariables::writeLentElement(const FLEvalValuePool& pool, FLEvalValue& array, int32_t index,
                                        const FLEvalValue& value)
{
    return FLFormulaVarValue::writeLentAmountElement(pool, array, index, value);
}

#pragma once
// The value slot of one variable, shared by the states that hold it: a
// state that writes a slot shared with another first takes a private copy
// (FLFormulaVariableState::getVarValueForWrite). A slot without a value
// reads as its type's default.
//
// The slot keeps its value in one of two forms: the block it is saved as,
// or, once lent to the interpreter (lendRecord), an evaluator value in the
// slot's own pool that the borrower reads and writes in place. Saving,
// comparing and copying into another state take the block made from the
// record then (storedBlock), so the saved bytes do not depend on the form.
#include "formula/state/FLVarValueBlock.h"
#include "formula/values/FLEvalValuePool.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>
#include <memory>

class FLFormulaVariable;

class FLFormulaVarValue : public CSObject {
    DECLARE_DYNAMIC(FLFormulaVarValue)
public:
    // An empty slot of the variable, with no holder yet.
    explicit FLFormulaVarValue(FLFormulaVariable* variable);
    FLFormulaVarValue(const FLFormulaVarValue&) = delete;
    FLFormulaVarValue& operator=(const FLFormulaVarValue&) = delete;

    FLFormulaVariable* getVariable() const { return m_variable; }
    bool hasValue() const { return m_block || m_record; }
    // The block the slot keeps; none without a value and while the slot
    // keeps a record instead (storedBlock makes the block then).
    const FLVarValueBlock* getBlock() const { return m_block.get(); }
    // The value in its saved form: the slot's block, or one made into `made`
    // from the record; none without a value. 29331 for a record that holds
    // no value of the variable's type, 14594 when memory runs out.
    [[nodiscard]] uint32_t storedBlock(std::unique_ptr<FLVarValueBlock>& made, const FLVarValueBlock*& block) const;
    // The array's element count; 0 for single values, ranges and no value.
    uint16_t getCount() const { return m_count; }
    uint32_t getReferenceCount() const { return m_references; }

    // The new count.
    uint32_t addRef();
    // The new count; at 0 the slot deletes itself.
    uint32_t release();

    // Frees the old block or record and owns `block` (none: no value).
    void takeValue(std::unique_ptr<FLVarValueBlock> block, uint16_t count);
    // Same variable, count and an equal block (or both without).
    bool equals(const FLFormulaVarValue& other) const;
    // A new slot of the same variable with a copy of the block or record,
    // no holder yet; none when memory runs out.
    FLFormulaVarValue* deepCopy() const;

    // The value as an evaluator value made by `pool`, in the kind of the
    // variable's type: the block's or the record's, or the type's default
    // without a value. The pool's status.
    [[nodiscard]] uint32_t readValue(FLEvalValuePool& pool, FLEvalValue*& value) const;
    // Replaces the value by a block of `value` in the variable's type: a
    // single value where a range is taken as a closed range of it, a single
    // value or range where an array is as an array of one. 29331 (raised
    // through the pool) for a value of another kind, 14594 when memory runs
    // out; the slot is as it was on failure.
    [[nodiscard]] uint32_t writeValue(FLEvalValuePool& pool, const FLEvalValue& value);

    // The record the slot keeps its value in, made once from the block: the
    // borrower may read it and write a plain value into a plain record
    // (FLEvalValuePool::assignPlainValue). It stays until the slot is
    // written, emptied or deleted. Whoever lends it makes the slot private
    // to one state first, since the borrower may write. None without a
    // value, and when memory runs out (the block stays then and the error
    // chain is as it was).
    FLEvalValue* lendRecord();

    // The element of the array value that `subscript` names (FLSubscripts.h)
    // as `value` would be saved there: its index and entry, the slot
    // unchanged. 29331 when the variable holds no array or `value` is no
    // element of its type, 29321 for a subscript outside the array. Errors
    // are raised through `pool`.
    [[nodiscard]] uint32_t readElementEntry(FLEvalValuePool& pool, const FLEvalValue& subscript,
        const FLEvalValue& value, int32_t& index, FLVarValueEntry& entry) const;
    // Makes `entry` the element `index` (from readElementEntry on this
    // value, unchanged since) in place: in the block, or as a record of the
    // slot's own pool in the array record. 14594 (raised through `pool`)
    // when memory runs out; the slot is as it was then.
    [[nodiscard]] uint32_t writeElementEntry(FLEvalValuePool& pool, int32_t index, FLVarValueEntry entry);
    // What readElementEntry and writeElementEntry do together, done in the
    // element's own entry or record, for an array of numbers, currency
    // amounts, booleans, dates, times or date-times and a `value` that is
    // no range: the element then holds what a new one made from the entry
    // would. False, nothing done or raised, for any other slot or value;
    // true otherwise, with `status` the write's (the slot as it was on
    // failure). The caller makes the slot private first.
    bool writeElementInPlace(FLEvalValuePool& pool, const FLEvalValue& subscript, const FLEvalValue& value,
        uint32_t& status);
    // writeElementInPlace for the element `index` of `array`, the record
    // a slot lent (lendRecord), when the array holds numbers or currency
    // amounts and `value` is an amount of that kind: what needs no
    // conversion, found without the slot. The element takes the pool's
    // current span. False, nothing done, otherwise.
    static bool writeLentAmountElement(const FLEvalValuePool& pool, FLEvalValue& array, int32_t index,
        const FLEvalValue& value);

private:
    ~FLFormulaVarValue() override;

    // writeValue for a slot that keeps a record: a new record in its place.
    [[nodiscard]] uint32_t writeRecord(FLEvalValuePool& pool, FLValueType type, const FLEvalValue& value);
    // writeRecord of an array of amounts of the record's element kind over
    // the record, an array of numbers or currency amounts: the elements
    // written in the records there, those the value adds made and those
    // past its end freed, each as a new record would hold it. False,
    // nothing done, for other values; true otherwise with `status` (the
    // record as it was on failure). The slot's pool has the caller's span.
    [[nodiscard]] bool writeAmountArrayInPlace(const FLEvalValue& value, uint32_t& status);

    FLFormulaVariable* m_variable;
    // At most one of the two holds the value.
    std::unique_ptr<FLVarValueBlock> m_block;
    FLEvalValue* m_record = nullptr;
    // Makes and frees the record and everything it owns.
    FLEvalValuePool m_pool;
    uint16_t m_count = 0;
    uint32_t m_references = 0;
};

class FLFormulaVarValueSetBase : public CSObjectArray {
    DECLARE_DYNAMIC(FLFormulaVarValueSetBase)
public:
    FLFormulaVarValueSetBase() = default;
};

// Slots, one per variable (the state finds them by variable); neither
// owned nor counted by the set itself.
class FLFormulaVarValueSet : public FLFormulaVarValueSetBase {
    DECLARE_DYNAMIC(FLFormulaVarValueSet)
public:
    FLFormulaVarValueSet() = default;

    FLFormulaVarValue* valueAt(int32_t index) const { return static_cast<FLFormulaVarValue*>(getAt(index)); }
};

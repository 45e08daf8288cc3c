#pragma once
// Where the evaluator keeps the values of formula variables: the formula
// state of the evaluation. A variable without a value reads as the default
// of its value type.
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class FLFormulaVariable;

class FLVariableStore {
public:
    // A new value made by `pool` (the caller owns it): the variable's value,
    // or its default.
    [[nodiscard]] virtual uint32_t readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                                FLEvalValue*& value) = 0;
    // Keeps a copy of `value` as the variable's value; 14594 without memory.
    // Errors are raised through `pool`.
    [[nodiscard]] virtual uint32_t writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                                 const FLEvalValue& value) = 0;
    // Forgets the value: the variable reads as its default again.
    virtual void resetVariable(const FLFormulaVariable& variable) = 0;
    // The record the store keeps the variable's value in, for stores that
    // keep evaluator values; none otherwise and for a variable without a
    // value: read it with readVariable then. The record stays where it is
    // until the variable is reset or written through this interface, and
    // the borrower may write a plain value into a plain record
    // (FLEvalValuePool::assignPlainValue) as writeVariable would.
    virtual FLEvalValue* lendValue(const FLFormulaVariable&) { return nullptr; }
    // Writes a copy of `value` as the element of the array variable that
    // `subscript` names (FLSubscripts.h). 29331 when the variable holds no
    // array, 29321 for a subscript outside it; the variable is as it was
    // on failure. This reads the array, changes the copy and writes it
    // back; the stores below change the one element in place.
    [[nodiscard]] virtual uint32_t writeArrayElement(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                                     const FLEvalValue& subscript, const FLEvalValue& value);
    // Whether a writeArrayElement of a number, currency amount, integer,
    // boolean, date, time or date-time that succeeds leaves every record
    // lent in the evaluation where it is, the array's included, so that
    // the borrower may go on using them. False unless the store says so.
    virtual bool keepsLentRecordsOnElementWrites() const { return false; }
    // Writes `value`, a number, currency amount, integer, boolean, date,
    // time or date-time, into element `index` of `array`, a record this
    // store lent that holds an array of at least index + 1 elements, as
    // writeArrayElement would write it there, without looking the variable
    // up: every record lent stays where it is. False, nothing written, where
    // the store leaves the write to writeArrayElement.
    virtual bool writeLentElement(const FLEvalValuePool&, FLEvalValue& /*array*/, int32_t /*index*/,
                                  const FLEvalValue& /*value*/)
    {
        return false;
    }
    // For a store whose lent records may be kept from one evaluation to
    // the next: a number that changes whenever a record it lent may have
    // moved or stopped being the variable's, or a variable without one may
    // have got one (a write or reset through this interface), so that
    // a borrower keeps what it was lent while the number stays the same.
    // 0, the default: borrow again in every evaluation and after anything
    // that may have reached the store. Not virtual: the evaluator reads it
    // where it is kept after every field read and call.
    const uint64_t& getLendingEpoch() const { return m_lendingEpoch; }

protected:
    ~FLVariableStore() = default;

    // Set and counted by the stores that vouch for their records.
    uint64_t m_lendingEpoch = 0;
};

class FLFormulaVariableState;

// The values of a formula state: the slots it shares with other states,
// written copy-on-write. Lending a value counts as a write: the slot is
// made this state's own first, so no other state sees what the borrower
// writes, and it keeps the value as a record from then on
// (FLFormulaVarValue::lendRecord). A lent record is this state's alone
// only until the state shares its slots again (FLFormulaVariableState::
// create): borrow within one evaluation, not across.
class FLStateVariables final : public FLVariableStore {
public:
    // `state` must outlive this.
    explicit FLStateVariables(FLFormulaVariableState& state) : m_state(state) {}

    [[nodiscard]] uint32_t readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                        FLEvalValue*& value) override;
    [[nodiscard]] uint32_t writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                         const FLEvalValue& value) override;
    void resetVariable(const FLFormulaVariable& variable) override;
    // None for a variable without a value (no slot is made for it) and when
    // the slot cannot be made private or its record cannot be made
    // (memory); the error chain is as it was then.
    FLEvalValue* lendValue(const FLFormulaVariable& variable) override;
    // The one element changes in place in this state's own slot, made
    // private first only when the write can succeed.
    [[nodiscard]] uint32_t writeArrayElement(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                             const FLEvalValue& subscript, const FLEvalValue& value) override;
    // A lent slot is this state's own already, and the element changes in
    // its record.
    bool keepsLentRecordsOnElementWrites() const override { return true; }
    // An amount into an array of its kind (FLFormulaVarValue::
    // writeLentAmountElement).
    bool writeLentElement(const FLEvalValuePool& pool, FLEvalValue& array, int32_t index,
                          const FLEvalValue& value) override;

private:
    FLFormulaVariableState& m_state;
};

// Variable values kept in memory, each a copy in a pool of its own: for
// evaluations without a formula state.
class FLVariableValueTable final : public FLVariableStore {
public:
    // The table vouches for its records between its writes and resets.
    FLVariableValueTable() { m_lendingEpoch = 1; }
    ~FLVariableValueTable();
    FLVariableValueTable(const FLVariableValueTable&) = delete;
    FLVariableValueTable& operator=(const FLVariableValueTable&) = delete;

    [[nodiscard]] uint32_t readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                        FLEvalValue*& value) override;
    [[nodiscard]] uint32_t writeVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                         const FLEvalValue& value) override;
    void resetVariable(const FLFormulaVariable& variable) override;
    FLEvalValue* lendValue(const FLFormulaVariable& variable) override;
    [[nodiscard]] uint32_t writeArrayElement(const FLFormulaVariable& variable, FLEvalValuePool& pool,
                                             const FLEvalValue& subscript, const FLEvalValue& value) override;
    // A single value changes the one element in the array's own record.
    bool keepsLentRecordsOnElementWrites() const override { return true; }
    // A single value into a single value's record, copied as a new
    // element's record would be.
    bool writeLentElement(const FLEvalValuePool& pool, FLEvalValue& array, int32_t index,
                          const FLEvalValue& value) override;

private:
    // The variable's record; none before its first write.
    FLEvalValue** find(const FLFormulaVariable& variable);

    FLEvalValuePool m_pool;
    // By variable, so that a formula of thousands finds each at once.
    std::unordered_map<const FLFormulaVariable*, FLEvalValue*> m_values;
};

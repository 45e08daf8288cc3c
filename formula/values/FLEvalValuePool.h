#pragma once
// Making, copying and freeing evaluator values, and reading them as the
// operators need them. Freed records go on a free list and are handed out
// again before new ones are made; the list is released with the pool.
// Every value made carries the current span; every failure is recorded as
// a formula error of the current formula at that span.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/DecimalRounding.h"

#include <cmath>
#include <cstdint>

class RDFieldDefinitionInterface;

class FLEvalValuePool {
public:
    FLEvalValuePool() = default;
    // Releases the free list. Values still handed out must have been freed.
    ~FLEvalValuePool();
    FLEvalValuePool(const FLEvalValuePool&) = delete;
    FLEvalValuePool& operator=(const FLEvalValuePool&) = delete;

    // The span of the instruction that runs, stamped on every new value.
    void setCurrentSpan(uint32_t start, uint32_t end)
    {
        m_start = start;
        m_end = end;
    }
    uint32_t getSpanStart() const { return m_start; }
    uint32_t getSpanEnd() const { return m_end; }
    // The formula that errors are recorded for; none for errors without one.
    void setCurrentFormula(const RDFieldDefinitionInterface* formula) { m_formula = formula; }
    const RDFieldDefinitionInterface* getCurrentFormula() const { return m_formula; }
    // Records `id` for the current formula at the current span; returns it.
    uint32_t raise(uint32_t id) const;

    // A cleared record of `kind` (1 to 10), from the free list when one is
    // there: flags 3 for a range, `count` empty element slots for an
    // array. 29331 for another kind, 14594 "Memory full." without memory.
    [[nodiscard]] uint32_t allocValue(uint32_t kind, uint16_t count, FLEvalValue*& value)
    {
        // Single values from the free list are the interpreter's commonest
        // request: they take this path without a call.
        if (kind >= FLEvalKind::Number && kind <= FLEvalKind::String && m_free) {
            FLEvalValue* record = m_free;
            m_free = record->lower;
            --m_freeCount;
            clearScalarPayload(*record);
            record->kind = kind;
            record->start = m_start;
            record->end = m_end;
            value = record;
            return Status::Ok;
        }
        return allocOtherValue(kind, count, value);
    }
    // Frees what the value owns and puts the record on the free list; null
    // is allowed.
    void freeValue(FLEvalValue* value)
    {
        // A single value owns nothing but its text: its payload is cleared
        // when it is handed out again.
        if (value && value->kind >= FLEvalKind::Number && value->kind <= FLEvalKind::String && !value->lower &&
            !value->upper && !value->elements) {
            value->text.Empty();
            value->kind = FLEvalKind::Free;
            value->lower = m_free;
            m_free = value;
            ++m_freeCount;
            return;
        }
        freeOtherValue(value);
    }
    // A deep copy with the same kind and span. 29331 for a value whose
    // bounds or elements break the shapes above (an array inside an array,
    // a range inside a range), 14594 without memory; nothing is left over.
    [[nodiscard]] uint32_t copyValue(const FLEvalValue& value, FLEvalValue*& copy)
    {
        // Numbers, booleans, dates and times, the commonest copies (a field
        // or a variable pushed), are copied without a call.
        if (isPlainKind(value.kind) && m_free) {
            if (const uint32_t status = allocValue(value.kind, 0, copy))
                return status;
            copyPlainPayload(value, *copy);
            return Status::Ok;
        }
        return copyOtherValue(value, copy);
    }
    // `target` (owned, or none) becomes a copy of `value`: in its own record
    // when both are single values, as a variable written in a loop is; on
    // failure `target` is as it was.
    [[nodiscard]] uint32_t assignValue(FLEvalValue*& target, const FLEvalValue& value)
    {
        if (target && assignPlainValue(*target, value))
            return Status::Ok;
        return assignOtherValue(target, value);
    }
    // Copies `value` into `target`'s own record when both are numbers,
    // currency, integers, booleans, dates, times or date-times (nothing to
    // allocate or free, so any pool's record takes it); false, `target`
    // untouched, otherwise.
    static bool assignPlainValue(FLEvalValue& target, const FLEvalValue& value)
    {
        if (!isPlainKind(target.kind) || !isPlainKind(value.kind))
            return false;
        target.kind = value.kind;
        copyPlainPayload(value, target);
        return true;
    }
    // assignPlainValue of a fresh record of the amount kind `kind` holding
    // `amount`, spanning `start` to `end`: a constant stored as it is
    // pushed, without the record.
    static bool assignPlainAmount(FLEvalValue& target, uint32_t kind, double amount, uint32_t start, uint32_t end)
    {
        if (!isPlainKind(target.kind))
            return false;
        target.kind = kind;
        target.start = start;
        target.end = end;
        target.amount = amount;
        target.rounded = 0;
        target.integer = 0;
        target.boolean = 0;
        target.date = 0;
        target.time = 0;
        return true;
    }
    // The default value of a formula value type: 0, false, an empty text,
    // a null date, time or date-time, a range of two defaults (flags 3) or
    // an array without elements. 29331 for a type without values.
    [[nodiscard]] uint32_t makeDefaultValue(FLValueType type, FLEvalValue*& value);

    // Readers: 29331 (recorded) for a value of a kind they do not take.
    // A number: an integer n gives n x 100, numbers and currency their amount.
    [[nodiscard]] uint32_t readNumber(const FLEvalValue& value, double& amount) const
    {
        if (value.kind == FLEvalKind::Number || value.kind == FLEvalKind::Currency) {
            amount = value.amount;
            return Status::Ok;
        }
        return readOtherNumber(value, amount);
    }
    // An integer as it is, a number or currency amount only when it is a
    // whole number within 32 bits; false otherwise, nothing recorded: the
    // caller raises its own error.
    bool readWholeNumber(const FLEvalValue& value, int32_t& number) const;
    // The amount / 100 rounded half away from zero; integers as they are.
    [[nodiscard]] uint32_t readRoundedInteger(const FLEvalValue& value, int32_t& number) const;
    [[nodiscard]] uint32_t readBoolean(const FLEvalValue& value, bool& boolean) const
    {
        if (value.kind != FLEvalKind::Boolean)
            return raise(FormulaError::BadFormulaCode);
        boolean = value.boolean != 0;
        return Status::Ok;
    }
    // A date, or the date part of a date-time.
    [[nodiscard]] uint32_t readDate(const FLEvalValue& value, uint32_t& date) const;
    // A time, or the time part of a date-time.
    [[nodiscard]] uint32_t readTime(const FLEvalValue& value, uint32_t& time) const;
    // A date-time, or a date at midnight (a null date giving a null date-time).
    [[nodiscard]] uint32_t readDateTime(const FLEvalValue& value, uint32_t& date, uint32_t& time) const;
    [[nodiscard]] uint32_t readString(const FLEvalValue& value, CString& text) const;

    // How many freed records wait to be handed out again.
    size_t getFreeCount() const { return m_freeCount; }

private:
    // A freed record holds no text, bounds or elements (freeValue saw to
    // it); `lower` is the free list's link.
    static void clearScalarPayload(FLEvalValue& value)
    {
        ClearPlainPayload(value);
        value.lower = nullptr;
    }
    // Kinds whose payload is all in the record: no text, bounds or elements.
    static bool isPlainKind(uint32_t kind) { return kind >= FLEvalKind::Number && kind <= FLEvalKind::DateTime; }
    static void copyPlainPayload(const FLEvalValue& value, FLEvalValue& copy)
    {
        copy.start = value.start;
        copy.end = value.end;
        copy.amount = value.amount;
        copy.rounded = value.rounded;
        copy.integer = value.integer;
        copy.boolean = value.boolean;
        copy.date = value.date;
        copy.time = value.time;
    }
    [[nodiscard]] uint32_t copyOtherValue(const FLEvalValue& value, FLEvalValue*& copy);
    [[nodiscard]] uint32_t assignOtherValue(FLEvalValue*& target, const FLEvalValue& value);
    // assignOtherValue of an array of single values without text over such
    // an array: the elements copied into the records there, those the
    // value adds made and those past its end freed. False, nothing done,
    // for other values; true otherwise with `status` (on failure `target`
    // is as it was).
    [[nodiscard]] bool assignArrayInPlace(FLEvalValue& target, const FLEvalValue& value, uint32_t& status);
    void freeOtherValue(FLEvalValue* value);
    [[nodiscard]] uint32_t allocOtherValue(uint32_t kind, uint16_t count, FLEvalValue*& value);
    // readNumber past numbers and currency amounts: integers, and the error.
    [[nodiscard]] uint32_t readOtherNumber(const FLEvalValue& value, double& amount) const;
    FLEvalValue* takeRecord();
    [[nodiscard]] uint32_t copyInto(const FLEvalValue& value, FLEvalValue& copy);

    // Freed records, linked through their `lower` pointer.
    FLEvalValue* m_free = nullptr;
    size_t m_freeCount = 0;
    uint32_t m_start = 0;
    uint32_t m_end = 0;
    const RDFieldDefinitionInterface* m_formula = nullptr;
};

// RoundForComparison's rounding of an amount with digits to round.
void RoundAmountTo15Digits(FLEvalValue& value);
// Whether an amount is whole and below 10^15, and so has no digit past the
// fifteenth to round. False for NaN and infinities.
inline bool IsWholeBelow1e15(double amount)
{
    // Below 10^15 the conversion to 64 bits cannot overflow, truncates as
    // trunc does and converts back exactly: the same test without a call.
    return std::fabs(amount) < 1e15 && static_cast<double>(static_cast<int64_t>(amount)) == amount;
}
// Rounds a number or currency amount once to 15 significant digits for
// comparison and sets its rounded flag; other kinds are left alone.
inline void RoundForComparison(FLEvalValue& value)
{
    if ((value.kind != FLEvalKind::Number && value.kind != FLEvalKind::Currency) || value.rounded)
        return;
    if (!IsWholeBelow1e15(value.amount))
        RoundAmountTo15Digits(value);
    value.rounded = 1;
}
// The amount a number or currency amount compares as: what
// RoundForComparison would leave in it, the value itself unchanged.
inline double AmountForComparison(const FLEvalValue& value)
{
    return value.rounded || IsWholeBelow1e15(value.amount) ? value.amount : RoundTo15Digits(value.amount);
}
// Before a range is compared: when both bounds are present and the lower
// one is greater, exchanges the bounds and their included bits.
void NormalizeRange(FLEvalValue& range);

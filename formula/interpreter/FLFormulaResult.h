#pragma once
// A formula's result slot: the block the evaluator fills with the value a
// formula yields, by the value's kind: a number or currency amount as an
// f64 in hundredths (8 bytes), a boolean as a u16 (2), a date or a time as
// a u32 (4), a date-time as two u32 (8), a string as UTF-16 units cut to
// the formula's capacity and terminated. Little-endian. A null result
// leaves the slot without a value; an array stores nothing.
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/StatusCodes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

struct FLFormulaResult {
    // The evaluator value kind held, FLEvalKind::Free for none.
    uint32_t kind = FLEvalKind::Free;
    std::vector<uint8_t> block;

    bool hasValue() const { return kind != FLEvalKind::Free; }
    void clear();
    // The readers of the block; false for another kind or a short block.
    // An amount, read for every record, is read inline.
    bool readNumber(double& amount) const
    {
        if ((kind != FLEvalKind::Number && kind != FLEvalKind::Currency) || block.size() < sizeof(double))
            return false;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&amount, block.data(), sizeof(amount));
            return true;
        }
        return readAmountBytes(amount);
    }
    bool readBoolean(bool& boolean) const;
    bool readWord(size_t index, uint32_t& word) const;
    CString readString() const;
    // The held value into `value`, the inverse of StoreFormulaResult; false
    // for a result of no kind a field value has, or a short block.
    bool readValue(FLEvalValue& value) const
    {
        if (kind == FLEvalKind::Number || kind == FLEvalKind::Currency) {
            value.kind = kind;
            return readNumber(value.amount);
        }
        return readOtherValue(value);
    }

private:
    // readNumber's amount, byte by byte (a big-endian machine).
    bool readAmountBytes(double& amount) const;
    // readValue for a value of another kind than an amount.
    bool readOtherValue(FLEvalValue& value) const;
};

// Fills `result` from `value`: 29331 for an array of ranges and for a kind
// without a block, 14594 without memory (the slot then keeps its old
// value). A string is cut to capacity / 2 - 1 units, never inside a
// surrogate pair.
[[nodiscard]] uint32_t StoreFormulaResult(const FLEvalValue& value, uint32_t stringCapacity, FLFormulaResult& result);

// The commonest result, inline, for a formula evaluated for every record:
// a number or currency amount into a slot whose block has its 8 bytes
// already, overwritten in place. False, the slot untouched, for another
// value or block.
inline bool StoreAmountInPlace(const FLEvalValue& value, FLFormulaResult& result)
{
    if constexpr (std::endian::native == std::endian::little) {
        if ((value.kind == FLEvalKind::Number || value.kind == FLEvalKind::Currency) && result.block.size() == 8) {
            std::memcpy(result.block.data(), &value.amount, sizeof(value.amount));
            result.kind = value.kind;
            return true;
        }
    }
    return false;
}

// The commonest condition's result, inline as StoreAmountInPlace's: a
// boolean into a slot whose block has its 2 bytes already. False, the
// slot untouched, for another value or block.
inline bool StoreBooleanInPlace(const FLEvalValue& value, FLFormulaResult& result)
{
    if (value.kind != FLEvalKind::Boolean || result.block.size() != 2)
        return false;
    result.block[0] = value.boolean ? 1 : 0;
    result.block[1] = 0;
    result.kind = FLEvalKind::Boolean;
    return true;
}

// StoreFormulaResult, with the commonest string inline (the amounts are
// StoreAmountInPlace's): one that fits the capacity into a block with room
// for it, copied with its terminator in one piece (nothing to allocate,
// so nothing can fail).
[[nodiscard]] inline uint32_t StoreFormulaResultInPlace(const FLEvalValue& value, uint32_t stringCapacity,
                                                        FLFormulaResult& result)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::vector<uint8_t>& block = result.block;
        if (value.kind == FLEvalKind::String) {
            const size_t length = static_cast<size_t>(value.text.GetLength());
            const size_t bytes = sizeof(char16_t) * (length + 1);
            if (length < stringCapacity / 2 && bytes <= block.capacity()) {
                block.resize(bytes);
                std::memcpy(block.data(), value.text.GetString(), bytes);
                result.kind = FLEvalKind::String;
                return Status::Ok;
            }
        }
    }
    return StoreFormulaResult(value, stringCapacity, result);
}

#pragma once
// The array that a run of constant pushes and the opMakeArray after them
// make, made once when the code is decoded: a fused instruction tests
// values against it instead of making and freeing it on every run. It
// holds what opMakeArray would hold: numbers or currency amounts, or closed
// or open ranges of them. A comparison may round its amounts and put a
// range's bounds in order in place, which changes no later result.
#include "formula/code/FLInstructionDecoder.h"
#include "formula/values/FLEvalValue.h"

#include <memory>
#include <span>
#include <vector>

class FLConstantArray {
public:
    FLConstantArray() = default;
    FLConstantArray(const FLConstantArray&) = delete;
    FLConstantArray& operator=(const FLConstantArray&) = delete;

    // The array of the values `pushes` make (opPushNumber or opPushCurrency
    // alone, or opPushNumberRange or opPushCurrencyRange alone), as
    // opMakeArray of `arrayType` makes it; none when it would refuse them
    // (a type that is not their array's, more than the array limit, a range
    // without bounds) or memory runs out.
    static std::shared_ptr<FLConstantArray> make(std::span<const FLInstruction* const> pushes, uint16_t arrayType);

    FLEvalValue& value() { return m_array; }

private:
    FLEvalValue* record(uint32_t kind, double amount);

    FLEvalValue m_array;
    // The elements and bounds the array points at.
    std::vector<std::unique_ptr<FLEvalValue>> m_records;
};

#pragma once
// The array that a run of constant pushes and the opMakeArray after them
// make, made once when the code is decoded: a fused instruction tests
// values against it instead of making and freeing it on every run. It
// holds what opMakeArray would hold: numbers or currency amounts, or closed
// or open ranges of them. Its amounts are rounded for comparison and its
// ranges' bounds put in order when it is made, as the first comparison
// would do in place; that changes no later result.
#include "formula/code/FLInstructionDecoder.h"
#include "formula/values/FLEvalValue.h"
#include "formula/values/FLEvalValuePool.h"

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

    // Whether `value`, a number or currency amount, is in the array (equal
    // to an element, or in one of its ranges), as the array test of
    // opMakeArray's array finds it (ApplyComparison); `value` is rounded for
    // comparison in place, as that test rounds it.
    bool holdsAmount(FLEvalValue& value) const
    {
        RoundForComparison(value);
        return holdsRounded(value.amount);
    }
    // The same test, `value` left as it is: for a value that nothing reads
    // after the test, or one the test rounds a copy of.
    bool holdsAmountOf(const FLEvalValue& value) const { return holdsRounded(AmountForComparison(value)); }
    // The bounds of a range element, rounded and in order.
    struct Bounds {
        double lower;
        double upper;
        bool hasLower;
        bool hasUpper;
        bool lowerIncluded;
        bool upperIncluded;
    };
    // The elements as the test reads them: the amounts, rounded, of an
    // array of amounts; the ranges' bounds of an array of ranges.
    std::span<const double> amounts() const { return m_amounts; }
    std::span<const Bounds> ranges() const { return m_ranges; }

    // The test of an amount as it compares (AmountForComparison): for a
    // value tested against several arrays, rounded once.
    bool holdsRounded(double v) const
    {
        // As compareScalars orders amounts: neither below the other is equal.
        for (const double element : m_amounts) {
            if (!(v < element) && !(element < v))
                return true;
        }
        for (const Bounds& range : m_ranges) {
            const bool below = range.hasLower && (range.lowerIncluded ? v < range.lower : !(range.lower < v));
            const bool above = range.hasUpper && (range.upperIncluded ? range.upper < v : !(v < range.upper));
            if (!below && !above)
                return true;
        }
        return false;
    }

private:
    FLEvalValue* record(uint32_t kind, double amount);
    // Rounds and orders the elements, and keeps the amounts holdsAmount reads.
    void prepare();

    std::vector<double> m_amounts;
    std::vector<Bounds> m_ranges;

    FLEvalValue m_array;
    // The elements and bounds the array points at.
    std::vector<std::unique_ptr<FLEvalValue>> m_records;
};

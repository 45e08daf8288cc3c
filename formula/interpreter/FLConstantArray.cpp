/*
 * Builds a constant array from decoded pushes and readies it for repeated membership tests. make
 * checks that the pushes agree with each other and with the array type, creates a record for each
 * element and bound, and then calls prepare, which rounds the values in place and copies them into
 * the flat lists that the tests read. The records live as long as the array, whose element table
 * and ranges point at them.
 */
#include "formula/interpreter/FLConstantArray.h"

#include "formula/types/FLValueType.h"

#include <new>

// Each record has its own allocation, so the pointers stored in the array and in its ranges stay
// valid while m_records grows.
FLEvalValue* FLConstantArray::record(uint32_t kind, double amount)
{
    m_records.push_back(std::make_unique<FLEvalValue>());
    FLEvalValue* made = m_records.back().get();
    made->kind = kind;
    made->amount = amount;
    return made;
}

void FLConstantArray::prepare()
{
    for (uint16_t i = 0; i < m_array.count; ++i) {
        FLEvalValue& element = *m_array.elements[i];
        if (element.kind != FLEvalKind::Range) {
            RoundForComparison(element);
            m_amounts.push_back(element.amount);
            continue;
        }
        // As a range test does before it compares: the bounds in order,
        // then each present bound rounded as the comparison with it rounds it.
        NormalizeRange(element);
        if (element.hasLowerBound())
            RoundForComparison(*element.lower);
        if (element.hasUpperBound())
            RoundForComparison(*element.upper);
        // Reads both amounts even when a bound is absent, which needs both pointers set: make
        // gives an absent bound a record of 0, and holdsRounded skips that bound by its flag.
        m_ranges.push_back({element.lower->amount, element.upper->amount, element.hasLowerBound(),
                            element.hasUpperBound(), (element.flags & FLRangeFlag::LowerIncluded) != 0,
                            (element.flags & FLRangeFlag::UpperIncluded) != 0});
    }
}

std::shared_ptr<FLConstantArray> FLConstantArray::make(std::span<const FLInstruction* const> pushes, uint16_t arrayType)
{
    if (pushes.empty() || pushes.size() > FLMaxArrayElements)
        return nullptr;
    const uint8_t opcode = pushes.front()->opcode;
    const bool ranges = opcode == opPushNumberRange || opcode == opPushCurrencyRange;
    const bool currency = opcode == opPushCurrency || opcode == opPushCurrencyRange;
    // The first push sets the type for the whole array: opPushCurrencyRange, for one, asks for
    // CurrencyRangeArray, and a different arrayType gives none.
    const FLValueType expected = ranges ? (currency ? FLType::CurrencyRangeArray : FLType::NumberRangeArray)
                                        : (currency ? FLType::CurrencyArray : FLType::NumberArray);
    if (arrayType != expected)
        return nullptr;
    const uint32_t kind = currency ? FLEvalKind::Currency : FLEvalKind::Number;
    try {
        auto made = std::make_shared<FLConstantArray>();
        FLEvalValue& array = made->m_array;
        array.kind = FLEvalKind::Array;
        array.elementKind = ranges ? FLEvalKind::Range : kind;
        array.elementRangeKind = ranges ? kind : 0;
        array.count = static_cast<uint16_t>(pushes.size());
        array.elements.reset(new FLEvalValue*[pushes.size()]);
        for (size_t i = 0; i < pushes.size(); ++i) {
            const FLInstruction& push = *pushes[i];
            // Mixed opcodes give none; the records made so far go with the unfinished array.
            if (push.opcode != opcode)
                return nullptr;
            if (!ranges) {
                array.elements[i] = made->record(kind, push.operands.at(0).number);
                continue;
            }
            // As the literal range's push makes it: an absent bound holds
            // the default of its kind, and a range needs one bound at least.
            const auto flags = static_cast<uint8_t>(push.operands.at(2).integer);
            const bool lowerAbsent = (flags & FLRangeFlag::NoLowerBound) != 0;
            const bool upperAbsent = (flags & FLRangeFlag::NoUpperBound) != 0;
            if (lowerAbsent && upperAbsent)
                return nullptr;
            FLEvalValue* range = made->record(FLEvalKind::Range, 0);
            range->elementKind = kind;
            range->lower = made->record(kind, lowerAbsent ? 0 : push.operands.at(0).number);
            range->upper = made->record(kind, upperAbsent ? 0 : push.operands.at(1).number);
            // Keeps the two absence bits and those in Closed; any other bit of the operand is
            // dropped.
            range->flags = static_cast<uint8_t>((lowerAbsent ? FLRangeFlag::NoLowerBound : 0) |
                                                (upperAbsent ? FLRangeFlag::NoUpperBound : 0) |
                                                (flags & FLRangeFlag::Closed));
            array.elements[i] = range;
        }
        // Has to follow the loop, as it goes through all `count` elements and needs each pointer
        // set.
        made->prepare();
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

#pragma once
// A straight-line amount expression that the interpreter runs as one fused
// instruction (FLFusedOpcode::AmountExpression): pushes of fields, number
// and currency constants and variables, and amount arithmetic on what they
// pushed (sums, differences and products of numbers or currency amounts),
// that together leave one value more on the stack than before them. It
// computes on amounts in hundredths and makes one record, for the result.
//
// The run is fixed when the code is decoded: which part makes which value,
// and which values stand on the stack before each part, so that a run left
// half-way to its parts can put exactly those values there.
#include "formula/code/FLInstructionDecoder.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class RDFieldDefinition;

// What the run computes, a step per push or operator; an operator whose
// right operand is pushed just before it reads that operand itself, in one
// step for the two parts.
struct FLAmountStep {
    // What the step pushes, or which operator it computes and where its
    // right operand comes from: the value after its slot, or a constant,
    // field or variable pushed just before it. Operators come in threes
    // (sum, difference, product), so that the run dispatches once a step.
    enum Action : uint8_t {
        PushConstant,
        PushField,
        PushVariable,
        AddOperand,
        SubtractOperand,
        MultiplyOperand,
        AddConstant,
        SubtractConstant,
        MultiplyConstant,
        AddField,
        SubtractField,
        MultiplyField,
        AddVariable,
        SubtractVariable,
        MultiplyVariable,
        // The last step: the run's result is made, of `resultKind`.
        Done
    };
    Action action = PushConstant;
    // The fields' push opcode (opPushField or its previous or next form).
    uint8_t fieldOpcode = 0;
    // A field's: whether it is the current record's (opPushField) and the
    // code names it, the read the run makes itself.
    bool readsCurrentRecord = false;
    // A field's: whether a variable is read after it in the run, which
    // must then see what the read may have done to the variable store.
    bool rechecks = false;
    // The stack slot the step writes, 0 for the first value of the run:
    // a push's own, an operator's left operand (its right one the next).
    uint8_t slot = 0;
    // The index in the run of the step's first part.
    uint8_t part = 0;
    // An operator's result's kind (a constant's is kindMadeBy its push).
    uint32_t resultKind = 0;
    // The constant, in hundredths.
    double constant = 0;
    // The field the code names and its definition, resolved when the code
    // was decoded; or the variable.
    const void* ref = nullptr;
    RDFieldDefinition* definition = nullptr;

    // Whether the step's right operand is one it pushes itself (the
    // operator's first part is then the push).
    bool operatesOnItsPush() const { return action >= AddConstant && action != Done; }
};

struct FLAmountExpression {
    // A resume index of the run loop is an int8_t; a run holds fewer parts.
    static constexpr uint8_t MaxParts = 120;
    // The values a run may stand on at once, in the evaluator's locals.
    static constexpr uint8_t MaxDepth = 16;

    // The steps, the last one Done.
    std::vector<FLAmountStep> steps;
    // The plain instructions, in the order they run.
    std::vector<const FLInstruction*> parts;
    // The opEnd right after the last part, when one is: the run's value is
    // then the formula's, which may go to its result slot straight.
    const FLInstruction* end = nullptr;
    // The most values the run has on the stack at once: the room it needs.
    uint8_t depth = 0;
    uint8_t operators = 0;

    // The parts whose values stand on the stack (slot 0 first) before part
    // `part` runs; `makers` holds at least MaxDepth entries. Their count.
    uint8_t valuesBefore(size_t part, const FLInstruction** makers) const;
    // The kind of the value `maker` makes when the code says it (constants
    // and operators); 0 for a field's or a variable's.
    static uint32_t kindMadeBy(const FLInstruction& maker);
};

// Gives the plain instruction at an offset; none where none decodes.
using FLPlainInstructionSource = std::function<const FLInstruction*(uint32_t offset)>;

// The longest amount expression that starts with `first`; false when none
// does (one needs an operator).
bool MatchAmountExpression(const FLInstruction& first, const FLPlainInstructionSource& plainAt,
                           FLAmountExpression& expression);

// Computes `steps`, an expression's that reads no variables, as the run
// loop's fused instruction computes them: `readField(step, amount, kind)`
// gives a field step's value, a bare amount in hundredths and its kind, or
// false when the field must be read as a value. False, nothing computed,
// for such a field and for an operator whose result is not finite (the
// run raises the error): the code must run then. Otherwise the result's
// amount and kind, the record the run would leave.
template <typename ReadField>
bool ComputeAmountSteps(std::span<const FLAmountStep> steps, ReadField&& readField, double& amount, uint32_t& kind)
{
    double values[FLAmountExpression::MaxDepth];
    for (const FLAmountStep& step : steps) {
        const uint8_t slot = step.slot;
        if (slot >= FLAmountExpression::MaxDepth)
            return false;
        double right = 0;
        uint32_t readKind = 0;
        switch (step.action) {
        case FLAmountStep::PushConstant:
            values[slot] = step.constant;
            continue;
        case FLAmountStep::PushField:
            if (!readField(step, values[slot], readKind))
                return false;
            continue;
        case FLAmountStep::AddOperand:
        case FLAmountStep::SubtractOperand:
        case FLAmountStep::MultiplyOperand:
            if (slot + 1 >= FLAmountExpression::MaxDepth)
                return false;
            right = values[slot + 1];
            break;
        case FLAmountStep::AddConstant:
        case FLAmountStep::SubtractConstant:
        case FLAmountStep::MultiplyConstant:
            right = step.constant;
            break;
        case FLAmountStep::AddField:
        case FLAmountStep::SubtractField:
        case FLAmountStep::MultiplyField:
            if (!readField(step, right, readKind))
                return false;
            break;
        case FLAmountStep::Done:
            amount = values[0];
            kind = step.resultKind;
            return true;
        default:
            return false;
        }
        // The operations in threes, as the run computes each.
        const double left = values[slot];
        const int operation = (step.action - FLAmountStep::AddOperand) % 3;
        const double result = operation == 0 ? left + right : operation == 1 ? left - right : left * right / 100.0;
        if (!std::isfinite(result))
            return false;
        values[slot] = result;
    }
    return false;
}

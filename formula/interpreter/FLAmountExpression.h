#pragma once
// A straight-line amount expression that the interpreter runs as one fused
// instruction (FLFusedOpcode::AmountExpression): pushes of fields, number
// and currency constants and variables, and amount arithmetic on what they
// pushed (sums, differences and products of numbers or currency amounts),
// that together leave one value more on the stack than before them. It
// computes on amounts in hundredths and makes one record, for the result.
//
// The run is fixed when the code is decoded: which step makes which value,
// and which values stand on the stack before each step, so that a run left
// half-way to its parts can put exactly those values there.
#include "formula/code/FLInstructionDecoder.h"

#include <cstdint>
#include <functional>
#include <vector>

class RDFieldDefinition;

struct FLAmountStep {
    enum Action : uint8_t { PushConstant, PushField, PushVariable, Add, Subtract, Multiply };
    Action action = PushConstant;
    // PushField: the push's opcode (opPushField or its previous or next
    // form).
    uint8_t fieldOpcode = 0;
    // The stack slot the step writes, 0 for the first value of the run:
    // a push's own, an operator's left operand (its right one the next).
    uint8_t slot = 0;
    // PushConstant: the constant's kind; an operator: its result's.
    uint32_t kind = 0;
    // PushConstant: the amount in hundredths.
    double constant = 0;
    // PushField: the field the code names and its definition, resolved
    // when the code was decoded; PushVariable: the variable.
    const void* ref = nullptr;
    RDFieldDefinition* definition = nullptr;
    // The plain instruction the step stands for.
    const FLInstruction* part = nullptr;
};

struct FLAmountExpression {
    // A resume index of the run loop is an int8_t; a run holds fewer parts.
    static constexpr uint8_t MaxParts = 120;
    // The values a run may stand on at once, in the evaluator's locals.
    static constexpr uint8_t MaxDepth = 16;

    // In the order they run, one per part.
    std::vector<FLAmountStep> steps;
    std::vector<const FLInstruction*> parts;
    // The most values the run has on the stack at once: the room it needs.
    uint8_t depth = 0;
    uint8_t operators = 0;

    // The steps whose values stand on the stack (slot 0 first) before step
    // `step` runs; `makers` holds at least MaxDepth entries. Their count.
    uint8_t valuesBefore(size_t step, const FLAmountStep** makers) const;
};

// Gives the plain instruction at an offset; none where none decodes.
using FLPlainInstructionSource = std::function<const FLInstruction*(uint32_t offset)>;

// The longest amount expression that starts with `first`; false when none
// does (one needs an operator).
bool MatchAmountExpression(const FLInstruction& first, const FLPlainInstructionSource& plainAt,
                           FLAmountExpression& expression);

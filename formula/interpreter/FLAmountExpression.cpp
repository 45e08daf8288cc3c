#include "formula/interpreter/FLAmountExpression.h"

#include "formula/code/FLOpcode.h"
#include "formula/values/FLEvalValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

const void* refOf(const FLInstruction& instruction)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(instruction.operands.at(0).integer));
}

// The step a push or an operator of the run stands for; false for any
// other instruction.
bool stepOf(const FLInstruction& instruction, FLAmountStep& step)
{
    step.part = &instruction;
    switch (instruction.opcode) {
    case opPushNumber:
    case opPushCurrency:
        step.action = FLAmountStep::PushConstant;
        step.kind = instruction.opcode == opPushCurrency ? FLEvalKind::Currency : FLEvalKind::Number;
        step.constant = instruction.operands.at(0).number;
        return true;
    case opPushZero:
        step.action = FLAmountStep::PushConstant;
        step.kind = FLEvalKind::Number;
        return true;
    case opPushPreviousField:
    case opPushField:
    case opPushNextField: {
        step.action = FLAmountStep::PushField;
        step.fieldOpcode = instruction.opcode;
        step.ref = refOf(instruction);
        // The field the code names stays while the code is decoded.
        auto* field = const_cast<RDFieldDefinitionInterface*>(static_cast<const RDFieldDefinitionInterface*>(step.ref));
        step.definition = field ? field->asFieldDefinition() : nullptr;
        return true;
    }
    case opPushVariable:
        step.action = FLAmountStep::PushVariable;
        step.ref = refOf(instruction);
        return true;
    default:
        break;
    }
    // The operators ComputeAmountArithmetic computes.
    switch (instruction.opcode) {
    case opAddNumber:
    case opAddCurrency:
        step.action = FLAmountStep::Add;
        break;
    case opSubtractNumber:
    case opSubtractCurrency:
        step.action = FLAmountStep::Subtract;
        break;
    case opMultiplyNumber:
    case opMultiplyCurrency:
        step.action = FLAmountStep::Multiply;
        break;
    default:
        return false;
    }
    const bool currency = instruction.opcode == opAddCurrency || instruction.opcode == opSubtractCurrency ||
                          instruction.opcode == opMultiplyCurrency;
    step.kind = currency ? FLEvalKind::Currency : FLEvalKind::Number;
    return true;
}

bool isOperator(const FLAmountStep& step)
{
    return step.action >= FLAmountStep::Add;
}

} // namespace

uint8_t FLAmountExpression::valuesBefore(size_t step, const FLAmountStep** makers) const
{
    uint8_t count = 0;
    for (size_t k = 0; k < step; ++k) {
        const FLAmountStep& made = steps[k];
        count = isOperator(made) ? static_cast<uint8_t>(count - 1) : static_cast<uint8_t>(count + 1);
        makers[made.slot] = &made;
    }
    return count;
}

bool MatchAmountExpression(const FLInstruction& first, const FLPlainInstructionSource& plainAt,
                           FLAmountExpression& expression)
{
    expression.steps.clear();
    expression.parts.clear();
    // The run is cut back to the last operator that leaves a single value.
    size_t length = 0;
    uint8_t operators = 0;
    uint8_t operatorsInRun = 0;
    uint8_t depth = 0;
    uint8_t deepest = 0;
    uint8_t deepestInRun = 0;
    for (const FLInstruction* at = &first; at && expression.steps.size() < FLAmountExpression::MaxParts;
         at = plainAt(at->next)) {
        FLAmountStep step;
        if (!stepOf(*at, step))
            break;
        if (isOperator(step)) {
            if (depth < 2)
                break;
            --depth;
            step.slot = static_cast<uint8_t>(depth - 1);
            ++operators;
        } else {
            if (depth == FLAmountExpression::MaxDepth)
                break;
            step.slot = depth++;
            if (depth > deepest)
                deepest = depth;
        }
        expression.steps.push_back(step);
        expression.parts.push_back(at);
        if (isOperator(step) && depth == 1) {
            length = expression.steps.size();
            operatorsInRun = operators;
            deepestInRun = deepest;
        }
    }
    if (operatorsInRun == 0)
        return false;
    expression.steps.resize(length);
    expression.parts.resize(length);
    expression.depth = deepestInRun;
    expression.operators = operatorsInRun;
    return true;
}

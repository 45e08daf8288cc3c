/*
 * Finds the longest stretch of decoded instructions that can be computed as one amount expression
 * and turns it into a compact list of steps. The matcher follows the plain instructions while it
 * counts the values the run has on the stack, cuts the run after the last operator that leaves one
 * value, and builds the steps from the parts it kept. The same parts later tell which instruction
 * made each value on the stack.
 */
#include "formula/interpreter/FLAmountExpression.h"

#include "formula/code/FLOpcode.h"
#include "formula/interpreter/FLFusedInstruction.h"
#include "formula/values/FLEvalValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

enum class PartRole : uint8_t { None, Push, Operator };

// The pushes and the operators ComputeAmountArithmetic computes.
PartRole roleOf(const FLInstruction& instruction)
{
    switch (instruction.opcode) {
    case opPushNumber:
    case opPushCurrency:
    case opPushZero:
    case opPushPreviousField:
    case opPushField:
    case opPushNextField:
    case opPushVariable:
        return PartRole::Push;
    default:
        return IsFusedArithmetic(instruction.opcode) ? PartRole::Operator : PartRole::None;
    }
}

FLAmountStep pushStep(const FLInstruction& push)
{
    FLAmountStep step;
    switch (push.opcode) {
    case opPushNumber:
    case opPushCurrency:
        step.action = FLAmountStep::PushConstant;
        step.constant = push.operands.at(0).number;
        break;
    case opPushZero:
        step.action = FLAmountStep::PushConstant;
        break;
    case opPushVariable:
        step.action = FLAmountStep::PushVariable;
        step.ref = ReferenceOperandOf(push);
        break;
    default: {
        step.action = FLAmountStep::PushField;
        step.fieldOpcode = push.opcode;
        step.ref = ReferenceOperandOf(push);
        step.definition = FieldDefinitionOf(step.ref);
        step.readsCurrentRecord = push.opcode == opPushField && step.ref;
        break;
    }
    }
    return step;
}

// Where an operator's right operand comes from, in the order of the
// operator actions: the value after its slot, or the push before it.
enum class RightOperand : uint8_t { OnStack, Constant, Field, Variable };

RightOperand pushedOperand(FLAmountStep::Action push)
{
    switch (push) {
    case FLAmountStep::PushConstant:
        return RightOperand::Constant;
    case FLAmountStep::PushField:
        return RightOperand::Field;
    default:
        return RightOperand::Variable;
    }
}

// The operator `op` in `step`, on the right operand `operand`.
void takeOperator(FLAmountStep& step, RightOperand operand, const FLInstruction& op)
{
    const uint8_t opcode = op.opcode;
    const int operation = opcode == opMultiplyNumber || opcode == opMultiplyCurrency   ? 2
                          : opcode == opSubtractNumber || opcode == opSubtractCurrency ? 1
                                                                                       : 0;
    // The action is found by arithmetic on the enum, so the order of Action and of RightOperand
    // must stay in step: a product with a pushed field is AddOperand (3) + 3 * 2 + 2 = 11, which
    // is MultiplyField.
    step.action =
        static_cast<FLAmountStep::Action>(FLAmountStep::AddOperand + 3 * static_cast<int>(operand) + operation);
    const bool currency = opcode == opAddCurrency || opcode == opSubtractCurrency || opcode == opMultiplyCurrency;
    step.resultKind = currency ? FLEvalKind::Currency : FLEvalKind::Number;
}

// The steps of the parts, each operator with the push just before it.
void makeSteps(FLAmountExpression& expression)
{
    // For a, b, c, multiply, add the steps are: push a into slot 0, push b into slot 1, multiply
    // slot 1 by c, add slot 1 to slot 0, Done. The push of c gets no slot of its own, so depth
    // stays 2 there.
    const std::vector<const FLInstruction*>& parts = expression.parts;
    uint8_t depth = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        // Taken before the middle case below advances k, so a step of two parts is numbered by its
        // push.
        const auto part = static_cast<uint8_t>(k);
        FLAmountStep step;
        if (roleOf(*parts[k]) == PartRole::Operator) {
            takeOperator(step, RightOperand::OnStack, *parts[k]);
            --depth;
            step.slot = static_cast<uint8_t>(depth - 1);
        } else if (k + 1 < parts.size() && roleOf(*parts[k + 1]) == PartRole::Operator) {
            step = pushStep(*parts[k]);
            takeOperator(step, pushedOperand(step.action), *parts[++k]);
            step.slot = static_cast<uint8_t>(depth - 1);
        } else {
            step = pushStep(*parts[k]);
            step.slot = depth++;
        }
        step.part = part;
        expression.steps.push_back(step);
    }
    FLAmountStep done;
    done.action = FLAmountStep::Done;
    done.resultKind = expression.steps.back().resultKind;
    expression.steps.push_back(done);
    bool variableLater = false;
    // Walked backwards so that each step learns whether a later one reads a variable. The flag is
    // set before the step's own action is looked at, so a step does not count itself.
    for (auto step = expression.steps.rbegin(); step != expression.steps.rend(); ++step) {
        step->rechecks = variableLater;
        if (step->action == FLAmountStep::PushVariable ||
            (step->action >= FLAmountStep::AddVariable && step->action != FLAmountStep::Done))
            variableLater = true;
    }
}

} // namespace

// Replays the parts before `part` without computing: a push adds an entry, an operator drops one
// and puts itself where its left operand stood. For a, b, add, c and part 4 the makers are the add
// and c, and the count is 2.
uint8_t FLAmountExpression::valuesBefore(size_t part, const FLInstruction** makers) const
{
    uint8_t count = 0;
    for (size_t k = 0; k < part; ++k) {
        if (roleOf(*parts[k]) == PartRole::Operator)
            makers[--count - 1] = parts[k];
        else
            makers[count++] = parts[k];
    }
    return count;
}

uint32_t FLAmountExpression::kindMadeBy(const FLInstruction& maker)
{
    switch (maker.opcode) {
    case opPushNumber:
    case opPushZero:
    case opAddNumber:
    case opSubtractNumber:
    case opMultiplyNumber:
        return FLEvalKind::Number;
    case opPushCurrency:
    case opAddCurrency:
    case opSubtractCurrency:
    case opMultiplyCurrency:
        return FLEvalKind::Currency;
    default:
        return 0;
    }
}

bool MatchAmountExpression(const FLInstruction& first, const FLPlainInstructionSource& plainAt,
                           FLAmountExpression& expression)
{
    expression = FLAmountExpression();
    // The run is cut back to the last operator that leaves a single value.
    size_t length = 0;
    uint8_t operators = 0;
    uint8_t depth = 0;
    uint8_t deepest = 0;
    for (const FLInstruction* at = &first; at && expression.parts.size() < FLAmountExpression::MaxParts;
         at = plainAt(at->next)) {
        const PartRole role = roleOf(*at);
        // An operator with fewer than two values would reach below the run for an operand the run
        // did not push, so the run stops before it.
        if (role == PartRole::None || (role == PartRole::Operator && depth < 2) ||
            (role == PartRole::Push && PushesValueList(*at)) ||
            (role == PartRole::Push && depth == FLAmountExpression::MaxDepth))
            break;
        depth = role == PartRole::Push ? static_cast<uint8_t>(depth + 1) : static_cast<uint8_t>(depth - 1);
        expression.parts.push_back(at);
        if (role == PartRole::Operator) {
            ++operators;
            // One value is left: this is a possible end, and a later one replaces it. The depth is
            // noted here so that pushes cut off afterwards do not count: a, b, add, c, d keeps
            // three parts and depth 2, though the walk reached 3.
            if (depth == 1) {
                length = expression.parts.size();
                expression.operators = operators;
                expression.depth = deepest;
            }
        } else if (depth > deepest) {
            deepest = depth;
        }
    }
    // No operator brought the run back to one value. `expression` may still hold the parts walked,
    // so it is usable on true alone.
    if (length == 0)
        return false;
    expression.parts.resize(length);
    const FLInstruction* after = plainAt(expression.parts.back()->next);
    expression.end = after && after->opcode == opEnd ? after : nullptr;
    makeSteps(expression);
    return true;
}

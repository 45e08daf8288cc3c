#pragma once
// The fused instructions, included by the run loop alone so that they
// compile into its handlers. Each does what its parts would do, in their
// order, with the span of the part that acts at each step, so that values,
// variables, errors and spans come out as the parts leave them. Whatever
// they do not compute themselves (operands that are not amounts, a result
// that overflows, a stack or frame the parts would refuse) they leave to
// the parts, before changing anything or once the stack holds what the
// parts done so far would have left there.
#include "formula/interpreter/FLEvaluator.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/interpreter/FLConstantArray.h"
#include "formula/interpreter/FLDirectAmountOperators.h"
#include "formula/interpreter/FLFormulaResult.h"
#include "formula/interpreter/FLEvaluatorFieldRead.inl"
#include "formula/operators/FLComparisonOperators.h"
#include "formula/operators/FLSubscripts.h"
#include "foundation/errors/StatusCodes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

// The handlers compile into the run loop when optimised. Unoptimised, each
// value of an inlined body keeps a stack slot of its own, and the loop's
// frame, taken once for every nested custom function, would hold them all:
// there they stay calls.
#if defined(__OPTIMIZE__)
#define LUMORA_RUN_LOOP_INLINE [[gnu::always_inline]] inline
#else
#define LUMORA_RUN_LOOP_INLINE inline
#endif

LUMORA_RUN_LOOP_INLINE const FLEvalValue* FLEvaluator::lentElement(FLEvalValue* const* lent,
                                                                   FLFusedInstruction::VariableRole subscript)
{
    const FLEvalValue* elements = lent[FLFusedInstruction::Array];
    const FLEvalValue* position = elements && elements->kind == FLEvalKind::Array ? lent[subscript] : nullptr;
    int32_t index = 0;
    if (!position || FindArraySubscript(*position, elements->count, index) != Status::Ok)
        return nullptr;
    return elements->elements[index];
}

LUMORA_RUN_LOOP_INLINE void FLEvaluator::copyPlainOperand(const FLEvalValue& value, const FLInstruction& push,
                                                          FLEvalValue& copy)
{
    copy.kind = value.kind;
    copy.amount = value.amount;
    copy.rounded = value.rounded;
    copy.integer = value.integer;
    copy.boolean = value.boolean;
    copy.date = value.date;
    copy.time = value.time;
    copy.start = push.start;
    copy.end = push.end;
}

LUMORA_RUN_LOOP_INLINE void FLEvaluator::loadConstant(const FLFusedInstruction& fused, const FLInstruction& push)
{
    m_fusedOperand.kind = fused.constantKind;
    m_fusedOperand.amount = fused.constant;
    m_fusedOperand.rounded = 0;
    m_fusedOperand.integer = 0;
    m_fusedOperand.start = push.start;
    m_fusedOperand.end = push.end;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::applyFusedOperator(const FLFusedInstruction& fused, uint8_t part,
                                                                FLEvalValue& right, int8_t& resume)
{
    const FLInstruction& op = *fused.parts[part];
    setSpanOf(op);
    FLEvalValue*& left = m_stack[m_top];
    if (fused.compares) {
        bool result = false;
        if (CompareAmounts(op.opcode, *left, right, result))
            return replaceWithBoolean(left, result);
    } else if (ApplyAmountArithmetic(m_pool, op.opcode, *left, right)) {
        return Status::Ok;
    }
    setSpanOf(*fused.parts[0]);
    resume = 0;
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::takeFusedJump(const FLFusedInstruction& fused,
                                                           const FLInstruction& jump, bool condition,
                                                           uint32_t& pc)
{
    setSpanOf(jump);
    if (jump.opcode == opLoopJumpIfFalse)
        ++m_loopPasses;
    if (condition)
        return Status::Ok;
    if (fused.target <= jump.offset && ++m_backwardJumps > m_loopPasses)
        return m_pool.raise(FormulaError::LoopLimitExceeded);
    pc = fused.target;
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::compareThenJump(const FLFusedInstruction& fused, uint8_t part,
                                                             FLEvalValue& right, uint16_t pops, uint32_t& pc,
                                                             int8_t& resume)
{
    const FLInstruction& compare = *fused.parts[part];
    const FLInstruction& jump = *fused.parts[part + 1];
    FLEvalValue*& left = m_stack[m_top - (pops - 1)];
    setSpanOf(compare);
    bool result = false;
    if (!CompareAmounts(compare.opcode, *left, right, result)) {
        setSpanOf(*fused.parts[0]);
        resume = 0;
        return Status::Ok;
    }
    // A loop test past the loop limit fails with the condition's value on
    // the stack, as the jump would find it.
    if (jump.opcode == opLoopJumpIfFalse && m_loopPasses >= m_loopLimit) {
        if (const uint32_t status = replaceWithBoolean(left, result))
            return status;
        if (pops == 2)
            m_pool.freeValue(popValue());
        setSpanOf(jump);
        resume = static_cast<int8_t>(part + 1);
        return Status::Ok;
    }
    for (uint16_t i = 0; i < pops; ++i)
        m_pool.freeValue(popValue());
    return takeFusedJump(fused, jump, result, pc);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::storeAndPop(const FLFusedInstruction& fused, uint32_t&,
                                                         int8_t& resume)
{
    FLEvalValue* lent = holdsValues(1) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    if (!lent || !FLEvalValuePool::assignPlainValue(*lent, *m_stack[m_top])) {
        resume = 0;
        return Status::Ok;
    }
    setSpanOf(*fused.parts[1]);
    m_pool.freeValue(popValue());
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::storeConstantAndPop(const FLFusedInstruction& fused, uint32_t&,
                                                                 int8_t& resume)
{
    // The push would fail on a full stack, though nothing goes there.
    FLEvalValue* lent = hasRoomFor(1) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    const FLInstruction& push = *fused.parts[0];
    if (!lent ||
        !FLEvalValuePool::assignPlainAmount(*lent, fused.constantKind, fused.constant, push.start, push.end)) {
        resume = 0;
        return Status::Ok;
    }
    setSpanOf(*fused.parts[2]);
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::constantOperand(const FLFusedInstruction& fused, uint32_t&,
                                                             int8_t& resume)
{
    if (!holdsValues(1) || !hasRoomFor(1)) {
        resume = 0;
        return Status::Ok;
    }
    loadConstant(fused, *fused.parts[0]);
    return applyFusedOperator(fused, 1, m_fusedOperand, resume);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::variableOperand(const FLFusedInstruction& fused, uint32_t&,
                                                             int8_t& resume)
{
    const FLEvalValue* lent = holdsValues(1) && hasRoomFor(1) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    if (!lent || !IsAmountKind(lent->kind)) {
        resume = 0;
        return Status::Ok;
    }
    // A copy, as the push would make: a comparison rounds its operands.
    copyPlainOperand(*lent, *fused.parts[0], m_fusedOperand);
    return applyFusedOperator(fused, 1, m_fusedOperand, resume);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::compareAndJump(const FLFusedInstruction& fused, uint32_t& pc,
                                                            int8_t& resume)
{
    if (!holdsValues(2)) {
        resume = 0;
        return Status::Ok;
    }
    return compareThenJump(fused, 0, *m_stack[m_top], 2, pc, resume);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::constantCompareAndJump(const FLFusedInstruction& fused,
                                                                    uint32_t& pc, int8_t& resume)
{
    if (!holdsValues(1) || !hasRoomFor(1)) {
        resume = 0;
        return Status::Ok;
    }
    loadConstant(fused, *fused.parts[0]);
    return compareThenJump(fused, 1, m_fusedOperand, 1, pc, resume);
}

// An update's arithmetic on two amounts in hundredths, as
// ComputeAmountArithmetic computes it.
template <uint8_t Operation>
LUMORA_RUN_LOOP_INLINE double UpdatedAmount(double left, double right)
{
    if constexpr (Operation == FLFusedOpcode::UpdateOperation::Add)
        return left + right;
    else if constexpr (Operation == FLFusedOpcode::UpdateOperation::Subtract)
        return left - right;
    else
        return left * right / 100.0;
}

template <uint8_t Form>
LUMORA_RUN_LOOP_INLINE bool FLEvaluator::updateOnce(const FLFusedInstruction& fused)
{
    using namespace FLFusedOpcode;
    constexpr uint8_t operation = (Form - UpdateByConstant) % 3;
    constexpr uint8_t operand = Form - operation;
    static_assert(operand == UpdateByConstant || operand == UpdateByVariable || operand == UpdateByElement);
    // The two pushes need room; the operands must be amounts where the
    // parts read them, the constant always is one.
    FLEvalValue* const* lent = hasRoomFor(2) ? lentRecordsOf(fused) : nullptr;
    FLEvalValue* target = lent ? lent[FLFusedInstruction::Subject] : nullptr;
    const FLEvalValue* right = nullptr;
    if constexpr (operand == UpdateByVariable)
        right = target ? lent[FLFusedInstruction::Operand] : nullptr;
    else if constexpr (operand == UpdateByElement)
        right = target ? lentElement(lent, FLFusedInstruction::Operand) : nullptr;
    if (!target || !IsAmountKind(target->kind) || (operand != UpdateByConstant && (!right || !IsAmountKind(right->kind))))
        return false;
    const double by = operand == UpdateByConstant ? fused.constant : right->amount;
    const double amount = UpdatedAmount<operation>(target->amount, by);
    if (!std::isfinite(amount))
        return false;
    target->kind = fused.resultKind;
    target->amount = amount;
    target->rounded = 0;
    target->integer = 0;
    target->start = fused.resultStart;
    target->end = fused.resultEnd;
    return true;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::takeLoopStep(const FLFusedInstruction& fused, uint32_t& pc,
                                                          bool& again)
{
    // As the run loop would reach the step and then the statement (the span
    // it would give each is the one its fast path replaces first). A step
    // left to its parts is taken by the run loop where it stands.
    again = false;
    const FLFusedInstruction& step = *fused.loopStep;
    int8_t stepResume = -1;
    pc = step.next;
    if (const uint32_t status = forNext(step, pc, stepResume))
        return status;
    if (stepResume >= 0) {
        pc = fused.next;
        return Status::Ok;
    }
    if (pc != fused.offset)
        return Status::Ok;
    pc = fused.next;
    again = true;
    return Status::Ok;
}

template <uint8_t Form>
LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::updateVariable(const FLFusedInstruction& fused, uint32_t& pc,
                                                            int8_t& resume)
{
    const FLFusedInstruction* step = fused.loopStep.get();
    for (;;) {
        if (!updateOnce<Form>(fused)) {
            resume = 0;
            return Status::Ok;
        }
        if (!step) {
            m_pool.setCurrentSpan(fused.lastStart, fused.lastEnd);
            return Status::Ok;
        }
        bool again = false;
        if (const uint32_t status = takeLoopStep(fused, pc, again); status || !again)
            return status;
        if (step->lent[FLFusedInstruction::Subject] != fused.lent[FLFusedInstruction::Subject])
            return repeatLoopPasses<Form>(fused, *step, pc, resume);
    }
}

template <uint8_t Form>
LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::repeatLoopPasses(const FLFusedInstruction& fused,
                                                              const FLFusedInstruction& step, uint32_t& pc,
                                                              int8_t& resume)
{
    using namespace FLFusedOpcode;
    constexpr uint8_t operation = (Form - UpdateByConstant) % 3;
    constexpr uint8_t operand = Form - operation;
    // After a pass, every record but the amounts holds what the next pass
    // would write there: the variable its kind, spans and cleared fields,
    // the counter the step's, the stack's counter a number. The stack, its
    // step and end and the records lent stay as they are, since nothing
    // else runs between the passes.
    FLEvalValue* const* lent = fused.lent;
    FLEvalValue& target = *lent[FLFusedInstruction::Subject];
    FLEvalValue& kept = *step.lent[FLFusedInstruction::Subject];
    FLEvalValue* const* top = &m_stack[m_top];
    const double by = top[0]->amount;
    const double end = top[-1]->amount;
    FLEvalValue& counter = *top[-2];
    const bool upwards = by >= 0;
    // The pass counts in locals, stored back whenever the passes stop; but
    // in place where the element's lookup, a call, would have them stored
    // and loaded again around it on every pass.
    constexpr bool countInPlace = operand == UpdateByElement;
    uint32_t localJumps = m_backwardJumps;
    uint32_t localPasses = m_loopPasses;
    uint32_t& jumps = countInPlace ? m_backwardJumps : localJumps;
    uint32_t& passes = countInPlace ? m_loopPasses : localPasses;
    uint32_t limit = m_loopLimit;
    const auto stop = [&] {
        m_backwardJumps = jumps;
        m_loopPasses = passes;
    };
    // The variable and the counter are distinct records (the caller checks)
    // that only these passes write: their amounts are carried in locals
    // rather than loaded again after every store. The stores still go to
    // the records on every pass, where the operand may read them.
    double total = target.amount;
    double count = kept.amount;
    for (;;) {
        double right = fused.constant;
        if constexpr (operand == UpdateByVariable) {
            right = lent[FLFusedInstruction::Operand]->amount;
        } else if constexpr (operand == UpdateByElement) {
            const FLEvalValue* element = lentElement(lent, FLFusedInstruction::Operand);
            if (!element || !IsAmountKind(element->kind)) {
                stop();
                resume = 0;
                return Status::Ok;
            }
            right = element->amount;
        }
        const double amount = UpdatedAmount<operation>(total, right);
        if (!std::isfinite(amount)) {
            stop();
            resume = 0;
            return Status::Ok;
        }
        target.amount = amount;
        total = amount;
        const double sum = count + by;
        if (!std::isfinite(sum)) {
            stop();
            pc = fused.next;
            return Status::Ok;
        }
        kept.amount = sum;
        counter.amount = sum;
        count = sum;
        if (++jumps > passes) {
            stop();
            setSpanOf(*step.parts[1]);
            return m_pool.raise(FormulaError::LoopLimitExceeded);
        }
        // The pool's span is the test's since the first pass.
        if (++passes > limit) {
            stop();
            if (const uint32_t status = passLimitReached())
                return status;
            limit = m_loopLimit;
        }
        if (!(upwards ? sum <= end : sum >= end)) {
            stop();
            pc = step.target;
            return Status::Ok;
        }
    }
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::forNext(const FLFusedInstruction& fused, uint32_t& pc,
                                                     int8_t& resume)
{
    FLEvalValue* kept = holdsValues(3) ? lentRecordsOf(fused)[FLFusedInstruction::Subject] : nullptr;
    if (!kept) {
        resume = 0;
        return Status::Ok;
    }
    FLEvalValue* const* top = &m_stack[m_top];
    const FLEvalValue& step = *top[0];
    const FLEvalValue& end = *top[-1];
    FLEvalValue& counter = *top[-2];
    const double amount = kept->amount + step.amount;
    if (!IsAmountKind(kept->kind) || !IsAmountKind(step.kind) || !IsAmountKind(end.kind) || !std::isfinite(amount)) {
        resume = 0;
        return Status::Ok;
    }
    // The step, as opForStep adds it to an amount counter.
    kept->kind = FLEvalKind::Number;
    kept->start = fused.resultStart;
    kept->end = fused.resultEnd;
    kept->amount = amount;
    kept->rounded = 0;
    kept->integer = 0;
    kept->boolean = 0;
    kept->date = 0;
    kept->time = 0;
    counter.kind = FLEvalKind::Number;
    counter.amount = amount;
    counter.rounded = 0;
    // The jump back, then the test.
    if (++m_backwardJumps > m_loopPasses) {
        setSpanOf(*fused.parts[1]);
        return m_pool.raise(FormulaError::LoopLimitExceeded);
    }
    m_pool.setCurrentSpan(fused.lastStart, fused.lastEnd);
    if (++m_loopPasses > m_loopLimit) {
        if (const uint32_t status = passLimitReached())
            return status;
    }
    const bool goesOn = step.amount >= 0 ? amount <= end.amount : amount >= end.amount;
    pc = goesOn ? fused.loopBody : fused.target;
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE bool FLEvaluator::readFusedField(const FLFusedInstruction& fused, int16_t room,
                                                        int16_t held, const FLEvalValue*& value,
                                                        uint32_t& status, int8_t& resume)
{
    FLEvalValue* read = nullptr;
    status = readDefinedField(fused.parts[0]->opcode, fused.field, fused.fieldDefinition, read);
    if (status != Status::Ok)
        return false;
    if (read && IsAmountKind(read->kind) && hasRoomFor(room) && holdsValues(held)) {
        value = read;
        return true;
    }
    status = pushReadFieldValue(read, fused.field);
    if (status == Status::Ok && !m_stop)
        resume = 1;
    return false;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::fieldOperand(const FLFusedInstruction& fused, uint32_t&,
                                                          int8_t& resume)
{
    const FLEvalValue* field = nullptr;
    uint32_t status = Status::Ok;
    if (!readFusedField(fused, 1, 1, field, status, resume))
        return status;
    // A copy, as the push would make: a comparison rounds its operands.
    copyPlainOperand(*field, *fused.parts[0], m_fusedOperand);
    if ((status = applyFusedOperator(fused, 1, m_fusedOperand, resume)) || resume < 0)
        return status;
    // Left to the parts, the field read once: they go on from the operator.
    if ((status = pushReadFieldValue(field, fused.field)) == Status::Ok)
        resume = 1;
    return status;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::fieldConstantOperand(const FLFusedInstruction& fused, uint32_t&,
                                                                  int8_t& resume)
{
    const FLEvalValue* field = nullptr;
    uint32_t status = Status::Ok;
    if (!readFusedField(fused, 2, 0, field, status, resume))
        return status;
    // The field's copy becomes the result, as the operator would leave it.
    if ((status = pushReadFieldValue(field, fused.field)))
        return status;
    return operateWithConstant(fused, resume);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::fieldCompareAndJump(const FLFusedInstruction& fused,
                                                                 uint32_t& pc, int8_t& resume)
{
    const FLEvalValue* field = nullptr;
    uint32_t status = Status::Ok;
    if (!readFusedField(fused, 2, 0, field, status, resume))
        return status;
    if (compareWithConstantAndJump(fused, *field, pc, status))
        return status;
    // The field read once: the parts go on from the constant.
    if ((status = pushReadFieldValue(field, fused.field)) == Status::Ok)
        resume = 1;
    return status;
}

// Out of line, with its locals in a frame of its own: the run loop's frame
// is taken once for every nested custom function.
[[gnu::noinline]] inline uint32_t FLEvaluator::fieldIsNullAndJump(const FLFusedInstruction& fused, uint32_t& pc,
                                                                  int8_t& resume)
{
    // The test's push would fail on a full stack.
    if (!hasRoomFor(1)) {
        resume = 0;
        return Status::Ok;
    }
    bool isNull = true;
    if (const uint32_t status = readFieldIsNull(fused.parts[0]->opcode, fused.field, fused.fieldDefinition, isNull))
        return status;
    return takeFusedJump(fused, *fused.parts[1], isNull, pc);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::literalRangeOperand(const FLFusedInstruction& fused, uint32_t&,
                                                                 int8_t& resume)
{
    // The push refuses a range without bounds.
    const uint8_t flags = fused.rangeFlags;
    const bool lowerAbsent = (flags & FLRangeFlag::NoLowerBound) != 0;
    const bool upperAbsent = (flags & FLRangeFlag::NoUpperBound) != 0;
    if (!holdsValues(1) || !hasRoomFor(1) || !IsAmountKind(m_stack[m_top]->kind) || (lowerAbsent && upperAbsent)) {
        resume = 0;
        return Status::Ok;
    }
    // The range as the push makes it: an absent bound holds the default of
    // its kind.
    const FLInstruction& push = *fused.parts[0];
    const double amounts[2] = {lowerAbsent ? 0 : fused.constant, upperAbsent ? 0 : fused.upperConstant};
    for (int b = 0; b < 2; ++b) {
        FLEvalValue& bound = m_fusedRangeBounds[b];
        bound.kind = fused.constantKind;
        bound.amount = amounts[b];
        bound.rounded = 0;
        bound.integer = 0;
        bound.start = push.start;
        bound.end = push.end;
    }
    m_fusedRange.kind = FLEvalKind::Range;
    m_fusedRange.elementKind = fused.constantKind;
    m_fusedRange.lower = &m_fusedRangeBounds[0];
    m_fusedRange.upper = &m_fusedRangeBounds[1];
    m_fusedRange.flags = static_cast<uint8_t>((lowerAbsent ? FLRangeFlag::NoLowerBound : 0) |
                                              (upperAbsent ? FLRangeFlag::NoUpperBound : 0) |
                                              (flags & FLRangeFlag::Closed));
    m_fusedRange.start = push.start;
    m_fusedRange.end = push.end;
    const FLInstruction& test = *fused.parts[1];
    setSpanOf(test);
    bool result = false;
    if (const uint32_t status = ApplyComparison(m_pool, test.opcode, *m_stack[m_top], m_fusedRange, m_caseSensitive,
                                                result))
        return status;
    return replaceWithBoolean(m_stack[m_top], result);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::elementOperand(const FLFusedInstruction& fused, uint32_t&,
                                                            int8_t& resume)
{
    const FLEvalValue* element = hasRoomFor(1) ? lentElement(lentRecordsOf(fused), FLFusedInstruction::Subject) : nullptr;
    if (!element) {
        resume = 0;
        return Status::Ok;
    }
    const FLInstruction& part = *fused.parts[1];
    setSpanOf(part);
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = m_pool.copyValue(*element, copy))
        return status;
    copy->start = part.start;
    copy->end = part.end;
    return pushValue(copy);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::storeElementAndPop(const FLFusedInstruction& fused, uint32_t& pc,
                                                                int8_t& resume)
{
    for (;;) {
        if (const uint32_t status = storeElementOnce(fused, resume); status || resume >= 0 || !fused.loopStep)
            return status;
        bool again = false;
        if (const uint32_t status = takeLoopStep(fused, pc, again); status || !again)
            return status;
    }
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::storeElementOnce(const FLFusedInstruction& fused, int8_t& resume)
{
    // The array written may not be read for the subscript or the value.
    const bool apart = fused.arrayVariable != fused.variable && fused.arrayVariable != fused.operandVariable;
    FLEvalValue* const* lent = apart && hasRoomFor(2) ? lentRecordsOf(fused) : nullptr;
    const FLEvalValue* subscript = lent ? lent[FLFusedInstruction::Subject] : nullptr;
    const FLEvalValue* value = subscript ? lent[FLFusedInstruction::Operand] : nullptr;
    if (!value || value->kind < FLEvalKind::Number || value->kind > FLEvalKind::DateTime) {
        resume = 0;
        return Status::Ok;
    }
    copyPlainOperand(*value, *fused.parts[1], m_fusedOperand);
    setSpanOf(*fused.parts[2]);
    // Into the element where the store keeps it, when it lends the array
    // and the subscript is inside it; the store writes it otherwise.
    if (FLEvalValue* elements = lent[FLFusedInstruction::Array]; elements && elements->kind == FLEvalKind::Array) {
        int32_t index = 0;
        if (FindArraySubscript(*subscript, elements->count, index) == Status::Ok &&
            m_variables->writeLentElement(m_pool, *elements, index, m_fusedOperand)) {
            setSpanOf(*fused.parts[3]);
            return Status::Ok;
        }
    }
    const auto& array = *static_cast<const FLFormulaVariable*>(fused.arrayVariable);
    const uint32_t written = m_variables->writeArrayElement(array, m_pool, *subscript, m_fusedOperand);
    // Unless the store keeps them, it may have changed the records it lent:
    // none stays known.
    if (written != Status::Ok || !m_variables->keepsLentRecordsOnElementWrites())
        forgetLentValues();
    if (const uint32_t status = written) {
        // The variable is as it was: the two values stand where the parts
        // leave them when the write fails.
        FLEvalValue* copies[2] = {nullptr, nullptr};
        const FLEvalValue* sources[2] = {subscript, value};
        for (int i = 0; i < 2; ++i) {
            if (m_pool.copyValue(*sources[i], copies[i]) != Status::Ok)
                break;
            copies[i]->start = fused.parts[i]->start;
            copies[i]->end = fused.parts[i]->end;
            m_stack[++m_top] = copies[i];
        }
        return status;
    }
    setSpanOf(*fused.parts[3]);
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::operateWithConstant(const FLFusedInstruction& fused,
                                                                 int8_t& resume)
{
    loadConstant(fused, *fused.parts[1]);
    const uint32_t status = applyFusedOperator(fused, 2, m_fusedOperand, resume);
    if (resume == 0)
        resume = 1;
    return status;
}

LUMORA_RUN_LOOP_INLINE bool FLEvaluator::compareWithConstantAndJump(const FLFusedInstruction& fused,
                                                                    const FLEvalValue& value, uint32_t& pc,
                                                                    uint32_t& status)
{
    const FLInstruction& compare = *fused.parts[2];
    const FLInstruction& jump = *fused.parts[3];
    // Both operands are copies the parts would have pushed and popped.
    copyPlainOperand(value, *fused.parts[0], m_fusedField);
    loadConstant(fused, *fused.parts[1]);
    bool result = false;
    // Past the loop limit the jump fails with the condition on the stack:
    // the parts do that.
    if (!CompareAmounts(compare.opcode, m_fusedField, m_fusedOperand, result) ||
        (jump.opcode == opLoopJumpIfFalse && m_loopPasses >= m_loopLimit))
        return false;
    status = takeFusedJump(fused, jump, result, pc);
    return true;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::variableConstantOperand(const FLFusedInstruction& fused, uint32_t&,
                                                                     int8_t& resume)
{
    const FLEvalValue* lent = hasRoomFor(2) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    if (!lent || !IsAmountKind(lent->kind)) {
        resume = 0;
        return Status::Ok;
    }
    // The variable's copy becomes the result, as the operator would leave it.
    FLEvalValue* copy = nullptr;
    if (const uint32_t status = m_pool.copyValue(*lent, copy))
        return status;
    copy->start = fused.parts[0]->start;
    copy->end = fused.parts[0]->end;
    if (const uint32_t status = pushValue(copy))
        return status;
    return operateWithConstant(fused, resume);
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::variableCompareAndJump(const FLFusedInstruction& fused,
                                                                    uint32_t& pc, int8_t& resume)
{
    const FLEvalValue* lent = hasRoomFor(2) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    uint32_t status = Status::Ok;
    if (!lent || !IsAmountKind(lent->kind) || !compareWithConstantAndJump(fused, *lent, pc, status))
        resume = 0;
    return status;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::constantArrayTest(const FLFusedInstruction& fused, uint32_t&,
                                                               int8_t& resume)
{
    // The pushes would stack every constant above the value tested.
    if (!holdsValues(1) || !hasRoomFor(fused.constantCount) || !IsAmountKind(m_stack[m_top]->kind)) {
        resume = 0;
        return Status::Ok;
    }
    setSpanOf(*fused.parts[2]);
    return replaceWithBoolean(m_stack[m_top], fused.constants->holdsAmount(*m_stack[m_top]));
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::constantArrayTestAndJump(const FLFusedInstruction& fused,
                                                                      uint32_t& pc, int8_t& resume)
{
    // Past the loop limit the jump fails with the test's value on the
    // stack: the parts do that.
    const FLInstruction& jump = *fused.parts[3];
    if (!holdsValues(1) || !hasRoomFor(fused.constantCount) || !IsAmountKind(m_stack[m_top]->kind) ||
        (jump.opcode == opLoopJumpIfFalse && m_loopPasses >= m_loopLimit)) {
        resume = 0;
        return Status::Ok;
    }
    setSpanOf(*fused.parts[2]);
    // The test would round the value, which goes with the jump's pop.
    const bool result = fused.constants->holdsAmountOf(*m_stack[m_top]);
    m_pool.freeValue(popValue());
    return takeFusedJump(fused, jump, result, pc);
}

inline uint32_t FLEvaluator::testSelectCases(const FLFusedInstruction& fused, uint8_t test, const FLEvalValue& value,
                                             uint32_t& pc)
{
    // Rounded once for every case, as each case's push would round a copy.
    const double compared = AmountForComparison(value);
    setSpanOf(*fused.parts[test]);
    const bool holds = fused.constants->holdsRounded(compared);
    if (const uint32_t status = takeFusedJump(fused, *fused.parts[test + 1], holds, pc); status || holds)
        return status;
    // Each case is where the jump before it went, the variable as it was.
    // Without room for the pushes of every one, each runs by itself.
    if (!hasRoomFor(fused.laterRoom))
        return Status::Ok;
    if (const FLSelectCase* holding = fused.laterCaseHolding(compared)) {
        setSpanOf(*holding->jump);
        pc = holding->jump->next;
        return Status::Ok;
    }
    if (fused.laterCases.empty())
        return Status::Ok;
    const FLSelectCase& last = fused.laterCases.back();
    setSpanOf(*last.jump);
    pc = last.target;
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::variableArrayTestAndJump(const FLFusedInstruction& fused,
                                                                      uint32_t& pc, int8_t& resume)
{
    // The variable's push and the constants' would stand above the frame;
    // past the loop limit the jump fails with the test's value on the
    // stack: the parts do that.
    const FLEvalValue* lent =
        hasRoomFor(static_cast<int16_t>(fused.constantCount + 1)) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    const FLInstruction& jump = *fused.parts[4];
    if (!lent || !IsAmountKind(lent->kind) || (jump.opcode == opLoopJumpIfFalse && m_loopPasses >= m_loopLimit)) {
        resume = 0;
        return Status::Ok;
    }
    // Tested as the copy the push would make, which the test rounds.
    return testSelectCases(fused, 3, *lent, pc);
}

inline uint32_t FLEvaluator::fieldStoreArrayTestAndJump(const FLFusedInstruction& fused, uint32_t& pc,
                                                        int8_t& resume)
{
    // The field's push and the constants' would stand above the frame; a
    // loop test past the loop limit is left to the parts before the read.
    const FLInstruction& jump = *fused.parts[5];
    if (!hasRoomFor(static_cast<int16_t>(fused.constantCount + 1)) ||
        (jump.opcode == opLoopJumpIfFalse && m_loopPasses >= m_loopLimit)) {
        resume = 0;
        return Status::Ok;
    }
    const FLInstruction& push = *fused.parts[0];
    setSpanOf(push);
    FLEvalValue* read = nullptr;
    if (const uint32_t status = readDefinedField(push.opcode, fused.field, fused.fieldDefinition, read))
        return status;
    // As after the push: the read may have changed the store.
    recheckLentValues();
    FLEvalValue* lent = read && IsAmountKind(read->kind) ? lentOf(fused, FLFusedInstruction::Subject) : nullptr;
    // The copy the push would make, with the push's span, stored as the
    // store would store it; the test reads the variable's record.
    if (lent && FLEvalValuePool::assignPlainValue(*lent, *read)) {
        lent->start = push.start;
        lent->end = push.end;
        return testSelectCases(fused, 4, *lent, pc);
    }
    // The field read once: the parts go on from the store.
    const uint32_t status = pushReadFieldValue(read, fused.field);
    if (status == Status::Ok && !m_stop)
        resume = 1;
    return status;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::chooseLiteral(const FLFusedInstruction& fused, uint32_t&,
                                                           int8_t& resume)
{
    // The pushes need room; the call chooses in place only on a Boolean,
    // a single value whose record needs no other clearing than its fields'.
    FLEvalValue* condition = m_choosingInPlace && holdsValues(1) && hasRoomFor(2) ? m_stack[m_top] : nullptr;
    if (!condition || condition->kind != FLEvalKind::Boolean) {
        resume = 0;
        return Status::Ok;
    }
    const FLFusedLiteral& chosen = fused.literals[condition->boolean ? 0 : 1];
    const FLInstruction& call = *fused.parts[2];
    condition->kind = chosen.kind;
    condition->amount = chosen.amount;
    condition->rounded = 0;
    condition->integer = chosen.integer;
    condition->boolean = chosen.boolean;
    condition->date = chosen.date;
    condition->time = chosen.time;
    if (chosen.text)
        condition->text = *chosen.text;
    condition->start = call.start;
    condition->end = call.end;
    setSpanOf(call);
    return Status::Ok;
}

LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::literalResult(const FLFusedInstruction& fused, uint32_t&,
                                                           int8_t& resume)
{
    if (!hasRoomFor(1)) {
        resume = 0;
        return Status::Ok;
    }
    const FLFusedLiteral& literal = fused.literals[0];
    // A null test whose branches are both this literal (fused.field) needs
    // the interface its test would fail without.
    if (m_top == -1 && m_directResult && (!fused.field || m_context) && storeLiteralResult(literal)) {
        m_resultStored = true;
        m_pool.setCurrentSpan(fused.lastStart, fused.lastEnd);
        return Status::Ok;
    }
    // Otherwise the test and the branch it takes run as they are.
    if (fused.field) {
        resume = 0;
        return Status::Ok;
    }
    // The pool's span is the push's, as for the push.
    FLEvalValue* made = nullptr;
    if (const uint32_t status = m_pool.allocValue(literal.kind, 0, made))
        return status;
    // The fields the literal's kind does not use are as the record comes,
    // cleared.
    if (literal.text) {
        made->text = *literal.text;
    } else if (IsAmountKind(literal.kind)) {
        made->amount = literal.amount;
    } else {
        made->integer = literal.integer;
        made->boolean = literal.boolean;
        made->date = literal.date;
        made->time = literal.time;
    }
    m_stack[++m_top] = made;
    m_pool.setCurrentSpan(fused.lastStart, fused.lastEnd);
    return Status::Ok;
}

// As StoreAmountInPlace and StoreFormulaResultInPlace store a record of
// the literal.
inline bool FLEvaluator::storeLiteralResult(const FLFusedLiteral& literal)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::vector<uint8_t>& block = m_directResult->block;
        if (IsAmountKind(literal.kind) && block.size() == 8) {
            std::memcpy(block.data(), &literal.amount, sizeof(literal.amount));
            m_directResult->kind = literal.kind;
            return true;
        }
        if (literal.text) {
            const size_t length = static_cast<size_t>(literal.text->GetLength());
            const size_t bytes = sizeof(char16_t) * (length + 1);
            if (bytes <= block.capacity() && length < m_formula->getStringCapacity() / 2) {
                block.resize(bytes);
                std::memcpy(block.data(), literal.text->GetString(), bytes);
                m_directResult->kind = FLEvalKind::String;
                return true;
            }
        }
    }
    return false;
}

// An amount whose record holds nothing but its kind and amount (no rounded
// flag, integer, boolean, date or time), so that a copy of it is the two
// and the span of its push.
LUMORA_RUN_LOOP_INLINE bool IsBareAmount(const FLEvalValue& value)
{
    return IsAmountKind(value.kind) && (value.rounded | value.boolean | value.integer | value.date | value.time) == 0;
}

// Forced inline into amountExpression alone, whose own frame it adds to.
LUMORA_RUN_LOOP_INLINE bool FLEvaluator::readExpressionField(const FLAmountExpression& expression,
                                                             const FLAmountStep& step, uint8_t slot,
                                                             double* amounts, uint32_t* kinds,
                                                             uint32_t& status, int8_t& resume)
{
    // The span is the push's only when the read needs it: a failure, or a
    // value that goes on the stack. The interface is there (the run began
    // only with one).
    FLEvalValue* read = nullptr;
    uint32_t failure = Status::Ok;
    if (step.readsCurrentRecord) [[likely]] {
        failure = m_context->getFieldValue(step.definition, read);
        if (failure) [[unlikely]] {
            setSpanOf(*expression.parts[step.part]);
            failure = m_pool.raise(failure);
        }
    } else {
        setSpanOf(*expression.parts[step.part]);
        failure = readDefinedField(step.fieldOpcode, step.ref, step.definition, read);
    }
    if (failure) [[unlikely]] {
        // The push fails with the values before it on the stack.
        status = failure;
        static_cast<void>(putAmountExpressionValues(expression, step.part, amounts, kinds));
        return false;
    }
    // As after the push: the read may have changed the store.
    if (step.rechecks)
        recheckLentValues();
    if (read && IsBareAmount(*read)) [[likely]] {
        amounts[slot] = read->amount;
        kinds[slot] = read->kind;
        return true;
    }
    status = leaveExpressionAtField(expression, step, read, amounts, kinds, resume);
    return false;
}

// Out of line: the rare end of the reads amountExpression writes out four
// times.
[[gnu::noinline]] inline uint32_t FLEvaluator::leaveExpressionAtField(const FLAmountExpression& expression,
                                                                      const FLAmountStep& step,
                                                                      const FLEvalValue* read, const double* amounts,
                                                                      const uint32_t* kinds, int8_t& resume)
{
    // The field read once: its push goes on from the value read.
    setSpanOf(*expression.parts[step.part]);
    uint32_t status = putAmountExpressionValues(expression, step.part, amounts, kinds);
    if (status == Status::Ok)
        status = pushReadFieldValue(read, step.ref);
    if (status == Status::Ok && !m_stop)
        resume = static_cast<int8_t>(step.part + 1);
    return status;
}

inline bool FLEvaluator::readExpressionVariable(const FLAmountStep& step, uint8_t slot, double* amounts,
                                                uint32_t* kinds)
{
    const FLEvalValue* lent = lentVariable(step.ref);
    if (!lent || !IsBareAmount(*lent))
        return false;
    amounts[slot] = lent->amount;
    kinds[slot] = lent->kind;
    return true;
}

// Neither this nor fieldStoreArrayTestAndJump is forced inline: in an
// unoptimised build the run loop's frame holds every inlined handler's
// locals, and that frame times the nesting limit must fit the machine stack.
inline uint32_t FLEvaluator::amountExpression(const FLFusedInstruction& fused, int8_t& resume)
{
    const FLAmountExpression& expression = *fused.expression;
    if (!hasRoomFor(expression.depth) || !m_context) {
        resume = 0;
        return Status::Ok;
    }
    // The values the parts would stand on the stack, by slot; the kinds of
    // those read from fields and variables (the code says the others').
    double amounts[FLAmountExpression::MaxDepth];
    uint32_t kinds[FLAmountExpression::MaxDepth];
    uint32_t status = Status::Ok;
    // Each step goes straight to the next one's action (the last step
    // ends the run), in the order of FLAmountStep::Action.
    static const void* const actions[] = {&&pushConstant, &&pushField, &&pushVariable, &&addOperand,
        &&subtractOperand, &&multiplyOperand, &&addConstant, &&subtractConstant, &&multiplyConstant, &&addField,
        &&subtractField, &&multiplyField, &&addVariable, &&subtractVariable, &&multiplyVariable, &&done};
    static_assert(std::size(actions) == FLAmountStep::Done + 1);
    const FLAmountStep* step = expression.steps.data();
    // The step's slot: a push's own, an operator's left operand's.
    uint8_t slot = step->slot;
    uint8_t operand = 0;
    // The value in the highest slot taken, kept out of `amounts` so that
    // each step computes on the one before it without a store and a load
    // in between; the slots below it are in `amounts`, as is every slot
    // whenever the run hands its values to the parts.
    double top = 0;
    double left = 0;
    double right = 0;
    double amount = 0;
#define LUMORA_NEXT_STEP()                                                                                             \
    do {                                                                                                               \
        ++step;                                                                                                        \
        slot = step->slot;                                                                                             \
        goto* actions[step->action];                                                                                   \
    } while (false)
// As ComputeAmountArithmetic computes each.
#define LUMORA_OPERATE(operation)                                                                                      \
    do {                                                                                                               \
        amount = operation;                                                                                            \
        goto checked;                                                                                                  \
    } while (false)
// A push: the value below it goes to its slot first.
#define LUMORA_PUSH_BELOW()                                                                                            \
    do {                                                                                                               \
        if (slot > 0)                                                                                                  \
            amounts[slot - 1] = top;                                                                                   \
    } while (false)
// A step whose right operand it pushes itself reads it into the slot after
// its own, where the push would have left it; its left operand, the top,
// goes to its slot first, where the parts would find it.
#define LUMORA_READ_FIELD_OPERAND()                                                                                    \
    do {                                                                                                               \
        left = amounts[slot] = top;                                                                                    \
        operand = static_cast<uint8_t>(slot + 1);                                                                      \
        if (!readExpressionField(expression, *step, operand, amounts, kinds, status, resume))                          \
            return status;                                                                                             \
        right = amounts[operand];                                                                                      \
    } while (false)
#define LUMORA_READ_VARIABLE_OPERAND()                                                                                 \
    do {                                                                                                               \
        left = amounts[slot] = top;                                                                                    \
        operand = static_cast<uint8_t>(slot + 1);                                                                      \
        if (!readExpressionVariable(*step, operand, amounts, kinds)) {                                                 \
            resume = static_cast<int8_t>(step->part);                                                                  \
            return putAmountExpressionValues(expression, step->part, amounts, kinds);                                  \
        }                                                                                                              \
        right = amounts[operand];                                                                                      \
    } while (false)
    goto* actions[step->action];

pushConstant:
    LUMORA_PUSH_BELOW();
    top = step->constant;
    LUMORA_NEXT_STEP();
pushField:
    LUMORA_PUSH_BELOW();
    if (!readExpressionField(expression, *step, slot, amounts, kinds, status, resume))
        return status;
    top = amounts[slot];
    LUMORA_NEXT_STEP();
pushVariable:
    LUMORA_PUSH_BELOW();
    if (!readExpressionVariable(*step, slot, amounts, kinds)) {
        resume = static_cast<int8_t>(step->part);
        return putAmountExpressionValues(expression, step->part, amounts, kinds);
    }
    top = amounts[slot];
    LUMORA_NEXT_STEP();
addOperand:
    left = amounts[slot];
    right = top;
    LUMORA_OPERATE(left + right);
subtractOperand:
    left = amounts[slot];
    right = top;
    LUMORA_OPERATE(left - right);
multiplyOperand:
    left = amounts[slot];
    right = top;
    LUMORA_OPERATE(left * right / 100.0);
addConstant:
    left = top;
    right = step->constant;
    LUMORA_OPERATE(left + right);
subtractConstant:
    left = top;
    right = step->constant;
    LUMORA_OPERATE(left - right);
multiplyConstant:
    left = top;
    right = step->constant;
    LUMORA_OPERATE(left * right / 100.0);
addField:
    LUMORA_READ_FIELD_OPERAND();
    LUMORA_OPERATE(left + right);
subtractField:
    LUMORA_READ_FIELD_OPERAND();
    LUMORA_OPERATE(left - right);
multiplyField:
    LUMORA_READ_FIELD_OPERAND();
    LUMORA_OPERATE(left * right / 100.0);
addVariable:
    LUMORA_READ_VARIABLE_OPERAND();
    LUMORA_OPERATE(left + right);
subtractVariable:
    LUMORA_READ_VARIABLE_OPERAND();
    LUMORA_OPERATE(left - right);
multiplyVariable:
    LUMORA_READ_VARIABLE_OPERAND();
    LUMORA_OPERATE(left * right / 100.0);
checked:
    if (!std::isfinite(amount)) [[unlikely]] {
        // The operator raises the error itself, on its operands.
        const auto op = static_cast<uint8_t>(step->operatesOnItsPush() ? step->part + 1 : step->part);
        amounts[slot] = left;
        amounts[slot + 1] = right;
        resume = static_cast<int8_t>(op);
        return putAmountExpressionValues(expression, op, amounts, kinds);
    }
    top = amount;
    LUMORA_NEXT_STEP();
#undef LUMORA_READ_VARIABLE_OPERAND
#undef LUMORA_READ_FIELD_OPERAND
#undef LUMORA_PUSH_BELOW
#undef LUMORA_OPERATE
#undef LUMORA_NEXT_STEP

done:
    // One record for the result, as the parts would leave the first value's
    // record: the last operator's kind and span, no other payload (every
    // value read was a bare amount).
    if (expression.end && m_top == -1 && m_directResult && m_directResult->block.size() == 8 &&
        std::endian::native == std::endian::little) {
        // The formula's only value, stored as StoreAmountInPlace stores its
        // record; the span is the end's, as after it.
        std::memcpy(m_directResult->block.data(), &top, sizeof(top));
        m_directResult->kind = step->resultKind;
        m_resultStored = true;
        setSpanOf(*expression.end);
        return Status::Ok;
    }
    setSpanOf(*expression.parts.back());
    FLEvalValue* result = nullptr;
    if ((status = m_pool.allocValue(step->resultKind, 0, result)))
        return status;
    result->amount = top;
    m_stack[++m_top] = result;
    return Status::Ok;
}

inline uint32_t FLEvaluator::putAmountExpressionValues(const FLAmountExpression& expression, size_t part,
                                                       const double* amounts, const uint32_t* kinds)
{
    const FLInstruction* makers[FLAmountExpression::MaxDepth];
    const uint8_t count = expression.valuesBefore(part, makers);
    for (uint8_t slot = 0; slot < count; ++slot) {
        const uint32_t kind = FLAmountExpression::kindMadeBy(*makers[slot]);
        FLEvalValue* value = nullptr;
        if (const uint32_t status = m_pool.allocValue(kind ? kind : kinds[slot], 0, value))
            return status;
        value->amount = amounts[slot];
        value->start = makers[slot]->start;
        value->end = makers[slot]->end;
        m_stack[++m_top] = value;
    }
    return Status::Ok;
}

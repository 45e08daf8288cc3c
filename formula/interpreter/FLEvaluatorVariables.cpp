/*
 * Reads, writes and indexes formula variables for the evaluator, and handles loop stepping, array
 * resizing and parameter binding. Where the variable store lends its own record, values are copied
 * from it and plain writes go straight into it; otherwise they pass through the store's read and
 * write calls. The lent pointers are shared state: they are dropped before a write through the
 * store and rechecked after locals are reset. m_top is the index of the topmost value, and the
 * depth is checked before operands are taken.
 */
#include "formula/interpreter/FLEvaluator.h"

#include "formula/code/FLInstructionDecoder.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/interpreter/FLDirectAmountOperators.h"
#include "formula/operators/FLArithmeticOperators.h"
#include "formula/operators/FLSubscripts.h"
#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

namespace {

const FLFormulaVariable* variableOf(const void* ref)
{
    return static_cast<const FLFormulaVariable*>(ref);
}

const void* refOperand(const FLOperand& operand)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(operand.integer));
}

} // namespace

// Asks the store for its record and remembers the answer, a null one included. With the table full
// the answer is still returned, but not remembered.
FLEvalValue* FLEvaluator::borrowValue(const FLFormulaVariable& variable)
{
    FLEvalValue* value = m_variables->lendValue(variable);
    if (m_lentCount < LentCapacity)
        m_lent[m_lentCount++] = {&variable, value};
    return value;
}

void FLEvaluator::resetLocalVariables(const FLRunnableFormula& formula)
{
    if (!m_variables)
        return;
    for (const FLFormulaVariable* variable : formula.getReferencedVariables()) {
        if (variable && variable->isLocal())
            m_variables->resetVariable(*variable);
    }
    // Done once after the loop, so that the check sees what the resets left behind.
    recheckLentValues();
}

uint32_t FLEvaluator::readVariable(const void* ref, FLEvalValue*& value)
{
    value = nullptr;
    const FLFormulaVariable* variable = variableOf(ref);
    if (!variable || !m_variables)
        return m_pool.raise(FormulaError::BadFormulaCode);
    return m_variables->readVariable(*variable, m_pool, value);
}

uint32_t FLEvaluator::pushVariable(const void* ref)
{
    const FLFormulaVariable* variable = variableOf(ref);
    if (!variable || !m_variables)
        return m_pool.raise(FormulaError::BadFormulaCode);
    // A store that keeps evaluator values lends the value: one copy, made
    // straight onto the stack.
    FLEvalValue* value = nullptr;
    const FLEvalValue* kept = lentValue(*variable);
    if (const uint32_t status =
            kept ? m_pool.copyValue(*kept, value) : m_variables->readVariable(*variable, m_pool, value))
        return status;
    value->start = m_pool.getSpanStart();
    value->end = m_pool.getSpanEnd();
    return pushValue(value);
}

uint32_t FLEvaluator::writeVariable(const void* ref, const FLEvalValue& value)
{
    const FLFormulaVariable* variable = variableOf(ref);
    if (!variable || !m_variables)
        return m_pool.raise(FormulaError::BadFormulaCode);
    // A single value goes straight into the record the store lent.
    if (FLEvalValue* lent = lentValue(*variable); lent && FLEvalValuePool::assignPlainValue(*lent, value))
        return Status::Ok;
    // The store's write may replace its record, so no lent pointer is kept across it.
    forgetLentValues();
    return m_variables->writeVariable(*variable, m_pool, value);
}

// Expects the value on top and the subscript below it. Both stay on the stack until the store has
// taken the element, so a failed write leaves them in place.
uint32_t FLEvaluator::storeArrayElement(const void* ref)
{
    if (const uint32_t status = requireValues(2))
        return status;
    const FLFormulaVariable* variable = variableOf(ref);
    if (!variable || !m_variables)
        return m_pool.raise(FormulaError::BadFormulaCode);
    forgetLentValues();
    if (const uint32_t status = m_variables->writeArrayElement(*variable, m_pool, *m_stack[m_top - 1], *m_stack[m_top]))
        return status;
    // The value stays on top in place of the subscript.
    FLEvalValue* value = popValue();
    popValues(1);
    m_stack[++m_top] = value;
    return Status::Ok;
}

// Puts the element in the subscript's place, so the depth is unchanged. Without a lent array the
// work goes to applyToVariable, which reads the whole variable first.
uint32_t FLEvaluator::pushArrayElement(const void* ref)
{
    if (const uint32_t status = requireValues(1))
        return status;
    const FLFormulaVariable* variable = variableOf(ref);
    const FLEvalValue* kept = variable && m_variables ? lentValue(*variable) : nullptr;
    if (!kept || kept->kind != FLEvalKind::Array)
        return applyToVariable(opVariableElement, ref);
    // The element is copied from where the store keeps the array, without
    // a copy of the whole array.
    int32_t index = 0;
    uint32_t status = ReadArraySubscript(m_pool, *m_stack[m_top], kept->count, index);
    const FLEvalValue* element = status == Status::Ok ? kept->elements[index] : nullptr;
    if (status == Status::Ok && !element)
        status = m_pool.raise(FormulaError::BadFormulaCode);
    if (status != Status::Ok) {
        // The values in play are those of the copying path: the array
        // beneath its subscript.
        FLEvalValue* array = nullptr;
        if (m_pool.copyValue(*kept, array) == Status::Ok) {
            FLEvalValue* subscript = popValue();
            m_stack[++m_top] = array;
            m_stack[++m_top] = subscript;
        }
        return status;
    }
    FLEvalValue* copy = nullptr;
    if (const uint32_t copied = m_pool.copyValue(*element, copy))
        return copied;
    copy->start = m_pool.getSpanStart();
    copy->end = m_pool.getSpanEnd();
    // The subscript is freed after the copy is made, so a failed copy leaves the stack as it was.
    m_pool.freeValue(m_stack[m_top]);
    m_stack[m_top] = copy;
    return Status::Ok;
}

uint32_t FLEvaluator::applyToVariable(uint8_t opcode, const void* ref)
{
    if (const uint32_t status = requireValues(1))
        return status;
    FLEvalValue* value = nullptr;
    if (const uint32_t status = readVariable(ref, value))
        return status;
    // The variable's value goes below its subscript, as the operand forms
    // of these instructions would have it.
    FLEvalValue* subscript = popValue();
    m_stack[++m_top] = value;
    m_stack[++m_top] = subscript;
    // Shifts the opcode by the distance between two groups: opVariableCharacter becomes
    // opStringCharacter, and the others move by the same amount. Both groups must therefore keep
    // the same order and spacing.
    return applyBinary(static_cast<uint8_t>(opcode - (opVariableCharacter - opStringCharacter)));
}

// Adds the step on top of the stack to the variable and mirrors the sum into the counter two
// places below; the value between is left alone. A counter of 1 with a step of 2 leaves 3 in both.
// The general path writes the variable before the stack's counter, so an error there leaves the
// latter unchanged.
uint32_t FLEvaluator::forStep(const void* ref)
{
    if (const uint32_t status = requireValues(3))
        return status;
    const FLFormulaVariable* variable = variableOf(ref);
    if (!variable || !m_variables)
        return m_pool.raise(FormulaError::BadFormulaCode);
    // A counter the store lends is added to in a record of the evaluator's
    // own, without a copy made and freed per pass, and written back into
    // the lent record.
    FLEvalValue* kept = lentValue(*variable);
    // An amount counter stepped by an amount, the common loop, is summed in
    // the lent record itself: the value the general path below would write
    // there, without the round trip through m_stepSum.
    const FLEvalValue& step = *m_stack[m_top];
    if (kept && IsAmountKind(kept->kind) && IsAmountKind(step.kind)) {
        const double amount = kept->amount + step.amount;
        // An infinite or NaN sum has changed nothing yet, so the general path starts from the same
        // values and decides the status.
        if (std::isfinite(amount)) {
            // The counter becomes a plain Number even if it was another amount kind, and the
            // fields of other kinds are cleared so that nothing stale stays in the lent record.
            kept->kind = FLEvalKind::Number;
            kept->start = m_pool.getSpanStart();
            kept->end = m_pool.getSpanEnd();
            kept->amount = amount;
            kept->rounded = 0;
            kept->integer = 0;
            kept->boolean = 0;
            kept->date = 0;
            kept->time = 0;
            FLEvalValue& counter = *m_stack[m_top - 2];
            counter.kind = FLEvalKind::Number;
            counter.amount = amount;
            counter.rounded = 0;
            return Status::Ok;
        }
    }
    // sum points at the reused record unless readVariable replaces it with a value from the pool;
    // the comparison at the end frees that one and spares m_stepSum.
    FLEvalValue* sum = &m_stepSum;
    if (kept && (kept->kind == FLEvalKind::Number || kept->kind == FLEvalKind::Currency ||
                 kept->kind == FLEvalKind::Integer)) {
        m_stepSum.kind = kept->kind;
        m_stepSum.amount = kept->amount;
        m_stepSum.integer = kept->integer;
        m_stepSum.rounded = kept->rounded;
    } else if (const uint32_t status = readVariable(ref, sum)) {
        return status;
    }
    uint32_t status = ApplyAmountArithmetic(m_pool, opAddNumber, *sum, *m_stack[m_top])
                          ? Status::Ok
                          : ApplyArithmetic(m_pool, opAddNumber, *sum, *m_stack[m_top]);
    if (status == Status::Ok && !(kept && FLEvalValuePool::assignPlainValue(*kept, *sum)))
        status = writeVariable(ref, *sum);
    if (status == Status::Ok) {
        FLEvalValue& counter = *m_stack[m_top - 2];
        counter.kind = FLEvalKind::Number;
        counter.amount = sum->amount;
        counter.rounded = 0;
    }
    if (sum != &m_stepSum)
        m_pool.freeValue(sum);
    return status;
}

// Replaces the size on the stack with the new array once the variable has been written. Example
// with preserve: 3 old elements and size 5 move elements 0 to 2, make a default for 3 and copy
// that for 4; size 2 moves two and leaves the third to be freed with old.
uint32_t FLEvaluator::redimension(const void* ref, bool preserve)
{
    if (const uint32_t status = requireValues(1))
        return status;
    const FLFormulaVariable* variable = variableOf(ref);
    if (!variable || !m_variables)
        return m_pool.raise(FormulaError::BadFormulaCode);
    int32_t size = 0;
    if (!m_pool.readWholeNumber(*m_stack[m_top], size) || size < 1 || size > FLMaxArrayElements)
        return m_pool.raise(FormulaError::ArrayDimensionOutOfRange);
    const FLValueType elementType = ArrayElementValueType(variable->getValueType());
    FLEvalValue* array = nullptr;
    if (const uint32_t status = m_pool.makeDefaultValue(variable->getValueType(), array))
        return status;
    FLEvalValue* old = nullptr;
    uint32_t status = Status::Ok;
    if (preserve)
        status = readVariable(ref, old);
    std::unique_ptr<FLEvalValue*[]> elements;
    if (status == Status::Ok) {
        // The parentheses start the slots null, so the cleanup below can pass over all of them
        // even when filling stopped early.
        elements.reset(new (std::nothrow) FLEvalValue*[size]());
        if (!elements)
            status = m_pool.raise(Status::MemoryFull);
    }
    // The defaults after the first are copies of it: a copy of a single
    // value takes no look at the type.
    const FLEvalValue* firstDefault = nullptr;
    for (int32_t i = 0; status == Status::Ok && i < size; ++i) {
        if (old && old->kind == FLEvalKind::Array && i < old->count) {
            elements[i] = old->elements[i];
            // Emptying the old slot hands the element over; otherwise freeing old would free it
            // too.
            old->elements[i] = nullptr;
        } else if (firstDefault) {
            status = m_pool.copyValue(*firstDefault, elements[i]);
        } else {
            status = m_pool.makeDefaultValue(elementType, elements[i]);
            firstDefault = elements[i];
        }
    }
    m_pool.freeValue(old);
    if (status == Status::Ok) {
        // From here array owns the elements, so a failed write is cleaned up by freeing array
        // alone.
        array->elements = std::move(elements);
        array->count = static_cast<uint16_t>(size);
        if (size > 0 && array->elements[0]->kind == FLEvalKind::Range)
            array->elementRangeKind = array->elements[0]->elementKind;
        status = writeVariable(ref, *array);
    } else if (elements) {
        for (int32_t i = 0; i < size; ++i)
            m_pool.freeValue(elements[i]);
    }
    if (status != Status::Ok) {
        m_pool.freeValue(array);
        return status;
    }
    popValues(1);
    return pushValue(array);
}

// Resizes without preserving and leaves no array on the stack. If a precondition fails it sets
// resume to 0 and returns Ok with stack and variable untouched, raising no error itself.
uint32_t FLEvaluator::redimensionAndPop(const FLFusedInstruction& fused, int8_t& resume)
{
    const FLFormulaVariable* variable = variableOf(fused.variable);
    int32_t size = 0;
    if (!m_filledElements)
        m_filledElements.reset(new (std::nothrow) FLEvalValue*[FLMaxArrayElements]());
    if (!variable || !m_variables || !holdsValues(1) || !m_pool.readWholeNumber(*m_stack[m_top], size) ||
        size < 1 || size > FLMaxArrayElements || !m_filledElements) {
        resume = 0;
        return Status::Ok;
    }
    FLEvalValue* array = nullptr;
    FLEvalValue* element = nullptr;
    uint32_t status = m_pool.makeDefaultValue(variable->getValueType(), array);
    if (status == Status::Ok)
        status = m_pool.makeDefaultValue(ArrayElementValueType(variable->getValueType()), element);
    if (status == Status::Ok) {
        // The store copies what it keeps: the one default serves as every
        // element, lent to the array for the write alone.
        std::fill_n(m_filledElements.get(), size, element);
        // array does not own this buffer. It must be released whatever the write returns, or
        // freeing array would delete the table m_filledElements keeps and free the one shared
        // default once per slot.
        array->elements.reset(m_filledElements.get());
        array->count = static_cast<uint16_t>(size);
        if (element->kind == FLEvalKind::Range)
            array->elementRangeKind = element->elementKind;
        status = writeVariable(fused.variable, *array);
        (void)array->elements.release();
        array->count = 0;
    }
    m_pool.freeValue(array);
    m_pool.freeValue(element);
    if (status != Status::Ok)
        return status;
    popValues(1);
    setSpanOf(*fused.parts[1]);
    return Status::Ok;
}

// operands[0] is the parameter count, operands[1] the default count, and the refs follow. With 3
// parameters, 2 defaults and 2 arguments, missing is 1: the top default goes to the last parameter
// through operands[2], the other default is dropped, and the second and first arguments go through
// operands[3] and operands[4].
uint32_t FLEvaluator::bindParameters(const FLInstruction& instruction)
{
    const std::vector<FLOperand>& operands = instruction.operands;
    const auto parameters = static_cast<uint16_t>(operands[0].integer);
    const auto defaults = static_cast<uint16_t>(operands[1].integer);
    if (m_argumentCount > parameters || parameters - m_argumentCount > defaults)
        return m_pool.raise(FormulaError::BadFormulaCode);
    const auto missing = static_cast<uint16_t>(parameters - m_argumentCount);
    if (const uint32_t status = requireValues(static_cast<uint16_t>(m_argumentCount + defaults)))
        return status;
    size_t next = 2;
    // The refs name the parameters last first: the missing last ones take
    // the defaults on top, the passed ones the arguments below them.
    for (uint16_t i = 0; i < missing; ++i) {
        if (const uint32_t status = writeVariable(refOperand(operands[next++]), *m_stack[m_top]))
            return status;
        popValues(1);
    }
    // Defaults whose parameters were passed lie between the used defaults and the arguments, and
    // must go before the arguments can be reached.
    popValues(static_cast<uint16_t>(defaults - missing));
    for (uint16_t i = 0; i < m_argumentCount; ++i) {
        if (const uint32_t status = writeVariable(refOperand(operands[next++]), *m_stack[m_top]))
            return status;
        popValues(1);
    }
    // Cleared after the loop that counts by it, so that a later binding does not count these
    // arguments again.
    m_argumentCount = 0;
    return Status::Ok;
}

// An instruction without operands gets a null ref, which the handlers taking a ref refuse.
// bindParameters is not given ref and reads the operand list itself.
uint32_t FLEvaluator::executeVariableInstruction(const FLInstruction& instruction)
{
    const std::vector<FLOperand>& operands = instruction.operands;
    const void* ref = operands.empty() ? nullptr : refOperand(operands[0]);
    switch (instruction.opcode) {
    case opStoreArrayElement:
        return storeArrayElement(ref);
    case opVariableCharacter:
    case opVariableSubrange:
    case opVariableSubarray:
        return applyToVariable(instruction.opcode, ref);
    case opRedim:
    case opRedimPreserve:
        return redimension(ref, instruction.opcode == opRedimPreserve);
    case opBindParameters:
        return bindParameters(instruction);
    default:
        return m_pool.raise(FormulaError::BadFormulaCode);
    }
}

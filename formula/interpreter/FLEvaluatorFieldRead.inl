#pragma once
// Reading a field's value through the formula interface, inline where the
// run loop reads fields in fused instructions and beside the field pushes.
#include "formula/interpreter/FLEvaluator.h"

#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"

// The interface hands out a value it keeps (none for a null value); the
// evaluator copies it onto its stack. Inline but not forced, since it has
// several callers in the run loop (see amountExpression).
inline uint32_t FLEvaluator::readDefinedField(uint8_t opcode, const void* ref, RDFieldDefinition* definition,
                                              FLEvalValue*& value)
{
    value = nullptr;
    if (!ref || !m_context)
        return m_pool.raise(FormulaError::BadFormulaCode);
    uint32_t status = Status::Ok;
    switch (opcode) {
    case opPushPreviousField:
    case opPreviousIsNull:
        status = m_context->getPreviousFieldValue(definition, value);
        break;
    case opPushNextField:
    case opNextIsNull:
        status = m_context->getNextFieldValue(definition, value);
        break;
    default:
        status = m_context->getFieldValue(definition, value);
        break;
    }
    if (status != Status::Ok) {
        value = nullptr;
        return m_pool.raise(status);
    }
    return Status::Ok;
}

// The evaluation-time declarations and the functions of the record being
// read or printed: previous and next values, null tests and the print
// state.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

// Only fields read from records have a value before or after the current
// one.
bool hasPreviousOrNextValue(const RDFieldDefinitionInterface& field)
{
    return field.isBeforeReadingRecords() || field.isWhileReadingRecords();
}

} // namespace

// Rewrites the call node in place and returns true, so a check can end with it as its success
// result. The kind and the value type are set together because a node with a new kind and a stale
// type would mislead whatever reads its type next.
bool FLCallChecker::becomeKind(uint32_t kind, FLValueType type)
{
    m_call->setKind(kind);
    m_call->setValueType(type);
    return true;
}

// Shared first step of the field checks. The count is tested before m_arguments[0] is read, so
// after a true result callers may index that argument and use field without a null test.
bool FLCallChecker::fieldArgument(RDFieldDefinitionInterface*& field)
{
    if (!countArguments(1, 1))
        return false;
    const FLParseTreeNode* node = m_arguments[0].node();
    field = node->getKind() == NK_Field ? node->getField() : nullptr;
    return field || m_compiler.raise(CallError::FieldRequired, node);
}

bool FLCallChecker::checkEvaluationTime(uint32_t id)
{
    // The time asked for is the id plus one, so id 2 asks for evaluation time 3; the two
    // numberings must stay in step. A call with arguments fails first and asks for nothing.
    if (!countArguments(0, 0) || !m_compiler.askEvaluationTime(id + 1, m_call))
        return false;
    // The declaration has done its work; it evaluates to nothing.
    m_call->becomeConstant(NK_NumberConst, FLType::Number);
    return true;
}

bool FLCallChecker::checkEvaluateAfter()
{
    RDFieldDefinitionInterface* field = nullptr;
    return fieldArgument(field) && becomeKind(NK_EvaluateAfter, FLType::Number);
}

bool FLCallChecker::checkPreviousOrNext(uint32_t id)
{
    RDFieldDefinitionInterface* field = nullptr;
    if (!fieldArgument(field))
        return false;
    const FLParseTreeNode* node = m_arguments[0].node();
    if (!IsSimpleValueType(node->getValueType()))
        return m_compiler.raise(CallError::FieldRequired, node);
    if (!hasPreviousOrNextValue(*field))
        return m_compiler.raise(CallError::NoPreviousOrNextValue, node);
    m_compiler.m_flags.usesPreviousOrNext = 1;
    // Id 4 means previous and any other id means next, so the caller must pass only these two. The
    // result keeps the field's own type.
    return becomeKind(id == 4 ? NK_PreviousValue : NK_NextValue, node->getValueType());
}

bool FLCallChecker::checkNullTest(uint32_t id)
{
    RDFieldDefinitionInterface* field = nullptr;
    if (!fieldArgument(field))
        return false;
    const FLParseTreeNode* node = m_arguments[0].node();
    // Id 7 tests the current value, so it needs no neighbouring record and skips the test below.
    // Only a blob field has to wait for printing.
    if (id == 7) {
        if (field->isBlobField() && !m_compiler.needPrinting())
            return m_compiler.raise(CompilerError::FunctionEvaluatedLater, m_call);
        return becomeKind(NK_IsNull, FLType::Boolean);
    }
    // The field is judged before needPrinting is called, so an unsuitable field is reported as
    // such and makes no demand on the evaluation time.
    if (!hasPreviousOrNextValue(*field))
        return m_compiler.raise(CallError::NoPreviousOrNextValue, node);
    if (!m_compiler.needPrinting())
        return m_compiler.raise(CompilerError::FunctionEvaluatedLater, m_call);
    m_compiler.m_flags.usesPreviousOrNext = 1;
    return becomeKind(id == 6 ? NK_PreviousIsNull : NK_NextIsNull, FLType::Boolean);
}

bool FLCallChecker::checkPrintState(uint32_t id)
{
    if (!countArguments(0, 0))
        return false;
    if (!m_compiler.needPrinting())
        return m_compiler.raise(CompilerError::FunctionEvaluatedLater, m_call);
    // DrillDownGroupLevel is a number, the three record positions are
    // tests.
    return result(id == 12 ? FLType::Number : FLType::Boolean);
}

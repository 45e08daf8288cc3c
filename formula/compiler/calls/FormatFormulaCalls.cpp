// The format-formula functions: the attribute value a format formula
// would have without it, and the value of the field or grid group being
// formatted.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"

namespace {

// The formula type of a field's internal value type; none for a blob or
// an unknown type.
FLValueType typeOfFieldValue(int32_t valueType)
{
    // Every value from 0 up to NumberType is a number to a formula, so the range is tested once
    // and the switch handles only the types beyond it. A negative value falls through to the
    // default.
    if (valueType >= 0 && valueType <= RDFieldDefinitionInterface::NumberType)
        return FLType::Number;
    switch (valueType) {
    case RDFieldDefinitionInterface::CurrencyType: return FLType::Currency;
    case RDFieldDefinitionInterface::BooleanType: return FLType::Boolean;
    case RDFieldDefinitionInterface::DateType: return FLType::Date;
    case RDFieldDefinitionInterface::TimeType: return FLType::Time;
    case RDFieldDefinitionInterface::DateTimeType: return FLType::DateTime;
    case RDFieldDefinitionInterface::StringType:
    // Both kinds of memo are plain strings to a formula.
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
        return FLType::String;
    default:
        // None is a signal to the caller to raise an error and must not be given to a call as its
        // type.
        return FLType::None;
    }
}

} // namespace

// The result is null both when the request has no definition and when the definition is not a
// formula, so callers must test it before asking for the current field.
const RDFormulaFieldDefinitionBase* FLCallChecker::formulaDefinition() const
{
    const RDFieldDefinitionInterface* definition = m_compiler.m_request.definition;
    return definition ? dynamic_cast<const RDFormulaFieldDefinitionBase*>(definition->asFieldDefinition()) : nullptr;
}

bool FLCallChecker::typeByFieldValue(int32_t valueType)
{
    // Blobs are tested first because typeOfFieldValue gives None for them as well, and they would
    // otherwise be reported as a bad parse tree.
    if (valueType == RDFieldDefinitionInterface::BlobType)
        return m_compiler.raise(CompilerError::BlobField, m_call);
    const FLValueType type = typeOfFieldValue(valueType);
    return type != FLType::None ? result(type) : m_compiler.raise(CompilerError::BadParseTree, m_call);
}

// The result type comes from the value type that the compile request asks for, since the call
// stands for the attribute that the formula itself computes.
bool FLCallChecker::checkDefaultAttribute()
{
    if (!countArguments(0, 0))
        return false;
    const uint32_t kind = m_compiler.m_request.kind;
    if (kind != RDFieldDefinitionInterface::FormatFormula && kind != RDFieldDefinitionInterface::AlertMessage)
        return m_compiler.raise(CallError::OnlyInFormatFormulas, m_call->getFirst());
    // Set before the value type is looked at, so the flag remains set even if the switch ends in
    // an error.
    m_compiler.m_flags.usesDefaultAttribute = 1;
    switch (m_compiler.m_request.valueType) {
    case RDFieldDefinitionInterface::NumberType:
        return result(FLType::Number);
    case RDFieldDefinitionInterface::BooleanType:
        return result(FLType::Boolean);
    case RDFieldDefinitionInterface::StringType:
        // Only a string result needs a size, and it is taken from the length given in the request.
        m_call->setValueSize(m_compiler.m_request.valueLength);
        return result(FLType::String);
    default:
        return m_compiler.raise(CallError::FormatFormulaMessage, m_call, CString());
    }
}

// The kind of formula is checked before the arguments are counted, so a call in the wrong formula
// gets that error even if it also has arguments.
bool FLCallChecker::checkCurrentFieldValue()
{
    const RDFormulaFieldDefinitionBase* formula = formulaDefinition();
    const RDFieldDefinition* field = formula ? formula->getCurrentField() : nullptr;
    if (!field)
        return m_compiler.raise(CallError::OnlyInFieldFormatFormulas, m_call->getFirst());
    if (!countArguments(0, 0))
        return false;
    // The assignment inside the condition is intended: a grid's group name is replaced by the
    // field its group is on, and a null there raises the error. Any other field skips the
    // assignment and is typed as it stands.
    if (IsGridGroupName(field) && !(field = FormattedValueField(field)))
        return m_compiler.raise(CallError::NotAGridGroup, m_call->getFirst());
    m_compiler.m_flags.usesCurrentFieldValue = 1;
    return typeByFieldValue(field->getValueType());
}

bool IsGridGroupName(const RDFieldDefinition* field)
{
    // The cast of a null field gives null, so the answer for no field is false.
    const auto* name = dynamic_cast<const RDGroupNameFieldDefinition*>(field);
    return name && (name->isRowGroupName() || name->isColumnGroupName());
}

const RDFieldDefinition* FormattedValueField(const RDFieldDefinition* field)
{
    // A null field comes back as null. Past this test the static cast is valid, because
    // IsGridGroupName has already proved the type with a dynamic cast.
    if (!IsGridGroupName(field))
        return field;
    // The grid groups on a field of its own.
    return static_cast<const RDGroupNameFieldDefinition*>(field)->getGroupField();
}

// The result type is found during the check by looking up the named grid group, so nothing is
// known about the call until that lookup succeeds.
bool FLCallChecker::checkGridRowColumnValue()
{
    const RDFormulaFieldDefinitionBase* formula = formulaDefinition();
    if (!formula || !formula->getCurrentField())
        return m_compiler.raise(CallError::OnlyInFieldFormatFormulas, m_call->getFirst());
    if (!countArguments(1, 1))
        return false;
    const FLParseTreeNode* name = m_arguments[0].node();
    // The name must be a literal because its text is needed now for the lookup. A string
    // expression that would yield the same name is refused.
    if (name->getKind() != NK_StringConst)
        return m_compiler.raise(CompilerError::StringRequired, name);
    // Asked only after the argument has passed, so a malformed call reports its own error and not
    // the one about evaluation time.
    if (!m_compiler.needPrinting())
        return m_compiler.raise(CompilerError::FunctionEvaluatedLater, m_call);
    auto* grid = dynamic_cast<FormulaObjectQueries*>(formula->getOwnerObject());
    int32_t valueType = 0;
    FLFormulaInterface* environment = m_compiler.getEnvironment();
    // The lookup fills valueType, whose initial 0 is never used as a result because a failure
    // returns here. The error lies at the name, the part that did not match.
    if (!environment || !environment->getGridGroupValueType(grid, name->getText(), valueType))
        return m_compiler.raise(CallError::NotAGridGroup, name);
    return typeByFieldValue(valueType);
}

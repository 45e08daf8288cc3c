/*
 * Pushes field values, null tests and alert messages onto the evaluator's stack. A plain field
 * yields one copied value; a list-valued parameter is pushed value by value, then folded into
 * ranges or an array. Nulls meet in pushNullFieldValue, which either pushes a default or sets
 * m_stop and returns Ok, so a caller that goes on pushing must look at both. Alert messages run
 * other formulas through evaluateFormula, with m_formatting swapped while the message formula
 * runs.
 */
#include "formula/interpreter/FLEvaluator.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/interpreter/FLEvaluatorFieldRead.inl"
#include "formula/interpreter/FLFusedInstruction.h"
#include "formula/types/FLValueType.h"
#include "formula/values/FLEvalValueList.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/FLFormulaInterface.h"

namespace {

// The format target of an alert's message formula: it reads the alert's
// default message as its default attribute.
class DefaultMessage : public FLFormatTarget {
public:
    explicit DefaultMessage(const CString& message) : m_message(message) {}
    uint32_t getDefaultAttribute(FLFieldDataValue& value, bool& hasValue) override
    {
        value.valueType = RDFieldDefinitionInterface::StringType;
        value.text = m_message;
        hasValue = true;
        return Status::Ok;
    }

private:
    // A reference, not a copy: the string must outlive this target.
    const CString& m_message;
};

// Only parameters have either list option: every other field, the
// commonest push, costs one question.
bool readsValueList(const RDFieldDefinition* definition)
{
    return definition && definition->isParameterField() && IsListValuedField(*definition);
}

} // namespace

// A plain field push keeps only the reference: its definition is resolved
// on every read, and tells whether the field is read as a list.
uint32_t FLEvaluator::pushFieldValue(uint8_t opcode, const void* ref)
{
    RDFieldDefinition* definition = FieldDefinitionOf(ref);
    if (readsValueList(definition)) [[unlikely]]
        return pushFieldValueList(opcode, *definition);
    FLEvalValue* value = nullptr;
    if (const uint32_t status = readDefinedField(opcode, ref, definition, value))
        return status;
    return pushReadFieldValue(value, ref);
}

// Pushes a copy made in the pool, stamped with the current span, so the stack does not share the
// record the field was read from. A null pointer means the field has no value; ref is looked at in
// that case alone.
uint32_t FLEvaluator::pushReadFieldValue(const FLEvalValue* value, const void* ref)
{
    FLEvalValue* copy = nullptr;
    if (value) {
        if (const uint32_t status = m_pool.copyValue(*value, copy))
            return status;
        copy->start = m_pool.getSpanStart();
        copy->end = m_pool.getSpanEnd();
        return pushValue(copy);
    }
    return pushNullFieldValue(*FieldDefinitionOf(ref), false);
}

// With null conversion off, or no formula set, evaluation stops: m_stop is set, nothing is pushed
// and the status is still Ok. Otherwise the default of the field's type is pushed; element asks
// for the base type instead, for a single null within a list.
uint32_t FLEvaluator::pushNullFieldValue(const RDFieldDefinition& field, bool element)
{
    if (!m_formula || !m_formula->convertsNullsToDefaults()) {
        m_stop = 1;
        return Status::Ok;
    }
    const FLValueType type = GetFieldFormulaValueType(field);
    FLEvalValue* made = nullptr;
    if (const uint32_t status = m_pool.makeDefaultValue(element ? BaseValueType(type) : type, made))
        return status;
    return pushValue(made);
}

uint32_t FLEvaluator::pushFieldIsNull(uint8_t opcode, const void* ref)
{
    bool isNull = true;
    if (const uint32_t status = readFieldIsNull(opcode, ref, FieldDefinitionOf(ref), isNull))
        return status;
    return pushBoolean(isNull);
}

// A list field is null when its list is missing or empty, a previous or next field when the read
// gives no value.
uint32_t FLEvaluator::readFieldIsNull(uint8_t opcode, const void* ref, RDFieldDefinition* definition, bool& isNull)
{
    isNull = true;
    if (readsValueList(definition)) {
        const FLEvalValueList* list = nullptr;
        if (const uint32_t status = readFieldValueList(opcode, *definition, list))
            return status;
        isNull = !list || list->isEmpty();
        return Status::Ok;
    }
    if (opcode == opPreviousIsNull || opcode == opNextIsNull) {
        FLEvalValue* value = nullptr;
        if (const uint32_t status = readDefinedField(opcode, ref, definition, value))
            return status;
        isNull = value == nullptr;
        return Status::Ok;
    }
    // The current record's field is asked only whether it has a value.
    if (!ref || !m_context)
        return m_pool.raise(FormulaError::BadFormulaCode);
    if (const uint32_t status = m_context->isFieldValueNull(definition, isNull))
        return m_pool.raise(status);
    return Status::Ok;
}

// Serves push and null-test opcodes alike: the previous and next forms pick the neighbouring
// record, every other opcode the current one. On failure list is null again, whatever the context
// left in it.
uint32_t FLEvaluator::readFieldValueList(uint8_t opcode, RDFieldDefinition& definition, const FLEvalValueList*& list)
{
    list = nullptr;
    if (!m_context)
        return m_pool.raise(FormulaError::BadFormulaCode);
    uint32_t status = Status::Ok;
    switch (opcode) {
    case opPushPreviousField:
    case opPreviousIsNull:
        status = m_context->getPreviousFieldValueList(&definition, list);
        break;
    case opPushNextField:
    case opNextIsNull:
        status = m_context->getNextFieldValueList(&definition, list);
        break;
    default:
        status = m_context->getFieldValueList(&definition, list);
        break;
    }
    if (status != Status::Ok) {
        list = nullptr;
        return m_pool.raise(status);
    }
    return Status::Ok;
}

// Example: a field of several ranges holding two, the second without an upper bound, pushes values
// 0 and 1, makes a range, pushes value 2, makes a range, then makes an array of 2. A single-valued
// field leaves its one value or range on the stack, with no array around it.
uint32_t FLEvaluator::pushFieldValueList(uint8_t opcode, RDFieldDefinition& definition)
{
    const FLEvalValueList* list = nullptr;
    if (const uint32_t status = readFieldValueList(opcode, definition, list))
        return status;
    const bool ranges = definition.allowsRangeValues();
    const bool several = definition.allowsMultipleValues();
    // A list of the other form than the field's, or a single-valued field
    // given more than one, is none that the field can have.
    if (list && !list->isEmpty() && list->holdsRanges() != ranges)
        return m_pool.raise(FormulaError::BadFormulaCode);
    const size_t count = !list ? 0 : ranges ? list->getRangeCount() : list->getCount();
    // For a single-valued field no value is an ordinary null, while two or more are refused. A
    // field of several values goes on with a count of 0 and ends in an array made from no values.
    if (!several && count != 1) {
        if (count > 1)
            return m_pool.raise(FormulaError::BadFormulaCode);
        return pushNullFieldValue(definition, false);
    }
    // Every value (or range) stands on the stack before the array is made.
    if (count > static_cast<size_t>(StackCapacity - 1 - m_top))
        return m_pool.raise(FormulaError::TooComplex);
    const void* ref = static_cast<const RDFieldDefinitionInterface*>(&definition);
    // A null element is sent on here with element set; through pushReadFieldValue it would get the
    // default of the whole field's type.
    const auto pushValueAt = [&](size_t index) {
        const FLEvalValue* value = list->getAt(index);
        return value ? pushReadFieldValue(value, ref) : pushNullFieldValue(definition, true);
    };
    for (size_t i = 0; i < count; ++i) {
        if (!ranges) {
            // An Ok status with m_stop set means nothing was pushed, so going on would make the
            // array from too few values.
            if (const uint32_t status = pushValueAt(i); status || m_stop)
                return status;
            continue;
        }
        // A bound marked absent is not pushed: the range maker fills it in.
        const uint8_t flags = list->getRangeFlags(i);
        // Bounds lie in pairs: range 1 has its lower bound at 2 and its upper at 3.
        if (!(flags & FLRangeFlag::NoLowerBound)) {
            if (const uint32_t status = pushValueAt(2 * i); status || m_stop)
                return status;
        }
        if (!(flags & FLRangeFlag::NoUpperBound)) {
            if (const uint32_t status = pushValueAt(2 * i + 1); status || m_stop)
                return status;
        }
        if (const uint32_t status = makeRangeFromStack(flags))
            return status;
    }
    if (!several)
        return Status::Ok;
    return makeArrayFromStack(GetFieldFormulaValueType(definition), static_cast<uint16_t>(count));
}

// A disabled alert, one with no condition, or a condition without code counts as not triggered; a
// condition the catalog cannot supply is an error. A result that cannot be read as a boolean also
// leaves triggered false.
uint32_t FLEvaluator::isAlertTriggered(const RDReportAlert* alert, bool& triggered)
{
    triggered = false;
    if (!alert)
        return m_pool.raise(FormulaError::BadFormulaCode);
    if (!alert->isEnabled() || !alert->getConditionFormula())
        return Status::Ok;
    FLRunnableFormula* condition = m_catalog ? m_catalog->findFormula(alert->getConditionFormula()) : nullptr;
    if (!condition)
        return m_pool.raise(FormulaError::BadFormulaCode);
    if (!condition->hasCode())
        return Status::Ok;
    if (const uint32_t status = evaluateFormula(*condition, m_caseSensitive))
        return status;
    bool value = false;
    triggered = condition->getResult().readBoolean(value) && value;
    return Status::Ok;
}

uint32_t FLEvaluator::pushAlertMessage(const RDReportAlert* alert)
{
    bool triggered = false;
    if (const uint32_t status = isAlertTriggered(alert, triggered))
        return status;
    FLEvalValue* text = nullptr;
    // The string goes on the stack first and is filled in place, so an untriggered alert still
    // leaves one value there, with no text assigned.
    if (const uint32_t status = pushNew(FLEvalKind::String, text))
        return status;
    if (!triggered)
        return Status::Ok;
    text->text = alert->getDefaultMessage();
    FLRunnableFormula* message =
        alert->getMessageFormula() && m_catalog ? m_catalog->findFormula(alert->getMessageFormula()) : nullptr;
    if (!message || !message->hasCode())
        return Status::Ok;
    DefaultMessage target(alert->getDefaultMessage());
    FLFormattingContext formatting;
    formatting.formatTarget = &target;
    const FLFormattingContext* outer = m_formatting;
    m_formatting = &formatting;
    const uint32_t status = evaluateFormula(*message, m_caseSensitive);
    // formatting and target live on this frame, so the outer context is put back before the status
    // is looked at; returning first would leave m_formatting pointing at dead objects.
    m_formatting = outer;
    if (status != Status::Ok)
        return status;
    const FLFormulaResult& result = message->getResult();
    if (result.kind == FLEvalKind::String)
        text->text = result.readString();
    return Status::Ok;
}

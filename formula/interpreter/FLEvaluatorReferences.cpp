#include "formula/interpreter/FLEvaluator.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "formula/code/FLOpcode.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/interpreter/FLEvaluatorFieldRead.inl"
#include "formula/types/FLValueType.h"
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
    const CString& m_message;
};

} // namespace

// A plain field push keeps only the reference: its definition is resolved
// on every read.
uint32_t FLEvaluator::readFieldValue(uint8_t opcode, const void* ref, FLEvalValue*& value)
{
    auto* field = const_cast<RDFieldDefinitionInterface*>(static_cast<const RDFieldDefinitionInterface*>(ref));
    return readDefinedField(opcode, ref, field ? field->asFieldDefinition() : nullptr, value);
}

uint32_t FLEvaluator::pushFieldValue(uint8_t opcode, const void* ref)
{
    FLEvalValue* value = nullptr;
    if (const uint32_t status = readFieldValue(opcode, ref, value))
        return status;
    return pushReadFieldValue(value, ref);
}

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
    if (!m_formula || !m_formula->convertsNullsToDefaults()) {
        m_stop = 1;
        return Status::Ok;
    }
    const auto* field = static_cast<const RDFieldDefinitionInterface*>(ref);
    const FLValueType type = GetFieldFormulaValueType(*field->asFieldDefinition());
    if (const uint32_t status = m_pool.makeDefaultValue(type, copy))
        return status;
    return pushValue(copy);
}

uint32_t FLEvaluator::pushFieldIsNull(uint8_t opcode, const void* ref)
{
    FLEvalValue* value = nullptr;
    if (const uint32_t status = readFieldValue(opcode, ref, value))
        return status;
    return pushBoolean(value == nullptr);
}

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
    m_formatting = outer;
    if (status != Status::Ok)
        return status;
    const FLFormulaResult& result = message->getResult();
    if (result.kind == FLEvalKind::String)
        text->text = result.readString();
    return Status::Ok;
}

/*
 * Runs one compiled formula and hands its result back as a FormulaValue. EvaluateCompiledFormula
 * finds the runnable program in a catalog, then sets up what the evaluator works with: an
 * environment that passes field reads on to the data source, a store for variables, and a
 * formatting context with an optional default value. These are locals that the evaluator reaches
 * through pointers, so none of them serves beyond the call. After a successful run valueOfResult
 * converts the program's result; after a failure the caller has the status and an empty value.
 */
#include "formula/interpreter/EvaluateCompiledFormula.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLFieldFormulaCatalog.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "report/formulas/FormulaValue.h"

#include <optional>

namespace {

// The formula interface the evaluator reads fields through, answered by
// the data source of the evaluation, and string comparisons as the
// evaluation says.
class DataSourceEnvironment : public FLFormulaInterface {
public:
    // The source is borrowed and may be null. Without one there is no formula state, field reads
    // give a null value with Ok, and the questions about records and group headers answer false.
    DataSourceEnvironment(FormulaDataSource* source, bool caseSensitive)
        : m_source(source), m_caseSensitive(caseSensitive)
    {
    }

    bool isCaseSensitive() override { return m_caseSensitive; }

    FLFormulaState* getFormulaState() override { return m_source ? m_source->getFormulaState() : nullptr; }
    uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        // Cleared before the source is asked, so a pointer left over from an earlier read cannot
        // be taken for this field's value.
        value = nullptr;
        return m_source ? m_source->getPreviousFieldValue(field, value) : Status::Ok;
    }
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        value = nullptr;
        return m_source ? m_source->getFieldValue(field, value) : Status::Ok;
    }
    uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        value = nullptr;
        return m_source ? m_source->getNextFieldValue(field, value) : Status::Ok;
    }
    bool isInRepeatedGroupHeader() override { return m_source && m_source->isInRepeatedGroupHeader(); }
    bool isOnFirstRecord() override { return m_source && m_source->isOnFirstRecord(); }
    bool isOnLastRecord() override { return m_source && m_source->isOnLastRecord(); }
    // The grid of a format formula answers for its own groups.
    bool getGridGroupValueType(FormulaObjectQueries* grid, const CString& group, int32_t& valueType) override
    {
        // Set beforehand because a missing grid, or one without a definition, still counts as
        // success and then reports a string.
        valueType = StringValueType;
        return grid && grid->hasGridDefinition() ? grid->getGridGroupValueType(group, valueType) : true;
    }
    FLEvalValue* getGridGroupValue(FormulaObjectQueries* grid, const CString& group) override
    {
        return grid ? grid->getGridGroupValue(group) : nullptr;
    }

private:
    FormulaDataSource* m_source;
    bool m_caseSensitive;
};

// The design value a format formula reads as DefaultAttribute, from its
// source's bytes in the form of the formula's value type.
class DefaultValueTarget final : public FLFormatTarget {
public:
    DefaultValueTarget(const FormulaDefaultValue& source, int32_t valueType) : m_source(source), m_valueType(valueType)
    {
    }

    uint32_t getDefaultAttribute(FLFieldDataValue& value, bool& hasValue) override
    {
        // Stays false until a value has been converted, so each early return below means "no
        // default value" and not a failure.
        hasValue = false;
        std::vector<uint8_t> bytes;
        // A source with nothing to give says so with a status, which is no
        // failure of the formula: the error chain stays as it was.
        const CSErrorInfoRef before = GetCurrentError();
        if (m_source.getValue(bytes) != Status::Ok) {
            (void)SetCurrentError(before);
            return Status::Ok;
        }
        FormulaValue read;
        // Bytes that cannot be read as the formula's value type count as no default.
        if (!FormulaValueFromBytes(m_valueType, bytes, read))
            return Status::Ok;
        switch (read.kind) {
        case FormulaValue::Kind::Number:
            // Only the member that belongs to the type is filled in; the reader must look at
            // valueType first.
            value.valueType = RDFieldDefinitionInterface::NumberType;
            value.number = read.number;
            break;
        case FormulaValue::Kind::Boolean:
            value.valueType = RDFieldDefinitionInterface::BooleanType;
            value.boolean = read.boolean;
            break;
        case FormulaValue::Kind::Text:
            value.valueType = RDFieldDefinitionInterface::StringType;
            value.text = read.text;
            break;
        case FormulaValue::Kind::None:
            return Status::Ok;
        }
        hasValue = true;
        return Status::Ok;
    }

private:
    // Held by reference, so the source must outlive this object.
    const FormulaDefaultValue& m_source;
    int32_t m_valueType;
};

// Tries number, then boolean, then string. A result that is none of these becomes an empty
// FormulaValue, and the evaluation still returns Ok.
FormulaValue valueOfResult(const FLFormulaResult& result)
{
    double amount = 0;
    bool boolean = false;
    if (result.readNumber(amount))
        return FormulaValue::ofNumber(amount);
    if (result.readBoolean(boolean))
        return FormulaValue::ofBoolean(boolean);
    if (result.kind == FLEvalKind::String)
        return FormulaValue::ofText(result.readString());
    return FormulaValue();
}

} // namespace

uint32_t EvaluateCompiledFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource* context,
                                 const FormulaEvaluationSettings& settings, FormulaValue& value)
{
    // Emptied before anything can fail, so the caller never finds the value of an earlier
    // evaluation after an error.
    value = FormulaValue();
    FLFieldFormulaCatalog catalog;
    FLRunnableFormula* program = catalog.findFormula(&formula);
    if (!program)
        return SetFormulaError(FormulaError::BadFormulaCode, &formula, 0, 0);
    DataSourceEnvironment environment(context, settings.caseSensitive);
    FLVariableValueTable ownValues;
    FLFormulaVariableState* state = context ? FLFormulaVariableState::from(context->getFormulaState()) : nullptr;
    std::optional<FLStateVariables> stateValues;
    // Built only when there is a state to build it on, hence the optional.
    if (state)
        stateValues.emplace(*state);
    // With a formula state the variables go through the store built on it; without one they live
    // in ownValues and end with this call. Both are declared before the evaluator, so they are
    // destroyed after it.
    FLVariableStore* variables = state ? static_cast<FLVariableStore*>(&*stateValues) : &ownValues;
    FLEvaluator evaluator(&environment, &catalog, variables);
    if (!evaluator.initialize())
        return SetFormulaError(Status::MemoryFull, &formula, 0, 0);
    std::optional<DefaultValueTarget> defaultTarget;
    // The formula's own value type decides how the bytes of the default are read.
    if (settings.defaultValue)
        defaultTarget.emplace(*settings.defaultValue, formula.getValueType());
    FLFormattingContext formatting;
    // Null when the settings carry no default value; the context itself is set for every formula.
    formatting.formatTarget = defaultTarget ? &*defaultTarget : nullptr;
    formatting.gridContext = settings.gridContext;
    formatting.gridSelector = settings.gridSelector;
    evaluator.setFormattingContext(&formatting);
    // Any status but 0 goes back unchanged, without the SetFormulaError call that the failures
    // above make.
    if (const uint32_t status = evaluator.evaluateFormula(*program, settings.caseSensitive))
        return status;
    // Read only after a successful run, as the result is kept in the program and not returned by
    // the evaluator.
    value = valueOfResult(program->getResult());
    return Status::Ok;
}

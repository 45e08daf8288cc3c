#include "formula/interpreter/EvaluateCompiledFormula.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLFieldFormulaCatalog.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaValue.h"

#include <optional>

namespace {

// The formula interface the evaluator reads fields through, answered by
// the data source of the evaluation.
class DataSourceEnvironment : public FLFormulaInterface {
public:
    explicit DataSourceEnvironment(FormulaDataSource* source) : m_source(source) {}

    FLFormulaState* getFormulaState() override { return m_source ? m_source->getFormulaState() : nullptr; }
    uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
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

private:
    FormulaDataSource* m_source;
};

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
                                 FormulaDefaultValue*, uint32_t, uint32_t, FormulaValue& value)
{
    value = FormulaValue();
    FLFieldFormulaCatalog catalog;
    FLRunnableFormula* program = catalog.findFormula(&formula);
    if (!program)
        return SetFormulaError(FormulaError::BadFormulaCode, &formula, 0, 0);
    DataSourceEnvironment environment(context);
    FLVariableValueTable ownValues;
    FLFormulaVariableState* state = context ? FLFormulaVariableState::from(context->getFormulaState()) : nullptr;
    std::optional<FLStateVariables> stateValues;
    if (state)
        stateValues.emplace(*state);
    FLVariableStore* variables = state ? static_cast<FLVariableStore*>(&*stateValues) : &ownValues;
    FLEvaluator evaluator(&environment, &catalog, variables);
    if (!evaluator.initialize())
        return SetFormulaError(Status::MemoryFull, &formula, 0, 0);
    if (const uint32_t status = evaluator.evaluateFormula(*program, false))
        return status;
    value = valueOfResult(program->getResult());
    return Status::Ok;
}

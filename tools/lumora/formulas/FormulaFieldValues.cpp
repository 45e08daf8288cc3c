/*
 * Supplies field values to a running evaluator as if there were a single record without
 * neighbours. hold compiles the formula fields in advance; during the run getFieldValue answers
 * from m_values or calls evaluate, which re-enters the same evaluator and so may come back to
 * getFieldValue for the fields that formula reads. m_evaluating marks the formulas in progress,
 * which stops such a chain from going round for ever.
 */
#include "tools/lumora/formulas/FormulaFieldValues.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLFormulaResult.h"
#include "formula/interpreter/FLRunnableFormula.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

FormulaFieldValues::FormulaFieldValues(FLEvaluator& evaluator, FLFormulaCatalog& catalog, bool caseSensitive)
    : m_evaluator(evaluator), m_catalog(catalog), m_caseSensitive(caseSensitive)
{
}

FormulaFieldValues::~FormulaFieldValues()
{
    // One release for each entry: a field that hold met twice was given two uses and is listed
    // twice.
    for (RDFormulaFieldDefinitionBase* formula : m_held)
        formula->releaseUse();
}

uint32_t FormulaFieldValues::hold(const std::vector<RDFieldDefinitionInterface*>& fields)
{
    for (RDFieldDefinitionInterface* field : fields) {
        // A custom function the text calls runs from its own code, which no
        // report formula may have compiled yet.
        auto* formula = dynamic_cast<RDFormulaFieldDefinitionBase*>(field);
        if (!formula
            || (field->getFieldKind() != RDFieldDefinitionInterface::FormulaKind && !field->isCustomFunctionField()))
            continue;
        try {
            // Room is made before the use is added, so the push_back below cannot throw and leave
            // a use that the destructor does not know of.
            m_held.reserve(m_held.size() + 1);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        formula->addUse();
        m_held.push_back(formula);
        // A use compiles unless the report suspends compiling.
        if (!formula->isCompiled()) {
            // On failure the fields held so far, this one included, stay in m_held and are
            // released by the destructor.
            if (const uint32_t status = formula->compile())
                return status;
        }
    }
    return Status::Ok;
}

uint32_t FormulaFieldValues::getPreviousFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values)
{
    values = &m_noValues;
    return Status::Ok;
}

uint32_t FormulaFieldValues::getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value)
{
    value = nullptr;
    return Status::Ok;
}

uint32_t FormulaFieldValues::getFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values)
{
    values = &m_noValues;
    return Status::Ok;
}

uint32_t FormulaFieldValues::getFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
    // Custom functions are held for their code, but have no value as a field and read as null
    // here.
    if (!formula || field->getFieldKind() != RDFieldDefinitionInterface::FormulaKind)
        return Status::Ok;
    const auto known = m_values.find(field);
    // A null result is stored as an empty pointer, so it is found here too and the formula does
    // not run again.
    if (known != m_values.end()) {
        value = known->second.get();
        return Status::Ok;
    }
    return evaluate(*formula, value);
}

uint32_t FormulaFieldValues::evaluate(const RDFormulaFieldDefinitionBase& formula, FLEvalValue*& value)
{
    // The compiler refuses formulas that refer to themselves; a report
    // damaged that way still ends with a status.
    try {
        // If A reads B and B reads A, the second insert of A finds it already present and the
        // chain ends with SelfReference.
        if (!m_evaluating.insert(&formula).second)
            return ReportError(CompilerError::SelfReference, 0, formula.getFormulaName());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    FLRunnableFormula* program = m_catalog.findFormula(&formula);
    uint32_t status = program ? m_evaluator.evaluateFormula(*program, m_caseSensitive) : Status::Ok;
    // Unmarked before any status is looked at; otherwise a failed formula would be reported as
    // self-referring at its next read.
    m_evaluating.erase(&formula);
    if (!program)
        return ReportError(Status::MemoryFull);
    if (status)
        return status;
    std::unique_ptr<FLEvalValue> made;
    if (program->getResult().hasValue()) {
        made.reset(new (std::nothrow) FLEvalValue);
        if (!made)
            return ReportError(Status::MemoryFull);
        // A result that cannot be read as a value is kept as null, not as an error.
        if (!program->getResult().readValue(*made))
            made.reset();
    }
    try {
        // The map owns the value, and since entries are not removed or replaced, the pointer
        // handed out stays valid as long as this object.
        value = m_values.emplace(&formula, std::move(made)).first->second.get();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t FormulaFieldValues::getNextFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values)
{
    values = &m_noValues;
    return Status::Ok;
}

uint32_t FormulaFieldValues::getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value)
{
    value = nullptr;
    return Status::Ok;
}

uint32_t FormulaFieldValues::getDrillDownGroupLevel(uint16_t& level)
{
    level = 0;
    return Status::Ok;
}

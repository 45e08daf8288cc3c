/*
 * Creates the FLEvaluator on demand and passes each evaluation on to it. The three public
 * operations first go through makeEvaluator and return its status unchanged when it fails, so a
 * formula runs only with an initialized evaluator.
 */
#include "formula/interpreter/FLFormulaEvaluator.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

FLFormulaEvaluator::FLFormulaEvaluator(FLFormulaInterface* context, FLFormulaCatalog* catalog,
                                       FLVariableStore* variables)
    : m_context(context), m_catalog(catalog), m_variables(variables)
{
}

uint32_t FLFormulaEvaluator::makeEvaluator(const FLRunnableFormula& formula)
{
    if (m_evaluator)
        return Status::Ok;
    std::unique_ptr<FLEvaluator> made(new (std::nothrow) FLEvaluator(m_context, m_catalog, m_variables));
    // Covers a failed allocation and a failed initialize alike; the error is reported against the
    // formula's own definition.
    if (!made || !made->initialize())
        return SetFormulaError(Status::MemoryFull, formula.getDefinition(), 0, 0);
    // Stored only once initialize has succeeded, so after a failure m_evaluator stays empty and
    // the next call tries again.
    m_evaluator = std::move(made);
    return Status::Ok;
}

uint32_t FLFormulaEvaluator::evaluateFormula(FLRunnableFormula& formula, bool caseSensitive)
{
    // Any status but zero counts as failure here, which relies on Status::Ok being 0.
    if (const uint32_t status = makeEvaluator(formula))
        return status;
    return m_evaluator->evaluateFormula(formula, caseSensitive);
}

uint32_t FLFormulaEvaluator::evaluateCondition(FLRunnableFormula& formula, bool caseSensitive, bool& result)
{
    if (const uint32_t status = makeEvaluator(formula))
        return status;
    return m_evaluator->evaluateCondition(formula, caseSensitive, result);
}

uint32_t FLFormulaEvaluator::runCode(FLRunnableFormula& formula, std::span<const uint8_t> code, bool caseSensitive,
                                     uint16_t expectedResults)
{
    if (const uint32_t status = makeEvaluator(formula))
        return status;
    return m_evaluator->runCode(formula, code, caseSensitive, expectedResults);
}

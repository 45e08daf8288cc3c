#pragma once
// The evaluator a formula interface owns: it makes its FLEvaluator at the
// first evaluation and keeps it (with its pooled values and its random
// generator) until it goes itself.
#include "formula/interpreter/FLEvaluator.h"

#include <memory>

class FLFormulaEvaluator {
public:
    // The three must outlive the facade; each may be none (FLEvaluator).
    FLFormulaEvaluator(FLFormulaInterface* context, FLFormulaCatalog* catalog, FLVariableStore* variables);
    FLFormulaEvaluator(const FLFormulaEvaluator&) = delete;
    FLFormulaEvaluator& operator=(const FLFormulaEvaluator&) = delete;

    // The evaluator's operations; 14594 "Memory full." when it cannot be made.
    [[nodiscard]] uint32_t evaluateFormula(FLRunnableFormula& formula, bool caseSensitive);
    [[nodiscard]] uint32_t evaluateCondition(FLRunnableFormula& formula, bool caseSensitive, bool& result);
    [[nodiscard]] uint32_t runCode(FLRunnableFormula& formula, std::span<const uint8_t> code, bool caseSensitive,
                                   uint16_t expectedResults);
    // None before the first evaluation.
    FLEvaluator* getEvaluator() const { return m_evaluator.get(); }

private:
    [[nodiscard]] uint32_t makeEvaluator(const FLRunnableFormula& formula);

    FLFormulaInterface* m_context;
    FLFormulaCatalog* m_catalog;
    FLVariableStore* m_variables;
    std::unique_ptr<FLEvaluator> m_evaluator;
};

// The compile stage that describes a formula field for the formula expert
// when it is one call of a custom function with constant or field
// arguments (formula/expert/FLFormulaExpertInfo.h).
#include "formula/compiler/FLFormCompiler.h"

#include "formula/encoder/FLEncoder.h"
#include "formula/expert/FLFormulaExpertInfo.h"
#include "formula/simplifier/FLSimplifier.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"

bool FLFormCompiler::buildExpertInfo()
{
    if (!m_compilation)
        return true;
    m_compilation->expertInfo.reset();
    if (!m_root || m_request.customFunction || !m_formula || !m_formula->isFormulaField())
        return true;
    FLEncoder encoder(getEnvironment());
    FLSimplifier simplifier(getEnvironment(), &encoder);
    std::unique_ptr<FLFormulaExpertInfo> info;
    auto* formula = const_cast<RDFieldDefinitionInterface*>(m_formula);
    if (const uint32_t status = BuildFormulaExpertInfo(formula, m_request.syntax, m_root, simplifier, info))
        return takeStageError(status);
    m_compilation->expertInfo = std::move(info);
    return true;
}

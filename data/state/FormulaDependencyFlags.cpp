#include "data/state/FormulaDependencyFlags.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"

namespace {

constexpr uint32_t LocalScope = 2;

const RDFormulaFieldDefinitionBase* formulaOf(const RDFieldDefinitionInterface* field)
{
    return field ? dynamic_cast<const RDFormulaFieldDefinitionBase*>(field->asFieldDefinition()) : nullptr;
}

} // namespace

FormulaDependencyFlags FormulaDependencyFlags::of(const RDFieldDefinitionInterface* field)
{
    FormulaDependencyFlags flags;
    const RDFormulaFieldDefinitionBase* formula = formulaOf(field);
    if (!formula)
        return flags;
    flags.assignsVariable = formula->sharedOrGlobalVariableAssigned != 0;
    flags.referencesSharedVariable = formula->referencesSharedVariable != 0;
    flags.referencesGlobalVariable = formula->referencesGlobalVariable != 0;
    flags.usesPreviousOrNext = formula->compilerFlagB != 0;
    flags.usesUserFunctions = !formula->getUserFunctionIds().empty();
    return flags;
}

bool UsesNonLocalFormulaVariable(const RDFieldDefinitionInterface* field)
{
    const RDFormulaFieldDefinitionBase* formula = formulaOf(field);
    if (!formula)
        return false;
    for (int32_t i = 0; i < formula->getNReferencedVariables(); ++i) {
        if (formula->getReferencedVariable(i).getScope() != LocalScope)
            return true;
    }
    return false;
}

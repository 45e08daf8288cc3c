/*
 * Reads from a formula what its value rests on besides its fields: variables, neighbouring
 * records, user functions, string comparison and the current user. The public queries resolve
 * their argument through formulaOf, so a null or non-formula field gives clear flags or false.
 * IsVolatileFormula follows references into other formulas, while the other two look at the given
 * formula alone.
 */
#include "data/state/FormulaDependencyFlags.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"

#include <unordered_set>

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

namespace {

// Walks the referenced formulas depth first and stops at the first volatile one. The seen set ends
// cycles: if A refers to B and B back to A, the second visit to A cannot insert it and returns
// false, while the first visit still goes on to A's other fields.
bool volatileThrough(const RDFormulaFieldDefinitionBase* formula,
    std::unordered_set<const RDFormulaFieldDefinitionBase*>& seen)
{
    if (!formula || !seen.insert(formula).second)
        return false;
    if (formula->comparesStrings())
        return true;
    for (int32_t i = 0; i < formula->getNReferencedFields(); ++i) {
        const RDFieldDefinition* field = formula->getReferencedField(i);
        if (!field)
            continue;
        // A special variable is decided here and not followed further; kinds other than the two
        // user ones leave the loop running.
        if (field->isSpecialVarField()) {
            const uint32_t kind = static_cast<const RDSpecialVarFieldDefinition*>(field)->getSpecialKind();
            if (kind == RDSpecialVarFieldDefinition::CurrentUserName
                || kind == RDSpecialVarFieldDefinition::CurrentUserID)
                return true;
        } else if (volatileThrough(formulaOf(field), seen)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsVolatileFormula(const RDFieldDefinitionInterface* field)
{
    std::unordered_set<const RDFormulaFieldDefinitionBase*> seen;
    try {
        return volatileThrough(formulaOf(field), seen);
    } catch (const std::bad_alloc&) {
        // Taken as volatile: its values are computed again rather than
        // trusted.
        return true;
    }
}

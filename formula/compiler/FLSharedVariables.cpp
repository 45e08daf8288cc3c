/*
 * Collects shared variables into a set owned by the caller, either from one list of uses or from
 * the formulas of a field manager. The second function filters the formulas and passes each one's
 * uses to the first, so duplicates across formulas are dropped by the same test.
 */
#include "formula/compiler/FLSharedVariables.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/compiler/FLVariableUse.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldManagerInterface.h"

uint32_t AddSharedVariables(const FormulaVariableUses& uses, FLFormulaVariableSet& set)
{
    for (const auto& use : uses) {
        // Only the formula language makes the uses; another kind names no
        // variable of ours.
        const auto* own = dynamic_cast<const FLVariableUse*>(use.get());
        FLFormulaVariable* variable = own ? own->variable() : nullptr;
        // Testing for duplicates first means a refused add below is a real failure. Uses of shared
        // x, local y and x again add x once.
        if (!variable || !variable->isShared() || set.containsVariable(variable))
            continue;
        if (!set.addVariable(variable))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t AddSharedVariablesOfFormulas(const RDFieldManagerInterface& fields, FLFormulaVariableSet& set)
{
    const int32_t count = fields.getNFormulaFields(false);
    for (int32_t i = 0; i < count; ++i) {
        const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(fields.getFormulaField(i, false));
        if (!formula || formula->getUseKind() != RDFieldDefinitionInterface::ReportFormula
            || formula->getUseCount() == 0)
            continue;
        // The first failure ends the walk; variables added before it remain in `set`.
        if (const uint32_t status = AddSharedVariables(formula->getReferencedVariables(), set))
            return status;
    }
    return 0;
}

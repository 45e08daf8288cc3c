#include "commands/formulas/CustomFunctionSuitability.h"

#include "fields/definitions/RDFieldDefinition.h"

bool IsCustomFunctionUnsuitable(int32_t exposedInExperts, FLValueType returnType,
    const RDFieldDefinitionInterface* formula)
{
    if (exposedInExperts == 0 || !IsSimpleValueType(returnType))
        return true;
    if (!formula || formula->getUseKind() != RDFieldDefinitionInterface::FormatFormula)
        return false;
    const auto* field = dynamic_cast<const RDFieldDefinition*>(formula);
    const FLValueType expected = field ? GetFieldFormulaValueType(*field) : 0;
    // A formatting formula whose value type is not known yet takes any simple value.
    return expected != 0 && !IsValueTypeCompatible(returnType, expected);
}

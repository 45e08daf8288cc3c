#include "fields/formulas/RDFormulaFieldDefinitionSet.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinitionSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDFormulaFieldDefinitionSet, RDFormulaFieldDefinitionSetBase)

int32_t RDFormulaFieldDefinitionSetBase::addUnique(RDFormulaFieldDefinition* formula)
{
    if (!formula || contains(formula))
        return 0;
    return add(formula) ? 1 : 0;
}

RDFormulaFieldDefinitionSet::RDFormulaFieldDefinitionSet(const RDFormulaFieldDefinitionSet& other)
    : RDFormulaFieldDefinitionSetBase()
{
    // A failed copy leaves the new set empty.
    copy(other);
}

RDFormulaFieldDefinition* RDFormulaFieldDefinitionSet::formula(int32_t index) const
{
    return static_cast<RDFormulaFieldDefinition*>(getAt(index));
}

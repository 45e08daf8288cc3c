// The formulas a field's value is made from, for the compiler to refuse a
// formula whose value would rest on itself through the field.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"

#include <algorithm>

namespace {

// Null, fields that are not formulas and fields already listed are passed over, so callers can
// hand in optional fields, or one field in several roles, without checking. The list is not
// cleared, so it can be gathered over several calls.
void addFormula(RDFieldDefinitionInterface* field, std::vector<RDFieldDefinitionInterface*>& formulas)
{
    if (field && field->isFormulaBasedField() && std::find(formulas.begin(), formulas.end(), field) == formulas.end())
        formulas.push_back(field);
}

} // namespace

void RDRunningTotalFieldDefinition::getUsedFormulas(std::vector<RDFieldDefinitionInterface*>& formulas) const
{
    addFormula(getSummarizedField(), formulas);
    addFormula(getSecondField(), formulas);
    // When the total evaluates and resets shapes its value too, so what the conditions rest on
    // counts like the summarized fields.
    for (const RDRTotalConditionRef* condition : {m_evaluateCondition, m_resetCondition}) {
        if (!condition)
            continue;
        addFormula(condition->getField(), formulas);
        addFormula(condition->getFormula(), formulas);
    }
}

// Null when the group is made on a plain field or on none, which addFormula then ignores.
RDFieldDefinitionInterface* RDGroupNameFieldDefinition::getGroupFormula() const
{
    RDFieldDefinition* field = getGroupConditionField();
    return field && field->isFormulaBasedField() ? field : nullptr;
}

void RDGroupNameFieldDefinition::getUsedFormulas(std::vector<RDFieldDefinitionInterface*>& formulas) const
{
    addFormula(getGroupFormula(), formulas);
}

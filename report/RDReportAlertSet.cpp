/*
 * Keeps sets of alerts and of fields that refuse nulls and elements already present, and collects
 * the fields a formula depends on. Both typed add methods share one helper, and the typed getters
 * cast back what the sets hold. The dependency walk relies on that refusal, as it may add the same
 * field many times.
 */
#include "report/RDReportAlertSet.h"

#include "report/FormulaServices.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "report/RDReportAlert.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(RDReportAlertSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDReportAlertSet, RDReportAlertSetBase)
IMPLEMENT_DYNAMIC(RDFieldDefinitionSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDFieldDefinitionSet, RDFieldDefinitionSetBase)

namespace {

bool addIfNoEqual(CSObjectArray& set, CSObject* element)
{
    // False therefore covers a null and an element already present as well as a failed add.
    if (!element || set.contains(element))
        return false;
    return set.CSObjectArray::add(element);
}

} // namespace

bool RDReportAlertSetBase::add(RDReportAlert* alert)
{
    return addIfNoEqual(*this, alert);
}

RDReportAlert* RDReportAlertSet::alert(int32_t index) const
{
    // The cast is unchecked, so only alerts may be put into this set.
    return static_cast<RDReportAlert*>(getAt(index));
}

bool RDFieldDefinitionSetBase::add(RDFieldDefinition* field)
{
    return addIfNoEqual(*this, field);
}

RDFieldDefinition* RDFieldDefinitionSet::field(int32_t index) const
{
    return static_cast<RDFieldDefinition*>(getAt(index));
}

bool RDFieldDefinitionSet::containsField(const RDFieldDefinition* field) const
{
    return find(field) >= 0;
}

// Follows formulas through the formulas they use. If A uses B and X, and B uses A, the set
// receives B, X and then A, but A is not read again. The starting field is added only when some
// formula refers to it.
uint32_t RDFieldDefinitionSet::addReferencedFields(const RDFieldDefinition* field)
{
    if (!field || !field->isFormulaField())
        return 0;
    // Every formula is read once, however often it is reached, so formulas
    // that refer to each other end the walk.
    std::vector<const RDFormulaFieldDefinition*> seen{static_cast<const RDFormulaFieldDefinition*>(field)};
    std::vector<const RDFormulaFieldDefinition*> pending = seen;
    uint32_t firstFailure = 0;
    while (!pending.empty()) {
        const RDFormulaFieldDefinition* formula = pending.back();
        pending.pop_back();
        std::vector<RDFieldDefinition*> used;
        uint32_t status = GetFormulaServices().findFields(formula->getFormulaText(), formula->getSyntax(),
            formula->getFieldManager(), used);
        // A failure does not stop the walk: fields found so far stay in the set, and the first
        // code is returned at the end.
        if (status && !firstFailure)
            firstFailure = status;
        for (RDFieldDefinition* usedField : used) {
            add(usedField);
            if (!usedField->isFormulaField())
                continue;
            auto* usedFormula = static_cast<const RDFormulaFieldDefinition*>(usedField);
            if (std::find(seen.begin(), seen.end(), usedFormula) == seen.end()) {
                seen.push_back(usedFormula);
                pending.push_back(usedFormula);
            }
        }
    }
    return firstFailure;
}

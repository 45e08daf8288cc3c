#include "report/alerts/RDReportAlertSet.h"

#include "report/formulas/FormulaServices.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/alerts/RDReportAlert.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(RDReportAlertSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDReportAlertSet, RDReportAlertSetBase)
IMPLEMENT_DYNAMIC(RDFieldDefinitionSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDFieldDefinitionSet, RDFieldDefinitionSetBase)

namespace {

bool addIfNoEqual(CSObjectArray& set, CSObject* element)
{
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
    return static_cast<RDReportAlert*>(getAt(index));
}

bool RDFieldDefinitionSetBase::add(RDFieldDefinitionInterface* field)
{
    return addIfNoEqual(*this, field);
}

RDFieldDefinitionInterface* RDFieldDefinitionSet::field(int32_t index) const
{
    return static_cast<RDFieldDefinitionInterface*>(getAt(index));
}

bool RDFieldDefinitionSet::containsField(const RDFieldDefinitionInterface* field) const
{
    return find(field) >= 0;
}

uint32_t RDFieldDefinitionSet::addReferencedFields(const RDFieldDefinitionInterface* field)
{
    if (!field || !field->isFormulaField())
        return 0;
    // Every formula is read once, however often it is reached, so formulas
    // that refer to each other end the walk.
    std::vector<const RDFieldDefinitionInterface*> seen{field};
    std::vector<const RDFieldDefinitionInterface*> pending = seen;
    uint32_t firstFailure = 0;
    while (!pending.empty()) {
        const RDFieldDefinitionInterface* formula = pending.back();
        pending.pop_back();
        std::vector<RDFieldDefinitionInterface*> used;
        uint32_t status = GetFormulaServices().findFields(formula->getFormulaText(), formula->getSyntax(),
            formula->getFieldManagerInterface(), used);
        if (status && !firstFailure)
            firstFailure = status;
        for (RDFieldDefinitionInterface* usedField : used) {
            add(usedField);
            if (!usedField->isFormulaField())
                continue;
            const RDFieldDefinitionInterface* usedFormula = usedField;
            if (std::find(seen.begin(), seen.end(), usedFormula) == seen.end()) {
                seen.push_back(usedFormula);
                pending.push_back(usedFormula);
            }
        }
    }
    return firstFailure;
}

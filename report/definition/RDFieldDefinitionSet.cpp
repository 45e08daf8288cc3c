/*
 * Gathers the fields a formula depends on, directly or through other formulas, into an array that
 * takes a field once. The walk keeps a stack of formulas still to be read and a list of those
 * already met. Each reading asks the formula services for the used fields, whose holds are kept in
 * step with the array.
 */
#include "report/definition/RDFieldDefinitionSet.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDFieldDefinitionSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDFieldDefinitionSet, RDFieldDefinitionSetBase)

namespace {

// The formula environment of the report document `formula` belongs to.
FLFormulaInterface* environmentOf(const RDFieldDefinitionInterface& formula)
{
    const RDReportDefinition* definition = formula.getReportDefinition();
    const RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    return document ? document->getFormulaInterface() : nullptr;
}

} // namespace

bool RDFieldDefinitionSetBase::add(RDFieldDefinitionInterface* field)
{
    if (!field || contains(field))
        return false;
    return CSObjectArray::add(field);
}

RDFieldDefinitionInterface* RDFieldDefinitionSet::field(int32_t index) const
{
    return static_cast<RDFieldDefinitionInterface*>(getAt(index));
}

bool RDFieldDefinitionSet::containsField(const RDFieldDefinitionInterface* field) const
{
    return find(field) >= 0;
}

// Example: A uses field X and formula B, and B uses A. Reading A lists X and B and puts B on the
// stack; reading B lists A too, which was already met, so the walk ends with X, B and A.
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
        std::vector<FormulaFieldHold> used;
        uint32_t status = GetFormulaServices().findFields(environmentOf(*formula), formula->getFieldManagerInterface(),
            formula->getFormulaText(), formula->getSyntax(), used);
        // A formula that cannot be read does not stop the walk; the first failure is kept for the
        // return.
        if (status && !firstFailure)
            firstFailure = status;
        for (const FormulaFieldHold& held : used) {
            RDFieldDefinitionInterface* usedField = held.get();
            if (!containsField(usedField)) {
                try {
                    // The hold is taken before the field is listed, because `used` lets go of its
                    // own holds when this pass ends. If the array then refuses the field, the hold
                    // is dropped again.
                    m_held.push_back(held);
                } catch (const std::bad_alloc&) {
                    return ReportError(Status::MemoryFull);
                }
                if (!add(usedField))
                    m_held.pop_back();
            }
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

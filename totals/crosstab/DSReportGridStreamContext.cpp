#include "totals/crosstab/DSReportGridStreamContext.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"

bool DSReportGridStreamContext::referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const
{
    const RDFieldManagerInterface* manager = m_definition.getFieldManager();
    if (!field || !manager)
        return false;
    const uint16_t found = manager->getFieldIndex(field);
    const int32_t fieldKind = field->getFieldKind();
    if (found == RDFieldManagerInterface::NoIndex || fieldKind < 0 || fieldKind > 0xFFFF)
        return false;
    kind = static_cast<uint16_t>(fieldKind);
    index = found;
    return true;
}

RDFieldDefinition* DSReportGridStreamContext::fieldOf(uint16_t kind, uint16_t index) const
{
    const RDFieldManagerInterface* manager = m_definition.getFieldManager();
    RDFieldDefinitionInterface* field = manager ? manager->getField(kind, index) : nullptr;
    return field ? field->asFieldDefinition() : nullptr;
}

const DSGridObjectView* DSReportGridStreamContext::gridObjectOf(uint16_t gridNumber) const
{
    (void)gridNumber;
    return nullptr;
}

DSSummaryInfoList* DSReportGridStreamContext::summaryInfosOf(uint16_t gridNumber) const
{
    (void)gridNumber;
    return nullptr;
}

const RDReportObject* DSReportGridStreamContext::crossTabOf(uint16_t gridNumber) const
{
    return m_definition.getCrossTabObjectAt(gridNumber);
}

/*
 * Translates between field definitions and kind and index pairs, and from cross-tab numbers to
 * report objects, by asking the document's report definition afresh on every call. Nothing is
 * cached, so an answer holds only as long as the definition and its field order stay as they are.
 * A missing definition gives null or false, not an error status.
 */
#include "totals/crosstab/DSReportGridStreamContext.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"

const RDFieldManagerInterface* DSReportGridStreamContext::fieldManager() const
{
    const RDReportDefinition* definition = m_document.getReportDefinition();
    return definition ? definition->getFieldManager() : nullptr;
}

bool DSReportGridStreamContext::referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const
{
    const RDFieldManagerInterface* manager = fieldManager();
    if (!field || !manager)
        return false;
    // Both results are checked before either out parameter is written, so a false return leaves
    // the caller's values alone. The range check keeps the narrowing exact: a kind of 0x10000
    // would otherwise become 0.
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
    const RDFieldManagerInterface* manager = fieldManager();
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
    const RDReportDefinition* definition = m_document.getReportDefinition();
    return definition ? definition->getCrossTabObjectAt(gridNumber) : nullptr;
}

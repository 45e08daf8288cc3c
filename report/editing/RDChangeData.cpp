#include "report/editing/RDChangeData.h"

#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDChangeData, CSChangeData)
IMPLEMENT_DYNAMIC(RDChangeSubAndMainReport, RDChangeData)
IMPLEMENT_DYNAMIC(RDInsertObjectData, RDChangeSubAndMainReport)
IMPLEMENT_DYNAMIC(RDRemoveGroupAreaData, RDChangeSubAndMainReport)
IMPLEMENT_DYNAMIC(RDChangeFieldTextData, RDChangeSubAndMainReport)
IMPLEMENT_DYNAMIC(RDChangeFormulaTextData, RDChangeFieldTextData)
IMPLEMENT_DYNAMIC(RDChangeCustomFunctionTextData, RDChangeFieldTextData)
IMPLEMENT_DYNAMIC(RDChangeSQLExpressionTextData, RDChangeFieldTextData)
IMPLEMENT_DYNAMIC(RDChangeFieldNameData, RDChangeData)
IMPLEMENT_DYNAMIC(RDChangeFormulaNameData, RDChangeFieldNameData)
IMPLEMENT_DYNAMIC(RDChangeCustomFunctionNameData, RDChangeFieldNameData)
IMPLEMENT_DYNAMIC(RDChangeRunningTotalNameData, RDChangeFieldNameData)
IMPLEMENT_DYNAMIC(RDChangePromptVarNameData, RDChangeFieldNameData)
IMPLEMENT_DYNAMIC(RDChangeSQLExpressionNameData, RDChangeFieldNameData)
IMPLEMENT_DYNAMIC(RDChangeSectionHeightData, RDChangeData)
IMPLEMENT_DYNAMIC(RDChangeObjectData, RDChangeData)
IMPLEMENT_DYNAMIC(RDChangeObjectContentsData, RDChangeObjectData)
IMPLEMENT_DYNAMIC(RDChangeObjectFormatData, RDChangeObjectData)
IMPLEMENT_DYNAMIC(RDClearObjectData, RDChangeObjectData)
IMPLEMENT_DYNAMIC(RDChangeFieldFormatData, RDChangeObjectData)
IMPLEMENT_DYNAMIC(RDChangeObjectBoundsData, RDChangeObjectData)
IMPLEMENT_DYNAMIC(RDRemoveSectionData, RDChangeData)
IMPLEMENT_DYNAMIC(RDHideAreaData, RDChangeData)

RDChangeSubAndMainReport::RDChangeSubAndMainReport(RDReportDefinition* definition)
    : m_subreport(definition), m_mainReport(definition ? definition->getTopLevelDefinition() : nullptr)
{
}

RDInsertObjectData::RDInsertObjectData(RDReportDefinition* definition, RDReportObject* object, RDSection* section,
    const RECT& bounds, uint16_t flag)
    : RDChangeSubAndMainReport(definition), m_object(object), m_section(section), m_bounds(bounds)
{
    setFlag(flag);
}

RDRemoveGroupAreaData::RDRemoveGroupAreaData(RDReportDefinition* definition, RDAreaPair* pair, uint16_t flag)
    : RDChangeSubAndMainReport(definition), m_pair(pair)
{
    setFlag(flag);
}

RDChangeFieldTextData::RDChangeFieldTextData(RDReportDefinition* definition, RDFieldDefinitionInterface* field,
    const CString& oldText, uint32_t oldSyntax)
    : RDChangeSubAndMainReport(definition), m_field(field), m_oldText(oldText), m_oldSyntax(oldSyntax)
{
}

RDChangeFieldNameData::RDChangeFieldNameData(RDFieldDefinitionInterface* field, const CString& oldName)
    : m_field(field), m_oldName(oldName)
{
}

RDChangeObjectData::RDChangeObjectData(RDReportObject* object, uint16_t flag) : m_object(object)
{
    setFlag(flag);
}

RDChangeObjectBoundsData::RDChangeObjectBoundsData(RDReportObject* object, RDSection* oldSection,
    const RECT& oldBounds, int32_t oldSectionIndex, uint16_t flag)
    : RDChangeObjectData(object, flag), m_oldSection(oldSection), m_oldBounds(oldBounds),
      m_oldSectionIndex(oldSectionIndex)
{
}

RDRemoveSectionData::RDRemoveSectionData(RDSection* section, uint16_t flag) : m_section(section)
{
    setFlag(flag);
}

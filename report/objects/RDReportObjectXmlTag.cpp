// The report object's side of the XML tags: the name its tag gets and the
// flag set for the kinds and sections whose objects are not written as
// plain elements.
#include "report/objects/RDReportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

void RDReportObject::getXmlNameSource(CString& name, bool& isField) const
{
    isField = isFieldObject();
    CString base;
    const RDFieldDefinitionInterface* field = isField ? getFieldDefinition() : nullptr;
    if (field)
        base = field->getLongName(false);
    else
        getTypeDisplayName(base);
    if (const RDReportDefinition* definition = getReportDefinition())
        definition->makeUniqueXmlName(name, base, true);
    else
        name = base;
}

uint32_t RDReportObject::assignXmlTagName()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_xmlTag)
        return ReportError(Status::NotSupported);
    CString name;
    bool isField = false;
    if (definition->getXmlUseObjectNames())
        getXmlNameSource(name, isField);
    else
        getFormattedTypeName(name);
    m_xmlTag->setName(name);
    definition->addXmlName(name);
    const RDSection* section = getSection();
    const RDArea* area = section ? section->getArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    // The area's own XML option is the flag of its tag.
    const bool areaAsks = area->getXmlTag() && area->getXmlTag()->getFlag() != 0;
    if (section->getObjectXmlFlag() != 0 || areaAsks || isDrawingObject() || isOleObject() || isChartObject()
        || isMapObject())
        m_xmlTag->setFlag(1);
    return 0;
}

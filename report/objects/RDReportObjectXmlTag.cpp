// The report object's side of the XML tags: the name its tag gets and the
// flag set for the kinds and sections whose objects are not written as
// plain elements.
#include "report/objects/RDReportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

namespace {

// The string-table entries of the kinds' display names.
constexpr UINT kReportObjectText = 25220;
constexpr UINT kTextText = 25221;
constexpr UINT kSubreportText = 25222;
constexpr UINT kChartText = 25223;
constexpr UINT kMapText = 25224;
constexpr UINT kCrossTabText = 25225;
constexpr UINT kOlapText = 25226;
constexpr UINT kOleText = 25227;
constexpr UINT kFieldText = 25229;
constexpr UINT kLineText = 25230;
constexpr UINT kBoxText = 25231;

// The first kind test that holds names the entry, in this order.
UINT typeDisplayNameId(const RDReportObject& object)
{
    if (object.isTextObject())
        return kTextText;
    if (object.isSubreportObject())
        return kSubreportText;
    if (object.isCrossTabObject())
        return kCrossTabText;
    if (object.isOlapGridObject())
        return kOlapText;
    if (object.isOleObject())
        return kOleText;
    if (object.isFieldObject())
        return kFieldText;
    if (object.isChartObject())
        return kChartText;
    if (object.isMapObject())
        return kMapText;
    if (object.isLineObject())
        return kLineText;
    if (object.isBoxObject())
        return kBoxText;
    return kReportObjectText;
}

// The element name the XML rendering knows the kind by; a field object's
// depends on its field's value type.
const char16_t* formattedTypeName(const RDReportObject& object)
{
    if (object.isTextObject() || object.isTextObjectInCrossTab())
        return u"FormattedText";
    if (object.isSubreportObject())
        return u"FormattedSubreport";
    if (object.isCrossTabObject() || object.isOlapGridObject())
        return u"FormattedGrid";
    if (object.isFieldObject() || object.isFieldObjectInCrossTab()) {
        const RDFieldDefinitionInterface* field = object.getFieldDefinition();
        const int32_t type = field ? field->getValueType() : -1;
        if ((type >= 0 && type <= 13) || type == 15)
            return u"FormattedField";
        if (type == 14 || (type >= 20 && type <= 24))
            return u"FormattedPicture";
        return u"UnknownObject";
    }
    if (object.isOleObject() || object.isChartObject() || object.isMapObject())
        return u"FormattedPicture";
    return u"UnknownObject";
}

} // namespace

void RDReportObject::getXmlNameSource(CString& name, bool& isField) const
{
    isField = isFieldObject();
    CString base;
    const RDFieldDefinitionInterface* field = isField ? getFieldDefinition() : nullptr;
    if (field) {
        base = field->getLongName(false);
    } else {
        CSString text;
        if (text.loadStringSafe(typeDisplayNameId(*this)))
            base = text;
    }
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
    if (definition->getXmlUseObjectNames()) {
        bool isField = false;
        getXmlNameSource(name, isField);
    } else {
        name = formattedTypeName(*this);
    }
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

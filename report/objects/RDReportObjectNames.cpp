// What the kind table gives every object (kind order, names, type names),
// its name in the report's automation namespace, and its rights to be
// moved and resized.
#include "report/objects/RDReportObject.h"

#include "foundation/document/CSDoc.h"
#include "foundation/utilities/MachineSettings.h"
#include "platform/com/Bstr.h"
#include "platform/com/IDispatch.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDSection.h"

#include <optional>

namespace {

constexpr LCID NamespaceLocale = 0x0800;
constexpr const char16_t* ProductKey = u"Software\\Orvanta\\10.5\\Lumora Reports";

// Holds the one cached answer that isUse80BaseNamingConvention and forgetBaseNamingConvention
// share. An empty optional means the registry has not been asked yet, which is not the same as a
// stored false.
std::optional<bool>& baseNamingConvention()
{
    static std::optional<bool> answer;
    return answer;
}

// Text objects, text objects in a cross-tab and field headings count as one kind for both type
// name functions below.
bool isTextKind(const RDReportObject& object)
{
    return object.isTextObject() || object.isTextObjectInCrossTab() || object.isFieldHeadingObject();
}

CString typeNameText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// A negative kindOrder in the table leaves the choice to the object: 28 when it has embedded
// fields, 27 when it has none. Zero is an order like the others and is returned as it is.
int32_t RDReportObject::getKindOrder() const
{
    RDReportObjectKinds::KindValues values = RDReportObjectKinds::valuesOf(getObjectTypeCode());
    if (values.kindOrder >= 0)
        return values.kindOrder;
    return hasEmbeddedFields() ? 28 : 27;
}

void RDReportObject::getBaseName(CSString& baseName) const
{
    uint16_t code = getObjectTypeCode();
    RDReportObjectKinds::KindValues values = RDReportObjectKinds::valuesOf(code);
    // Text and field headings inside a grid section heading stay unnamed.
    if ((code == 12 || code == 16) && isInGridSectionHeading())
        baseName = u"";
    else
        baseName = values.baseName;
}

uint16_t RDReportObject::getNameKind() const
{
    return RDReportObjectKinds::valuesOf(getObjectTypeCode()).nameKey;
}

// The first test that matches decides, so the order of the chain matters for an object that
// answers to more than one. An object that matches none keeps 25220.
void RDReportObject::getTypeDisplayName(CString& name) const
{
    UINT id = 25220;
    if (isTextKind(*this))
        id = 25221;
    else if (isSubreportObject())
        id = 25222;
    else if (isCrossTabObject())
        id = 25225;
    else if (isOlapGridObject())
        id = 25226;
    else if (isOleObject())
        id = 25227;
    else if (isFieldObject() || isFieldObjectInCrossTab())
        id = 25229;
    else if (isChartObject())
        id = 25223;
    else if (isMapObject())
        id = 25224;
    else if (isLineObject())
        id = 25230;
    else if (isBoxObject())
        id = 25231;
    name = typeNameText(id);
}

// Gives fixed names that do not come from the string resources. assignXmlTagName uses them for the
// tag when the definition does not ask for object names. Lines and boxes have no test of their own
// here.
void RDReportObject::getFormattedTypeName(CString& name) const
{
    if (isTextKind(*this)) {
        name = u"FormattedText";
    } else if (isSubreportObject()) {
        name = u"FormattedSubreport";
    } else if (isCrossTabObject() || isOlapGridObject()) {
        name = u"FormattedGrid";
    } else if (isFieldObject() || isFieldObjectInCrossTab()) {
        RDFieldDefinitionInterface* field = getFieldDefinition();
        // A field object without a definition gets type -1, which fits no range and ends as
        // UnknownObject. Types 0 to 13 and 15 are fields, 14 and 20 to 24 are pictures, and 16 to
        // 19 are unknown.
        int32_t type = field ? field->getValueType() : -1;
        if ((type >= 0 && type <= 13) || type == 15)
            name = u"FormattedField";
        else if (type == 14 || (type >= 20 && type <= 24))
            name = u"FormattedPicture";
        else
            name = u"UnknownObject";
    } else if (isOleObject() || isChartObject() || isMapObject()) {
        name = u"FormattedPicture";
    } else {
        name = u"UnknownObject";
    }
}

// A missing key, a missing value and a value of zero all give false. That answer is cached too, so
// a later change in the registry shows only after forgetBaseNamingConvention.
bool RDReportObject::isUse80BaseNamingConvention()
{
    std::optional<bool>& answer = baseNamingConvention();
    if (!answer) {
        bool on = false;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD value = 0;
            on = RegQueryNumber(key, u"Use80BaseNamingConvention", value) && value != 0;
            RegCloseKey(key);
        }
        answer = on;
    }
    return *answer;
}

void RDReportObject::forgetBaseNamingConvention()
{
    baseNamingConvention().reset();
}

// A new name is accepted only if the document's namespace does not know it, or knows it under this
// object's own dispatch number. A lookup that fails in another way returns false and leaves the
// name alone.
bool RDReportObject::setName(const CString& name)
{
    // The object's own name in another case: the rename keeps it as it is.
    if (hasName(name))
        return CSObjectName::setName(name);
    BSTR text = SysAllocString(name.GetString());
    if (!text)
        return false;
    CSDoc* document = getDocument();
    DISPID id = DISPID_UNKNOWN;
    // Without a document there is no namespace to clash with, so the name counts as unknown and
    // goes on to CSObjectName::setName.
    HRESULT known = document ? document->getIDsOfNames(GUID_NULL, &text, 1, NamespaceLocale, &id) : DISP_E_UNKNOWNNAME;
    SysFreeString(text);
    if (known == DISP_E_UNKNOWNNAME)
        return CSObjectName::setName(name);
    // A name the namespace knows is this object's only under its own
    // dispatch number; objects without one share -1 (or 0 from older files).
    return SUCCEEDED(known) && hasDispatchNumber() && id == getDispatchId();
}

// ---- rights ----

bool RDReportObject::isRepositoryLocked() const
{
    if (m_objectFormat && m_objectFormat->isRepositoryLocked())
        return true;
    // The cells of a cross-tab are locked with it.
    const RDReportObject* grid = getContainingGrid();
    return grid && grid->isRepositoryLocked();
}

// Changes only the object's own flag, and does nothing when there is no format. A cell in a locked
// grid still reports itself locked after a call with false.
void RDReportObject::setRepositoryLocked(bool locked)
{
    if (m_objectFormat)
        m_objectFormat->setRepositoryLocked(locked);
}

bool RDReportObject::isSectionLocked() const
{
    RDSection* section = getSection();
    if (!section)
        return false;
    const RDSectionOptions& options = section->getSectionOptions();
    return options.readOnly != 0 || options.areaReadOnly != 0;
}

bool RDReportObject::isReportLocked() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition && definition->isReportLocked();
}

bool RDReportObject::canMove() const
{
    return !isSectionLocked() && !isReportLocked();
}

// Adds two conditions to those of canMove: the repository lock and the format's own resize lock.
// An object without a format is not held back by the latter.
bool RDReportObject::canResize() const
{
    if (isRepositoryLocked() || isSectionLocked() || isReportLocked())
        return false;
    const RDReportObjectFormatInterface* format = getObjectFormat();
    return !format || !format->isResizeLocked();
}

// Drawing objects are ruled out first, so a format that allows growth has no effect on them. Grids
// and subreports grow whatever their format says.
bool RDReportObject::isGrowable() const
{
    if (isDrawingObject())
        return false;
    const RDReportObjectFormatInterface* format = getObjectFormat();
    return (format && format->canGrow()) || isGridObject() || isSubreportObject();
}

// The id is overwritten in both cases; false means that it is now empty.
bool RDReportObject::getRepositoryId(CString& id) const
{
    id = m_repositoryId;
    return !id.IsEmpty();
}

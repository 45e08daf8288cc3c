/*
 * Builds the change records and lets a host reach them through COM. A record's constructor stores
 * the state it is given; queryInterface makes one RDChangeDataReference on first demand and sends
 * that request and later ones through it. The virtual getDualIID and getDocument tell the
 * reference which interface the record has and which document it belongs to, and
 * answersDataInterface settles the ids it accepts. Record and reference point at each other, so
 * whichever goes first has to break the link.
 */
#include "report/editing/RDChangeData.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeDataReference.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora.h"

#include <new>

// Each second argument has to name the class's real C++ base, because IsKindOf walks these links:
// RDChangeFormulaTextData leads to RDChangeFieldTextData, RDChangeSubAndMainReport, RDChangeData
// and CSChangeData in turn.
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
IMPLEMENT_DYNAMIC(RDChangePromptVarTextData, RDChangeData)
IMPLEMENT_DYNAMIC(RDChangeDeleteSubreportData, RDChangeData)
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
    // The flag is kept by the base record, so it is set here and not in the initializer list;
    // XChangeData::GetFlag reads it back from there.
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

// The old name is held as the record's own CString, while the field is only pointed at and has to
// outlive the record's use.
RDChangeFieldNameData::RDChangeFieldNameData(RDFieldDefinitionInterface* field, const CString& oldName)
    : m_field(field), m_oldName(oldName)
{
}

RDChangeObjectData::RDChangeObjectData(RDReportObject* object, uint16_t flag) : m_object(object)
{
    setFlag(flag);
}

// The second flag goes into the base's flag word, where getSecondFlag finds it. The first is cut
// to 16 bits: -1 is kept as 65535, and 70000 would become 4464.
RDChangeObjectBoundsData::RDChangeObjectBoundsData(RDReportObject* object, RDSection* section,
    const RECT& oldBounds, int32_t firstFlag, uint16_t secondFlag)
    : RDChangeObjectData(object, secondFlag), m_section(section), m_oldBounds(oldBounds),
      m_firstFlag(static_cast<uint16_t>(firstFlag))
{
}

RDRemoveSectionData::RDRemoveSectionData(RDSection* section, uint16_t flag) : m_section(section)
{
    setFlag(flag);
}

// ---- the interfaces hosts read ----

RDChangeData::~RDChangeData()
{
    // Null unless an interface was asked for and the reference still exists, since the reference's
    // destructor clears this pointer.
    if (m_reference)
        m_reference->detachRecord();
}

bool RDChangeData::answersDataInterface(REFIID iid) const
{
    // A record without a data interface reports GUID_NULL. Without the first test, a request for
    // GUID_NULL itself would match such a record.
    const GUID own = getDualIID();
    return own != GUID_NULL && iid == own;
}

HRESULT RDChangeData::queryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Tested before anything is allocated, so a record without a data interface refuses even
    // IUnknown.
    if (getDualIID() == GUID_NULL)
        return E_NOINTERFACE;
    // Repeated requests share one reference object, and so one COM identity, for as long as a host
    // holds it.
    if (!m_reference) {
        m_reference = new (std::nothrow) RDChangeDataReference(this);
        if (!m_reference)
            return E_OUTOFMEMORY;
    }
    // A new reference nobody takes is freed by the failed request's release.
    m_reference->ExternalAddRef();
    // The count taken above keeps the object alive during the request. On success the host's own
    // count outlasts the release below; on failure a new object is destroyed there, and its
    // destructor resets m_reference so that the next request makes another.
    const HRESULT result = m_reference->queryInterfaceAndLock(iid, object);
    m_reference->ExternalRelease();
    return result;
}

GUID RDInsertObjectData::getDualIID() const
{
    return IID_IDRInsertObjectData;
}

CSDoc* RDInsertObjectData::getDocument() const
{
    return m_object ? m_object->getDocument() : nullptr;
}

GUID RDRemoveGroupAreaData::getDualIID() const
{
    return IID_IDRRemoveGroupAreaData;
}

CSDoc* RDRemoveGroupAreaData::getDocument() const
{
    // Taken from the definition that changed, not from the area pair or the main report.
    return getSubreport() ? getSubreport()->getDocument() : nullptr;
}

CSDoc* RDChangeFieldTextData::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}

GUID RDChangeFormulaTextData::getDualIID() const
{
    return IID_IDRChangeFormulaTextData;
}

GUID RDChangeSQLExpressionTextData::getDualIID() const
{
    return IID_IDRChangeSQLExpressionTextData;
}

CSDoc* RDChangeFieldNameData::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}

GUID RDChangeFormulaNameData::getDualIID() const
{
    return IID_IDRChangeFormulaNameData;
}

GUID RDChangeRunningTotalNameData::getDualIID() const
{
    return IID_IDRChangeRunningTotalNameData;
}

GUID RDChangePromptVarNameData::getDualIID() const
{
    return IID_IDRChangeParameterFieldNameData;
}

GUID RDChangeSQLExpressionNameData::getDualIID() const
{
    return IID_IDRChangeSQLExpressionNameData;
}

RDChangePromptVarTextData::RDChangePromptVarTextData(RDFieldDefinitionInterface* field,
    const CString& oldPromptText, const CString& valueText)
    : m_field(field), m_oldPromptText(oldPromptText), m_valueText(valueText)
{
}

GUID RDChangePromptVarTextData::getDualIID() const
{
    return IID_IDRChangeParameterFieldTextData;
}

CSDoc* RDChangePromptVarTextData::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}

GUID RDChangeDeleteSubreportData::getDualIID() const
{
    return IID_IDRChangeDeleteSubreportData;
}

CSDoc* RDChangeDeleteSubreportData::getDocument() const
{
    // The conversion to CSDoc needs the complete RDReportDocument type, hence the include of its
    // header.
    return m_subreport;
}

GUID RDChangeSectionHeightData::getDualIID() const
{
    return IID_IDRChangeSectionHeightData;
}

CSDoc* RDChangeSectionHeightData::getDocument() const
{
    return m_section ? m_section->getDocument() : nullptr;
}

// The derived object records override this, which is why answersDataInterface has to name the base
// id itself.
GUID RDChangeObjectData::getDualIID() const
{
    return IID_IDRChangeObjectData;
}

CSDoc* RDChangeObjectData::getDocument() const
{
    return m_object ? m_object->getDocument() : nullptr;
}

// Every object record also answers the interface of its base, so a host
// gets the changed object of any of them the same way.
bool RDChangeObjectData::answersDataInterface(REFIID iid) const
{
    // An RDChangeObjectBoundsData accepts IID_IDRChangeObjectData by the first test and
    // IID_IDRChangeObjectBoundsData by the second, through its own getDualIID.
    return iid == IID_IDRChangeObjectData || RDChangeData::answersDataInterface(iid);
}

GUID RDChangeObjectContentsData::getDualIID() const
{
    return IID_IDRChangeObjectContentsData;
}

GUID RDChangeObjectFormatData::getDualIID() const
{
    return IID_IDRChangeObjectFormatData;
}

GUID RDClearObjectData::getDualIID() const
{
    return IID_IDRClearObjectData;
}

GUID RDChangeFieldFormatData::getDualIID() const
{
    return IID_IDRChangeFieldFormatData;
}

GUID RDChangeObjectBoundsData::getDualIID() const
{
    return IID_IDRChangeObjectBoundsData;
}

GUID RDRemoveSectionData::getDualIID() const
{
    return IID_IDRRemoveSectionData;
}

CSDoc* RDRemoveSectionData::getDocument() const
{
    // A record built without a section names no document, and its reference then keeps that null
    // for life.
    return m_section ? m_section->getDocument() : nullptr;
}

GUID RDHideAreaData::getDualIID() const
{
    return IID_IDRHideAreaData;
}

CSDoc* RDHideAreaData::getDocument() const
{
    return m_area ? m_area->getDocument() : nullptr;
}

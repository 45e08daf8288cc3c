/*
 * Answers a client's questions about one field of a mapping from copies taken when the object was
 * made. The getters share one path: take the lock, check and clear the out argument, make sure the
 * report still has a definition, then read the member. The mapping index is the only member that
 * changes later: a client puts it, and CMFieldMappingEvent reads it back after the event.
 */
#include "automation/report/CMFieldMappingData.h"

#include "automation/shared/FieldValueTypes.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(CMFieldMappingData, CSDualWrapperObject)

CMFieldMappingData::CMFieldMappingData(RDReportDocument* document, int32_t valueType, const CString& tableName,
    const CString& fieldName, int16_t mappingIndex)
    : CSDualWrapperObject(document), m_valueType(ToAutomationFieldValueType(valueType)), m_tableName(tableName),
      m_fieldName(fieldName), m_mappingIndex(mappingIndex)
{
}

// IDispatch is answered with the dual interface itself, so late-bound and early-bound callers
// reach the same part. Identifiers not known here go on to the base class.
void* CMFieldMappingData::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IFieldMappingData || iid == IID_IDispatch)
        return static_cast<IFieldMappingData*>(&m_xFieldMappingData);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// The cast gives null for a missing document and for one of another kind, so both count as having
// no report.
bool CMFieldMappingData::hasReport() const
{
    const auto* document = dynamic_cast<const RDReportDocument*>(m_document);
    return document && document->getReportDefinition();
}

// The type was converted to the type library's numbering in the constructor, so a plain cast is
// enough here.
HRESULT CMFieldMappingData::XFieldMappingData::get_ValueType(LMFieldValueType* valueType)
{
    AutomationLock lock;
    if (!valueType)
        return E_POINTER;
    *valueType = static_cast<LMFieldValueType>(0);
    if (!outer()->hasReport())
        return E_POINTER;
    *valueType = static_cast<LMFieldValueType>(outer()->m_valueType);
    return S_OK;
}

// No lock is taken, since no member is touched.
HRESULT CMFieldMappingData::XFieldMappingData::put_ValueType(LMFieldValueType)
{
    return E_NOTIMPL;
}

HRESULT CMFieldMappingData::XFieldMappingData::get_TableName(BSTR* tableName)
{
    AutomationLock lock;
    if (!tableName)
        return E_POINTER;
    *tableName = nullptr;
    if (!outer()->hasReport())
        return E_POINTER;
    return ReturnBstr(tableName, outer()->m_tableName);
}

HRESULT CMFieldMappingData::XFieldMappingData::put_TableName(BSTR)
{
    return E_NOTIMPL;
}

HRESULT CMFieldMappingData::XFieldMappingData::get_FieldName(BSTR* fieldName)
{
    AutomationLock lock;
    if (!fieldName)
        return E_POINTER;
    *fieldName = nullptr;
    if (!outer()->hasReport())
        return E_POINTER;
    return ReturnBstr(fieldName, outer()->m_fieldName);
}

HRESULT CMFieldMappingData::XFieldMappingData::put_FieldName(BSTR)
{
    return E_NOTIMPL;
}

HRESULT CMFieldMappingData::XFieldMappingData::get_MappingToFieldIndex(short* index)
{
    AutomationLock lock;
    if (!index)
        return E_POINTER;
    *index = 0;
    if (!outer()->hasReport())
        return E_POINTER;
    *index = outer()->getMappingIndex();
    return S_OK;
}

// Made with -1, the member is 0xFFFFFFFF; a put of 2 makes it 0xFFFF0002, and getMappingIndex
// masks that back to 2. The cast to uint16_t keeps a negative index from spreading its sign into
// the high half.
HRESULT CMFieldMappingData::XFieldMappingData::put_MappingToFieldIndex(short index)
{
    AutomationLock lock;
    if (!outer()->hasReport())
        return E_POINTER;
    // The high half of the word is kept as it was.
    outer()->m_mappingIndex = static_cast<int32_t>((static_cast<uint32_t>(outer()->m_mappingIndex) & 0xFFFF0000u)
        | static_cast<uint16_t>(index));
    return S_OK;
}

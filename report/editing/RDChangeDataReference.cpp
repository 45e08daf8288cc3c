/*
 * Serves change records to hosts as COM objects. A single part, XChangeData, implements all the
 * data interfaces, and GetInterfaceHook hands out the right cast of it for the ids the record
 * accepted at construction. A getter that needs one kind of record asks record<>() for it and
 * answers E_POINTER when the record is gone or of another kind. The interface parts pass their
 * IUnknown calls to the outer object, so one count governs its lifetime.
 */
#include "report/editing/RDChangeDataReference.h"

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

namespace {

// The cast has to happen while the part's type is known: with many interface bases, each lies at
// its own offset, and a void* can no longer be adjusted. Each instantiation has the same
// signature, so its address fits the table in dataInterfaces.
template <class Interface, class Part>
void* as(Part* part)
{
    return static_cast<Interface*>(part);
}

HRESULT copyText(const CString& text, BSTR* out)
{
    // The length is passed explicitly, so embedded null characters survive. An empty text still
    // yields a non-null, zero-length BSTR and S_OK; null here means the allocation failed. The
    // caller frees the string with SysFreeString.
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// The ids answered are taken now, so that a host still gets the ones it
// was given once the record is gone.
RDChangeDataReference::RDChangeDataReference(RDChangeData* record)
    : m_record(record), m_document(record->getDocument()), m_dualIID(record->getDualIID())
{
    // Bit i of m_answered stands for row i of the table. A record of type RDChangeObjectFormatData
    // accepts rows 4 and 5, which adds 0x10 and 0x20, or 0x30 together. The record must be fully
    // constructed by now, because its virtual methods are called.
    size_t count = 0;
    const DataInterface* interfaces = dataInterfaces(count);
    for (size_t i = 0; i < count; ++i) {
        if (record->answersDataInterface(*interfaces[i].iid))
            m_answered |= 1u << i;
    }
}

RDChangeDataReference::~RDChangeDataReference()
{
    // While the record lives, its pointer here must be cleared, or its destructor would call
    // detachRecord on a freed object. After a detach there is no record to touch.
    if (m_record)
        m_record->m_reference = nullptr;
}

BOOL RDChangeDataReference::isDeletable() const
{
    return TRUE;
}

// The document named when the object was made, so that the last release
// unlocks the one the first reference locked.
CSDoc* RDChangeDataReference::getDocument() const
{
    return m_document;
}

GUID RDChangeDataReference::getDualIID() const
{
    // Answered from the saved copy, as the record may no longer exist.
    return m_dualIID;
}

// The constructor and GetInterfaceHook both index this table, so the row order defines the bits of
// m_answered. A new row needs its interface among the bases of XChangeData, and the table may not
// pass 32 rows, the width of the 1u that is shifted.
const RDChangeDataReference::DataInterface* RDChangeDataReference::dataInterfaces(size_t& count)
{
    using Part = XChangeData;
    static const DataInterface interfaces[] = {
        {&IID_IDRChangeSectionHeightData, as<IDRChangeSectionHeightData, Part>},
        {&IID_IDRChangeObjectBoundsData, as<IDRChangeObjectBoundsData, Part>},
        {&IID_IDRInsertObjectData, as<IDRInsertObjectData, Part>},
        {&IID_IDRChangeNameData, as<IDRChangeNameData, Part>},
        {&IID_IDRChangeObjectData, as<IDRChangeObjectData, Part>},
        {&IID_IDRChangeObjectFormatData, as<IDRChangeObjectFormatData, Part>},
        {&IID_IDRClearObjectData, as<IDRClearObjectData, Part>},
        {&IID_IDRChangeFieldFormatData, as<IDRChangeFieldFormatData, Part>},
        {&IID_IDRRemoveSectionData, as<IDRRemoveSectionData, Part>},
        {&IID_IDRHideAreaData, as<IDRHideAreaData, Part>},
        {&IID_IDRChangeFormulaTextData, as<IDRChangeFormulaTextData, Part>},
        {&IID_IDRRemoveGroupAreaData, as<IDRRemoveGroupAreaData, Part>},
        {&IID_IDRChangeObjectContentsData, as<IDRChangeObjectContentsData, Part>},
        {&IID_IDRInvalidateDataSourcesData, as<IDRInvalidateDataSourcesData, Part>},
        {&IID_IDRChangeFormulaNameData, as<IDRChangeFormulaNameData, Part>},
        {&IID_IDRChangeParameterFieldNameData, as<IDRChangeParameterFieldNameData, Part>},
        {&IID_IDRChangeParameterFieldTextData, as<IDRChangeParameterFieldTextData, Part>},
        {&IID_IDRChangeDeleteSubreportData, as<IDRChangeDeleteSubreportData, Part>},
        {&IID_IDRChangeRunningTotalNameData, as<IDRChangeRunningTotalNameData, Part>},
        {&IID_IDRChangeSQLExpressionTextData, as<IDRChangeSQLExpressionTextData, Part>},
        {&IID_IDRChangeSQLExpressionNameData, as<IDRChangeSQLExpressionNameData, Part>},
        {&IID_IDRChangeSelectionObjects, as<IDRChangeSelectionObjects, Part>},
        {&IID_IDRUpdateUsingFieldData, as<IDRUpdateUsingFieldData, Part>},
        {&IID_IDRUpdateNotUsingFieldData, as<IDRUpdateNotUsingFieldData, Part>},
    };
    count = std::size(interfaces);
    return interfaces;
}

void* RDChangeDataReference::GetInterfaceHook(REFIID iid)
{
    // The part reaches IUnknown through many bases, so a direct cast would be ambiguous. One path
    // is chosen and kept, because COM identity requires the same IUnknown pointer on each request.
    if (iid == IID_IUnknown)
        return static_cast<IDRChangeObjectData*>(&m_xChangeData);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    size_t count = 0;
    const DataInterface* interfaces = dataInterfaces(count);
    for (size_t i = 0; i < count; ++i) {
        // Both tests count: the id must be in the table and its bit must be set. For a format
        // record with 0x30, a request for IID_IDRClearObjectData finds row 6 with its bit clear
        // and falls through to the base class.
        if (*interfaces[i].iid == iid && (m_answered & (1u << i)))
            return interfaces[i].cast(&m_xChangeData);
    }
    return CSDualObject::GetInterfaceHook(iid);
}

// ---- ISupportErrorInfo ----

HRESULT RDChangeDataReference::XSupportErrorInfo::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDChangeDataReference::XSupportErrorInfo::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDChangeDataReference::XSupportErrorInfo::Release()
{
    // This may free the outer object and this part with it, so nothing may be touched after the
    // call.
    return outer()->ExternalRelease();
}

HRESULT RDChangeDataReference::XSupportErrorInfo::InterfaceSupportsErrorInfo(REFIID iid)
{
    // Compared with the id saved at construction, so the answer does not depend on the record
    // still being there.
    return iid == outer()->m_dualIID ? S_OK : S_FALSE;
}

// ---- the data interfaces ----

HRESULT RDChangeDataReference::XChangeData::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDChangeDataReference::XChangeData::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDChangeDataReference::XChangeData::Release()
{
    return outer()->ExternalRelease();
}

template <class Record>
const Record* RDChangeDataReference::XChangeData::record() const
{
    // A dynamic_cast of null gives null, so a detached record and one of the wrong type look alike
    // to the getters. Derived records match too: asking for RDChangeFieldTextData also finds a
    // formula's record.
    return dynamic_cast<const Record*>(outer()->m_record);
}

HRESULT RDChangeDataReference::XChangeData::automationObject(IUnknown** object) const
{
    // Past this test the output is nulled before the status is chosen, so a caller never finds a
    // stray pointer in it.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->m_record ? E_NOTIMPL : E_POINTER;
}

HRESULT RDChangeDataReference::XChangeData::GetSection(IUnknown** section)
{
    return automationObject(section);
}

HRESULT RDChangeDataReference::XChangeData::GetReportObject(IUnknown** reportObject)
{
    return automationObject(reportObject);
}

HRESULT RDChangeDataReference::XChangeData::GetObject(IUnknown** object)
{
    return automationObject(object);
}

HRESULT RDChangeDataReference::XChangeData::GetFieldObject(IUnknown** fieldObject)
{
    return automationObject(fieldObject);
}

HRESULT RDChangeDataReference::XChangeData::GetArea(IUnknown** area)
{
    return automationObject(area);
}

HRESULT RDChangeDataReference::XChangeData::GetHeaderArea(IUnknown** area)
{
    return automationObject(area);
}

HRESULT RDChangeDataReference::XChangeData::GetFooterArea(IUnknown** area)
{
    return automationObject(area);
}

HRESULT RDChangeDataReference::XChangeData::GetFormulaField(IUnknown** field)
{
    return automationObject(field);
}

HRESULT RDChangeDataReference::XChangeData::GetParameterField(IUnknown** field)
{
    return automationObject(field);
}

HRESULT RDChangeDataReference::XChangeData::GetRunningTotalField(IUnknown** field)
{
    return automationObject(field);
}

HRESULT RDChangeDataReference::XChangeData::GetSQLExpressionField(IUnknown** field)
{
    return automationObject(field);
}

HRESULT RDChangeDataReference::XChangeData::GetFieldDefinition(IUnknown** field)
{
    return automationObject(field);
}

HRESULT RDChangeDataReference::XChangeData::GetReport(IUnknown** report)
{
    return automationObject(report);
}

HRESULT RDChangeDataReference::XChangeData::GetSubreport(IUnknown** subreport)
{
    return automationObject(subreport);
}

// One VT_DISPATCH element per selected object, each its automation
// object's IDispatch; the first object without one ends the walk.
HRESULT RDChangeDataReference::XChangeData::GetObjects(VARIANT* objects)
{
    const auto* selection = record<RDChangeSelectionObjects>();
    if (!selection || !objects)
        return E_POINTER;
    const CSObjectArray& list = selection->getObjects();
    // The vector's lower bound is 0, so list positions serve as array indexes. An empty selection
    // gives an array of no elements and S_OK.
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(list.getSize()));
    if (!array)
        return E_OUTOFMEMORY;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        // An entry that is not a report object becomes null here and ends the walk with E_NOTIMPL,
        // like one without a dispatch.
        auto* object = dynamic_cast<RDReportObject*>(list.getAt(i));
        IDispatch* dispatch = object ? object->getProxyDispatch(TRUE) : nullptr;
        const LONG index = i;
        const HRESULT result = dispatch ? SafeArrayPutElement(array, &index, dispatch) : E_NOTIMPL;
        // SafeArrayPutElement adds a reference of its own for VT_DISPATCH, so the one obtained
        // here is given back whether or not the store succeeded.
        if (dispatch)
            dispatch->Release();
        // Destroying the array releases the elements already stored. If the second of three
        // objects fails, the first is released and the caller's VARIANT is still untouched.
        if (FAILED(result)) {
            (void)SafeArrayDestroy(array);
            return result;
        }
    }
    (void)VariantClear(objects);
    // The earlier content was cleared just above, so the caller must pass an initialized VARIANT.
    // From here the VARIANT owns the array, and the caller's VariantClear frees it with its
    // elements.
    objects->vt = VT_ARRAY | VT_DISPATCH;
    objects->parray = array;
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetOldHeight(LONG* height)
{
    const auto* change = record<RDChangeSectionHeightData>();
    if (!change || !height)
        return E_POINTER;
    *height = change->getOldHeight();
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetReservedFlag(SHORT* flag)
{
    if (!outer()->m_record || !flag)
        return E_POINTER;
    *flag = 0;
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetOldBounds(LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    const auto* change = record<RDChangeObjectBoundsData>();
    // All four outputs are tested before the first is written, so a failed call leaves none of
    // them changed.
    if (!change || !left || !top || !right || !bottom)
        return E_POINTER;
    const RECT& bounds = change->getOldBounds();
    *left = bounds.left;
    *top = bounds.top;
    *right = bounds.right;
    *bottom = bounds.bottom;
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetFirstFlag(SHORT* flag)
{
    const auto* change = record<RDChangeObjectBoundsData>();
    // The 16 bits are reread as signed below, so a first flag of -1, held as 65535, comes out as
    // -1 again.
    if (!change || !flag)
        return E_POINTER;
    *flag = static_cast<SHORT>(change->getFirstFlag());
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetSecondFlag(SHORT* flag)
{
    const auto* change = record<RDChangeObjectBoundsData>();
    if (!change || !flag)
        return E_POINTER;
    *flag = static_cast<SHORT>(change->getSecondFlag());
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetBounds(LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    // Only an insertion has these bounds; the rectangle from before a move or resize comes from
    // GetOldBounds.
    const auto* insertion = record<RDInsertObjectData>();
    if (!insertion || !left || !top || !right || !bottom)
        return E_POINTER;
    const RECT& bounds = insertion->getBounds();
    *left = bounds.left;
    *top = bounds.top;
    *right = bounds.right;
    *bottom = bounds.bottom;
    return S_OK;
}

// The records with a flag of their own keep it in the base's word.
HRESULT RDChangeDataReference::XChangeData::GetFlag(SHORT* flag)
{
    // No record type is asked for, since the flag word is in the base. Values above 32767 come out
    // negative: 40000 reads as -25536.
    if (!outer()->m_record || !flag)
        return E_POINTER;
    *flag = static_cast<SHORT>(outer()->m_record->getFlag());
    return S_OK;
}

HRESULT RDChangeDataReference::XChangeData::GetOldName(BSTR* name)
{
    // Two record types carry an old name and share this one method, so each is tried in turn. A
    // null output pointer is caught by copyText.
    if (const auto* change = record<RDChangeNameData>())
        return copyText(change->getOldName(), name);
    if (const auto* change = record<RDChangeFieldNameData>())
        return copyText(change->getOldName(), name);
    return E_POINTER;
}

// A formula's old text comes with the syntax it is written in: the report's
// last-get syntax becomes the formula's, for the host to ask next.
HRESULT RDChangeDataReference::XChangeData::GetOldText(BSTR* text)
{
    const auto* change = record<RDChangeFieldTextData>();
    if (!change)
        return E_POINTER;
    // SQL expression and custom function texts share the base record but leave the document's
    // syntax alone. The syntax is read from the live field, so a record without a field skips this
    // step and still gives its text.
    if (dynamic_cast<const RDChangeFormulaTextData*>(change) && change->getField()) {
        if (auto* document = dynamic_cast<RDReportDocument*>(outer()->m_document))
            document->setLastFormulaSyntax(change->getField()->getSyntax());
    }
    return copyText(change->getOldText(), text);
}

HRESULT RDChangeDataReference::XChangeData::GetOldPromptText(BSTR* text)
{
    const auto* change = record<RDChangePromptVarTextData>();
    // The record is tested first, and copyText then tests the output pointer; both failures give
    // E_POINTER.
    return change ? copyText(change->getOldPromptText(), text) : E_POINTER;
}

HRESULT RDChangeDataReference::XChangeData::GetValueText(BSTR* text)
{
    const auto* change = record<RDChangePromptVarTextData>();
    return change ? copyText(change->getValueText(), text) : E_POINTER;
}

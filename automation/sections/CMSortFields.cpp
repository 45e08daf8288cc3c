#include "automation/sections/CMSortFields.h"

#include "automation/areas/AreasAutomation.h"
#include "automation/sections/RDSortFieldProxy.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISortField.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CMSortFields, CSCollection)

namespace {

// Gives back the hold a field named by its formula form was found with.
class SortFieldArgumentHold {
public:
    SortFieldArgumentHold(RDFieldDefinition* field, bool held) : m_field(held ? field : nullptr) {}
    ~SortFieldArgumentHold()
    {
        if (m_field)
            m_field->releaseHold();
    }
    SortFieldArgumentHold(const SortFieldArgumentHold&) = delete;
    SortFieldArgumentHold& operator=(const SortFieldArgumentHold&) = delete;

private:
    RDFieldDefinition* m_field;
};

} // namespace

CMSortFields::CMSortFields(CSDoc* document, int16_t recordSorts) : CSCollection(document), m_recordSorts(recordSorts)
{
    RDSortFieldProxy::install();
}

void* CMSortFields::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISortFields || iid == IID_IDispatch)
        return static_cast<ISortFields*>(&m_xSortFields);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

RDReportDefinition* CMSortFields::definition() const
{
    RDReportDocument* document = AreaReportDocument(m_document);
    return document ? document->getReportDefinition() : nullptr;
}

int32_t CMSortFields::countIn(const RDReportDefinition& definition) const
{
    return isRecordSorts() ? definition.getNRecordSortFields() : definition.getNGroupSortFields();
}

RDSortField* CMSortFields::entryIn(const RDReportDefinition& definition, int32_t index) const
{
    return isRecordSorts() ? definition.getRecordSortField(index) : definition.getGroupSortField(index);
}

CSCollection* CMSortFields::createClone()
{
    auto* clone = new (std::nothrow) CMSortFields(m_document, m_recordSorts);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMSortFields::getCount()
{
    const RDReportDefinition* report = definition();
    return report ? countIn(*report) : 0;
}

IDispatch* CMSortFields::getItemDispatch(int32_t position)
{
    const RDReportDefinition* report = definition();
    RDSortField* entry = report ? entryIn(*report, position - 1) : nullptr;
    IDispatch* dispatch = nullptr;
    if (!entry || FAILED(entry->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

// ---- ISortFields ----

HRESULT CMSortFields::XSortFields::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMSortFields::XSortFields::get_Item(LONG index, ISortField** sortField)
{
    const AutomationLock lock;
    return outer()->getItem(index, sortField);
}

HRESULT CMSortFields::getItem(LONG index, ISortField** sortField)
{
    if (!sortField)
        return E_POINTER;
    *sortField = nullptr;
    const RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    if (index < 1 || index > countIn(*report))
        return DISP_E_BADINDEX;
    RDSortField* entry = entryIn(*report, index - 1);
    if (!entry)
        return DISP_E_BADINDEX;
    return entry->queryProxyInterface(IID_ISortField, reinterpret_cast<void**>(sortField));
}

HRESULT CMSortFields::XSortFields::get_Count(LONG* count)
{
    const AutomationLock lock;
    return outer()->getCountOf(count);
}

HRESULT CMSortFields::getCountOf(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    const RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    *count = countIn(*report);
    return S_OK;
}

HRESULT CMSortFields::XSortFields::get_Parent(IReport** report)
{
    const AutomationLock lock;
    return outer()->getParent(report);
}

HRESULT CMSortFields::getParent(IReport** report)
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    if (!definition())
        return E_POINTER;
    return AreaReportInterface(m_document, report);
}

HRESULT CMSortFields::XSortFields::Add(VARIANT pFieldDefinition, LMSortDirection SortDirection)
{
    const AutomationLock lock;
    return outer()->add(pFieldDefinition, SortDirection);
}

HRESULT CMSortFields::add(const VARIANT& field, LMSortDirection direction)
{
    RDReportDocument* document = AreaReportDocument(m_document);
    RDReportDefinition* report = document ? document->getReportDefinition() : nullptr;
    if (!report)
        return E_POINTER;
    if (!document->allowsAutomationChanges())
        return E_ACCESSDENIED;
    RDFieldDefinition* sorted = nullptr;
    bool held = false;
    const bool named = VariantToFieldDefinition(document, field, sorted, held);
    const SortFieldArgumentHold hold(sorted, held);
    if (!named || !RDSortFieldProxy::belongsToReport(*sorted, *document)
        || !RDSortFieldProxy::isSortFieldDirection(direction))
        return E_INVALIDARG;
    if (!RDSortFieldProxy::suitsSortList(*sorted, isRecordSorts()))
        return SetAutomationErrorFromStringId(IID_ISortFields, RDSortFieldProxy::InvalidSummaryFieldStatus);
    std::unique_ptr<RDSortField> entry(new (std::nothrow) RDSortField(sorted, direction));
    if (!entry)
        return E_OUTOFMEMORY;
    const int32_t end = countIn(*report);
    const int32_t placed = isRecordSorts() ? report->insertRecordSortField(end, entry.get())
                                           : report->insertGroupSortField(end, entry.get());
    if (!placed)
        return E_OUTOFMEMORY;
    (void)entry.release();
    RDSortFieldProxy::finishSortFieldChange(*document);
    return S_OK;
}

HRESULT CMSortFields::XSortFields::Delete(LONG index)
{
    const AutomationLock lock;
    return outer()->remove(index);
}

HRESULT CMSortFields::remove(LONG index)
{
    RDReportDocument* document = AreaReportDocument(m_document);
    RDReportDefinition* report = document ? document->getReportDefinition() : nullptr;
    if (!report)
        return E_POINTER;
    if (!document->allowsAutomationChanges())
        return E_ACCESSDENIED;
    if (index < 1 || index > countIn(*report))
        return E_INVALIDARG;
    // The definition marks the document modified; a group whose summaries
    // no group sort field names any more stops sorting its groups.
    const int32_t removed = isRecordSorts() ? report->deleteRecordSortField(index - 1)
                                            : report->deleteGroupSortField(index - 1, true);
    if (!removed)
        return E_INVALIDARG;
    document->fireChange(nullptr, RDSortFieldProxy::HintSortFieldsChanged, nullptr);
    return S_OK;
}

/*
 * Gives automation callers access to one sort field. A call enters through the XSortField part,
 * takes the automation lock and passes to a method of the proxy, which finds the sort field and
 * its document with reach, or with reachForChange where a printing report has to refuse the call.
 * The setters look at their argument only after that, and a successful change ends in
 * finishSortFieldChange. install registers the maker through which sort fields get this proxy.
 */
#include "automation/sections/RDSortFieldProxy.h"

#include "automation/areas/AreasAutomation.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "typelib/Lumora/IReport.h"

#include <new>

IMPLEMENT_DYNAMIC(RDSortFieldProxy, CSProxy)

namespace {

CSProxy* makeSortFieldProxy(RDSortField* sortField)
{
    return new (std::nothrow) RDSortFieldProxy(sortField);
}

} // namespace

RDSortFieldProxy::RDSortFieldProxy(RDSortField* sortField) : CSProxy(sortField) {}

void RDSortFieldProxy::install()
{
    // The initialiser of a local static runs once, on the first call, so later calls register
    // nothing again.
    static const bool installed = [] {
        (void)RDSortField::setProxyMaker(&makeSortFieldProxy);
        // The fields sorted on are handed out and taken back as objects.
        RDFieldDefinitionProxy::install();
        return true;
    }();
    (void)installed;
}

void* RDSortFieldProxy::GetInterfaceHook(REFIID iid)
{
    // A late-bound caller asks for IID_IDispatch and gets the same part as for ISortField. The
    // result travels as void*, so each cast has to yield the pointer of the very interface asked
    // for.
    if (iid == IID_ISortField || iid == IID_IDispatch)
        return static_cast<ISortField*>(&m_xSortField);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

RDSortField* RDSortFieldProxy::getSortField() const
{
    return static_cast<RDSortField*>(m_modelObject);
}

bool RDSortFieldProxy::isSortFieldDirection(LMSortDirection direction)
{
    // Original and specified order are ways of ordering groups, not fields.
    return direction == lmAscendingOrder || direction == lmDescendingOrder;
}

bool RDSortFieldProxy::belongsToReport(const RDFieldDefinition& field, const RDReportDocument& document)
{
    // A field of another report would be stored as a name this report's
    // fields do not have.
    return field.getDocument() == &document;
}

bool RDSortFieldProxy::suitsSortList(const RDFieldDefinition& field, bool recordSorts)
{
    return recordSorts || field.isSummaryField();
}

void RDSortFieldProxy::finishSortFieldChange(RDReportDocument& document)
{
    document.setModified(TRUE, FALSE);
    document.fireChange(nullptr, HintSortFieldsChanged, nullptr);
}

HRESULT RDSortFieldProxy::reach(RDSortField*& sortField, RDReportDocument*& document) const
{
    sortField = getSortField();
    document = AreaReportDocument(m_document);
    // Both pointers are written even when the result is E_POINTER, so callers may use them only
    // after success.
    return sortField && document ? S_OK : E_POINTER;
}

HRESULT RDSortFieldProxy::reachForChange(RDSortField*& sortField, RDReportDocument*& document) const
{
    if (HRESULT result = reach(sortField, document); FAILED(result))
        return result;
    // Asked last, so a vanished sort field answers E_POINTER even while the report prints.
    return document->allowsAutomationChanges() ? S_OK : E_ACCESSDENIED;
}

bool RDSortFieldProxy::isRecordSortField(const RDSortField& sortField, const RDReportDocument& document)
{
    // To putField a false answer means a group sort field. A document without a definition
    // therefore gets the stricter rule, summaries only.
    const RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return false;
    // Matched by address, not by the field sorted on, so two record sort fields over the same
    // field stay distinct.
    for (int32_t i = 0; i < definition->getNRecordSortFields(); ++i) {
        if (definition->getRecordSortField(i) == &sortField)
            return true;
    }
    return false;
}

// ---- ISortField ----

HRESULT RDSortFieldProxy::XSortField::get_Parent(IReport** report)
{
    const AutomationLock lock;
    return outer()->getParent(report);
}

HRESULT RDSortFieldProxy::getParent(IReport** report) const
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDSortField* sortField = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(sortField, document); FAILED(result))
        return result;
    return AreaReportInterface(document, report);
}

HRESULT RDSortFieldProxy::XSortField::get_SortDirection(LMSortDirection* direction)
{
    const AutomationLock lock;
    return outer()->getSortDirection(direction);
}

HRESULT RDSortFieldProxy::getSortDirection(LMSortDirection* direction) const
{
    if (!direction)
        return E_POINTER;
    *direction = lmAscendingOrder;
    RDSortField* sortField = nullptr;
    RDReportDocument* document = nullptr;
    // reach and not reachForChange, so the direction can be read while the report prints. A
    // failure here leaves the caller with lmAscendingOrder, a defined value.
    if (HRESULT result = reach(sortField, document); FAILED(result))
        return result;
    *direction = static_cast<LMSortDirection>(sortField->getDirection());
    return S_OK;
}

HRESULT RDSortFieldProxy::XSortField::put_SortDirection(LMSortDirection direction)
{
    const AutomationLock lock;
    return outer()->putSortDirection(direction);
}

HRESULT RDSortFieldProxy::putSortDirection(LMSortDirection direction)
{
    RDSortField* sortField = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(sortField, document); FAILED(result))
        return result;
    // Comes after the state test: a wrong direction given while the report prints answers
    // E_ACCESSDENIED, not E_INVALIDARG.
    if (!isSortFieldDirection(direction))
        return E_INVALIDARG;
    // Stored and announced even when unchanged.
    sortField->setDirection(direction);
    finishSortFieldChange(*document);
    return S_OK;
}

HRESULT RDSortFieldProxy::XSortField::get_Field(IDispatch** field)
{
    const AutomationLock lock;
    return outer()->getField(field);
}

HRESULT RDSortFieldProxy::getField(IDispatch** field) const
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDSortField* sortField = nullptr;
    RDReportDocument* document = nullptr;
    // The field's object is not handed out while the report prints.
    if (HRESULT result = reachForChange(sortField, document); FAILED(result))
        return result;
    RDFieldDefinitionInterface* sorted = sortField->getField();
    // The sort field may have no field, or one that is no field definition. Both end as S_OK with
    // a null object, so callers have to test the pointer as well as the result.
    RDFieldDefinition* definition = sorted ? sorted->asFieldDefinition() : nullptr;
    if (!definition)
        return S_OK;
    return definition->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(field));
}

HRESULT RDSortFieldProxy::XSortField::put_Field(IDispatch* field)
{
    const AutomationLock lock;
    return outer()->putField(field);
}

HRESULT RDSortFieldProxy::putField(IDispatch* field)
{
    RDSortField* sortField = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(sortField, document); FAILED(result))
        return result;
    RDFieldDefinition* definition = FieldDefinitionFromInterface(field);
    // The null test has to come first, since belongsToReport takes a reference.
    if (!definition || !belongsToReport(*definition, *document))
        return E_INVALIDARG;
    // Given a field that is no summary, a record sort field goes on to setField, while a group
    // sort field returns error 30423 here and keeps the field it had.
    if (!suitsSortList(*definition, isRecordSortField(*sortField, *document)))
        return SetAutomationErrorFromStringId(IID_ISortField, InvalidSummaryFieldStatus);
    sortField->setField(definition);
    finishSortFieldChange(*document);
    return S_OK;
}

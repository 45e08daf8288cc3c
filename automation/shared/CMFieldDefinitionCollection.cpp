/*
 * Serves Count, items, parent and enumeration for collections of field definitions by walking from
 * the document to its definition and on to the field manager at each call. Derived classes supply
 * the counting and indexing. Positions are 1-based for callers and 0-based for fieldAt, so the
 * conversion happens here. Changes start with reachFieldsForChange and end with finishFieldChange.
 */
#include "automation/shared/CMFieldDefinitionCollection.h"

#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

IMPLEMENT_DYNAMIC(CMFieldDefinitionCollection, CSCollection)

RDReportDocument* CMFieldDefinitionCollection::getReportDocument() const
{
    return m_document && m_document->IsKindOf(RUNTIME_CLASS(RDReportDocument))
        ? static_cast<RDReportDocument*>(m_document)
        : nullptr;
}

// Any missing link in the chain, or a field manager of another class, ends in the same E_POINTER
// with the out pointer null.
HRESULT CMFieldDefinitionCollection::reachFields(RDFieldManager*& fields) const
{
    fields = nullptr;
    const RDReportDocument* document = getReportDocument();
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager)))
        fields = static_cast<RDFieldManager*>(manager);
    return fields ? S_OK : E_POINTER;
}

HRESULT CMFieldDefinitionCollection::reachFieldsForChange(RDFieldManager*& fields) const
{
    if (const HRESULT result = reachFields(fields); FAILED(result))
        return result;
    // The field manager is already filled in when access is denied, so callers must test the
    // result and not the pointer.
    return RDFieldDefinitionProxy::acceptsAutomationEdits(m_document) ? S_OK : E_ACCESSDENIED;
}

// Expects an earlier successful reachFieldsForChange, since the document is used without a null
// test.
HRESULT CMFieldDefinitionCollection::finishFieldChange(REFIID iid, int32_t hint) const
{
    RDReportDocument* document = getReportDocument();
    // The history is emptied before views are told. If that fails, the change notice and the
    // modified mark are both skipped.
    if (const HRESULT result = document->cleanUndoStack(iid); FAILED(result))
        return result;
    document->fireChange(nullptr, hint, nullptr);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// Searches in index order and skips empty slots, so with two names differing only in case the
// lower index wins.
RDFieldDefinition* CMFieldDefinitionCollection::findByPlainName(RDFieldManager& fields, const CString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    const int32_t count = countFields(fields);
    for (int32_t index = 0; index < count; ++index) {
        RDFieldDefinition* field = fieldAt(fields, index);
        if (field && field->getName().CompareNoCase(name) == 0)
            return field;
    }
    return nullptr;
}

// There is no way to return an error here, so an unreachable field manager reads as an empty
// collection.
int32_t CMFieldDefinitionCollection::getCount()
{
    RDFieldManager* fields = nullptr;
    return SUCCEEDED(reachFields(fields)) ? countFields(*fields) : 0;
}

// Takes a 1-based position and reports every failure as null; on success the caller owns the
// reference obtained by the query.
IDispatch* CMFieldDefinitionCollection::getItemDispatch(int32_t position)
{
    RDFieldManager* fields = nullptr;
    if (FAILED(reachFields(fields)) || position < 1 || position > countFields(*fields))
        return nullptr;
    RDFieldDefinition* field = fieldAt(*fields, position - 1);
    IDispatch* dispatch = nullptr;
    if (!field || FAILED(queryField(*field, IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CMFieldDefinitionCollection::getCountMember(LONG* count) const
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    RDFieldManager* fields = nullptr;
    // Returns with the count already zeroed, so a failed call does not leave an old number behind.
    if (const HRESULT result = reachFields(fields); FAILED(result))
        return result;
    *count = countFields(*fields);
    return S_OK;
}

HRESULT CMFieldDefinitionCollection::getItemMember(LONG index, void** item) const
{
    const AutomationLock lock;
    if (!item)
        return E_POINTER;
    *item = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFields(fields); FAILED(result))
        return result;
    // With three definitions, 1 to 3 are accepted and become 0 to 2 for fieldAt; 0 and 4 are
    // refused.
    if (index < 1 || index > countFields(*fields))
        return DISP_E_BADINDEX;
    RDFieldDefinition* field = fieldAt(*fields, index - 1);
    // A slot that yields no definition is reported like a bad index, so S_OK is not returned with
    // a null item for it.
    return field ? queryField(*field, getItemIID(), item) : DISP_E_BADINDEX;
}

HRESULT CMFieldDefinitionCollection::getParentMember(IReport** report) const
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    // The manager itself is not used; reaching it proves that the document is a report with a live
    // definition before it is asked for its interface.
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFields(fields); FAILED(result))
        return result;
    return m_document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT CMFieldDefinitionCollection::newEnumMember(IUnknown** enumerator)
{
    const AutomationLock lock;
    return newEnumerator(enumerator);
}

CSCollection* CMFieldDefinitionCollection::finishClone(CMFieldDefinitionCollection* clone)
{
    // The test lets createClone pass the result of a nothrow new straight in.
    if (clone)
        clone->addRefAndLock();
    return clone;
}

HRESULT CMFieldDefinitionCollection::queryField(RDFieldDefinition& field, REFIID iid, void** out)
{
    return field.queryProxyInterface(iid, out);
}

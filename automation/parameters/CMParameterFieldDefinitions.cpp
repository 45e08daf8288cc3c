#include "automation/parameters/CMParameterFieldDefinitions.h"

#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"
#include "automation/shared/FieldValueTypes.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"
#include "typelib/Lumora/IReport.h"

#include <new>

IMPLEMENT_DYNAMIC(CMParameterFieldDefinitions, CSCollection)

namespace {

RDReportDocument* parameterReportDocument(CSDoc* document)
{
    return document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) ? static_cast<RDReportDocument*>(document)
                                                                            : nullptr;
}

HRESULT parameterFieldInterface(RDPromptingVarFieldDefinition& field, IParameterFieldDefinition** out)
{
    return field.queryProxyInterface(IID_IParameterFieldDefinition, reinterpret_cast<void**>(out));
}

HRESULT invalidParameterName()
{
    return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition,
        CMParameterFieldDefinitions::InvalidNameStatus);
}

// The document GetItemByName searches: the sub-document whose subreport
// name `subreportName` gives (without regard to case), else `document`.
RDReportDocument* searchedParameterDocument(RDReportDocument* document, const VARIANT& subreportName)
{
    if (!IsVariantStringLike(subreportName))
        return document;
    const CString wanted = VariantToCString(subreportName);
    for (int32_t index = 0; index < document->getSubDocumentCount(); ++index) {
        RDReportDocument* sub = document->getSubDocument(index);
        if (sub && sub->getSubreportName().CompareNoCase(wanted) == 0)
            return sub;
    }
    return document;
}

// Memory that runs out while a name is copied is E_OUTOFMEMORY, never an
// exception out of a COM method.
template <class Call> HRESULT withoutParameterExceptions(Call call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace

CMParameterFieldDefinitions::CMParameterFieldDefinitions(CSDoc* document) : CSCollection(document)
{
    RDPromptingVarFieldDefinitionProxy::install();
}

void* CMParameterFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IParameterFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IParameterFieldDefinitions*>(&m_xParameterFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

HRESULT CMParameterFieldDefinitions::reachFields(CSDoc* document, RDFieldManager*& fields)
{
    fields = nullptr;
    RDReportDocument* report = parameterReportDocument(document);
    RDReportDefinition* definition = report ? report->getReportDefinition() : nullptr;
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager)))
        fields = static_cast<RDFieldManager*>(manager);
    return fields ? S_OK : E_POINTER;
}

HRESULT CMParameterFieldDefinitions::reachFieldsForChange(RDFieldManager*& fields) const
{
    if (const HRESULT result = reachFields(m_document, fields); FAILED(result))
        return result;
    return parameterReportDocument(m_document)->allowsAutomationChanges() ? S_OK : E_ACCESSDENIED;
}

CSCollection* CMParameterFieldDefinitions::createClone()
{
    auto* clone = new (std::nothrow) CMParameterFieldDefinitions(m_document);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMParameterFieldDefinitions::getCount()
{
    RDFieldManager* fields = nullptr;
    return SUCCEEDED(reachFields(m_document, fields)) ? fields->getNPromptingVarFields(false, false) : 0;
}

IDispatch* CMParameterFieldDefinitions::getItemDispatch(int32_t position)
{
    RDFieldManager* fields = nullptr;
    if (FAILED(reachFields(m_document, fields)))
        return nullptr;
    RDPromptingVarFieldDefinition* field = fields->getPromptingVarField(position - 1, false, false);
    IDispatch* dispatch = nullptr;
    if (!field || FAILED(field->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::get_Item(LONG index,
    IParameterFieldDefinition** field)
{
    AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFields(outer()->m_document, fields); FAILED(result))
        return result;
    if (index < 1 || index > fields->getNPromptingVarFields(false, false))
        return DISP_E_BADINDEX;
    RDPromptingVarFieldDefinition* found = fields->getPromptingVarField(index - 1, false, false);
    return found ? parameterFieldInterface(*found, field) : DISP_E_BADINDEX;
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFields(outer()->m_document, fields); FAILED(result))
        return result;
    *count = fields->getNPromptingVarFields(false, false);
    return S_OK;
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::get_Parent(IReport** report)
{
    AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFields(outer()->m_document, fields); FAILED(result))
        return result;
    return outer()->m_document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::Add(BSTR parameterName, LMFieldValueType valueType,
    IParameterFieldDefinition** field)
{
    AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFieldsForChange(fields); FAILED(result))
        return result;
    return withoutParameterExceptions([&] { return outer()->addField(*fields, parameterName, valueType, field); });
}

HRESULT CMParameterFieldDefinitions::addField(RDFieldManager& fields, BSTR parameterName, LMFieldValueType valueType,
    IParameterFieldDefinition** field)
{
    const CString name(parameterName ? parameterName : u"");
    const int32_t type = FromAutomationFieldValueType(valueType);
    if (name.IsEmpty() || RDPromptingVarFieldDefinition::getValueTypeLength(type) == 0)
        return E_INVALIDARG;
    if (fields.findPromptingVarFieldByName(name))
        return invalidParameterName();
    RDPromptingVarFieldDefinition* added = nullptr;
    if (const uint32_t status = fields.findOrCreatePromptingVarField(name, added, type, CString()))
        return SetAutomationErrorFromStatus(IID_IParameterFieldDefinitions, status);
    RDReportDocument* document = parameterReportDocument(m_document);
    document->fireChange(nullptr, HintParameterFieldAdded, nullptr);
    document->setModified(TRUE, FALSE);
    return parameterFieldInterface(*added, field);
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::Delete(VARIANT index)
{
    AutomationLock lock;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFieldsForChange(fields); FAILED(result))
        return result;
    return withoutParameterExceptions([&] { return outer()->deleteField(*fields, index); });
}

HRESULT CMParameterFieldDefinitions::deleteField(RDFieldManager& fields, const VARIANT& index)
{
    RDPromptingVarFieldDefinition* found = nullptr;
    if (IsVariantIntegerLike(index)) {
        const LONG position = VariantToLong(index);
        if (position < 1 || position > fields.getNPromptingVarFields(false, false))
            return DISP_E_BADINDEX;
        found = fields.getPromptingVarField(position - 1, false, false);
    } else if (IsVariantStringLike(index)) {
        found = fields.findPromptingVarFieldByName(VariantToCString(index));
    }
    if (!found)
        return invalidParameterName();
    if (found->getUseCount() != 0)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, FieldInUseStatus);
    (void)fields.removePromptingVarField(found);
    RDReportDocument* document = parameterReportDocument(m_document);
    document->fireChange(nullptr, HintParameterFieldDeleted, nullptr);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMParameterFieldDefinitions::XParameterFieldDefinitions::GetItemByName(BSTR name, VARIANT subreportName,
    IParameterFieldDefinition** field)
{
    AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDReportDocument* document = parameterReportDocument(outer()->m_document);
    if (!document)
        return E_POINTER;
    return withoutParameterExceptions([&] {
        RDFieldManager* fields = nullptr;
        if (const HRESULT result = reachFields(searchedParameterDocument(document, subreportName), fields);
            FAILED(result))
            return result;
        // Parameters are found by formula name, "?" and the plain name, so a
        // name written with its "?" or its braces finds nothing.
        RDPromptingVarFieldDefinition* found = fields->findPromptingVarFieldByName(CString(name ? name : u""));
        return found ? parameterFieldInterface(*found, field) : invalidParameterName();
    });
}

#include "automation/fielddefinitions/CMSQLExpressionFieldDefinitions.h"

#include "automation/fielddefinitions/RDSQLExpressionFieldDefinitionProxy.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(CMSQLExpressionFieldDefinitions, CMFieldDefinitionCollection)

namespace {

// The collection's messages carry the item interface's IID.
HRESULT invalidExpressionName()
{
    return SetAutomationErrorFromStringId(IID_ISQLExpressionFieldDefinition,
        CMSQLExpressionFieldDefinitions::InvalidNameStatus);
}

RDFieldDefinition* expressionNamed(RDFieldManager& fields, const CString& name)
{
    return fields.findSQLExpressionField(name);
}

} // namespace

CMSQLExpressionFieldDefinitions::CMSQLExpressionFieldDefinitions(CSDoc* document)
    : CMFieldDefinitionCollection(document)
{
    RDSQLExpressionFieldDefinitionProxy::install();
}

void* CMSQLExpressionFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISQLExpressionFieldDefinitions || iid == IID_IDispatch)
        return static_cast<ISQLExpressionFieldDefinitions*>(&m_xSQLExpressionFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMFieldDefinitionCollection::GetInterfaceHook(iid);
}

GUID CMSQLExpressionFieldDefinitions::getItemIID() const
{
    return IID_ISQLExpressionFieldDefinition;
}

int32_t CMSQLExpressionFieldDefinitions::countFields(RDFieldManager& fields) const
{
    return fields.getNSQLExpressionFields();
}

RDFieldDefinition* CMSQLExpressionFieldDefinitions::fieldAt(RDFieldManager& fields, int32_t index) const
{
    return fields.getSQLExpressionField(index);
}

CSCollection* CMSQLExpressionFieldDefinitions::createClone()
{
    return finishClone(new (std::nothrow) CMSQLExpressionFieldDefinitions(m_document));
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    return outer()->newEnumMember(enumerator);
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::get_Item(LONG index,
    ISQLExpressionFieldDefinition** field)
{
    return outer()->getItemMember(index, reinterpret_cast<void**>(field));
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::get_Count(LONG* count)
{
    return outer()->getCountMember(count);
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::get_Parent(IReport** report)
{
    return outer()->getParentMember(report);
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::Add(BSTR name, BSTR text,
    ISQLExpressionFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFieldsForChange(fields); FAILED(result))
        return result;
    return withoutExceptions([&] {
        return outer()->addExpression(*fields, CString(name ? name : u""), CString(text ? text : u""), field);
    });
}

HRESULT CMSQLExpressionFieldDefinitions::addExpression(RDFieldManager& fields, const CString& name,
    const CString& text, ISQLExpressionFieldDefinition** field)
{
    if (name.IsEmpty() || text.IsEmpty())
        return E_INVALIDARG;
    if (fields.findSQLExpressionField(name))
        return invalidExpressionName();
    RDReportDefinition* definition = getReportDocument()->getReportDefinition();
    if (const uint32_t status = RDSQLExpressionFieldDefinition::checkText(definition, text))
        return SetAutomationErrorFromStatus(IID_ISQLExpressionFieldDefinitions, status);
    RDSQLExpressionFieldDefinition* added = nullptr;
    if (const uint32_t status = fields.createSQLExpressionField(name, added))
        return SetAutomationErrorFromStatus(IID_ISQLExpressionFieldDefinitions, status);
    (void)added->setText(text);
    if (const HRESULT result = finishFieldChange(IID_ISQLExpressionFieldDefinitions, HintExpressionAdded);
        FAILED(result))
        return result;
    return added->queryProxyInterface(IID_ISQLExpressionFieldDefinition, reinterpret_cast<void**>(field));
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::Delete(VARIANT index)
{
    const AutomationLock lock;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFieldsForChange(fields); FAILED(result))
        return result;
    return withoutExceptions([&] { return outer()->deleteExpression(*fields, index); });
}

HRESULT CMSQLExpressionFieldDefinitions::deleteExpression(RDFieldManager& fields, const VARIANT& index)
{
    RDFieldDefinition* found = nullptr;
    const HRESULT picked = pickField(fields, index, &expressionNamed, found);
    if (FAILED(picked))
        return picked;
    if (!found)
        return invalidExpressionName();
    if (found->getUseCount() != 0)
        return SetAutomationErrorFromStringId(IID_ISQLExpressionFieldDefinition, FieldInUseStatus);
    (void)fields.removeSQLExpressionField(found);
    return finishFieldChange(IID_ISQLExpressionFieldDefinitions, HintExpressionDeleted);
}

HRESULT CMSQLExpressionFieldDefinitions::XSQLExpressionFieldDefinitions::GetItemByName(BSTR name,
    ISQLExpressionFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFields(fields); FAILED(result))
        return result;
    return withoutExceptions([&] {
        RDFieldDefinition* found = outer()->findByPlainName(*fields, CString(name ? name : u""));
        return found ? found->queryProxyInterface(IID_ISQLExpressionFieldDefinition, reinterpret_cast<void**>(field))
                     : invalidExpressionName();
    });
}

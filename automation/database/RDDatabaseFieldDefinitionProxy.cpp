#include "automation/database/RDDatabaseFieldDefinitionProxy.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "typelib/Lumora/IFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RDDatabaseFieldDefinitionProxy, CSProxy)

RDDatabaseFieldDefinitionProxy::RDDatabaseFieldDefinitionProxy(RDDatabaseFieldDefinition* field) : CSProxy(field) {}

CSProxy* RDDatabaseFieldDefinitionProxy::make(RDDatabaseFieldDefinition* field)
{
    return new (std::nothrow) RDDatabaseFieldDefinitionProxy(field);
}

RDDatabaseFieldDefinition* RDDatabaseFieldDefinitionProxy::getFieldDefinition() const
{
    return static_cast<RDDatabaseFieldDefinition*>(m_modelObject);
}

void* RDDatabaseFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IDatabaseFieldDefinition || iid == IID_IFieldDefinition || iid == IID_IDispatch)
        return static_cast<IDatabaseFieldDefinition*>(&m_xDatabaseFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

HRESULT RDDatabaseFieldDefinitionProxy::returnName(NamePart part, BSTR* out) const
{
    const AutomationLock lock;
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const RDDatabaseFieldDefinition* field = getFieldDefinition();
    if (!field)
        return E_POINTER;
    switch (part) {
    case NamePart::FormulaForm:
        return ReturnBstr(out, field->getFormulaForm());
    case NamePart::FieldName:
        return ReturnBstr(out, field->getFieldName());
    case NamePart::TableAlias:
        return ReturnBstr(out, field->getTableName());
    }
    return E_UNEXPECTED;
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_Name(BSTR* name)
{
    return outer()->returnName(NamePart::FormulaForm, name);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_DatabaseFieldName(BSTR* name)
{
    return outer()->returnName(NamePart::FieldName, name);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_TableAliasName(BSTR* name)
{
    return outer()->returnName(NamePart::TableAlias, name);
}

#include "automation/database/RDDatabaseFieldDefinitionProxy.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDDatabaseFieldDefinitionProxy, RDFieldDefinitionProxy)

RDDatabaseFieldDefinitionProxy::RDDatabaseFieldDefinitionProxy(RDDatabaseFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

CSProxy* RDDatabaseFieldDefinitionProxy::make(RDDatabaseFieldDefinition* field)
{
    return new (std::nothrow) RDDatabaseFieldDefinitionProxy(field);
}

RDDatabaseFieldDefinition* RDDatabaseFieldDefinitionProxy::getDatabaseField() const
{
    return static_cast<RDDatabaseFieldDefinition*>(getFieldDefinition());
}

void* RDDatabaseFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IDatabaseFieldDefinition || iid == IID_IDispatch)
        return static_cast<IDatabaseFieldDefinition*>(&m_xDatabaseFieldDefinition);
    if (iid == IID_IDDatabaseFieldDefinition)
        return static_cast<IDDatabaseFieldDefinition*>(&m_xDesignerDatabaseFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

HRESULT RDDatabaseFieldDefinitionProxy::returnName(NamePart part, BSTR* out) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return readMember([&](RDFieldDefinition&) {
        const RDDatabaseFieldDefinition* field = getDatabaseField();
        switch (part) {
        case NamePart::FieldName:
            return ReturnBstr(out, field->getFieldName());
        case NamePart::TableAlias:
            return ReturnBstr(out, field->getTableName());
        case NamePart::DisplayName:
            return ReturnBstr(out, field->getDatabaseDisplayName(false, false));
        }
        return E_UNEXPECTED;
    });
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmDatabaseField, kind);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IDatabaseFieldDefinition, CurrentRecord);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_DatabaseFieldName(BSTR* name)
{
    return outer()->returnName(NamePart::FieldName, name);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IDatabaseFieldDefinition, PreviousRecord);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IDatabaseFieldDefinition, NextRecord);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_TableAliasName(BSTR* name)
{
    return outer()->returnName(NamePart::TableAlias, name);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDatabaseFieldDefinition::get_DatabaseFieldDisplayName(BSTR* name)
{
    return outer()->returnName(NamePart::DisplayName, name);
}

HRESULT RDDatabaseFieldDefinitionProxy::XDesignerDatabaseFieldDefinition::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDDatabaseFieldDefinitionProxy::XDesignerDatabaseFieldDefinition::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDDatabaseFieldDefinitionProxy::XDesignerDatabaseFieldDefinition::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDDatabaseFieldDefinitionProxy::XDesignerDatabaseFieldDefinition::browseData(LONG hWnd)
{
    return outer()->readMember([&](RDFieldDefinition& field) {
        RDReportDocument* document = outer()->getReportDocument();
        RDDesignerHostInterface* host = document ? document->getDesignerHost() : nullptr;
        if (!host || field.getFormulaName().IsEmpty())
            return S_OK;
        // A field that nothing uses is not read by the data engine.
        field.addUse();
        host->browseFieldValues(parentWindowOf(hWnd), field.getFieldManagerInterface(), &field);
        field.releaseUse();
        return S_OK;
    });
}

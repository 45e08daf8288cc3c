/*
 * Answers COM callers about one special field, read only. The nested interface part forwards each
 * call to the outer proxy; the common members are answered by the base class, and only the special
 * kind is read here, from the field itself. The maker registered by install lets the field class
 * create this proxy.
 */
#include "automation/fielddefinitions/RDSpecialVarFieldDefinitionProxy.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RDSpecialVarFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

CSProxy* makeSpecialFieldProxy(RDSpecialVarFieldDefinition* field)
{
    return new (std::nothrow) RDSpecialVarFieldDefinitionProxy(field);
}

} // namespace

RDSpecialVarFieldDefinitionProxy::RDSpecialVarFieldDefinitionProxy(RDSpecialVarFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

void RDSpecialVarFieldDefinitionProxy::install()
{
    // The local static sets the maker on the first call only; repeated calls find it initialized
    // and do nothing.
    static const bool installed = [] {
        (void)RDSpecialVarFieldDefinition::setProxyMaker(&makeSpecialFieldProxy);
        return true;
    }();
    (void)installed;
}

void* RDSpecialVarFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch is claimed before the base class sees it, so late-bound callers get the special
    // field's members too.
    if (iid == IID_ISpecialVarFieldDefinition || iid == IID_IDispatch)
        return static_cast<ISpecialVarFieldDefinition*>(&m_xSpecialVarFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmSpecialVarField, kind);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_Value(VARIANT* value)
{
    // The three value getters differ only in the record they name: current, previous or next.
    return outer()->getFieldValue(value, IID_ISpecialVarFieldDefinition, CurrentRecord);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_specialVarType(LMSpecialVarType* type)
{
    if (!type)
        return E_POINTER;
    // The cast down is unchecked and rests on the constructor, which takes only special fields.
    // The output is written inside the body alone, so it keeps its old content when readMember
    // does not run the body.
    return outer()->readMember([&](RDFieldDefinition& field) {
        *type = static_cast<LMSpecialVarType>(static_cast<RDSpecialVarFieldDefinition&>(field).getSpecialKind());
        return S_OK;
    });
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISpecialVarFieldDefinition, PreviousRecord);
}

HRESULT RDSpecialVarFieldDefinitionProxy::XSpecialVarFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISpecialVarFieldDefinition, NextRecord);
}

#include "automation/shared/RDFieldDefinitionProxy.h"

#include "fields/definitions/RDFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFieldDefinitionProxy, CSProxy)

namespace {

CSProxy* makeFieldDefinitionProxy(RDFieldDefinition* field)
{
    return new (std::nothrow) RDFieldDefinitionProxy(field);
}

} // namespace

RDFieldDefinitionProxy::RDFieldDefinitionProxy(RDFieldDefinition* field) : CSProxy(field) {}

void RDFieldDefinitionProxy::install()
{
    static const bool installed = [] {
        (void)RDFieldDefinition::setProxyMaker(&makeFieldDefinitionProxy);
        return true;
    }();
    (void)installed;
}

void* RDFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IFieldDefinition || iid == IID_IDispatch)
        return static_cast<IFieldDefinition*>(&m_xFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

RDFieldDefinition* RDFieldDefinitionProxy::getFieldDefinition() const
{
    return dynamic_cast<RDFieldDefinition*>(m_modelObject);
}

/*
 * Links an automation proxy to its model object until detach clears the pointer, after which
 * checkModelObject fails and isDeletable turns true.
 */
#include "foundation/automation/CSProxy.h"

#include "foundation/automation/CSObjectWithProxy.h"

IMPLEMENT_DYNAMIC(CSProxy, CSDualObject)

CSProxy::CSProxy(CSObjectWithProxy* modelObject)
    : m_document(modelObject ? modelObject->getDocument() : nullptr), m_modelObject(modelObject)
{
}

void CSProxy::detach(CSObjectWithProxy* modelObject)
{
    // A call naming another object leaves the link alone.
    if (m_modelObject == modelObject)
        m_modelObject = nullptr;
}

BOOL CSProxy::isDeletable() const
{
    return m_modelObject == nullptr;
}

CSDoc* CSProxy::getDocument() const
{
    return m_document;
}

HRESULT CSProxy::checkModelObject() const
{
    return m_modelObject ? S_OK : E_POINTER;
}

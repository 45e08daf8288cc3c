#include "foundation/automation/CSObjectWithProxy.h"

#include "foundation/automation/CSProxy.h"

IMPLEMENT_DYNAMIC(CSObjectWithProxy, CSObjectWithDependencies)

CSObjectWithProxy::~CSObjectWithProxy()
{
    if (!m_proxy)
        return;
    m_proxy->detach(this);
    // With client references the orphan is deletable now, and its last
    // release deletes it; so does a last release that is running now (its
    // document's end ended this object).
    if (m_proxy->m_dwRef == 0 && !m_proxy->isInFinalRelease())
        delete m_proxy;
    m_proxy = nullptr;
}

CSProxy* CSObjectWithProxy::getProxy()
{
    if (!m_proxy)
        m_proxy = createProxy();
    return m_proxy;
}

HRESULT CSObjectWithProxy::queryProxyInterface(REFIID iid, void** object)
{
    CSProxy* proxy = getProxy();
    if (!proxy) {
        if (object)
            *object = nullptr;
        return E_OUTOFMEMORY;
    }
    return proxy->queryInterfaceAndLock(iid, object);
}

void* CSObjectWithProxy::getProxyInterface(REFIID iid, BOOL addRef)
{
    CSProxy* proxy = getProxy();
    return proxy ? proxy->getInterfaceAndLock(iid, addRef) : nullptr;
}

IDispatch* CSObjectWithProxy::getProxyDispatch(BOOL addRef)
{
    CSProxy* proxy = getProxy();
    return proxy ? proxy->getIDispatch(addRef) : nullptr;
}

CSObjectWithProxy* GetModelObject(IUnknown* object)
{
    CSDualObject* dual = CSDualObject::fromInterface(object);
    if (!dual || !dual->IsKindOf(RUNTIME_CLASS(CSProxy)))
        return nullptr;
    return static_cast<CSProxy*>(dual)->getModelObject();
}

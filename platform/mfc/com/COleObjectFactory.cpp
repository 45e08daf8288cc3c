#include "platform/mfc/com/COleObjectFactory.h"

#include <atomic>
#include <mutex>

namespace {

struct FactoryList {
    std::mutex mutex;
    COleObjectFactory* head = nullptr;
    COleObjectFactory* tail = nullptr;
};

FactoryList& factoryList()
{
    static FactoryList list;
    return list;
}

std::atomic<LONG> lockCount{0};

} // namespace

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance,
    const char16_t* progID)
    : m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_bMultiInstance(multiInstance), m_progID(progID)
{
    m_xClassFactory.m_outer = this;
    FactoryList& list = factoryList();
    std::lock_guard<std::mutex> guard(list.mutex);
    if (list.tail)
        list.tail->m_pNextFactory = this;
    else
        list.head = this;
    list.tail = this;
}

COleObjectFactory::~COleObjectFactory()
{
    FactoryList& list = factoryList();
    std::lock_guard<std::mutex> guard(list.mutex);
    COleObjectFactory* previous = nullptr;
    for (COleObjectFactory* factory = list.head; factory; previous = factory, factory = factory->m_pNextFactory) {
        if (factory != this)
            continue;
        (previous ? previous->m_pNextFactory : list.head) = m_pNextFactory;
        if (list.tail == this)
            list.tail = previous;
        break;
    }
}

COleObjectFactory* COleObjectFactory::first()
{
    return factoryList().head;
}

BOOL COleObjectFactory::Register()
{
    m_bRegistered = TRUE;
    return TRUE;
}

void COleObjectFactory::Revoke()
{
    m_bRegistered = FALSE;
}

BOOL COleObjectFactory::RegisterAll()
{
    BOOL all = TRUE;
    ForEach([&all](COleObjectFactory& factory) {
        if (!factory.Register())
            all = FALSE;
    });
    return all;
}

void COleObjectFactory::RevokeAll()
{
    ForEach([](COleObjectFactory& factory) { factory.Revoke(); });
}

COleObjectFactory* COleObjectFactory::FindRegistered(REFCLSID clsid)
{
    COleObjectFactory* found = nullptr;
    ForEach([&](COleObjectFactory& factory) {
        if (!found && factory.m_bRegistered && factory.m_clsid == clsid)
            found = &factory;
    });
    return found;
}

CCmdTarget* COleObjectFactory::OnCreateObject()
{
    if (!m_pRuntimeClass || !m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)))
        return nullptr;
    return static_cast<CCmdTarget*>(m_pRuntimeClass->CreateObject());
}

HRESULT COleObjectFactory::OnCreatedObject(CCmdTarget*)
{
    return S_OK;
}

void* COleObjectFactory::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IClassFactory)
        return static_cast<IClassFactory*>(&m_xClassFactory);
    return CCmdTarget::GetInterfaceHook(iid);
}

void COleObjectFactory::OnFinalRelease() {}

HRESULT COleObjectFactory::XClassFactory::QueryInterface(REFIID iid, void** object)
{
    return outer()->ExternalQueryInterface(iid, object);
}

ULONG COleObjectFactory::XClassFactory::AddRef()
{
    return outer()->ExternalAddRef();
}

ULONG COleObjectFactory::XClassFactory::Release()
{
    return outer()->ExternalRelease();
}

HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* aggregator, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (aggregator)
        return CLASS_E_NOAGGREGATION;
    CCmdTarget* target = outer()->OnCreateObject();
    if (!target)
        return E_OUTOFMEMORY;
    // A framework object starts with one reference of its own, which the
    // creator drops once the asked interface holds one; the engine's objects
    // start with none.
    const bool holdsOwnReference = target->m_dwRef > 0;
    HRESULT result = outer()->OnCreatedObject(target);
    if (SUCCEEDED(result))
        result = target->ExternalQueryInterface(iid, object);
    if (holdsOwnReference)
        target->InternalRelease();
    else if (FAILED(result))
        delete target;
    return result;
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL lock)
{
    if (lock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    COleObjectFactory* factory = COleObjectFactory::FindRegistered(clsid);
    if (!factory)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->ExternalQueryInterface(iid, object);
}

HRESULT AfxDllCanUnloadNow()
{
    return lockCount.load() == 0 ? S_OK : S_FALSE;
}

void AfxOleLockApp()
{
    lockCount.fetch_add(1);
}

void AfxOleUnlockApp()
{
    // An unbalanced unlock must not make the module look busy for ever.
    LONG current = lockCount.load();
    while (current > 0 && !lockCount.compare_exchange_weak(current, current - 1)) {
    }
}

LONG AfxOleGetLockCount()
{
    return lockCount.load();
}

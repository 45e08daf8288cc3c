#pragma once
// The framework's class factory: one static object per creatable class
// (class id, run-time class, ProgID) in a process-wide list. Once
// activated (Register, RegisterAll) it answers IClassFactory, creating a
// new object of its run-time class for every request. The module counts
// its live objects and server locks, so that a host unloads it only when
// nothing of it is in use.
#include "platform/com/ClassFactory.h"
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/mfc/core/CString.h"

class COleObjectFactory : public CCmdTarget {
    DECLARE_DYNAMIC(COleObjectFactory)
public:
    // `runtimeClass` must create a CCmdTarget. With `multiInstance` false
    // one class object serves every creation request.
    COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance, const char16_t* progID);
    ~COleObjectFactory() override;

    REFCLSID GetClassID() const { return m_clsid; }
    const CRuntimeClass* GetObjectClass() const { return m_pRuntimeClass; }
    const CString& GetProgID() const { return m_progID; }
    BOOL IsMultiInstance() const { return m_bMultiInstance; }

    // Activation: only an activated factory hands out its class object.
    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_bRegistered; }
    // Activates, or revokes, every factory of the process.
    static BOOL RegisterAll();
    static void RevokeAll();

    // The activated factory of `clsid`, or null.
    static COleObjectFactory* FindRegistered(REFCLSID clsid);
    // Every factory constructed and not yet destroyed, in construction order.
    // Factories are static objects, so the list changes only while the
    // program starts and ends, when no walk runs.
    template <typename Visit>
    static void ForEach(Visit visit)
    {
        for (COleObjectFactory* factory = first(); factory; factory = factory->m_pNextFactory)
            visit(*factory);
    }

    // A new object of the run-time class, null when it cannot be made.
    virtual CCmdTarget* OnCreateObject();
    // Whether the new object may go to the creator: a failure is the
    // creation's result, and the object is let go. The base accepts every
    // object.
    virtual HRESULT OnCreatedObject(CCmdTarget* object);

protected:
    void* GetInterfaceHook(REFIID iid) override;
    // The factories are static objects: their last release deletes nothing.
    void OnFinalRelease() override;

private:
    struct XClassFactory final : IClassFactory {
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
        HRESULT LockServer(BOOL lock) override;
        COleObjectFactory* outer() const { return m_outer; }
        COleObjectFactory* m_outer = nullptr;
    };

    static COleObjectFactory* first();

    CLSID m_clsid;
    const CRuntimeClass* m_pRuntimeClass;
    BOOL m_bMultiInstance;
    CString m_progID;
    BOOL m_bRegistered = FALSE;
    COleObjectFactory* m_pNextFactory = nullptr;
    XClassFactory m_xClassFactory;
};

// The class object of `clsid` from the activated factories, queried for
// `iid`; CLASS_E_CLASSNOTAVAILABLE when none serves it.
HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
// S_OK when no object of the module is alive and no server lock is held,
// else S_FALSE.
HRESULT AfxDllCanUnloadNow();

// The module's count of live objects and server locks.
void AfxOleLockApp();
void AfxOleUnlockApp();
LONG AfxOleGetLockCount();

// Holds one count of AfxOleLockApp for its life: a member of each class
// whose objects a host creates, so that a live object keeps the module.
class COleAppLock {
public:
    COleAppLock() { AfxOleLockApp(); }
    ~COleAppLock() { AfxOleUnlockApp(); }
    COleAppLock(const COleAppLock&) = delete;
    COleAppLock& operator=(const COleAppLock&) = delete;
};

// Inside a class: its factory and class id.
#define DECLARE_OLECREATE(class_name) \
public: \
    static COleObjectFactory factory; \
    static const CLSID guid;

// At file scope, beside IMPLEMENT_DYNCREATE: the class's factory with its
// ProgID and class id, one class object for every request.
#define IMPLEMENT_OLECREATE(class_name, progid, clsid) \
    [[maybe_unused]] const CLSID class_name::guid = clsid; \
    COleObjectFactory class_name::factory(clsid, RUNTIME_CLASS(class_name), FALSE, progid);

#pragma once
// A model object that clients reach through an automation proxy. The proxy
// is made the first time it is asked for and kept while the model object
// lives; the model object holds no reference on it. When the model object
// goes while a client still holds the proxy, the proxy stays as an orphan
// whose methods refuse to work, and its last release deletes it.
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/com/IDispatch.h"

class CSDoc;
class CSProxy;

class CSObjectWithProxy : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(CSObjectWithProxy)
public:
    // Detaches the proxy: deleted at once when no client holds it, else
    // left as an orphan.
    ~CSObjectWithProxy() override;

    // The document the object belongs to.
    virtual CSDoc* getDocument() const = 0;
    // A new proxy of the object's class, or null.
    virtual CSProxy* createProxy() = 0;

    // The proxy, made on the first call; null when it cannot be made (the
    // next call tries again).
    CSProxy* getProxy();
    // The proxy's interface `iid` with a locking reference; E_OUTOFMEMORY
    // without a proxy.
    HRESULT queryProxyInterface(REFIID iid, void** object);
    // The proxy's interface `iid` (a locking reference when `addRef`); null
    // without a proxy or without that interface.
    void* getProxyInterface(REFIID iid, BOOL addRef);
    IDispatch* getProxyDispatch(BOOL addRef);
    // Whether a proxy was made already; never makes one.
    bool hasProxy() const { return m_proxy != nullptr; }

protected:
    CSObjectWithProxy() = default;

private:
    CSProxy* m_proxy = nullptr;
};

// The model object behind an interface a client passes back: the proxy's
// model object when the interface is one of an engine proxy, else null
// (also for an orphan). Callers check the object's class before using it.
CSObjectWithProxy* GetModelObject(IUnknown* object);

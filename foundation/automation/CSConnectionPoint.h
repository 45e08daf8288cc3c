#pragma once
// A connection point: the clients' sinks of one event interface of an
// automation object or a document. Every reference a client holds on the
// point also holds the point's owner.
#include "platform/com/ConnectionPoints.h"
#include "platform/mfc/collections/AfxPosition.h"
#include "platform/mfc/com/CCmdTarget.h"

#include <memory>
#include <vector>

class CSCOMObject;
class CSDoc;

class CSConnectionPoint : public CCmdTarget {
    DECLARE_DYNAMIC(CSConnectionPoint)
public:
    // The owner is not owned; null leaves the point without one.
    explicit CSConnectionPoint(CSCOMObject* owner);
    explicit CSConnectionPoint(CSDoc* owner);
    // Releases every connected sink.
    ~CSConnectionPoint() override;

    // The owner's IConnectionPointContainer with a reference; null when it
    // has none.
    virtual IConnectionPointContainer* GetContainer();
    // The event interface.
    virtual GUID GetIID() const = 0;
    // Told TRUE when a client connected, FALSE when one left; the base does
    // nothing.
    virtual void OnAdvise(BOOL connected);
    // The largest number of connections, -1 for no limit (the base).
    virtual int32_t GetMaxConnections() const;
    // Asks `sink` for the GetIID interface; the found interface carries a
    // reference.
    virtual HRESULT QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface);

    // The walk over the connected sinks with which event sources fire: the
    // first slot, then the array in order. Null at the end.
    POSITION getStartPosition() const;
    // The sink at `position` (no reference added); `position` moves on.
    IUnknown* getNextConnection(POSITION& position) const;

    // The sink that Advise gave `cookie` (no reference added); null when no
    // connected sink has it.
    IUnknown* findConnection(DWORD cookie) const;

    int32_t getConnectionCount() const;
    // The point's IConnectionPoint part.
    IConnectionPoint* getConnectionPoint() { return &m_xConnPt; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // A sink and the cookie that names it to Unadvise. Cookies come from a
    // counter of the point: a pointer's value does not fit 32 bits here.
    struct Connection {
        IUnknown* sink = nullptr;
        DWORD cookie = 0;
    };

    struct XConnPt final : IConnectionPoint, CInterfacePart<CSConnectionPoint> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetConnectionInterface(IID* iid) override;
        HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
        HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
        HRESULT Unadvise(DWORD cookie) override;
        HRESULT EnumConnections(IEnumConnections** connections) override;
    };

    HRESULT advise(IUnknown* sink, DWORD* cookie);
    HRESULT unadvise(DWORD cookie);
    bool addConnection(const Connection& connection);
    bool isCookieInUse(DWORD cookie) const;
    DWORD nextCookie();
    // The owner's side of the point: the owner as a command target (null
    // without one), and the reference a client's reference on the point
    // holds on it. Defined beside the document, in
    // foundation/document/AutomationObjectDocument.cpp.
    CCmdTarget* ownerTarget() const;
    void addOwnerReference();
    // Takes the owners as read before the point's own release, which may
    // delete the point.
    static void releaseOwnerReference(CSCOMObject* ownerObject, CSDoc* ownerDocument);

    Connection m_first;
    // Made when a second connection comes while the first slot is taken;
    // kept, even empty, once made.
    std::unique_ptr<std::vector<Connection>> m_further;
    CSCOMObject* m_ownerObject = nullptr;
    CSDoc* m_ownerDocument = nullptr;
    DWORD m_lastCookie = 0;
    XConnPt m_xConnPt{this};
};

/*
 * Keeps the sinks that clients connect to one event interface and lets event sources walk them.
 * Client calls arrive at the nested COM part, which passes Advise and Unadvise to the outer point;
 * there a sink is asked for the event interface, given a cookie and stored. Storage is a single
 * slot plus an array made on demand, and counting, walking, lookup and removal look at both. A
 * stored sink carries one reference, dropped by unadvise or the destructor. The part's AddRef and
 * Release also move the owner's count, so the two must stay paired.
 */
#include "foundation/automation/CSConnectionPoint.h"

#include "foundation/automation/CSCOMObject.h"

#include <new>

IMPLEMENT_DYNAMIC(CSConnectionPoint, CCmdTarget)

namespace {

// Positions of the walk: 1 is the first slot, 2 + i entry i of the array.
POSITION toPosition(size_t index)
{
    // The added 1 keeps index 0 apart from the null POSITION that ends a walk: index 0 becomes 1,
    // index 2 becomes 3.
    return reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1));
}

size_t fromPosition(POSITION position)
{
    // Needs a non-null position: for null the subtraction would wrap to the largest size_t, which
    // is why getNextConnection tests for null first.
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(position)) - 1;
}

} // namespace

CSConnectionPoint::CSConnectionPoint(CSCOMObject* owner) : m_ownerObject(owner) {}

CSConnectionPoint::CSConnectionPoint(CSDoc* owner) : m_ownerDocument(owner) {}

CSConnectionPoint::~CSConnectionPoint()
{
    // Slot and array are emptied before their sinks are released, so a sink that calls back from
    // its Release finds no connection here.
    if (IUnknown* sink = m_first.sink) {
        m_first = {};
        sink->Release();
    }
    if (m_further) {
        std::vector<Connection> connections;
        connections.swap(*m_further);
        for (const Connection& connection : connections)
            connection.sink->Release();
    }
}

IConnectionPointContainer* CSConnectionPoint::GetContainer()
{
    CCmdTarget* owner = ownerTarget();
    if (!owner)
        return nullptr;
    auto* container = static_cast<IConnectionPointContainer*>(owner->GetInterface(IID_IConnectionPointContainer));
    // The pointer from GetInterface carries no reference yet, and the caller is promised one.
    if (container)
        container->AddRef();
    return container;
}

void CSConnectionPoint::OnAdvise(BOOL) {}

int32_t CSConnectionPoint::GetMaxConnections() const
{
    return -1;
}

HRESULT CSConnectionPoint::QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface)
{
    return sink->QueryInterface(GetIID(), reinterpret_cast<void**>(sinkInterface));
}

int32_t CSConnectionPoint::getConnectionCount() const
{
    const size_t further = m_further ? m_further->size() : 0;
    return static_cast<int32_t>(further) + (m_first.sink ? 1 : 0);
}

POSITION CSConnectionPoint::getStartPosition() const
{
    if (m_first.sink)
        return toPosition(0);
    if (m_further && !m_further->empty())
        return toPosition(1);
    return nullptr;
}

IUnknown* CSConnectionPoint::getNextConnection(POSITION& position) const
{
    if (!position)
        return nullptr;
    const size_t index = fromPosition(position);
    const size_t further = m_further ? m_further->size() : 0;
    IUnknown* sink = nullptr;
    if (index == 0)
        sink = m_first.sink;
    else if (index - 1 < further)
        sink = (*m_further)[index - 1].sink;
    // When sinks left since the position was taken, its entry may be gone:
    // null comes back and the walk goes on with what is still there.
    const size_t next = index + 1;
    // With the slot taken and two array entries the positions run 1, 2, 3, then null: at index 2
    // entry 1 is read, next becomes 3, and 3 - 1 is not below 2.
    position = next - 1 < further ? toPosition(next) : nullptr;
    return sink;
}

IUnknown* CSConnectionPoint::findConnection(DWORD cookie) const
{
    if (cookie == 0)
        return nullptr;
    if (m_first.sink && m_first.cookie == cookie)
        return m_first.sink;
    if (m_further) {
        for (const Connection& connection : *m_further) {
            if (connection.sink && connection.cookie == cookie)
                return connection.sink;
        }
    }
    return nullptr;
}

bool CSConnectionPoint::isCookieInUse(DWORD cookie) const
{
    if (m_first.sink && m_first.cookie == cookie)
        return true;
    if (m_further) {
        for (const Connection& connection : *m_further) {
            if (connection.cookie == cookie)
                return true;
        }
    }
    return false;
}

// The counter starts at 0, so the first cookie is 1. A number is used up even when addConnection
// then fails.
DWORD CSConnectionPoint::nextCookie()
{
    // 0 is never a cookie; after the counter wraps, the cookies still in
    // use are stepped over.
    do
        ++m_lastCookie;
    while (m_lastCookie == 0 || isCookieInUse(m_lastCookie));
    return m_lastCookie;
}

// Sink A goes into the slot; when B comes, the array is made, A moves into it and B follows. After
// both have left, the array is empty and C takes the slot again; D then goes into the existing
// array while C stays where it is.
bool CSConnectionPoint::addConnection(const Connection& connection)
{
    const bool furtherEmpty = !m_further || m_further->empty();
    if (!m_first.sink && furtherEmpty) {
        m_first = connection;
        return true;
    }
    try {
        if (!m_further) {
            m_further = std::make_unique<std::vector<Connection>>();
            // The first slot is used only while there is no array.
            if (m_first.sink) {
                m_further->push_back(m_first);
                // The array entry has taken over the slot's reference; a sink left in both places
                // would be walked and released twice.
                m_first = {};
            }
        }
        m_further->push_back(connection);
    } catch (const std::bad_alloc&) {
        // Earlier connections survive a failed allocation, because the slot is cleared only once
        // its sink is in the array.
        return false;
    }
    return true;
}

// The cookie is set to 0 first, so each failure with a valid `cookie` leaves the caller holding a
// number that names no connection.
HRESULT CSConnectionPoint::advise(IUnknown* sink, DWORD* cookie)
{
    if (cookie)
        *cookie = 0;
    if (!sink || !cookie)
        return E_POINTER;
    const int32_t limit = GetMaxConnections();
    // A negative limit means none. With a limit of 1 and one sink connected, 1 >= 1 refuses the
    // next.
    if (limit >= 0 && getConnectionCount() >= limit)
        return CONNECT_E_ADVISELIMIT;
    IUnknown* sinkInterface = nullptr;
    if (FAILED(QuerySinkInterface(sink, &sinkInterface)) || !sinkInterface)
        return E_NOINTERFACE;
    const Connection connection{sinkInterface, nextCookie()};
    if (!addConnection(connection)) {
        // Nothing stored the interface, so the reference from QuerySinkInterface is given back
        // here; on success the connection keeps it.
        sinkInterface->Release();
        return E_OUTOFMEMORY;
    }
    // The sink is stored by now, so an override that asks for the connection count sees it
    // included.
    OnAdvise(TRUE);
    *cookie = connection.cookie;
    return S_OK;
}

// Cookie 0 matches nothing, and an unknown or already removed cookie gives CONNECT_E_NOCONNECTION
// without a call to OnAdvise.
HRESULT CSConnectionPoint::unadvise(DWORD cookie)
{
    IUnknown* sink = nullptr;
    if (cookie != 0 && m_first.sink && m_first.cookie == cookie) {
        sink = m_first.sink;
        m_first = {};
    } else if (cookie != 0 && m_further) {
        for (auto entry = m_further->begin(); entry != m_further->end(); ++entry) {
            if (entry->cookie == cookie) {
                sink = entry->sink;
                m_further->erase(entry);
                // The erase made `entry` invalid, so the loop must not step on; cookies in use are
                // unique, so no second match is lost.
                break;
            }
        }
    }
    if (!sink)
        return CONNECT_E_NOCONNECTION;
    // Taken out before the release, which may call back into this point.
    sink->Release();
    OnAdvise(FALSE);
    return S_OK;
}

void* CSConnectionPoint::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint)
        return static_cast<IConnectionPoint*>(&m_xConnPt);
    return CCmdTarget::GetInterfaceHook(iid);
}

HRESULT CSConnectionPoint::XConnPt::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        // Goes through the part's own AddRef, so that the owner gets its matching reference too.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CSConnectionPoint::XConnPt::AddRef()
{
    const ULONG count = static_cast<ULONG>(InterlockedIncrement(&outer()->m_dwRef));
    outer()->addOwnerReference();
    return count;
}

ULONG CSConnectionPoint::XConnPt::Release()
{
    // Both owner pointers are read before the point may go away.
    CSCOMObject* ownerObject = outer()->m_ownerObject;
    CSDoc* ownerDocument = outer()->m_ownerDocument;
    const ULONG count = outer()->ExternalRelease();
    // The owner is released last and through a static method, since `outer()` may no longer exist
    // after ExternalRelease.
    releaseOwnerReference(ownerObject, ownerDocument);
    return count;
}

HRESULT CSConnectionPoint::XConnPt::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = outer()->GetIID();
    return S_OK;
}

HRESULT CSConnectionPoint::XConnPt::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = outer()->GetContainer();
    // Fails when the point has no owner or the owner does not offer IConnectionPointContainer.
    return *container ? S_OK : E_FAIL;
}

HRESULT CSConnectionPoint::XConnPt::Advise(IUnknown* sink, DWORD* cookie)
{
    return outer()->advise(sink, cookie);
}

HRESULT CSConnectionPoint::XConnPt::Unadvise(DWORD cookie)
{
    return outer()->unadvise(cookie);
}

HRESULT CSConnectionPoint::XConnPt::EnumConnections(IEnumConnections** connections)
{
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

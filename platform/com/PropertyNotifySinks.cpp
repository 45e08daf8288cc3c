/*
 * Keeps a list of sinks under cookies and tells them of property changes. advise stores the
 * reference its QueryInterface obtained, unadvise and the destructor give it back, and fireChanged
 * walks a copy of the list.
 */
#include "platform/com/PropertyNotifySinks.h"

#include <new>

PropertyNotifySinks::~PropertyNotifySinks()
{
    for (const Connection& connection : m_connections)
        connection.sink->Release();
}

HRESULT PropertyNotifySinks::advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    IPropertyNotifySink* notifySink = nullptr;
    if (FAILED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&notifySink))) || !notifySink)
        return CONNECT_E_CANNOTCONNECT;
    try {
        // Counting up before use makes the first cookie 1, apart from the 0 written on failure.
        m_connections.push_back({notifySink, ++m_lastCookie});
    } catch (const std::bad_alloc&) {
        notifySink->Release();
        return E_OUTOFMEMORY;
    }
    *cookie = m_lastCookie;
    return S_OK;
}

HRESULT PropertyNotifySinks::unadvise(DWORD cookie)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->cookie != cookie)
            continue;
        IPropertyNotifySink* sink = it->sink;
        // Erased before Release, as a sink's last release may run code that comes back to this
        // list.
        m_connections.erase(it);
        sink->Release();
        return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
}

void PropertyNotifySinks::fireChanged(DISPID dispid)
{
    std::vector<Connection> told;
    try {
        told = m_connections;
    } catch (const std::bad_alloc&) {
        // Without memory for the walk nobody hears of the change.
        return;
    }
    // All references come before the first call: one sink may unadvise a later one, which is still
    // told.
    for (const Connection& connection : told)
        connection.sink->AddRef();
    for (const Connection& connection : told) {
        (void)connection.sink->OnChanged(dispid);
        connection.sink->Release();
    }
}

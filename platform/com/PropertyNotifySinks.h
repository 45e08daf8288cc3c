#pragma once
// The IPropertyNotifySink connections of a platform object (an OLE font):
// advised sinks, each held with a reference under the cookie that names it,
// told in advise order that a property changed.
#include "platform/com/ConnectionPoints.h"
#include "platform/com/IPropertyNotifySink.h"

#include <vector>

class PropertyNotifySinks {
public:
    PropertyNotifySinks() = default;
    PropertyNotifySinks(const PropertyNotifySinks&) = delete;
    PropertyNotifySinks& operator=(const PropertyNotifySinks&) = delete;
    // Releases every sink.
    ~PropertyNotifySinks();

    // E_POINTER without a sink or cookie; CONNECT_E_CANNOTCONNECT for a sink
    // without IPropertyNotifySink; E_OUTOFMEMORY when it cannot be kept.
    HRESULT advise(IUnknown* sink, DWORD* cookie);
    // CONNECT_E_NOCONNECTION for a cookie no sink has.
    HRESULT unadvise(DWORD cookie);
    // Every sink's OnChanged(dispid), in advise order; each sink is held
    // while it answers, as it may unadvise itself.
    void fireChanged(DISPID dispid);

private:
    struct Connection {
        IPropertyNotifySink* sink;
        DWORD cookie;
    };
    std::vector<Connection> m_connections;
    DWORD m_lastCookie = 0;
};

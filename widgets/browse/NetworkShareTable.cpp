/*
 * Keeps the installed share host and falls back to a static one with an empty table. The setter
 * reads the old host through the getter, so it never returns null.
 */
#include "widgets/browse/NetworkShareTable.h"

namespace {

class EmptyNetworkShareHost : public INetworkShareHost {
public:
    NetworkShareTable shareTable() const override { return {}; }
};

INetworkShareHost* installedShareHost = nullptr;

} // namespace

INetworkShareHost* SetNetworkShareHost(INetworkShareHost* host)
{
    INetworkShareHost* previous = GetNetworkShareHost();
    installedShareHost = host;
    return previous;
}

INetworkShareHost* GetNetworkShareHost()
{
    static EmptyNetworkShareHost emptyHost;
    return installedShareHost ? installedShareHost : &emptyHost;
}

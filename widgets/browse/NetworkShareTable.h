#pragma once
// What the network path conversion knows of this computer: its name, the
// folders it shares and the drive letters mapped to network connections.
// The host fills it (this platform enumerates neither shares nor mapped
// drives, so the default host's table is empty and every drive path counts
// as local); tests install a table of their own.
#include <string>
#include <vector>

// One share of this computer: its net name and the local folder it shares.
struct NetworkShare {
    std::u16string netName;
    std::u16string path;
};

// A drive letter connected to a network folder ("X" to "\\server\reports").
struct DriveConnection {
    char16_t letter;
    std::u16string remoteName;
};

struct NetworkShareTable {
    // At most 15 characters, as the system keeps it; empty when unknown.
    std::u16string computerName;
    // In the order the system enumerates them.
    std::vector<NetworkShare> shares;
    std::vector<DriveConnection> connections;
};

class INetworkShareHost {
public:
    virtual ~INetworkShareHost() = default;
    // The table as it stands now; asked anew for every conversion.
    virtual NetworkShareTable shareTable() const = 0;
};

// Installs the host's table (null restores the empty default) and returns
// the previous host; it must stay alive while installed.
INetworkShareHost* SetNetworkShareHost(INetworkShareHost* host);
INetworkShareHost* GetNetworkShareHost();

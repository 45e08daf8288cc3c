/*
 * Prints the saved connections, either the history or the favorites. Both are loaded as children
 * of one temporary parent item, so a single loop prints either list, masking secret values on the
 * way.
 */
#include "tools/lumora/data/ConnectionCommands.h"

#include "database/explorer/DbItem.h"
#include "database/explorer/PersistentConnection.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>

namespace {

// One line a connection: its name, then its properties as NAME=VALUE, tab
// separated; a secret's value (a file written by hand may hold one) is
// masked.
int listConnections(bool favorites)
{
    // Not used by name; it exists for as long as the connections are read and printed.
    const ReportHost host;
    DbItem parent(0);
    const bool loaded = favorites ? LoadFavoriteConnections(parent) : LoadConnectionHistory(parent);
    if (!loaded) {
        ReportFailureText("the saved connections could not be read", 14594);
        return 1;
    }
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* item = nullptr;
        // A position that gives no item is skipped, and the listing goes on.
        if (!parent.getChildAt(i, item))
            continue;
        std::string line = TerminalSafe(item->getName().view());
        for (const auto& [name, value] : item->getProperties()) {
            line += '\t';
            line += TerminalSafe(name.view());
            line += '=';
            // The mask has a fixed width, so it does not tell the secret's length. A secret
            // without a value prints as "NAME=", which shows that none is stored.
            line += PersistentConnection::isSecretProperty(name, value, 0) && !value.IsEmpty()
                ? "********"
                : TerminalSafe(value.view());
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace

const std::vector<HostCommand>& ConnectionCommands()
{
    static const std::vector<HostCommand> commands = {
        {"connections", "", {{"--favorites"}},
            "Print the saved connections of the database explorer, one a line: the history of the five data sources "
            "used last, most recent first, or with --favorites the favorites by name; each with its properties as "
            "NAME=VALUE, tab-separated. They are kept in $XDG_CONFIG_HOME/lumora/connections (private to the "
            "user); no password is ever saved there.",
            [](const CommandArguments& arguments) { return listConnections(arguments.has("--favorites")); }},
    };
    return commands;
}

#pragma once
// The process-wide registry of the engine connections that reports have
// opened: one owned copy of each, with a busy count, a last-use time and
// the reports that use it. A connection shared by several reports stays
// open until the last of them releases it; one nobody uses any more may be
// kept open for a while and is logged off once it has been idle long
// enough. Used only on the library's apartment thread.
#include "database/lists/DBDefinitionLists.h"

#include <cstdint>
#include <map>
#include <vector>

struct IQEConnection;
class DBDatabaseConnection;
class DBDataInterface;

struct BusyEntry {
    // Current readers through the connection; never below 0.
    int32_t busyCount = 0;
    // Tick count when the entry was made, touched, or busyCount last fell
    // to 0.
    uint32_t lastReleaseTick = 0;
    // The reports (data interfaces) that registered the connection; a null
    // owner counts as one user of its own.
    std::vector<const DBDataInterface*> users;
};

class DBConnectionRegistry {
public:
    using TickSource = uint32_t (*)();

    static DBConnectionRegistry& instance();

    // Registers the connection for its owner: touched when it is already
    // there, otherwise a copy is kept with a new entry. 14594 when the copy
    // cannot be made.
    [[nodiscard]] uint32_t registerConnection(const DBDatabaseConnection& connection);
    // Busy count up, or down (not below 0; the time noted when it reaches 0).
    // Nothing for a connection that is not registered.
    void markBusy(IQEConnection* connection, bool busy);
    void touch(IQEConnection* connection);
    // Registered, not busy, and unused for at least `minutes` (unsigned tick
    // arithmetic, so a wrapped tick count still measures right).
    bool isIdleFor(IQEConnection* connection, uint32_t minutes) const;
    // The entry of a registered connection, null otherwise.
    const BusyEntry* findEntry(IQEConnection* connection) const;
    bool isRegistered(IQEConnection* connection) const { return findEntry(connection) != nullptr; }
    int32_t getRegisteredCount() const { return m_connections.getSize(); }

    // The connection's owner stops using it. When that was the last user
    // and the connection is not busy, it is logged off (secrets cleared) and
    // dropped, unless `keepOpen`: it then stays registered, idle from now.
    [[nodiscard]] uint32_t releaseConnection(const DBDatabaseConnection& connection, bool keepOpen);
    // `owner` goes: it uses none of the connections any more. Each that no
    // one else uses and that is not busy is logged off (secrets cleared)
    // and dropped; the first failing log-off's code.
    [[nodiscard]] uint32_t releaseOwner(const DBDataInterface* owner);
    // Logs off and drops every registered connection that nobody uses and
    // that has been idle for `minutes`; the first failing log-off's code
    // (the others are still logged off).
    [[nodiscard]] uint32_t logOffIdleConnections(uint32_t minutes);
    // Drops every entry without logging anything off (end of the process).
    void clear();

    // The clock of the registry; null restores the system's tick count.
    // Returns the previous source.
    TickSource setTickSource(TickSource source);

private:
    // Only the process's database record holds one.
    friend class DatabaseGlobals;
    DBConnectionRegistry() = default;
    uint32_t now() const;
    int32_t indexOf(IQEConnection* connection) const;
    uint32_t logOffAndDrop(int32_t index);

    DBDatabaseConnectionList m_connections;
    std::map<uintptr_t, BusyEntry> m_busy;
    TickSource m_tickSource = nullptr;
};

/*
 * Keeps one shared copy of each engine connection in a list, and beside it a map of use records
 * keyed by the address of the held engine object. Lookups go through indexOf, which compares COM
 * identity, and then use the stored pointer as the map key. Registering adds an owner, releasing
 * removes one, and a connection is logged off when it has no owner left and is not busy. List and
 * map must change together: an entry is made with its connection and erased with it.
 */
#include "database/connections/DBConnectionRegistry.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DatabaseGlobals.h"
#include "database/engine/QEObjectIdentity.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace {

uint32_t systemTicks()
{
    // Cut to 32 bits, the count wraps after about 49.7 days; the steady clock is not moved by
    // changes of the system time.
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uintptr_t keyOf(IQEConnection* connection)
{
    return reinterpret_cast<uintptr_t>(connection);
}

} // namespace

DBConnectionRegistry& DBConnectionRegistry::instance()
{
    return GetDatabaseGlobals().connections();
}

uint32_t DBConnectionRegistry::now() const
{
    return m_tickSource ? m_tickSource() : systemTicks();
}

DBConnectionRegistry::TickSource DBConnectionRegistry::setTickSource(TickSource source)
{
    TickSource previous = m_tickSource;
    m_tickSource = source;
    return previous;
}

int32_t DBConnectionRegistry::indexOf(IQEConnection* connection) const
{
    for (int32_t index = 0; index < m_connections.getSize(); ++index)
        if (SameCOMObject(m_connections.getConnection(index)->get(), connection))
            return index;
    return -1;
}

uint32_t DBConnectionRegistry::registerConnection(const DBDatabaseConnection& connection)
{
    if (!connection.hasConnection())
        return ReportError(Status::NotSupported);
    const int32_t index = indexOf(connection.get());
    // The key is the pointer already held, not the caller's, as two interface pointers may differ
    // and still belong to one COM object.
    IQEConnection* held = index >= 0 ? m_connections.getConnection(index)->get() : connection.get();
    if (index < 0) {
        // The list owns the copy once add succeeds; until then it has to be freed here.
        auto* copy = new (std::nothrow) DBDatabaseConnection(connection);
        if (!copy || !m_connections.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    // An existing entry keeps its busy count and owners: a second report makes the owners go from
    // 1 to 2 and only renews the time.
    auto [entry, made] = m_busy.try_emplace(keyOf(held));
    entry->second.lastReleaseTick = now();
    std::vector<const DBDataInterface*>& users = entry->second.users;
    if (std::find(users.begin(), users.end(), connection.getOwner()) == users.end())
        users.push_back(connection.getOwner());
    return Status::Ok;
}

const BusyEntry* DBConnectionRegistry::findEntry(IQEConnection* connection) const
{
    const int32_t index = indexOf(connection);
    if (index < 0)
        return nullptr;
    const auto found = m_busy.find(keyOf(m_connections.getConnection(index)->get()));
    return found == m_busy.end() ? nullptr : &found->second;
}

void DBConnectionRegistry::markBusy(IQEConnection* connection, bool busy)
{
    // findEntry is const for the readers' sake; the entry itself lives in the non-const m_busy, so
    // it may be changed here.
    auto* entry = const_cast<BusyEntry*>(findEntry(connection));
    if (!entry)
        return;
    if (busy) {
        ++entry->busyCount;
    } else if (entry->busyCount != 0) {
        if (--entry->busyCount == 0)
            entry->lastReleaseTick = now();
    }
}

void DBConnectionRegistry::touch(IQEConnection* connection)
{
    if (auto* entry = const_cast<BusyEntry*>(findEntry(connection)))
        entry->lastReleaseTick = now();
}

bool DBConnectionRegistry::isIdleFor(IQEConnection* connection, uint32_t minutes) const
{
    const BusyEntry* entry = findEntry(connection);
    // Example with wrapping: released at 4294967000 and asked at 500, the difference is 796 ms,
    // well below the 60000 of one minute.
    return entry && entry->busyCount <= 0 && now() - entry->lastReleaseTick >= minutes * 60000u;
}

uint32_t DBConnectionRegistry::logOffAndDrop(int32_t index)
{
    DBDatabaseConnection* connection = m_connections.getConnection(index);
    const uint32_t status = connection->logOff(true);
    // The key is read from the connection, so this must come before deleteAt removes it. The entry
    // goes even when the log-off failed.
    m_busy.erase(keyOf(connection->get()));
    m_connections.deleteAt(index);
    return status;
}

uint32_t DBConnectionRegistry::releaseConnection(const DBDatabaseConnection& connection, bool keepOpen)
{
    const int32_t index = indexOf(connection.get());
    if (index < 0)
        return Status::Ok;
    BusyEntry& entry = m_busy[keyOf(m_connections.getConnection(index)->get())];
    std::erase(entry.users, connection.getOwner());
    if (!entry.users.empty())
        return Status::Ok;
    // A busy connection stays registered without owners; logOffIdleConnections can drop it later,
    // once its readers are done and the time has passed.
    if (keepOpen || entry.busyCount > 0) {
        entry.lastReleaseTick = now();
        return Status::Ok;
    }
    return logOffAndDrop(index);
}

uint32_t DBConnectionRegistry::releaseOwner(const DBDataInterface* owner)
{
    uint32_t firstFailure = Status::Ok;
    // Runs backwards because logOffAndDrop removes the current index: going forwards, dropping 0
    // would move 1 into its place and the loop would skip it.
    for (int32_t index = m_connections.getSize() - 1; index >= 0; --index) {
        IQEConnection* held = m_connections.getConnection(index)->get();
        BusyEntry& entry = m_busy[keyOf(held)];
        const auto used = std::find(entry.users.begin(), entry.users.end(), owner);
        if (used == entry.users.end())
            continue;
        entry.users.erase(used);
        if (!entry.users.empty())
            continue;
        if (entry.busyCount > 0) {
            entry.lastReleaseTick = now();
            continue;
        }
        if (const uint32_t status = logOffAndDrop(index); status && !firstFailure)
            firstFailure = status;
    }
    return firstFailure;
}

uint32_t DBConnectionRegistry::logOffIdleConnections(uint32_t minutes)
{
    uint32_t firstFailure = Status::Ok;
    for (int32_t index = m_connections.getSize() - 1; index >= 0; --index) {
        IQEConnection* held = m_connections.getConnection(index)->get();
        const BusyEntry& entry = m_busy[keyOf(held)];
        // Idle time alone is not enough: a connection that still has an owner stays open however
        // long it was unused.
        if (!entry.users.empty() || !isIdleFor(held, minutes))
            continue;
        if (const uint32_t status = logOffAndDrop(index); status && !firstFailure)
            firstFailure = status;
    }
    return firstFailure;
}

void DBConnectionRegistry::clear()
{
    m_busy.clear();
    m_connections.deleteAll();
}

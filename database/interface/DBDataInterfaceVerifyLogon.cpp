// The connection a verification stopped at for want of a logon, so that
// the subreports on it are not asked to log on again.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

// Returns the position in m_tables of the first table whose connection reads but reports itself
// not connected, or -1 when there is none. Tables whose connection cannot be read are passed over.
int32_t DBDataInterface::findTableAwaitingLogon() const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
        if (m_tables.getTable(index)->getConnection(connection) != Status::Ok) {
            // The failure is settled here by moving on, so its error must not linger as the
            // current one.
            ClearCurrentError();
            continue;
        }
        if (!connection.isConnected(true))
            return index;
    }
    return -1;
}

// The index counts into the other interface's tables, while the search runs over this one's, so
// one shared connection is enough for true.
bool DBDataInterface::usesConnectionOfTable(const RDDataInterfaceBase& other, int32_t index) const
{
    const auto* data = dynamic_cast<const DBDataInterface*>(&other);
    // The -1 that findTableAwaitingLogon gives for no table ends here as false.
    if (!data || index < 0 || index >= data->m_tables.getSize())
        return false;
    auto* self = const_cast<DBDataInterface*>(this);
    DBDatabaseConnection wanted(self);
    if (data->m_tables.getTable(index)->getConnection(wanted) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    for (int32_t at = 0; at < m_tables.getSize(); ++at) {
        DBDatabaseConnection held(self);
        if (m_tables.getTable(at)->getConnection(held) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        if (held.isSameConnection(wanted, 1))
            return true;
    }
    return false;
}

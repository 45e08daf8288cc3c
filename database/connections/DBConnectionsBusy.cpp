/*
 * Collects a report's connections on construction, marks each busy, and takes the marks back on
 * destruction. Both loops run over the same stored list, so each mark is matched by one release
 * even if the report's tables change in between.
 */
#include "database/connections/DBConnectionsBusy.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/interface/DBDataInterface.h"
#include "foundation/errors/ErrorReporting.h"

IMPLEMENT_DYNAMIC(DBConnectionsBusy, CSObject)

DBConnectionsBusy::DBConnectionsBusy(const DBDataInterface* dataInterface)
{
    // A connection that could not be collected is simply not protected.
    if (dataInterface && dataInterface->collectConnections(m_connections))
        ClearCurrentError();
    for (int32_t index = 0; index < m_connections.getSize(); ++index)
        m_connections.getConnection(index)->markBusy(true);
}

DBConnectionsBusy::~DBConnectionsBusy()
{
    for (int32_t index = 0; index < m_connections.getSize(); ++index)
        m_connections.getConnection(index)->markBusy(false);
}

// The report's connections moved to another driver, and shared with the
// other reports of the process.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DBLegacyDriverNames.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

// Runs over the distinct connections that collectConnections gathers from the report's tables. The
// driver change maps the given name to a library first and refuses an empty or unmapped name
// before it touches a connection. The sharing looks for a match for each connection and stores it
// in m_sharedConnections; it returns no status, so its failures are cleared or simply end it.
uint32_t DBDataInterface::convertDatabaseDriver(const CString& name)
{
    if (name.IsEmpty())
        return ReportError(Status::NotSupported);
    const CString library = MapLegacyDriverName(name);
    if (library.IsEmpty())
        return ReportError(Status::NotSupported);
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index)
        connections.getConnection(index)->convertDriver(library);
    return Status::Ok;
}

void DBDataInterface::shareConnections(bool skipRepository)
{
    DBDatabaseConnectionList connections;
    if (collectConnections(connections) != Status::Ok) {
        ClearCurrentError();
        return;
    }
    const int32_t matchLogOnInfo = DBDatabaseOptions::getMatchLogOnInfo() ? 1 : 0;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        DBDatabaseConnection* connection = connections.getConnection(index);
        // Only a query file connection with a non-empty repository URI is left out; one without
        // the property, or with an empty one, is matched like the others.
        if (skipRepository && connection->getDLLName().CompareNoCase(DBDriverNames::QueryFile) == 0) {
            CString uri;
            if (connection->getStringProperty(DBConnectionPropertyNames::RepositoryUri, uri) && !uri.IsEmpty())
                continue;
        }
        // A connection that cannot be shared stays as it is.
        DBDatabaseConnection shared(this);
        if (connection->findMatchingConnection(shared, matchLogOnInfo) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        // Without memory for another entry the loop ends quietly, and the matches stored before it
        // stay.
        try {
            m_sharedConnections.emplace_back(shared.get());
        } catch (const std::bad_alloc&) {
            return;
        }
    }
}

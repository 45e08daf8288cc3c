#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(DBDataInterface, CSObject)

uint32_t DBDataInterface::addTable(IQETable* table)
{
    auto* made = new (std::nothrow) DBDatabaseTable(this, table);
    if (!made || !m_tables.add(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DBDataInterface::collectConnections(DBDatabaseConnectionList& connections) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
        if (m_tables.getTable(index)->getConnection(connection) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        bool known = false;
        for (int32_t seen = 0; seen < connections.getSize() && !known; ++seen)
            known = connections.getConnection(seen)->isSame(connection);
        if (known)
            continue;
        auto* copy = new (std::nothrow) DBDatabaseConnection(connection);
        if (!copy || !connections.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DBDataInterface::finishCommandTable(IQETable* table, const PromptParameterValueList&, int16_t,
    const CString&)
{
    return addTable(table);
}

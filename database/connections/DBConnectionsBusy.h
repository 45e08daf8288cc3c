#pragma once
// Marks every connection of a report busy for as long as it lives, so that
// no other report logs a shared connection off meanwhile.
#include "database/lists/DBDefinitionLists.h"
#include "foundation/object/CSObject.h"

class DBDataInterface;

class DBConnectionsBusy : public CSObject {
    DECLARE_DYNAMIC(DBConnectionsBusy)
public:
    // The distinct connections of the report's tables, each marked busy;
    // none without a data interface.
    explicit DBConnectionsBusy(const DBDataInterface* dataInterface);
    DBConnectionsBusy(const DBConnectionsBusy&) = delete;
    DBConnectionsBusy& operator=(const DBConnectionsBusy&) = delete;
    // Marks each of them not busy again.
    ~DBConnectionsBusy() override;

    const DBDatabaseConnectionList& getConnections() const { return m_connections; }

private:
    DBDatabaseConnectionList m_connections;
};

#pragma once
// The database layer's one record for the whole process: the query-engine
// component, made on first use and let go of at the end, and the registry
// of the connections reports have opened. It lives as long as the module.
#include "database/connections/DBConnectionRegistry.h"
#include "engines/queryengine/IQEEngine.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"

class DatabaseGlobals : public CSObject {
    DECLARE_DYNAMIC(DatabaseGlobals)
public:
    DatabaseGlobals() = default;
    // Empties the registry and lets go of the component.
    ~DatabaseGlobals() override;
    DatabaseGlobals(const DatabaseGlobals&) = delete;
    DatabaseGlobals& operator=(const DatabaseGlobals&) = delete;

    // None until the first GetEngineComponent.
    ComPtr<IQEEngine>& engineComponent() { return m_engineComponent; }
    DBConnectionRegistry& connections() { return m_connections; }
    // What the destructor does, for the engine's shut-down: the registry
    // emptied without logging anything off, the component released.
    void clear();

private:
    ComPtr<IQEEngine> m_engineComponent;
    DBConnectionRegistry m_connections;
};

// The process's record, made on first use. Used only on the library's
// apartment thread.
DatabaseGlobals& GetDatabaseGlobals();

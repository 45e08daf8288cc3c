#include "database/connections/DBDatabaseThreadState.h"

IMPLEMENT_DYNAMIC(DBDatabaseThreadState, CSObject)

DBDatabaseThreadState::~DBDatabaseThreadState()
{
    clear();
}

void DBDatabaseThreadState::clear()
{
    m_connections.clear();
    m_engineComponent.reset();
}

DBDatabaseThreadState& GetDatabaseGlobals()
{
    static DBDatabaseThreadState state;
    return state;
}

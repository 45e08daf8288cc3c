#include "database/connections/DatabaseGlobals.h"

IMPLEMENT_DYNAMIC(DatabaseGlobals, CSObject)

DatabaseGlobals::~DatabaseGlobals()
{
    clear();
}

void DatabaseGlobals::clear()
{
    m_connections.clear();
    m_engineComponent.reset();
}

DatabaseGlobals& GetDatabaseGlobals()
{
    static DatabaseGlobals state;
    return state;
}

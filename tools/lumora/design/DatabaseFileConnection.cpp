/*
 * Makes a new connection in the report's engine session and opens it on a database file, giving
 * false at the first step that fails.
 */
#include "tools/lumora/design/DatabaseFileConnection.h"

#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/base/Utf.h"

bool OpenDatabaseFileConnection(DBDataInterface& data, const std::string& path, ComPtr<IQEConnection>& connection)
{
    ComPtr<IQEEngine> engine;
    data.getEngineSession(engine);
    // Cleared first, so a caller passing a used pointer does not keep the old connection after an
    // early failure.
    connection.reset();
    if (!engine || FAILED(engine->newConnection(connection.out())) || !connection)
        return false;
    // The path "sales.db" becomes "Database={sales.db}".
    const std::u16string text = u"Database={" + FromUtf8(path) + u"}";
    return SUCCEEDED(connection->putConnectionText(text.c_str()))
        && SUCCEEDED(connection->connect(QEConnectNormal));
}

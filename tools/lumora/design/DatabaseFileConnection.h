#pragma once
// A connection of the report's engine session to a SQLite database file,
// opened, as the design dialogs that work on a named database make it.
#include "platform/com/ComPtr.h"

#include <string>

class DBDataInterface;
struct IQEConnection;

// False when the engine makes no connection or the file does not open.
bool OpenDatabaseFileConnection(DBDataInterface& data, const std::string& path, ComPtr<IQEConnection>& connection);

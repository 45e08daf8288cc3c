#pragma once
// What the Data page's connection nodes carry for their Properties dialog:
// the connection's type and its properties, never a secret one. A property
// is secret when the engine marks it secret or hidden, or when its name
// holds "password", "pwd", "secret", "token", "key" or "qeconnect" in any
// letter case; a secret value is never turned into text.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class DbItem;
class DBDatabaseConnection;

bool IsShownConnectionProperty(const CString& name, int32_t attributes);

// A container item named `text` with "Database Type" (string 22815) and the
// connection's shown properties; the connection's failure to list them.
[[nodiscard]] uint32_t MakeConnectionNodeItem(const DBDatabaseConnection& connection, const CString& text,
    std::unique_ptr<DbItem>& item);

#pragma once
// The database pages' smart linking: each pair of the report's top-level
// tables joined on the fields of the same name and value type (memo and
// blob fields never), the table added later taken to refer to the earlier
// one; a pair of fields already linked is kept as it is.
#include <cstdint>

class DBDataInterface;

[[nodiscard]] uint32_t LinkTopLevelTablesByName(DBDataInterface& data);

// Run as a Link page comes to front: tables added since it was last shown
// (`pending`) are linked by name once, when the links leave them apart and
// the database options ask for smart linking; while the options ask for
// none it stays due. Their status.
[[nodiscard]] uint32_t LinkAddedTablesIfDue(DBDataInterface* data, bool& pending);

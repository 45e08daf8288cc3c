#pragma once
// Which engine connections an older report's tables need and through which
// of this system's drivers: one connection per logon and, for tables of
// file databases or without a logon, one per location, so tables that lie
// in one file (or one dictionary) share their connection.
#include "database/legacy/LegacyDatabaseModel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where a table's data lies: the dictionary location of a Btrieve dictionary
// table, else its location text, else its directory and file, which marks a
// table that carries field definitions only.
struct LegacyTableLocation {
    CString path;
    bool fieldDefinitionsOnly = false;
};
LegacyTableLocation LocationOfLegacyTable(const LegacyTable& table);

enum class LegacyDriverKind {
    // The file is an SQLite database: the embedded driver opens it.
    Sqlite,
    // A server database: reached through an ODBC data source.
    Odbc,
    // Nothing here reads it.
    None,
};

struct LegacyServerPlan {
    // Into the database's logons; -1 for tables without one.
    int32_t logonKey = -1;
    CString libraryName;
    CString location;
    LegacyDriverKind driver = LegacyDriverKind::None;
    // Into the database's tables, in table order.
    std::vector<size_t> tables;

    // The module name of the chosen driver; empty for none.
    const char16_t* driverName() const;
};

// The connections of `database` in the order their first tables come.
std::vector<LegacyServerPlan> PlanLegacyServers(const PreQEDatabase& database);
// The family that reads a table of `libraryName` on `logon` (or none) at
// `location`.
LegacyDriverKind ChooseLegacyDriver(const CString& libraryName, const LegacyLogon* logon, const CString& location);
// Whether `path` names a readable file that begins as an SQLite database.
bool IsSqliteDatabaseFile(const CString& path);

#pragma once
// The host's database commands: tables of a SQLite file added to a report
// with their links, a report's connections, tables, fields and links, and
// the records its query reads.
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QERef.h"

#include <cstdint>
#include <string>

// The lines `lumora help` shows for them.
extern const char* const DatabaseCommandsHelp;

// Runs `argv[1]` when it is "add-table", "tables" or "query", setting
// `exitCode` (0 done, 1 failed, 2 wrong arguments); false for any other
// command.
bool RunDatabaseCommand(int argc, char** argv, int& exitCode);

// A connected engine connection to the SQLite file `database` (or the
// connection text DATABASE, NAME=VALUE;...): the engine's earlier one to
// the same database when there is one, so that tables share it.
[[nodiscard]] uint32_t ConnectToDatabase(IQEEngine* engine, const std::string& database,
    QERef<IQEConnection>& connection);

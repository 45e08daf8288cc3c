#pragma once
// Tables of a database added to a report as `lumora add-table` adds them:
// the connection to the database named as the command line names it, and
// each table linked by its foreign keys to the tables added before it. A
// library of its own, so that the sample report generator builds its
// reports' tables the same way.
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <string>

class DBDataInterface;

// Whether DATABASE names an ODBC source (odbc:TEXT).
bool NamesOdbcSource(const std::string& database);

// A connected engine connection to the SQLite file `database` (or the
// connection text NAME=VALUE;..., or an ODBC source as odbc:TEXT): the
// engine's earlier one to the same database when there is one, so that
// tables share it. `label` names the database in failures, without secrets.
[[nodiscard]] uint32_t ConnectToDatabase(IQEEngine* engine, const std::string& database,
    ComPtr<IQEConnection>& connection, std::string& label);

// What AddLinkedReportTable did: the table's index among the report's
// tables, the links it made, and whether the database has no such table
// (then nothing was added and the status is the engine's).
struct AddedReportTable {
    int32_t index = -1;
    int32_t links = 0;
    bool missing = false;
};

// Adds the table `name` of `connection` to the report's tables (not
// copied, no question about a duplicate) and links it by its foreign keys
// to every table before it on the same connection. A status.
[[nodiscard]] uint32_t AddLinkedReportTable(DBDataInterface& data, IQEConnection* connection,
    const std::u16string& name, AddedReportTable& added);

// Links the table at `index` by its foreign keys to every table before it
// on the same connection, as AddLinkedReportTable does; `links` is how many
// it made. A status.
[[nodiscard]] uint32_t LinkToEarlierReportTables(DBDataInterface& data, int32_t index, int32_t& links);

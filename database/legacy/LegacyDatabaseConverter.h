#pragma once
// Turns what an older report's database information describes into the
// report's engine connections, tables and links: each planned server into
// a connection of one of this system's drivers, each table into an engine
// table of its connection (kind, name and alias by the rules of
// LegacyConversionRules.h), each link into engine links between the
// converted tables.
//
// Passwords found in an older connection text become secret logon
// properties: the engine uses them to log on and never writes them into a
// saved session.
//
// A database that no driver here reads still gives its tables, with the
// fields the report describes, on a connection that names no driver: the
// report opens, and the user can point the tables at another database. The
// host is told of it (code 31890 and the older library's name).
#include "database/legacy/LegacyDatabaseModel.h"
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/legacy/LegacyServerPlan.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <utility>
#include <vector>

class DBDatabaseConnection;
class DBDataInterface;
struct IQEEngine;

class LegacyDatabaseConverter {
public:
    struct Settings {
        // Keep every older link's own join type; otherwise links from file
        // databases, across servers or from servers that are no SQL servers
        // become left outer joins, as the older engine read them.
        bool keepJoinTypes = false;
    };

    // `report`, `engine` and `host` (may be null) must outlive the converter.
    LegacyDatabaseConverter(DBDataInterface& report, IQEEngine* engine, Settings settings,
        const LegacyReadHost* host = nullptr);
    LegacyDatabaseConverter(const LegacyDatabaseConverter&) = delete;
    LegacyDatabaseConverter& operator=(const LegacyDatabaseConverter&) = delete;

    // Adds the converted tables at the end of the report's and the links to
    // its links; the first failure ends it with its status (14594 when
    // memory runs out). What was added before a failure stays. A report
    // based on a query file becomes a connection of the query-file driver
    // over the file (or, when it is gone, over the copy saved in the report,
    // which is then kept as the saved query); one based on a dictionary a
    // connection of the dictionary driver (14531 when it is missing).
    [[nodiscard]] uint32_t convert(const PreQEDatabase& database);
    // What the host was told during the conversion: code and detail.
    const std::vector<std::pair<uint32_t, CString>>& warnings() const { return m_warnings; }

private:
    [[nodiscard]] uint32_t convertAll(const PreQEDatabase& database);
    [[nodiscard]] uint32_t convertQueryBased(const PreQEDatabase& database);
    void warn(uint32_t code, const CString& detail);
    [[nodiscard]] uint32_t convertServer(const LegacyServerPlan& plan, ComPtr<IQEConnection>& connection);
    [[nodiscard]] uint32_t applyConnectionText(const LegacyLogon& logon, const LegacyServerPlan& plan,
        IQEConnection* connection);
    // The ODBC pairs "DSN", "Database" and "UID" from an older ODBC logon,
    // each unless the logon's connection text gave it.
    [[nodiscard]] uint32_t nameOdbcSource(DBDatabaseConnection& connection, const LegacyLogon& logon);
    [[nodiscard]] uint32_t convertTable(size_t index, const LegacyServerPlan& plan, IQEConnection* connection);
    [[nodiscard]] uint32_t addMissingColumns(const LegacyTable& table, IQETable* engineTable);
    [[nodiscard]] uint32_t convertLink(const PreQETableLink& link);
    // A later link between two file-database tables gives the links made
    // before between them the further type of its join kind.
    [[nodiscard]] uint32_t setFurtherJoinType(const PreQETableLink& link, const CString& fromAlias,
        const CString& toAlias, bool& joinedBefore);
    [[nodiscard]] uint32_t applyLinkIndex(const PreQETableLink& link);
    // The table a link names, by its name or its older alias; -1 for none.
    int32_t tableNamed(const CString& name) const;
    const LegacyLogon* logonOfTable(size_t index) const;
    bool linkCrossesServers(const PreQETableLink& link, size_t from, size_t to) const;

    DBDataInterface& m_report;
    IQEEngine* m_engine;
    Settings m_settings;
    const LegacyReadHost* m_host;
    const PreQEDatabase* m_database = nullptr;
    std::vector<std::pair<uint32_t, CString>> m_warnings;
    // Per older table: the converted engine table and its alias in the
    // report (null and empty until converted).
    std::vector<ComPtr<IQETable>> m_tables;
    std::vector<CString> m_aliases;
};

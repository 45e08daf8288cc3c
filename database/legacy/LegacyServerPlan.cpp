/*
 * Groups a report's tables into the connections that will serve them. Planning walks the tables
 * once: each joins the plan that agrees with it on logon, library and location, or opens a new
 * plan, whose driver is chosen from that first table. The driver choice tests for a server
 * database first and looks into a file only when that test fails. The plans hold indexes into the
 * database's logon and table lists, so those lists must keep their order while the plans are in
 * use.
 */
#include "database/legacy/LegacyServerPlan.h"

#include "database/legacy/LegacyConversionRules.h"

#include <array>
#include <cstring>
#include <fstream>

namespace {

const LegacyLogon* logonOf(const PreQEDatabase& database, int32_t key)
{
    return key >= 0 && static_cast<size_t>(key) < database.logons.size() ? &database.logons[static_cast<size_t>(key)]
                                                                          : nullptr;
}

CString joinPath(const CString& directory, const CString& file)
{
    // With one part empty the other is returned alone, so no stray separator appears; this also
    // keeps the index of the last character below from going negative.
    if (directory.IsEmpty() || file.IsEmpty())
        return directory + file;
    const char16_t last = directory[directory.GetLength() - 1];
    return last == u'/' || last == u'\\' ? directory + file : directory + u"/" + file;
}

} // namespace

LegacyTableLocation LocationOfLegacyTable(const LegacyTable& table)
{
    if (table.libraryName.CompareNoCase(u"QDBBTRV.DLL") == 0 && !table.dictionaryLocation.IsEmpty())
        return {table.dictionaryLocation, false};
    if (!table.location.IsEmpty())
        return {table.location, false};
    return {joinPath(table.directory, table.fileName), true};
}

const char16_t* LegacyServerPlan::driverName() const
{
    switch (driver) {
    case LegacyDriverKind::Sqlite:
        return u"lmdb_sqlite.dll";
    case LegacyDriverKind::Odbc:
        return u"lmdb_odbc.dll";
    case LegacyDriverKind::None:
        break;
    }
    return u"";
}

bool IsSqliteDatabaseFile(const CString& path)
{
    // The array's size counts the terminator, so 15 characters and a zero byte, 16 bytes in all,
    // are compared. A shorter file fails the read and gives false.
    static constexpr char Signature[] = "SQLite format 3";
    if (path.IsEmpty())
        return false;
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    std::array<char, sizeof Signature> head{};
    return file.read(head.data(), head.size()) && std::memcmp(head.data(), Signature, sizeof Signature) == 0;
}

LegacyDriverKind ChooseLegacyDriver(const CString& libraryName, const LegacyLogon* logon, const CString& location)
{
    const CString driver = logon ? LegacyLogonDriverName(logon->server.serverType, libraryName)
                                 : LegacyDllToDriverName(libraryName);
    if (IsLegacyServerDatabase(libraryName) || driver == u"odbc" || driver == u"oracle")
        return LegacyDriverKind::Odbc;
    if (IsSqliteDatabaseFile(location))
        return LegacyDriverKind::Sqlite;
    return LegacyDriverKind::None;
}

std::vector<LegacyServerPlan> PlanLegacyServers(const PreQEDatabase& database)
{
    std::vector<LegacyServerPlan> plans;
    for (size_t index = 0; index < database.tables.size(); ++index) {
        const LegacyTable& table = database.tables[index];
        const LegacyLogon* logon = logonOf(database, table.logonKey);
        // A key outside the logon list becomes -1, so tables with different unusable keys can
        // still share a plan.
        const int32_t logonKey = logon ? table.logonKey : -1;
        // A server's tables share one connection wherever they lie; a file
        // database's only within one location.
        const bool byLocation = !logon || IsLegacyPCDatabase(table.libraryName);
        const CString location = byLocation ? LocationOfLegacyTable(table).path : CString();
        LegacyServerPlan* plan = nullptr;
        for (LegacyServerPlan& known : plans)
            if (known.logonKey == logonKey && known.libraryName.CompareNoCase(table.libraryName) == 0
                && known.location == location)
                plan = &known;
        if (!plan) {
            // The driver choice gets the table's real path even where the plan's own location is
            // left empty for a server.
            plans.push_back({logonKey, table.libraryName, location,
                ChooseLegacyDriver(table.libraryName, logon, LocationOfLegacyTable(table).path), {}});
            // Taken only after the insertion, since growing the vector may move the plans.
            plan = &plans.back();
        }
        plan->tables.push_back(index);
    }
    return plans;
}

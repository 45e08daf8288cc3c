// `lumora query` on a report of an older version, whose database definition
// is the "Database (TLV)" stream naming an SQLite file: the tables convert
// when the report opens, and the query gives the rows sqlite3 gives for the
// statement it prints.
#include "platform/storage/StorageApi.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// An amount as the query prints currency: four decimals, the last two only
// when they are not zero.
std::string olderReportCurrencyText(double amount)
{
    // The format always writes four decimals and the loop takes off at most two zeros, so at least
    // two decimals stay: 3 gives 3.0000 and then 3.00, 12.345 gives 12.3450 and then 12.345.
    char text[48];
    std::snprintf(text, sizeof(text), "%.4f", amount);
    std::string printed = text;
    for (int dropped = 0; dropped < 2 && printed.back() == '0'; ++dropped)
        printed.pop_back();
    return printed;
}

// The rows of `sql` on the file, tab-separated, numbers and currency as the
// query command prints them.
std::vector<std::string> olderReportSqliteRows(const std::string& database, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* connection = nullptr;
    // These are EXPECTs because an ASSERT cannot be used in a function that returns a value. When
    // the statement does not prepare, it stays null, the loop below is skipped and the caller gets
    // no rows.
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // The tab goes before each column but the first, and a null adds no text, so the
            // values 1, null, x give 1, two tabs and x.
            if (column)
                row += '\t';
            char number[32];
            // SQLite knows a declared type only for a result column that comes straight from a
            // table column. For an expression it returns null, hence the test before the string is
            // built.
            const char* declared = sqlite3_column_decltype(statement, column);
            // A null currency must not reach the formatting: sqlite3_column_double gives 0 for it,
            // which would print as 0.00 instead of an empty field.
            if (declared && std::string(declared) == "CURRENCY" && sqlite3_column_type(statement, column) != SQLITE_NULL) {
                row += olderReportCurrencyText(sqlite3_column_double(statement, column));
                continue;
            }
            // SQLite keeps a type with each value, not with the column, so it is asked again on
            // each row.
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                row += std::to_string(sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                std::snprintf(number, sizeof(number), "%.15g", sqlite3_column_double(statement, column));
                row += number;
                break;
            default:
                // The text belongs to the statement and is gone after the next step, so it is
                // copied into the row at once.
                row += reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            }
        }
        rows.push_back(row);
    }
    // The statement is finalized first, since sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

LegacyTestStreams::Table olderSampleTable(const std::string& name, std::vector<LegacyTestStreams::Field> fields)
{
    // The alias equals the name, so the links of the definition can refer to a table by the same
    // word the output shows.
    LegacyTestStreams::Table table;
    table.library = "QDBXBSE.DLL";
    table.location = LUMORA_SAMPLE_DATABASE;
    table.alias = name;
    table.name = name;
    table.fields = std::move(fields);
    return table;
}

// Makes the report an older one: its session stream gives way to the older
// definition stream.
void makeOlder(const std::string& path, const LegacyTestStreams::Bytes& definition)
{
    // An ASSERT that fails here returns from this helper only, which is why it returns void and
    // hands nothing back to the test.
    storagetest::Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(CString::FromUtf8(path), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                  root.out()),
        S_OK);
    (void)root->DestroyElement(u"QESession");
    storagetest::Ref<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"Database (TLV)", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                  stream.out()),
        S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(definition.data(), static_cast<ULONG>(definition.size()), &written), S_OK);
    ASSERT_EQ(written, definition.size());
    // The stream is let go before the storage is committed, so nothing still holds it open at that
    // point.
    stream.reset();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
}

// A new report is made by the program, turned into an older one on disk and read back by two
// commands. The first shows that tables and link were converted, the second that the rows can be
// fetched.
TEST(OlderReportQuery, TheQueryGivesTheRowsSqliteGives)
{
    TemporaryFolder folder;
    ScopedEnvironment registry{"LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str()};
    const std::string report = (folder.path() / "older.rpt").string();
    ASSERT_EQ(RunLumora("new " + storagetest::Quoted(report)).status, 0);
    LegacyTestStreams::Definition definition;
    definition.tables = {olderSampleTable("orders", {{"order_id", 4, 4}, {"customer_id", 4, 4}}),
        olderSampleTable("customers", {{"customer_id", 4, 4}, {"company", 11, 40}})};
    definition.links = {LegacyTestStreams::Link{"orders", {"customer_id"}, "customers", 0, 0, 3, {0}}};
    makeOlder(report, LegacyTestStreams::write(definition));

    const ProgramRun tables = RunLumora("tables " + storagetest::Quoted(report));
    ASSERT_EQ(tables.status, 0) << tables.output;
    EXPECT_NE(tables.output.find("orders.customer_id -> customers.customer_id"), std::string::npos)
        << tables.output;

    const ProgramRun query = RunLumoraOutputOnly("query " + storagetest::Quoted(report));
    ASSERT_EQ(query.status, 0);
    std::vector<std::string> lines = linesOf(query.output);
    // The first line is the statement and the rows follow, so more than one line means at least
    // one row.
    ASSERT_GT(lines.size(), 1u);
    const std::string sql = lines.front();
    lines.erase(lines.begin());
    // The expected rows come from running the printed statement itself, so the test does not fix
    // its wording. It checks that the command returns what that statement yields, in the same
    // order and number.
    const std::vector<std::string> expected = olderReportSqliteRows(LUMORA_SAMPLE_DATABASE, sql);
    // Without this, two empty results would compare equal and the test would pass with nothing
    // checked.
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(lines, expected);
}

} // namespace

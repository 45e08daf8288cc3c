// `lumora add-table`, `tables` and `query` on the sample database: tables
// added and saved, the report reopened, and the records the query prints
// compared with what SQLite itself gives for the printed SQL; and the same
// through ODBC on the private PostgreSQL server holding the sample data
// (scripts/private-postgres), compared with what the server gives.
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using storagetest::PythonWithOlefile;
using storagetest::Quoted;
using storagetest::RunCommand;

// An amount as the query prints currency: four decimals, the last two
// only when they are not zero.
std::string currencyText(double amount)
{
    // snprintf never writes past the 48 characters, whatever the amount.
    char text[48];
    std::snprintf(text, sizeof(text), "%.4f", amount);
    std::string printed = text;
    // At most two zeros go, so two decimals stay: 12.5 is first 12.5000 and then 12.50, while
    // 12.345 is 12.3450 and loses one zero only.
    for (int dropped = 0; dropped < 2 && printed.back() == '0'; ++dropped)
        printed.pop_back();
    return printed;
}

// Which columns of `sql` the SQLite file `database` declares as currency.
std::vector<bool> currencyColumns(const std::string& database, const std::string& sql)
{
    // The statement is prepared but never stepped, since the declared types are known without
    // reading a row. The answer has one entry for each result column, in the order of the select
    // list.
    std::vector<bool> currency;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    // When preparing failed the statement is null and the list stays empty, which odbcRows takes
    // as no currency column at all.
    for (int column = 0; statement && column < sqlite3_column_count(statement); ++column) {
        // Null for a column that is an expression and not a plain table column, so the pointer is
        // tested before it is made a string.
        const char* declared = sqlite3_column_decltype(statement, column);
        currency.push_back(declared && std::string(declared) == "CURRENCY");
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one. Finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return currency;
}

// The rows SQLite gives for `sql` on `database`, each column as SQLite's
// own text of its stored value (reals to 15 digits, amounts of currency
// columns as currencyText), tab-separated.
std::vector<std::string> sqliteRows(const std::string& database, const std::string& sql)
{
    // Opens its own read-only connection, so the rows come from SQLite directly and not through
    // the engine under test.
    std::vector<std::string> rows;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    // Rows are kept in the order SQLite steps through them, which the callers compare line by
    // line. Any result other than a row ends the loop.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // The tab is written before the value and for every column but the first, so a null
            // still leaves its empty field: 1, null, 3 gives two tabs between the 1 and the 3.
            if (column)
                row += '\t';
            char number[32];
            const char* declared = sqlite3_column_decltype(statement, column);
            // A currency column is recognised by its declared type, as its stored value is an
            // ordinary number. A null is left to the switch below, since reading it as a double
            // would print it as 0.00.
            if (declared && std::string(declared) == "CURRENCY" && sqlite3_column_type(statement, column) != SQLITE_NULL) {
                row += currencyText(sqlite3_column_double(statement, column));
                continue;
            }
            // The type is asked of the value in this row, because SQLite allows values of
            // different types in one column.
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                row += std::to_string(sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                // Fifteen digits keep the rounding of binary fractions out of the text: 0.1 prints
                // as 0.1 and not with the digits that follow further down.
                std::snprintf(number, sizeof(number), "%.15g", sqlite3_column_double(statement, column));
                row += number;
                break;
            default:
                row += reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            }
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

// The rows the ODBC source of `connectionText` gives for `sql`, each column
// as the query command prints it (numbers to 15 digits, the columns marked
// in `currency` as currencyText, null empty), tab-separated.
std::vector<std::string> odbcRows(const std::u16string& connectionText, const std::string& sql,
    const std::vector<bool>& currency)
{
    // rawRows reports trouble through this text. It is checked without stopping, so a failure
    // still returns whatever rows there are.
    std::u16string failure;
    const odbctest::RawRows raw = odbctest::rawRows(connectionText, FromUtf8(sql), {}, &failure);
    EXPECT_TRUE(failure.empty()) << ToUtf8(failure);
    std::vector<std::string> rows;
    for (const auto& cells : raw) {
        std::string row;
        for (size_t column = 0; column < cells.size(); ++column) {
            // As in sqliteRows, the tab comes before the null test below, so that a null keeps its
            // place in the row.
            if (column)
                row += '\t';
            const odbctest::RawCell& cell = cells[column];
            if (cell.null)
                continue;
            // The list may be shorter than the row, or empty when currencyColumns could not
            // prepare the statement, so the index is tested first.
            if (column < currency.size() && currency[column]) {
                // The source hands over text, which is read as a number and written anew: 12.3400
                // and 12.34 both come out as 12.34.
                row += currencyText(std::strtod(ToUtf8(cell.text).c_str(), nullptr));
            } else if (odbctest::isNumberType(cell.sqlType)) {
                char number[32];
                // Going through a double drops the way the source happens to write its numbers, so
                // 5.000 becomes 5, as the query command prints it.
                std::snprintf(number, sizeof(number), "%.15g", std::strtod(ToUtf8(cell.text).c_str(), nullptr));
                row += number;
            } else {
                row += ToUtf8(cell.text);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Each test makes its reports in its own temporary folder and runs the program on the sample
// database itself, not on a copy, so the commands used here must leave that database as it is.
class DatabaseCommandsTest : public ::testing::Test {
protected:
    // Makes an empty report with the program's own `new` command. A failure is recorded but the
    // path is still returned, and the caller's next command then fails on it as well.
    std::string newReport(const std::string& name) const
    {
        const std::string path = (m_folder.path() / name).string();
        EXPECT_EQ(RunLumora("new " + Quoted(path)).status, 0);
        return path;
    }

    const std::string m_database = LUMORA_SAMPLE_DATABASE;
    TemporaryFolder m_folder;
    // Declared after m_folder, because its initialiser needs the folder's path.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(DatabaseCommandsTest, AddedTablesSaveReopenAndQueryTheRowsSqliteGivesInItsOrder)
{
    const std::string report = newReport("orders.rpt");
    const ProgramRun added = RunLumora("add-table " + Quoted(report) + " " + Quoted(m_database) + " orders customers");
    ASSERT_EQ(added.status, 0) << added.output;
    // The count tells the links made to tables already in the report: orders comes first and finds
    // none, customers is then linked to orders.
    EXPECT_EQ(added.output, "added orders as orders, 0 links\nadded customers as customers, 1 link\n");
    // A table added to a reopened report is linked to the tables it has.
    const ProgramRun more = RunLumora("add-table " + Quoted(report) + " " + Quoted(m_database) + " order_lines");
    ASSERT_EQ(more.status, 0) << more.output;
    EXPECT_EQ(more.output, "added order_lines as order_lines, 1 link\n");
    // Later commands read this second file, so what they show has been through one more load and
    // save than the report itself.
    const std::string saved = (m_folder.path() / "saved.rpt").string();
    ASSERT_EQ(RunLumora("save " + Quoted(report) + " " + Quoted(saved)).status, 0);

    const ProgramRun tables = RunLumora("tables " + Quoted(saved));
    ASSERT_EQ(tables.status, 0) << tables.output;
    EXPECT_NE(tables.output.find("  orders (orders)\n    order_id type 4 length 4\n"), std::string::npos)
        << tables.output;
    // A link does not follow the order of adding: the first runs from the table that was there to
    // the new one, the second from the new table to the one that was there.
    EXPECT_NE(tables.output.find("links:\n  orders.customer_id -> customers.customer_id\n"
                                 "  order_lines.order_id -> orders.order_id\n"),
        std::string::npos)
        << tables.output;

    const ProgramRun query = RunLumoraOutputOnly("query " + Quoted(saved));
    ASSERT_EQ(query.status, 0);
    // The output is the SQL on the first line and one record on each line after it. The front line
    // is taken off so that the rest can be compared with the rows as a whole.
    std::vector<std::string> lines = linesOf(query.output);
    ASSERT_GT(lines.size(), 1u);
    const std::string sql = lines.front();
    lines.erase(lines.begin());
    EXPECT_NE(sql.find("JOIN \"customers\""), std::string::npos) << sql;
    // The printed statement is given to SQLite as it stands, so the same engine should return the
    // same rows in the same order, and no sorting is needed.
    const std::vector<std::string> expected = sqliteRows(m_database, sql);
    // Two short or empty results could agree by accident. It also makes the three indexes used for
    // the limited query valid.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(lines, expected);

    const ProgramRun limited = RunLumoraOutputOnly("query " + Quoted(saved) + " --limit 3");
    ASSERT_EQ(limited.status, 0);
    // The limit counts records and not lines: with 3 the output has four lines, the SQL and the
    // first three records.
    EXPECT_EQ(linesOf(limited.output), (std::vector<std::string>{sql, expected[0], expected[1], expected[2]}));
}

TEST_F(DatabaseCommandsTest, OdbcTablesSaveReopenAndQueryTheRowsTheSourceGivesInItsOrder)
{
    // Empty when no server is set up, in which case the test ends here through the macro.
    const auto server = odbctest::serverConnectionText();
    if (!server)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
    const std::string source = "odbc:" + ToUtf8(*server);
    const std::string secret = "kept-out-of-the-report-41";
    const std::string report = newReport("odbc.rpt");
    // Only this first command is given the password. The next one reopens the report and names the
    // source without it.
    const ProgramRun added = RunLumora("add-table " + Quoted(report) + " " + Quoted(source + ";PWD=" + secret)
        + " orders customers");
    ASSERT_EQ(added.status, 0) << added.output;
    EXPECT_EQ(added.output, "added orders as orders, 0 links\nadded customers as customers, 1 link\n");
    const ProgramRun more = RunLumora("add-table " + Quoted(report) + " " + Quoted(source) + " order_lines");
    ASSERT_EQ(more.status, 0) << more.output;
    EXPECT_EQ(more.output, "added order_lines as order_lines, 1 link\n");
    const std::string saved = (m_folder.path() / "odbc-saved.rpt").string();
    ASSERT_EQ(RunLumora("save " + Quoted(report) + " " + Quoted(saved)).status, 0);
    // The file is read whole and as bytes, since the password could stand anywhere in it.
    std::ostringstream bytes;
    bytes << std::ifstream(saved, std::ios::binary).rdbuf();
    // Text in the report may be stored in one or two bytes a character, so the password is looked
    // for in both forms. The second search takes the memory of the UTF-16 string, two bytes for
    // each of its units.
    const std::u16string wide = FromUtf8(secret);
    EXPECT_EQ(bytes.str().find(secret), std::string::npos);
    EXPECT_EQ(bytes.str().find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)),
        std::string::npos);

    const ProgramRun tables = RunLumora("tables " + Quoted(saved));
    ASSERT_EQ(tables.status, 0) << tables.output;
    EXPECT_NE(tables.output.find("  orders (orders)\n    order_id type 4 length 4\n"), std::string::npos)
        << tables.output;

    const ProgramRun query = RunLumoraOutputOnly("query " + Quoted(saved));
    ASSERT_EQ(query.status, 0);
    std::vector<std::string> lines = linesOf(query.output);
    ASSERT_GT(lines.size(), 1u);
    const std::string sql = lines.front();
    lines.erase(lines.begin());
    EXPECT_NE(sql.find("JOIN \"customers\""), std::string::npos) << sql;
    // The SQLite file tells which columns are currency, because the declared types are read there.
    // This needs the same SQL to prepare on SQLite as well as to run on the server.
    const std::vector<std::string> expected = odbcRows(*server, sql, currencyColumns(m_database, sql));
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(lines, expected);
    // The same records as the SQLite file holds, whatever order each gives.
    std::vector<std::string> fromFile = sqliteRows(m_database, sql);
    // Sorted lists are compared rather than sets, so a record that is missing or given twice still
    // shows as a difference. The comparison in the server's own order is already done above.
    std::vector<std::string> fromServer = lines;
    std::sort(fromFile.begin(), fromFile.end());
    std::sort(fromServer.begin(), fromServer.end());
    EXPECT_EQ(fromServer, fromFile);
}

TEST_F(DatabaseCommandsTest, TheSavedReportHoldsItsContentsAndTheEnginesSession)
{
    // The streams are listed by a separate library, so the check does not rely on the program's
    // own reading of the file.
    const std::string python = PythonWithOlefile();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    const std::string report = newReport("session.rpt");
    ASSERT_EQ(RunLumora("add-table " + Quoted(report) + " " + Quoted(m_database) + " products").status, 0);
    // Prints one entry to a line with its folders joined by slashes. A stream at the root is
    // therefore its bare name, and one of the same name inside a storage would not match below.
    const std::string lister =
        "import olefile, sys\nfor entry in olefile.OleFileIO(sys.argv[1]).listdir(): print(\"/\".join(entry))";
    const auto listing = RunCommand(python + " -c " + Quoted(lister) + " " + Quoted(report));
    ASSERT_TRUE(listing.has_value());
    const std::vector<std::string> streams = linesOf(*listing);
    EXPECT_NE(std::find(streams.begin(), streams.end(), "Contents"), streams.end()) << *listing;
    EXPECT_NE(std::find(streams.begin(), streams.end(), "QESession"), streams.end()) << *listing;
}

// The engine names a table as the file does, whatever case it is asked in.
TEST_F(DatabaseCommandsTest, ASecondAliasOfATableIsNumbered)
{
    const std::string report = newReport("twice.rpt");
    ASSERT_EQ(RunLumora("add-table " + Quoted(report) + " " + Quoted(m_database) + " orders").status, 0);
    // The first word differs from the table's name only in case. Both words ask for a table that
    // the report already holds.
    const ProgramRun again = RunLumora("add-table " + Quoted(report) + " " + Quoted(m_database) + " Orders orders");
    ASSERT_EQ(again.status, 0) << again.output;
    // The word is echoed as it was typed, but the alias is built on the name in the file: Orders
    // gives orders_1. Another alias of the same table gets no link to the first.
    EXPECT_EQ(again.output, "added Orders as orders_1, 0 links\nadded orders as orders_2, 0 links\n");
}

// One command line that must fail, with the exit status and a part of the message expected of it.
struct RefusedRun {
    const char* name;
    // REPORT and DATABASE stand for the report's and the database's paths.
    const char* arguments;
    // In these cases 2 goes with the usage text, for arguments that are wrong in themselves, and 1
    // with arguments that were understood but could not be carried out.
    int status;
    const char* message;
};

TEST_F(DatabaseCommandsTest, BadArgumentsAndMissingTablesAreRefusedWithAMessage)
{
    // One report serves all the cases, and it stays without tables because every add-table among
    // them is refused. The case of a query on a report without tables depends on that.
    const std::string report = newReport("refused.rpt");
    const RefusedRun cases[] = {
        {"no table named", "add-table REPORT DATABASE", 2, "usage: lumora add-table"},
        {"a table the file lacks", "add-table REPORT DATABASE no_such_table", 1,
            "no table no_such_table in "},
        {"no database file", "add-table REPORT /nonexistent/x.sqlite orders", 1, "lumora: add-table: /nonexistent/x.sqlite: "},
        // Named without its password, which the message never shows.
        {"an ODBC driver that is not installed", "add-table REPORT 'odbc:Driver={Lumora No Such};PWD=hidden' orders",
            1, "Driver=Lumora No Such;: "},
        {"a report without tables", "query REPORT", 1, "the report has no tables"},
        {"a limit that is no number", "query REPORT --limit x", 2, "usage: lumora query"},
        {"a negative limit", "query REPORT --limit -1", 2, "usage: lumora query"},
        {"tables of no file", "tables /nonexistent/r.rpt", 1, "lumora: tables: /nonexistent/r.rpt: "},
    };
    for (const RefusedRun& refused : cases) {
        std::string arguments = refused.arguments;
        for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"REPORT", Quoted(report)},
                 std::pair<std::string, std::string>{"DATABASE", Quoted(m_database)}}) {
            // Replaces the first occurrence only, which is enough as no case names a placeholder
            // twice. A line without it, such as the one that lists the tables of a file that does
            // not exist, stays as it is.
            if (const size_t at = arguments.find(placeholder); at != std::string::npos)
                arguments.replace(at, placeholder.size(), value);
        }
        const ProgramRun result = RunLumora(arguments);
        EXPECT_EQ(result.status, refused.status) << refused.name << ": " << result.output;
        // Only a part is looked for, because some messages go on with text that varies, such as a
        // path or the driver's own words.
        EXPECT_NE(result.output.find(refused.message), std::string::npos) << refused.name << ": " << result.output;
        // This is the password in the ODBC case. The check runs for every case, the others simply
        // never contain the word.
        EXPECT_EQ(result.output.find("hidden"), std::string::npos) << refused.name << ": " << result.output;
    }
}

} // namespace

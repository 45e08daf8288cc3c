// `lumora query --explain --selection` on the sample database: the
// grouping analysis and the selection's tree before the SQL, the SQL with
// its values written in, and the records it prints are the rows sqlite3
// gives for that SQL and for the selection written by hand.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using storagetest::Quoted;

// The first column of each row SQLite gives.
std::vector<std::string> orderIds(const std::string& sql)
{
    std::vector<std::string> ids;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(connection);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        ids.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return ids;
}

// Each value that is a number as its number ("12.50" as SQLite's "12.5").
std::vector<std::string> asNumbers(std::vector<std::string> values)
{
    for (std::string& value : values) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (!value.empty() && *end == '\0')
            value = std::to_string(number);
    }
    return values;
}

class QueryExplainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_report = (m_folder.path() / "orders.rpt").string();
        ASSERT_EQ(RunLumora("new " + Quoted(m_report)).status, 0);
        const ProgramRun added = RunLumora("add-table " + Quoted(m_report) + " " + Quoted(LUMORA_SAMPLE_DATABASE)
            + " orders");
        ASSERT_EQ(added.status, 0) << added.output;
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_report;
};

TEST_F(QueryExplainTest, TheExplainedSqlRunsInSqliteToTheRowsPrinted)
{
    const struct {
        const char* selection;
        const char* tree;
        const char* where;
    } cases[] = {
        {"{orders.order_id} in 3 to 40 and ({orders.customer_id} = 2 or {orders.customer_id} = 5)",
            "AND({orders.order_id} in {[3 to 40]}, {orders.customer_id} in {2, 5})",
            "order_id BETWEEN 3 AND 40 AND customer_id IN (2, 5)"},
        {"{orders.order_date} >= Date(2019, 3, 1) and {orders.order_date} < Date(2019, 3, 8)",
            "{orders.order_date} in {[#2019-03-01# to #2019-03-08#)}",
            "order_date >= '2019-03-01' AND order_date < '2019-03-08'"},
        {"{orders.freight} > 100 or IsNull({orders.shipped_date})", nullptr,
            "freight > 100 OR shipped_date IS NULL"},
        {"not ({orders.employee_id} in [1, 2, 3]) and {orders.order_id} < 30", nullptr,
            "NOT (employee_id IN (1, 2, 3)) AND order_id < 30"},
        {"False and {orders.order_id} = 1", "false", "0"},
    };
    for (const auto& example : cases) {
        const ProgramRun run = RunLumoraOutputOnly("query " + Quoted(m_report) + " --explain --selection "
            + Quoted(example.selection));
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = linesOf(run.output);
        size_t sqlLine = lines.size();
        for (size_t at = 0; at < lines.size() && sqlLine == lines.size(); ++at)
            if (lines[at].rfind("SELECT ", 0) == 0)
                sqlLine = at;
        ASSERT_LT(sqlLine, lines.size()) << run.output;
        // The explanation comes first.
        const std::vector<std::string> before(lines.begin(), lines.begin() + static_cast<long>(sqlLine));
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(before.front(), "grouping on the server:");
        if (example.tree) {
            EXPECT_NE(std::find(before.begin(), before.end(), std::string("selection on the server: ") + example.tree),
                before.end())
                << run.output;
        }
        const std::string& sql = lines[sqlLine];
        EXPECT_EQ(sql.find('?'), std::string::npos) << "every value written in: " << sql;
        std::vector<std::string> printed;
        for (size_t at = sqlLine + 1; at < lines.size(); ++at)
            printed.push_back(lines[at].substr(0, lines[at].find('\t')));
        EXPECT_EQ(asNumbers(printed), asNumbers(orderIds(sql))) << sql;
        // The statement reads the columns the selection uses: its rows
        // are the orders the selection written by hand selects.
        EXPECT_EQ(printed.size(), orderIds(std::string("SELECT order_id FROM orders WHERE ") + example.where).size())
            << example.selection;
    }
}

TEST_F(QueryExplainTest, WithoutExplainTheSqlKeepsItsMarkersAndTheSameRows)
{
    const std::string selection = "{orders.customer_id} in [7, 9]";
    const ProgramRun plain =
        RunLumoraOutputOnly("query " + Quoted(m_report) + " --selection " + Quoted(selection));
    ASSERT_EQ(plain.status, 0) << plain.output;
    const std::vector<std::string> lines = linesOf(plain.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("IN (?1, ?2)"), std::string::npos) << lines[0];
    EXPECT_EQ(lines.size() - 1, orderIds("SELECT order_id FROM orders WHERE customer_id IN (7, 9)").size());
}

// A selection the compiler refuses (its types do not fit) would restrict
// nothing on the server, and so read every record: it fails instead, with
// the compiler's message as lumora formula check gives it, and no SQL runs.
TEST_F(QueryExplainTest, ASelectionThatDoesNotCompileFailsWithTheCompilersMessage)
{
    for (const char* selection :
        {"{orders.order_date} > 5", "{orders.order_id} = 'x'", "{orders.order_id} in 'a' to 'b'"}) {
        SCOPED_TRACE(selection);
        // "CODE START END MESSAGE" on its last line.
        const ProgramRun check = RunLumoraOutputOnly("formula check " + Quoted(selection) + " --report "
            + Quoted(m_report));
        ASSERT_EQ(check.status, 1) << check.output;
        const std::string said = linesOf(check.output).back();
        const std::string code = said.substr(0, said.find(' '));
        const size_t end = said.find(' ', said.find(' ', code.size() + 1) + 1);
        const std::string message = said.substr(end + 1);
        for (const char* explain : {"", " --explain"}) {
            const ProgramRun run
                = RunLumora("query " + Quoted(m_report) + explain + " --selection " + Quoted(selection));
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.output, "lumora: query: " + m_report + ": " + message + " (" + code + ")\n");
        }
    }
}

} // namespace

namespace {

// The tree the record selection's compiled form gives is printed beside
// the server's: for these selections the two hold the same ranges.
TEST_F(QueryExplainTest, TheCompiledSelectionsTreeIsShownBesideTheServers)
{
    const struct {
        const char* selection;
        const char* compiled;
    } cases[] = {
        {"{orders.freight} > 10 and {orders.freight} <= 20", "{orders.freight} in {(10 to 20]}"},
        {"not ({orders.order_id} >= 30)", "{orders.order_id} < 30"},
        {"{orders.freight} * 2 > 3", "none"},
    };
    for (const auto& example : cases) {
        const ProgramRun run = RunLumoraOutputOnly("query " + Quoted(m_report) + " --explain --selection "
            + Quoted(example.selection));
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = linesOf(run.output);
        const std::string expected = std::string("from the compiled selection: ") + example.compiled;
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << run.output;
    }
}

} // namespace

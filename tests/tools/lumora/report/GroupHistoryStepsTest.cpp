// The group and summary steps of `lumora history` on a copy of the
// orders-by-country sample: the saved copy's `lumora groups` shows the
// groups reordered, a group inserted and undone as if never inserted, and a
// summary of the freight per country equal to sqlite3's sum over the
// sample database.
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Each line of `lumora groups` split at its tabs.
using GroupHistoryLines = std::vector<std::vector<std::string>>;

// The tests edit a copy by script, then compare what the program lists for it with the unedited
// sample or with rows queried straight from the sample database. Both sides must cover the same
// orders: groupsOf passes Year=2022, and GroupHistoryJoin filters on the same year.
class GroupHistoryStepsTest : public HistorySampleTest {
protected:
    // The options are appended directly after the year, so they must begin with a space, as "
    // --depth 1" does. A failed run is recorded as a test failure, yet the output is still
    // returned and the caller goes on.
    static std::string groupsOf(const fs::path& report, const std::string& options = std::string())
    {
        const ProgramRun run =
            RunLumoraOutputOnly("groups " + Quoted(report.string()) + " --param Year=2022" + options);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    // The level-1 lines of `lumora groups --depth 1`.
    static GroupHistoryLines outerGroupsOf(const fs::path& report)
    {
        GroupHistoryLines lines;
        std::istringstream text(groupsOf(report, " --depth 1"));
        std::string line;
        while (std::getline(text, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            std::string cell;
            // Splits at tabs: "1", a tab and "France" become the cells "1" and "France". The tests
            // rely on cell 0 being the level and cell 1 the group's value.
            while (std::getline(cells, cell, '\t'))
                fields.push_back(cell);
            // A blank line yields no cells, so the emptiness test must come before fields[0] is
            // read.
            if (!fields.empty() && fields[0] == "1")
                lines.push_back(fields);
        }
        return lines;
    }
    // The rows of `sql` on the sample database: the first column, and the
    // second as text (a number with two decimals).
    static std::map<std::string, std::string> sampleRows(const std::string& sql)
    {
        // Rows are keyed by their first column, and a repeated key would overwrite the earlier
        // row; the queries avoid that with DISTINCT or GROUP BY.
        std::map<std::string, std::string> rows;
        sqlite3* connection = nullptr;
        // Opening read-only keeps the shared sample unchanged and makes a missing file an error
        // instead of creating an empty database.
        EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(connection);
        // When the query does not prepare, the statement stays null, the loop is skipped and the
        // map comes back empty.
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            // Stays empty for a query of one column. Otherwise the value is written with two
            // decimals, 12.5 as "12.50", to match the program's text.
            char number[48] = "";
            if (sqlite3_column_count(statement) > 1)
                std::snprintf(number, sizeof number, "%.2f", sqlite3_column_double(statement, 1));
            // SQLite's text pointer lasts only until the next step, so the key is copied into the
            // map here.
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = number;
        }
        // The statement must be finalized first, because sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        return rows;
    }
};

// Begins with a space so that it can follow a select list directly. It yields one row per order
// line, so a sum over an order's column counts that order once for each of its lines: a freight of
// 10 on an order with three lines adds 30.
constexpr const char* GroupHistoryJoin = " FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
                                         " JOIN customers c ON c.customer_id = o.customer_id"
                                         " WHERE strftime('%Y', o.order_date) = '2022'";

// The script names the old second group first, so the outermost values must change from countries
// to companies.
TEST_F(GroupHistoryStepsTest, ReorderedGroupsPutTheCustomersOutermost)
{
    const fs::path edited = m_folder.path() / "reordered.rpt";
    const ProgramRun run = runHistoryScript("group order 2 1\n", edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  hint 1027 CSChangeData\n  undo: Reorder Group\n"), std::string::npos) << run.output;
    const GroupHistoryLines outer = outerGroupsOf(edited);
    const std::map<std::string, std::string> customers =
        sampleRows(std::string("SELECT DISTINCT c.company") + GroupHistoryJoin);
    // Equal counts and a lookup of each value compare the two sides without regard to order, since
    // the map sorts by name and not as the report does.
    ASSERT_EQ(outer.size(), customers.size());
    for (const std::vector<std::string>& line : outer) {
        ASSERT_GT(line.size(), 1u);
        EXPECT_EQ(customers.count(line[1]), 1u) << line[1];
    }
}

TEST_F(GroupHistoryStepsTest, ADescendingGroupListsItsValuesLastFirst)
{
    const fs::path edited = m_folder.path() / "descending.rpt";
    const ProgramRun run = runHistoryScript("group options 1 sort=1 repeat=1\n", edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  undo: Change Group Options\n"), std::string::npos) << run.output;
    const GroupHistoryLines before = outerGroupsOf(m_report);
    const GroupHistoryLines after = outerGroupsOf(edited);
    // The reversed index below is valid only when both lists have the same length.
    ASSERT_EQ(after.size(), before.size());
    // With three groups, after[0] is compared with before[2]. Whole lines are compared, so a
    // group's other cells must move along with its value.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[before.size() - 1 - i]);
}

TEST_F(GroupHistoryStepsTest, AnInsertedGroupUndoneLeavesTheGroupsAsTheyWere)
{
    const fs::path edited = m_folder.path() / "inserted.rpt";
    const ProgramRun inserting = runHistoryScript("group insert {products.product_name}\n", edited);
    ASSERT_EQ(inserting.status, 0) << inserting.output;
    // Shows that the insert really changes the listing; otherwise the equality after the undo
    // would prove nothing.
    EXPECT_NE(groupsOf(edited), groupsOf(m_report));
    const fs::path undone = m_folder.path() / "undone.rpt";
    // The insert is repeated here because the undo needs a command in its own script to take back.
    const ProgramRun undoing = runHistoryScript("group insert {products.product_name}\nundo\n", undone);
    ASSERT_EQ(undoing.status, 0) << undoing.output;
    EXPECT_NE(undoing.output.find("  redo: Insert Group\n"), std::string::npos) << undoing.output;
    EXPECT_EQ(groupsOf(undone), groupsOf(m_report));
}

TEST_F(GroupHistoryStepsTest, ASummaryOfTheFreightPerCountryEqualsTheDatabasesSum)
{
    const fs::path edited = m_folder.path() / "summed.rpt";
    const ProgramRun run = runHistoryScript("summary insert {orders.freight} sum 1\n", edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  undo: Insert Summary\n"), std::string::npos) << run.output;
    const GroupHistoryLines before = outerGroupsOf(m_report);
    const GroupHistoryLines after = outerGroupsOf(edited);
    const std::map<std::string, std::string> sums =
        sampleRows(std::string("SELECT c.country, SUM(o.freight)") + GroupHistoryJoin + " GROUP BY c.country");
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(after.size(), sums.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i][1]);
        // The summary must add exactly one cell to the line, and it must be the last one, which
        // the next check reads.
        ASSERT_EQ(after[i].size(), before[i].size() + 1);
        // A country that the database did not return makes at() throw, which also fails the test.
        EXPECT_EQ(after[i].back(), "Sum of orders.freight=" + sums.at(after[i][1]));
    }
}

// The group sort fields (record 41) the saved copy holds.
size_t groupHistorySortRecords(const fs::path& report)
{
    const ProgramRun run = RunLumoraOutputOnly("records " + Quoted(report.string()) + " Contents");
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    size_t count = 0;
    std::string line;
    // Counts the lines whose text after the indent starts with "tag 41 "; the closing space keeps
    // out longer numbers such as 410. The npos test must come first, because compare throws when
    // its position lies beyond the line, as it would for a blank one.
    while (std::getline(lines, line))
        count += line.find_first_not_of(' ') != std::string::npos
            && line.compare(line.find_first_not_of(' '), 7, "tag 41 ") == 0;
    return count;
}

TEST_F(GroupHistoryStepsTest, ATopNOrderOfZeroTakesTheGroupsSortEntryAway)
{
    const fs::path sorted = m_folder.path() / "top.rpt";
    ASSERT_EQ(runHistoryScript("topn 1 2 3\n", sorted).status, 0);
    // The sample starts without such a record, so the one found in the sorted copy comes from the
    // script.
    EXPECT_EQ(groupHistorySortRecords(m_report), 0u);
    EXPECT_EQ(groupHistorySortRecords(sorted), 1u);
    const fs::path unsorted = m_folder.path() / "unsorted.rpt";
    const ProgramRun run = runHistoryScript("topn 1 2 3\ntopn 1 0 0\n", unsorted);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(groupHistorySortRecords(unsorted), 0u);
    const fs::path undone = m_folder.path() / "undone.rpt";
    // The undo takes back the second topn, the one with order 0, so the entry made by the first
    // must return.
    ASSERT_EQ(runHistoryScript("topn 1 2 3\ntopn 1 0 0\nundo\n", undone).status, 0);
    EXPECT_EQ(groupHistorySortRecords(undone), 1u);
}

TEST_F(GroupHistoryStepsTest, AStepWithBadWordsStopsTheScript)
{
    // The sample has two groups, so 3 is the first number out of range. "group order 1 1" has the
    // right count of words but repeats group 1 and leaves out group 2.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"group delete 3", "line 1: the report has no group 3 (it has 2 groups)"},
        {"group order 1 1", "line 1: group order takes each of the groups 1 to 2 once"},
        {"group insert {nothing.here}", "line 1: the report has no field {nothing.here}"},
        {"group options 1 sort=7", "line 1: group options takes GROUP and sort=0-3"},
        {"topn 1 4 3", "line 1: topn takes GROUP ORDER"},
        {"summary insert {orders.freight} nothing 1", "line 1: summary insert takes an operation of one field"},
        {"summary insert {orders.freight} sum 3", "line 1: the report has no group 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        expectScriptRefused(std::string(c.line) + "\n", c.message);
    }
}

} // namespace

// `lumora query --header`: a first line naming the columns, and each value
// of an integer, big integer, currency, date and text column in its own
// type's text.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using storagetest::Quoted;

class QueryHeaderTest : public ::testing::Test {
protected:
    // The initializer of m_registry reads m_folder.path(), so the folder must stay declared first.
    // Members are destroyed in reverse order, so m_registry goes while the folder object still
    // exists.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(QueryHeaderTest, TheHeaderNamesTheColumnsAndEachValueIsPrintedInItsTypesText)
{
    struct Row {
        const char* name;
        // The values as SQLite takes them.
        const char* stored;
        // One output line without its end: the five columns joined by tabs. An empty note leaves
        // the line ending in a tab, and a tab inside a note comes out as a backslash and a t, so
        // it cannot pass for a column break.
        const char* printed;
    };
    const Row rows[] = {
        {"zeros and an empty text", "0, 0, 0, '1970-01-01', ''", "0\t0\t0.00\t1970-01-01\t"},
        {"the 32-bit extremes", "2147483647, -2147483648, 1.5, '2019-01-01', 'x'",
            "2147483647\t-2147483648\t1.50\t2019-01-01\tx"},
        // Past 2^53 too every digit of the number the engine holds, with no
        // exponent.
        {"big integers held exactly", "-1, 4611686018427387904, -2.25, '2020-02-29', 'leap day'",
            "-1\t4611686018427387904\t-2.25\t2020-02-29\tleap day"},
        {"a negative big integer", "7, -1000000000000000000, 100, '9999-12-31', 'last'",
            "7\t-1000000000000000000\t100.00\t9999-12-31\tlast"},
        {"amounts with their own decimals", "8, 12, 0.0001, '1900-03-01', 'a\tb'",
            "8\t12\t0.0001\t1900-03-01\ta\\tb"},
        {"an amount of fifteen digits", "9, 18014398509481984, 123456789012.345, '2000-01-01', 'Zoë'",
            "9\t18014398509481984\t123456789012.345\t2000-01-01\tZoë"},
    };
    // The id column is no primary key, so SQLite keeps a separate rowid and a plain scan gives the
    // rows in the order they went in. The checks below pair lines with rows by position. As
    // INTEGER PRIMARY KEY, id would be the rowid and the row with -1 would come first.
    std::string sql = "CREATE TABLE ledger (id INTEGER, big BIGINT, amount CURRENCY, day DATE, note TEXT);";
    for (const Row& row : rows)
        sql += std::string("INSERT INTO ledger VALUES (") + row.stored + ");";
    const std::string database = (m_folder.path() / "ledger.sqlite").string();
    ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(database, sql));
    const std::string report = (m_folder.path() / "ledger.rpt").string();
    ASSERT_EQ(RunLumora("new " + Quoted(report)).status, 0);
    const ProgramRun added = RunLumora("add-table " + Quoted(report) + " " + Quoted(database) + " ledger");
    ASSERT_EQ(added.status, 0) << added.output;

    const ProgramRun queried = RunLumoraOutputOnly("query --header " + Quoted(report));
    ASSERT_EQ(queried.status, 0);
    const std::vector<std::string> lines = linesOf(queried.output);
    // The SQL and the header take the first two lines, so six rows make eight. A wrong count must
    // end the test here, because the lines are indexed below.
    ASSERT_EQ(lines.size(), std::size(rows) + 2) << queried.output;
    EXPECT_EQ(lines[1], "ledger.id\tledger.big\tledger.amount\tledger.day\tledger.note");
    for (size_t at = 0; at < std::size(rows); ++at)
        EXPECT_EQ(lines[at + 2], rows[at].printed) << rows[at].name;

    // Without the option the records follow the SQL at once.
    const ProgramRun plain = RunLumoraOutputOnly("query " + Quoted(report) + " --limit 1");
    ASSERT_EQ(plain.status, 0);
    // These two lines are the whole output: the same SQL as before, since --limit leaves the
    // statement's text alone, then the first row.
    EXPECT_EQ(linesOf(plain.output), (std::vector<std::string>{lines[0], rows[0].printed}));
}

} // namespace

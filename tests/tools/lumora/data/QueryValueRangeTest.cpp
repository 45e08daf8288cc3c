// `lumora query` on values at the edge of what the engine holds: an amount
// no currency holds fails as that one value, and 64-bit integers print
// with every digit up to 2^53.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using storagetest::Quoted;

class QueryValueRangeTest : public ::testing::Test {
protected:
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(QueryValueRangeTest, OneAmountOutOfRangeFailsItselfAndBigIntegersPrintExactly)
{
    const std::string database = (m_folder.path() / "ledger.sqlite").string();
    // A currency is a 64-bit count of ten-thousandths, so it ends near 922337203685477.58 and 1e20
    // cannot fit. That amount stands in the middle row so that the row after it shows that reading
    // goes on. 9007199254740992 is 2^53; the second row takes the negative side, one short of that
    // size.
    ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(database,
        "CREATE TABLE ledger (id INTEGER, big BIGINT, amount CURRENCY);"
        "INSERT INTO ledger VALUES (1, 9007199254740992, 1.5);"
        "INSERT INTO ledger VALUES (2, -9007199254740991, 1e20);"
        "INSERT INTO ledger VALUES (3, 1234567890123456, -2.25);"));
    const std::string report = (m_folder.path() / "ledger.rpt").string();
    ASSERT_EQ(RunLumora("new " + Quoted(report)).status, 0);
    const ProgramRun added = RunLumora("add-table " + Quoted(report) + " " + Quoted(database) + " ledger");
    ASSERT_EQ(added.status, 0) << added.output;

    const ProgramRun queried = RunLumora("query " + Quoted(report));
    // A value that cannot be held does not fail the command.
    EXPECT_EQ(queried.status, 0) << queried.output;
    // The whole output is compared, so the second row must keep its id and its big integer beside
    // the marker.
    EXPECT_EQ(queried.output, "SELECT \"ledger\".\"id\", \"ledger\".\"big\", \"ledger\".\"amount\" FROM \"ledger\" AS \"ledger\"\n"
                              "1\t9007199254740992\t1.50\n"
                              "2\t-9007199254740991\t<error>\n"
                              "3\t1234567890123456\t-2.25\n");
}

} // namespace

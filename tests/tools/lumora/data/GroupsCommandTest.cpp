// lumora groups refuses a depth that is no level before it opens the
// report, and names a report it cannot open; the tree itself is compared
// with sqlite3's by tests/tools/lumora/groups-vs-sqlite.
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupsCommandTest, ADepthThatIsNoLevelIsAUsageError)
{
    for (const char* depth : { "x", "26", "3x", "", "1.5" }) {
        SCOPED_TRACE(depth);
        const ProgramRun run = RunLumora(std::string("groups no-such.rpt --depth '") + depth + "'");
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("--depth needs a whole number from 0 to 25"), std::string::npos) << run.output;
    }
}

TEST(GroupsCommandTest, AReportThatCannotBeOpenedFails)
{
    const ProgramRun run = RunLumora("groups no-such.rpt --depth 2");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("lumora: groups: no-such.rpt"), std::string::npos) << run.output;
}

} // namespace

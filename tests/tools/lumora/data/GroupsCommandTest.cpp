// lumora groups refuses a depth that is no level before it opens the
// report, and names a report it cannot open; the commands that take a
// group path say when it names no group of the tree. The tree itself is
// compared with sqlite3's by tests/tools/lumora/groups-vs-sqlite.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A group path whose numbers go past the groups the first pass made fails
// in every command that takes one, saying that it names no group and what
// the tree holds there, as lumora groups prints it.
TEST(GroupsCommandTest, AGroupPathThatNamesNoGroupIsSaidSoByEveryCommandTakingOne)
{
    const TestModule module;
    const TemporaryFolder folder;
    const ScopedEnvironment registry("LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str());
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const std::string report = (folder.path() / "charts.rpt").string();
    const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
    const std::string quoted = storagetest::Quoted(report);
    // Countries, then the companies of the first country.
    const ProgramRun tree = RunLumoraOutputOnly("groups " + quoted + " --depth 2");
    ASSERT_EQ(tree.status, 0);
    size_t countries = 0;
    size_t companies = 0;
    for (const std::string& line : linesOf(tree.output)) {
        countries += line.rfind("1\t", 0) == 0;
        companies += countries == 1 && line.rfind("2\t", 0) == 0;
    }
    ASSERT_GT(countries, 1u);
    ASSERT_GT(companies, 1u);
    const struct {
        std::string path;
        std::string why;
    } paths[] = {
        {std::to_string(countries), "the report holds " + std::to_string(countries) + " groups, 0 to "
                + std::to_string(countries - 1)},
        {"0/" + std::to_string(companies + 5), "the group 0 holds " + std::to_string(companies) + " groups, 0 to "
                + std::to_string(companies - 1)},
        {"0/0/0", "the group 0/0 has no groups inside it"},
        {"1/0/2/0", "the group 1/0 has no groups inside it"},
    };
    for (const auto& [path, why] : paths) {
        const std::string commands[]
            = {"drill " + quoted + " " + path, "chart-data " + quoted + " Graph1 --group " + path};
        for (const std::string& command : commands) {
            SCOPED_TRACE(command);
            const ProgramRun run = RunLumora(command);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.output, "lumora: " + command.substr(0, command.find(' ')) + ": " + report
                    + ": the group path " + path + " names no group: " + why + " (30347)\n");
        }
    }
}

} // namespace

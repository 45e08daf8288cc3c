// `lumora info` ends with the performance statistics of opening the report,
// as the built program prints them.
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

class PerformanceStatsCommandTest : public ::testing::Test {
protected:
    int run(const std::string& arguments, std::string& output) const
    {
        const std::string program = (testpaths::programFolder() / "lumora").string();
        return RunForOutput("'" + program + "' " + arguments + " 2>&1", output);
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(PerformanceStatsCommandTest, InfoEndsWithTheDefinitionAndTheTimingOfTheOpen)
{
    const fs::path report = m_folder.path() / "new.rpt";
    std::string output;
    ASSERT_EQ(run("new '" + report.string() + "'", output), 0) << output;
    ASSERT_EQ(run("info '" + report.string() + "'", output), 0) << output;
    const size_t block = output.find("\n  performance statistics\n");
    ASSERT_NE(block, std::string::npos) << output;
    // The block is the last of the listing: a new report's definition rows,
    // then the time the open took.
    const std::regex expected("\n  performance statistics\n"
                              "    Report Definition\n"
                              "      UFLs in use: None\n"
                              "      Page N of M Used: No\n"
                              "      File Format Schema: 10\\.5\\.0\n"
                              "    Performance Timing\n"
                              "      Open Document: [0-9]+ ms\n");
    EXPECT_TRUE(std::regex_match(output.substr(block), expected)) << output.substr(block);
}

} // namespace

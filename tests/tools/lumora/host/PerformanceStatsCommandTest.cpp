// `lumora info` ends with the performance statistics of opening the report,
// then those of each subreport under its name, as the built program prints
// them.
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

TEST_F(PerformanceStatsCommandTest, EachSubreportsStatisticsStandUnderItsName)
{
    for (const SampleReport& sample : GetSampleReports()) {
        SCOPED_TRACE(sample.fileName);
        const fs::path report = m_folder.path() / sample.fileName;
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(report.string())), 0u);
        // The headings owed: the report's, then one per subreport by name.
        std::vector<std::string> expected = {"  performance statistics"};
        {
            RDReportDocument document;
            ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(report.string())));
            for (int32_t i = 0; i < document.getSubDocumentCount(); ++i)
                expected.push_back("  performance statistics of the subreport " +
                                   document.getSubDocument(i)->getSubreportName().ToUtf8());
        }
        const ProgramRun info = RunLumoraOutputOnly("info '" + report.string() + "'");
        ASSERT_EQ(info.status, 0);
        const std::string& output = info.output;
        // The statistics end the listing: headings at two spaces, what they
        // hold deeper, and every block opens with the definition's category.
        std::istringstream block(output.substr(output.find("\n  performance statistics\n") + 1));
        std::vector<std::string> lines;
        for (std::string line; std::getline(block, line);)
            lines.push_back(line);
        std::vector<std::string> headings;
        for (size_t at = 0; at < lines.size(); ++at) {
            if (lines[at].rfind("    ", 0) == 0)
                continue;
            headings.push_back(lines[at]);
            ASSERT_LT(at + 1, lines.size());
            EXPECT_EQ(lines[at + 1], "    Report Definition") << lines[at];
        }
        EXPECT_EQ(headings, expected) << output;
    }
}

} // namespace

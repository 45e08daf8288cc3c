// `lumora pages --progress` on the orders-by-country sample: the printing
// status read as a host reads it starts not started, and after the pages
// ends completed with the pages the printer lays out and the records the
// first pass read and selected, as lumora run counts them, each printed
// once.
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The number after `label` on the line that starts with it; empty without
// such a line.
std::string printingStatusValue(const std::vector<std::string>& lines, const std::string& label)
{
    for (const std::string& line : lines)
        if (line.rfind(label, 0) == 0)
            return line.substr(label.size());
    return {};
}

class PagesPrintingStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report)), 0u);
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_report = (m_folder.path() / "orders.rpt").string();
};

TEST_F(PagesPrintingStatusTest, TheStatusEndsCompletedWithTheCountsOfTheRun)
{
    std::string ran;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "run", m_report}, ran), 0) << ran;
    const std::vector<std::string> run = linesOf(ran);
    const std::string read = printingStatusValue(run, "records read: ");
    const std::string selected = printingStatusValue(run, "records selected: ");
    ASSERT_FALSE(read.empty()) << ran;
    ASSERT_NE(read, "0") << ran;

    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "pages", m_report, "--progress"}, printed), 0) << printed;
    const std::vector<std::string> lines = linesOf(printed);
    ASSERT_GE(lines.size(), 7u) << printed;
    EXPECT_EQ(lines.front(), "progress: 1 not started");
    // The page count of the letter pages is that of the printer's pages.
    EXPECT_EQ(printingStatusValue(lines, "printed pages: "), printingStatusValue(lines, "pages: "));
    const std::vector<std::string> last(lines.end() - 4, lines.end());
    const std::vector<std::string> expected = {"progress: 3 completed", "records read: " + read,
        "records selected: " + selected, "records printed: " + selected};
    EXPECT_EQ(last, expected) << printed;
}

TEST_F(PagesPrintingStatusTest, WithoutTheSwitchNoStatusIsPrinted)
{
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "pages", m_report}, printed), 0) << printed;
    EXPECT_EQ(printed.find("progress:"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("records read"), std::string::npos) << printed;
}

} // namespace

// `lumora design --dialog grid-style` on copies of the orders-crosstab
// sample: each built-in style picked by its name is saved with the cross-tab
// as one step, and the grid lines dialog opened on the saved copy shows
// the lines that style draws.
#include "platform/mfc/core/CString.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GridStyleDialogCase {
    const char* name;
    std::set<int> drawn;
};

const std::set<int> gridStyleDialogBasicLines = {2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15};

const GridStyleDialogCase gridStyleDialogCases[] = {
    {"Original", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    {"Basic - Blue", gridStyleDialogBasicLines},
    {"Basic - Indigo", gridStyleDialogBasicLines},
    {"Basic - Community Blue", gridStyleDialogBasicLines},
    {"Basic - Teal", gridStyleDialogBasicLines},
    {"Basic - Gold", gridStyleDialogBasicLines},
    {"Basic - Terra Cotta", gridStyleDialogBasicLines},
    {"Basic - Gray Scale", gridStyleDialogBasicLines},
    {"Silver Sage 1", {0, 1, 3, 13, 14, 18, 19}},
    {"Silver Sage 2", {2, 3, 8, 14}},
    {"Old Photograph", {2, 3, 4, 11, 13, 14, 15, 18, 19}},
    {"Sepia", {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 18, 19}},
    {"Honey Mustard", {0, 1, 2, 3, 4, 9, 13, 14, 15, 16, 18, 19}},
    {"Dijon", {2, 3, 8, 14}},
    {"Beach Blue", {2, 3, 4, 8, 10, 11, 14, 15}},
    {"Grape Gelato", {2, 3, 4, 8, 10, 11, 14, 15, 18, 19}},
    {"Blue Jeans", {3, 14, 18, 19}},
    {"Boarder Orange", {18, 19}},
};

class GridStyleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
    }
    std::string file(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static CommandLineRun design(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"lumora", "design"});
        ReleaseHostEngine();
        CommandLineRun run = RunCommandLineCaptured(std::move(words));
        ReleaseHostEngine();
        return run;
    }
    // The lines "line N: drawn ..." of the grid lines dialog's output.
    static std::set<int> drawnLines(const std::string& output)
    {
        std::set<int> drawn;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            int number = -1;
            char state[16] = {};
            if (std::sscanf(line.c_str(), "line %d: %15[a-z]", &number, state) == 2 && std::string(state) == "drawn")
                drawn.insert(number);
        }
        return drawn;
    }

    const SampleReport* sample = nullptr;
    TemporaryFolder m_folder;
};

TEST_F(GridStyleDialogTest, EachStyleIsSavedWithTheCrossTabAndItsLinesReadBack)
{
    const std::string ok = file("ok.txt", "click 1\n");
    int index = 0;
    for (const GridStyleDialogCase& c : gridStyleDialogCases) {
        SCOPED_TRACE(c.name);
        const std::string report = (m_folder.path() / ("styled-" + std::to_string(index) + ".rpt")).string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
        const std::string pick = file("pick.txt", std::string("pick 17588 ") + c.name + "\nclick 1\n");
        const CommandLineRun styled = design({report, "--dialog", "grid-style", "--object", "CrossTab1", "--script",
            pick});
        ASSERT_EQ(styled.status, 0) << styled.errors;
        EXPECT_EQ(styled.output, "IDOK\nstyle " + std::to_string(index) + ": " + c.name
            + "\nundo: Format Cross-Tab\nsaved " + report + "\n");
        const CommandLineRun lines = design({report, "--dialog", "grid-lines", "--object", "CrossTab1", "--script",
            ok});
        ASSERT_EQ(lines.status, 0) << lines.errors;
        EXPECT_EQ(drawnLines(lines.output), c.drawn) << lines.output;
        ++index;
    }
}

TEST_F(GridStyleDialogTest, CancelLeavesTheReportAsItWas)
{
    const std::string report = (m_folder.path() / "kept.rpt").string();
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
    const std::string cancel = file("cancel.txt", "pick 17588 Dijon\nclick 2\n");
    const CommandLineRun run = design({report, "--dialog", "grid-style", "--object", "CrossTab1", "--script", cancel});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "IDCANCEL\nunchanged, not saved\n");
}

} // namespace

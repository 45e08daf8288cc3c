// The cross-tab steps of `lumora history` on a copy of the orders-crosstab
// sample: a pivot shows the transposed grid in `lumora crosstab`, its undo
// the grid as it was; a grid style boxes the cross-tab's objects; words a
// step cannot take stop the script.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Works on its own cross-tab report beside the one the base fixture uses. runSteps applies a
// script and saves the result elsewhere, and gridOf reads a report back as text for comparison.
class CrossTabHistoryStepsTest : public HistorySampleTest {
protected:
    void SetUp() override
    {
        // The base is set up first, since writing the sample relies on it.
        HistorySampleTest::SetUp();
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_crossTabReport.string())), 0u);
    }

    // Saves to a separate file, so the source report stays as written and one test can run several
    // scripts from the same start.
    ProgramRun runSteps(const std::string& text, const fs::path& saved)
    {
        const fs::path file = m_folder.path() / "crosstab-steps.txt";
        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete on disk before the program opens it. A later call overwrites it.
        std::ofstream(file, std::ios::binary) << text;
        return RunLumora("history " + Quoted(m_crossTabReport.string()) + " --script " + Quoted(file.string())
            + " --save " + Quoted(saved.string()));
    }
    static std::string gridOf(const fs::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("crosstab " + Quoted(report.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    // The tab-separated grid with its rows as columns.
    static std::string transposed(const std::string& grid)
    {
        // Builds the expected pivot independently of the program: rows "a, b" and "c, d" come out
        // as "a, c" and "b, d".
        std::vector<std::vector<std::string>> cells;
        std::istringstream lines(grid);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> row;
            std::istringstream fields(line);
            std::string cell;
            while (std::getline(fields, cell, '\t'))
                row.push_back(cell);
            // getline reports no field after a final tab, so "a" followed by a tab would give one
            // cell. The empty last cell is added by hand to keep the columns aligned.
            if (!line.empty() && line.back() == '\t')
                row.push_back("");
            cells.push_back(row);
        }
        std::string out;
        // The first row sets the width. Shorter rows are filled with empty cells, and an empty
        // grid gives an empty string.
        const size_t columns = cells.empty() ? 0 : cells[0].size();
        for (size_t c = 0; c < columns; ++c) {
            for (size_t r = 0; r < cells.size(); ++r)
                out += (r ? "\t" : "") + (c < cells[r].size() ? cells[r][c] : std::string());
            out += "\n";
        }
        return out;
    }

    // Can use m_folder because the base class is constructed before this member.
    const fs::path m_crossTabReport = m_folder.path() / "orders-crosstab.rpt";
};

TEST_F(CrossTabHistoryStepsTest, APivotShowsTheTransposedGridAndItsUndoTheGridAsItWas)
{
    const std::string original = gridOf(m_crossTabReport);
    // Makes sure the grid holds real values, as two empty grids would also pass the comparisons
    // below.
    ASSERT_NE(original.find("Austria\t24076.96"), std::string::npos) << original;

    const fs::path pivoted = m_folder.path() / "pivoted.rpt";
    const ProgramRun run = runSteps("crosstab pivot\n", pivoted);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 1: crosstab pivot\n  hint 1004 RDChangeObjectContentsData\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  hint 1003 RDChangeObjectBoundsData\n  undo: Format Cross-Tab\n"), std::string::npos);
    const std::string grid = gridOf(pivoted);
    EXPECT_NE(grid, original);
    EXPECT_EQ(grid, transposed(original));

    const fs::path undone = m_folder.path() / "undone.rpt";
    // The name is optional, and its case does not matter: crosstab1 here and CrossTab1 in the next
    // test both find the object.
    ASSERT_EQ(runSteps("crosstab pivot crosstab1\nundo\n", undone).status, 0);
    EXPECT_EQ(gridOf(undone), original);
}

TEST_F(CrossTabHistoryStepsTest, ABoxedStyleFormatsTheCrossTabsObjectsOnceAndLeavesItsValues)
{
    const fs::path boxed = m_folder.path() / "boxed.rpt";
    const ProgramRun run = runSteps("crosstab style CrossTab1 boxed\n", boxed);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  hint 1021 RDChangeObjectFormatData\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Format Cross-Tab\n"), std::string::npos);
    // The grid's values are the same.
    EXPECT_EQ(gridOf(boxed), gridOf(m_crossTabReport));

    // Boxed once more, nothing differs: only the description's change runs.
    const fs::path twice = m_folder.path() / "twice.rpt";
    const ProgramRun again = runSteps("crosstab style boxed\ncrosstab style boxed\n", twice);
    ASSERT_EQ(again.status, 0) << again.output;
    // Cuts off the first step's output, where the format hint is expected, so that the search
    // covers the repeated step alone.
    const std::string second = again.output.substr(again.output.find("step 2:"));
    EXPECT_EQ(second.find("hint 1021"), std::string::npos) << second;
}

TEST_F(CrossTabHistoryStepsTest, WordsTheStepCannotTakeStopTheScript)
{
    // Each message is searched for as a part of the output, so some entries give only the
    // beginning or the end of the line.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"crosstab", "line 1: crosstab takes pivot [NAME] | style [NAME] boxed|shaded|plain"},
        {"crosstab turn", "line 1: crosstab takes pivot"},
        {"crosstab style striped", "line 1: crosstab takes pivot"},
        {"crosstab pivot nothing", "line 1: the report has no object nothing (14596)"},
        {"crosstab style Text1 boxed", "is no cross-tab (14596)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path saved = m_folder.path() / "refused.rpt";
        const ProgramRun run = runSteps(std::string(c.line) + "\n", saved);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A refused script must not save anything. All cases share this path, so a file left by
        // one would also show in the next.
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace

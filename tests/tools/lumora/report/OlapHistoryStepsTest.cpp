// The OLAP step of `lumora history` on a copy of the OLAP sample beside its
// cube and database: a pivot swaps the grid `lumora crosstab` prints, and
// its undo, which takes the view's change back through the cube, prints it
// as it was.
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Pivots an OLAP grid through the history command and compares what the crosstab command prints
// for the saved copies. Set-up puts the sample report beside its cube in a temporary folder, and
// the registry variable points into the same folder, so a test works on files of its own. A test
// writes a script to a new file, saves under a name of its own and compares grids as whole texts.
class OlapHistoryStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from the helper alone; the macro makes set-up
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap.rpt", m_folder.path(), m_report));
    }
    ProgramRun history(const std::string& script, const fs::path& saved)
    {
        // The counter gives the scripts of one test different files: steps0.txt, then steps1.txt.
        const fs::path file = m_folder.path() / ("steps" + std::to_string(m_scripts++) + ".txt");
        std::ofstream(file, std::ios::binary) << script;
        return RunLumora("history " + Quoted(m_report.string()) + " --script " + Quoted(file.string()) + " --save "
            + Quoted(saved.string()));
    }
    std::string crosstabOf(const fs::path& report)
    {
        const ProgramRun run = RunLumora("crosstab " + Quoted(report.string()) + " OlapGrid1");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Members are built in the order they are declared, so the folder must stay above this
    // variable and the report's path, which both use it.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "sales-olap.rpt";
    int m_scripts = 0;
};

TEST_F(OlapHistoryStepsTest, APivotUndoneLeavesTheGridAsItWas)
{
    const std::string original = crosstabOf(m_report);
    const fs::path pivoted = m_folder.path() / "pivoted.rpt";
    const ProgramRun pivoting = history("olap pivot OlapGrid1\n", pivoted);
    ASSERT_EQ(pivoting.status, 0) << pivoting.output;
    EXPECT_NE(pivoting.output.find("  hint 1004 RDChangeObjectContentsData\n"), std::string::npos) << pivoting.output;
    EXPECT_NE(pivoting.output.find("  undo: Format OLAP Grid\n"), std::string::npos) << pivoting.output;
    // Without this check a pivot that did nothing would pass the undo comparison below.
    EXPECT_NE(crosstabOf(pivoted), original) << "the years across, the countries down";

    const fs::path undone = m_folder.path() / "undone.rpt";
    const ProgramRun undoing = history("olap pivot OlapGrid1\nundo\n", undone);
    ASSERT_EQ(undoing.status, 0) << undoing.output;
    EXPECT_NE(undoing.output.find("  redo: Format OLAP Grid\n"), std::string::npos) << undoing.output;
    EXPECT_EQ(crosstabOf(undone), original);

    const fs::path redone = m_folder.path() / "redone.rpt";
    ASSERT_EQ(history("olap pivot OlapGrid1\nundo\nredo\n", redone).status, 0);
    // A redo is compared with the copy pivoted once, as it must reach the same grid and not merely
    // differ from the first.
    EXPECT_EQ(crosstabOf(redone), crosstabOf(pivoted));
}

TEST_F(OlapHistoryStepsTest, AnOlapStepWithBadWordsStopsTheScript)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"olap pivot Nothing", "line 1: the report has no OLAP grid Nothing (14596)"},
        {"olap spin OlapGrid1", "line 1: olap takes pivot NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path saved = m_folder.path() / "refused.rpt";
        const ProgramRun run = history(std::string(c.line) + "\n", saved);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("lumora: history: ") + c.message), std::string::npos) << run.output;
        // The script stops before saving, so the path must still be free, also for the next case,
        // which uses the same name.
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace

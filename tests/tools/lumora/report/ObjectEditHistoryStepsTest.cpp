// The object steps of `lumora history` on a copy of the orders-by-country
// sample: a move, a rename and a clear show in the saved copy's layout and
// pages; undone, they leave the report as it was.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The report's first section list index 1 is its page header.
constexpr const char* ObjectEditSteps = "move quantity1 1 100 200\n"
                                        "rename orderid1 OrderNumber\n"
                                        "clear productname1\n";

class ObjectEditHistoryStepsTest : public HistorySampleTest {
protected:
    // `lumora info` without the file's name, the times it took and the
    // streams' sizes: a stream's compressed size may differ by a few bytes
    // between two saves of the same report.
    static std::string layoutOf(const fs::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("info " + Quoted(report.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        std::string kept;
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            if (line.find(" ms") != std::string::npos)
                continue;
            const size_t size = line.rfind(" bytes)");
            if (size != std::string::npos && size + 7 == line.size())
                line.erase(line.rfind(" (", size));
            kept += line + "\n";
        }
        return kept;
    }
    static std::string firstPageOf(const fs::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("pages " + Quoted(report.string()) + " --page 1");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

TEST_F(ObjectEditHistoryStepsTest, TheStepsShowInTheSavedCopyAndTheirUndosLeaveTheReportAsItWas)
{
    const fs::path edited = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript(ObjectEditSteps, edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 1: move quantity1 1 100 200\n  hint 1003 RDChangeObjectBoundsData\n"
                              "  hint 1001 RDInsertObjectData\n  undo: Move Object\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  hint 2000 RDChangeNameData\n  undo: Change Object Format\n"), std::string::npos);
    EXPECT_NE(run.output.find("  hint 1002 RDClearObjectData\n"), std::string::npos);
    const std::string layout = layoutOf(edited);
    EXPECT_NE(layout.find("Field quantity1, at 100, 200"), std::string::npos) << layout;
    EXPECT_NE(layout.find("Field OrderNumber, at 0, 0"), std::string::npos);
    EXPECT_EQ(layout.find("productname1"), std::string::npos);
    const std::string page = firstPageOf(edited);
    EXPECT_NE(page.find("  field x 100 y 200 width 1440 height 240 \"24.00\"\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("Sparkling Lemonade"), std::string::npos);

    const fs::path undone = m_folder.path() / "undone.rpt";
    const ProgramRun undoing = runHistoryScript(std::string(ObjectEditSteps) + "undo\nundo\nundo\n", undone);
    ASSERT_EQ(undoing.status, 0) << undoing.output;
    const fs::path unchanged = m_folder.path() / "unchanged.rpt";
    ASSERT_EQ(runHistoryScript("# no step\n", unchanged).status, 0);
    EXPECT_EQ(layoutOf(undone), layoutOf(unchanged));
    const std::string original = firstPageOf(m_report);
    EXPECT_NE(original.find("Sparkling Lemonade"), std::string::npos);
    EXPECT_EQ(firstPageOf(undone), original);
}

TEST_F(ObjectEditHistoryStepsTest, AStepNamingNoObjectOrBadWordsStopsTheScript)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"clear nothing", "line 1: the report has no object nothing (14596)"},
        {"move quantity1 99 0 0", "line 1: move takes OBJECT SECTION X Y"},
        {"bounds quantity1 500 0 100 240", "line 1: bounds takes OBJECT LEFT TOP RIGHT BOTTOM"},
        {"order quantity1 sideways", "line 1: order takes OBJECT front|back|forward|backward"},
        {"rename quantity1 Amount1", "line 1: the report has an object Amount1 already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path saved = m_folder.path() / "refused.rpt";
        const ProgramRun run = runHistoryScript(std::string(c.line) + "\n", saved);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("lumora: history: ") + c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace

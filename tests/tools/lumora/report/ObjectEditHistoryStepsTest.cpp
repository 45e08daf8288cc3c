// The object steps of `lumora history` on a copy of the orders-by-country
// sample: a move, a rename and a clear show in the saved copy's layout and
// pages; undone, they leave the report as it was.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The report's first section list index 1 is its page header.
constexpr const char* ObjectEditSteps = "move quantity1 1 100 200\n"
                                        "rename orderid1 OrderNumber\n"
                                        "clear productname1\n";

// Drives the history command with short scripts of object steps and judges it by its printed text
// and by the copy it saves. The temporary folder, the sample report and the script runner come
// from the base fixture. A test hands over a script and a path, then reads the saved file back as
// a layout listing and as its first page. Undo is proved by comparing such readings between
// copies, so a test needs the unedited reading as well as the edited one.
class ObjectEditHistoryStepsTest : public HistorySampleTest {};

TEST_F(ObjectEditHistoryStepsTest, TheStepsShowInTheSavedCopyAndTheirUndosLeaveTheReportAsItWas)
{
    const fs::path edited = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript(ObjectEditSteps, edited);
    ASSERT_EQ(run.status, 0) << run.output;
    // Echo, hints and undo name are matched as one run of text, so a hint that is missing or out
    // of order fails here.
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
    EXPECT_NE(page.find("  field x 100 y 200 width 1440 height 240 \"24\"\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("Sparkling Lemonade"), std::string::npos);

    const fs::path undone = m_folder.path() / "undone.rpt";
    // Three steps need three undos; one fewer would leave an edit in the saved copy.
    const ProgramRun undoing = runHistoryScript(std::string(ObjectEditSteps) + "undo\nundo\nundo\n", undone);
    ASSERT_EQ(undoing.status, 0) << undoing.output;
    const fs::path unchanged = m_folder.path() / "unchanged.rpt";
    ASSERT_EQ(runHistoryScript("# no step\n", unchanged).status, 0);
    // The undone copy is compared with a copy saved without a step, so what saving itself changes
    // in the layout counts for neither side.
    EXPECT_EQ(layoutOf(undone), layoutOf(unchanged));
    const std::string original = firstPageOf(m_report);
    // Shows that the text was there to begin with; otherwise its absence after the clear would
    // prove nothing.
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
        expectScriptRefused(std::string(c.line) + "\n", c.message);
    }
}

} // namespace

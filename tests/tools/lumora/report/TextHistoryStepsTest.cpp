// The text steps of `lumora history` on a copy of the orders-by-country
// sample: a new text for the page header's title and one alignment for it
// and a field show in the saved copy's layout and pages; undone, they leave
// the report as it was.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* TextHistorySteps = "text Text1 Sales by country and customer\n"
                                         "align Text1 quantity1 right\n";

class TextHistoryStepsTest : public HistorySampleTest {};

TEST_F(TextHistoryStepsTest, TheStepsShowInTheSavedCopyAndTheirUndosLeaveTheReportAsItWas)
{
    const fs::path edited = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript(TextHistorySteps, edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(
                  "step 1: text Text1 Sales by country and customer\n  hint 1004 RDChangeObjectContentsData\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  hint 1026 RDChangeObjectData\n  hint 1021 RDChangeObjectFormatData\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  undo: Edit Text\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Alignment\n"), std::string::npos) << run.output;
    const std::string layout = layoutOf(edited);
    EXPECT_NE(layout.find("Text Text1, at 0, 0, size 4320 x 360 twips\n            paragraph 0: right-aligned\n"
                          "            run 0: \"Sales by country and customer\" in Liberation Sans 14 pt"),
        std::string::npos)
        << layout;
    const std::string page = firstPageOf(edited);
    EXPECT_NE(page.find("Sales by country and customer"), std::string::npos) << page;
    EXPECT_EQ(page.find("Orders by country"), std::string::npos) << page;

    const fs::path undone = m_folder.path() / "undone.rpt";
    const ProgramRun undoing = runHistoryScript(std::string(TextHistorySteps) + "undo\nundo\n", undone);
    ASSERT_EQ(undoing.status, 0) << undoing.output;
    const fs::path unchanged = m_folder.path() / "unchanged.rpt";
    ASSERT_EQ(runHistoryScript("# no step\n", unchanged).status, 0);
    EXPECT_EQ(layoutOf(undone), layoutOf(unchanged));
    const std::string original = firstPageOf(m_report);
    EXPECT_NE(original.find("Orders by country"), std::string::npos) << original;
    EXPECT_EQ(firstPageOf(undone), original);
    EXPECT_NE(page, original);
}

TEST_F(TextHistoryStepsTest, AStepNamingNoObjectOrBadWordsStopsTheScript)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"text nothing New", "line 1: the report has no object nothing (14596)"},
        {"text Text1", "line 1: text takes OBJECT TEXT"},
        {"text quantity1 New", "line 1: quantity1 is no text object (14596)"},
        {"align Text1 sideways", "line 1: align takes OBJECT... left|right|centre"},
        {"align right", "line 1: align takes OBJECT... left|right|centre"},
        {"align Text1 Text1 left", "line 1: align names Text1 twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        expectScriptRefused(std::string(c.line) + "\n", c.message);
    }
}

} // namespace

// The format step of `lumora history` on a copy of the orders-by-country
// sample: suppressed and bordered fields and a hyperlink to a field's value
// show in the saved copy's layout and pages; undone, the report is as it
// was; words it cannot read stop the script before anything is saved.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* FormatSteps = "format quantity1 Amount1 suppress=yes border=single\n"
                                    "format productname1 hyperlink=field-website\n";
// The first detail line's quantity as the sample prints it.
constexpr const char* FirstQuantity = "  field x 5400 y 0 width 1440 height 240 \"24\"\n";

class FormatHistoryStepsTest : public HistorySampleTest {};

TEST_F(FormatHistoryStepsTest, TheFormatsShowInTheSavedCopyAndTheirUndosLeaveTheReportAsItWas)
{
    const fs::path edited = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript(FormatSteps, edited);
    ASSERT_EQ(run.status, 0) << run.output;
    // Each field's field format, font, border and object format, in turn.
    EXPECT_NE(run.output.find("step 1: format quantity1 Amount1 suppress=yes border=single\n"
                              "  hint 1018 RDChangeFieldFormatData\n  hint 1020 RDChangeObjectData\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  hint 1021 RDChangeObjectFormatData\n  undo: Format Object\n"), std::string::npos);
    const std::string layout = layoutOf(edited);
    // The border stands off the object: each field moved down below it.
    EXPECT_NE(layout.find("Field quantity1, at 5400, 40, size 1440 x 240 twips\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("Field Amount1, at 7800, 40, size 1440 x 240 twips\n"), std::string::npos);
    EXPECT_NE(layout.find("Field productname1, at 3120, 0, size 2160 x 240 twips, hyperlink kind 4\n"),
        std::string::npos);
    const std::string original = firstPageOf(m_report);
    ASSERT_NE(original.find(FirstQuantity), std::string::npos) << original;
    const std::string page = firstPageOf(edited);
    EXPECT_EQ(page.find(FirstQuantity), std::string::npos) << page;
    EXPECT_NE(page.find("  field x 5400 y 40 width 1440 height 240\n"), std::string::npos) << page;

    const fs::path undone = m_folder.path() / "undone.rpt";
    ASSERT_EQ(runHistoryScript(std::string(FormatSteps) + "undo\nundo\n", undone).status, 0);
    const fs::path unchanged = m_folder.path() / "unchanged.rpt";
    ASSERT_EQ(runHistoryScript("# no step\n", unchanged).status, 0);
    EXPECT_EQ(layoutOf(undone), layoutOf(unchanged));
    EXPECT_EQ(firstPageOf(undone), original);
}

// A number's formula is no hyperlink text: the link takes its value as
// text, and the report still formats.
TEST_F(FormatHistoryStepsTest, AWebsiteLinkToANumberFieldsValueLeavesTheReportPrintable)
{
    const fs::path edited = m_folder.path() / "linked.rpt";
    ASSERT_EQ(runHistoryScript("format orderid1 hyperlink=field-website\n", edited).status, 0);
    EXPECT_NE(layoutOf(edited).find("Field orderid1, at 0, 0, size 1440 x 240 twips, hyperlink kind 4\n"),
        std::string::npos);
    const std::string page = firstPageOf(edited);
    EXPECT_NE(page.find("  field x 0 y 0 width 1440 height 240 \"1678\"\n"), std::string::npos) << page;
}

TEST_F(FormatHistoryStepsTest, AFormatStepWithWordsItCannotReadStopsTheScript)
{
    const struct {
        const char* lines;
        const char* message;
    } cases[] = {
        {"format quantity1\n", "line 1: format takes OBJECT... OPTION=VALUE..."},
        {"format nothing suppress=yes\n", "line 1: the report has no object nothing (14596)"},
        {"format quantity1 quantity1 suppress=yes\n", "line 1: format names quantity1 twice"},
        {"format quantity1 suppress=yes orderid1\n", "line 1: format takes OBJECT... OPTION=VALUE..."},
        {"format quantity1 align=up\n", "line 1: format has no option align=up"},
        {"format quantity1 background=12345\n", "line 1: format has no option background=12345"},
        {"format Text1 hyperlink=field-email\n",
            "line 1: hyperlink=field-website and field-email take field objects only (14596)"},
        {"insert line 4 100 120 3000 0\nformat Line1 quantity1 suppress=yes\n",
            "line 2: format takes lines and boxes apart from other objects (14596)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        expectScriptRefused(c.lines, c.message);
    }
}

} // namespace

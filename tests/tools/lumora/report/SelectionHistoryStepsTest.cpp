// The selection steps of `lumora history` on a copy of the
// orders-by-country sample, driven through the report's designer
// interface: a selection copied and pasted into the report header, undone
// or saved, and steps with wrong words refused before anything changes.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace selectionhistorytest {

namespace fs = std::filesystem;

class SelectionHistoryStepsTest : public HistorySampleTest {
protected:
    // `lumora info` from the report's structure on: the names of the
    // streams before it differ from save to save.
    static std::string structureOf(const fs::path& report)
    {
        // When the marker is missing, find returns npos and substr would throw; limiting the
        // position to the length gives an empty string instead.
        const std::string layout = layoutOf(report);
        return layout.substr(std::min(layout.find("\nreport\n"), layout.size()));
    }
};

TEST_F(SelectionHistoryStepsTest, APasteOfTwoSelectedDetailFieldsUndoneLeavesTheReportAsItWas)
{
    const fs::path saved = m_folder.path() / "undone.rpt";
    // The words after paste are the section, x and y. The two fields give two insert hints but a
    // single undo entry, so the one undo line has to remove both.
    const ProgramRun run = runHistoryScript("select orderid1 productname1\ncopy\npaste 0 0 0\nundo\n", saved);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 3: paste 0 0 0\n  hint 1001 RDInsertObjectData\n  hint 1001 RDInsertObjectData\n"
                              "  undo: Insert Object\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("step 4: undo\n  hint 1002 RDClearObjectData\n  hint 1002 RDClearObjectData\n"
                              "  undo: -\n  redo: Insert Object\n"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(structureOf(saved), structureOf(m_report));
    // Besides the empty header, this shows that the structures just compared held text and were
    // not two empty strings.
    EXPECT_NE(structureOf(saved).find("name ReportHeaderSection1, 0 objects"), std::string::npos);
}

TEST_F(SelectionHistoryStepsTest, ASavedPasteShowsBothSelectedFieldsInTheReportHeaderWhereTheyStoodApart)
{
    const fs::path saved = m_folder.path() / "pasted.rpt";
    // The paste point is where the first field lands, at x 600. The second stood 3120 twips to its
    // right and so is expected at 600 + 3120 = 3720, both at y 60.
    const ProgramRun run = runHistoryScript("select orderid1 productname1\ncopy\npaste 0 600 60\n", saved);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string page = firstPageOf(saved);
    // The details show the two 3120 twips apart; the copy keeps that.
    EXPECT_NE(page.find("section RHa record 1 x 0 y 0 width 11760 height 600\n"
                        "  field x 600 y 60 width 1440 height 240 \"1678\"\n"
                        "  field x 3720 y 60 width 2160 height 240 \"Sparkling Lemonade\"\n"),
        std::string::npos)
        << page;
    // The original page is searched for the same header line followed directly by a field, so the
    // fields found above can only come from the paste.
    EXPECT_EQ(firstPageOf(m_report).find("section RHa record 1 x 0 y 0 width 11760 height 600\n  field"),
        std::string::npos);
}

TEST_F(SelectionHistoryStepsTest, TheSelectionIsDeletedAlignedAndResizedAndTheDeletionUndoneInOneStep)
{
    const fs::path saved = m_folder.path() / "changed.rpt";
    // The select lines count as steps too, which makes delete step 2, align step 4 and font-size
    // step 6.
    const ProgramRun run = runHistoryScript("select quantity1 Amount1\ndelete\nselect Text1\nalign right\n"
                                            "select productname1\nfont-size 14\n",
        saved);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 2: delete\n  hint 1002 RDClearObjectData\n  hint 1002 RDClearObjectData\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("step 4: align right\n"), std::string::npos) << run.output;
    // A font size cannot be undone: the history is emptied, without asking.
    EXPECT_NE(run.output.find("step 6: font-size 14\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("declined"), std::string::npos) << run.output;
    // The search starts at step 6, so empty histories printed by earlier steps cannot satisfy it.
    EXPECT_NE(run.output.substr(run.output.find("step 6:")).find("  undo: -\n  redo: -\n"), std::string::npos)
        << run.output;
    const std::string structure = structureOf(saved);
    EXPECT_NE(structure.find("name DetailSection1, 3 objects\n"), std::string::npos) << structure;
    EXPECT_EQ(structure.find("Field quantity1"), std::string::npos) << structure;
    // The alignment is matched together with the object's own line, which also fixes that Text1
    // kept its place and size.
    EXPECT_NE(structure.find(
                  "object 0: Text Text1, at 0, 0, size 4320 x 360 twips\n            paragraph 0: right-aligned\n"),
        std::string::npos)
        << structure;
    const size_t product = structure.find("Field productname1, at 3120, 0, size 2160 x ");
    ASSERT_NE(product, std::string::npos) << structure;
    // The text searched for is 44 characters long, so the number read here is the height directly
    // behind it. A change to that text must change the 44 as well. The field was 240 twips high
    // before, and the larger font must have made it grow.
    EXPECT_GT(std::stoi(structure.substr(product + 44)), 240) << structure.substr(product, 60);

    // The deletion is undone in a script of its own because the font size in the first one empties
    // the history and would leave nothing to undo.
    const fs::path undone = m_folder.path() / "undone.rpt";
    const ProgramRun undo = runHistoryScript("select quantity1 Amount1\ndelete\nundo\n", undone);
    ASSERT_EQ(undo.status, 0) << undo.output;
    // An empty undo list after one undo shows that both deleted fields came back as a single step.
    EXPECT_NE(undo.output.find("  undo: -\n  redo: Clear Objects\n"), std::string::npos) << undo.output;
    EXPECT_EQ(structureOf(undone), structureOf(m_report));
}

TEST_F(SelectionHistoryStepsTest, SelectionStepsWithoutASelectionOrWithWrongWordsAreRefused)
{
    // The number in each message is the script line that was refused, counted from 1. Where it is
    // 2 or 3, the lines before it were accepted.
    expectScriptRefused("copy\n", "line 1: copy works on the selection: select OBJECT... first (14596)");
    expectScriptRefused("select\n", "line 1: select takes OBJECT... (14596)");
    // One unknown name refuses the whole line, even though orderid1 before it exists.
    expectScriptRefused("select orderid1 nosuchobject\n", "line 1: the report has no object nosuchobject (14596)");
    expectScriptRefused("select orderid1 orderid1\n", "line 1: select names orderid1 twice (14596)");
    // Zero lies just below the smallest size allowed.
    expectScriptRefused("select orderid1\nfont-size 0\n",
        "line 2: font-size takes POINTS, a whole number from 1 to 1638 (14596)");
    expectScriptRefused("select orderid1\nalign sideways\n", "line 2: align takes ");
    expectScriptRefused("select orderid1\ndelete orderid1\n",
        "line 2: delete takes no words: it deletes the selection (14596)");
    expectScriptRefused("select orderid1\ncopy\npaste 99 0 0\n", "line 3: paste takes SECTION X Y");
    // A deleted selection is gone with its objects.
    expectScriptRefused("select orderid1\ndelete\nfont-size 12\n",
        "line 3: font-size works on the selection: select OBJECT... first (14596)");
}

} // namespace selectionhistorytest

// The font and colour steps of `lumora history` on a copy of the
// orders-by-country sample: a larger font on one details field grows the
// field and its section on the saved copy's pages, and undone leaves the
// pages as they were; several objects take a style without undo; a colour
// is one undoable step; bad words stop the script.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The first details record's section and quantity field on page 1, as
// `lumora pages` gives them.
struct FontHistoryDetail {
    // -1 stands for "not found on the page", so a missing section or field fails the comparisons
    // with real sizes instead of passing as a height of 0.
    int32_t sectionHeight = -1;
    int32_t fieldHeight = -1;
    int32_t fieldWidth = -1;
};

// Returns the number after a word that has a blank on both sides, or -1 when the word is absent.
// In "width 1440 height 240" the search for height finds the blank before it; adding the word's 6
// letters and 2 blanks lands on 240, where the conversion stops at the first character that is no
// digit. A number has to follow the word directly.
int32_t fontHistoryNumberAfter(const std::string& line, const std::string& word)
{
    const size_t at = line.find(" " + word + " ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + word.size() + 2));
}

class FontHistoryStepsTest : public HistorySampleTest {
protected:
    // A failed run is recorded but its output is still returned; detailOf then leaves at -1
    // whatever it does not find there.
    static std::string firstPageOf(const fs::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("pages " + Quoted(report.string()) + " --page 1");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    // The field of the first details section whose x is the quantity's.
    static FontHistoryDetail detailOf(const std::string& page)
    {
        FontHistoryDetail detail;
        std::istringstream lines(page);
        bool inDetail = false;
        // Lines count only between the heading of record 1 and the next section heading. The blank
        // after the 1 in the prefix keeps record 10 and the like from matching.
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("section ", 0) == 0) {
                // Stopping here keeps a later record's field at the same x from overwriting the
                // sizes already found.
                if (inDetail)
                    break;
                inDetail = line.rfind("section Da record 1 ", 0) == 0;
                if (inDetail)
                    detail.sectionHeight = fontHistoryNumberAfter(line, "height");
            } else if (inDetail && line.rfind("  field x 5400 ", 0) == 0) {
                // The field is known by its x alone, since width and height are the very values a
                // larger font changes.
                detail.fieldHeight = fontHistoryNumberAfter(line, "height");
                detail.fieldWidth = fontHistoryNumberAfter(line, "width");
            }
        }
        return detail;
    }
};

TEST_F(FontHistoryStepsTest, ALargerFontGrowsTheFieldAndItsSectionAndItsUndoLeavesThePagesAsTheyWere)
{
    // Fixes the starting sizes at 240 and, by that, proves that both lines were found before
    // anything is compared with them.
    const FontHistoryDetail original = detailOf(firstPageOf(m_report));
    ASSERT_EQ(original.fieldHeight, 240);
    ASSERT_EQ(original.sectionHeight, 240);

    const fs::path larger = m_folder.path() / "larger.rpt";
    const ProgramRun run = runHistoryScript("font quantity1 size 20\n", larger);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 1: font quantity1 size 20\n  hint 1000 RDChangeSectionHeightData\n"
                              "  hint 1003 RDChangeObjectBoundsData\n  hint 1020 RDChangeObjectData\n"
                              "  undo: Change Font\n"),
        std::string::npos)
        << run.output;
    // The new sizes are checked only against the old ones and each other, not as exact numbers, so
    // the test does not depend on the exact measurements of the characters.
    const FontHistoryDetail grown = detailOf(firstPageOf(larger));
    EXPECT_GT(grown.fieldHeight, original.fieldHeight);
    EXPECT_GT(grown.fieldWidth, original.fieldWidth) << "the wider characters widen it";
    EXPECT_GE(grown.sectionHeight, grown.fieldHeight) << "the details section holds the field";

    const fs::path undone = m_folder.path() / "undone.rpt";
    // This script repeats the font step and undoes it in one run, because the undo needs the step
    // in the same history; it does not continue from larger.rpt.
    ASSERT_EQ(runHistoryScript("font quantity1 size 20\nundo\n", undone).status, 0);
    const std::string page = firstPageOf(undone);
    const FontHistoryDetail restored = detailOf(page);
    EXPECT_EQ(restored.fieldHeight, original.fieldHeight);
    EXPECT_EQ(restored.sectionHeight, original.sectionHeight);
    // Comparing the whole page goes further than the two heights above: a moved neighbour or a
    // changed width would show here.
    EXPECT_EQ(page, firstPageOf(m_report));
}

TEST_F(FontHistoryStepsTest, SeveralObjectsTakeAStyleWithoutUndoAndAColourAsOneStep)
{
    const fs::path edited = m_folder.path() / "styled.rpt";
    // The first colour step matters for the second: it leaves something to undo, so the empty undo
    // after the bold style shows that the style cleared the history. Without it, undo would be
    // empty in any case.
    const ProgramRun run = runHistoryScript(
        "colour orderid1 0000FF\nfont quantity1 Amount1 style bold on\ncolour quantity1 Amount1 FF0000\n", edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("step 2: font quantity1 Amount1 style bold on\n  hint 1020 RDChangeObjectData\n"
                              "  hint 1020 RDChangeObjectData\n  hint 1037 CSChangeData\n  undo: -\n  redo: -\n"),
        std::string::npos)
        << "the style cannot be undone and empties the history: " << run.output;
    // Two object hints but a single undo entry: both fields are coloured by one step. The entry is
    // called Change Font although only the colour changed.
    EXPECT_NE(run.output.find("step 3: colour quantity1 Amount1 FF0000\n  hint 1020 RDChangeObjectData\n"
                              "  hint 1020 RDChangeObjectData\n  undo: Change Font\n"),
        std::string::npos)
        << run.output;
}

TEST_F(FontHistoryStepsTest, BadWordsStopTheScript)
{
    // "font size 12" and "colour FF0000" fail because their words are read as the setting, which
    // leaves no object to apply it to. "12345G" has six characters, but G is no hexadecimal digit.
    // An unknown object and one named twice each get a message of their own.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"font quantity1 size 0", "line 1: font takes OBJECT... face NAME | size POINTS"},
        {"font size 12", "line 1: font takes OBJECT..."},
        {"font quantity1 style bold maybe", "line 1: font takes OBJECT..."},
        {"font nothing size 12", "line 1: the report has no object nothing (14596)"},
        {"font quantity1 quantity1 size 12", "line 1: the step names quantity1 twice"},
        {"colour quantity1 12345G", "line 1: colour takes OBJECT... RRGGBB"},
        {"colour FF0000", "line 1: colour takes OBJECT... RRGGBB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The rows hold a single line without its end, so the line break is added here.
        expectScriptRefused(std::string(c.line) + "\n", c.message);
    }
}

} // namespace

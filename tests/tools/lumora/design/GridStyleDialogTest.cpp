// `lumora design --dialog grid-style` on copies of the orders-crosstab
// sample: each built-in style picked by its name is saved with the cross-tab
// as one step, and the grid lines dialog opened on the saved copy shows
// the lines that style draws.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridStyleBuilder.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/RDTextObject.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/report/HistoryStepWords.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the built-in grid styles in two ways, both on freshly written copies of one sample
// report. The dialog tests run the design command in process with a script file, compare its
// printed text exactly, then run it again on the saved copy to read the drawn lines back. The
// entry tests skip the dialog: they open the report, apply a style to the cross-tab's description,
// execute the change as a document command and look at the resulting headings and cells. Both
// fixtures rely on SetUp having found the sample before a report is written.
struct GridStyleDialogCase {
    const char* name;
    // The whole set is compared, so a line drawn in excess fails the case just as a missing one
    // does.
    std::set<int> drawn;
};

// Must stay above the table below, which copies it while being initialised: within one source
// file, globals are initialised in the order of their definitions.
const std::set<int> gridStyleDialogBasicLines = {2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15};

// A row's position is also the style number the command has to print, counted from 0: "Basic -
// Blue" is 1 and "Silver Sage 2" is 9. Moving or inserting a row therefore changes the expected
// output of those after it.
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
    // A fatal failure here makes GoogleTest skip the test body, so the tests can dereference the
    // sample without checking it again.
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
    }
    // Writes a script into the test's folder and returns its path. A file of the same name is
    // overwritten, which lets the style loop reuse "pick.txt" in each round.
    std::string file(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder.path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a run reads it. Binary mode keeps "\n" a single byte on Windows too.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static CommandLineRun design(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"lumora", "design"});
        // A run leaves the host's engine installed, so it is released on both sides: before, so
        // that this run does not start with an earlier one, and after, so that the next user of
        // the engine does not inherit this one.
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

// Each style takes two runs: the first picks and saves it, the second opens the grid lines dialog
// on the saved file, so the lines come from what was stored and not from the first run's memory.
TEST_F(GridStyleDialogTest, EachStyleIsSavedWithTheCrossTabAndItsLinesReadBack)
{
    const std::string ok = file("ok.txt", "click 1\n");
    // Follows the table position and is advanced at the end of each round. A failing ASSERT leaves
    // the whole test, so the number cannot get out of step with the style.
    int index = 0;
    for (const GridStyleDialogCase& c : gridStyleDialogCases) {
        SCOPED_TRACE(c.name);
        // A separate file for each style, so that no style is applied on top of the one before.
        const std::string report = (m_folder.path() / ("styled-" + std::to_string(index) + ".rpt")).string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
        // The style is chosen by name, not by position, so the number printed afterwards is an
        // independent check of the list's order.
        const std::string pick = file("pick.txt", std::string("pick 17588 ") + c.name + "\nclick 1\n");
        const CommandLineRun styled = design({report, "--dialog", "grid-style", "--object", "CrossTab1", "--script",
            pick});
        ASSERT_EQ(styled.status, 0) << styled.errors;
        // An exact comparison, so any additional output fails too. For table position 9 the lines
        // are "IDOK", "style 9: Silver Sage 2", the undo name and the saved path.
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
    // A style is picked before the dialog is cancelled, so that there is a choice to discard;
    // cancelling an untouched dialog would prove less.
    const std::string cancel = file("cancel.txt", "pick 17588 Dijon\nclick 2\n");
    const CommandLineRun run = design({report, "--dialog", "grid-style", "--object", "CrossTab1", "--script", cancel});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "IDCANCEL\nunchanged, not saved\n");
}

// A summary's or heading's look as "points [bold] [italic]".
std::string gridStyleEntryFont(const RDReportObject* object)
{
    // A dynamic_cast of a null pointer gives null, so a missing cell object ends as "(no font)"
    // and shows up as a readable mismatch instead of a crash.
    const auto* field = dynamic_cast<const RDFieldObject*>(object);
    const LogicalFont* font = field ? field->getFieldFont() : nullptr;
    if (!font)
        return "(no font)";
    // The font size is kept in twentieths of a point: size 220, weight 700 and italic give "11
    // bold italic". The integer division drops any fraction of a point.
    return std::to_string(font->getSize() / 20) + (font->getWeight() >= 700 ? " bold" : "")
        + (font->getItalic() ? " italic" : "");
}

int32_t gridStyleEntryAlignment(const RDReportObject* object)
{
    // Text objects are asked for their own alignment, other objects for the one in their format. A
    // missing object or format gives -1, which equals none of the alignments the tests expect.
    if (const auto* text = dynamic_cast<const RDTextObject*>(object))
        return text->getHorAlignment();
    const RDReportObjectFormatInterface* format = object ? object->getObjectFormat() : nullptr;
    return format ? format->getHorizontalAlignment() : -1;
}

// Gives 0 where there is no object or no border, which is neither of the two colours the tests
// compare with.
uint32_t gridStyleEntryBackground(const RDReportObject* object)
{
    const RDAdornmentTypeInterface* border = object ? object->getAdornmentType() : nullptr;
    return border ? border->getBackgroundColour() : 0;
}

// A built-in style given to the sample's cross-tab, as the expert's OK
// gives it, as the sample has it (one row and one column grouping) or with
// three more row groupings: the groupings and cells use the entries their
// levels name. The styles' entries tell themselves apart by what holds on
// any machine: label alignment and background, cell size, weight, slant.
class GridStyleEntriesTest : public GridStyleDialogTest {
protected:
    // Style numbers as in the table of dialog cases above.
    static constexpr uint32_t BasicBlue = 1;
    static constexpr uint32_t SilverSage2 = 9;
    static constexpr int32_t Left = 1;
    static constexpr int32_t Centred = 2;
    static constexpr int32_t Right = 3;
    static constexpr uint32_t Sage = 0xB9D2C7;
    static constexpr uint32_t White = 0xFFFFFF;

    // Works on a description taken from the cross-tab; the report itself changes when the command
    // is executed. The order matters: the row groups are added first, so that they are in the
    // description when the builder applies the style, and the command is then built from the
    // finished description.
    void styled(uint32_t style, int extraRows)
    {
        const std::string report = (m_folder.path() / "entries.rpt").string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
        document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->openDocument(CString::FromUtf8(report), CSDoc::OpenReadWrite, FALSE), 0u);
        crossTab = dynamic_cast<RDCrossTabObject*>(FindHistoryObject(*document, "CrossTab1"));
        ASSERT_NE(crossTab, nullptr);
        RDReportDefinition& definition = *document->getReportDefinition();
        CrossTabDescription description;
        ASSERT_EQ(crossTab->fillDescription(description), 0u);
        // The row and entry numbers in the tests assume exactly one grouping each way to start
        // with.
        ASSERT_EQ(description.rowGroups.size(), 1u);
        ASSERT_EQ(description.columnGroups.size(), 1u);
        auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
        ASSERT_NE(fields, nullptr);
        // Holds three names, so extraRows may be 0 to 3; a larger number would read past the end.
        const char16_t* more[] = {u"customers.company", u"customers.city", u"orders.order_id"};
        for (int n = 0; n < extraRows; ++n) {
            RDFieldDefinition* field = nullptr;
            ASSERT_EQ(fields->findOrCreateDatabaseFieldByName(more[n], field), 0u);
            ASSERT_EQ(description.addRowGroup(RDGroupOptions(field, 0, 0), 0xFFFFFFFF, CString()), 0u);
        }
        RDGridStyleBuilder builder(description, definition.getFontManager());
        ASSERT_EQ(builder.applyStyle(style), 0u);
        // The command is handed over with a plain new and not deleted here; the document takes
        // charge of it.
        ASSERT_EQ(document->executeCommand(new RDChangeCrossTabMultipleCommand(document.get(), crossTab,
            description)), 0u);
        // Looked up again by name, so that the tests do not depend on the earlier pointer still
        // being the right one after the command.
        crossTab = dynamic_cast<RDCrossTabObject*>(FindHistoryObject(*document, "CrossTab1"));
        ASSERT_NE(crossTab, nullptr);
        // One row for the grand total and one for the sample's own grouping come on top of the
        // extra ones: with three extra rows there are 5, numbered 0 to 4.
        ASSERT_EQ(crossTab->getRowCount(), 2 + extraRows);
        ASSERT_EQ(crossTab->getColumnCount(), 2);
    }
    // Returns null for a missing cell or a cell without summaries, which the look functions above
    // accept.
    const RDReportObject* summaryAt(int32_t row, int32_t column) const
    {
        RDGridCell* cell = crossTab->getCell(row, column);
        return cell && cell->getSummaryCount() > 0 ? cell->getSummaryObject(0) : nullptr;
    }

    std::unique_ptr<RDReportDocument> document;
    // Points into the open document, so it is usable while that document is held.
    RDCrossTabObject* crossTab = nullptr;
};

TEST_F(GridStyleEntriesTest, OneRowAndOneColumnGroupingUseLabelEntriesZeroAndOneAndCellsZeroOneThreeFour)
{
    styled(SilverSage2, 0);
    // Row entry 0 ("Arial 10, left") on the grand total's label, entry 1
    // ("left") on the grouping's field; column entry 0 ("centred") on the
    // grand total's label, entry 1 ("centred", sage) on the grouping's field.
    EXPECT_EQ(gridStyleEntryAlignment(crossTab->getRow(0)->getTotalLabel()), Left);
    EXPECT_EQ(gridStyleEntryAlignment(crossTab->getRow(1)->getHeading()), Left);
    EXPECT_EQ(gridStyleEntryAlignment(crossTab->getColumn(0)->getTotalLabel()), Centred);
    EXPECT_EQ(gridStyleEntryAlignment(crossTab->getColumn(1)->getHeading()), Centred);
    EXPECT_EQ(gridStyleEntryBackground(crossTab->getColumn(1)->getHeading()), Sage);
    // Both column labels are centred, so the background is what tells entry 0 from entry 1.
    EXPECT_NE(gridStyleEntryBackground(crossTab->getColumn(0)->getTotalLabel()), Sage);
    // The entries run three to a row: cell (1, 0) uses entry 3 and cell (1, 1) entry 4. Entry 2
    // would need a second column grouping, which this sample lacks.
    struct Cell {
        int32_t row;
        int32_t column;
        const char* look;
    };
    // Entries 0 (11 pt bold italic), 1 (10 pt bold italic), 3 and 4 (10 pt bold).
    for (const Cell& c : {Cell{0, 0, "11 bold italic"}, Cell{0, 1, "10 bold italic"}, Cell{1, 0, "10 bold"},
             Cell{1, 1, "10 bold"}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
        EXPECT_EQ(gridStyleEntryFont(summaryAt(c.row, c.column)), c.look);
    }
}

TEST_F(GridStyleEntriesTest, FourRowGroupingsReuseEntryTwoForTheDeeperOnes)
{
    // "Basic - Blue": row entry 1's field centred, entry 2's right; cells 3
    // and 4 bold italic without a background, 6 and 7 bold on white.
    styled(BasicBlue, 3);
    EXPECT_EQ(gridStyleEntryAlignment(crossTab->getRow(1)->getHeading()), Centred) << "entry 1";
    for (int32_t column = 0; column < 2; ++column)
        EXPECT_EQ(gridStyleEntryFont(summaryAt(1, column)), "10 bold italic") << "entry " << 3 + column;
    // Rows 2, 3 and 4 all take row entry 2 and so cell entries 6 and 7, from 3 * 2 + column; there
    // is no further entry for the deeper levels.
    for (int32_t row = 2; row <= 4; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_EQ(gridStyleEntryAlignment(crossTab->getRow(row)->getHeading()), Right);
        for (int32_t column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "entry " << 6 + column);
            EXPECT_EQ(gridStyleEntryFont(summaryAt(row, column)), "10 bold");
            EXPECT_EQ(gridStyleEntryBackground(summaryAt(row, column)), White);
        }
    }
}

} // namespace

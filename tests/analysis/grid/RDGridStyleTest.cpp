/*
 * Checks a grid style by itself, with no grid object around it: its starting values, its option
 * entries, the exchange made by transposing, its use count and the static choice of a cell's
 * format. Every test makes what it needs, so nothing carries over from one to the next. The format
 * cases share one parameterised body, which compares the answer by address with the entry
 * expected.
 */
#include "analysis/grid/RDGridStyle.h"
#include "tests/analysis/grid/GridTestSupport.h"

using namespace gridtest;

namespace {

TEST(GridStyleTest, ANewStyleHasTheConstructionValues)
{
    const RDGridStyle style;
    EXPECT_EQ(style.showGridLines, 1);
    EXPECT_EQ(style.showGrid, 1);
    EXPECT_EQ(style.keepColumnsTogether, 1);
    EXPECT_EQ(style.repeatRowLabels, 0);
    EXPECT_EQ(style.rowLabelIndent, 720);
    EXPECT_EQ(style.getRowOption(), -1);
    EXPECT_FALSE(style.isRowGrandTotalSuppressed());
    EXPECT_EQ(style.formattingOptions, RDGridObjectFormattingOptions());
}

TEST(GridStyleTest, AnOptionEntryIsSetOnlyWhileTheGridLinesAreShown)
{
    RDGridStyle style;
    // A new style shows its lines, so this loop needs no setup; entries from 16 up count as unset
    // even then.
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
        EXPECT_EQ(style.isOptionEntrySet(line), line < 16) << "line " << line;
    style.showGridLines = 0;
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
        EXPECT_FALSE(style.isOptionEntrySet(line)) << "line " << line;
}

TEST(GridStyleTest, TransposingExchangesTheRowAndColumnOptionsAndTheLines)
{
    RDGridStyle style;
    style.suppressEmptyRows = 1;
    style.columnTotalsOnTop = 1;
    // Entries 0 and 7 trade places: the 33 moves to 7, and the 0 that entry 7 held comes back.
    style.formattingOptions.setWidth(0, 33);
    style.transpose();
    EXPECT_EQ(style.suppressEmptyRows, 0);
    EXPECT_EQ(style.suppressEmptyColumns, 1);
    EXPECT_FALSE(style.isColumnTotalsOnTop());
    EXPECT_TRUE(style.isRowTotalsOnLeft());
    EXPECT_EQ(style.formattingOptions.getWidth(7), 33);
    EXPECT_EQ(style.formattingOptions.getWidth(0), 0);
}

struct CellFormatCase {
    int32_t entries;
    int32_t rowLevel;
    int32_t columnLevel;
    int32_t expected; // -1: none
};

class GridCellFormatTest : public ::testing::TestWithParam<CellFormatCase> {};

TEST_P(GridCellFormatTest, ACellTakesTheEntryOfItsRowAndColumnLevels)
{
    ObjectInGridFmtOptionsArray formats;
    for (int32_t i = 0; i < GetParam().entries; ++i)
        formats.push_back(std::make_unique<ObjectInGridFmtOptions>());
    const ObjectInGridFmtOptions* format =
        RDGridStyle::getGridCellFormat(formats, GetParam().rowLevel, GetParam().columnLevel);
    if (GetParam().expected < 0)
        EXPECT_EQ(format, nullptr);
    else
        EXPECT_EQ(format, formats[static_cast<size_t>(GetParam().expected)].get());
}

// Three entries to a row level, and levels past 2 count as 2: (4, 1) gives 2 * 3 + 1 = 7. With
// five entries, (1, 2) would need index 5, so there is none; a negative level gives none too.
INSTANTIATE_TEST_SUITE_P(Levels, GridCellFormatTest,
    ::testing::Values(CellFormatCase{9, 0, 0, 0}, CellFormatCase{9, 0, 2, 2}, CellFormatCase{9, 1, 0, 3},
        CellFormatCase{9, 1, 2, 5}, CellFormatCase{9, 2, 2, 8}, CellFormatCase{9, 5, 7, 8},
        CellFormatCase{9, 4, 1, 7}, CellFormatCase{5, 1, 2, -1}, CellFormatCase{9, -1, 0, -1},
        CellFormatCase{9, 0, -3, -1}, CellFormatCase{0, 0, 0, -1}));

TEST(GridStyleTest, TheLastReleaseDeletesTheStyle)
{
    // The sanitizer build reports a style that is not deleted.
    auto* style = new RDGridStyle;
    style->addUse();
    style->addUse();
    style->release();
    // The count starts at 0, so 0 + 2 - 1 leaves 1. It is read here because the next release ends
    // the object's life.
    EXPECT_EQ(style->useCount, 1);
    style->release();
}

} // namespace

/*
 * Checks the rows and columns of a report grid: how a group takes sizes and margins from its
 * cells, places its heading and total label, and is written to and read from records. Most tests
 * add groups to a StackedDefinition, which makes the cells where counted rows and columns cross;
 * the cell reading test uses the appendLoaded calls instead and lets the cell find its groups by
 * number. Line widths set in the definition's style go into the sums. The reading tests start from
 * golden bytes and alter a few of them to reach the failing answers.
 */
#include "analysis/grid/RDGridGroup.h"
#include "tests/analysis/grid/GridTestSupport.h"

using namespace gridtest;

namespace {

// A definition with `rows` rows and `columns` columns, cells of the given
// margins and extras; nothing has labels unless a test makes them.
class GridGroupTest : public ::testing::Test {
protected:
    // A failed assertion ends only this helper, not the test that called it: the failure is
    // reported and the caller goes on with a smaller grid. The assertions also need the void
    // return type.
    void build(int32_t rows, int32_t columns)
    {
        for (int32_t c = 0; c < columns; ++c)
            ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
        for (int32_t r = 0; r < rows; ++r)
            ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
        // The labels the additions made are not what these tests look at.
        for (int32_t r = 0; r < rows; ++r)
            grid.getRowGrouping(r)->setTotalLabel(nullptr);
        for (int32_t c = 0; c < columns; ++c)
            grid.getColumnGrouping(c)->setTotalLabel(nullptr);
    }
    // The cast is unchecked and relies on the definition making StackedCell objects. The result is
    // dereferenced at once, so both positions must name a cell that exists.
    StackedCell& cell(int32_t r, int32_t c) { return static_cast<StackedCell&>(*grid.getCell(r, c)); }

    StackedDefinition grid;
};

// The uncounted row stands first and gets no cell when the column arrives, so its margins come
// from the row after it. With margins 60 and 80 and extras 7 and 5, the insets are 60 + 7 = 67
// across and 80 + 5 = 85 down, and the label area is 1440 + 2 x 67 = 1574.
TEST_F(GridGroupTest, AGroupWithoutCellsTakesItsMarginsFromTheNextGroupWithCells)
{
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    RDGridRow* empty = new RDGridRow;
    // This has to come before the column is added: a counted row would get a cell of its own then
    // and would have no need to borrow margins.
    empty->setCounted(false);
    ASSERT_EQ(grid.insertRow(0, empty), Status::Ok);
    EXPECT_EQ(empty->getVerticalMargin(), RDGridGroup::DefaultMargin) << "no cell anywhere";
    EXPECT_EQ(empty->getVerticalExtra(), 0);
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    ASSERT_EQ(empty->getCells().getSize(), 0);
    auto& next = static_cast<StackedCell&>(*grid.getCell(1, 0));
    next.setMargins(60, 80);
    next.verticalExtra = 5;
    next.horizontalExtra = 7;
    EXPECT_EQ(empty->getVerticalMargin(), 80);
    EXPECT_EQ(empty->getHorizontalMargin(), 60);
    EXPECT_EQ(empty->verticalInset(), 85);
    EXPECT_EQ(empty->horizontalInset(), 67);
    EXPECT_EQ(empty->getTotalLabelAreaWidth(), 1440 + 2 * 67);
}

// The expected width is 400 for each cell plus one line between neighbours: 3 x 400 + 2 x 30 =
// 1260. The height is that of the first cell whose height is not zero, not the largest: 300, 500,
// 200 give 300, and 0, 0, 250 give 250. A row without cells is 0 by 0.
struct SizeCase {
    const char* name;
    std::vector<int32_t> heights; // of the row's cells, each 400 wide; -1 recalculates
    int32_t lineWidth;            // of grid line 12
    int32_t width;
    int32_t height;
};

class RowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RowSizeTest, ARowAddsItsCellWidthsAndTheLinesBetween)
{
    const SizeCase& c = GetParam();
    StackedDefinition grid;
    grid.style.formattingOptions.setWidth(12, c.lineWidth);
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    for (size_t i = 0; i < c.heights.size(); ++i)
        ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    RDGridRow* row = grid.getRowGrouping(0);
    for (size_t i = 0; i < c.heights.size(); ++i) {
        auto* cell = static_cast<StackedCell*>(row->getCells().cell(static_cast<int32_t>(i)));
        // The sums are made of the sizes given here, so computeSize must not measure these cells
        // afresh.
        cell->fixedSize = true;
        cell->setSize(400, c.heights[i]);
    }
    row->computeSize();
    EXPECT_EQ(row->getWidth(), c.width);
    EXPECT_EQ(row->getHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowSizeTest,
    ::testing::Values(SizeCase{"noCells", {}, 30, 0, 0}, SizeCase{"oneCell", {300}, 30, 400, 300},
        SizeCase{"threeCells", {300, 500, 200}, 30, 1260, 300},
        SizeCase{"firstNonZeroHeight", {0, 0, 250}, 15, 1230, 250}, SizeCase{"hairlines", {90, 90}, 0, 800, 90}),
    [](const auto& info) { return info.param.name; });

TEST_F(GridGroupTest, AColumnAddsItsCellHeightsAndTheRowLabelLinesBetween)
{
    grid.style.formattingOptions.setWidth(1, 25);
    grid.style.formattingOptions.setWidth(12, 99);
    build(3, 1);
    RDGridColumn* column = grid.getColumnGrouping(0);
    column->computeSize();
    // Each stacked cell without summaries: 0 + 2 x 100 high, 0 + 2 x 100 wide.
    EXPECT_EQ(column->getHeight(), 3 * 200 + 2 * 25);
    EXPECT_EQ(column->getWidth(), 200);
    grid.style.showGridLines = 0;
    column->computeSize();
    EXPECT_EQ(column->getHeight(), 600) << "hidden grid lines take no room";
}

TEST_F(GridGroupTest, SettingABandsEdgeMovesItsCells)
{
    build(2, 2);
    // A row moves only the y of its cells and a column only the x. Cell (1, 0) lies in both bands
    // and gets both edges, while cell (0, 0) keeps y 0 and cell (0, 1) keeps x 0.
    grid.getRowGrouping(1)->setY(700);
    grid.getColumnGrouping(0)->setX(1500);
    EXPECT_EQ(cell(1, 0).getY(), 700);
    EXPECT_EQ(cell(1, 1).getY(), 700);
    EXPECT_EQ(cell(0, 0).getY(), 0);
    EXPECT_EQ(cell(0, 0).getX(), 1500);
    EXPECT_EQ(cell(1, 0).getX(), 1500);
    EXPECT_EQ(cell(0, 1).getX(), 0);
}

struct PlaceCase {
    const char* name;
    bool withLabel;
    uint16_t indent;
    int32_t headingLeft; // of the row's heading placed from (right 5000, top 300)
};

class RowPlacementTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RowPlacementTest, ARowPlacesItsHeadingLeftOfItsTotalLabel)
{
    const PlaceCase& c = GetParam();
    StackedDefinition grid;
    grid.style.formattingOptions.setWidth(0, 20);
    grid.style.indentRowLabels = c.indent;
    RDFieldDefinition field;
    auto* row = new RDGridRow;
    row->setCondition(new FieldCondition(&field));
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    ASSERT_NE(row->getHeading(), nullptr);
    // The heading takes its top from the argument, 300 + 100 = 400, but the label takes it from
    // the row's own edge, 900 + 100 = 1000. Unequal values keep the two sources apart.
    row->setY(900);
    if (!c.withLabel) {
        row->setTotalLabel(nullptr);
        // The size is stored apart from the label object and is cleared along with it, so that the
        // area comes down to the two insets of 100.
        row->setTotalLabelSize(0, 0);
    }
    // No cells: insets are 100 each side; the label area is 1440 + 200.
    const int32_t t = c.withLabel ? 1640 : 200;
    row->placeObjects(5000, 300);
    EXPECT_EQ(row->getHeading()->getTopLeft().x, c.headingLeft);
    EXPECT_EQ(row->getHeading()->getTopLeft().y, 400);
    if (c.withLabel) {
        EXPECT_EQ(row->getTotalLabel()->getTopLeft().x, 100 + 5000 - t);
        EXPECT_EQ(row->getTotalLabel()->getTopLeft().y, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowPlacementTest,
    ::testing::Values(PlaceCase{"label", true, 0, 100 + 5000 - 1640 - 1200 - 20},
        PlaceCase{"labelIndented", true, 1, 100 + 5000 - 1640},
        PlaceCase{"noLabelKeepsAreaButNoLine", false, 0, 100 + 5000 - 200 - 1200 - 20}),
    [](const auto& info) { return info.param.name; });

TEST_F(GridGroupTest, AColumnPlacesItsHeadingAboveItsTotalLabel)
{
    grid.style.formattingOptions.setWidth(7, 30);
    RDFieldDefinition field;
    auto* column = new RDGridColumn;
    column->setCondition(new FieldCondition(&field));
    ASSERT_EQ(grid.addColumn(column), Status::Ok);
    column->setX(2000);
    column->placeObjects(1800, 3000);
    const int32_t t = FixedMetricsOwner::fontHeight(3) + 200;
    const int32_t d = FixedMetricsOwner::HeadingHeight + 200;
    EXPECT_EQ(column->getHeading()->getTopLeft().y, 100 + 3000 - d - t - 30);
    EXPECT_EQ(column->getHeading()->getTopLeft().x, 1900);
    EXPECT_EQ(column->getTotalLabel()->getTopLeft().y, 100 + 3000 - t);
    EXPECT_EQ(column->getTotalLabel()->getTopLeft().x, 2100);
    // Only the object is removed here and the stored label size is left alone, yet both t and the
    // 30 drop out. A row without a label differs: it still takes off its two insets and its line.
    column->setTotalLabel(nullptr);
    column->placeObjects(1800, 3000);
    EXPECT_EQ(column->getHeading()->getTopLeft().y, 100 + 3000 - d) << "without label neither its area nor the line";
}

// The label gets the band and the heading the extent, each less two insets of 100 and not below 0:
// 600 gives 400 and 900 gives 700. At 200 nothing is left, 150 would give -50 and is raised to 0,
// and 201 leaves 1.
struct FitCase {
    int32_t bandHeight;
    int32_t extent;
    int32_t labelHeight;
    int32_t headingHeight;
};

class RowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(RowFitTest, ObjectsFitTheBandWithoutGoingNegative)
{
    StackedDefinition grid;
    RDFieldDefinition field;
    auto* row = new RDGridRow;
    row->setCondition(new FieldCondition(&field));
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    row->setHeight(GetParam().bandHeight);
    row->fitObjectsToBand(GetParam().extent);
    EXPECT_EQ(row->getTotalLabel()->getHeight(), GetParam().labelHeight);
    EXPECT_EQ(row->getHeading()->getHeight(), GetParam().headingHeight);

    // The same numbers must hold for a column with widths in place of heights.
    auto* column = new RDGridColumn;
    column->setCondition(new FieldCondition(&field));
    ASSERT_EQ(grid.addColumn(column), Status::Ok);
    column->setWidth(GetParam().bandHeight);
    column->fitObjectsToBand(GetParam().extent);
    EXPECT_EQ(column->getTotalLabel()->getWidth(), GetParam().labelHeight);
    EXPECT_EQ(column->getHeading()->getWidth(), GetParam().headingHeight);
}

// The band's cell (with one row and one column the same cell) has the
// default margins 100 until the column adds it; the insets stay 100.
INSTANTIATE_TEST_SUITE_P(Extents, RowFitTest,
    ::testing::Values(FitCase{600, 900, 400, 700}, FitCase{200, 200, 0, 0}, FitCase{150, 150, 0, 0},
        FitCase{0, 0, 0, 0}, FitCase{201, 201, 1, 1}));

TEST_F(GridGroupTest, ATotalLabelTakesTheReportFontHeightAndTheStandardWidth)
{
    auto* row = new RDGridRow;
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    ASSERT_NE(row->getTotalLabel(), nullptr);
    EXPECT_EQ(row->getTotalLabel()->getHeight(), FixedMetricsOwner::fontHeight(3));
    EXPECT_EQ(row->getTotalLabel()->getWidth(), 1440);
    EXPECT_EQ(row->getTotalLabelWidth(), 1440);
    EXPECT_EQ(row->getTotalLabelHeight(), FixedMetricsOwner::fontHeight(3));
    EXPECT_EQ(row->getHeading(), nullptr) << "no condition, no heading";

    // When the owner refuses a new label the old one is not kept, so after MemoryFull the row has
    // no label at all.
    grid.owner.failTotalLabel = true;
    EXPECT_EQ(row->createTotalLabel(nullptr), Status::MemoryFull);
    EXPECT_EQ(row->getTotalLabel(), nullptr);
}

TEST_F(GridGroupTest, AHeadingNeedsAHeadingFieldAndAReport)
{
    RDFieldDefinition field;
    RDFieldDefinition shown;
    auto* row = new RDGridRow;
    // The condition names one field to group by and another for the heading, and the heading takes
    // the second. With only one field given, as in the placement tests, a heading is still made.
    row->setCondition(new FieldCondition(&field, &shown));
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    ASSERT_NE(row->getHeading(), nullptr);
    EXPECT_EQ(row->getHeading()->getFieldDefinition(), &shown);
    EXPECT_EQ(static_cast<FieldCondition*>(row->getCondition())->attached, row);

    // Without a report the creation fails, and the heading the row had before is gone as well.
    grid.owner.withReport = false;
    EXPECT_EQ(row->createHeadingObject(nullptr), Status::NotSupported);
    EXPECT_EQ(row->getHeading(), nullptr);
    // Both pointers are cleared because either one can lead to a heading. The report is still
    // absent, so the Ok shows that a missing heading field is noticed before the report matters.
    static_cast<FieldCondition*>(row->getCondition())->field = nullptr;
    static_cast<FieldCondition*>(row->getCondition())->heading = nullptr;
    EXPECT_EQ(row->createHeadingObject(nullptr), Status::Ok) << "no heading field changes nothing";
}

TEST_F(GridGroupTest, TheTotalLabelRectangleTakesTheLargerSizeAndIsEmptyWhenFlat)
{
    auto* row = new RDGridRow;
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    row->getTotalLabel()->setTopLeft(POINT{500, 600});
    row->setTotalLabelSize(2000, 100);
    // Each side is the larger of the label's own size and the stored one, plus 100 of inset at
    // both ends: the width is 2000 + 200 = 2200, while the stored height 100 loses to the font
    // height. The corner moves out from 500, 600 to 400, 500.
    const RDGridRect rect = row->getTotalLabelRect();
    EXPECT_EQ(rect, (RDGridRect{400, 500, 2200, FixedMetricsOwner::fontHeight(3) + 200}));
    // As the larger size wins, both widths must be 0 to make the label flat. The object still has
    // its height, but one side of 0 is enough for an empty rectangle, and the insets do not widen
    // it.
    row->setTotalLabelSize(0, 0);
    row->getTotalLabel()->setWidth(0);
    EXPECT_TRUE(row->getTotalLabelRect().isEmpty());
    row->setTotalLabel(nullptr);
    EXPECT_TRUE(row->getTotalLabelRect().isEmpty());
    EXPECT_TRUE(row->getHeadingRect().isEmpty());
}

TEST_F(GridGroupTest, TheTallestCellIsNoneWhenAllAreEqual)
{
    build(1, 3);
    RDGridRow* row = grid.getRowGrouping(0);
    // Cells of equal height have no tallest one, so callers must expect null even from a row full
    // of cells.
    EXPECT_EQ(row->findTallestCell(), nullptr);
    for (int32_t c = 0; c < 3; ++c)
        cell(0, c).setSize(100, c == 0 ? 300 : 500);
    EXPECT_EQ(row->findTallestCell(), &cell(0, 1)) << "the first on a tie";
    EXPECT_EQ(row->findWidestCell(), nullptr);
    EXPECT_EQ(row->findCellFor(nullptr), nullptr);
    EXPECT_EQ(row->findCellFor(grid.getColumnGrouping(2)), &cell(0, 2));
}

// ---- records ----

// Group body 203 of a row as the tables give it, inside record 205.
Bytes rowRecordGolden()
{
    // The body has 33 bytes behind its 6-byte header, so the outer length is 39 and the whole
    // record 45 bytes. A packed value takes two bytes while its top bit is free, as 1200 does with
    // 04 B0. The value 32768 would need that bit, so it takes four bytes with the top bit set as a
    // mark: 80 00 80 00.
    const Bytes body = {
        0xC0, 0xCB, 0x00, 0x00, 0x00, 0x21, // record 203, 4-byte length 33
        0x00, 0x11, 0x22, 0x33,             // colour
        0x04, 0xB0, 0x80, 0x00, 0x80, 0x00, // width 1200, height 32768 (4 bytes)
        0x00, 0x00, 0x00, 0x64,             // x below 0 stored as 0, y 100
        0x00, 0x00, 0x05, 0xA0,             // total label width 1440
        0x00, 0x00, 0x00, 0xD2,             // total label height 210
        0x00, 0x01,                         // counted
        0x02,                               // index
        0x00, 0x00, 0x00, 0x00,             // no heading, no total label
        0x52, 0x65, 0x67, 0x00,             // alias "Reg"
    };
    Bytes bytes = {0xC0, 0xCD, 0x00, 0x00, 0x00, static_cast<uint8_t>(body.size())};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TEST(GridGroupRecordTest, ARowBodyIsWrittenByteForByte)
{
    StackedDefinition grid;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    RDGridRow* row = grid.getRowGrouping(2);
    // The flag for the label becomes 0, but the label size set below is written all the same.
    row->setTotalLabel(nullptr);
    row->setColour(0x00112233);
    row->setWidth(1200);
    row->setHeight(32768);
    row->setX(-40);
    row->setY(100);
    row->setTotalLabelSize(1440, 210);
    row->setAlias(CString(u"Reg"));
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return row->store(archive); });
    EXPECT_EQ(bytes, rowRecordGolden());
}

TEST(GridGroupRecordTest, GroupsReadBackWhatTheyWrote)
{
    StackedDefinition grid;
    RDFieldDefinition field;
    // A plain column goes in first so that the tested one has index 1, which a fresh copy could
    // not show by chance from a zero.
    auto* column = new RDGridColumn;
    column->setCondition(new FieldCondition(&field));
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    ASSERT_EQ(grid.addColumn(column), Status::Ok);
    column->setColour(RDGridGroup::NoColour);
    column->setWidth(900);
    column->setHeight(400);
    // An x of 70000 does not fit two bytes and so tests the longer packed form. The label width
    // below may be negative and comes back as -3, whereas an x below 0 is stored as 0.
    column->setX(70000);
    column->setY(5);
    column->setTotalLabelSize(-3, 77);
    column->setCounted(false);
    column->setAlias(CString(u"Périodes"));
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return column->store(archive); });

    // The copy belongs to no definition, so reading has to manage without one. What is checked of
    // the heading and label are the flags from the record.
    RDGridColumn copy;
    uint32_t count = 0;
    auto reader = readerOf(bytes);
    ASSERT_EQ(copy.loadRecord(*reader, count), Status::Ok);
    EXPECT_EQ(count, bytes.size() - 6) << "the outer record's length";
    EXPECT_EQ(copy.getColour(), RDGridGroup::NoColour);
    EXPECT_EQ(copy.getWidth(), 900);
    EXPECT_EQ(copy.getHeight(), 400);
    EXPECT_EQ(copy.getX(), 70000);
    EXPECT_EQ(copy.getY(), 5);
    EXPECT_EQ(copy.getTotalLabelWidth(), -3);
    EXPECT_EQ(copy.getTotalLabelHeight(), 77);
    EXPECT_FALSE(copy.isCounted());
    EXPECT_EQ(copy.getIndex(), 1);
    EXPECT_TRUE(copy.hasHeadingFlag());
    EXPECT_TRUE(copy.hasTotalLabelFlag());
    EXPECT_EQ(copy.getAlias(), CString(u"Périodes"));

    RDGridRow wrongKind;
    auto again = readerOf(bytes);
    EXPECT_EQ(wrongKind.loadRecord(*again, count), Status::EndOfFile) << "a column record is no row";
}

// The change is applied to a new copy of the golden row, so the cases do not affect one another.
// Colour and alias are compared only when the status is Ok; the values in the failing cases are
// not looked at.
struct BodyVariantCase {
    const char* name;
    std::function<void(Bytes&)> change;
    uint32_t status;
    uint32_t colour;
    const char16_t* alias;
};

class GroupBodyVariantTest : public ::testing::TestWithParam<BodyVariantCase> {};

TEST_P(GroupBodyVariantTest, ABodyReadsItsFieldsAsStoredOrFails)
{
    Bytes bytes = rowRecordGolden();
    GetParam().change(bytes);
    RDGridRow row;
    // An alias set beforehand tells a record without an alias, which leaves "before" in place,
    // from one that stores an alias.
    row.setAlias(CString(u"before"));
    uint32_t count = 0;
    auto reader = readerOf(bytes);
    ASSERT_EQ(row.loadRecord(*reader, count), GetParam().status);
    if (GetParam().status == Status::Ok) {
        EXPECT_EQ(row.getColour(), GetParam().colour);
        EXPECT_EQ(row.getAlias(), CString(GetParam().alias));
    }
}

// Offsets: the outer header is 6 bytes, the body's 6; the colour follows.
INSTANTIATE_TEST_SUITE_P(Variants, GroupBodyVariantTest,
    ::testing::Values(BodyVariantCase{"asWritten", [](Bytes&) {}, Status::Ok, 0x112233, u"Reg"},
        BodyVariantCase{"topByteOfColourCleared", [](Bytes& b) { b[12] = 0x7F; }, Status::Ok, 0x112233, u"Reg"},
        BodyVariantCase{"noneStaysNone",
            [](Bytes& b) {
                // Four FF bytes mean no colour and must stay whole, although an ordinary colour
                // loses its top byte: 7F112233 is read as 112233.
                for (int i = 12; i < 16; ++i)
                    b[static_cast<size_t>(i)] = 0xFF;
            },
            Status::Ok, RDGridGroup::NoColour, u"Reg"},
        BodyVariantCase{"withoutAliasKeepsTheAlias",
            [](Bytes& b) {
                // The alias is the last field and may be absent. Both lengths must shrink with it,
                // the outer one from 39 to 35 and the body's from 33 to 29.
                b.resize(b.size() - 4);
                b[5] -= 4;
                b[11] -= 4;
            },
            Status::Ok, 0x112233, u"before"},
        BodyVariantCase{"newerVersion",
            [](Bytes& b) {
                b[0] |= 0x20;
                b.insert(b.begin() + 2, {0x08, 0x00});
            },
            Status::BadVersion, 0, u""},
        BodyVariantCase{"stopTagFirst", [](Bytes& b) { b.insert(b.begin(), {0x00, 0x65}); },
            Status::TslvRecordNotFound, 0, u""},
        BodyVariantCase{"truncated", [](Bytes& b) { b.resize(20); }, Status::EndOfFile, 0, u""},
        BodyVariantCase{"bodyCutShort",
            [](Bytes& b) {
                // Twelve bytes are the alias (4), the two flags (4), the index (1), the counted
                // flag (2) and the last byte of the label height. The lengths are lowered to
                // match, so the height runs over the end of its record. In the truncated case the
                // lengths still promise more than the data holds, which gives EndOfFile instead.
                b.resize(b.size() - 12);
                b[5] -= 12;
                b[11] -= 12;
            },
            Status::ReadPastEndOfTslvRecord, 0, u""}),
    [](const auto& info) { return info.param.name; });

// Cell record 214 of the cell at counted row 1 and counted column 2.
const Bytes kCellGolden = {
    0xC0, 0xD6, 0x00, 0x00, 0x00, 0x14, // record 214, 4-byte length 20
    0x00, 0x00, 0x00, 0x3C,             // horizontal margin 60
    0x00, 0x00, 0x00, 0x50,             // vertical margin 80
    0x03, 0xE8, 0x00, 0x00,             // x 1000, y below 0 as 0
    0x02, 0x58, 0x01, 0x2C,             // width 600, height 300
    0x00, 0x01,                         // row number
    0x00, 0x02,                         // column number
};

TEST(GridCellRecordTest, ACellIsWrittenByteForByteWithItsCountedNumbers)
{
    StackedDefinition grid;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    // The uncounted row makes index and counted number differ: the row at index 2 is written as
    // number 1, while the column at index 2 stays number 2.
    auto* uncounted = new RDGridRow;
    uncounted->setCounted(false);
    ASSERT_EQ(grid.addRow(uncounted), Status::Ok);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    RDGridCell* cell = grid.findCell(grid.getRowGrouping(2), grid.getColumnGrouping(2));
    ASSERT_NE(cell, nullptr);
    cell->setMargins(60, 80);
    cell->setX(1000);
    cell->setY(-9);
    cell->setSize(600, 300);
    EXPECT_EQ(writeRecords([&](CSRecordArchive& archive) { return cell->store(archive); }), kCellGolden);
}

// The cell's place in a row's list follows its column number and the other way round: row 1 with
// column 2 gives position 2 in the row's list and 1 in the column's. Groups are numbered 0 to 2
// here, so row 3 or column 7 is refused, and the positions of those cases are not compared.
struct CellAttachCase {
    uint8_t row;
    uint8_t column;
    uint32_t status;
    int32_t rowListPosition;    // in the row's list after reading
    int32_t columnListPosition; // in the column's list
};

class CellAttachTest : public ::testing::TestWithParam<CellAttachCase> {};

TEST_P(CellAttachTest, AReadCellJoinsTheCountedGroupsItsRecordNumbers)
{
    const CellAttachCase& c = GetParam();
    StackedDefinition grid;
    // Two cells read before stand in every list (the test owns them).
    std::vector<std::unique_ptr<StackedCell>> earlier;
    for (int i = 0; i < 3; ++i) {
        auto* row = new RDGridRow;
        auto* column = new RDGridColumn;
        ASSERT_EQ(grid.appendLoadedRow(row), Status::Ok);
        ASSERT_EQ(grid.appendLoadedColumn(column), Status::Ok);
        // Two cells in each list leave positions 0, 1 and 2 for the cell that is read.
        for (int k = 0; k < 2; ++k) {
            earlier.push_back(std::make_unique<StackedCell>());
            EXPECT_TRUE(row->getCells().add(earlier.back().get()));
            EXPECT_TRUE(column->getCells().add(earlier.back().get()));
        }
    }
    Bytes bytes = kCellGolden;
    // The numbers are the last four bytes, two for each with the high byte first, so only the low
    // bytes at 23 and 25 are replaced.
    bytes[bytes.size() - 3] = c.row;
    bytes[bytes.size() - 1] = c.column;
    auto* cell = new StackedCell;
    // The cell must belong to the grid before it reads, because its record's numbers are looked up
    // among the grid's rows and columns.
    ASSERT_EQ(grid.appendLoadedCell(cell), Status::Ok);
    uint32_t count = 0;
    auto reader = readerOf(bytes);
    ASSERT_EQ(cell->loadRecord(*reader, count), c.status);
    if (c.status != Status::Ok) {
        // This matters most for row 0 with column 7: the row exists, but the cell must not end up
        // attached to it alone.
        EXPECT_EQ(cell->getRow(), nullptr);
    } else {
        EXPECT_EQ(count, 20u);
        EXPECT_EQ(cell->getRow(), grid.getRowGrouping(c.row));
        EXPECT_EQ(cell->getColumn(), grid.getColumnGrouping(c.column));
        EXPECT_EQ(cell->getRow()->getCells().find(cell), c.rowListPosition);
        EXPECT_EQ(cell->getColumn()->getCells().find(cell), c.columnListPosition);
        EXPECT_EQ(cell->getHorizontalMargin(), 60);
        EXPECT_EQ(cell->getVerticalMargin(), 80);
        EXPECT_EQ(cell->getWidth(), 600);
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, CellAttachTest,
    ::testing::Values(CellAttachCase{0, 0, Status::Ok, 0, 0}, CellAttachCase{1, 2, Status::Ok, 2, 1},
        CellAttachCase{2, 1, Status::Ok, 1, 2}, CellAttachCase{3, 0, Status::NotSupported, 0, 0},
        CellAttachCase{0, 7, Status::NotSupported, 0, 0}));

} // namespace

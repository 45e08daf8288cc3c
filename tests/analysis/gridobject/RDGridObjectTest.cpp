// The grid object's record 184 (and its older, shorter form), its cell
// formats and margins, the roles of its objects and its number among the
// grids of its kind.
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDSection.h"
#include "tests/analysis/gridobject/GridObjectTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <set>

using namespace gridobjecttest;

namespace {

// The style options record 184 carries, as a test sets them.
void setOptions(RDGridStyle& style, uint16_t value, int32_t indent)
{
    style.showGridLines = value;
    style.showGrid = value;
    // With value 1 the four bytes differ from one another, so a field read at the wrong width or
    // in swapped order would not compare equal. With 5 the product is 0x5B05B058, which still fits
    // in 32 bits.
    style.gridValue = 0x12345678u * value;
    style.keepColumnsTogether = value;
    style.repeatRowLabels = value;
    style.suppressEmptyColumns = value;
    style.suppressEmptyRows = value;
    style.columnTotalsOnTop = value;
    style.rowTotalsOnLeft = value;
    style.indentRowLabels = value;
    style.rowLabelIndent = indent;
}

TEST(GridObjectRecordTest, Record184ReadsBackWhatItHolds)
{
    // The style, position, layout and number are all in place before writeRecords runs, because
    // the checks at the end compare the reader with this same object.
    TestGridObject written;
    ResizingDefinition* definition = buildGrid(written, 20);
    setOptions(*definition->getStyle(), 1, 500);
    written.setTopLeft(POINT{300, 120});
    written.layout();
    written.positionGroups();
    written.setGridIdentifier(42);
    const gridtest::Bytes bytes = gridtest::writeRecords([&](CSRecordArchive& a) { return written.storeRecord(a); });

    TestGridObject read;
    // The definition has to be there before the load: the style lives in it, and without one
    // loadRecord answers NotSupported.
    read.setDefinition(new ResizingDefinition);
    auto reader = gridtest::readerOf(bytes);
    uint32_t count = 0;
    ASSERT_EQ(read.loadRecord(*reader, count), Status::Ok);
    // count starts at 0, so a value above 0 can only have been set by the load itself.
    EXPECT_GT(count, 0u);
    const RDGridStyle& style = *read.getStyle();
    EXPECT_EQ(style.showGridLines, 1);
    EXPECT_EQ(style.showGrid, 1);
    EXPECT_EQ(style.gridValue, 0x12345678u);
    EXPECT_EQ(style.keepColumnsTogether, 1);
    EXPECT_EQ(style.repeatRowLabels, 1);
    EXPECT_EQ(style.suppressEmptyColumns, 1);
    EXPECT_EQ(style.suppressEmptyRows, 1);
    EXPECT_EQ(style.columnTotalsOnTop, 1);
    EXPECT_EQ(style.rowTotalsOnLeft, 1);
    EXPECT_EQ(style.indentRowLabels, 1);
    EXPECT_EQ(style.rowLabelIndent, 500);
    EXPECT_EQ(read.getRowHeadingWidth(), written.getRowHeadingWidth());
    EXPECT_EQ(read.getColumnHeadingHeight(), written.getColumnHeadingHeight());
    EXPECT_EQ(read.getLayoutOrigin().x, 300);
    EXPECT_EQ(read.getLayoutOrigin().y, 120);
    EXPECT_EQ(read.getGridIdentifier(), 42);
    // The test gave the reader's definition no rows or columns, so these counts come out of the
    // record: 2 columns by 3 rows make 6 cells.
    EXPECT_EQ(read.getStoredColumnCount(), 2);
    EXPECT_EQ(read.getStoredRowCount(), 3);
    EXPECT_EQ(read.getStoredCellCount(), 6);
    // The position lives in the container reference of the attached parts.
    EXPECT_EQ(read.getWidth(), written.getWidth());
}

// Record 184 as older files wrote it: `late` of the four last fields.
gridtest::Bytes olderRecord(RDGridObject& grid, int32_t late)
{
    // Writes the fields by hand in file order. Each step runs only while status is still zero, so
    // the first failure skips the remaining writes and is what the writer returns.
    return gridtest::writeRecords([&](CSRecordArchive& a) {
        uint32_t status = a.beginRecord(RDGridObject::GridRecordTag, 0x700, 2);
        // The qualified call goes past the grid's own storeRecord and writes just the base part;
        // the grid's fields follow one by one below.
        status = status ? status : grid.RDReportObject::storeRecord(a);
        for (uint16_t word : {1, 0})
            status = status ? status : a.writeWord(word);
        status = status ? status : a.writeDword(7);
        status = status ? status : a.writeLong(400);
        status = status ? status : a.writeLong(1500);
        status = status ? status : a.writePackedPair(10, 20);
        // Read back as the grid identifier, which the record holds in a single byte.
        status = status ? status : a.writeByte(9);
        for (uint16_t word : {1, 0, 0, 0, 2, 3, 6})
            status = status ? status : a.writeWord(word);
        const uint16_t lateWords[3] = {1, 1, 1};
        // A late of 0 writes none of these words and 3 writes all three. A late of 4 also stops at
        // three here and then adds the long 360 below.
        for (int32_t i = 0; i < late && i < 3; ++i)
            status = status ? status : a.writeWord(lateWords[i]);
        if (late == 4)
            status = status ? status : a.writeLong(360);
        return status ? status : a.endRecord();
    });
}

TEST(GridObjectRecordTest, AnOlderRecordWithoutItsLastFieldsTakesTheDefaults)
{
    // `placement` is the value expected in the three late words, and `indent` the one expected in
    // the long that follows them.
    struct Case {
        const char* what;
        int32_t late;
        uint16_t placement;
        int32_t indent;
    };
    // A missing word reads as 0 and a missing indent as 720. The indent is the last field, so a
    // record can have the three words and still lack it, as in the second case.
    const Case cases[] = {
        {"none of the last four", 0, 0, 720},
        {"without the indent", 3, 1, 720},
        {"all of them", 4, 1, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGridObject source;
        source.setDefinition(new ResizingDefinition);
        const gridtest::Bytes bytes = olderRecord(source, c.late);
        TestGridObject read;
        read.setDefinition(new ResizingDefinition);
        // The values set beforehand, 5 and 100, are neither the defaults (0 and 720) nor the
        // record's (1 and 360). A load that passed over an absent field would leave them standing
        // and fail the checks.
        setOptions(*read.getStyle(), 5, 100);
        auto reader = gridtest::readerOf(bytes);
        uint32_t count = 0;
        ASSERT_EQ(read.loadRecord(*reader, count), Status::Ok);
        const RDGridStyle& style = *read.getStyle();
        EXPECT_EQ(style.columnTotalsOnTop, c.placement);
        EXPECT_EQ(style.rowTotalsOnLeft, c.placement);
        EXPECT_EQ(style.indentRowLabels, c.placement);
        EXPECT_EQ(style.rowLabelIndent, c.indent);
        EXPECT_EQ(style.showGridLines, 1);
        EXPECT_EQ(style.gridValue, 7u);
        EXPECT_EQ(read.getColumnHeadingHeight(), 400);
        EXPECT_EQ(read.getRowHeadingWidth(), 1500);
        EXPECT_EQ(read.getGridIdentifier(), 9);
    }
}

TEST(GridObjectRecordTest, ADamagedRecordLeavesTheStyleAsItWas)
{
    TestGridObject source;
    source.setDefinition(new ResizingDefinition);
    const gridtest::Bytes whole = olderRecord(source, 4);
    // Each cut keeps that many bytes from the front, from one byte short of the whole down to
    // nothing, so the load breaks off at different depths.
    for (size_t cut : {whole.size() - 1, whole.size() - 10, size_t{12}, size_t{3}, size_t{0}}) {
        SCOPED_TRACE(cut);
        gridtest::Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        TestGridObject read;
        read.setDefinition(new ResizingDefinition);
        setOptions(*read.getStyle(), 5, 100);
        auto reader = gridtest::readerOf(bytes);
        uint32_t count = 0;
        EXPECT_NE(read.loadRecord(*reader, count), Status::Ok);
        // The undamaged record holds 1 and 360 here. Finding 5 and 100 after the failure shows
        // that the style is not filled field by field while reading: a failed load must leave it
        // untouched.
        EXPECT_EQ(read.getStyle()->showGridLines, 5);
        EXPECT_EQ(read.getStyle()->rowLabelIndent, 100);
    }
    // This grid gets no definition, and the record is the undamaged one, so the refusal can have
    // no other cause.
    TestGridObject none;
    uint32_t count = 0;
    auto reader = gridtest::readerOf(whole);
    EXPECT_EQ(none.loadRecord(*reader, count), Status::NotSupported) << "no definition to read into";
}

// Three rows by six columns, for the cell formats.
ResizingDefinition* wideGrid(TestGridObject& grid)
{
    // The grid has the definition before the columns and rows go in, and the tests reach the 18
    // cells through the returned pointer without ever deleting it.
    auto* definition = new ResizingDefinition;
    grid.setDefinition(definition);
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_EQ(definition->addColumn(new RDGridColumn), Status::Ok);
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(definition->addRow(new RDGridRow), Status::Ok);
    return definition;
}

TEST(GridObjectCellsTest, ACellTakesTheFormatOfItsRowAndColumnLevels)
{
    // `formats` is how many entries the style's array gets, and `entry` the index of the one
    // expected, with -1 for a null answer.
    struct Case {
        const char* what;
        size_t formats;
        int32_t row;
        int32_t column;
        int32_t entry;
    };
    // The entries fit three column levels to a row level, row * 3 + column, where columns from 2
    // on share level 2. Row 0, column 5 gives 0 + 2 = 2, and row 2, column 3 gives 6 + 2 = 8. Row
    // 2, column 0 gives 6, which lies past an array of 5 and so yields null.
    const Case cases[] = {
        {"the grand totals", 9, 0, 0, 0},
        {"row 0, column 5", 9, 0, 5, 2},
        {"row 1, column 1", 9, 1, 1, 4},
        {"row 2, column 3", 9, 2, 3, 8},
        {"row 2, column 0", 9, 2, 0, 6},
        {"an entry past the array", 5, 2, 0, -1},
        {"no formats", 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGridObject grid;
        ResizingDefinition* definition = wideGrid(grid);
        for (size_t i = 0; i < c.formats; ++i)
            definition->getStyle()->cellFormats.push_back(std::make_unique<ObjectInGridFmtOptions>());
        const RDGridCell* cell = definition->findCell(grid.getRow(c.row), grid.getColumn(c.column));
        ASSERT_NE(cell, nullptr);
        const ObjectInGridFmtOptions* expected =
            c.entry < 0 ? nullptr : definition->getStyle()->cellFormats[static_cast<size_t>(c.entry)].get();
        // The comparison is by address. The entries are all built alike, so comparing their
        // contents could not tell one from another.
        EXPECT_EQ(grid.getCellFormatFor(cell), expected);
    }
    TestGridObject grid;
    wideGrid(grid)->getStyle()->cellFormats.push_back(std::make_unique<ObjectInGridFmtOptions>());
    EXPECT_EQ(grid.getCellFormatFor(nullptr), nullptr);
}

TEST(GridObjectCellsTest, CellMarginsAreShownOrHiddenTogether)
{
    TestGridObject grid;
    ResizingDefinition* definition = wideGrid(grid);
    // Hidden first, so that the 100 checked at the end has to be put back by the second call and
    // is not merely left over from the start.
    grid.setShowCellMargins(false);
    EXPECT_FALSE(grid.getShowCellMargins());
    for (int32_t i = 0; i < definition->getCellCount(); ++i) {
        EXPECT_EQ(definition->getCellAt(i)->getVerticalMargin(), 0);
        EXPECT_EQ(definition->getCellAt(i)->getHorizontalMargin(), 0);
    }
    grid.setShowCellMargins(true);
    EXPECT_TRUE(grid.getShowCellMargins());
    EXPECT_EQ(definition->getCellAt(3)->getHorizontalMargin(), 100);
}

TEST(GridObjectRolesTest, EveryContainedObjectIsFoundByItsRole)
{
    TestGridObject grid;
    ResizingDefinition* definition = buildGrid(grid, 0);
    RDReportObject* rowHeading = grid.getRow(2)->getHeading();
    RDReportObject* columnLabel = grid.getColumn(0)->getTotalLabel();
    RDReportObject* summary = definition->findCell(grid.getRow(1), grid.getColumn(1))->getSummaryObject(0);
    struct Case {
        const char* what;
        RDReportObject* object;
        uint16_t row;
        uint16_t column;
        uint16_t summaryIndex;
    };
    // A role names an object by row, column and summary index, and a word that does not apply
    // holds Unset. A row heading thus has a row alone, while a summary has all three, as it sits
    // in a cell.
    const uint16_t unset = RDGridObjectRole::Unset;
    const Case cases[] = {
        {"a row heading", rowHeading, 2, unset, unset},
        {"a column's total label", columnLabel, unset, 0, unset},
        {"a summary", summary, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(grid.ownsObject(c.object));
        RDGridObjectRole role;
        ASSERT_TRUE(grid.getObjectRole(c.object, role));
        EXPECT_EQ(role.words[RDGridObjectRole::RowWord], c.row);
        EXPECT_EQ(role.words[RDGridObjectRole::ColumnWord], c.column);
        EXPECT_EQ(role.words[RDGridObjectRole::SummaryWord], c.summaryIndex);
        // The way back: the role just obtained must lead to the same object, so the two lookups
        // have to agree on what each word means.
        EXPECT_EQ(grid.getObjectForRole(role), c.object);
    }
    // Never put into the grid, so both the role lookup and the ownership check must turn it down.
    SizedObject stranger(10, 10);
    RDGridObjectRole role;
    EXPECT_FALSE(grid.getObjectRole(&stranger, role));
    EXPECT_FALSE(grid.ownsObject(&stranger));
    // A role record naming what is not there finds nothing.
    role.words[RDGridObjectRole::RowWord] = 9;
    role.words[RDGridObjectRole::ColumnWord] = 0;
    role.words[RDGridObjectRole::SummaryWord] = 0;
    EXPECT_EQ(grid.getObjectForRole(role), nullptr);
    // As a heading the role now names row 9 and column 40, in a grid of three rows and two
    // columns, so neither word leads to an object.
    role.words[RDGridObjectRole::RoleWord] = RDGridObjectRole::HeadingRole;
    role.words[RDGridObjectRole::ColumnWord] = 40;
    EXPECT_EQ(grid.getObjectForRole(role), nullptr);
}

TEST(GridObjectNumberTest, TheTwoHundredAndFiftySeventhGridOfAKindGetsAStatusNotAHang)
{
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* section = report.definition->getSection(4, 0, 0, true);
    ASSERT_NE(section, nullptr);
    // Declared after the report and so destroyed before it; the grids are also taken out of the
    // definition at the end, while both still exist.
    std::vector<std::unique_ptr<TestGridObject>> grids;
    // A set drops duplicates, so its final size of 256 proves that no two grids were given the
    // same number.
    std::set<int32_t> numbers;
    for (int32_t i = 0; i < 257; ++i) {
        grids.push_back(std::make_unique<TestGridObject>(section, true));
        grids.back()->setDefinition(new ResizingDefinition);
        const bool numbered = grids.back()->registerWithReport();
        // Grids 0 to 255 get a number and grid 256 gets false. The identifier takes one byte in
        // the record, which leaves 256 values, and the search for a free one has to end once they
        // are used up.
        EXPECT_EQ(numbered, i < 256) << i;
        if (numbered)
            numbers.insert(grids.back()->getGridIdentifier());
    }
    EXPECT_EQ(numbers.size(), 256u) << "every grid of the kind has a number of its own";
    // An OLAP grid is numbered among its own kind.
    for (auto& grid : grids)
        report.definition->removeCrossTabObject(grid.get());
}

TEST(GridObjectRelayoutTest, AGridThatOutgrowsItsSectionMakesItTallerElseItsBoundsAreAnnounced)
{
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* section = report.definition->getSection(4, 0, 0, true);
    ASSERT_NE(section, nullptr);
    // Lower than the grid's bottom edge at 1220, so the first relayout has to raise the section.
    section->setHeight(300);
    TestGridObject grid(section, true);
    buildGrid(grid, 0);
    grid.setTopLeft(POINT{0, 100});
    EXPECT_EQ(grid.relayoutAndNotify(report.document, 0), RDGridObject::SectionHeightChangedHint);
    EXPECT_EQ(section->getHeight(), grid.getOuterBounds().bottom);
    // The grid's top at 100 plus 340 for the headings and 780 for the rows gives 1220.
    EXPECT_EQ(section->getHeight(), 100 + 340 + 780) << "the column headings and the three rows";
    // Nothing has changed since the first call and the section is now tall enough, so this time
    // the hint speaks of the object's bounds and not of the section.
    EXPECT_EQ(grid.relayoutAndNotify(report.document, 0), RDGridObject::ObjectBoundsChangedHint);
    TestGridObject unplaced;
    buildGrid(unplaced, 0);
    EXPECT_EQ(unplaced.relayoutAndNotify(report.document, 0), 0) << "no section to grow";
}

} // namespace

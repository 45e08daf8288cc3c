// Cross-tab and OLAP value grids: headers linked into trees, the display
// order, cells found backward from their slot, scratch cells, cell ranges
// and the group values of a crossing.
#include "totals/valuegrids/DSCellRange.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "totals/valuegrids/PFFormattedGroupValueList.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the grids' questions from public fields, so a test sets the fields it needs before it
// builds or links a grid. The grids get a pointer to this object, which is why the fixture keeps
// it as a member that outlives the grids of a test.
class TestGridObject : public DSGridObjectView {
public:
    bool isOlapGridObject() const override { return olap; }
    bool rowTotalsFirst() const override { return rowsFirst; }
    bool columnTotalsFirst() const override { return columnsFirst; }
    int32_t getRowCount() const override { return rowLevels; }
    int32_t getColumnCount() const override { return columnLevels; }
    int32_t getRowDimension(int32_t level) const override
    {
        // Levels past the end of the vector fall into dimension 0. An empty vector therefore puts
        // all levels in one dimension, and {0, 0, 1} gives level 2 a dimension of its own. The
        // level must not be negative, as only the upper bound is checked.
        return level < static_cast<int32_t>(rowDimensions.size()) ? rowDimensions[static_cast<size_t>(level)] : 0;
    }
    bool hasColumnDimension() const override { return columnDimension; }
    CString getGroupName(bool row, int32_t level) const override
    {
        // Gives "Row1" or "Column0", the names the group value test looks up.
        return CString::FromUtf8(std::string(row ? "Row" : "Column") + std::to_string(level));
    }

    bool olap = false;
    bool rowsFirst = true;
    bool columnsFirst = true;
    bool columnDimension = true;
    // Bounds the levels a row may have: with 3, levels 0 to 2 are accepted, and linkGroups()
    // refuses a row of a higher level.
    int32_t rowLevels = 3;
    int32_t columnLevels = 2;
    std::vector<int32_t> rowDimensions;
};

class ValueGridTest : public ::testing::Test {
protected:
    // Rows of the given levels with texts "r<index>"; one column per level.
    template <typename Grid>
    void fill(Grid& grid, const std::vector<uint16_t>& rowLevels, const std::vector<uint16_t>& columnLevels)
    {
        // The text is made from the row count before the row is added, so it equals the row's
        // index in list order and still names the row once the display order differs. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        for (uint16_t level : rowLevels) {
            const CString text = CString::FromUtf8("r" + std::to_string(grid.getRowCount()));
            ASSERT_EQ(grid.addRow(level, nullptr, nullptr, nullptr, false, text, text, text), Status::Ok);
        }
        for (uint16_t level : columnLevels) {
            const CString text = CString::FromUtf8("c" + std::to_string(grid.getColumnCount()));
            ASSERT_EQ(grid.addColumn(level, nullptr, nullptr, nullptr, false, text, text, text), Status::Ok);
        }
    }

    // Walks the display positions, which is what getRow(i, true) takes, while getRows().rowAt(i)
    // used elsewhere takes the list order. The result reads like "r5 r2 r0".
    static std::string displayRows(const DSValueGrid& grid)
    {
        std::string order;
        for (int32_t i = 0; i < grid.getRowCount(); ++i)
            order += (order.empty() ? "" : " ") + grid.getRow(i, true)->getText(1).ToUtf8();
        return order;
    }

    TestGridObject m_object;
};

// In the list r0 and r1 belong to r2, r3 belongs to r4, and r5 is the grand total. With totals
// first each header moves ahead of its members while the members keep their order among
// themselves; with totals last the display order is the list order again.
TEST_F(ValueGridTest, LinkingPutsEveryTotalBeforeItsMembers)
{
    struct Case {
        std::vector<uint16_t> levels;
        bool totalsFirst;
        const char* order;
    };
    // List order is the cross-tab's: members before their totals.
    const Case cases[] = {
        {{2, 2, 1, 2, 1, 0}, true, "r5 r2 r0 r1 r4 r3"},
        {{2, 2, 1, 2, 1, 0}, false, "r0 r1 r2 r3 r4 r5"},
    };
    for (const Case& c : cases) {
        m_object.rowsFirst = c.totalsFirst;
        DSCrossTabGrid grid(&m_object);
        fill(grid, c.levels, {0, 1});
        ASSERT_EQ(grid.linkGroups(), Status::Ok);
        EXPECT_EQ(displayRows(grid), c.order);
    }
}

// The link to the grand total goes one way: the total lists the level-1 row as its child, but that
// row has no parent. A walk upward therefore ends at level 1, and asking for the ancestor at level
// 0 gives null even though a grand total exists. Code that needs the total has to take it from the
// top rows.
TEST_F(ValueGridTest, CrossTabHeadersUnderTheGrandTotalHaveNoParent)
{
    DSCrossTabGrid grid(&m_object);
    fill(grid, {2, 2, 1, 0}, {1, 0});
    ASSERT_EQ(grid.linkGroups(), Status::Ok);
    const DSGridRow* total = grid.getRows().rowAt(3);
    const DSGridRow* region = grid.getRows().rowAt(2);
    ASSERT_EQ(grid.getTopRows()->getSize(), 1);
    EXPECT_EQ(grid.getTopRows()->groupAt(0), total);
    EXPECT_EQ(region->getParent(), nullptr);
    ASSERT_EQ(total->getChildren().getSize(), 1);
    EXPECT_EQ(total->getChildren().groupAt(0), region);
    EXPECT_EQ(grid.getRows().rowAt(0)->getParent(), region);
    EXPECT_EQ(grid.getRows().rowAt(0)->findAncestorAtLevel(1), region);
    EXPECT_EQ(grid.getRows().rowAt(0)->findAncestorAtLevel(0), nullptr);
    EXPECT_EQ(region->findAncestorAtLevel(0), nullptr);
    EXPECT_EQ(region->getChildren().getSize(), 2);
}

TEST_F(ValueGridTest, OlapGridsNestOtherDimensionsAndShowThemLastFirst)
{
    m_object.olap = true;
    // Level 2 gets its own dimension, so its rows go to the nested children of their level-1 row
    // and not to its children. Linked from the last row, r5 holds r2, r4 and r2 nests r0, r1;
    // shown last first, that reads r5, r4 with r3, then r2 with r1 and r0.
    m_object.rowDimensions = {0, 0, 1};
    DSOLAPGrid grid(&m_object, nullptr);
    fill(grid, {2, 2, 1, 2, 1, 0}, {0});
    ASSERT_EQ(grid.linkGroups(), Status::Ok);
    const DSGridRow* first = grid.getRows().rowAt(2);
    EXPECT_EQ(first->getParent(), grid.getRows().rowAt(5)) << "OLAP headers keep the grand total as parent";
    EXPECT_EQ(first->getChildren().getSize(), 0);
    ASSERT_EQ(first->getNestedChildren().getSize(), 2) << "level 2 is another dimension";
    EXPECT_EQ(displayRows(grid), "r5 r4 r3 r2 r1 r0");

    // Without a column dimension an OLAP grid links from the first row. r1 goes into the list of
    // r0, then r2 in front of it, giving r2, r1; showing the list last first brings back r0 r1 r2.
    m_object.columnDimension = false;
    DSOLAPGrid forward(&m_object, nullptr);
    fill(forward, {0, 1, 1}, {0});
    ASSERT_EQ(forward.linkGroups(), Status::Ok);
    // Visited first to last and put at the front: the list turns round.
    ASSERT_EQ(forward.getRows().rowAt(0)->getChildren().getSize(), 2);
    EXPECT_EQ(forward.getRows().rowAt(0)->getChildren().groupAt(0), forward.getRows().rowAt(2));
    EXPECT_EQ(displayRows(forward), "r0 r1 r2");
}

// The lists linking makes, worked out from the levels alone: a header's
// enclosing one is the nearest header visited before it of a lower level,
// and each header goes to the front of its enclosing header's list (of its
// own dimension or the nested one) or, at level 0, of the top list, once.
// `held` are the lists of the same rows before, the new ones in front.
struct LinkedRowLists {
    std::vector<std::vector<int32_t>> children;
    std::vector<std::vector<int32_t>> nested;
    std::vector<int32_t> top;
};

// A plain quadratic reckoning to hold the grid's own linking against. Levels {2, 2, 1, 2, 1, 0}
// taken backward in one dimension: row 5 goes to the top, 4 under 5, 3 under 4, 2 in front of 4
// under 5, then 1 and 0 under 2. This leaves 5 with {2, 4}, 2 with {0, 1} and 4 with {3}. A header
// with no lower level visited before it ends up in no list.
LinkedRowLists expectedLinks(const std::vector<uint16_t>& levels, bool backward, const TestGridObject& object,
    const LinkedRowLists& held)
{
    const auto count = static_cast<int32_t>(levels.size());
    // Starts from the lists held before; the resize keeps them and adds empty ones for rows that
    // came later.
    LinkedRowLists lists = held;
    lists.children.resize(levels.size());
    lists.nested.resize(levels.size());
    const auto putFront = [](std::vector<int32_t>& list, int32_t header) {
        // A header already in the list keeps its place. Moving it to the front would reorder lists
        // that are linked a second time.
        if (std::find(list.begin(), list.end(), header) == list.end())
            list.insert(list.begin(), header);
    };
    for (int32_t step = 0; step < count; ++step) {
        const int32_t header = backward ? count - 1 - step : step;
        const uint16_t level = levels[static_cast<size_t>(header)];
        if (level == 0) {
            putFront(lists.top, header);
            continue;
        }
        // Goes back through the visiting order, not the row order, so the first lower level met is
        // the nearest one. Headers of the same or a deeper level are passed over: they cannot
        // enclose this one.
        for (int32_t before = step - 1; before >= 0; --before) {
            const int32_t outer = backward ? count - 1 - before : before;
            const uint16_t outerLevel = levels[static_cast<size_t>(outer)];
            if (outerLevel >= level)
                continue;
            // With no dimensions set both sides are 0, so in the cross-tab mode the nested lists
            // stay empty.
            const bool same = object.getRowDimension(outerLevel) == object.getRowDimension(level);
            putFront(same ? lists.children[static_cast<size_t>(outer)] : lists.nested[static_cast<size_t>(outer)],
                header);
            break;
        }
    }
    return lists;
}

// Turns a list into row indexes in list order, so that a failed comparison prints numbers and not
// pointers.
std::vector<int32_t> rowIndexes(const DSGridGroupList& list)
{
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < list.getSize(); ++i)
        indexes.push_back(list.groupAt(i)->getIndex());
    return indexes;
}

// Compares the top list and both lists of each row. The expected lists need an entry for each grid
// row, as they are indexed without a check.
void expectLinkedAs(const DSValueGrid& grid, const LinkedRowLists& expected, const std::string& when)
{
    ASSERT_NE(grid.getTopRows(), nullptr);
    EXPECT_EQ(rowIndexes(*grid.getTopRows()), expected.top) << when;
    for (int32_t i = 0; i < grid.getRowCount(); ++i) {
        const DSGridRow* row = grid.getRows().rowAt(i);
        EXPECT_EQ(rowIndexes(row->getChildren()), expected.children[static_cast<size_t>(i)]) << when << " row " << i;
        EXPECT_EQ(rowIndexes(row->getNestedChildren()), expected.nested[static_cast<size_t>(i)])
            << when << " row " << i;
    }
}

TEST_F(ValueGridTest, LinkedListsKeepTheOrderOfHeadersPutAtTheFrontOneByOne)
{
    std::vector<uint16_t> long_;
    // A fixed seed makes the same 600 levels on each run. The unsigned product wraps by
    // definition, and the higher bits are taken because the low bits of such a generator repeat
    // quickly. Seed 7 shifted by 16 is 0, so the first row has level 0 and forward linking finds
    // an enclosing header for the later rows.
    for (uint32_t i = 0, seed = 7; i < 600; ++i, seed = seed * 1103515245u + 12345u)
        long_.push_back(static_cast<uint16_t>((seed >> 16) % 3));
    // Ends the long sequence with level 0 as well, so that backward linking also starts from a
    // header that can enclose the rest.
    long_.push_back(0);
    const std::vector<std::vector<uint16_t>> sequences = {
        {2, 2, 1, 2, 1, 0},
        {0, 1, 2, 2, 1, 2, 0},
        {1, 1, 2, 0, 2, 1, 0},
        {2, 1, 0, 2, 1, 0},
        {0, 0, 1, 1},
        long_,
    };
    struct Mode {
        const char* name;
        bool olap;
        bool columnDimension;
        std::vector<int32_t> dimensions;
    };
    // Cross-tabs link backward; OLAP grids backward with a column
    // dimension, forward without, level 2 in a dimension of its own.
    const Mode modes[] = {
        {"cross-tab", false, true, {}},
        {"OLAP backward", true, true, {0, 0, 1}},
        {"OLAP forward", true, false, {0, 0, 1}},
    };
    for (const Mode& mode : modes) {
        m_object.olap = mode.olap;
        m_object.columnDimension = mode.columnDimension;
        m_object.rowDimensions = mode.dimensions;
        // Must agree with the direction linkGroups() chooses, since the expected lists depend on
        // the visiting order.
        const bool backward = !mode.olap || mode.columnDimension;
        for (const std::vector<uint16_t>& levels : sequences) {
            SCOPED_TRACE(std::string(mode.name) + ", " + std::to_string(levels.size()) + " rows");
            std::unique_ptr<DSValueGrid> grid;
            if (mode.olap)
                grid = std::make_unique<DSOLAPGrid>(&m_object, nullptr);
            else
                grid = std::make_unique<DSCrossTabGrid>(&m_object);
            if (mode.olap)
                fill(static_cast<DSOLAPGrid&>(*grid), levels, {0});
            else
                fill(static_cast<DSCrossTabGrid&>(*grid), levels, {0});
            ASSERT_EQ(grid->linkGroups(), Status::Ok);
            const LinkedRowLists first = expectedLinks(levels, backward, m_object, {});
            expectLinkedAs(*grid, first, "linked");
            // Linked again, every header is held already: nothing moves.
            ASSERT_EQ(grid->linkGroups(), Status::Ok);
            // Only the lists of the rows carry over; the top list is worked out afresh. Its order
            // comes out the same, because no level-0 row is added later.
            LinkedRowLists held = first;
            held.top.clear();
            expectLinkedAs(*grid, expectedLinks(levels, backward, m_object, held), "linked again");
            // Headers added after linking go in front of those held.
            std::vector<uint16_t> grown = levels;
            // Forward with levels {0, 0, 1, 1}, row 1 holds {3, 2}; the new rows 4 to 6 make that
            // {6, 4, 3, 2}, with row 5 nested under 4. Backward, the new rows are visited first:
            // row 5 still goes under row 6, but the level-1 rows have no level-0 header before
            // them and stay unlinked.
            for (uint16_t level : {1, 2, 1}) {
                grown.push_back(level);
                ASSERT_EQ(grid->addRow(level, nullptr, nullptr, nullptr, false, u"added", u"added", u"added"),
                    Status::Ok);
            }
            ASSERT_EQ(grid->linkGroups(), Status::Ok);
            expectLinkedAs(*grid, expectedLinks(grown, backward, m_object, held), "grown");
        }
    }
}

TEST_F(ValueGridTest, GridObjectsOfTooManyLevelsAndStrayLevelsAreRefused)
{
    // The number of levels alone is enough for the refusal: the only row here has level 0.
    m_object.rowLevels = DSValueGrid::MaxLevels + 1;
    DSCrossTabGrid tooDeep(&m_object);
    fill(tooDeep, {0}, {0});
    EXPECT_EQ(tooDeep.linkGroups(), Status::NotSupported);

    // Two levels allow 0 and 1, so level 5 is refused although the grid object itself is
    // acceptable.
    m_object.rowLevels = 2;
    DSCrossTabGrid stray(&m_object);
    fill(stray, {0, 5}, {0});
    EXPECT_EQ(stray.linkGroups(), Status::NotSupported);

    // A header that nothing encloses is no error, unlike a level out of range: linking answers Ok
    // and leaves it out of the lists.
    m_object.olap = true;
    DSOLAPGrid orphan(&m_object, nullptr);
    fill(orphan, {0, 1}, {0});
    // Linked from the last row, the level-1 row has no enclosing header
    // visited before it: it stays unlinked.
    ASSERT_EQ(orphan.linkGroups(), Status::Ok);
    EXPECT_EQ(orphan.getRows().rowAt(1)->getParent(), nullptr);
    EXPECT_EQ(orphan.getRows().rowAt(0)->getChildren().getSize(), 0);
}

TEST_F(ValueGridTest, FindCellSearchesBackwardFromItsSlot)
{
    DSCrossTabGrid grid(&m_object);
    // Eight columns give the row eight slots, and until the cells are compacted each cell sits in
    // the slot of its own column.
    fill(grid, {0}, std::vector<uint16_t>(8, 0));
    DSGridRow* row = grid.getRows().rowAt(0);
    for (uint16_t column : {1, 4, 6})
        ASSERT_EQ(row->setCell(column, grid.createCell(row, column)), Status::Ok);
    EXPECT_EQ(row->getSlotCount(), 8);
    EXPECT_EQ(row->findCell(5), nullptr) << "slot 5 is empty";
    // Compacting drops the empty slots, so columns 1, 4 and 6 now sit in slots 0, 1 and 2. A cell
    // only ever moves to a lower slot, which is why a search backward from the column's slot, or
    // from the last slot if there are fewer, still meets it. For column 4 that means slot 2 with
    // column 6, then slot 1.
    ASSERT_EQ(row->compactCells(), Status::Ok);
    EXPECT_EQ(row->getSlotCount(), 3);
    struct Case {
        int32_t column;
        bool found;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {4, true}, {5, false}, {6, true}, {7, false}, {40, false}};
    for (const Case& c : cases) {
        const DSGridCell* cell = row->findCell(c.column);
        EXPECT_EQ(cell != nullptr, c.found) << "column " << c.column;
        if (cell) {
            EXPECT_EQ(cell->getColumnIndex(), c.column);
        }
    }
    // Takes the cell before it is removed, since afterwards it can no longer be found.
    // removeCell() empties the slot without deleting the cell, so the pointer here must free it.
    std::unique_ptr<DSGridCell> removed(row->findCell(4));
    row->removeCell(4);
    EXPECT_EQ(row->findCell(6)->getColumnIndex(), 6);
    EXPECT_EQ(row->findCell(4), nullptr);
    EXPECT_EQ(row->findCell(1), nullptr) << "the emptied slot ends the search";
}

// Column indexes above 32767 would turn negative in a signed 16-bit number, so 40000 columns show
// that they are kept whole. The loop cannot wrap: its last column is 39998, and the next step,
// 40005, still fits in 16 bits.
TEST_F(ValueGridTest, AGridOfFortyThousandColumnsKeepsEveryCell)
{
    DSOLAPGrid grid(&m_object, nullptr);
    fill(grid, {0}, std::vector<uint16_t>(40000, 0));
    DSGridRow* row = grid.getRows().rowAt(0);
    for (uint16_t column = 0; column < 40000; column += 7) {
        auto* cell = static_cast<DSOLAPGridCell*>(grid.createCell(row, column));
        cell->setNumber(column);
        ASSERT_EQ(row->setCell(column, cell), Status::Ok);
    }
    EXPECT_EQ(row->getSlotCount(), 40000);
    auto* last = static_cast<DSOLAPGridCell*>(grid.createCell(row, 39999));
    last->setNumber(39999);
    ASSERT_EQ(row->setCell(39999, last), Status::Ok);
    ASSERT_EQ(row->compactCells(), Status::Ok);
    // After compacting, column 7 sits in slot 1, while the search for it begins at slot 7, where
    // column 49 now is. Columns 39998 and 39999 check two neighbours at the end of the row.
    for (uint16_t column : {0, 7, 29995, 30002, 39998, 39999}) {
        auto* cell = static_cast<DSOLAPGridCell*>(row->findCell(column));
        ASSERT_NE(cell, nullptr) << column;
        EXPECT_EQ(cell->getNumber(), column);
    }
    EXPECT_EQ(row->findCell(30001), nullptr);

    // The grid has one column, but a cell set at 35000 makes the row's slots grow to hold it, and
    // the cell in slot 0 survives the growth.
    DSOLAPGrid growing(&m_object, nullptr);
    fill(growing, {0}, {0});
    DSGridRow* short_ = growing.getRows().rowAt(0);
    ASSERT_EQ(short_->setCell(0, growing.createCell(short_, 0)), Status::Ok);
    ASSERT_EQ(short_->setCell(35000, growing.createCell(short_, 35000)), Status::Ok);
    EXPECT_EQ(short_->findCell(35000)->getColumnIndex(), 35000);
    EXPECT_EQ(short_->findCell(0)->getColumnIndex(), 0);
    // A refused setCell() does not take the cell over, so the test keeps ownership. Column 70000
    // is refused because it does not fit in 16 bits.
    std::unique_ptr<DSGridCell> far(growing.createCell(short_, 0));
    EXPECT_EQ(short_->setCell(70000, far.get()), Status::NotSupported);
}

TEST_F(ValueGridTest, ACrossingWithoutACellGivesTheScratchCell)
{
    DSCrossTabGrid grid(&m_object);
    fill(grid, {1, 0}, {1, 0});
    ASSERT_EQ(grid.linkGroups(), Status::Ok);
    // getCell() takes display positions. With totals first, position 1 is the level-1 header,
    // which is row 0 and column 0 in list order. The scratch cell is told which crossing it was
    // asked for, so its row and column can be used like those of a stored cell.
    DSGridCell* scratch = grid.getCell(1, 1);
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(scratch->isScratchCell());
    EXPECT_EQ(scratch->getRow(), grid.getRow(1, true));
    EXPECT_EQ(scratch->getColumnIndex(), grid.getColumn(1, true)->getIndex());
    // Both start with the opposite of the expected answer, so the checks fail if the call leaves
    // them alone.
    double value = 1.0;
    bool isNull = false;
    ASSERT_EQ(scratch->getValueAsDouble(nullptr, value, isNull), Status::Ok);
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(isNull);

    // Stored by list index 0, the cell is then found through display positions (1, 1), and the
    // scratch cell no longer answers for this crossing.
    DSGridRow* row = grid.getRows().rowAt(0);
    ASSERT_EQ(row->setCell(0, grid.createCell(row, 0)), Status::Ok);
    const DSGridCell* stored = grid.getCell(1, 1);
    EXPECT_FALSE(stored->isScratchCell());
    EXPECT_EQ(stored->getRowIndex(), 0);

    DSOLAPGrid olap(&m_object, nullptr);
    fill(olap, {0}, {0});
    // Starts non-null so that the call has to clear it.
    const void* pointer = &value;
    ASSERT_EQ(olap.getCell(0, 0)->getValue(nullptr, pointer), Status::Ok);
    EXPECT_EQ(pointer, nullptr) << "the OLAP scratch cell has no value";
}

TEST_F(ValueGridTest, CellRangesAndVisibleCountsSkipHiddenHeaders)
{
    DSCrossTabGrid grid(&m_object);
    fill(grid, {0, 1, 1, 1}, {0, 1});
    grid.getRows().rowAt(2)->setHidden(true);
    EXPECT_EQ(grid.countVisibleRows(), 3);
    EXPECT_EQ(grid.countVisibleColumns(), 2);
    const DSCellRange range(grid);
    // Fields are numbered from 1, hence the index less one. Field 3 is 2, in step with three
    // visible rows counted from zero; counting the hidden row would make it 3.
    const int32_t expected[] = {0, 0, 2, 1, 0, 0, 2};
    for (int32_t which = 1; which <= 7; ++which)
        EXPECT_EQ(range.get(which), expected[which - 1]) << "field " << which;
    EXPECT_EQ(DSCellRange().get(3), 0);
    // Hiding and counting must not renumber the rows: the hidden row 2 and the row after it keep
    // their list positions.
    for (int32_t i = 0; i < grid.getRowCount(); ++i)
        EXPECT_EQ(grid.getRows().rowAt(i)->getIndex(), i);
}

TEST_F(ValueGridTest, GroupValueListsNameEachLevelOfTheCrossing)
{
    reporttest::TestReport report;
    RDFieldDefinition* field = report.addDatabaseField(u"Sales", u"Region", DSValueType::String);
    const totalstest::Bytes east = totalstest::textBytes(u"East");
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(DSCachedDataValue::make(field, east.data(), value), Status::Ok);
    // The test holds a reference of its own, so the value outlives whatever the row and the list
    // let go of. It is paired with the release() at the end of the test.
    value->addRef();

    m_object.rowLevels = 2;
    DSCrossTabGrid grid(&m_object);
    ASSERT_EQ(grid.addRow(0, nullptr, nullptr, nullptr, false, u"", u"", u""), Status::Ok);
    ASSERT_EQ(grid.addRow(1, value, nullptr, nullptr, false, u"", u"", u""), Status::Ok);
    fill(grid, {}, {0});
    ASSERT_EQ(grid.linkGroups(), Status::Ok);
    // The names come from walking up from each header. The level-1 row has no parent to go on to,
    // so the list holds Row1 and Column0 but no Row0.
    const auto list = CreateGroupValueList(grid.getRows().rowAt(1), grid.getColumns().columnAt(0), m_object, grid);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getSize(), 2) << "the level-1 row has no parent in a cross-tab";
    EXPECT_EQ(list->getName(0), CString(u"Row1"));
    EXPECT_EQ(list->getName(1), CString(u"Column0"));
    // Names are matched without regard to case, and in a cross-tab an unknown name gives null.
    EXPECT_EQ(list->findValue(u"ROW1"), value);
    EXPECT_EQ(list->findValue(u"Row7"), nullptr);
    EXPECT_EQ(value->getUseCount(), 3) << "ours, the row's and the list's";

    // An OLAP grid built with a field has an undefined value carrying a fixed text. A lookup by an
    // unknown name then answers that value where the cross-tab answered null.
    m_object.olap = true;
    DSOLAPGrid olap(&m_object, field);
    ASSERT_NE(olap.getUndefinedValue(), nullptr);
    const void* text = nullptr;
    ASSERT_EQ(olap.getUndefinedValue()->getValuePointer(text), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), std::u16string(DSOLAPGrid::UndefinedText));
    fill(olap, {0}, {0});
    const auto olapList = CreateGroupValueList(olap.getRows().rowAt(0), olap.getColumns().columnAt(0), m_object, olap);
    ASSERT_NE(olapList, nullptr);
    EXPECT_EQ(olapList->findValue(u"Nothing"), olap.getUndefinedValue());
    value->release();
}

} // namespace

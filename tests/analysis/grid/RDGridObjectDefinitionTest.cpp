/*
 * Drives a grid definition through adding, inserting, removing, swapping and pivoting its row and
 * column groups, and through adding and changing the summaries in its cells. Most structural tests
 * finish with expectConsistent, which compares the definition's cell list with the lists kept by
 * the groups. GridDefinitionTest supplies the usual 3 x 3 grid; tags in the cell sizes and digits
 * in the aliases let a test follow a cell or group after it has moved. Failures are provoked
 * through counters and flags on the grid, its owner or a cell, and the grid must then look as it
 * did before the call. Later fixtures override cell, grid or owner hooks to record or fix what the
 * grid asks of them.
 */
#include "analysis/grid/RDGridObjectDefinition.h"
#include "tests/analysis/grid/GridTestSupport.h"

#include <set>

using namespace gridtest;

namespace {

// Every cell is in exactly one row list and one column list, those of its
// row and column, in the order of the other groups; each counted pair has
// one cell; the cell list is column-major; indexes are positions.
void expectConsistent(const StackedDefinition& grid)
{
    // Groups that are not counted own no cells, so the expected total uses these two counters and
    // not the group counts. Four rows of which one is not counted, across three columns, must give
    // 3 * 3 = 9 cells.
    int32_t countedRows = 0;
    int32_t countedColumns = 0;
    for (int32_t r = 0; r < grid.getRowGroupingCount(); ++r) {
        EXPECT_EQ(grid.getRowGrouping(r)->getIndex(), r);
        countedRows += grid.getRowGrouping(r)->isCounted() ? 1 : 0;
    }
    for (int32_t c = 0; c < grid.getColumnGroupingCount(); ++c) {
        EXPECT_EQ(grid.getColumnGrouping(c)->getIndex(), c);
        countedColumns += grid.getColumnGrouping(c)->isCounted() ? 1 : 0;
    }
    // A wrong total makes the checks below meaningless, so this stops the helper. It returns from
    // the helper only; the calling test goes on after it.
    ASSERT_EQ(grid.getCellCount(), countedRows * countedColumns);
    std::set<const RDGridCell*> seen;
    for (int32_t i = 0; i < grid.getCellCount(); ++i) {
        const RDGridCell* cell = grid.getCellAt(i);
        EXPECT_TRUE(seen.insert(cell).second) << "cell " << i << " twice in the definition";
        // These count lists that hold the cell, not its entries within a list. A cell entered
        // twice in one list still counts once here, but the order loops below reject it, since two
        // positions would need the same group.
        int32_t inRows = 0;
        int32_t inColumns = 0;
        for (int32_t r = 0; r < grid.getRowGroupingCount(); ++r)
            inRows += grid.getRowGrouping(r)->getCells().find(cell) >= 0 ? 1 : 0;
        for (int32_t c = 0; c < grid.getColumnGroupingCount(); ++c)
            inColumns += grid.getColumnGrouping(c)->getCells().find(cell) >= 0 ? 1 : 0;
        EXPECT_EQ(inRows, 1) << "cell " << i;
        EXPECT_EQ(inColumns, 1) << "cell " << i;
        ASSERT_NE(cell->getRow(), nullptr);
        ASSERT_NE(cell->getColumn(), nullptr);
        // The counts above show that one row list holds the cell; this shows that it is the list
        // of the row the cell itself points to. Both directions must change together when a group
        // moves.
        EXPECT_GE(cell->getRow()->getCells().find(cell), 0);
        EXPECT_GE(cell->getColumn()->getCells().find(cell), 0);
    }
    // A row's cells stand in the order of the counted columns, a column's in
    // that of the counted rows.
    for (int32_t r = 0; r < grid.getRowGroupingCount(); ++r) {
        // Entry k is a number among the counted groups, not a grid position. If row 1 is not
        // counted, entry 1 of a column belongs to the row at position 2. A group without cells
        // passes here with no comparison.
        const RDGridCellList& cells = grid.getRowGrouping(r)->getCells();
        for (int32_t k = 0; k < cells.getSize(); ++k)
            EXPECT_EQ(cells.cell(k)->getColumn(), grid.getCountedColumn(k)) << "row " << r << " entry " << k;
    }
    for (int32_t c = 0; c < grid.getColumnGroupingCount(); ++c) {
        const RDGridCellList& cells = grid.getColumnGrouping(c)->getCells();
        for (int32_t k = 0; k < cells.getSize(); ++k)
            EXPECT_EQ(cells.cell(k)->getRow(), grid.getCountedRow(k)) << "column " << c << " entry " << k;
    }
}

// googletest builds a new fixture for each test, so a test may leave its grid in whatever state it
// likes.
class GridDefinitionTest : public ::testing::Test {
protected:
    // A 3 x 3 grid whose groups are named R0..R2 and C0..C2, built columns
    // first so that the cell list is column-major.
    void SetUp() override
    {
        // No row exists yet, so the columns go in without cells; each row added afterwards brings
        // one cell per column.
        for (int32_t c = 0; c < 3; ++c) {
            ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
            // Adding to a char16_t yields an int, hence the conversion back to one character. The
            // number must stay a single digit, because the swap test reads it from character 1 of
            // the alias.
            grid.getColumnGrouping(c)->setAlias(CString(std::u16string(u"C") + char16_t(u'0' + c)));
        }
        for (int32_t r = 0; r < 3; ++r) {
            ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
            grid.getRowGrouping(r)->setAlias(CString(std::u16string(u"R") + char16_t(u'0' + r)));
        }
        // Rows added after the columns append their cells row by row; put
        // the list in column-major order as the cross-tab kind keeps it.
        reorderColumnMajor();
    }
    // Moves cell (r, c) to position 3 * c + r of the list, so cell (2, 1) ends at 5. It needs all
    // groups counted: getCell gives null for a row that is not counted, and that null would be
    // written into the list.
    void reorderColumnMajor()
    {
        // All pointers are gathered before the first write, so no lookup runs while the list is
        // half rewritten.
        std::vector<RDGridCell*> cells;
        for (int32_t c = 0; c < grid.getColumnGroupingCount(); ++c)
            for (int32_t r = 0; r < grid.getRowGroupingCount(); ++r)
                cells.push_back(grid.getCell(r, c));
        for (size_t i = 0; i < cells.size(); ++i)
            const_cast<RDGridCellList&>(grid.getCells()).setAt(static_cast<int32_t>(i), cells[i]);
    }
    // Tags every cell with its (row, column) so that moves can be followed.
    void tagCells()
    {
        // The row goes into the width and the column into the height, so cell (1, 2) keeps width 1
        // and height 2 wherever it is moved. The bounds are fixed at 3, so this has to run before
        // a test changes the shape.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                grid.getCell(r, c)->setSize(r, c);
    }
    // Joins the aliases of one axis in grid order, so that a whole ordering is compared as one
    // string such as "R2R1R0".
    std::string aliases(bool rows) const
    {
        std::string text;
        const int32_t count = rows ? grid.getRowGroupingCount() : grid.getColumnGroupingCount();
        for (int32_t i = 0; i < count; ++i) {
            const CString& alias = rows ? grid.getRowGrouping(i)->getAlias() : grid.getColumnGrouping(i)->getAlias();
            // Narrowing to char loses nothing for the ASCII aliases these tests compare.
            for (const char16_t* p = alias.GetString(); *p; ++p)
                text += static_cast<char>(*p);
        }
        return text;
    }

    StackedDefinition grid;
};

TEST_F(GridDefinitionTest, AThreeByThreeGridIsConsistent)
{
    expectConsistent(grid);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            // Lookup by position, by group pointers and by column-major place must all reach the
            // same cell object, not merely equal ones.
            RDGridCell* cell = grid.getCell(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getRow(), grid.getRowGrouping(r));
            EXPECT_EQ(cell->getColumn(), grid.getColumnGrouping(c));
            EXPECT_EQ(grid.findCell(grid.getRowGrouping(r), grid.getColumnGrouping(c)), cell);
            EXPECT_EQ(grid.columnMajorCell(r, c), cell);
        }
    // The corner cell is the one in the last row and the last column.
    EXPECT_EQ(grid.getCornerCell(), grid.getCell(2, 2));
}

struct InsertCase {
    bool row;
    int32_t position;
    // Differs from the requested position when that lies past the end: 9 in a grid of three rows
    // becomes 3.
    int32_t expectedPosition;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GridInsertTest : public GridDefinitionTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(GridInsertTest, InsertingAGroupGivesItOneCellPerCountedGroupAcross)
{
    const InsertCase& c = GetParam();
    // SetUp may already have raised this counter, so the test looks for growth from here and
    // leaves open how many updates one insertion causes.
    const int32_t updates = grid.owner.layoutUpdates;
    // Holds the new group through its base type, so that the checks after the branches serve rows
    // and columns alike.
    RDGridGroup* group = nullptr;
    if (c.row) {
        auto* row = new RDGridRow;
        group = row;
        ASSERT_EQ(grid.insertRow(c.position, row), Status::Ok);
        EXPECT_EQ(grid.getRowGrouping(c.expectedPosition), row);
    } else {
        auto* column = new RDGridColumn;
        group = column;
        ASSERT_EQ(grid.insertColumn(c.position, column), Status::Ok);
        EXPECT_EQ(grid.getColumnGrouping(c.expectedPosition), column);
    }
    // Three either way: a new row meets three counted columns and a new column three counted rows.
    EXPECT_EQ(group->getCells().getSize(), 3);
    EXPECT_EQ(group->getIndex(), c.expectedPosition);
    EXPECT_GT(grid.owner.layoutUpdates, updates);
    expectConsistent(grid);
}

// Front, middle, exactly at the end and past the end for rows; front, inside and past the end for
// columns.
INSTANTIATE_TEST_SUITE_P(Positions, GridInsertTest,
    ::testing::Values(InsertCase{true, 0, 0}, InsertCase{true, 1, 1}, InsertCase{true, 3, 3},
        InsertCase{true, 9, 3}, InsertCase{false, 0, 0}, InsertCase{false, 2, 2}, InsertCase{false, 7, 3}));

struct RemoveCase {
    bool row;
    int32_t position;
};

class GridRemoveTest : public GridDefinitionTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(GridRemoveTest, RemovingAGroupTakesItsCellsOutOfTheOtherGroups)
{
    const RemoveCase& c = GetParam();
    tagCells();
    if (c.row)
        ASSERT_EQ(grid.removeRowAt(c.position), Status::Ok);
    else
        ASSERT_EQ(grid.removeColumnAt(c.position), Status::Ok);
    // Taking one group out of a 3 x 3 grid leaves 2 * 3 cells.
    EXPECT_EQ(grid.getCellCount(), 6);
    expectConsistent(grid);
    for (int32_t i = 0; i < grid.getCellCount(); ++i) {
        const RDGridCell* cell = grid.getCellAt(i);
        // The groups behind the removed one move up, so positions cannot tell which cells left.
        // The tags can: after removing row 1 no remaining cell may have width 1.
        EXPECT_NE(c.row ? cell->getWidth() : cell->getHeight(), c.position) << "a cell of the removed group stayed";
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, GridRemoveTest,
    ::testing::Values(RemoveCase{true, 0}, RemoveCase{true, 1}, RemoveCase{true, 2}, RemoveCase{false, 0},
        RemoveCase{false, 2}));

TEST_F(GridDefinitionTest, AGroupThatIsNotCountedHasNoCells)
{
    auto* row = new RDGridRow;
    // Has to be set before the insertion, because inserting the row is what creates its cells.
    row->setCounted(false);
    ASSERT_EQ(grid.insertRow(1, row), Status::Ok);
    EXPECT_EQ(row->getCells().getSize(), 0);
    EXPECT_EQ(grid.getCellCount(), 9);
    // The rows are now R0, the new one, R1 and R2. R1 stands at position 2 but is counted row
    // number 1, since the numbering passes over the new row.
    EXPECT_EQ(grid.getCountedRowNumber(grid.getRowGrouping(2)), 1);
    EXPECT_EQ(grid.getCountedRow(1), grid.getRowGrouping(2));
    // Three counted rows have the numbers 0 to 2, so 3 is already past the end and gives null.
    EXPECT_EQ(grid.getCountedRow(3), nullptr);
    EXPECT_EQ(grid.getCell(1, 0), nullptr) << "row 1 and column 0 share no cell";
    expectConsistent(grid);
    // The row has no cells to take along, so the count stays at nine. The pointer is not used
    // again after this call.
    ASSERT_EQ(grid.removeRow(row), Status::Ok);
    EXPECT_EQ(grid.getCellCount(), 9);
    expectConsistent(grid);
}

struct SwapCase {
    bool rows;
    int32_t i;
    int32_t j;
    // The aliases of the swapped axis, read in grid order after the swap.
    const char* order;
};

class GridSwapTest : public GridDefinitionTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(GridSwapTest, SwappingGroupsKeepsEveryCellWithItsGroups)
{
    const SwapCase& c = GetParam();
    tagCells();
    if (c.rows)
        ASSERT_EQ(grid.swapRows(c.i, c.j), Status::Ok);
    else
        ASSERT_EQ(grid.swapColumns(c.i, c.j), Status::Ok);
    EXPECT_EQ(aliases(c.rows), c.order);
    expectConsistent(grid);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t col = 0; col < 3; ++col) {
            // An alias travels with its group, so its digit is the position the group had when the
            // cells were tagged. After swapping rows 0 and 2, position 0 reads "R2", and cell (0,
            // 1) must have width 2 and height 1. On the axis that was not swapped the digit equals
            // the position.
            const RDGridCell* cell = grid.getCell(r, col);
            const int32_t oldRow = grid.getRowGrouping(r)->getAlias().GetString()[1] - u'0';
            const int32_t oldColumn = grid.getColumnGrouping(col)->getAlias().GetString()[1] - u'0';
            EXPECT_EQ(cell->getWidth(), oldRow);
            EXPECT_EQ(cell->getHeight(), oldColumn);
        }
}

// The indexes may come in either order, as in 2, 0, and swapping a group with itself succeeds and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Pairs, GridSwapTest,
    ::testing::Values(SwapCase{true, 0, 2, "R2R1R0"}, SwapCase{true, 1, 1, "R0R1R2"}, SwapCase{true, 1, 2, "R0R2R1"},
        SwapCase{false, 0, 1, "C1C0C2"}, SwapCase{false, 2, 0, "C2C1C0"}));

struct PivotShape {
    int32_t rows;
    int32_t columns;
};

// Builds its own grid in the test body, because the shape varies with the parameter.
class GridPivotTest : public ::testing::TestWithParam<PivotShape> {};

TEST_P(GridPivotTest, PivotingPermutesTheColumnMajorCellList)
{
    const int32_t rows = GetParam().rows;
    const int32_t columns = GetParam().columns;
    StackedDefinition grid;
    for (int32_t c = 0; c < columns; ++c)
        ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    for (int32_t r = 0; r < rows; ++r) {
        auto* row = new RDGridRow;
        // The colour carries the row's number, so that the checks after the pivot can recognise
        // the row once it is a column.
        row->setColour(static_cast<uint32_t>(r));
        ASSERT_EQ(grid.addRow(row), Status::Ok);
    }
    // Afterwards the cell of row r and column c is at c * rows + r, both in this vector and in the
    // grid's list. The index formula used after the pivot depends on that order.
    std::vector<RDGridCell*> cells;
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            cells.push_back(grid.getCell(r, c));
            cells.back()->setSize(r, c);
        }
    for (size_t i = 0; i < cells.size(); ++i)
        const_cast<RDGridCellList&>(grid.getCells()).setAt(static_cast<int32_t>(i), cells[i]);
    // Holds pointers, so the comparison below demands that the pivot moves the existing cells and
    // does not make new ones.
    const std::vector<RDGridCell*> old = cells;
    const int32_t equalisations = grid.owner.equalisations;

    ASSERT_EQ(grid.pivot(), Status::Ok);
    ASSERT_EQ(grid.getRowGroupingCount(), columns);
    ASSERT_EQ(grid.getColumnGroupingCount(), rows);
    // Taken after the pivot: a is the old number of rows and b the old number of columns, so a 2 x
    // 3 grid gives a = 2 and b = 3.
    const int32_t a = grid.countColumns();
    const int32_t b = grid.countRows();
    // The cell now in column i and row j was in row i and column j before. For a 2 x 3 grid with i
    // = 1 and j = 0, new position 1 * 3 + 0 = 3 must hold the cell from old position 0 * 2 + 1 =
    // 1.
    for (int32_t i = 0; i < a; ++i)
        for (int32_t j = 0; j < b; ++j)
            EXPECT_EQ(grid.getCellAt(i * b + j), old[static_cast<size_t>(j * a + i)]) << i << ", " << j;
    expectConsistent(grid);
    for (int32_t r = 0; r < b; ++r)
        for (int32_t c = 0; c < a; ++c) {
            EXPECT_EQ(grid.getCell(r, c)->getWidth(), c) << "the old row is the new column";
            EXPECT_EQ(grid.getCell(r, c)->getHeight(), r);
            EXPECT_EQ(grid.columnMajorCell(r, c), grid.getCell(r, c));
        }
    // Row c has become column c with its colour, so the groups keep both their order and their own
    // settings.
    for (int32_t c = 0; c < a; ++c)
        EXPECT_EQ(grid.getColumnGrouping(c)->getColour(), static_cast<uint32_t>(c));
    // One pivot asks the owner for exactly one equalisation, not one per group it turns.
    EXPECT_EQ(grid.owner.equalisations, equalisations + 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GridPivotTest,
    ::testing::Values(PivotShape{3, 3}, PivotShape{2, 3}, PivotShape{3, 1}, PivotShape{1, 1}));

TEST_F(GridDefinitionTest, PivotingTwiceGivesTheGridBack)
{
    tagCells();
    std::vector<const RDGridCell*> before;
    for (int32_t i = 0; i < grid.getCellCount(); ++i)
        before.push_back(grid.getCellAt(i));
    ASSERT_EQ(grid.pivot(), Status::Ok);
    // After a single pivot the rows carry the old column aliases in unchanged order, and the
    // columns carry those of the rows.
    EXPECT_EQ(aliases(true), "C0C1C2");
    EXPECT_EQ(aliases(false), "R0R1R2");
    ASSERT_EQ(grid.pivot(), Status::Ok);
    for (int32_t i = 0; i < grid.getCellCount(); ++i)
        EXPECT_EQ(grid.getCellAt(i), before[static_cast<size_t>(i)]);
    expectConsistent(grid);
}

// A definition of no kind: it makes no cells and cannot pivot.
class PlainDefinition : public RDGridObjectDefinition {
public:
    // With no style there are no formats to look up, and adding a row and a column must still
    // succeed.
    RDGridStyle* getStyle() const override { return nullptr; }
};

TEST(GridPlainDefinitionTest, ADefinitionOfNoKindCannotPivot)
{
    PlainDefinition grid;
    FixedMetricsOwner owner;
    grid.setOwner(&owner);
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    // Both groups are counted, so expectConsistent would ask for 1 * 1 cells; it does not apply to
    // this grid.
    EXPECT_EQ(grid.getCellCount(), 0);
    EXPECT_EQ(grid.getSummaryCount(), 0);
    EXPECT_EQ(grid.pivot(), Status::MemoryFull);
    EXPECT_EQ(grid.getRowGroupingCount(), 1) << "the row that could not be turned stays";
}

TEST_F(GridDefinitionTest, AFailingCellCreationRemovesTheNewGroupAgain)
{
    // Set relative to the cells made so far, so the failure falls among the three cells the new
    // group needs, whatever SetUp has made. Cells already created must then leave the crossing
    // groups and the cell list again. The column below gets a new limit because madeCells may have
    // moved on.
    grid.failCellAfter = grid.madeCells + 1;
    EXPECT_EQ(grid.addRow(new RDGridRow), Status::MemoryFull);
    EXPECT_EQ(grid.getRowGroupingCount(), 3);
    expectConsistent(grid);
    grid.failCellAfter = grid.madeCells + 2;
    EXPECT_EQ(grid.insertColumn(1, new RDGridColumn), Status::MemoryFull);
    EXPECT_EQ(grid.getColumnGroupingCount(), 3);
    expectConsistent(grid);
}

TEST_F(GridDefinitionTest, AFailingLabelRemovesTheNewGroupAgain)
{
    grid.owner.failTotalLabel = true;
    EXPECT_EQ(grid.insertRow(1, new RDGridRow), Status::MemoryFull);
    EXPECT_EQ(grid.getRowGroupingCount(), 3);
    // The insertion was meant for position 1, so R1 and R2 must be back in their places, which the
    // row count alone would not show.
    EXPECT_EQ(aliases(true), "R0R1R2");
    expectConsistent(grid);
}

struct LabelLevelCase {
    int32_t formatEntries;
    int32_t position;
    int32_t expectedEntry; // -1: no format
};

class GridLabelLevelTest : public GridDefinitionTest, public ::testing::WithParamInterface<LabelLevelCase> {};

// The expected entries follow the smaller of the position and 2, with no format if the style lacks
// that entry. Position 8 uses entry 2 of three; position 2 with two entries gets none and does not
// fall back to entry 1.
TEST_P(GridLabelLevelTest, ANewRowTakesTheLabelFormatOfItsLevel)
{
    const LabelLevelCase& c = GetParam();
    for (int32_t i = 0; i < c.formatEntries; ++i)
        grid.style.rowLabelFormats.push_back(std::make_unique<TextAndFieldLabelInGridFmt>());
    RDFieldDefinition field;
    auto* row = new RDGridRow;
    // The condition has to be attached before the insertion, since the row's heading takes its
    // field from it.
    row->setCondition(new FieldCondition(&field));
    // Drops what SetUp may have recorded, so that the sizes checked below count this insertion
    // alone.
    grid.owner.labelFormats.clear();
    grid.owner.fieldFormats.clear();
    ASSERT_EQ(grid.insertRow(c.position, row), Status::Ok);
    ASSERT_EQ(grid.owner.labelFormats.size(), 1u);
    ASSERT_EQ(grid.owner.fieldFormats.size(), 1u);
    if (c.expectedEntry < 0) {
        EXPECT_EQ(grid.owner.labelFormats[0], nullptr);
        EXPECT_EQ(grid.owner.fieldFormats[0], nullptr);
    } else {
        const auto& entry = *grid.style.rowLabelFormats[static_cast<size_t>(c.expectedEntry)];
        // Compares addresses: the owner must be handed the style's own entry and not a copy of it.
        EXPECT_EQ(grid.owner.labelFormats[0], &entry.textPart);
        EXPECT_EQ(grid.owner.fieldFormats[0], &entry.fieldPart);
    }
    EXPECT_EQ(row->getHeading()->getFieldDefinition(), &field);
}

INSTANTIATE_TEST_SUITE_P(Levels, GridLabelLevelTest,
    ::testing::Values(LabelLevelCase{3, 0, 0}, LabelLevelCase{3, 1, 1}, LabelLevelCase{3, 2, 2},
        LabelLevelCase{3, 3, 2}, LabelLevelCase{3, 8, 2}, LabelLevelCase{2, 2, -1}, LabelLevelCase{0, 0, -1}));

TEST_F(GridDefinitionTest, ASummaryAddedToTheCellsTakesTheCellFormatOfEachCell)
{
    for (int32_t i = 0; i < 9; ++i)
        grid.style.cellFormats.push_back(std::make_unique<ObjectInGridFmtOptions>());
    grid.style.cellFormats.pop_back(); // entry 8 (levels 2, 2) is missing
    RDFieldDefinition amount;
    ASSERT_EQ(grid.addSummaryToCells(&amount), Status::Ok);
    EXPECT_EQ(grid.getSummaryCount(), 1);
    EXPECT_EQ(grid.getSummaryField(0), &amount);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            auto* cell = static_cast<StackedCell*>(grid.getCell(r, c));
            ASSERT_EQ(cell->formats.size(), 1u);
            // The formats are laid out row by row. Cell (1, 2) uses entry 5, while cell (2, 2)
            // would use entry 8, which was taken out, so null is expected there.
            const size_t entry = static_cast<size_t>(3 * r + c);
            EXPECT_EQ(cell->formats[0], entry < grid.style.cellFormats.size() ? grid.style.cellFormats[entry].get()
                                                                               : nullptr)
                << r << ", " << c;
        }
    // A new row's cells take the corner cell's summaries.
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(static_cast<StackedCell*>(grid.getCell(3, c))->fields, std::vector<RDFieldDefinition*>{&amount});
    RDGridRow* row = nullptr;
    RDGridColumn* column = nullptr;
    // Row and column are results, filled in with the groups whose cell holds the object.
    ASSERT_TRUE(grid.findCellOfObject(grid.getCell(1, 2)->getSummaryObject(0), row, column));
    EXPECT_EQ(row, grid.getRowGrouping(1));
    EXPECT_EQ(column, grid.getColumnGrouping(2));
    EXPECT_FALSE(grid.findCellOfObject(nullptr, row, column));
}

TEST_F(GridDefinitionTest, AFailingSummaryIsTakenOutOfTheCellsThatGotIt)
{
    RDFieldDefinition first;
    RDFieldDefinition second;
    ASSERT_EQ(grid.addSummaryToCells(&first), Status::Ok);
    // Position 5 of the column-major list is cell (2, 1). Whatever cells had received the second
    // field by then must lose it and keep the first.
    static_cast<StackedCell*>(grid.getCellAt(5))->failAddSummary = true;
    EXPECT_EQ(grid.addSummaryToCells(&second), Status::MemoryFull);
    for (int32_t i = 0; i < grid.getCellCount(); ++i)
        EXPECT_EQ(static_cast<StackedCell*>(grid.getCellAt(i))->fields, std::vector<RDFieldDefinition*>{&first});
    ASSERT_EQ(grid.removeSummary(0), Status::Ok);
    EXPECT_EQ(grid.getSummaryCount(), 0);
}

TEST_F(GridDefinitionTest, AGroupIsFoundByItsAliasIgnoringCaseRowsFirst)
{
    // Without regard to case this alias equals that of row 2, so the lookup below has two
    // candidates and must choose the row.
    grid.getColumnGrouping(1)->setAlias(CString(u"r2"));
    EXPECT_EQ(grid.findGroupByName(CString(u"R2")), grid.getRowGrouping(2));
    EXPECT_EQ(grid.findGroupByName(CString(u"c0")), grid.getColumnGrouping(0));
    EXPECT_EQ(grid.findGroupByName(CString(u"none")), nullptr);
}

} // namespace

namespace {

// Summaries whose text height is their summary row's number plus 100, to
// see which row a group measures; extents a cell is given are recorded.
class MeasuredCell : public StackedCell {
public:
    using StackedCell::StackedCell;
    void getLineTextHeight(const RDReportObject* object, int32_t& value, int32_t line) const override
    {
        for (size_t i = 0; i < summaries.size(); ++i)
            if (summaries[i] != object && static_cast<int32_t>(i) == line)
                value = std::max(value, 100 + line + static_cast<int32_t>(summaries.size()));
    }
    int32_t resizeSummaryObject(RDReportObject* object, const RDGridRect&, int32_t& rowIndex,
        int32_t& columnIndex) override
    {
        // The position is looked up in locals, so the caller's indexes stay unchanged when the
        // object is not in this cell and 0 is returned.
        int32_t row = 0;
        int32_t column = 0;
        if (!findSummaryPosition(object, row, column))
            return 0;
        rowIndex = row;
        columnIndex = column;
        return 1;
    }
    void setSummaryBandExtent(const RDGridRect& rect, int32_t rowIndex, int32_t columnIndex, bool isRow) override
    {
        // A row band is recorded by its height and summary row, a column band by its width and
        // summary column.
        extents.push_back({isRow ? rect.height : rect.width, isRow ? rowIndex : columnIndex});
    }
    std::vector<std::pair<int32_t, int32_t>> extents;
};

class MeasuredDefinition : public StackedDefinition {
public:
    // Replaces the cell type, then leaves entering the cell into the lists to insertCell and
    // passes its status on. The fixture's casts to MeasuredCell depend on this override.
    uint32_t createCell(RDGridRow* row, RDGridColumn* column, RDGridCell*& cell, int32_t rowPosition,
        int32_t columnPosition) override
    {
        cell = new MeasuredCell(this, row, column);
        return insertCell(cell, row, column, rowPosition, columnPosition);
    }
};

class GridSummaryBandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
            ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
        }
        // The summaries come after the 2 x 2 grid is complete, so each cell holds the first field
        // at index 0 and the second at index 1.
        for (RDFieldDefinition* field : {&first, &second})
            ASSERT_EQ(grid.addSummaryToCells(field), Status::Ok);
    }
    MeasuredCell& cell(int32_t r, int32_t c) { return static_cast<MeasuredCell&>(*grid.getCell(r, c)); }

    MeasuredDefinition grid;
    RDFieldDefinition first;
    RDFieldDefinition second;
};

TEST_F(GridSummaryBandTest, ResizingASummaryGivesItsBandToEveryCellOfTheGroup)
{
    RDReportObject* object = cell(1, 0).getSummaryObject(1);
    // The row takes the height of the rectangle, 333, and the object's summary row, 1, and passes
    // both to all its cells, the resized one included.
    ASSERT_EQ(grid.getRowGrouping(1)->resizeSummaryObject(object, RDGridRect{0, 0, 700, 333}), 1);
    for (int32_t c = 0; c < 2; ++c)
        EXPECT_EQ(cell(1, c).extents, (std::vector<std::pair<int32_t, int32_t>>{{333, 1}})) << "row cell " << c;
    EXPECT_TRUE(cell(0, 0).extents.empty());
    ASSERT_EQ(grid.getColumnGrouping(0)->resizeSummaryObject(object, RDGridRect{0, 0, 700, 333}), 1);
    // Stacked summaries share one summary column, hence index 0 beside the width 700. Cell (1, 0)
    // is not compared here, as it still carries the row's entry from before.
    EXPECT_EQ(cell(0, 0).extents, (std::vector<std::pair<int32_t, int32_t>>{{700, 0}})) << "the summary column";
    EXPECT_EQ(grid.getRowGrouping(0)->resizeSummaryObject(object, RDGridRect{}), 0) << "not in that row";
}

TEST_F(GridSummaryBandTest, TheTallestTextOfASummaryRowIsFoundWithoutTheObject)
{
    int32_t value = 0;
    RDReportObject* object = cell(0, 1).getSummaryObject(0);
    ASSERT_EQ(grid.getRowGrouping(0)->getMaxSummaryTextHeight(object, value), 1);
    // The object itself is left out of the measurement, so the value comes from cell (0, 0): 100
    // for the base, 0 for the line, 2 for its summaries.
    EXPECT_EQ(value, 100 + 0 + 2) << "the other cell's summary of row 0";
    value = 0;
    EXPECT_EQ(grid.getRowGrouping(1)->getMaxSummaryTextHeight(object, value), 0);
    EXPECT_EQ(value, 0);
}

TEST_F(GridSummaryBandTest, ChangingASummaryFieldChangesItInEveryCell)
{
    RDFieldDefinition third;
    grid.changeSummaryField(&third, cell(1, 1).getSummaryObject(1));
    for (int32_t i = 0; i < grid.getCellCount(); ++i) {
        const RDGridCell* each = grid.getCellAt(i);
        EXPECT_EQ(each->getSummaryObject(1)->getFieldDefinition(), &third);
        // Index 0 still has no field definition, which shows that the change goes by the position
        // of the object within its cell.
        EXPECT_EQ(each->getSummaryObject(0)->getFieldDefinition(), nullptr);
    }
    SummaryStandIn stranger;
    grid.changeSummaryField(&first, &stranger);
    EXPECT_EQ(grid.getCellAt(0)->getSummaryObject(1)->getFieldDefinition(), &third) << "an unknown object changes nothing";
}

TEST(GridHeadingFieldTest, AHeadingFieldIsFoundAmongTheRowsFirst)
{
    StackedDefinition grid;
    RDFieldDefinition region;
    RDFieldDefinition year;
    auto* column = new RDGridColumn;
    column->setCondition(new FieldCondition(&region));
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    ASSERT_EQ(grid.addColumn(column), Status::Ok);
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    // Both results start with values the lookup must overwrite, so a call that left them alone
    // would fail the checks.
    bool isRow = true;
    int32_t position = -1;
    ASSERT_TRUE(grid.findGroupOfHeadingField(&region, isRow, position));
    EXPECT_FALSE(isRow);
    EXPECT_EQ(position, 1);
    auto* row = new RDGridRow;
    // The pointer is kept so that the order can be switched on later, while the condition is
    // already in the grid.
    auto* condition = new FieldCondition(&region);
    row->setCondition(condition);
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    ASSERT_TRUE(grid.findGroupOfHeadingField(&region, isRow, position));
    EXPECT_TRUE(isRow);
    // The row and the column with this field both stand at position 1, so isRow is what shows that
    // the row won.
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(grid.findGroupOfHeadingField(&year, isRow, position));
    EXPECT_FALSE(grid.hasSpecifiedOrderGrouping());
    condition->specifiedOrder = 1;
    EXPECT_TRUE(grid.hasSpecifiedOrderGrouping());
    EXPECT_EQ(grid.getRowHeadingWidth(), grid.getRowGrouping(0)->getTotalLabelAreaWidth());
}

} // namespace

namespace {

struct HeadingColumnCase {
    bool reserves;
    uint16_t indent;
    int32_t expected;
};

// Fixes two row label columns and three column label rows. Summary labels are announced for rows
// but not for columns, so the two heading counts react differently to the same argument.
class GridIndentedLabels : public StackedDefinition {
public:
    int32_t countRowLabelColumns() const override { return 2; }
    int32_t countColumnLabelRows() const override { return 3; }
    bool hasRowSummaryLabels() const override { return true; }
};

class ReservingOwner : public FixedMetricsOwner {
public:
    using FixedMetricsOwner::FixedMetricsOwner;
    bool reservesGrandTotalPosition() const override { return reserves; }
    bool reserves = true;
};

class GridHeadingCountTest : public ::testing::TestWithParam<HeadingColumnCase> {};

TEST_P(GridHeadingCountTest, AnIndentedGrandTotalAddsARowLabelColumn)
{
    GridIndentedLabels grid;
    ReservingOwner owner(&grid.style);
    owner.reserves = GetParam().reserves;
    grid.setOwner(&owner);
    grid.style.indentRowLabels = GetParam().indent;
    // Two label columns, plus one if the owner reserves the position and the labels are indented:
    // 3, 2 and 2 for the three cases. Asking with true adds the row summary label, giving 4, 3 and
    // 3.
    EXPECT_EQ(grid.getRowHeadingColumnCount(false), GetParam().expected);
    EXPECT_EQ(grid.getRowHeadingColumnCount(true), GetParam().expected + 1);
    EXPECT_EQ(grid.getColumnHeadingRowCount(true), 3) << "no column summary labels";
}

INSTANTIATE_TEST_SUITE_P(Owners, GridHeadingCountTest,
    ::testing::Values(HeadingColumnCase{true, 1, 3}, HeadingColumnCase{true, 0, 2}, HeadingColumnCase{false, 1, 2}));

TEST(GridSummaryObjectTest, ACellMakesItsSummaryObjectsThroughTheGridOwner)
{
    StackedDefinition grid;
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    RDFieldDefinition amount;
    ObjectInGridFmtOptions format;
    RDReportObject* object = nullptr;
    ASSERT_EQ(grid.getCell(0, 0)->createSummaryObject(&amount, object, &format), Status::Ok);
    // From here the test owns the object and frees it at the end of the scope; the raw pointer is
    // used again as the result of the next call.
    std::unique_ptr<RDReportObject> made(object);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFieldDefinition(), &amount);
    EXPECT_EQ(grid.owner.fieldFormats.back(), &format);
    grid.owner.withReport = false;
    EXPECT_EQ(grid.getCell(0, 0)->createSummaryObject(&amount, object, nullptr), Status::NotSupported);
    // The variable still held the first object before the call, so null shows that the refusal
    // clears the result.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(grid.getRowName(0), grid.getRowGrouping(0)->getAlias());
}

} // namespace

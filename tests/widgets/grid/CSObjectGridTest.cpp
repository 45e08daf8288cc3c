/*
 * Exercises a grid of object pointers by filling it, inserting and removing rows and columns, and
 * comparing the result with a matrix of plain integers. The fixture owns six cells numbered 1 to 6
 * and lends raw pointers to the grid, so 0 is free to stand for an empty place. A static count of
 * live cells, checked after removals, replacements and the grid's own end, shows that the cells
 * outlive their places in the grid.
 */
#include "widgets/grid/CSObjectGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A cell object that counts the live ones, so a test sees that the grid
// never deletes a cell.
class ObjectGridCell : public CSObject {
public:
    explicit ObjectGridCell(int value) : value(value) { ++live; }
    ~ObjectGridCell() override { --live; }
    int value;
    static int live;
};

// Each test gets a new fixture, whose cells are destroyed with it, so the count is back at 0
// before the next six are made and an exact 6 can be expected.
int ObjectGridCell::live = 0;

// The grid's cells as values, 0 for an empty cell.
std::vector<std::vector<int>> objectGridValues(const CSObjectGrid& grid)
{
    std::vector<std::vector<int>> values;
    for (uint16_t row = 0; row < grid.getRowCount(); ++row) {
        values.emplace_back();
        for (uint16_t column = 0; column < grid.getColumnCount(); ++column) {
            // The cast is unchecked, so a grid passed here may hold only ObjectGridCell objects or
            // null.
            const auto* cell = static_cast<const ObjectGridCell*>(grid.getAt(row, column));
            values.back().push_back(cell ? cell->value : 0);
        }
    }
    return values;
}

class CSObjectGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 6; ++i)
            cells.push_back(std::make_unique<ObjectGridCell>(i));
    }
    // 2 rows of 3: 1 2 3 / 4 5 6.
    void fill(CSObjectGrid& grid)
    {
        // Index 4, for example, goes to row 1, column 1 and carries the value 5.
        for (uint16_t i = 0; i < 6; ++i)
            ASSERT_TRUE(grid.setAt(cells[i].get(), i / 3, i % 3));
    }
    std::vector<std::unique_ptr<ObjectGridCell>> cells;
};

TEST_F(CSObjectGridTest, OneByOneGridHasOneEmptyCell)
{
    const CSObjectGrid grid(1, 1);
    EXPECT_EQ(grid.getRowCount(), 1);
    EXPECT_EQ(grid.getColumnCount(), 1);
    EXPECT_EQ(grid.getAt(0, 0), nullptr);
    EXPECT_TRUE(grid.IsKindOf(RUNTIME_CLASS(CSObjectGrid)));
}

TEST_F(CSObjectGridTest, RowsInsertAtTheirPlaceOrAppend)
{
    CSObjectGrid grid(2, 3);
    fill(grid);
    ASSERT_TRUE(grid.insertRow(1));
    // The grid has three rows by now, so 50 lies past the end and the new row becomes row 3.
    ASSERT_TRUE(grid.insertRow(50));
    EXPECT_EQ(objectGridValues(grid),
        (std::vector<std::vector<int>>{{1, 2, 3}, {0, 0, 0}, {4, 5, 6}, {0, 0, 0}}));
    grid.removeRow(0);
    EXPECT_EQ(objectGridValues(grid), (std::vector<std::vector<int>>{{0, 0, 0}, {4, 5, 6}, {0, 0, 0}}));
    EXPECT_EQ(ObjectGridCell::live, 6);
}

TEST_F(CSObjectGridTest, ColumnsInsertAndRemoveInEveryRowLeavingTheCellsAlive)
{
    CSObjectGrid grid(2, 3);
    fill(grid);
    ASSERT_TRUE(grid.insertColumn(0));
    ASSERT_TRUE(grid.insertColumn(9));
    EXPECT_EQ(objectGridValues(grid), (std::vector<std::vector<int>>{{0, 1, 2, 3, 0}, {0, 4, 5, 6, 0}}));
    // Column 2 holds the values 2 and 5, shifted right by the column inserted at 0.
    grid.removeColumn(2);
    EXPECT_EQ(objectGridValues(grid), (std::vector<std::vector<int>>{{0, 1, 3, 0}, {0, 4, 6, 0}}));
    EXPECT_EQ(ObjectGridCell::live, 6);
    EXPECT_EQ(cells[1]->value, 2);
}

TEST_F(CSObjectGridTest, SettingReplacesTheCellWithoutDeletingTheOldOne)
{
    CSObjectGrid grid(2, 3);
    fill(grid);
    // Cell 6 now stands in two places at once, until the next call empties the one at (1, 2).
    ASSERT_TRUE(grid.setAt(cells[5].get(), 0, 0));
    ASSERT_TRUE(grid.setAt(nullptr, 1, 2));
    EXPECT_EQ(objectGridValues(grid), (std::vector<std::vector<int>>{{6, 2, 3}, {4, 5, 0}}));
    EXPECT_EQ(ObjectGridCell::live, 6);
}

TEST_F(CSObjectGridTest, IndexesOutsideTheGridAreRefused)
{
    CSObjectGrid grid(2, 3);
    fill(grid);
    EXPECT_FALSE(grid.setAt(cells[0].get(), 2, 0));
    EXPECT_FALSE(grid.setAt(cells[0].get(), 0, 3));
    EXPECT_EQ(grid.getAt(5, 5), nullptr);
    grid.removeRow(7);
    grid.removeColumn(7);
    EXPECT_EQ(objectGridValues(grid), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(CSObjectGridTest, DestroyingTheGridLeavesTheCells)
{
    {
        CSObjectGrid grid(2, 3);
        fill(grid);
    }
    EXPECT_EQ(ObjectGridCell::live, 6);
    // Without a row there are no columns either, though four were asked for.
    const CSObjectGrid empty(0, 4);
    EXPECT_EQ(empty.getRowCount(), 0);
    EXPECT_EQ(empty.getColumnCount(), 0);
}

} // namespace

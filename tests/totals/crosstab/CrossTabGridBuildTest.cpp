// A cross-tab grid computed from a test-double totaller: subtotal cells
// merged from member rows, summary sorts, top N with ties and others, top
// percentages, percentages and the row limit.
#include "totals/valuegrids/DSCrossTabGridSource.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include "totals/summaries/DSSummary.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// A row: its level, its name (text 1) and the records of each column (the
// last one the grand-total column); none is a crossing without records.
struct GridRowSpec {
    // Level 0 is the grand total and level 1 the outer group. A level 2 row belongs to the next
    // level 1 row below it, so members are listed before their subtotal.
    uint16_t level;
    std::string name;
    // An empty list means the row has no cells at all. A single empty entry leaves out only that
    // crossing, while a 0 still makes a cell, one that no record was folded into.
    std::vector<std::optional<int>> cells;
};

// Hands the grid the rows it is given; every cell folds `n` records of 1.
class TestGridSource : public DSCrossTabGridSource {
public:
    // The summary list and the amount field are borrowed and must outlive the source; the levels
    // and rows are moved in and owned.
    TestGridSource(DSSummaryInfoList* infos, RDFieldDefinition* amount, std::vector<uint16_t> columnLevels,
        std::vector<GridRowSpec> rows)
        : m_infos(infos), m_amount(amount), m_columnLevels(std::move(columnLevels)), m_rows(std::move(rows))
    {
    }

    // A nonzero rowsOverride replaces the real count, so a test can announce 65536 rows without
    // making them.
    uint32_t countGridRows() const override { return rowsOverride ? rowsOverride : uint32_t(m_rows.size()); }
    // The grand-total column has no entry in m_columnLevels, hence the one added: levels {1} make
    // two columns.
    uint32_t countGridColumns() const override { return uint32_t(m_columnLevels.size() + 1); }
    // Sets only the group columns, so the last one, the grand total, gets no heading call. The
    // first failing status ends the loop and is returned.
    uint32_t createColumnHeaders(DSCrossTabGrid& grid) override
    {
        const CString empty;
        for (size_t i = 0; i < m_columnLevels.size(); ++i)
            if (uint32_t status = grid.setColumnAt(m_columnLevels[i], nullptr, nullptr, nullptr, uint16_t(i), false,
                    empty, empty, empty))
                return status;
        return Status::Ok;
    }
    uint32_t createRowHeaders(DSCrossTabGrid& grid) override
    {
        const CString empty;
        // Stops before the last row, the grand total, which therefore keeps an empty name. Writing
        // the test as i + 1 < size keeps it right for an empty list, where size - 1 would wrap
        // around.
        for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
            const CString name = CString::FromUtf8(m_rows[i].name);
            if (uint32_t status = grid.setRowAt(m_rows[i].level, nullptr, nullptr, nullptr, uint16_t(i), false, name,
                    empty, empty))
                return status;
        }
        return Status::Ok;
    }
    // Walks the rows in list order and hands over one summary union per crossing. Row and column
    // numbers are the positions in the lists, the same ones the heading methods use.
    uint32_t fillCells(DSCrossTabGrid& grid) override
    {
        for (size_t r = 0; r < m_rows.size(); ++r) {
            bool any = false;
            for (size_t c = 0; c < m_rows[r].cells.size(); ++c) {
                if (!m_rows[r].cells[c])
                    continue;
                any = true;
                // A fresh union for each crossing, so the records of the previous cell are not
                // counted again in this one.
                DSSummaryUnion summaries;
                EXPECT_EQ(summaries.initialize(m_infos), Status::Ok);
                TestRecord record;
                // Numbers are kept times 100, so 100.0 is an amount of 1. A cell given as 3 ends
                // with a raw sum of 300 and a count of 3.
                record.set(m_amount, numberBytes(100.0));
                for (int n = 0; n < *m_rows[r].cells[c]; ++n)
                    EXPECT_EQ(summaries.accumulateListed(record, indices(), false), Status::Ok);
                if (uint32_t status = grid.addCell(uint16_t(r), uint16_t(c), &summaries))
                    return status;
            }
            // A row without any cell is still announced once, at column 0 with null summaries, so
            // addCell is called at least once for each row.
            if (!any)
                if (uint32_t status = grid.addCell(uint16_t(r), 0, nullptr))
                    return status;
        }
        return Status::Ok;
    }
    int32_t getRowGroupingCount() const override { return int32_t(sortings.size()); }
    const DSCrossTabRowSorting* getRowSorting(int32_t grouping) const override
    {
        // Groupings count from 1 while the vector counts from 0: grouping 1 reads sortings[0].
        // Grouping 0 and numbers past the end give null.
        return grouping >= 1 && size_t(grouping) <= sortings.size() ? &sortings[size_t(grouping - 1)] : nullptr;
    }
    const RDFieldDefinition* getSortSummaryField(uint32_t number) const override
    {
        // The number is a place in the summary list, which SetUp fills with the sum at 0 and the
        // count at 1.
        return number < m_infos->getSize() ? m_infos->getAt(uint16_t(number))->getSummaryFieldDefinition() : nullptr;
    }
    DSCrossTabSummaryPercentage getSummaryPercentage(uint16_t index) const override
    {
        // Summaries without an entry get a default percentage, so tests that set none compare
        // plain values.
        return index < percentages.size() ? percentages[index] : DSCrossTabSummaryPercentage{};
    }

    std::vector<DSCrossTabRowSorting> sortings;
    std::vector<DSCrossTabSummaryPercentage> percentages;
    // Zero means the real number of rows is reported.
    uint32_t rowsOverride = 0;

private:
    // Lists the position of each summary, {0, 1} in these tests, so that accumulateListed feeds
    // all of them. It is filled on the first call and reused, which relies on the summary list not
    // changing afterwards.
    const CSDWordArray& indices()
    {
        if (m_indices.getSize() == 0)
            for (uint16_t i = 0; i < m_infos->getSize(); ++i)
                m_indices.add(i);
        return m_indices;
    }

    DSSummaryInfoList* m_infos;
    RDFieldDefinition* m_amount;
    std::vector<uint16_t> m_columnLevels;
    std::vector<GridRowSpec> m_rows;
    CSDWordArray m_indices;
};

// A test calls source() to describe the rows, sets sorts or percentages on the returned object,
// then calls build() and inspects m_grid by list position. The sorts must be set after source(),
// since it makes a new object.
class CrossTabGridBuildTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_sum = makeSummary(m_report, m_amount, DSSummaryOperation::Sum);
        m_count = makeSummary(m_report, m_amount, DSSummaryOperation::Count);
        // The order matters: sum at 0 and count at 1 are the numbers that sorts and percentages
        // refer to.
        m_infos = makeInfoList({m_sum.get(), m_count.get()});
    }
    void TearDown() override
    {
        // The grid is released before the summary list it was given, and both before the base
        // class tears down. A test that never builds leaves m_grid null.
        if (m_grid)
            m_grid->release();
        m_infos->release();
        ReportTest::TearDown();
    }

    // A grid over `rows` (the last the grand total, level 0) and one
    // column group (level 1) beside the grand-total column, unless other
    // column levels are given.
    TestGridSource& source(std::vector<GridRowSpec> rows, std::vector<uint16_t> columns = {1})
    {
        // Replaces the previous source, so a reference returned by an earlier call is no longer
        // valid.
        m_source = std::make_unique<TestGridSource>(m_infos, m_amount, std::move(columns), std::move(rows));
        return *m_source;
    }
    // Overwrites m_grid without releasing it: a test that builds more than once must release the
    // old grid first. The grid is kept on failure too, so it can still be inspected.
    uint32_t build()
    {
        m_grid = new DSCrossTabGrid(nullptr);
        m_grid->setSummaryInfoList(m_infos);
        return m_grid->build(*m_source);
    }
    // Joins the names with blanks. The grand total comes last with an empty name, which is why the
    // expected texts end in a blank.
    std::string rowNames() const
    {
        std::string names;
        for (int32_t i = 0; i < m_grid->getRowCount(); ++i) {
            const DSGridRow* row = m_grid->getRows().rowAt(i);
            // After sorting and cutting, each row's own index must again equal its place in the
            // list.
            EXPECT_EQ(row->getIndex(), i);
            names += (names.empty() ? "" : " ") + (row->isOthers() ? std::string("others") : row->getText(1).ToUtf8());
        }
        return names;
    }
    // The sum of the cell (list positions); none for no cell.
    std::optional<double> sumAt(int32_t row, int32_t column, const RDFieldDefinition* summary = nullptr) const
    {
        DSGridCell* cell = m_grid->getRows().rowAt(row)->findCell(column);
        // A returned cell of another column counts as no cell, so a neighbour's value is never
        // taken for the one asked for.
        if (!cell || cell->getColumnIndex() != column)
            return std::nullopt;
        const void* value = nullptr;
        EXPECT_EQ(cell->getValue(summary ? summary : m_sum.get(), value), Status::Ok);
        // Takes the factor of 100 out again. A cell whose sum has no value gives the same empty
        // result as a missing cell.
        return value ? std::optional<double>(readDouble(value) / 100.0) : std::nullopt;
    }
    std::optional<int32_t> countAt(int32_t row, int32_t column) const
    {
        DSGridCell* cell = m_grid->getRows().rowAt(row)->findCell(column);
        if (!cell || cell->getColumnIndex() != column)
            return std::nullopt;
        const void* value = nullptr;
        EXPECT_EQ(cell->getValue(m_count.get(), value), Status::Ok);
        if (!value)
            return std::nullopt;
        int32_t count = 0;
        // The count is a 4-byte integer; copying it makes no demand on the alignment of the
        // value's address.
        std::memcpy(&count, value, 4);
        return count;
    }
    static DSCrossTabRowSorting descendingBySum()
    {
        DSCrossTabRowSorting sorting;
        // The first number is the direction: 1 sorts descending, and the ascending test below
        // passes 0.
        EXPECT_TRUE(sorting.pairs.addPair(1, 0));
        return sorting;
    }

    // Declared first and so destroyed last, after the summary fields that were made from it.
    TestReport m_report;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    std::unique_ptr<RDSummaryFieldDefinition> m_sum;
    std::unique_ptr<RDSummaryFieldDefinition> m_count;
    DSSummaryInfoList* m_infos = nullptr;
    std::unique_ptr<TestGridSource> m_source;
    DSCrossTabGrid* m_grid = nullptr;
};

// B's own 7 in column 0 differs from c's 5, so a kept cell can be told from a merged one.
TEST_F(CrossTabGridBuildTest, SubtotalRowsAreMergedFromMemberRowsWhereTheyHaveNoCells)
{
    // Two column groups and the grand-total column.
    source({{2, "a", {1, 2, 3}}, {2, "b", {4, std::nullopt, 4}}, {1, "A", {}}, {2, "c", {5, 6, 11}},
               {1, "B", {7, std::nullopt, std::nullopt}}, {0, "", {17, 8, 25}}},
        {1, 1});
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_EQ(rowNames(), "a b A c B ");
    // A had no cells: each column is the sum of a and b.
    EXPECT_EQ(sumAt(2, 0), 5.0);
    EXPECT_EQ(sumAt(2, 1), 2.0);
    EXPECT_EQ(sumAt(2, 2), 7.0);
    // B keeps its own cell and takes c's where it had none.
    EXPECT_EQ(sumAt(4, 0), 7.0);
    EXPECT_EQ(sumAt(4, 1), 6.0);
    EXPECT_EQ(sumAt(4, 2), 11.0);
    // A member without a cell in a column gives the total none there.
    EXPECT_EQ(sumAt(1, 1), std::nullopt);
}

TEST_F(CrossTabGridBuildTest, ASummarySortKeepsTiesInOrderAndMovesMemberRows)
{
    TestGridSource& grid = source({{2, "a1", {5, 5}}, {1, "A", {10, 10}}, {2, "b1", {30, 30}}, {1, "B", {30, 30}},
        {2, "c1", {10, 10}}, {1, "C", {10, 10}}, {2, "d1", {20, 20}}, {1, "D", {20, 20}}, {0, "", {70, 70}}});
    // Sorted by the subtotals 10, 30, 10 and 20, the groups come out as B, D, A, C. A and C are
    // equal and keep the order they were given in.
    grid.sortings = {descendingBySum()};
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_EQ(rowNames(), "b1 B d1 D a1 A c1 C ");
    // Position 1 is B with 30 and position 4 is a1 with 5. Only a1 differs from its subtotal, so
    // the 5 shows that cells travel with their member row.
    EXPECT_EQ(sumAt(1, 1), 30.0);
    EXPECT_EQ(sumAt(4, 1), 5.0);

    // Ascending, the equal rows A and C stay in their order too.
    TestGridSource& ascending = source({{1, "A", {10, 10}}, {1, "B", {30, 30}}, {1, "C", {10, 10}}, {0, "", {50, 50}}});
    ascending.sortings.resize(1);
    ASSERT_TRUE(ascending.sortings[0].pairs.addPair(0, 0));
    // The first grid has to go here because build() overwrites the pointer.
    m_grid->release();
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_EQ(rowNames(), "A C B ");
}

// Each case builds one grid with a descending sort and one cut, then compares the level 1 rows
// that remain, the members beside them and the totals.
TEST_F(CrossTabGridBuildTest, TopNKeepsTiesDiscardsOrGroupsTheOthers)
{
    struct Case {
        std::vector<int> values;
        uint16_t topN;
        uint16_t ties;
        uint16_t discard;
        double percentage;
        // The level 1 names that stay, in order, each followed by a blank.
        std::string rows;
        std::optional<double> othersSum;
    };
    // With top 2 of 30, 20, 20, 10, ties keep c because it equals b. Without discarding, 10 and 5
    // fold into others as 15. For percentages the total is 60: 50 percent is 30, which a reaches
    // alone, while 60 percent is 36 and needs b as well. A total of 0 keeps no group.
    const Case cases[] = {
        {{30, 20, 20, 10}, 2, 1, 1, 0.0, "a b c ", std::nullopt},
        {{30, 20, 20, 10}, 2, 0, 1, 0.0, "a b ", std::nullopt},
        {{30, 20, 10, 5}, 2, 0, 0, 0.0, "a b others ", 15.0},
        {{30, 20, 20, 10}, 1, 1, 0, 0.0, "a others ", 50.0},
        {{30, 20, 10}, 0, 0, 1, 50.0, "a ", std::nullopt},
        {{30, 20, 10}, 0, 0, 1, 60.0, "a b ", std::nullopt},
        {{30, 20, 10}, 0, 0, 0, 50.0, "a others ", 30.0},
        {{0, 0, 0}, 0, 0, 1, 50.0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<GridRowSpec> rows;
        int total = 0;
        for (size_t i = 0; i < c.values.size(); ++i) {
            const std::string name(1, char('a' + i));
            // Every row has a member row, which goes where its row goes.
            rows.push_back({2, name + "1", {c.values[i], c.values[i]}});
            rows.push_back({1, name, {c.values[i], c.values[i]}});
            total += c.values[i];
        }
        rows.push_back({0, "", {total, total}});
        TestGridSource& grid = source(rows);
        grid.sortings = {descendingBySum()};
        grid.sortings[0].topN = c.topN;
        grid.sortings[0].includeTies = c.ties;
        grid.sortings[0].discardOthers = c.discard;
        grid.sortings[0].topPercentage = c.percentage;
        if (m_grid)
            m_grid->release();
        ASSERT_EQ(build(), Status::Ok);
        std::string levelOne;
        for (int32_t i = 0; i < m_grid->getRowCount(); ++i) {
            const DSGridRow* row = m_grid->getRows().rowAt(i);
            // The others row is itself of level 1, so it shows up in this text.
            if (row->getLevel() == 1)
                levelOne += (row->isOthers() ? std::string("others") : row->getText(1).ToUtf8()) + " ";
            // Only the kept rows' members stay.
            if (row->getLevel() == 2) {
                // A member row is followed by its own subtotal. One standing directly before the
                // others row would have been left behind by a group that was cut.
                ASSERT_LT(i + 1, m_grid->getRowCount());
                EXPECT_FALSE(m_grid->getRows().rowAt(i + 1)->isOthers()) << c.rows;
            }
        }
        EXPECT_EQ(levelOne, c.rows) << c.topN << " " << c.percentage;
        if (c.othersSum) {
            // The others row stands last but one, just before the grand total.
            const int32_t others = m_grid->getRowCount() - 2;
            ASSERT_TRUE(m_grid->getRows().rowAt(others)->isOthers());
            // It stands for several groups and so carries no group value.
            EXPECT_EQ(m_grid->getRows().rowAt(others)->getValue(1), nullptr);
            EXPECT_EQ(sumAt(others, 1), *c.othersSum);
        }
        // The grand total is never cut.
        if (total > 0) {
            EXPECT_EQ(sumAt(m_grid->getRowCount() - 1, 1), double(total));
        }
    }
}

TEST_F(CrossTabGridBuildTest, PercentagesOfCountsAreIntegersAndOfSumsScaled)
{
    // Sums are expected in raw form, times 100: 7500 is 75 percent. Counts are whole percentages.
    struct Case {
        int32_t kind;
        uint16_t baseLevel;
        double firstSum;
        int32_t firstCount;
        double totalSum;
        int32_t totalCount;
    };
    // Column 0 holds 30 and 10 (total 40), the row totals 30 + 5 and 10.
    const Case cases[] = {
        // Down the columns, of the grand total: 30 of 40.
        {DSCrossTabSummaryPercentage::DownColumns, 0, 7500.0, 75, 10000.0, 100},
        // Of each row's own level: every row is its own base.
        {DSCrossTabSummaryPercentage::DownColumns, 1, 10000.0, 100, 10000.0, 100},
        // Along the rows, of the row total: 30 of 35.
        {DSCrossTabSummaryPercentage::AlongRows, 0, 30.0 / 35.0 * 10000.0, 85, 40.0 / 45.0 * 10000.0, 88},
        {0, 0, 3000.0, 30, 4000.0, 40},
    };
    for (const Case& c : cases) {
        TestGridSource& grid =
            source({{1, "A", {30, 5, 35}}, {1, "B", {10, std::nullopt, 10}}, {0, "", {40, 5, 45}}}, {1, 1});
        // One entry for the sum and one for the count, in the order of the summary list.
        grid.percentages = {{c.kind, c.baseLevel}, {c.kind, c.baseLevel}};
        if (m_grid)
            m_grid->release();
        ASSERT_EQ(build(), Status::Ok);
        ASSERT_TRUE(sumAt(0, 0).has_value());
        // sumAt divides by 100, so multiplying restores the raw value; the tolerance covers the
        // floating-point division.
        EXPECT_NEAR(*sumAt(0, 0) * 100.0, c.firstSum, 1e-6) << c.kind << " " << c.baseLevel;
        EXPECT_EQ(countAt(0, 0), c.firstCount) << c.kind << " " << c.baseLevel;
        EXPECT_NEAR(*sumAt(2, 0) * 100.0, c.totalSum, 1e-6);
        EXPECT_EQ(countAt(2, 0), c.totalCount);
    }
}

// With base level 1, the members are shares of their subtotal: 30 of 40 is 75 percent and 10 of 40
// is 25. The base row itself and the grand total above it show 100.
TEST_F(CrossTabGridBuildTest, LevelsAboveTheBaseShowAHundredPercent)
{
    TestGridSource& grid = source({{2, "a", {30, 30}}, {2, "b", {10, 10}}, {1, "A", {40, 40}}, {0, "", {40, 40}}});
    grid.percentages = {{DSCrossTabSummaryPercentage::DownColumns, 1}, {DSCrossTabSummaryPercentage::DownColumns, 1}};
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_NEAR(*sumAt(0, 0) * 100.0, 7500.0, 1e-6);
    EXPECT_NEAR(*sumAt(2, 0) * 100.0, 10000.0, 1e-6);
    EXPECT_NEAR(*sumAt(3, 0) * 100.0, 10000.0, 1e-6);
    EXPECT_EQ(countAt(3, 0), 100);
    EXPECT_EQ(countAt(1, 0), 25);
}

TEST_F(CrossTabGridBuildTest, TooManyRowsOrColumnsAreRefused)
{
    TestGridSource& grid = source({{0, "", {1, 1}}});
    // One more than 65535, the largest number that a 16-bit row index can hold.
    grid.rowsOverride = 65536;
    EXPECT_EQ(build(), DSCrossTabGrid::TooManyGroups);
    // The refusal is also left as the current error, whose message names the limit.
    EXPECT_EQ(currentErrorCode(), DSCrossTabGrid::TooManyGroups);
    CString text;
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), DSCrossTabGrid::TooManyGroups);
    EXPECT_NE(text.ToUtf8().find("65535"), std::string::npos) << text.ToUtf8();
    // The refusal comes before any row is made.
    EXPECT_EQ(m_grid->getRowCount(), 0);
}

} // namespace

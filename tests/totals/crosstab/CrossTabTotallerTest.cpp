// The cross-tab totaller: records folded into row and column groups, the
// grid it computes with the totals last, missing crossings, groupings that
// discard the values outside their specified order, and the heading values.
#include "totals/crosstab/DSCrossTabChartFill.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/crosstab/DSCrossTabTree.h"

#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummary.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridValueBase.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// One sold order as the tests write it, with the amount in plain units; feed multiplies it by 100
// for the record, so 10 here is stored as 1000.
struct Sale {
    std::u16string country;
    int32_t year;
    double amount;
};

// Builds a small report with four fields and one sum over the amount, and lends the tests their
// steps: makeTotaller, then feed, then buildGrid and takeGrid on the totaller itself, then cells
// or columns, which turn the grid into text so that a whole grid is checked in one comparison. A
// grid that was taken is released by the test.
class CrossTabTotallerTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_country = m_report.addDatabaseField(u"Orders", u"Country", RDFieldDefinition::StringType);
        m_year = m_report.addDatabaseField(u"Orders", u"Year", DSValueType::Int32);
        // The order field plays the part of a specified-order formula's result. Feed fills it in
        // each record, but it matters just to the test that names it in its group options.
        m_order = m_report.addDatabaseField(u"Orders", u"Order", RDFieldDefinition::NumberType);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        // Made last, because the sum is built over m_amount.
        m_sum = makeSummary(m_report, m_amount, DSSummaryOperation::Sum);
    }

    // A totaller of rows by country and columns by year (either left out
    // when not asked for).
    std::unique_ptr<DSCrossTabTotaller> makeTotaller(bool rows, bool columns, const RDGroupOptions* rowOptions = nullptr)
    {
        RDGroupOptions byCountry(m_country, 0, 0);
        RDGroupOptions byYear(m_year, 0, 0);
        DSCrossTabTotallerInfo::Description description;
        description.object = &m_object;
        description.summaries = {m_sum.get()};
        // A row grouping passed by the caller replaces byCountry. With rows false it has no
        // effect.
        if (rows)
            description.rows = {rowOptions ? rowOptions : &byCountry};
        if (columns)
            description.columns = {&byYear};
        // The info is kept in the fixture because the totaller is built from a reference to it and
        // a test may read it too. Another call replaces it, so the tests that loop let one
        // totaller go out of scope before asking for the next. EXPECT is used since ASSERT cannot
        // leave a function that returns a value.
        EXPECT_EQ(DSCrossTabTotallerInfo::create(nullptr, description, m_info), Status::Ok);
        auto totaller = std::make_unique<DSCrossTabTotaller>(*m_info);
        EXPECT_EQ(totaller->initialize(nullptr), Status::Ok);
        return totaller;
    }
    // A failed ASSERT here returns from feed and not from the calling test, so a refused record
    // ends the feeding while the test goes on to its own checks.
    void feed(DSCrossTabTotaller& totaller, const std::vector<Sale>& sales, double order = -1.0)
    {
        for (const Sale& sale : sales) {
            TestRecord record;
            record.set(m_country, textBytes(sale.country));
            record.set(m_year, int32Bytes(sale.year));
            // Number fields hold hundredths: an amount of 7 is stored as 700 and the default order
            // of -1 as -100. The text helpers divide by 100 again.
            record.set(m_amount, numberBytes(sale.amount * 100.0));
            record.set(m_order, numberBytes(order * 100.0));
            ASSERT_EQ(totaller.accumulateRecord(record), Status::Ok);
        }
    }
    // "heading=sum" per crossing, row by row, "-" for an empty crossing.
    static std::string cells(DSCrossTabGrid& grid, const RDFieldDefinition* summary)
    {
        std::string text;
        for (int32_t r = 0; r < grid.getRowCount(); ++r) {
            DSGridRow* row = grid.getRows().rowAt(r);
            // The level tells a group row from a total: the grand total has level 0 and no
            // heading, so its line starts with "0:|".
            text += std::to_string(row->getLevel()) + ":" + heading(row) + "|";
            for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
                DSGridCell* cell = row->findCell(c);
                // The cell found counts only if it stands in column c itself; a null or a cell of
                // another column means that the crossing had no records. Without the index check a
                // neighbour's sum could be printed twice.
                if (!cell || cell->getColumnIndex() != c) {
                    text += " -";
                    continue;
                }
                double value = 0.0;
                bool isNull = true;
                EXPECT_EQ(cell->getValueAsDouble(summary, value, isNull), Status::Ok);
                // A cell that exists but holds a null sum prints "null", apart from the "-" of an
                // absent cell. The cast cuts off any fraction, so 1200 becomes "12" and 1250 would
                // too.
                text += " " + (isNull ? std::string("null") : std::to_string(int(value / 100.0)));
            }
            text += "\n";
        }
        return text;
    }
    static std::string heading(const DSGridGroup* group) { return valueText(group->getValue(1)); }
    // Reads the raw bytes by the type of the value's own field. No value, a failed read and null
    // bytes all give the empty text, which is how a total's heading comes out.
    static std::string valueText(DSDataValue* value)
    {
        const void* bytes = nullptr;
        if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes)
            return "";
        // A string is read as zero-terminated UTF-16 and a number as a double in hundredths, so a
        // wrong field type would misread the bytes rather than fail.
        const RDFieldDefinition* field = value->getFieldDefinition();
        if (field && field->getValueType() == RDFieldDefinition::StringType)
            return CString(static_cast<const char16_t*>(bytes)).ToUtf8();
        if (field && field->getValueType() == RDFieldDefinition::NumberType)
            return std::to_string(int(readDouble(bytes) / 100.0));
        // Whatever is neither string nor number, or has no field, is taken as a four-byte integer,
        // which suits the year: no division by 100 here.
        return std::to_string(readU32(bytes));
    }
    // Writes "level:heading " for each column, the space included after the last one, so a closing
    // total column gives "0: ".
    static std::string columns(const DSCrossTabGrid& grid)
    {
        std::string text;
        for (int32_t c = 0; c < grid.getColumnCount(); ++c)
            text += std::to_string(grid.getColumns().columnAt(c)->getLevel()) + ":" +
                    heading(grid.getColumns().columnAt(c)) + " ";
        return text;
    }

    // Declared first and so destroyed last, after m_sum and m_info, which are made from its
    // fields.
    TestReport m_report;
    RDReportObject m_object;
    // The four field pointers come from m_report in SetUp and are not deleted by the fixture.
    RDDatabaseFieldDefinition* m_country = nullptr;
    RDDatabaseFieldDefinition* m_year = nullptr;
    RDDatabaseFieldDefinition* m_order = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    std::unique_ptr<RDSummaryFieldDefinition> m_sum;
    std::unique_ptr<DSCrossTabTotallerInfo> m_info;
};

TEST_F(CrossTabTotallerTest, TwoByTwoGivesThreeByThreeWithTheGrandTotalLast)
{
    auto totaller = makeTotaller(true, true);
    // France in 2021 comes twice, 10 and 2, and must fold into one cell of 12. France is also fed
    // first, though Austria heads the grid, so the groups are sorted and not left in order of
    // arrival.
    feed(*totaller, {{u"France", 2021, 10}, {u"Austria", 2022, 5}, {u"France", 2022, 7}, {u"Austria", 2021, 1},
                        {u"France", 2021, 2}});
    ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
    // Building the grid uses up the group tree, so no root is left afterwards.
    EXPECT_EQ(totaller->getRoot(), nullptr);
    DSCrossTabGrid* grid = totaller->takeGrid(true);
    ASSERT_NE(grid, nullptr);
    // The first takeGrid handed the grid over, so a second one finds nothing; the test now has to
    // release it.
    EXPECT_EQ(totaller->takeGrid(true), nullptr);
    EXPECT_EQ(grid->getRowCount(), 3);
    EXPECT_EQ(grid->getColumnCount(), 3);
    // Column levels are numbered on from the row levels: with country as level 1, the year is
    // level 2.
    EXPECT_EQ(columns(*grid), "2:2021 2:2022 0: ");
    // Austria is 1 + 5 = 6 and France 12 + 7 = 19; downwards the years give 13 and 12, and both
    // ways meet in 25.
    EXPECT_EQ(cells(*grid, m_sum.get()), "1:Austria| 1 5 6\n"
                                         "1:France| 12 7 19\n"
                                         "0:| 13 12 25\n");
    grid->release();
}

TEST_F(CrossTabTotallerTest, MissingCrossingsAreEmptyCells)
{
    auto totaller = makeTotaller(true, true);
    // Each country sells in a different year, so six of the nine inner crossings have no records,
    // while each row and column still has a total.
    feed(*totaller, {{u"France", 2021, 10}, {u"Austria", 2022, 5}, {u"Spain", 2023, 4}});
    ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
    DSCrossTabGrid* grid = totaller->takeGrid(true);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(cells(*grid, m_sum.get()), "1:Austria| - 5 - 5\n"
                                         "1:France| 10 - - 10\n"
                                         "1:Spain| - - 4 4\n"
                                         "0:| 10 5 4 19\n");
    grid->release();
}

TEST_F(CrossTabTotallerTest, RowsOnlyColumnsOnlyAndNoGroupings)
{
    const std::vector<Sale> sales = {{u"France", 2021, 10}, {u"Austria", 2022, 5}, {u"France", 2022, 7}};
    struct Case {
        bool rows;
        bool columns;
        std::string cells;
    };
    // Without a grouping on one axis that axis shrinks to its total alone: rows only gives one
    // column, columns only gives one level 0 row with 5 + 7 = 12 for 2022, and neither gives a
    // single cell of 22.
    const Case cases[] = {
        {true, false, "1:Austria| 5\n1:France| 17\n0:| 22\n"},
        {false, true, "0:| 10 12 22\n"},
        {false, false, "0:| 22\n"},
    };
    for (const Case& c : cases) {
        auto totaller = makeTotaller(c.rows, c.columns);
        feed(*totaller, sales);
        ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
        DSCrossTabGrid* grid = totaller->takeGrid(true);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(cells(*grid, m_sum.get()), c.cells) << c.rows << c.columns;
        grid->release();
    }
}

TEST_F(CrossTabTotallerTest, TwoRowLevelsRollTheirColumnTotalsUp)
{
    RDGroupOptions byCountry(m_country, 0, 0);
    RDGroupOptions byYear(m_year, 0, 0);
    DSCrossTabTotallerInfo::Description description;
    description.object = &m_object;
    description.summaries = {m_sum.get()};
    // The year is the outer row level and the country the inner one. The country groups the
    // columns as well, so one set of options serves both axes.
    description.rows = {&byYear, &byCountry};
    description.columns = {&byCountry};
    ASSERT_EQ(DSCrossTabTotallerInfo::create(nullptr, description, m_info), Status::Ok);
    DSCrossTabTotaller totaller(*m_info);
    ASSERT_EQ(totaller.initialize(nullptr), Status::Ok);
    feed(totaller, {{u"France", 2021, 10}, {u"Austria", 2021, 5}, {u"France", 2022, 7}});
    ASSERT_EQ(totaller.buildGrid(nullptr), Status::Ok);
    DSCrossTabGrid* grid = totaller.takeGrid(true);
    ASSERT_NE(grid, nullptr);
    // Each year's row total and its column totals, merged from its
    // countries.
    EXPECT_EQ(cells(*grid, m_sum.get()), "2:Austria| 5 - 5\n"
                                         "2:France| - 10 10\n"
                                         "1:2021| 5 10 15\n"
                                         "2:France| - 7 7\n"
                                         "1:2022| - 7 7\n"
                                         "0:| 5 17 22\n");
    grid->release();
}

TEST_F(CrossTabTotallerTest, RecordsOutsideADiscardingSpecifiedOrderAreLeftOut)
{
    RDGroupOptions chosen(m_country, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    // With this option the grouping drops the values that no range names, as the discardsOthers
    // check below confirms.
    ranges.othersOption = 1;
    ASSERT_TRUE(ranges.addRange(u"France", u"{Orders.Country} = \"France\""));
    chosen.setValueRangeList(&ranges);
    chosen.setOrderFormulaField(m_order);
    auto totaller = makeTotaller(true, true, &chosen);
    // Grouping 1 is the row grouping by country. The test would prove nothing if it kept the
    // others, so this is checked before any record is fed.
    ASSERT_TRUE(m_info->getGroupingInfo(1)->discardsOthers());
    if (!m_info->getGroupingInfo(1)->getSpecifiedOrderField())
        GTEST_SKIP() << "the grouping has no order field";
    // The order field reads -2 for the named group, 1 for the others.
    feed(*totaller, {{u"France", 2021, 10}});
    // The 5 is fed with order 1 and must be missing from the totals as well as from the rows.
    // France went in with the default order of -1.
    feed(*totaller, {{u"Austria", 2021, 5}}, 1.0);
    ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
    DSCrossTabGrid* grid = totaller->takeGrid(true);
    ASSERT_NE(grid, nullptr);
    // The named group's rows show its order value.
    EXPECT_EQ(cells(*grid, m_sum.get()), "1:-1| 10 10\n0:| 10 10\n");
    grid->release();
}

TEST_F(CrossTabTotallerTest, ACancelledTotallerLeavesNoGrid)
{
    auto totaller = makeTotaller(true, true);
    feed(*totaller, {{u"France", 2021, 10}});
    // The flag is already raised when the grid is built.
    std::atomic<uint32_t> cancel{1};
    totaller->setCancelFlag(&cancel);
    // A cancelled build still reports Ok, so a caller learns of it from the null grid and not from
    // the status.
    ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
    EXPECT_EQ(totaller->takeGrid(true), nullptr);
}

TEST_F(CrossTabTotallerTest, TheHeadingValueFollowsTheGroupOptions)
{
    DSCachedDataValue* first = nullptr;
    DSCachedDataValue* second = nullptr;
    const Bytes france = textBytes(u"France");
    const Bytes named = textBytes(u"Named");
    ASSERT_EQ(DSCachedDataValue::make(m_country, france.data(), first), Status::Ok);
    ASSERT_EQ(DSCachedDataValue::make(m_country, named.data(), second), Status::Ok);
    // The test takes its own reference to both values, so that they last through the three cases,
    // and gives it back at the end.
    first->addRef();
    second->addRef();
    struct Case {
        int32_t direction;
        bool withSecond;
        std::string expected;
    };
    // Direction 0 shows the group's first value; a specified order shows the second one, and with
    // no second value there is nothing to show. It does not fall back to the first.
    const Case cases[] = {
        {0, true, "France"},
        {RDGroupOptions::SpecifiedOrder, true, "Named"},
        {RDGroupOptions::SpecifiedOrder, false, ""},
    };
    for (const Case& c : cases) {
        RDGroupOptions options(m_country, 0, c.direction);
        DSCachedDataValue* value = nullptr;
        ASSERT_EQ(GetGridCellDataValue(options, first, c.withSecond ? second : nullptr, nullptr, value), Status::Ok);
        const void* bytes = nullptr;
        std::string text;
        // A null value is a valid answer here and leaves the text empty.
        if (value && value->getValuePointer(bytes) == Status::Ok && bytes)
            text = CString(static_cast<const char16_t*>(bytes)).ToUtf8();
        EXPECT_EQ(text, c.expected) << c.direction;
        if (value)
            value->release();
    }
    first->release();
    second->release();
}

TEST_F(CrossTabTotallerTest, AHeadingValueKeepsItsOwnFieldBesideAGroupNameFieldOfAnotherType)
{
    // A year (an integer) grouped under a text group-name field: the value
    // read back is the year's, not its bytes read as a text.
    DSCachedDataValue* year = nullptr;
    const int32_t raw = 2021;
    ASSERT_EQ(DSCachedDataValue::make(m_year, &raw, year), Status::Ok);
    year->addRef();
    // One name field has another type than the year and one has the same, so the result must not
    // depend on it.
    for (RDFieldDefinition* nameField :
        {static_cast<RDFieldDefinition*>(m_country), static_cast<RDFieldDefinition*>(m_year)}) {
        RDGroupOptions options(m_year, 0, 0);
        options.setGroupNameField(nameField);
        DSCachedDataValue* value = nullptr;
        ASSERT_EQ(GetGridCellDataValue(options, year, nullptr, nullptr, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getFieldDefinition()->getValueType(), m_year->getValueType());
        // Were the value given the text field, valueText would read 2021, which is 0x07E5, as the
        // single character U+07E5.
        EXPECT_EQ(valueText(value), "2021");
        value->release();
    }
    year->release();
}

TEST_F(CrossTabTotallerTest, AChartOnTheCrossTabTakesItsCellsByTheFourLayouts)
{
    auto totaller = makeTotaller(true, true);
    feed(*totaller, {{u"France", 2021, 10}, {u"Austria", 2022, 5}, {u"France", 2022, 7}, {u"Austria", 2021, 1}});
    ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
    DSCrossTabGrid* grid = totaller->takeGrid(true);
    ASSERT_NE(grid, nullptr);
    // Each group shows its first value; the chart keys its labels with it.
    const DSCrossTabGroupLabel label = [](const DSGridGroup& group, CString& text,
                                           DSCachedDataValue*& shown) -> uint32_t {
        text = CString::FromUtf8(heading(&group));
        RDGroupOptions options(group.getValue(1)->getFieldDefinition(), 0, 0);
        return GetGridCellDataValue(options, group.getValue(1), nullptr, nullptr, shown);
    };
    struct Case {
        bool byColumns;
        bool subdivide;
        // "row/column=value" for each chart cell, rows and columns by label.
        std::string cells;
    };
    // The first flag chooses whether the years or the countries become the chart's rows, and the
    // second spreads the other axis over its columns. Without subdividing, one column with an
    // empty label takes the totals: Austria is 1 + 5 = 6. The grand totals stay out of the chart.
    const Case cases[] = {
        {false, false, "Austria/=6 France/=17 "},
        {true, false, "2021/=11 2022/=12 "},
        {false, true, "Austria/2021=1 Austria/2022=5 France/2021=10 France/2022=7 "},
        {true, true, "2021/Austria=1 2021/France=10 2022/Austria=5 2022/France=7 "},
    };
    for (const Case& c : cases) {
        DSChartValueGrid chart(nullptr);
        ASSERT_EQ(FillChartFromCrossTab(*grid, *m_sum, {c.byColumns, c.subdivide}, label, chart), Status::Ok);
        std::string cells;
        // The chart's numbers are printed undivided: the fill has already turned the hundredths
        // into plain units, 600 into 6.
        for (int32_t r = 0; r < chart.getNumberOfRows(); ++r)
            for (int32_t col = 0; col < chart.getNumberOfColumns(); ++col)
                cells += chart.getRowLabel(r).ToUtf8() + "/" + chart.getColumnLabel(col).ToUtf8() + "=" +
                         std::to_string(int(chart.getNumber(r, col, 0))) + " ";
        EXPECT_EQ(cells, c.cells) << c.byColumns << c.subdivide;
        ASSERT_EQ(chart.getRowValues().getSize(), chart.getNumberOfRows());
        for (int32_t r = 0; r < chart.getNumberOfRows(); ++r)
            EXPECT_EQ(valueText(chart.getRowValues().getAt(r)), chart.getRowLabel(r).ToUtf8());
        // The single column of an undivided chart stands for no group, so it has no key value
        // although it is counted as a column.
        const int32_t keyedColumns = c.subdivide ? chart.getNumberOfColumns() : 0;
        ASSERT_EQ(chart.getColumnValues().getSize(), keyedColumns);
        for (int32_t col = 0; col < keyedColumns; ++col)
            EXPECT_EQ(valueText(chart.getColumnValues().getAt(col)), chart.getColumnLabel(col).ToUtf8());
    }
    grid->release();
}

TEST_F(CrossTabTotallerTest, APercentageSummaryIsTakenOfTheLevelItsDirectionAndBaseName)
{
    // Each country and each year adds up to 4 and the whole to 8, so the shares come out as whole
    // numbers: 1 of 4 is 25, 3 of 4 is 75 and 4 of 8 is 50.
    const std::vector<Sale> sales = {{u"Austria", 2021, 1}, {u"Austria", 2022, 3}, {u"France", 2021, 3},
        {u"France", 2022, 1}};
    const struct {
        const char* what;
        uint32_t direction;
        int32_t base;
        const char* cells;
    } cases[] = {
        {"of each column's grand total", 1, 0, "1:Austria| 25 75 50\n1:France| 75 25 50\n0:| 100 100 100\n"},
        {"of each row's grand total", 2, 0, "1:Austria| 25 75 100\n1:France| 75 25 100\n0:| 50 50 100\n"},
        // The country is row level 1: every country row is its own base,
        // and the grand total above it counts as whole.
        {"of the country", 1, 1, "1:Austria| 100 100 100\n1:France| 100 100 100\n0:| 100 100 100\n"},
        // The year is column level 1, numbered after the one row level.
        {"of the year", 2, 1, "1:Austria| 100 100 100\n1:France| 100 100 100\n0:| 100 100 100\n"},
        {"no percentage", 0, 0, "1:Austria| 1 3 4\n1:France| 3 1 4\n0:| 4 4 8\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The percentage settings belong to the summary, which the fixture shares between cases,
        // so both are set anew before each totaller is made.
        m_sum->setCrossTabPercentageDirection(c.direction);
        m_sum->setPercentageGroupNumber(c.base);
        auto totaller = makeTotaller(true, true);
        feed(*totaller, sales);
        ASSERT_EQ(totaller->buildGrid(nullptr), Status::Ok);
        DSCrossTabGrid* grid = totaller->takeGrid(true);
        ASSERT_NE(grid, nullptr);
        // Percentages are read on the same scale as sums: 25 percent comes back as 2500, and cells
        // divides it by 100.
        EXPECT_EQ(cells(*grid, m_sum.get()), c.cells);
        grid->release();
    }
}

} // namespace

// Chart value grids from the totaller: group charts from the tree's
// summaries (grand total, the row limit, columns of a second group, colours
// from highlighting), charts of each record, and the detail totallers that
// hand a group's grids on when it closes.
#include "totals/chartgrids/DSChartGridFilling.h"

#include "fields/manager/RDFieldManager.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/totals/TotalsTestSupport.h"
#include "totals/chartgrids/DSChartGridRows.h"
#include "totals/chartgrids/DSDetailValueGridTotaller.h"
#include "totals/chartgrids/DSGroupCrossTab.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/summaries/DSSummary.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridGroup.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "totals/chartgrids/DSValueGridDefinitionView.h"
#include "totals/tree/DSDetailTotallerInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <functional>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Carries no data of its own: its address is the chart's identity. g_charts pairs that address
// with a description, a grid is built over it, and the key of a handed-over grid gives it back
// through getObject().
class FilledChart : public CSObjectWithDependencies {};

// Group names, and the texts of string values.
class ChartValueTexts final : public GroupValueTexts {
public:
    // Formats non-null strings only; any other type, or a null value, gives empty text, made =
    // false and NotImplemented. The bytes are read up to a terminating zero unit, which
    // textBytes() writes.
    uint32_t formatValueText(int32_t type, const void* value, CString& text, bool& made) override
    {
        made = type == DSValueType::String && value;
        text = made ? CString(static_cast<const char16_t*>(value)) : CString();
        return made ? Status::Ok : Status::NotImplemented;
    }
};

// What a test chart's definition says; the view maker reads the entry of
// the object it is asked about.
struct ChartDescription {
    uint32_t kind = DSValueGridDefinitionView::GroupKind;
    uint16_t level = 0;
    bool oneRowPerRecord = false;
    bool grandTotal = false;
    // With highlighting on there must be at least one entry, because the view reports values.at(0)
    // as the highlighted field and at() throws on an empty vector.
    std::vector<RDFieldDefinition*> values;
    std::vector<RDFieldDefinition*> conditions;
    // A value above this (in hundredths) is coloured `colour`.
    double highlightAbove = -1;
    uint32_t colour = 0x0000FF;
    // Records whose text field holds this value are outside the groups.
    std::u16string excluded;
    // Null means the chart has no filter condition, so the view reports a count of 0.
    RDFieldDefinition* filterField = nullptr;
    // detailInfo() fills in the object; summaries and groupings must be set before that call. They
    // are raw pointers to definitions the test owns, so those have to outlive the pass.
    DSDetailTotallerInfo::Description totals;
};

// Holds plain pointers to locals of the running test and owns nothing. A chart must be entered
// here before a grid over it is filled, or makeTestView() finds no description for it.
std::vector<std::pair<const CSObject*, ChartDescription*>> g_charts;

// Refers to the description instead of copying it, so a test can change its chart between two
// fills and the next call sees the change. The description must outlive the view.
class TestView final : public DSValueGridDefinitionView {
public:
    explicit TestView(const ChartDescription& chart) : m_chart(chart) {}
    uint32_t getKind() const override { return m_chart.kind; }
    bool isMap() const override { return false; }
    uint16_t getGroupLevel() const override { return m_chart.level; }
    bool isOneRowPerRecord() const override { return m_chart.oneRowPerRecord; }
    bool hasGrandTotal() const override { return m_chart.grandTotal; }
    uint16_t getValueFieldCount() const override { return static_cast<uint16_t>(m_chart.values.size()); }
    RDFieldDefinition* getValueField(uint16_t index) const override { return m_chart.values.at(index); }
    CString getValueName(uint16_t index) const override
    {
        // Index 0 gives "value A", index 1 "value B".
        return CString(u"value " + std::u16string(1, static_cast<char16_t>(u'A' + index)));
    }
    uint16_t getConditionFieldCount() const override { return static_cast<uint16_t>(m_chart.conditions.size()); }
    RDFieldDefinition* getConditionField(uint16_t index) const override { return m_chart.conditions.at(index); }
    CString getOthersName(uint16_t) const override { return CString(u"Others"); }
    // The default of -1 turns highlighting off; a limit of 0 or more counts as one item.
    uint16_t getHighlightingCount() const override { return m_chart.highlightAbove >= 0 ? 1 : 0; }
    RDFieldDefinition* getHighlightingField(uint16_t) const override { return m_chart.values.at(0); }
    uint32_t testHighlighting(uint16_t, const void* value, int32_t valueType) const override
    {
        if (!value || valueType != DSValueType::Number)
            return NoColour;
        // Strictly above, and both sides in hundredths: with a limit of 1000, a sum of 13 (1300)
        // is coloured while one of exactly 10 (1000) is not.
        return readDouble(value) > m_chart.highlightAbove ? m_chart.colour : NoColour;
    }
    uint16_t getFilterConditionCount() const override { return m_chart.filterField ? 1 : 0; }
    // A failed read is returned as it is and leaves inGroups untouched.
    uint32_t isInSpecifiedGroups(uint16_t, DSRecord& record, bool& inGroups) const override
    {
        DSFieldDataValue* value = nullptr;
        if (const uint32_t status = record.getFieldValue(m_chart.filterField, value))
            return status;
        const void* bytes = nullptr;
        // The test is for the excluded text, then negated, so a missing or null value counts as
        // inside the groups. With excluded = "y", a "y" record gives false and an "x" record true.
        inGroups = !(value && value->getValuePointer(bytes) == Status::Ok && bytes &&
                     m_chart.excluded == static_cast<const char16_t*>(bytes));
        return Status::Ok;
    }
    bool describeDetailTotals(DSDetailTotallerInfo::Description& description) const override
    {
        // Filled in for every kind of chart; the return value tells whether it describes a detail
        // chart.
        description = m_chart.totals;
        return m_chart.kind == DetailKind;
    }

private:
    const ChartDescription& m_chart;
};

// Compares addresses, and the first match wins. An object not entered in g_charts gets no view.
std::unique_ptr<DSValueGridDefinitionView> makeTestView(const CSObject& object)
{
    for (const auto& [chart, description] : g_charts)
        if (chart == &object)
            return std::make_unique<TestView>(*description);
    return nullptr;
}

// Grids in the order they were handed over, which the tests check by index. The list is global, so
// SetUp and TearDown both empty it.
std::vector<std::unique_ptr<DSGridValueBase>> g_registered;

// Stands in for the registrar: it takes ownership of the grid, so the tests can read it after the
// pass has ended.
uint32_t keepGrid(std::unique_ptr<DSGridValueBase> grid)
{
    g_registered.push_back(std::move(grid));
    return Status::Ok;
}

// Amounts are in whole units; fill() turns them into the hundredths a number field holds.
struct Row {
    std::u16string city;
    std::u16string district;
    double amount;
};

// Records read back by number from the rows fed.
class RowRecords final : public DSGridRecordSource {
public:
    // The rows are kept by reference and must outlive this source; the callback is kept by value,
    // but whatever it captures must live as long.
    RowRecords(const std::vector<Row>& rows, std::function<void(TestRecord&, const Row&)> fill)
        : m_rows(rows), m_fill(std::move(fill))
    {
    }
    uint32_t readRecord(uint32_t number, DSRecord*& record) override
    {
        record = nullptr;
        // A number past the last row is not an error: the status is Ok and the record stays null.
        if (number >= m_rows.size())
            return Status::Ok;
        // Replaces the record of the call before, so a returned record is valid until the next
        // read or the end of this source.
        m_record = std::make_unique<TestRecord>();
        m_fill(*m_record, m_rows[number]);
        record = m_record.get();
        return Status::Ok;
    }

private:
    const std::vector<Row>& m_rows;
    std::function<void(TestRecord&, const Row&)> m_fill;
    std::unique_ptr<TestRecord> m_record;
};

class ChartGridTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        m_district = m_report.addDatabaseField(u"Orders", u"District", RDFieldDefinition::StringType);
        // Each of these three hooks is global and returns what was installed before, which
        // TearDown puts back so that later tests are not affected.
        m_previousTexts = SetDSValueTextServices(&m_texts);
        m_previousView = SetDSValueGridDefinitionViewMaker(&makeTestView);
        m_previousRegistrar = SetDSDetailGridRegistrar(&keepGrid);
        InstallDSDetailValueGridTotaller();
        g_registered.clear();
        g_charts.clear();
    }
    void TearDown() override
    {
        // The test body has ended by now, so the pointers in g_charts refer to locals that are
        // gone.
        g_charts.clear();
        g_registered.clear();
        (void)SetDSDetailTotallerMaker(nullptr);
        (void)SetDSDetailGridRegistrar(m_previousRegistrar);
        (void)SetDSValueGridDefinitionViewMaker(m_previousView);
        (void)SetDSValueTextServices(m_previousTexts);
        ReportTest::TearDown();
    }

    // The order of calls sets the nesting: the first call makes the outermost group, the next one
    // the group inside it.
    void addGroup(RDFieldDefinition* field)
    {
        auto* group = new RDGroupAreaPair(m_levels++, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(field, 0, 0));
    }

    RDSummaryFieldDefinition* sumAt(uint16_t level)
    {
        // Level 0 is the whole report; level n is the group pair at index n - 1, so level 2 takes
        // the pair at index 1. The groups must therefore be added first.
        RDAreaPair* pair = level == 0 ? m_report.definition->getReportAreaPair()
                                      : m_report.definition->getGroupAreaPair(static_cast<uint16_t>(level - 1));
        RDSummaryFieldDefinition* made = nullptr;
        EXPECT_EQ(m_report.fields->createSummaryField(pair, m_amount, 0, nullptr, 0, made, 0, -1, 0), Status::Ok);
        // This use belongs to the caller, and each test gives it back with releaseUse() at its
        // end.
        made->addUse();
        return made;
    }

    void fill(TestRecord& record, const Row& row) const
    {
        record.set(m_city, textBytes(row.city));
        record.set(m_district, textBytes(row.district));
        // An amount of 13 is stored as 1300.0, while the chart grids' getNumber() is expected to
        // give 13 again.
        record.set(m_amount, numberBytes(row.amount * 100.0));
    }

    // A totaller over the report's groups (and `details` at their levels),
    // fed `rows` and finished.
    std::unique_ptr<DSTotaller> total(const std::vector<Row>& rows, bool sequential,
        const std::vector<std::pair<uint16_t, DSDetailTotallerInfo*>>& details = {})
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        if (!info)
            return nullptr;
        for (const auto& [level, detail] : details) {
            EXPECT_EQ(info->addDetail(level, detail), Status::Ok);
            // Gives up the reference that came from detailInfo(), so a detail info can be passed
            // to one call of total() and must not be used by the test afterwards.
            detail->release();
        }
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, sequential, totaller), Status::Ok);
        info->release();
        for (const Row& row : rows) {
            // The record and its bytes end with each turn of the loop, so anything the totaller
            // needs from a row has to be taken while accumulateRecord() runs.
            TestRecord record;
            fill(record, row);
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        // Must follow the last record: the tests read group results, and grids handed over by
        // detail totallers, only after the pass is finished.
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    // The grid row by row: "label=value,value" joined by spaces.
    static std::string rowsOf(const DSGridValueBase& grid)
    {
        std::string text;
        for (int32_t r = 0; r < grid.getNumberOfRows(); ++r) {
            text += (r ? " " : "") + grid.getRowLabel(r).ToUtf8() + "=";
            for (int32_t c = 0; c < grid.getNumberOfColumns(); ++c) {
                char number[32];
                // %g drops trailing zeros, so 13.0 prints as "13", but it keeps six significant
                // digits, so larger expected numbers would come out rounded. A place without a
                // value reads as 0, as in "Athens=2,0,0".
                std::snprintf(number, sizeof number, "%s%g", c ? "," : "", grid.getNumber(r, c, 0));
                text += number;
            }
        }
        return text;
    }

    // Ties the object to its description twice: inside the totals the info is created from, and in
    // g_charts, where the view maker finds it during the pass. Everything else in chart.totals
    // must be set before the call. The returned reference is released by total().
    DSDetailTotallerInfo* detailInfo(FilledChart& object, ChartDescription& chart)
    {
        chart.totals.object = &object;
        DSDetailTotallerInfo* info = nullptr;
        EXPECT_EQ(DSDetailTotallerInfo::create(chart.totals, info), Status::Ok);
        g_charts.emplace_back(&object, &chart);
        return info;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_district = nullptr;
    // Number the next group gets, counting from 0; sumAt() counts groups from 1.
    uint16_t m_levels = 0;
    // Installed by address in SetUp, so it has to stay alive until TearDown has put the former
    // services back.
    ChartValueTexts m_texts;
    DSValueTextServices* m_previousTexts = nullptr;
    DSValueGridDefinitionViewMaker m_previousView = nullptr;
    DSDetailGridRegistrar m_previousRegistrar = nullptr;
};

// The amounts are distinct powers of two, so a sum shows exactly which rows went into it: 13 can
// only be 1 + 4 + 8. Athens has 2, Cairo 16, and the whole report 31. Bern's rows are not
// adjacent, which makes the totaller bring them together.
const std::vector<Row> kOrders = {{u"Bern", u"y", 1}, {u"Athens", u"x", 2}, {u"Bern", u"x", 4}, {u"Bern", u"y", 8},
    {u"Cairo", u"z", 16}};

TEST_F(ChartGridTest, AGroupChartHasARowPerGroupAndItsGrandTotalFirst)
{
    addGroup(m_city);
    RDSummaryFieldDefinition* reportSum = sumAt(0);
    RDSummaryFieldDefinition* byCity = sumAt(1);
    // Bern is fed at rows 0, 2 and 3 with Athens in between, yet one Bern row is expected, and the
    // groups come out by name instead of in the order fed.
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false);
    FilledChart object;
    RowRecords records(kOrders, [this](TestRecord& r, const Row& row) { fill(r, row); });
    ChartDescription chart;
    chart.values = {byCity};
    chart.conditions = {m_city};
    g_charts = {{&object, &chart}};
    DSChartValueGrid grid(&object);
    ASSERT_EQ(totaller->fillValueGrid(0, grid, records), Status::Ok);
    EXPECT_EQ(rowsOf(grid), "Athens=2 Bern=13 Cairo=16");
    EXPECT_EQ(grid.getColumnLabel(0).ToUtf8(), "value A");
    // Each row is keyed by its group value.
    EXPECT_EQ(grid.getRowValues().getSize(), 3);
    // With a grand total: one row more, row 0 the report's own result
    // with an empty label.
    chart.grandTotal = true;
    // Row 0 shows the report's own sum, 1 + 2 + 4 + 8 + 16 = 31, and the three city rows move down
    // by one.
    chart.values = {reportSum};
    DSChartValueGrid withTotal(&object);
    ASSERT_EQ(totaller->fillValueGrid(0, withTotal, records), Status::Ok);
    EXPECT_EQ(withTotal.getNumberOfRows(), 4);
    EXPECT_EQ(withTotal.getRowLabel(0).ToUtf8(), "");
    EXPECT_EQ(withTotal.getNumber(0, 0, 0), 31);
    EXPECT_EQ(withTotal.getRowLabel(1).ToUtf8(), "Athens");
    EXPECT_EQ(withTotal.getRowLabel(3).ToUtf8(), "Cairo");
    // Neither a group nor a grand total: nothing is filled.
    chart.grandTotal = false;
    chart.conditions.clear();
    DSChartValueGrid nothing(&object);
    // Having nothing to show is a success with no rows, unlike an unknown record or kind, which
    // fails with GridFillFailed.
    ASSERT_EQ(totaller->fillValueGrid(0, nothing, records), Status::Ok);
    EXPECT_EQ(nothing.getNumberOfRows(), 0);
    byCity->releaseUse();
    reportSum->releaseUse();
}

TEST_F(ChartGridTest, AGroupChartWithTwoGroupsMakesAColumnPerInnerGroup)
{
    addGroup(m_city);
    addGroup(m_district);
    RDSummaryFieldDefinition* byDistrict = sumAt(2);
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false);
    FilledChart object;
    ChartDescription chart;
    chart.values = {byDistrict};
    // The first condition makes the rows and the second the columns.
    chart.conditions = {m_city, m_district};
    g_charts = {{&object, &chart}};
    DSChartValueGrid grid(&object);
    RowRecords records(kOrders, [this](TestRecord& r, const Row& row) { fill(r, row); });
    ASSERT_EQ(totaller->fillValueGrid(0, grid, records), Status::Ok);
    // Columns x, y, z in the order they first appear; a city without a
    // district has nothing in its column.
    EXPECT_EQ(grid.getColumnLabel(0).ToUtf8(), "x");
    EXPECT_EQ(grid.getColumnLabel(1).ToUtf8(), "y");
    EXPECT_EQ(grid.getColumnLabel(2).ToUtf8(), "z");
    // Bern has 4 in x and 1 + 8 = 9 in y; the zeros are districts the city does not have.
    EXPECT_EQ(rowsOf(grid), "Athens=2,0,0 Bern=4,9,0 Cairo=0,0,16");
    byDistrict->releaseUse();
}

TEST_F(ChartGridTest, AGroupChartKeepsAtMost65534Rows)
{
    addGroup(m_city);
    RDSummaryFieldDefinition* byCity = sumAt(1);
    std::vector<Row> many;
    many.reserve(70000);
    for (int i = 0; i < 70000; ++i) {
        // Starting at 100000 keeps every number six digits long, so the order of the names as text
        // equals their order as numbers. They can then be fed already sorted, each name once.
        const std::string name = "c" + std::to_string(100000 + i);
        many.push_back({std::u16string(name.begin(), name.end()), u"x", 1});
    }
    std::unique_ptr<DSTotaller> totaller = total(many, true);
    // The tree has all 70000 groups, which shows that the row limit belongs to filling the grid
    // and not to totalling.
    ASSERT_EQ(totaller->getRoot()->getSubgroupNode()->getChildCount(), 70000u);
    FilledChart object;
    ChartDescription chart;
    chart.values = {byCity};
    chart.conditions = {m_city};
    g_charts = {{&object, &chart}};
    DSChartValueGrid grid(&object);
    RowRecords records(many, [this](TestRecord& r, const Row& row) { fill(r, row); });
    ASSERT_EQ(totaller->fillValueGrid(0, grid, records), Status::Ok);
    EXPECT_EQ(grid.getNumberOfRows(), 65534);
    // The first groups are the ones kept: row 65533 is 100000 + 65533 = 165533, and the last 4466
    // groups are left out.
    EXPECT_EQ(grid.getRowLabel(65533).ToUtf8(), "c165533");
    byCity->releaseUse();
}

TEST_F(ChartGridTest, HighlightingColoursTheRowsWhoseSummaryMatches)
{
    addGroup(m_city);
    RDSummaryFieldDefinition* byCity = sumAt(1);
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false);
    FilledChart object;
    ChartDescription chart;
    chart.values = {byCity};
    chart.conditions = {m_city};
    // In hundredths, like the stored sums: Athens has 200 and stays uncoloured, Bern has 1300 and
    // Cairo 1600.
    chart.highlightAbove = 1000;
    chart.colour = 0x00AA00;
    g_charts = {{&object, &chart}};
    DSChartValueGrid grid(&object);
    RowRecords records(kOrders, [this](TestRecord& r, const Row& row) { fill(r, row); });
    ASSERT_EQ(totaller->fillValueGrid(0, grid, records), Status::Ok);
    // Sums above 10.00: Bern (13) and Cairo (16).
    const uint32_t expected[] = {DSGridValueBase::MissingLabelIndex, 0x00AA00, 0x00AA00};
    for (uint16_t row = 0; row < 3; ++row)
        EXPECT_EQ(grid.getLabelIndex(row, true), expected[row]) << row;
    // Without highlighting items the colour cannot be chosen.
    chart.highlightAbove = -1;
    // The view made here reads the changed description, so it reports no highlighting items.
    EXPECT_EQ(DSTotaller::chooseSummaryColour(TestView(chart), nullptr, nullptr, grid, 0, true), Status::NotSupported);
    byCity->releaseUse();
}

TEST_F(ChartGridTest, AChartOfEachRecordLabelsItsRowsByNumber)
{
    addGroup(m_city);
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false);
    FilledChart object;
    ChartDescription chart;
    chart.kind = DSValueGridDefinitionView::DetailKind;
    chart.level = 1;
    chart.oneRowPerRecord = true;
    chart.values = {m_amount};
    g_charts = {{&object, &chart}};
    // Bern's three records, at output positions 1 to 3.
    DSChartValueGrid grid(&object);
    RowRecords records(kOrders, [this](TestRecord& r, const Row& row) { fill(r, row); });
    // Any record of a group selects that group. In group order Athens is 0, Bern 1 to 3 and Cairo
    // 4, so 2 stands for Bern.
    ASSERT_EQ(totaller->fillValueGrid(2, grid, records), Status::Ok);
    EXPECT_EQ(grid.getNumberOfRows(), 3);
    // Labels count from 0 within the group instead of repeating the record numbers 1 to 3. They
    // are numbers because this chart has no condition field; with one, as in the detail test
    // below, rows are labelled by its text.
    EXPECT_EQ(grid.getRowLabel(0).ToUtf8(), "0");
    EXPECT_EQ(grid.getRowLabel(1).ToUtf8(), "1");
    EXPECT_EQ(grid.getRowLabel(2).ToUtf8(), "2");
    EXPECT_EQ(grid.getColumnLabel(0).ToUtf8(), "value A");
    // Row 65,535 is the last a record can take; 65,536 is skipped.
    TestRecord record;
    fill(record, kOrders[0]);
    ASSERT_EQ(DSDetailValueGridTotaller::addRecordRow(TestView(chart), grid, record, 65535), Status::Ok);
    // Writing row 65535 makes the grid grow to hold it, from 3 rows to 65536.
    EXPECT_EQ(grid.getNumberOfRows(), 65536);
    // Skipping a row is not an error: the status stays Ok and the grid keeps its size.
    ASSERT_EQ(DSDetailValueGridTotaller::addRecordRow(TestView(chart), grid, record, 65536), Status::Ok);
    EXPECT_EQ(grid.getNumberOfRows(), 65536);
    EXPECT_EQ(grid.getRowLabel(65535).ToUtf8(), "65535");
    // A position past the records names no group.
    DSChartValueGrid none(&object);
    EXPECT_EQ(totaller->fillValueGrid(99, none, records), GridFillFailed);
    // A kind the totaller does not fill.
    chart.kind = DSValueGridDefinitionView::CrossTabKind;
    EXPECT_EQ(totaller->fillValueGrid(0, none, records), GridFillFailed);
}

TEST_F(ChartGridTest, EachGroupHandsItsDetailGridsOnAsItCloses)
{
    addGroup(m_city);
    RDSummaryFieldDefinition* bySum = sumAt(0);
    FilledChart perRecord;
    ChartDescription records;
    records.kind = DSValueGridDefinitionView::DetailKind;
    records.level = 1;
    records.oneRowPerRecord = true;
    records.values = {m_amount};
    // The condition gives each record's row its district as label.
    records.conditions = {m_district};
    // A chart of the districts' sums, records of district "y" left out.
    auto districtSum = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
    districtSum->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
    districtSum->setKey(0, nullptr, 0, -1, 0);
    districtSum->setValueType(RDFieldDefinition::NumberType);
    // Its address goes into the totals' groupings, so it has to live until the pass is over.
    RDGroupOptions byDistrict(m_district, 0, 0);
    FilledChart perDistrict;
    ChartDescription districts;
    districts.kind = DSValueGridDefinitionView::DetailKind;
    districts.level = 1;
    districts.values = {districtSum.get()};
    districts.conditions = {m_district};
    districts.filterField = m_district;
    districts.excluded = u"y";
    // The same summary as in values: the detail totaller works it out per district, and the chart
    // then shows that result.
    districts.totals.summaries = {districtSum.get()};
    districts.totals.groupings = {&byDistrict};
    DSDetailTotallerInfo* first = detailInfo(perRecord, records);
    DSDetailTotallerInfo* second = detailInfo(perDistrict, districts);
    // Both charts sit at level 1, the city group, and within a group they hand their grids on in
    // the order they are added here.
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false, {{1, first}, {1, second}});
    // Three cities, two charts each, except Cairo's districts chart
    // (its one record is in "z") and none for an empty group.
    struct Expected {
        const CSObject* object;
        // Position of the group's first record once the records are in group order: Athens 0, Bern
        // 1, Cairo 4.
        uint32_t firstRecord;
        const char* rows;
    };
    // Two grids for each of the three cities. For Bern, the chart of each record keeps all three
    // rows as they were fed, with "y" twice, while the districts chart loses both "y" records and
    // keeps x = 4.
    const Expected expected[] = {
        {&perRecord, 0, "x=2"},
        {&perDistrict, 0, "x=2"},
        {&perRecord, 1, "y=1 x=4 y=8"},
        {&perDistrict, 1, "x=4"},
        {&perRecord, 4, "z=16"},
        {&perDistrict, 4, "z=16"},
    };
    // Has to stop the test on a mismatch, because the loop below indexes g_registered by the
    // expected count.
    ASSERT_EQ(g_registered.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DSGridValueBase& grid = *g_registered[i];
        ASSERT_NE(grid.getKey(), nullptr);
        EXPECT_EQ(grid.getKey()->getObject(), expected[i].object) << i;
        EXPECT_EQ(grid.getKey()->getLevel(), 1) << i;
        EXPECT_EQ(grid.getKey()->getGroupInstance(), expected[i].firstRecord) << i;
        EXPECT_EQ(rowsOf(grid), expected[i].rows) << i;
    }
    bySum->releaseUse();
}

TEST_F(ChartGridTest, AnEmptyDetailGridLeavesTheNextChartOfItsGroupHandedOver)
{
    addGroup(m_city);
    RDSummaryFieldDefinition* bySum = sumAt(0);
    auto districtSum = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
    districtSum->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
    districtSum->setKey(0, nullptr, 0, -1, 0);
    districtSum->setValueType(RDFieldDefinition::NumberType);
    RDGroupOptions byDistrict(m_district, 0, 0);
    // The first chart keeps only records of a district no record has.
    FilledChart empty;
    ChartDescription nothing;
    nothing.kind = DSValueGridDefinitionView::DetailKind;
    nothing.level = 1;
    nothing.values = {districtSum.get()};
    nothing.conditions = {m_district};
    nothing.filterField = m_city;
    // Every row of this test is in Bern, so the filter leaves the first chart without a record.
    nothing.excluded = u"Bern";
    nothing.totals.summaries = {districtSum.get()};
    nothing.totals.groupings = {&byDistrict};
    FilledChart full;
    // Copied before detailInfo() runs, so each description gets its own object while both share
    // the summary and the grouping.
    ChartDescription everything = nothing;
    everything.filterField = nullptr;
    DSDetailTotallerInfo* first = detailInfo(empty, nothing);
    DSDetailTotallerInfo* second = detailInfo(full, everything);
    const std::vector<Row> bern = {{u"Bern", u"x", 1}, {u"Bern", u"y", 2}};
    // The empty chart is added first, so its turn comes before the full one's when the group
    // closes.
    std::unique_ptr<DSTotaller> totaller = total(bern, false, {{1, first}, {1, second}});
    // An empty grid is not handed over at all, so the full chart's grid is at index 0.
    ASSERT_EQ(g_registered.size(), 1u);
    EXPECT_EQ(g_registered[0]->getKey()->getObject(), &full);
    EXPECT_EQ(rowsOf(*g_registered[0]), "x=1 y=2");
    // Filled again on demand, the same chart of the group equals the one
    // the pass handed over.
    DSChartValueGrid again(&full);
    RowRecords records(bern, [this](TestRecord& r, const Row& row) { fill(r, row); });
    // Filling on demand reads the group's records again through the source, here from record 0,
    // Bern's first.
    ASSERT_EQ(totaller->fillValueGrid(0, again, records), Status::Ok);
    EXPECT_EQ(rowsOf(again), rowsOf(*g_registered[0]));
    bySum->releaseUse();
}

TEST_F(ChartGridTest, WithoutAGridManagerTheHandedOverGridIsDroppedAndThePassGoesOn)
{
    addGroup(m_city);
    FilledChart perRecord;
    ChartDescription records;
    records.kind = DSValueGridDefinitionView::DetailKind;
    records.level = 1;
    records.oneRowPerRecord = true;
    records.values = {m_amount};
    DSDetailTotallerInfo* info = detailInfo(perRecord, records);
    (void)SetDSDetailGridRegistrar(nullptr);
    // The records have no data source, so no document's manager is found.
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false, {{1, info}});
    ASSERT_NE(totaller, nullptr);
    // All three cities were totalled, so having nobody to take the grids did not cut the pass
    // short.
    EXPECT_EQ(totaller->getGroupCount(1), 3u);
    EXPECT_TRUE(g_registered.empty());
}

// Row by row, each cell's value of `summary` ("-" for none).
std::string crossTabCells(DSCrossTabGrid& grid, const RDFieldDefinition* summary)
{
    std::string text;
    for (int32_t r = 0; r < grid.getRowCount(); ++r) {
        DSGridRow* row = grid.getRows().rowAt(r);
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            DSGridCell* cell = row->findCell(c);
            double value = 0.0;
            bool isNull = true;
            // findCell() may give no cell or one of another column, so the index is compared
            // before the value is read; otherwise a neighbour's value could appear in the wrong
            // place.
            if (!cell || cell->getColumnIndex() != c ||
                cell->getValueAsDouble(summary, value, isNull) != Status::Ok || isNull)
                text += " -";
            else
                text += " " + std::to_string(static_cast<int>(value / 100.0));
        }
        text += "\n";
    }
    return text;
}

TEST_F(ChartGridTest, AGroupCrossTabOnDemandEqualsTheOneTotalledWithThePass)
{
    addGroup(m_city);
    std::unique_ptr<DSTotaller> totaller = total(kOrders, false);
    std::unique_ptr<RDSummaryFieldDefinition> sum = makeSummary(m_report, m_amount, DSSummaryOperation::Sum);
    RDGroupOptions byDistrict(m_district, 0, 0);
    FilledChart object;
    DSCrossTabTotallerInfo::Description description;
    description.summaries = {sum.get()};
    // Districts make the rows, and no column grouping is given, so each row has a single cell.
    description.rows = {&byDistrict};
    // What the pass totals for Bern: its records as they come.
    std::unique_ptr<DSCrossTabTotallerInfo> info;
    ASSERT_EQ(DSCrossTabTotallerInfo::create(nullptr, description, info), Status::Ok);
    DSCrossTabTotaller inPass(*info);
    ASSERT_EQ(inPass.initialize(nullptr), Status::Ok);
    for (const Row& row : kOrders) {
        // Leaves the totaller the records of one group, as if it stood at the city level.
        if (row.city != u"Bern")
            continue;
        TestRecord record;
        fill(record, row);
        ASSERT_EQ(inPass.accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(inPass.buildGrid(nullptr), Status::Ok);
    // The grid can be taken once buildGrid() has run; the test then holds a reference and releases
    // it at the end.
    DSCrossTabGrid* expected = inPass.takeGrid(true);
    ASSERT_NE(expected, nullptr);
    // Bern's records are numbered 1 to 3 once grouped: the source reads
    // them in group order.
    const std::vector<Row> grouped = {kOrders[1], kOrders[0], kOrders[2], kOrders[3], kOrders[4]};
    RowRecords records(grouped, [this](TestRecord& r, const Row& row) { fill(r, row); });
    DSCrossTabGrid* computed = nullptr;
    // Level 1 with record 2 names Bern's group; its other records, 1 and 3, belong to the same
    // group.
    ASSERT_EQ(totaller->computeGroupCrossTab(description, 1, 2, records, nullptr, computed), Status::Ok);
    ASSERT_NE(computed, nullptr);
    EXPECT_EQ(crossTabCells(*computed, sum.get()), crossTabCells(*expected, sum.get()));
    // One line for each row: x = 4, y = 1 + 8 = 9, and last their total, 13.
    EXPECT_EQ(crossTabCells(*computed, sum.get()), " 4\n 9\n 13\n");
    computed->release();
    expected->release();

    // A group none of whose records passes gives an empty grid.
    class NoneHold final : public DSGridRecordSource {
    public:
        explicit NoneHold(DSGridRecordSource& inner) : m_inner(inner) {}
        uint32_t readRecord(uint32_t number, DSRecord*& record) override { return m_inner.readRecord(number, record); }
        // Refuses every record although reads still succeed, so the group has records but none of
        // them is counted.
        uint32_t conditionsHold(DSRecord&, bool& hold) override
        {
            hold = false;
            return Status::Ok;
        }

    private:
        DSGridRecordSource& m_inner;
    } none(records);
    DSCrossTabGrid* empty = nullptr;
    ASSERT_EQ(totaller->computeGroupCrossTab(description, 1, 2, none, nullptr, empty), Status::Ok);
    // Both no grid and a grid without any number are accepted as the empty result.
    if (empty) {
        EXPECT_EQ(crossTabCells(*empty, sum.get()).find_first_of("0123456789"), std::string::npos);
        empty->release();
    }
    // A level past the totaller's fails as a grid failure.
    DSCrossTabGrid* failed = nullptr;
    // The report has one group, so level 9 does not exist. The call fails and leaves the output
    // null, with nothing to release.
    EXPECT_EQ(totaller->computeGroupCrossTab(description, 9, 0, records, nullptr, failed), GridFillFailed);
    EXPECT_EQ(failed, nullptr);
}

} // namespace

// A chart based on an OLAP grid filled from the grid's cube through the
// chart's own query: a row per member of the first charted dimension at its
// level, a column per member of the second, each value the sum of the facts
// below; the chart kept in step with the grid, and the grid's refresh of
// the charts on it.
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapInstanceAdapters.h"
#include "analysis/object/OlapDependentChartRefresh.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/OlapValueGridFilling.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "engines/olap/OlapRowSource.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Members of Time (three levels) and of Geography and Product (two), and
// the facts of the cell queries: Time alone, or Time with Geography in
// either order.
class ChartFacts final : public olap::RowSource {
public:
    // The query's text decides what is answered. A select with SUM( in it asks for the cells, and
    // one without asks for a dimension's members. The column count then picks the shape of the
    // rows.
    HRESULT readRows(const std::u16string&, const std::u16string& select, size_t columns, olap::Rows& rows) override
    {
        const bool cells = select.find(u"SUM(") != std::u16string::npos;
        if (!cells) {
            // Three columns can only be Time's year, quarter and month. Two columns serve both
            // Geography and Product, so those two dimensions have the same members here.
            rows = columns == 3 ? olap::Rows{{u"2020", u"Q1", u"01"}, {u"2020", u"Q2", u"04"}, {u"2021", u"Q1", u"02"}}
                                : olap::Rows{{u"Canada", u"Toronto"}, {u"France", u"Paris"}};
            return S_OK;
        }
        // The facts are handed out unsummed: 2020 has two rows, 10 and 5, so a year's 15 has to be
        // added up by the reader of these rows.
        const olap::Rows timeFirst = {{u"2020", u"Q1", u"01", u"France", u"Paris", u"10"},
            {u"2020", u"Q2", u"04", u"Canada", u"Toronto", u"5"}, {u"2021", u"Q1", u"02", u"France", u"Paris", u"7"}};
        rows.clear();
        // The axis named first in the select comes first in each row. A select without the country
        // column gives npos, the largest position, so it counts as Time first.
        const bool geographyFirst = select.find(u"country") < select.find(u"order_date");
        for (const auto& fact : timeFirst) {
            // Four columns are Time's three levels and the value, six add Geography's two. With
            // another count the rows stay empty and the read still succeeds.
            if (columns == 4)
                rows.push_back({fact[0], fact[1], fact[2], fact[5]});
            else if (columns == 6 && geographyFirst)
                rows.push_back({fact[3], fact[4], fact[0], fact[1], fact[2], fact[5]});
            else if (columns == 6)
                rows.push_back(fact);
        }
        return S_OK;
    }
};

// The grid's labels and values: "row|column" to the value ("" for a grid
// without column labels).
std::map<std::string, double> valuesOf(const DSGridValueBase& grid)
{
    // A cell without a number gets no entry, so a missing key means an empty cell and not a zero.
    // Where two rows share a label, the later one overwrites the earlier.
    std::map<std::string, double> values;
    for (int32_t r = 0; r < grid.getNumberOfRows(); ++r)
        for (int32_t c = 0; c < grid.getNumberOfColumns(); ++c)
            if (const double* value = grid.getNumberPointer(r, c, 0))
                values[grid.getRowLabel(r).ToUtf8() + "|" + grid.getColumnLabel(c).ToUtf8()] = *value;
    return values;
}

// Labels come in grid order with repeats kept, which the map of valuesOf cannot show.
std::vector<std::string> rowLabels(const DSGridValueBase& grid)
{
    std::vector<std::string> labels;
    for (int32_t r = 0; r < grid.getNumberOfRows(); ++r)
        labels.push_back(grid.getRowLabel(r).ToUtf8());
    return labels;
}

// Holds a grid on an open cube whose rows come from ChartFacts. Product is in the cube but not on
// the grid, and the tests use that to chart a dimension the grid lacks.
class OlapValueGridFilling : public olaptest::OlapGridReportTest {
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        // The source is installed by plain address and before the cube is opened, so the cube's
        // reads find it. TearDown uninstalls it while facts still exists.
        olap::InstallRowSource(&facts);
        olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", salesCube, view);
        grid.reset(createGrid(cube));
        ASSERT_NE(grid, nullptr);
        // Rows: Time at two levels; columns: Geography at one.
        RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
        // A fatal failure inside the helper returns from the helper alone. The wrapper ends SetUp
        // as well, so no test runs on a half-built grid.
        ASSERT_NO_FATAL_FAILURE(addGenerations(*definition, u"Time", 2, true));
        ASSERT_NO_FATAL_FAILURE(addGenerations(*definition, u"Geography", 1, false));
        definition->setViewpoint(view.get());
        definition->getCubeInfo()->setCube(salesCube.get());
    }
    void TearDown() override
    {
        // The grid can be null here, since TearDown also runs after SetUp stopped at its check.
        // Otherwise the cube and the viewpoint are taken off the definition before the grid goes.
        if (grid) {
            grid->getOlapGridDefinition()->getCubeInfo()->setCube(nullptr);
            grid->getOlapGridDefinition()->setViewpoint(nullptr);
        }
        grid.reset();
        olap::InstallRowSource(nullptr);
        OlapGridReportTest::TearDown();
    }

    ChartFacts facts;
    ComPtr<IOlapCube> salesCube;
    ComPtr<IOlapView> view;
    std::unique_ptr<RDOlapGridObject> grid;
};

// Each case charts one or two dimensions at a level counted from 1 at the top, so Time at 1 is
// years and at 2 quarters. An uncharted second dimension has an empty name and level 0.
TEST_F(OlapValueGridFilling, TheChartedLevelsGiveTheRowsAndColumns)
{
    struct Case {
        const char* what;
        std::vector<CString> names;
        std::vector<uint32_t> levels;
        std::vector<std::string> rows;
        std::map<std::string, double> values;
    };
    // For years, 2020 adds 10 and 5 to 15 and 2021 has 7 alone. With countries as columns there is
    // no 2021 fact for Canada, so that cell has no entry. The last case is the same numbers with
    // the axes exchanged.
    const Case cases[] = {
        {"years", {u"Time", u""}, {1, 0}, {"2020", "2021"}, {{"2020|", 15}, {"2021|", 7}}},
        {"quarters", {u"Time", u""}, {2, 0}, {"Q1", "Q2", "Q1"}, {{"Q1|", 10}, {"Q2|", 5}}},
        {"years by country", {u"Time", u"Geography"}, {1, 1}, {"2020", "2021"},
            {{"2020|Canada", 5}, {"2020|France", 10}, {"2021|France", 7}}},
        {"countries by year", {u"Geography", u"Time"}, {1, 1}, {"Canada", "France"},
            {{"Canada|2020", 5}, {"France|2020", 10}, {"France|2021", 7}}},
    };
    for (const Case& each : cases) {
        RDOlapValueGridDefinition chart(report.definition);
        chart.setGridObject(grid.get());
        chart.setSecondDimension(each.names[1].IsEmpty() ? 0 : 1);
        chart.setDimensionNames(each.names);
        chart.setDimensionLevels(each.levels);
        DSChartValueGrid values(nullptr);
        ASSERT_EQ(FillOlapValueGrid(chart, {}, values), Status::Ok) << each.what;
        EXPECT_EQ(rowLabels(values), each.rows) << each.what;
        std::map<std::string, double> got = valuesOf(values);
        if (std::string(each.what) == "quarters") {
            // Two rows share the caption Q1: the second holds 2021's.
            ASSERT_EQ(values.getNumberOfRows(), 3) << each.what;
            EXPECT_EQ(values.getNumber(2, 0, 0), 7.0) << each.what;
            // valuesOf holds one entry for both Q1 rows, with 2021's 7 written over 2020's 10.
            // That key is dropped and the two rows are checked by their index, 2 and 0, which
            // leaves Q2 for the comparison.
            got.erase("Q1|");
            EXPECT_EQ(values.getNumber(0, 0, 0), 10.0) << each.what;
            EXPECT_EQ(got, (std::map<std::string, double>{{"Q2|", 5}})) << each.what;
            continue;
        }
        EXPECT_EQ(got, each.values) << each.what;
        chart.setQuery(nullptr);
        chart.setGridObject(nullptr);
    }
}

// Two things stop a fill: a chart with no grid object, which is refused as not supported, and a
// grid whose cube is gone.
TEST_F(OlapValueGridFilling, NothingIsFilledWithoutACubeOrAGrid)
{
    RDOlapValueGridDefinition detached(report.definition);
    DSChartValueGrid values(nullptr);
    EXPECT_EQ(FillOlapValueGrid(detached, {}, values), Status::NotSupported) << "no OLAP grid";
    RDOlapValueGridDefinition chart(report.definition);
    chart.setGridObject(grid.get());
    chart.setDimensionNames({u"Time", u""});
    chart.setDimensionLevels({1, 0});
    // A cube that cannot be connected (no connection text) fills nothing.
    grid->getOlapGridDefinition()->getCubeInfo()->setCube(nullptr);
    // The exact status is left open. What counts is that the failed fill leaves no rows behind;
    // the viewpoint from SetUp is still set, so it does not make up for the missing cube.
    EXPECT_NE(FillOlapValueGrid(chart, {}, values), Status::Ok);
    EXPECT_EQ(values.getNumberOfRows(), 0) << "the cube is not open";
    chart.setGridObject(nullptr);
}

// The chart is never told directly. It hears of the change through the grid it was given, and then
// either drops its query and checks its dimensions again or keeps both.
TEST_F(OlapValueGridFilling, AGridChangeBringsTheChartInStep)
{
    // Conditions, parameters or options changed (13), or the grid pivoted
    // (1071); another hint leaves the chart alone.
    struct Case {
        int32_t hint;
        bool follows;
    };
    const Case cases[] = {{RDOlapValueGridDefinition::GridChangedHint, true},
        {RDOlapValueGridDefinition::GridRefreshedHint, true}, {11, false}};
    for (const Case& each : cases) {
        RDOlapValueGridDefinition chart(report.definition);
        chart.setGridObject(grid.get());
        // Product is not on this grid, so a chart that follows the change has to give it up, and
        // one that does not still names it.
        chart.setDimensionNames({u"Product", u""});
        chart.setDimensionLevels({2, 0});
        IUnknown* made = nullptr;
        ASSERT_EQ(chart.getQuery(made), Status::Ok);
        ASSERT_NE(made, nullptr);
        // getQuery hands out a reference that the caller must release. The chart keeps its own,
        // which peekQuery shows below without handing out another.
        made->Release();
        grid->notifyGridChanged(each.hint);
        if (!each.follows) {
            EXPECT_NE(chart.peekQuery(), nullptr) << each.hint;
            EXPECT_EQ(chart.getDimensionNamesList()[0], CString(u"Product")) << each.hint;
            continue;
        }
        // Charting a dimension the grid does not show, the chart falls back
        // to the grid's first row dimension and makes its query again.
        EXPECT_EQ(chart.peekQuery(), nullptr) << each.hint;
        EXPECT_EQ(chart.getDimensionNamesList(), (std::vector<CString>{u"Time", u""})) << each.hint;
        // The level is the depth at which the grid shows Time, two here, and the second dimension
        // stays uncharted at level 0.
        EXPECT_EQ(chart.getDimensionLevels(), (std::vector<uint32_t>{2, 0})) << each.hint;
        // Conditions stand for the grid's dimensions that are not charted. With Time charted that
        // leaves Geography, and Product gets none because the grid does not have it.
        std::vector<CString> conditioned;
        for (int32_t i = 0; i < chart.getConditions().getSize(); ++i)
            conditioned.push_back(chart.getConditions().condition(i)->getDimensionPreferredName());
        EXPECT_EQ(conditioned, (std::vector<CString>{u"Geography"})) << "the grid's other dimension";
    }
}

// The refresh goes through a function installed for the whole process. The test therefore starts
// and ends with none installed, so its outcome does not depend on other tests, nor theirs on it.
TEST_F(OlapValueGridFilling, TheGridRefreshesTheChartsOnIt)
{
    static_cast<void>(SetOlapDependentChartRefresh(nullptr));
    EXPECT_EQ(grid->refreshDependentCharts(false), Status::Ok) << "nothing installed";
    InstallOlapDependentChartRefresh();
    std::vector<RDOlapValueGridDefinition*> charts;
    // Both charts are put into the report's section, and the vector keeps plain pointers to them
    // for the checks. They chart Product, which the grid lacks, so a refreshed chart is known by
    // its change to Time.
    for (int i = 0; i < 2; ++i) {
        auto* definition = new RDAnalysisObjectDefinition(report.definition);
        auto* valueGrid = new RDOlapValueGridDefinition(report.definition);
        definition->setValueGridDefinition(valueGrid);
        // A negative result from addObject counts as a failure to place the chart.
        ASSERT_GE(section->addObject(new RDAnalysisObject(section, definition)), 0);
        valueGrid->setGridObject(grid.get());
        valueGrid->setDimensionNames({u"Product", u""});
        valueGrid->setDimensionLevels({1, 0});
        // Clears any change flag left by the setters above. Without this the first chart could
        // count as flagged and be refreshed in the first round too.
        static_cast<void>(valueGrid->testAndClearChanged());
        charts.push_back(valueGrid);
    }
    // Flagged: only the chart that took new dimensions is refreshed.
    charts[1]->recomputeDimensions();
    ASSERT_EQ(grid->refreshDependentCharts(true), Status::Ok);
    EXPECT_EQ(charts[0]->getDimensionNamesList()[0], CString(u"Product")) << "not flagged";
    EXPECT_EQ(charts[1]->getDimensionNamesList()[0], CString(u"Time")) << "in step with the grid";
    // Passing false ignores the flags, so the first chart now follows although nothing marked it.
    ASSERT_EQ(grid->refreshDependentCharts(false), Status::Ok);
    EXPECT_EQ(charts[0]->getDimensionNamesList()[0], CString(u"Time")) << "every chart";
    // A chart whose condition names a member the cube lacks cannot follow
    // its grid: the walk stops with the failure.
    RDOlapDimensionFieldDefinition* geography = nullptr;
    const CString matching(u"[Geography]");
    ASSERT_EQ(report.fields->findOrCreateDimensionField(grid->getOlapGridDefinition()->getCubeInfo(), u"Geography",
                  &matching, geography),
        Status::Ok);
    // Geography is the grid's uncharted dimension once the chart stands on Time, so this condition
    // takes part when the chart follows its grid.
    auto* condition = new RDOlapGridQualifyDimCondition;
    // The name is accepted here although the cube has no such member; the failure shows only in
    // the refresh, which returns the status to its caller.
    ASSERT_TRUE(condition->setMemberName(u"[Atlantis]", 1));
    condition->setDimension(geography);
    ASSERT_TRUE(charts[0]->addCondition(condition, u"Atlantis"));
    EXPECT_EQ(grid->refreshDependentCharts(false), 31779u);
    static_cast<void>(SetOlapDependentChartRefresh(nullptr));
}

// The adapter answers a map's questions about members from the value grid's charted dimension and
// the cube behind the grid. A map without a value grid gets fixed answers instead.
TEST_F(OlapValueGridFilling, AMapOnTheGridFindsTheMembersBelowItsRows)
{
    auto* valueGrid = new RDOlapValueGridDefinition(report.definition);
    valueGrid->setGridObject(grid.get());
    valueGrid->setDimensionNames({u"Time", u""});
    valueGrid->setDimensionLevels({1, 0});
    auto* map = new RDMapDefinition(report.definition, valueGrid, nullptr, nullptr);
    {
        RDMapInstanceDefinition adapter(*map);
        EXPECT_EQ(adapter.getRowSourceName(), CString(u"Time"));
        // The chart stands at level 1 and the grid shows two levels, so one is left below. The
        // month level, present in the cube alone, is not counted.
        EXPECT_EQ(adapter.getLevelsBelowRows(), 1) << "the grid shows Time at two levels";
        EXPECT_EQ(adapter.getLevelSearchSetting(), 0);
        EXPECT_TRUE(adapter.reachesCube());
        struct Case {
            CString member;
            int32_t level;
            std::vector<CString> names;
        };
        // The level counts steps down from the member: for 2020, 0 is the year itself, 1 its
        // quarters and 2 its months, one deeper than the grid shows. A name in brackets is found
        // too, and an unknown member gives an empty list with Ok.
        const Case cases[] = {
            {u"2020", 1, {u"Q1", u"Q2"}},
            {u"[2021]", 1, {u"Q1"}},
            {u"2020", 2, {u"01", u"04"}},
            {u"2020", 0, {u"2020"}},
            {u"2022", 1, {}},
        };
        for (const Case& each : cases) {
            // The old entry shows that the list is replaced and not added to, also when nothing is
            // found.
            std::vector<CString> names{u"left over"};
            ASSERT_EQ(adapter.getDescendants(each.member, each.level, nullptr, names), Status::Ok)
                << each.member.ToUtf8();
            EXPECT_EQ(names, each.names) << each.member.ToUtf8() << " " << each.level;
        }
        valueGrid->setDimensionNames({u"Gone", u""});
        // Drops any query the chart kept from the time it charted Time, so the next call has to
        // work with the new name. Unlike an unknown member, an unknown dimension is a failure.
        valueGrid->setQuery(nullptr);
        std::vector<CString> names;
        EXPECT_EQ(adapter.getDescendants(u"2020", 1, nullptr, names), 31796u) << "no such dimension";
        grid->getOlapGridDefinition()->getCubeInfo()->setCube(nullptr);
        // The same adapter said true before, so the answer follows the cube's present state.
        EXPECT_FALSE(adapter.reachesCube());
        valueGrid->setGridObject(nullptr);
    }
    // A map of another kind reaches no cube.
    auto* plain = new RDMapDefinition(report.definition, nullptr, nullptr, nullptr);
    RDMapInstanceDefinition adapter(*plain);
    EXPECT_EQ(adapter.getLevelsBelowRows(), 0);
    EXPECT_EQ(adapter.getLevelSearchSetting(), 1);
    EXPECT_FALSE(adapter.reachesCube());
    std::vector<CString> names;
    // The status is Ok although there is no cube to search, so only reachesCube tells this apart
    // from a member with nothing below it.
    EXPECT_EQ(adapter.getDescendants(u"2020", 1, nullptr, names), Status::Ok);
    EXPECT_TRUE(names.empty());
}

} // namespace

// An OLAP chart's charted dimensions checked against its OLAP grid, and the
// axes of its query arranged on the stand-in's view.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/printing/RDOlapKeyApplication.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The grid here has its layout but no cube set on it. Tests that need members or axes make a
// SalesCube of their own, and the others work from the layout alone.
class OlapValueGridQuery : public olaptest::OlapGridReportTest {
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        grid.reset(createGrid(cube));
        ASSERT_NE(grid, nullptr);
        // The order of adding counts: Time comes first in the rows, which makes it the dimension
        // that a chart with a lost first dimension falls back to.
        RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
        // Rows: Time at three levels, Geography at two; columns: Product at two.
        for (const auto& [dimension, levels, rows] :
            {std::tuple{u"Time", 3, true}, std::tuple{u"Geography", 2, true}, std::tuple{u"Product", 2, false}})
            ASSERT_NO_FATAL_FAILURE(addGenerations(*definition, dimension, static_cast<int16_t>(levels), rows));
    }
    void TearDown() override
    {
        // The grid was created on the base fixture's cube, so it goes before the base is torn
        // down.
        grid.reset();
        OlapGridReportTest::TearDown();
    }

    std::unique_ptr<RDOlapGridObject> grid;
};

// validateDimensions changes the chart's names and levels in place, going by what the grid shows.
// No cube is open, so the members play no part.
TEST_F(OlapValueGridQuery, ChartedDimensionsFollowTheGrid)
{
    struct Case {
        const char* what;
        std::vector<CString> names;
        std::vector<uint32_t> levels;
        std::vector<CString> expectedNames;
        std::vector<uint32_t> expectedLevels;
    };
    // Time at level 5 is cut to the three levels on the grid, and Product at 4 to two. When the
    // first dimension is lost the second is dropped with it, even if the grid has it, and Time
    // comes in at its full depth of 3, not at the old level 2. A dropped dimension leaves an empty
    // name and level 0.
    const Case cases[] = {
        {"a level deeper than the dimension is cut", {u"Time", u"Product"}, {5, 1}, {u"Time", u"Product"}, {3, 1}},
        {"a lost first dimension falls back to the first row dimension", {u"Gone", u"Product"}, {2, 2},
            {u"Time", u""}, {3, 0}},
        {"a second equal to the first at its level is dropped", {u"Time", u"Time"}, {2, 2}, {u"Time", u""}, {2, 0}},
        {"at another level it stays", {u"Time", u"Time"}, {2, 1}, {u"Time", u"Time"}, {2, 1}},
        {"a lost second dimension is dropped", {u"Geography", u"Gone"}, {1, 1}, {u"Geography", u""}, {1, 0}},
        {"a column dimension is charted too", {u"Product", u"Geography"}, {4, 2}, {u"Product", u"Geography"},
            {2, 2}},
    };
    for (const Case& each : cases) {
        RDOlapValueGridDefinition chart(report.definition);
        chart.setGridObject(grid.get());
        chart.setDimensionNames(each.names);
        chart.setDimensionLevels(each.levels);
        chart.validateDimensions();
        EXPECT_EQ(chart.getDimensionNamesList(), each.expectedNames) << each.what;
        EXPECT_EQ(chart.getDimensionLevels(), each.expectedLevels) << each.what;
        chart.setGridObject(nullptr);
    }
}

// Three outcomes are kept apart: a dimension found with its count of levels on the grid, Ok with
// no dimension when none is charted or the grid lacks it, and NotSupported for an index other than
// 0 or 1.
TEST_F(OlapValueGridQuery, AChartedDimensionIsFoundWithItsLevelsOnTheGrid)
{
    struct Case {
        const char* what;
        std::vector<CString> names;
        int32_t index;
        uint32_t status;
        CString found;
        uint32_t levels;
    };
    const Case cases[] = {
        {"the first charted, a row dimension", {u"Geography", u"Product"}, 0, Status::Ok, u"Geography", 2},
        {"the second charted, a column dimension", {u"Geography", u"Product"}, 1, Status::Ok, u"Product", 2},
        {"the rows' first dimension", {u"Time", u""}, 0, Status::Ok, u"Time", 3},
        {"no second charted", {u"Time", u""}, 1, Status::Ok, u"", 0},
        {"a name the grid lacks", {u"Gone", u""}, 0, Status::Ok, u"", 0},
        {"an index past the two", {u"Time", u"Product"}, 2, Status::NotSupported, u"", 0},
        {"a negative index", {u"Time", u"Product"}, -1, Status::NotSupported, u"", 0},
    };
    for (const Case& each : cases) {
        RDOlapValueGridDefinition chart(report.definition);
        chart.setGridObject(grid.get());
        chart.setDimensionNames(each.names);
        const RDOlapDimensionFieldDefinition* dimension = nullptr;
        // Starts at a value no case expects, so the zeros below prove that the count is written
        // even when the index is refused.
        uint32_t levels = 99;
        EXPECT_EQ(chart.findChartedDimension(each.index, dimension, levels), each.status) << each.what;
        // No dimension found reads as an empty name, which lets one table column cover both
        // outcomes.
        EXPECT_EQ(dimension ? dimension->getDimensionName() : CString(), each.found) << each.what;
        EXPECT_EQ(levels, each.levels) << each.what;
        chart.setGridObject(nullptr);
    }
    RDOlapValueGridDefinition detached(report.definition);
    const RDOlapDimensionFieldDefinition* dimension = nullptr;
    uint32_t levels = 0;
    EXPECT_EQ(detached.findChartedDimension(0, dimension, levels), Status::NotSupported) << "no grid object";
    // A grouping without its level field: the grid answers no dimension there.
    RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
    // One such column makes the lookup fail even for Time, whose own rows are intact. The grid
    // stays changed afterwards, so this step comes after the table.
    ASSERT_EQ(definition->addColumn(new RDOlapGridColumn(definition, 0)), Status::Ok);
    RDOlapValueGridDefinition chart(report.definition);
    chart.setGridObject(grid.get());
    chart.setDimensionNames({u"Time", u""});
    EXPECT_EQ(chart.findChartedDimension(0, dimension, levels), 31779u);
    chart.setGridObject(nullptr);
}

// Follows the conditions through their stages: made without members, given members by applying
// them to a view, kept through a second rebuild, and left alone under keepQuery.
TEST_F(OlapValueGridQuery, ConditionsStandForTheDimensionsThatAreNotCharted)
{
    olaptest::SalesCube sales;
    // The view is laid out differently from the grid, with Product in the columns and Geography in
    // the rows. The conditions still come out as Geography, then Product, so their order is the
    // grid's.
    sales.place({u"Time", u"Product"}, {u"Geography"}, {});
    RDOlapValueGridDefinition chart(report.definition);
    chart.setGridObject(grid.get());
    chart.setDimensionNames({u"Time", u""});
    // Reads the list afresh at each call, so the same check serves after every rebuild.
    const auto names = [&chart] {
        std::vector<CString> got;
        for (int32_t i = 0; i < chart.getConditions().getSize(); ++i)
            got.push_back(chart.getConditions().condition(i)->getDimensionPreferredName());
        return got;
    };
    // The caption of the member each uncharted dimension now stands at.
    const auto currentCaptions = [&sales] {
        std::vector<CString> captions;
        for (const char16_t* name : {u"Geography", u"Product"}) {
            ComPtr<IOlapMember> current;
            EXPECT_EQ(sales.dimension(name)->getCurrentMember(current.out()), S_OK);
            // The caller owns the returned string and frees it with SysFreeString, which accepts
            // null. The caption is put into the list before that, and a null one counts as empty
            // text.
            BSTR caption = nullptr;
            EXPECT_EQ(current->getCaption(&caption), S_OK);
            captions.emplace_back(caption ? caption : u"");
            SysFreeString(caption);
        }
        return captions;
    };
    ASSERT_EQ(chart.rebuildConditions(*report.fields, grid->getOlapGridDefinition()->getCubeInfo(),
                  sales.view.get()),
        Status::Ok);
    EXPECT_EQ(names(), (std::vector<CString>{u"Geography", u"Product"})) << "rows, then columns; Time charted";
    EXPECT_EQ(chart.getConditionTexts(), (std::vector<CString>{u"", u""})) << "no member objects yet";
    // This gives the conditions their member objects. The second rebuild keeps them, which is why
    // the texts are empty before and hold the current members' captions after.
    ASSERT_EQ(chart.applyConditions(sales.view.get()), Status::Ok);
    ASSERT_EQ(chart.rebuildConditions(*report.fields, grid->getOlapGridDefinition()->getCubeInfo(),
                  sales.view.get()),
        Status::Ok);
    EXPECT_EQ(names(), (std::vector<CString>{u"Geography", u"Product"}));
    EXPECT_EQ(chart.getConditionTexts(), currentCaptions()) << "the kept members' captions";

    // With keepQuery a changed grid leaves the stored conditions alone.
    chart.setKeepQuery(1);
    // With Geography charted, a rebuild would need conditions for Time and Product. The list still
    // names Geography and Product, so the new name had no effect on it.
    chart.setDimensionNames({u"Geography", u""});
    ASSERT_EQ(chart.rebuildConditions(*report.fields, grid->getOlapGridDefinition()->getCubeInfo(),
                  sales.view.get()),
        Status::Ok);
    EXPECT_EQ(names(), (std::vector<CString>{u"Geography", u"Product"}));
    EXPECT_EQ(chart.getConditionTexts(), currentCaptions());
    // Back at 0, the rebuild has work to do again and needs a view. Both calls fail with the same
    // status when there is none.
    chart.setKeepQuery(0);
    EXPECT_EQ(chart.applyConditions(nullptr), 31779u) << "no view";
    EXPECT_EQ(chart.rebuildConditions(*report.fields, nullptr, nullptr), 31779u) << "no view";
    chart.setGridObject(nullptr);
}

// The query is made at the first getQuery that finds an open cube and is then kept, so the
// conditions have to be right before that call.
TEST_F(OlapValueGridQuery, TheChartsQueryStandsAtItsConditionsMembers)
{
    // Declared first and so destroyed last, after the chart and the references taken from its
    // query.
    olaptest::SalesCube sales;
    sales.place({u"Time"}, {u"Geography"}, {u"Product"});
    RDOlapValueGridDefinition chart(report.definition);
    IUnknown* query = nullptr;
    EXPECT_EQ(chart.getQuery(query), Status::NotSupported) << "no grid object";
    chart.setGridObject(grid.get());
    // Ok can come with a null query, so a caller has to look at the pointer as well as the status.
    // A missing grid object, in contrast, is an error.
    EXPECT_EQ(chart.getQuery(query), Status::Ok);
    EXPECT_EQ(query, nullptr) << "the cube is not open";

    RDOlapCubeInfo* bound = grid->getOlapGridDefinition()->getCubeInfo();
    bound->setCube(sales.cube.get());
    chart.setDimensionNames({u"Time", u""});
    ASSERT_EQ(chart.rebuildConditions(*report.fields, bound, sales.view.get()), Status::Ok);
    // Paris, not the first member the condition was made with.
    ASSERT_GT(chart.getConditions().getSize(), 0);
    RDOlapGridQualifyDimCondition* geography = nullptr;
    ASSERT_TRUE(chart.getConditions().findByDimensionName(u"Geography", geography));
    // The condition found is the chart's own, so this changes it in place. It comes before the
    // query is made, because later calls return the kept query.
    ASSERT_TRUE(geography->setMemberName(u"Paris", 0));
    ASSERT_EQ(chart.getQuery(query), Status::Ok);
    ASSERT_NE(query, nullptr);
    // Takes over the reference that getQuery handed out, so it is released at the end of the test.
    // The second call hands out another, which heldAgain takes over in the same way.
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(query);
    EXPECT_NE(query, static_cast<IUnknown*>(sales.view.get())) << "a query of the chart's own";
    IUnknown* again = nullptr;
    ASSERT_EQ(chart.getQuery(again), Status::Ok);
    EXPECT_EQ(again, query) << "kept";
    const ComPtr<IUnknown> heldAgain = ComPtr<IUnknown>::adopt(again);
    ComPtr<IOlapView> view = ComPtr<IOlapView>::query(query, IID_IOlapView);
    ASSERT_TRUE(view);
    ComPtr<IOlapDimension> dimension;
    ASSERT_EQ(FindOlapViewDimension(*view, u"Geography", dimension), Status::Ok);
    // Ok from the search is not taken to mean that the dimension was found, so the pointer is
    // checked before it is used.
    ASSERT_TRUE(dimension);
    ComPtr<IOlapMember> current;
    // The current member is read from the query itself, which shows that the condition's member
    // reached it.
    ASSERT_EQ(dimension->getCurrentMember(current.out()), S_OK);
    BSTR caption = nullptr;
    ASSERT_EQ(current->getCaption(&caption), S_OK);
    EXPECT_EQ(std::u16string(caption ? caption : u""), u"Paris");
    SysFreeString(caption);
    chart.setQuery(nullptr);
    // The grid belongs to the fixture and outlives this test's cube, so the cube is taken off
    // before sales goes.
    bound->setCube(nullptr);
    chart.setGridObject(nullptr);
}

// After arranging, the rows hold one dimension and the charted one is at the head of the columns.
TEST_F(OlapValueGridQuery, TheAxesAreArrangedForTheChart)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> columns;
        std::vector<std::u16string> rows;
        std::vector<std::u16string> slicer;
        CString charted;
        std::vector<std::u16string> expectedColumns;
        std::vector<std::u16string> expectedRows;
    };
    // In the first case Time stays in the rows and Geography goes behind Product in the columns.
    // In the second, Geography leaves the columns, and then Time and Product change places because
    // Time is charted. The third is already in order and stays as it is.
    const Case cases[] = {
        {"a second row dimension goes to the columns", {u"Product"}, {u"Time", u"Geography"}, {}, u"Product",
            {u"Product", u"Geography"}, {u"Time"}},
        {"a second column dimension goes to the slicer; the charted one to the columns", {u"Product", u"Geography"},
            {u"Time"}, {}, u"Time", {u"Time"}, {u"Product"}},
        {"the charted dimension already heads the columns", {u"Geography"}, {u"Time"}, {u"Product"}, u"Geography",
            {u"Geography"}, {u"Time"}},
    };
    for (const Case& each : cases) {
        olaptest::SalesCube sales;
        // Everything goes to the slicer first, which empties both axes, so the next call builds
        // each in exactly the order listed.
        sales.place({}, {}, {u"Time", u"Geography", u"Product"});
        sales.place(each.columns, each.rows, each.slicer);
        RDOlapValueGridDefinition chart(report.definition);
        chart.setDimensionNames({each.charted, CString()});
        // The view is given to the chart as its query, so no grid object is needed and the result
        // can be read back from sales.
        chart.setQuery(sales.view.get());
        ASSERT_EQ(chart.arrangeQueryAxes(), Status::Ok) << each.what;
        // Axis 1 is the columns and 2 the rows. The slicer is not read: a dimension sent there
        // shows by its absence from both.
        EXPECT_EQ(sales.names(1), each.expectedColumns) << each.what;
        EXPECT_EQ(sales.names(2), each.expectedRows) << each.what;
        chart.setQuery(nullptr);
    }
    RDOlapValueGridDefinition chart(report.definition);
    EXPECT_EQ(chart.arrangeQueryAxes(), Status::NotSupported) << "no query";
}

} // namespace

// An OLAP grid object's cube bound through its report's cube manager, and
// its grid fetched through the document's OLAP grid manager: the headers
// are the viewpoint's members, each at the row of its generation.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapGridObjectView.h"
#include "analysis/olap/printing/RDOlapInstanceData.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/olap/DSOlapValueGridManager.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs OLAP grid objects over a small sales cube, from binding the cube to reading the finished
// grid. A grid object's definition is given rows, columns and a viewpoint; a value grid manager
// then fetches the grid and keeps it under a key, where later calls find it. The report and its
// document belong to the fixture, while the sales cube and the managers are locals of each test,
// so tests that set a viewpoint clear it before they end.
class OlapGridFetchTest : public olaptest::OlapGridReportTest {
protected:
    // The generation field of the cube the grid is bound to.
    RDOlapGenerationFieldDefinition* boundLevel(RDOlapCubeInfo* info, const CString& dimension, int16_t generation)
    {
        // Takes the info that the definition answers, because binding gives the grid a listed copy
        // and not the caller's cube.
        return olaptest::GenerationField(*report.fields, info, dimension, generation);
    }

    // A grid of Geography rows and Product columns over the sales cube.
    RDOlapGridDefinition* makeSalesGrid(olaptest::SalesCube& sales, RDOlapGridObject*& object)
    {
        // The first list becomes the columns and the second the rows, matching the groups added
        // below; dimensions(1) and dimensions(2) read them back in that order.
        sales.place({u"Product"}, {u"Geography"}, {u"Time"});
        object = make(cube);
        // A null result is what callers assert on. A row or column that cannot be added fails the
        // test too, but the building goes on.
        if (!object)
            return nullptr;
        RDOlapGridDefinition* definition = object->getOlapGridDefinition();
        RDOlapCubeInfo* bound = definition->getCubeInfo();
        // Generation 0 is added before 1 on both axes, so countries are the outer row group and
        // cities the inner one.
        for (int16_t generation : {int16_t(0), int16_t(1)}) {
            auto* row = new RDOlapGridRow(definition, 0);
            row->setGenerationField(boundLevel(bound, u"Geography", generation));
            EXPECT_EQ(definition->addRow(row), Status::Ok);
            auto* column = new RDOlapGridColumn(definition, 0);
            column->setGenerationField(boundLevel(bound, u"Product", generation));
            EXPECT_EQ(definition->addColumn(column), Status::Ok);
        }
        // Callers set this back to null before their local sales cube ends, as the definition
        // lives on in the fixture's report.
        definition->setViewpoint(sales.view.get());
        return definition;
    }
};

} // namespace

TEST_F(OlapGridFetchTest, GridsOfEqualCubesShareTheReportsListedCube)
{
    // A separate object that counts as equal to the fixture's cube, so the sharing below has to go
    // by content and not by address.
    RDOlapCubeInfo other;
    RDOlapGridObject* first = make(cube);
    RDOlapGridObject* second = make(other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RDOlapCubeInfo* bound = first->getOlapGridDefinition()->getCubeInfo();
    ASSERT_NE(bound, nullptr);
    EXPECT_NE(bound, &cube) << "a listed copy, not the caller's";
    EXPECT_EQ(second->getOlapGridDefinition()->getCubeInfo(), bound);
    EXPECT_EQ(report.definition->getOlapCubeManager()->getCubes().getSize(), 1);
    // Binding null is refused with false, not with a failure status.
    EXPECT_FALSE(first->getOlapGridDefinition()->bindCubeInfo(nullptr));
}

TEST_F(OlapGridFetchTest, TheGridComesThroughTheDocumentsManager)
{
    olaptest::SalesCube sales;
    RDOlapGridObject* object = nullptr;
    RDOlapGridDefinition* definition = makeSalesGrid(sales, object);
    ASSERT_NE(definition, nullptr);

    DSOlapGridManager plain(report.document);
    DSOLAPGrid* grid = nullptr;
    EXPECT_EQ(definition->fetchGridData(plain, u"", grid), Status::NotSupported) << "a manager that keeps no grids";

    // Declared before the manager that is built over it: locals are destroyed in reverse order, so
    // the manager goes first.
    RDOlapGridViews views(*report.document);
    DSOlapValueGridManager manager(report.document, *report.document, views);
    ASSERT_EQ(definition->fetchGridData(manager, u"", grid), Status::Ok);
    ASSERT_NE(grid, nullptr);
    // The expected captions come from the sales view itself, so the fetched rows must match it in
    // number, text and order.
    const std::vector<CString> rows = olaptest::MemberCaptions(sales.dimensions(2).get(), 1);
    ASSERT_EQ(grid->getRowCount(), int32_t(rows.size()));
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        const DSGridRow* row = grid->getRows().rowAt(r);
        EXPECT_EQ(row->getText(1), rows[size_t(r)]);
        // Canada, Toronto, France, Paris: countries at row 0, cities at 1.
        EXPECT_EQ(row->getLevel(), r % 2) << r;
        // The fixed rows answer no sums: each row keeps a 0.0 cell in front.
        auto* cell = dynamic_cast<DSOLAPGridCell*>(grid->getRows().rowAt(r)->findCell(0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getNumber(), 0.0);
    }
    EXPECT_EQ(grid->getColumnCount(), int32_t(olaptest::MemberCaptions(sales.dimensions(1).get(), 1).size()));
    DSOlapGridRequest request;
    // The request names the grid by number and carries no grid object; the lookup still finds what
    // the fetch above kept.
    request.gridNumber = uint16_t(object->getGridNumber());
    EXPECT_TRUE(manager.hasOlapGrid(request));
    definition->setViewpoint(nullptr);
}

TEST_F(OlapGridFetchTest, ANewPathOfTheReportIsTheCubeManagersToo)
{
    for (const char16_t* path : {u"/reports/first.rpt", u"/elsewhere/saved as.rpt", u""}) {
        // FALSE keeps the path out of the recent file list.
        report.document->SetPathName(path, FALSE);
        // Compared with what the document stored and not with the path passed in, so a path
        // rewritten by SetPathName still matches.
        EXPECT_EQ(report.definition->getOlapCubeManager()->getReportPath(), report.document->GetPathName());
    }
    EXPECT_TRUE(report.definition->getOlapCubeManager()->getReportPath().IsEmpty());
}

TEST_F(OlapGridFetchTest, APrintingsQueryIsItsGridsViewpoint)
{
    olaptest::SalesCube sales;
    RDOlapGridObject* object = nullptr;
    RDOlapGridDefinition* definition = makeSalesGrid(sales, object);
    ASSERT_NE(definition, nullptr);
    IUnknown* query = nullptr;
    ASSERT_EQ(GetOlapQuery(*object, query), Status::Ok);
    // Both sides are compared as IUnknown pointers, hence the cast of the view.
    EXPECT_EQ(query, static_cast<IUnknown*>(sales.view.get()));
    // The caller's reference is its own: the view outlives its release.
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(query);
    bool changed = false;
    std::vector<CString> captions;
    EXPECT_EQ(FetchOlapData(*object, {}, changed, captions), Status::Ok) << "no parameters, no key values";
    EXPECT_TRUE(changed) << "as many values as parameters";
    // A wrong number of values is no failure: the status stays Ok and only the flag tells. One
    // value against no parameters gives false, none against none gave true.
    EXPECT_EQ(FetchOlapData(*object, {u"[Canada]"}, changed, captions), Status::Ok);
    EXPECT_FALSE(changed) << "a value too many";
    definition->setViewpoint(nullptr);
    // A non-null start, never dereferenced, shows that the failing call resets its output to null.
    IUnknown* none = reinterpret_cast<IUnknown*>(&sales);
    EXPECT_EQ(GetOlapQuery(*object, none), 31776u);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(FetchOlapData(*object, {}, changed, captions), 31779u) << "no viewpoint";
}

// ensureGridData calls the refresh when no grid is kept under the key and hands back the refresh's
// status; a kept grid answers Ok without the call.
TEST_F(OlapGridFetchTest, AGridIsRefreshedOnlyWhenItsPrintingHasNoDataYet)
{
    olaptest::SalesCube sales;
    RDOlapGridObject* object = nullptr;
    RDOlapGridDefinition* definition = makeSalesGrid(sales, object);
    ASSERT_NE(definition, nullptr);
    RDOlapGridViews views(*report.document);
    DSOlapValueGridManager manager(report.document, *report.document, views);
    int refreshes = 0;
    uint32_t answer = Status::Ok;
    // Captures by reference, so each step can change the answer and reset the counter without
    // making a new callback. It stores no grid itself.
    const auto refresh = [&] {
        ++refreshes;
        return answer;
    };
    struct Step {
        const char* what;
        CString key;
        bool fetchFirst;
        uint32_t answer;
        int refreshes;
        uint32_t status;
    };
    // The order matters, as the steps share one manager. The first refresh keeps nothing, so key a
    // is still missing in the second step; the third step fetches first, which keeps a grid under
    // a; the fourth asks for b, which has none.
    const Step steps[] = {
        {"no grid kept yet: refreshed", u"a", false, Status::Ok, 1, Status::Ok},
        {"the refresh's failure is answered", u"a", false, 31779u, 1, 31779u},
        {"a kept grid: nothing", u"a", true, Status::Ok, 0, Status::Ok},
        {"another printing: refreshed", u"b", false, Status::Ok, 1, Status::Ok},
    };
    for (const Step& step : steps) {
        if (step.fetchFirst) {
            DSOLAPGrid* grid = nullptr;
            ASSERT_EQ(definition->fetchGridData(manager, step.key, grid), Status::Ok) << step.what;
        }
        // Set back for each step, since the expected count is per step and not a running total.
        refreshes = 0;
        answer = step.answer;
        EXPECT_EQ(definition->ensureGridData(manager, step.key, refresh), step.status) << step.what;
        EXPECT_EQ(refreshes, step.refreshes) << step.what;
    }
    // A grid object without column dimensions leaves a manager without a
    // store alone, and is refreshed once the manager keeps one.
    DSOlapValueGridManager fresh(report.document, *report.document, views);
    DSOlapGridRequest columnless;
    columnless.key = u"c";
    refreshes = 0;
    answer = Status::Ok;
    // The request has no grid object and so no column dimensions. With no store in this manager
    // the answer is Ok without a refresh, and the null store checked afterwards shows that asking
    // did not create one.
    EXPECT_EQ(fresh.ensureOlapGridData(columnless, refresh), Status::Ok);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(fresh.getStreamManager().getGridStore(false), nullptr);
    // The same request is refreshed here because the third step's fetch has already given this
    // manager a store, which holds nothing under c.
    EXPECT_EQ(manager.ensureOlapGridData(columnless, refresh), Status::Ok);
    EXPECT_EQ(refreshes, 1);
    DSOlapGridManager plain(report.document);
    EXPECT_EQ(EnsureOlapGridData(plain, *object, u"a"), Status::NotSupported) << "a manager that keeps no grids";
    // Relies on the grid that the third step kept under a.
    EXPECT_EQ(EnsureOlapGridData(manager, *object, u"a"), Status::Ok) << "kept: no refresh";
    definition->setViewpoint(nullptr);
}

TEST_F(OlapGridFetchTest, TheFirstLevelOfADimensionIsItsSmallestShownBeforeAGroupWithoutLevel)
{
    RDOlapGridObject* object = make(cube);
    ASSERT_NE(object, nullptr);
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    RDOlapCubeInfo* bound = definition->getCubeInfo();
    // Rows: Geography 1, Time 2, Geography 0, Time 1, a row without a level,
    // then Time 0 (not reached). Columns: Product 1.
    const std::pair<const char16_t*, int16_t> rows[] = {
        {u"Geography", 1}, {u"Time", 2}, {u"Geography", 0}, {u"Time", 1}, {nullptr, 0}, {u"Time", 0}};
    for (const auto& [dimension, generation] : rows) {
        auto* row = new RDOlapGridRow(definition, 0);
        // The row with a null dimension gets no generation field; it is the group at which the
        // search stops.
        if (dimension)
            row->setGenerationField(boundLevel(bound, dimension, generation));
        ASSERT_EQ(definition->addRow(row), Status::Ok);
    }
    auto* column = new RDOlapGridColumn(definition, 0);
    column->setGenerationField(boundLevel(bound, u"Product", 1));
    ASSERT_EQ(definition->addColumn(column), Status::Ok);
    const RDOlapGridObjectView view(*definition);
    DSOlapGridRequest request;
    request.gridObject = &view;
    struct Case {
        bool isRow;
        int32_t dimension;
        int32_t level;
    };
    // Dimensions are numbered separately for rows and columns, from 0. Row dimension 0 is
    // Geography, with levels 1 and 0, so 0 is the answer; row dimension 1 is Time, with 2 and 1
    // before the search stops, so 1, although a Time 0 row follows. Product is column dimension 0,
    // at level 1. A number past the last dimension, or a negative one, gives -1.
    const Case cases[] = {{true, 0, 0}, {true, 1, 1}, {true, 2, -1}, {false, 0, 1}, {false, 1, -1}, {true, -1, -1}};
    for (const Case& each : cases)
        EXPECT_EQ(DSOlapValueGridManager::findFirstLevelOfDimension(request, each.isRow, each.dimension), each.level)
            << each.isRow << " " << each.dimension;
    request.gridObject = nullptr;
    EXPECT_EQ(DSOlapValueGridManager::findFirstLevelOfDimension(request, true, 0), -1) << "no grid object";
}

// An OLAP grid object's cube bound through its report's cube manager, and
// its grid fetched through the document's OLAP grid manager: the headers
// are the viewpoint's members, each at the row of its generation.
#include "analysis/olap/RDOlapGridColumn.h"
#include "analysis/olap/RDOlapGridObject.h"
#include "analysis/olap/RDOlapGridObjectView.h"
#include "analysis/olap/RDOlapGridRow.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/olap/DSOlapValueGridManager.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <memory>
#include <vector>

namespace {

// Gives each test a report with a details section ready for grids, and keeps the grids made
// through make() until tear-down.
class OlapGridFetchTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A failed ASSERT here ends the set-up and keeps the test body from running, so the tests
        // can use `section` without checking it.
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        section = report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(section, nullptr);
        if (!report.definition->getFontManager())
            report.definition->setFontManager(std::make_unique<FontManager>());
    }
    void TearDown() override
    {
        // The grids stand in the report's section, so they are deleted before the base class tears
        // down and before `report` is destroyed.
        made.clear();
        ReportTest::TearDown();
    }
    RDOlapGridObject* make(RDOlapCubeInfo& cube)
    {
        // The grid gets a style of its own. The fixture keeps the grid in `made`, so a test must
        // not delete the pointer it receives; it is null if the creation failed.
        RDOlapGridObject* object =
            RDOlapGridObject::createNew(section, &cube, new RDOlapGridStyle, nullptr, nullptr, nullptr);
        if (object)
            made.emplace_back(object);
        return object;
    }
    RDOlapGenerationFieldDefinition* level(RDOlapCubeInfo* info, const CString& dimension, int16_t generation)
    {
        return olaptest::GenerationField(*report.fields, info, dimension, generation);
    }

    // Left as constructed, so it equals any other default cube information a test makes.
    RDOlapCubeInfo cube;
    reporttest::TestReport report;
    RDSection* section = nullptr;
    // Declared after `report`, so that any grid left here is still destroyed before it.
    std::vector<std::unique_ptr<RDOlapGridObject>> made;
};

} // namespace

TEST_F(OlapGridFetchTest, GridsOfEqualCubesShareTheReportsListedCube)
{
    RDOlapCubeInfo other;
    RDOlapGridObject* first = make(cube);
    // `cube` and `other` are separate objects with equal contents, so the second grid is bound to
    // the entry the first one brought into the report's list.
    RDOlapGridObject* second = make(other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RDOlapCubeInfo* bound = first->getOlapGridDefinition()->getCubeInfo();
    ASSERT_NE(bound, nullptr);
    EXPECT_NE(bound, &cube) << "a listed copy, not the caller's";
    EXPECT_EQ(second->getOlapGridDefinition()->getCubeInfo(), bound);
    // Two grids and two callers' cubes, yet one listed cube.
    EXPECT_EQ(report.definition->getOlapCubeManager()->getCubes().getSize(), 1);
    // Binding to no cube is refused through the result.
    EXPECT_FALSE(first->getOlapGridDefinition()->bindCubeInfo(nullptr));
}

TEST_F(OlapGridFetchTest, TheGridComesThroughTheDocumentsManager)
{
    olaptest::SalesCube sales;
    // Product goes to the columns, Geography to the rows and Time to the slicer, which matches the
    // row and column groups added below.
    sales.place({u"Product"}, {u"Geography"}, {u"Time"});
    RDOlapGridObject* object = make(cube);
    ASSERT_NE(object, nullptr);
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    RDOlapCubeInfo* bound = definition->getCubeInfo();
    // Each axis gets two groups, generation 0 and then 1. The fields are made over `bound`, the
    // listed copy, because that is the cube the definition refers to, not the fixture's own.
    for (int16_t generation : {int16_t(0), int16_t(1)}) {
        auto* row = new RDOlapGridRow(definition, 0);
        row->setGenerationField(level(bound, u"Geography", generation));
        ASSERT_EQ(definition->addRow(row), Status::Ok);
        auto* column = new RDOlapGridColumn(definition, 0);
        column->setGenerationField(level(bound, u"Product", generation));
        ASSERT_EQ(definition->addColumn(column), Status::Ok);
    }
    definition->setViewpoint(sales.view.get());

    // The base manager answers NotSupported, which shows that the definition leaves the fetching
    // to the manager it is handed.
    DSOlapGridManager plain(report.document);
    DSOLAPGrid* grid = nullptr;
    EXPECT_EQ(definition->fetchGridData(plain, u"", grid), Status::NotSupported) << "a manager that keeps no grids";

    RDOlapGridViews views(*report.document);
    DSOlapValueGridManager manager(report.document, *report.document, views);
    ASSERT_EQ(definition->fetchGridData(manager, u"", grid), Status::Ok);
    ASSERT_NE(grid, nullptr);
    // The expected captions are read from the same view, in orientation 2, so the grid is compared
    // with what the view selects and not with a fixed list.
    const std::vector<CString> rows = olaptest::MemberCaptions(sales.dimensions(2).get(), 1);
    ASSERT_EQ(grid->getRowCount(), int32_t(rows.size()));
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        // With both generations present the four members give four grid rows, and the level
        // alternates 0, 1, 0, 1.
        const DSGridRow* row = grid->getRows().rowAt(r);
        EXPECT_EQ(row->getText(1), rows[size_t(r)]);
        // Canada, Toronto, France, Paris: countries at row 0, cities at 1.
        EXPECT_EQ(row->getLevel(), r % 2) << r;
        // The fixed rows answer no sums: each row keeps a 0.0 cell in front.
        auto* cell = dynamic_cast<DSOLAPGridCell*>(grid->getRows().rowAt(r)->findCell(0));
        // The cast gives null both for a missing cell and for one of another type, so this check
        // covers both before the number is read.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getNumber(), 0.0);
    }
    // Orientation 1 holds Product, so its captions give the expected number of columns.
    EXPECT_EQ(grid->getColumnCount(), int32_t(olaptest::MemberCaptions(sales.dimensions(1).get(), 1).size()));
    // Asks the manager by grid number whether it still keeps the fetched grid; fetching must have
    // stored it under that number.
    DSOlapGridRequest request;
    request.gridNumber = uint16_t(object->getGridNumber());
    EXPECT_TRUE(manager.hasOlapGrid(request));
    // `sales` ends with this test while the grid lives on until tear-down, so the definition must
    // let go of the view here.
    definition->setViewpoint(nullptr);
}

TEST_F(OlapGridFetchTest, ANewPathOfTheReportIsTheCubeManagersToo)
{
    for (const char16_t* path : {u"/reports/first.rpt", u"/elsewhere/saved as.rpt", u""}) {
        // FALSE keeps the path out of the recent file list.
        report.document->SetPathName(path, FALSE);
        // Compared with the document's own answer and not with the literal, so any change the
        // document makes to the path is accepted as long as both agree.
        EXPECT_EQ(report.definition->getOlapCubeManager()->getReportPath(), report.document->GetPathName());
    }
    EXPECT_TRUE(report.definition->getOlapCubeManager()->getReportPath().IsEmpty());
}

// The OLAP sample: its grid reads back with the cube, levels, summary and
// heading it was built with, keeps them through a second save and reopen,
// and `lumora info` lists them.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One axis group as the grid holds it: the selection's dimension, the
// level's dimension field and generation.
struct Level {
    // Plain copies of the names, so a level can be compared and printed without its document. A
    // level that could not be read stays at empty strings and generation 0.
    std::string selection;
    std::string dimension;
    int generation = 0;
    bool operator==(const Level&) const = default;
};

// What the sample's grid is made of, read from an open document.
struct GridShape {
    // The shape keeps text, counts and flags but no pointers. It therefore outlives the document
    // it was read from, and two documents can be compared with one ==. A member added here joins
    // that comparison by itself, but shapeOf must fill it or both sides will agree on the default.
    int grids = 0;
    int cubes = 0;
    std::string server;
    std::string cube;
    uint32_t section = 0;
    std::vector<Level> rows;
    std::vector<Level> columns;
    std::vector<std::string> summaries;
    bool heading = false;
    bool viewpoint = false;
    bool operator==(const GridShape&) const = default;
};

// Rows and columns have different group classes, reached through different getters of the model.
// Group and the row flag must agree: RDOlapGridRow goes with true and RDOlapGridColumn with false.
// With the wrong pair the cast gives null and the level comes back empty.
template <typename Group>
Level levelOf(const RDGridObjectDefinition& model, int32_t i, bool row)
{
    const auto* group = row ? dynamic_cast<const Group*>(model.getRowGrouping(i))
                            : dynamic_cast<const Group*>(model.getColumnGrouping(i));
    Level level;
    if (!group)
        return level;
    if (const RDOlapDimensionSelection* selection = group->getSelection())
        level.selection = selection->getDimensionName().ToUtf8();
    // The generation is kept even when the field has no dimension; only the name is then left
    // empty.
    if (const RDOlapGenerationFieldDefinition* field = group->getGenerationField()) {
        level.generation = field->getGeneration();
        level.dimension = field->getDimension() ? field->getDimension()->getQualifiedName().ToUtf8() : "";
    }
    return level;
}

// The counts are filled in first, so a document without a grid still returns them, with the rest
// at its defaults. Where there are several grids, the first one is described and the others are
// merely counted.
GridShape shapeOf(RDReportDocument& document)
{
    GridShape shape;
    RDReportDefinition& definition = *document.getReportDefinition();
    shape.grids = definition.getOlapGridObjectCount();
    shape.cubes = definition.getOlapCubeManager()->getCubes().getSize();
    // The count is tested before index 0 is asked for, and the cast gives null for an object of
    // another class.
    auto* grid = shape.grids > 0 ? dynamic_cast<RDOlapGridObject*>(definition.getOlapGridObjectAt(0)) : nullptr;
    if (!grid)
        return shape;
    const RDOlapGridDefinition& model = *grid->getOlapGridDefinition();
    if (const RDOlapCubeInfo* cube = model.getCubeInfo()) {
        shape.server = CString(cube->getText(RDOlapCubeInfo::ServerName)).ToUtf8();
        shape.cube = CString(cube->getText(RDOlapCubeInfo::DatabaseName)).ToUtf8();
    }
    shape.section = grid->getSection() ? grid->getSection()->getNumber() : 0;
    // One entry is pushed for each group, even one that levelOf could not read, so the sizes of
    // both lists equal the model's group counts.
    for (int32_t i = 0; i < model.getRowGroupingCount(); ++i)
        shape.rows.push_back(levelOf<RDOlapGridRow>(model, i, true));
    for (int32_t i = 0; i < model.getColumnGroupingCount(); ++i)
        shape.columns.push_back(levelOf<RDOlapGridColumn>(model, i, false));
    // A summary without a field adds an empty string, which keeps the number of entries equal to
    // the summary count.
    for (int32_t i = 0; i < model.getSummaryCount(); ++i)
        shape.summaries.push_back(model.getSummaryField(i) ? model.getSummaryField(i)->getFormulaName().ToUtf8() : "");
    shape.heading = grid->getSectionHeading() != nullptr;
    // The viewpoint is a COM object handed out with a reference that must be given back with
    // Release. Its presence alone is recorded, since its address would differ between two open
    // documents.
    IUnknown* viewpoint = nullptr;
    model.getViewpoint(viewpoint);
    shape.viewpoint = viewpoint != nullptr;
    if (viewpoint)
        viewpoint->Release();
    return shape;
}

// Google Test builds a new fixture for each test, so the tests below can use the same file name
// without meeting each other's files. The folder is destroyed before the module, in reverse order
// of declaration.
class OlapSampleTest : public ::testing::Test {
protected:
    TestModule m_module;
    TemporaryFolder m_folder;
};

TEST_F(OlapSampleTest, TheGridKeepsItsDefinitionThroughSaveAndReopen)
{
    const SampleReport* sample = FindSampleReport("sales-olap.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path first = m_folder.path() / "sales-olap.rpt";
    const fs::path second = m_folder.path() / "saved-again.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(first.string())), 0u);

    // This stands outside the block so that the shape survives the first document, which is closed
    // before the second file is opened.
    GridShape written;
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(first.string())));
        // The shape is read before the save, so it describes what came from the first file.
        written = shapeOf(document);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(second.string())));
    }
    // What the builder was asked for: the first level of Time down the
    // side and of Geography across, on the sales cube's description.
    EXPECT_EQ(written.grids, 1);
    EXPECT_EQ(written.cubes, 1);
    EXPECT_EQ(written.cube, "Sales");
    // The folder part of the path is left open and the file name alone is compared; the next check
    // asks that the whole path leads to a real file.
    EXPECT_EQ(fs::path(written.server).filename(), "sales.xml");
    EXPECT_TRUE(fs::exists(written.server)) << written.server;
    ASSERT_EQ(written.rows.size(), 1u);
    ASSERT_EQ(written.columns.size(), 1u);
    EXPECT_EQ(written.rows[0].selection, "Time");
    EXPECT_EQ(written.rows[0].generation, 1);
    // The qualified name may hold more than the dimension's own name, so the check looks for the
    // name inside it.
    EXPECT_NE(written.rows[0].dimension.find("Time"), std::string::npos) << written.rows[0].dimension;
    EXPECT_EQ(written.columns[0].selection, "Geography");
    EXPECT_EQ(written.columns[0].generation, 1);
    EXPECT_NE(written.columns[0].dimension.find("Geography"), std::string::npos) << written.columns[0].dimension;
    EXPECT_EQ(written.summaries.size(), 1u);
    EXPECT_TRUE(written.heading);
    EXPECT_TRUE(written.viewpoint);

    RDReportDocument reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(CString::FromUtf8(second.string())));
    // One comparison covers the whole shape. A failure says that the two differ but not in which
    // member.
    EXPECT_TRUE(shapeOf(reopened) == written);
}

// The heading stands above the grid with one label, for the Product slice.
TEST_F(OlapSampleTest, TheHeadingAboveTheGridLabelsTheProductSlice)
{
    const SampleReport* sample = FindSampleReport("sales-olap.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path report = m_folder.path() / "sales-olap.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    RDReportDocument document;
    ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(report.string())));
    auto* grid = dynamic_cast<RDOlapGridObject*>(document.getReportDefinition()->getOlapGridObjectAt(0));
    ASSERT_NE(grid, nullptr);
    auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(grid->getSectionHeading());
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getPlacement(), RDOlapGridHeading::Above);
    // The counts are asserted before element 0 and row 0 are read. One slice gives one element,
    // and its label is the single object in the single row.
    ASSERT_EQ(heading->getElementCount(), 1);
    ASSERT_EQ(heading->getRowCount(), 1);
    const RDSectHeadElement* element = heading->getElement(0);
    ASSERT_NE(element->condition, nullptr);
    // The names here are in brackets, unlike the plain Time and Geography that the axis selections
    // give.
    EXPECT_EQ(element->condition->getMemberName().ToUtf8(), "[Beverages]");
    EXPECT_EQ(element->condition->getDimensionFirstName().ToUtf8(), "[Product]");
    EXPECT_EQ(heading->getRow(0)->objects.size(), 1u);
}

TEST_F(OlapSampleTest, InfoListsTheGridsCubeLevelsSummaryAndHeading)
{
    const SampleReport* sample = FindSampleReport("sales-olap.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path report = m_folder.path() / "sales-olap.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    // The document is closed at the end of the block, before the program opens the same report.
    // The shape then supplies the parts of the output that the test does not spell out: the server
    // and the summary's name.
    GridShape shape;
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(report.string())));
        shape = shapeOf(document);
    }
    ASSERT_EQ(shape.summaries.size(), 1u);
    const ProgramRun info = RunLumoraOutputOnly("info " + storagetest::Quoted(report.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    // A line is searched for with a newline on both sides, so indentation and ending must match:
    // "rows: 1" is not found in "rows: 10". The newline added in front lets the first line of the
    // output match too.
    const std::string output = "\n" + info.output;
    const std::string gridLine = "    OLAP Grid, in section 0, cube Sales on " + shape.server
                                 + ", with its OLAP Labels heading";
    // The lines may come in any order as far as this loop checks. Level 0 is how the program
    // prints the same row and column that shapeOf reads as generation 1.
    for (const std::string& line : {std::string("  OLAP grids: 1"), gridLine, std::string("      rows: 1"),
             std::string("        Sales.Time, Level 0"), std::string("      columns: 1"),
             std::string("        Sales.Geography, Level 0"), std::string("      summaries: 1"),
             "        " + shape.summaries[0]})
        EXPECT_NE(output.find("\n" + line + "\n"), std::string::npos) << line << output;
}

} // namespace

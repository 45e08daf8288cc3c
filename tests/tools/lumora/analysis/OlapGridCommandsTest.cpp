// `lumora olap-grid`: the OLAP sample's grid pivoted, rebuilt and moved to
// another cube, each saved and read back; a failed change saves nothing.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The dimension names of a saved grid's rows and columns.
struct GridAxes {
    // One entry per grouping, in index order, so a dimension laid out at two levels appears twice.
    // Comparing two lists compares the number and order of levels too.
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    // The cube's server name; stays empty when the grid has no cube information.
    std::string server;
};

// Rows and columns each have their own getGenerationField, so the group is tried as one and then
// as the other. A null group fails both casts and gives the empty string, as does a level without
// a dimension.
std::string dimensionOf(const RDGridGroup* group)
{
    const RDOlapGenerationFieldDefinition* level = nullptr;
    if (const auto* row = dynamic_cast<const RDOlapGridRow*>(group))
        level = row->getGenerationField();
    else if (const auto* column = dynamic_cast<const RDOlapGridColumn*>(group))
        level = column->getGenerationField();
    return level && level->getDimension() ? level->getDimension()->getDimensionName().ToUtf8() : "";
}

// Opens the file afresh, so the axes are those that were saved and not those of some document in
// memory. Everything is copied into strings, since the document ends with the call.
GridAxes axesOfSaved(const fs::path& file)
{
    GridAxes axes;
    RDReportDocument document;
    EXPECT_TRUE(document.OnOpenDocument(CString::FromUtf8(file.string()))) << file;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* grid = definition && definition->getOlapGridObjectCount() > 0
        ? dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0))
        : nullptr;
    // EXPECT and an explicit return are used because gtest's ASSERT macros need a function
    // returning void. The caller then gets empty axes along with the recorded failure.
    EXPECT_NE(grid, nullptr) << file;
    if (!grid)
        return axes;
    const RDOlapGridDefinition& model = *grid->getOlapGridDefinition();
    for (int32_t i = 0; i < model.getRowGroupingCount(); ++i)
        axes.rows.push_back(dimensionOf(model.getRowGrouping(i)));
    for (int32_t i = 0; i < model.getColumnGroupingCount(); ++i)
        axes.columns.push_back(dimensionOf(model.getColumnGrouping(i)));
    if (const RDOlapCubeInfo* cube = model.getCubeInfo())
        axes.server = CString(cube->getText(RDOlapCubeInfo::ServerName)).ToUtf8();
    return axes;
}

// Binary mode keeps line ends untranslated, so equal strings mean equal files. A file that cannot
// be opened reads as an empty string.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> tabFieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    // getline does not yield the empty field after a final tab, so it is added here: "a\tb\t"
    // gives "a", "b" and "", and a lone tab gives two empty fields. Without it a row whose last
    // cell is blank would lose that cell.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// What `lumora crosstab` prints of a grid, by (row heading, column
// heading).
std::map<std::pair<std::string, std::string>, std::string> cellsPrinted(const std::string& output)
{
    std::map<std::pair<std::string, std::string>, std::string> cells;
    const std::vector<std::string> lines = linesOf(output);
    if (lines.empty())
        return cells;
    // Field 0 of the heading line is the corner above the row headings, which is why the cells
    // below are read from index 1.
    const std::vector<std::string> headings = tabFieldsOf(lines[0]);
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> fields = tabFieldsOf(lines[l]);
        // Bounded by both lengths, so a cell without a heading is left out. An empty line has no
        // fields, and the loop ends before fields[0] is read.
        for (size_t c = 1; c < fields.size() && c < headings.size(); ++c)
            cells[{fields[0], headings[c]}] = fields[c];
    }
    return cells;
}

// Each test works on its own copies in a temporary folder, so a command that saves in place
// changes nothing that another test reads.
class OlapGridCommandsTest : public ::testing::Test {
protected:
    // The sample with its cube description and database beside it, its
    // cube's connection naming both, so that the program reaches them
    // under the report's rules.
    void SetUp() override
    {
        const SampleReport* sample = FindSampleReport("sales-olap.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
        // The names given to the two copies have to be those in the connection string set below,
        // sales.xml and sample.sqlite, which carry no folder.
        fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", m_folder.path() / "sales.xml");
        fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
        RDReportDocument document;
        ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(report.string())));
        RDReportDefinition* definition = document.getReportDefinition();
        ASSERT_EQ(definition->getOlapGridObjectCount(), 1);
        auto* grid = dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0));
        ASSERT_NE(grid, nullptr);
        RDOlapCubeInfo* cube = grid->getOlapGridDefinition()->getCubeInfo();
        ASSERT_NE(cube, nullptr);
        ASSERT_EQ(cube->setPlainConnectionString(u"DATASOURCE=sales.xml;DATABASE=sample.sqlite;CUBE=Sales"), 0u);
        // The new connection exists only in this document until it is saved; the commands under
        // test open the file, so the save has to come last.
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(report.string())));
    }
    static std::string quoted(const fs::path& path) { return storagetest::Quoted(path.string()); }
    // The sample cube with its dimension `from` named `to`.
    fs::path cubeRenaming(const std::string& from, const std::string& to)
    {
        // The text comes from the sample folder, and the result is written under another name, so
        // the sales.xml that the report refers to stays as it is.
        std::string text = bytesOf(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml");
        // The whole opening tag is searched for, so other uses of the word in the cube description
        // are left alone.
        const std::string was = "<dimension name=\"" + from + "\">";
        const size_t at = text.find(was);
        EXPECT_NE(at, std::string::npos);
        // The EXPECT above does not stop the function, and string::replace throws
        // std::out_of_range when given npos as its position.
        if (at != std::string::npos)
            text.replace(at, was.size(), "<dimension name=\"" + to + "\">");
        const fs::path cube = m_folder.path() / (to + ".xml");
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before its path is returned.
        std::ofstream(cube, std::ios::binary) << text;
        return cube;
    }

    TestModule m_module;
    // Has to stay above the two paths below, which are built from it.
    TemporaryFolder m_folder;
    const fs::path report = m_folder.path() / "sales-olap.rpt";
    const fs::path database = m_folder.path() / "sample.sqlite";
};

TEST_F(OlapGridCommandsTest, APivotSwapsTheSavedRowsAndColumnsAndTransposesTheGrid)
{
    const ProgramRun before = RunLumoraOutputOnly("crosstab " + quoted(report));
    ASSERT_EQ(before.status, 0) << before.output;
    const std::string original = bytesOf(report);
    const fs::path pivoted = m_folder.path() / "pivoted.rpt";
    const ProgramRun run = RunLumora("olap-grid pivot " + quoted(report) + " --output " + quoted(pivoted));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("saved "), std::string::npos) << run.output;
    EXPECT_EQ(bytesOf(report), original) << "written elsewhere, the report stays as it was";

    const GridAxes was = axesOfSaved(report);
    const GridAxes now = axesOfSaved(pivoted);
    // Two empty lists would compare equal, so both axes are shown to hold something before the
    // swap is judged.
    ASSERT_FALSE(was.rows.empty());
    ASSERT_FALSE(was.columns.empty());
    EXPECT_EQ(now.rows, was.columns);
    EXPECT_EQ(now.columns, was.rows);

    const ProgramRun after = RunLumoraOutputOnly("crosstab " + quoted(pivoted));
    ASSERT_EQ(after.status, 0) << after.output;
    const auto cellsBefore = cellsPrinted(before.output);
    const auto cellsAfter = cellsPrinted(after.output);
    ASSERT_FALSE(cellsBefore.empty()) << before.output;
    // The same number of cells, and each old cell found under its swapped key, make the new grid
    // an exact transposition: a value at (Canada, 1997) must be at (1997, Canada), as the same
    // text.
    EXPECT_EQ(cellsAfter.size(), cellsBefore.size()) << after.output;
    for (const auto& [at, value] : cellsBefore) {
        const auto swapped = cellsAfter.find({at.second, at.first});
        ASSERT_NE(swapped, cellsAfter.end()) << at.first << " " << at.second;
        EXPECT_EQ(swapped->second, value) << at.first << " " << at.second;
    }
}

TEST_F(OlapGridCommandsTest, ARebuiltGridKeepsItsDimensionsAndSavesInPlace)
{
    // Read before the command runs, because the rebuild is given no output file and writes over
    // this report.
    const GridAxes was = axesOfSaved(report);
    const ProgramRun run = RunLumora("olap-grid rebuild " + quoted(report));
    ASSERT_EQ(run.status, 0) << run.output;
    const GridAxes now = axesOfSaved(report);
    ASSERT_FALSE(now.rows.empty());
    ASSERT_FALSE(now.columns.empty());
    // Each level is compared with the first old dimension only, so the rebuilt grid may have more
    // or fewer levels as long as it brings in no other dimension on this axis.
    for (const std::string& dimension : now.rows)
        EXPECT_EQ(dimension, was.rows.front());
    for (const std::string& dimension : now.columns)
        EXPECT_EQ(dimension, was.columns.front());
    const ProgramRun printed = RunLumoraOutputOnly("crosstab " + quoted(report));
    EXPECT_EQ(printed.status, 0) << printed.output;
}

TEST_F(OlapGridCommandsTest, AMovedGridReadsBackOnItsNewCubeAndPrintsFromIt)
{
    // The test expects both axes unchanged, so the renamed dimension has to be one that the grid
    // does not lay out. Renaming Geography instead makes the move fail, as the next test shows.
    const fs::path cube = cubeRenaming("Product", "Goods");
    const fs::path moved = m_folder.path() / "moved.rpt";
    const ProgramRun run = RunLumora("olap-grid move " + quoted(report) + " " + quoted(cube) + " --database "
        + quoted(database) + " --output " + quoted(moved));
    ASSERT_EQ(run.status, 0) << run.output;
    const GridAxes was = axesOfSaved(report);
    const GridAxes now = axesOfSaved(moved);
    // Only the file name is compared, which leaves open how the folder is written in the saved
    // server name.
    EXPECT_EQ(fs::path(now.server).filename(), cube.filename());
    EXPECT_EQ(now.rows, was.rows);
    EXPECT_EQ(now.columns, was.columns);
    const ProgramRun before = RunLumoraOutputOnly("crosstab " + quoted(report));
    const ProgramRun after = RunLumoraOutputOnly("crosstab " + quoted(moved));
    ASSERT_EQ(after.status, 0) << after.output;
    // Headings are the keys of these maps, so equality covers the members' names as well as the
    // values.
    EXPECT_EQ(cellsPrinted(after.output), cellsPrinted(before.output)) << "the same data under another name";
}

TEST_F(OlapGridCommandsTest, FailuresSaveNothing)
{
    const fs::path noGeography = cubeRenaming("Geography", "Region");
    const fs::path notACube = m_folder.path() / "not-a-cube.xml";
    // The element is never closed, so this is not well-formed XML.
    std::ofstream(notACube) << "<cube>";
    // A measure the crosstab's query could not take is refused at the move.
    const fs::path subquery = m_folder.path() / "subquery.xml";
    {
        std::string text = bytesOf(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml");
        const std::string plain = "quantity * unit_price * (1 - discount)";
        // The expression has to stand in the sample cube exactly as written here: if it is not
        // found, replace throws and the test ends before any case runs.
        text.replace(text.find(plain), plain.size(), "(select max(quantity) from order_lines)");
        std::ofstream(subquery, std::ios::binary) << text;
    }
    // `said` is a fragment looked for in the output, so the text around it may change freely.
    struct Case {
        std::string arguments;
        std::string said;
    };
    // No case names an output file. As a rebuild without one saves in place, the report itself is
    // where an unwanted save would show.
    const std::vector<Case> cases = {
        {"move " + quoted(report) + " " + quoted(noGeography) + " --database " + quoted(database), "(31796)"},
        {"move " + quoted(report) + " " + quoted(notACube), "not-a-cube.xml"},
        {"move " + quoted(report) + " " + quoted(subquery) + " --database " + quoted(database),
            "subquery.xml: measure \"Net Sales\": the expression \"(select max(quantity) from order_lines)\" is not "
            "plain arithmetic of the fact table's columns: \"select\" begins a subquery, which is not taken\n"},
        {"pivot " + quoted(report) + " NoSuchGrid", "has no OLAP grid named NoSuchGrid"},
        {"rebuild " + quoted(report) + " --output", "--output"},
    };
    // Taken once for all cases. Checking it after each command names the case that wrote, and
    // shows that the next case starts from the same report.
    const std::string original = bytesOf(report);
    for (const Case& c : cases) {
        const ProgramRun run = RunLumora("olap-grid " + c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(bytesOf(report), original) << c.arguments;
    }
}

} // namespace

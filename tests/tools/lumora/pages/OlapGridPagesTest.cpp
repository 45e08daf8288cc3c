// The sample OLAP grid formatted into pages: the cells its parts show,
// read across the parts and down the pages, are the cells `lumora
// crosstab` prints for it, each exactly once; the program lists and draws
// the grid.
#include "analysis/grid/RDGridGroup.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "formatting/adapters/PFRecordContext.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectState.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/valuegrids/DSCellRange.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using storagetest::Quoted;

namespace {

// "25,268.11" as the crosstab command prints it: "25268.11".
std::string withoutGrouping(const std::string& text)
{
    // strtod stops at a comma and would read "25,268.11" as 25, so texts pass through here before
    // they are converted.
    std::string plain;
    for (char c : text)
        if (c != ',')
            plain += c;
    return plain;
}

// The cells of `lumora crosstab`'s grid, row by row, without the heading
// line and the row headings.
std::vector<std::vector<std::string>> printedCells(const std::string& printed)
{
    // Rows keep their printed order and cells their place, so wanted[r][c] can be set against the
    // pages directly. An empty field between two tabs stays as an empty string:
    // "Total\t1.50\t\t2.00" gives "1.50", "" and "2.00".
    std::vector<std::vector<std::string>> cells;
    std::istringstream lines(printed);
    std::string line;
    bool heading = true;
    while (std::getline(lines, line)) {
        if (heading) {
            heading = false;
            continue;
        }
        std::vector<std::string> row;
        std::istringstream fields(line);
        std::string field;
        // The first field of a line is the row's heading, not a cell.
        bool first = true;
        while (std::getline(fields, field, '\t')) {
            if (!first)
                row.push_back(field);
            first = false;
        }
        cells.push_back(row);
    }
    return cells;
}

// The numbers of a text, grouping commas dropped.
std::vector<double> numbersIn(const std::string& text)
{
    std::vector<double> numbers;
    // A decimal point with digits on both sides is required, so a whole number such as 2021 in a
    // title or heading is not taken for a cell. "-1,234.50" matches and becomes -1234.5.
    const std::regex number("-?[0-9][0-9,]*\\.[0-9]+");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), number); at != std::sregex_iterator(); ++at)
        numbers.push_back(std::strtod(withoutGrouping(at->str()).c_str(), nullptr));
    return numbers;
}

// The smallest row height of the grid's definition, as a page's row
// window counts with.
int32_t smallestOlapRowHeight(const RDOlapGridObject& grid)
{
    // Starting from NoRowHeight means that a grid with no row of positive height returns it
    // unchanged; a caller must check for it before dividing by the result.
    int32_t smallest = PFFormattedOLAPGridObject::NoRowHeight;
    for (int32_t i = 0; i < grid.getRowCount(); ++i)
        if (const RDGridGroup* row = grid.getRow(i); row && row->getHeight() > 0)
            smallest = std::min(smallest, row->getHeight());
    return smallest;
}

// Gives each test its own folder with the sample report and its cube. m_folder comes before the
// members whose initialisers use its path. FormattedOlapGridTest builds on this fixture and calls
// its SetUp first.
class OlapGridPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap.rpt", m_folder.path(), m_report));
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "sales-olap.rpt";
};

TEST_F(OlapGridPagesTest, ThePagesShowEveryCellTheCrosstabCommandPrintsOnce)
{
    // One run serves both sides: PrintOlapGrid gives the expected text and PFReportPages the
    // formatted parts, so a difference comes from the formatting and not from the data.
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    RDReportDefinition* definition = run.document()->getReportDefinition();
    ASSERT_EQ(definition->getOlapGridObjectCount(), 1);
    auto* grid = dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0));
    ASSERT_NE(grid, nullptr);
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*run.document(), *grid, printed), 0u);
    const std::vector<std::vector<std::string>> wanted = printedCells(printed);
    ASSERT_GT(wanted.size(), 2u);

    MeasuringDevice device;
    ASSERT_NE(device.port(), nullptr);
    // What the parts show, by value-grid row and column.
    std::map<std::pair<int32_t, int32_t>, std::vector<std::string>> shown;
    uint32_t count = 0;
    {
        // Declared before the pages, so it is there while they are formatted and is destroyed
        // after them. The block ends both before the comparison; the map keeps its own strings and
        // outlives them.
        CrossTabPageGrids grids(run);
        PFReportPages pages(*run.document(), *run.dataSource(), device.port());
        ASSERT_EQ(pages.countPages(count), 0u);
        for (uint32_t number = 1; number <= count; ++number) {
            // The call gets a copy, so the loop's counter stays untouched whatever is done with
            // the argument.
            uint32_t asked = number;
            PFFormattedPage* page = nullptr;
            ASSERT_EQ(pages.getPage(asked, page), 0u);
            ASSERT_NE(page, nullptr);
            for (int32_t s = 0; s < page->getSectionCount(); ++s) {
                const PFFormattedReportObjectList& objects = page->getSection(s)->getObjects();
                for (int32_t k = 0; k < objects.getSize(); ++k) {
                    // Other objects in the section give null and are skipped. A page may hold
                    // several parts of the grid, and all of them add to the same map.
                    auto* part = dynamic_cast<PFFormattedOLAPGridObject*>(objects.object(k));
                    if (!part)
                        continue;
                    for (int32_t r = 0; r < part->rows.getSize(); ++r) {
                        const PFFormattedGridRow* row = part->rows.at(r);
                        for (int32_t c = 0; c < row->cells.getSize(); ++c) {
                            const PFFormattedGridCell* cell = row->cells.at(c);
                            // A cell without a field object is recorded as an empty string instead
                            // of being left out, so it can be matched with an empty printed cell.
                            const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(cell->getObject(0));
                            // The key must be the same whichever part shows the cell.
                            // cell->columnIndex is a position within this part, so it is looked up
                            // in the part's columns for the index in the value grid: if a part
                            // begins at grid column 5, its position 0 is filed under 5.
                            shown[{row->index, part->columns.at(cell->columnIndex)->index}].push_back(
                                field ? withoutGrouping(field->getText().ToUtf8()) : std::string());
                        }
                    }
                }
            }
        }
    }
    // A grid that fitted on one page would not show that splitting it loses or repeats nothing.
    EXPECT_GT(count, 1u);
    // The value grid's visible rows and columns in order, as the crosstab
    // command prints them.
    std::set<int32_t> rowIndexes;
    std::set<int32_t> columnIndexes;
    for (const auto& [where, texts] : shown) {
        rowIndexes.insert(where.first);
        columnIndexes.insert(where.second);
        // Two texts under one key mean that two parts showed the same cell.
        EXPECT_EQ(texts.size(), 1u) << "row " << where.first << " column " << where.second;
    }
    // The sizes must agree before wanted is indexed below, here for rows and in the loop for
    // columns.
    ASSERT_EQ(rowIndexes.size(), wanted.size());
    int32_t r = 0;
    // The sets run in ascending order, so the r-th smallest index meets the r-th printed row even
    // where indexes are missing: 1, 2 and 4 pair with printed rows 0, 1 and 2.
    for (const int32_t row : rowIndexes) {
        ASSERT_EQ(columnIndexes.size(), wanted[r].size()) << "row " << r;
        int32_t c = 0;
        for (const int32_t column : columnIndexes) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            // find leaves the map as it is, so a row and column that never met in a part fail
            // here; the index operator would have added an empty entry.
            const auto found = shown.find({row, column});
            ASSERT_NE(found, shown.end());
            // Both round the same value to hundredths; on a half
            // hundredth the two roundings may part by one in the last digit.
            const std::string& onPage = found->second.front();
            // Emptiness is compared first, because strtod turns an empty text into 0 and would let
            // it pass for a printed zero.
            ASSERT_EQ(onPage.empty(), wanted[r][c].empty()) << onPage << " / " << wanted[r][c];
            if (!onPage.empty()) {
                // The tolerance is a little over one hundredth, so that binary rounding cannot
                // reject a true difference of 0.01: 2.34 against 2.35 passes, 2.34 against 2.36
                // does not.
                EXPECT_NEAR(std::strtod(onPage.c_str(), nullptr), std::strtod(wanted[r][c].c_str(), nullptr), 0.011)
                    << onPage << " / " << wanted[r][c];
            }
            ++c;
        }
        ++r;
    }
}

TEST_F(OlapGridPagesTest, TheProgramListsAndDrawsTheGrid)
{
    const std::string report = Quoted(m_report.string());
    const ProgramRun listed = RunLumoraSendingErrors("pages " + report + " --page 1", "2>&1");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // The first section must belong to record 1 and start at the page's origin.
    EXPECT_NE(listed.output.find("section RHa record 1 x 0 y 0"), std::string::npos) << listed.output;
    const fs::path picture = m_folder.path() / "page1.png";
    const ProgramRun drawn
        = RunLumoraSendingErrors("render " + report + " --page 1 --dpi 48 " + Quoted(picture.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    // The size is a coarse check that a picture with some content was written; what it shows is
    // not compared.
    EXPECT_GT(fs::file_size(picture), 1000u);
}

// The first page's first part carries the heading above the body: its one
// label names the Product slice, the body starts below it, and the page's
// records hold the heading as 85 … 86 before the grid's 52.
TEST_F(OlapGridPagesTest, TheFirstPartCarriesTheHeadingWithTheSlicesLabel)
{
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    MeasuringDevice device;
    ASSERT_NE(device.port(), nullptr);
    {
        CrossTabPageGrids grids(run);
        PFReportPages pages(*run.document(), *run.dataSource(), device.port());
        uint32_t asked = 1;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(pages.getPage(asked, page), 0u);
        ASSERT_NE(page, nullptr);
        PFFormattedOLAPGridObject* first = nullptr;
        // Both loops also stop once first is set, so it ends as the first part in section order
        // and not the last.
        for (int32_t s = 0; s < page->getSectionCount() && !first; ++s) {
            const PFFormattedReportObjectList& objects = page->getSection(s)->getObjects();
            for (int32_t k = 0; k < objects.getSize() && !first; ++k)
                first = dynamic_cast<PFFormattedOLAPGridObject*>(objects.object(k));
        }
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->sectionHeading, nullptr);
        EXPECT_EQ(first->headingPlacement(), RDOlapGridHeading::Above);
        EXPECT_TRUE(first->sectionHeading->isVisible());
        ASSERT_EQ(first->sectionHeading->rows.getSize(), 1);
        const PFFormattedSectHeadRow* row = first->sectionHeading->rows.at(0);
        ASSERT_EQ(row->getObjectCount(), 1);
        // The label is read from the report object behind the formatted one, so this checks which
        // label was placed; the text put on the page is checked in
        // AParameterLabelShowsTheServersNameOfItsMember.
        const auto* label = dynamic_cast<const RDTextObject*>(row->objects.at(0)->reportObject);
        ASSERT_NE(label, nullptr);
        CString text;
        label->getText(text, false);
        // A search is enough, as the label's own text may carry brackets around the name.
        EXPECT_NE(text.ToUtf8().find("Beverages"), std::string::npos) << text.ToUtf8();
        const int32_t headingHeight = first->sectionHeading->height;
        EXPECT_GT(headingHeight, 0);
        // The body begins exactly where the heading ends, with neither gap nor overlap.
        EXPECT_EQ(first->getContentOffset().y, headingHeight);
    }
    // The decoder needs Python. The check comes after the in-process assertions, so those have
    // already run where the tool is missing.
    if (!storagetest::RunCommand("command -v python3").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    const fs::path epf = m_folder.path() / "page1.epf";
    const ProgramRun written = RunLumoraSendingErrors(
        "epf " + Quoted(m_report.string()) + " " + Quoted(epf.string()) + " --page 1", "2>&1");
    ASSERT_EQ(written.status, 0) << written.output;
    const auto decoded = storagetest::RunCommand(
        "python3 " + Quoted(LUMORA_EPF_DECODER) + " " + Quoted(epf.string()) + " 2>&1");
    ASSERT_TRUE(decoded.has_value());
    std::smatch order;
    ASSERT_TRUE(std::regex_search(*decoded, order, std::regex(R"re("records": \[([0-9, ]*)\])re"))) << *decoded;
    // A separator is added at both ends so that the first and last numbers can be found like the
    // rest. "85, 86, 52" becomes ", 85, 86, 52,", and a search for ", 52," cannot hit 152 or 520.
    const std::string records = ", " + order[1].str() + ",";
    const size_t heading = records.find(", 85,");
    const size_t end = records.find(", 86,");
    const size_t grid = records.find(", 52,");
    ASSERT_NE(heading, std::string::npos) << records;
    ASSERT_NE(end, std::string::npos) << records;
    ASSERT_NE(grid, std::string::npos) << records;
    // find returns the first occurrence of each number, so what is compared is where each kind of
    // record first appears.
    EXPECT_LT(heading, end);
    EXPECT_LT(end, grid);
    // The name is looked for in the raw bytes, without the decoder, so the label's text must be
    // stored there as plain characters. Binary mode keeps the bytes unchanged on reading.
    std::ifstream bytes(epf, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(bytes)), std::istreambuf_iterator<char>());
    EXPECT_NE(contents.find("Beverages"), std::string::npos);
}

// Every page of the sample, as `lumora epf` writes it (with wide numbers),
// decodes whole without being told the width: the decoder finds it from the
// grid's row and column records.
TEST_F(OlapGridPagesTest, EveryPageDecodesWithTheWidthItWasWrittenWith)
{
    if (!storagetest::RunCommand("command -v python3").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    // Without --page the listing still gives the total as "pages: N", which sets the limit of the
    // loop below.
    const ProgramRun counted = RunLumoraSendingErrors("pages " + Quoted(m_report.string()), "2>&1");
    ASSERT_EQ(counted.status, 0) << counted.output;
    std::smatch total;
    ASSERT_TRUE(std::regex_search(counted.output, total, std::regex(R"(pages: (\d+))"))) << counted.output;
    const int32_t pages = std::stoi(total[1].str());
    // Later pages, where the grid continues, are what sets this test apart from the one before it.
    ASSERT_GT(pages, 1);
    for (int32_t number = 1; number <= pages; ++number) {
        SCOPED_TRACE("page " + std::to_string(number));
        const fs::path epf = m_folder.path() / ("page" + std::to_string(number) + ".epf");
        const ProgramRun written = RunLumoraSendingErrors(
            "epf " + Quoted(m_report.string()) + " " + Quoted(epf.string()) + " --page " + std::to_string(number),
            "2>&1");
        ASSERT_EQ(written.status, 0) << written.output;
        // The decoder's exit status is printed after its output, so a failed decoding still leaves
        // its message to show in the assertions.
        const auto decoded = storagetest::RunCommand(
            "python3 " + Quoted(LUMORA_EPF_DECODER) + " " + Quoted(epf.string()) + " 2>&1; echo \" exit $?\"");
        ASSERT_TRUE(decoded.has_value());
        // The leading blank belongs to the echoed text, which makes a chance match within the
        // decoder's own output unlikely.
        EXPECT_NE(decoded->find(" exit 0"), std::string::npos) << *decoded;
        EXPECT_NE(decoded->find("\"wide\": true"), std::string::npos) << *decoded;
        // A page can decode without error and yet hold no grid, so an entry for the grid's row
        // records is required as well.
        EXPECT_NE(decoded->find("\"54\": [{"), std::string::npos) << "the grid's rows" << *decoded;
    }
}

// The sample as the build writes it, beside its cube and database, lists
// and draws its pages with an empty settings home.
TEST(BuiltOlapSampleTest, RunsFromTheCommandLineWithNoDataFoldersConfigured)
{
    // This test has no fixture, so it makes its own folder. The report stays where it was built;
    // the folder holds just the settings and the picture.
    TemporaryFolder home;
    ScopedEnvironment registry{"LUMORA_REGISTRY_DIR", (home.path() / "registry").c_str()};
    // The settings folder exists but is empty, so the program cannot take a data folder from it
    // and has to find the cube and database by other means.
    fs::create_directories(home.path() / "registry");
    const std::string report = Quoted(LUMORA_BUILT_OLAP_SAMPLE);
    const ProgramRun listed = RunLumoraSendingErrors("pages " + report + " --page 1", "2>&1");
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("section RHa record 1 x 0 y 0"), std::string::npos) << listed.output;
    const fs::path picture = home.path() / "page1.png";
    const ProgramRun drawn
        = RunLumoraSendingErrors("render " + report + " --page 1 --dpi 48 " + Quoted(picture.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    EXPECT_GT(fs::file_size(picture), 1000u);
}

// The heading above the grid labels the Product slice in the PDF too: its
// label is read once on page 1, above every other word of the page.
TEST_F(OlapGridPagesTest, ThePdfExportShowsTheHeadingsLabelAboveTheGrid)
{
    if (!storagetest::RunCommand("command -v pdftotext").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext (poppler-utils)");
    const fs::path pdf = m_folder.path() / "heading.pdf";
    const ProgramRun exported = RunLumoraSendingErrors(
        "export " + Quoted(m_report.string()) + " " + Quoted(pdf.string()) + " --format pdf --pages 1-1", "2>&1");
    ASSERT_EQ(exported.status, 0) << exported.output;
    const auto bbox = storagetest::RunCommand("pdftotext -bbox " + Quoted(pdf.string()) + " -");
    ASSERT_TRUE(bbox.has_value());
    // The pattern contains a closing parenthesis followed by a quote, which would end a plain raw
    // string, hence the "re" delimiter. The groups are the word's top, its bottom and its text.
    const std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    int32_t labels = 0, others = 0;
    // topOfOthers starts far beyond any page coordinate, so the first other word replaces it.
    double labelBottom = 0, topOfOthers = 1e9;
    for (auto it = std::sregex_iterator(bbox->begin(), bbox->end(), word); it != std::sregex_iterator(); ++it) {
        // The brackets are part of the label's text. A plain "Beverages" elsewhere on the page
        // counts among the other words.
        if ((*it)[3].str() == "[Beverages]") {
            ++labels;
            labelBottom = std::stod((*it)[2].str());
        } else {
            ++others;
            topOfOthers = std::min(topOfOthers, std::stod((*it)[1].str()));
        }
    }
    EXPECT_EQ(labels, 1) << *bbox;
    // With no other word topOfOthers would still be 1e9 and the comparison below would pass
    // without meaning.
    ASSERT_GT(others, 0);
    // pdftotext measures y downwards from the top of the page, so the smaller value is the higher
    // one: the label's lower edge may touch the next word but not reach below its top.
    EXPECT_LE(labelBottom, topOfOthers) << *bbox;
}

TEST_F(OlapGridPagesTest, ThePdfExportShowsTheFirstRowsCellsInOrder)
{
    if (!storagetest::RunCommand("command -v pdftotext").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext (poppler-utils)");
    const std::string report = Quoted(m_report.string());
    // The error stream is dropped here, not joined: printedCells takes the first line for the
    // heading, and a message ahead of it would turn the real heading into a row.
    const ProgramRun printed = RunLumoraSendingErrors("crosstab " + report, "2>/dev/null");
    ASSERT_EQ(printed.status, 0) << printed.output;
    const std::vector<std::vector<std::string>> wanted = printedCells(printed.output);
    ASSERT_FALSE(wanted.empty());
    const fs::path pdf = m_folder.path() / "sales-olap.pdf";
    const ProgramRun exported =
        RunLumoraSendingErrors("export " + report + " " + Quoted(pdf.string()) + " --format pdf --pages 1-1", "2>&1");
    ASSERT_EQ(exported.status, 0) << exported.output;
    const auto text = storagetest::RunCommand("pdftotext -layout " + Quoted(pdf.string()) + " -");
    ASSERT_TRUE(text.has_value());
    // The first line of cells on the page: the first row's cells of the
    // columns the page's first part holds, left to right.
    std::istringstream lines(*text);
    std::string line;
    std::vector<double> firstRow;
    // Lines with fewer than two decimal numbers, such as titles and column headings, are passed
    // over. Once a line yields two or more, the size check ends the loop and firstRow keeps them.
    while (std::getline(lines, line) && firstRow.size() < 2)
        firstRow = numbersIn(line);
    ASSERT_GE(firstRow.size(), 2u) << *text;
    // The page may hold just the leading columns, so fewer numbers than printed cells are
    // accepted. The limit also keeps wanted[0][c] in range.
    ASSERT_LE(firstRow.size(), wanted[0].size());
    for (size_t c = 0; c < firstRow.size(); ++c)
        EXPECT_NEAR(firstRow[c], std::strtod(wanted[0][c].c_str(), nullptr), 0.011) << "column " << c;
}

// The grid formatted alone, without cells, from its run's data.
class FormattedOlapGridTest : public OlapGridPagesTest {
protected:
    // The order is fixed: the base class writes the report, the run reads it, and the grid is then
    // taken from the run's document. The page grids and the record context are built on that run,
    // so they come last.
    void SetUp() override
    {
        OlapGridPagesTest::SetUp();
        ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
        RDReportDefinition* definition = run.document()->getReportDefinition();
        ASSERT_EQ(definition->getOlapGridObjectCount(), 1);
        grid = dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(device.port(), nullptr);
        grids = std::make_unique<CrossTabPageGrids>(run);
        context = std::make_unique<PFRecordContext>(*run.dataSource());
        ASSERT_TRUE(context->isReady());
    }
    // Context and grids were built on the run, so they are released before it, in the reverse of
    // the order in which they were made.
    void TearDown() override
    {
        context.reset();
        grids.reset();
    }
    // Formats the grid down to bottom. A null thisPage means the grid starts here; otherwise it
    // resumes from the state kept there for it. What does not fit is left as a state in nextPage,
    // where the tests look it up with findObjectState. The returned object is the caller's.
    std::unique_ptr<PFFormattedOLAPGridObject> formatPage(int32_t bottom, PFPageStartInfo* thisPage,
        PFPageStartInfo& nextPage)
    {
        auto formatted = std::make_unique<PFFormattedOLAPGridObject>(grid, nullptr, nullptr);
        formatted->setFormattingContext(context.get());
        formatted->needsFullFormat = 1;
        formatted->continuedFromPreviousPage = thisPage ? 1 : 0;
        // Starts at 1 so that the 0 expected afterwards shows that format has set it.
        uint16_t discard = 1;
        // A function that returns a value cannot use the ASSERT macros, so a failure is recorded
        // here and the caller carries on with the object.
        EXPECT_EQ(formatted->format(discard, 20000, bottom, thisPage, &nextPage, nullptr, device.port(), 0, nullptr,
                      0, 0),
            0u);
        EXPECT_EQ(discard, 0);
        return formatted;
    }

    // Declared first and so destroyed last, after the members that were built on it.
    ReportRun run;
    MeasuringDevice device;
    // Points into the run's document and is never deleted here.
    RDOlapGridObject* grid = nullptr;
    std::unique_ptr<CrossTabPageGrids> grids;
    std::unique_ptr<PFRecordContext> context;
};

// A dry run of the body ends the page where the format ends it, at the
// same height, and reads no rows.
TEST_F(FormattedOlapGridTest, TheDryRunEndsThePageWhereTheFormatDoes)
{
    const int32_t top = grid->getBounds().top;
    PFPageStartInfo whole(2, nullptr, 0, nullptr, nullptr, 2);
    // The limit is far below the grid's end, so everything fits; the missing state on the next
    // line confirms it. The height measured this way is what the shares below are taken from.
    const auto all = formatPage(1000000, nullptr, whole);
    ASSERT_EQ(whole.findObjectState(grid), nullptr);
    const int32_t body = all->naturalHeight;
    ASSERT_GT(body, all->headingHeight);
    // A quarter, half and three quarters of the body below the heading, and
    // room for all of it.
    for (const int32_t share : {1, 2, 3, 8}) {
        // Multiplying before dividing keeps the shares exact to the unit. With top 0, a heading of
        // 300 and a body of 4000, the shares 1, 2 and 3 give 1300, 2300 and 3300, and share 8
        // gives 8300, room for twice the body.
        const int32_t bottom = top + all->headingHeight + body * share / 4;
        SCOPED_TRACE(bottom);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        const auto formatted = formatPage(bottom, nullptr, next);
        const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next.findObjectState(grid));
        DSValueGrid* values = formatted->getValueGrid();
        ASSERT_NE(values, nullptr);
        // Taken after the format and before the measurement, so a later difference could come from
        // the measurement alone.
        const int32_t rowsRead = values->getRowCount();
        DSCellRange range;
        range.set(1, 1);
        PFOlapPartMeasure measure;
        // Measures on the object just formatted, with the same bottom, so both answers rest on the
        // same value grid.
        ASSERT_EQ(formatted->measureOlapPart(bottom, nullptr, nullptr, 0, range, 0, measure), 0u);
        EXPECT_EQ(measure.naturalHeight, formatted->naturalHeight);
        if (share < 4) {
            ASSERT_NE(state, nullptr);
            // A page that breaks must have shown at least one row; a start at 0 would mean no
            // progress.
            EXPECT_GT(state->startRow, 0);
            EXPECT_EQ(measure.breakRow, state->startRow);
            // The range ends with the last row the page shows.
            EXPECT_EQ(range.get(3), state->startRow);
        } else {
            // With room for everything both ways report no break: no state is left for the next
            // page, and the measured break row is -1.
            EXPECT_EQ(state, nullptr);
            EXPECT_EQ(measure.breakRow, -1);
        }
        EXPECT_EQ(values->getRowCount(), rowsRead);
        // Neither the format nor the measurement builds cells in this fixture.
        EXPECT_EQ(formatted->cells.getSize(), 0);
    }
}

TEST_F(FormattedOlapGridTest, APageWhoseRowsThePageBeforeReadAsksForNone)
{
    const int32_t top = grid->getBounds().top;
    const int32_t rowHeight = smallestOlapRowHeight(*grid);
    ASSERT_LT(rowHeight, PFFormattedOLAPGridObject::NoRowHeight);
    const auto* heading = dynamic_cast<const RDOlapGridSectionHeadingObject*>(grid->getSectionHeading());
    ASSERT_NE(heading, nullptr);
    // The first page shows a few rows below the heading and the column band
    // and reads as many rows as its whole height holds at the smallest row
    // height.
    PFPageStartInfo second(2, nullptr, 0, nullptr, nullptr, 2);
    // The limit leaves room for four of the smallest rows below the heading and the column band,
    // so the page breaks early in the grid.
    const int32_t firstBottom = top + heading->getHeight() + grid->getColumnHeadingHeight() + 4 * rowHeight;
    const auto first = formatPage(firstBottom, nullptr, second);
    auto* values = dynamic_cast<DSOLAPGrid*>(first->getValueGrid());
    ASSERT_NE(values, nullptr);
    // If all rows had been read already, the second page could not ask for more and the test would
    // prove nothing.
    ASSERT_FALSE(values->hasAllRows());
    const int32_t rowsRead = values->getRowCount();
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(second.findObjectState(grid));
    ASSERT_NE(state, nullptr);
    const int32_t resumeAt = state->startRow;
    ASSERT_GT(resumeAt, 0);
    // At least three rows must be read but not yet shown, so that the second page can hold two of
    // the smallest rows and still stop short of the last one read.
    ASSERT_GT(rowsRead - resumeAt, 2);
    // The second page holds fewer rows than are left of those read, while
    // its height at the smallest row height reaches past them.
    const int32_t secondBottom =
        first->headingHeight + grid->getColumnHeadingHeight() + (rowsRead - resumeAt - 1) * rowHeight;
    // Confirms that the numbers set up the intended case. With 20 rows read, a start at 4, rows of
    // 200, a heading of 300 and a band of 400, the bottom is 700 + 15 * 200 = 3700; 3700 / 200 =
    // 18 and 4 + 18 = 22, past the 20 rows read.
    ASSERT_GT(resumeAt + secondBottom / rowHeight, rowsRead);
    PFPageStartInfo third(3, nullptr, 0, nullptr, nullptr, 3);
    // second carries the state left by the first page, so this format starts at resumeAt.
    const auto next = formatPage(secondBottom, &second, third);
    // The same value grid serves both pages. Were it a new one, the row count below would say
    // nothing about rows read again.
    EXPECT_EQ(next->getValueGrid(), values);
    EXPECT_EQ(values->getRowCount(), rowsRead);
    const auto* after = dynamic_cast<const PFFormattedGridObjectState*>(third.findObjectState(grid));
    ASSERT_NE(after, nullptr);
    // The second page moved on, yet ended before the last row already read, so it had no need of
    // further rows.
    EXPECT_GT(after->startRow, resumeAt);
    EXPECT_LT(after->startRow, rowsRead);
}

// The slice's label on the page: its own text, or for a parameter without
// value the server's name of the member its own text names; the
// dimension's text before it with the heading's extra option.
TEST_F(FormattedOlapGridTest, AParameterLabelShowsTheServersNameOfItsMember)
{
    auto* model = dynamic_cast<RDOlapGridSectionHeadingObject*>(grid->getSectionHeading());
    ASSERT_NE(model, nullptr);
    RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
    // The cases share one model, so each sets all the inputs it depends on. The server's name
    // appears only with a parameter name and fetch option 1; without either, the label's own text
    // with its brackets is shown.
    const struct {
        const char16_t* parameter;
        uint16_t fetchOption;
        uint16_t extraOption;
        const char* shown;
    } cases[] = {
        // First: the grid's view is bound before its heading is formatted.
        {u"Slice", 1, 0, "Beverages"},
        {u"", 1, 0, "[Beverages]"},
        {u"Slice", 0, 0, "[Beverages]"},
        {u"Slice", 1, 1, " = Beverages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fetchOption) + " " + std::to_string(c.extraOption) + " " + c.shown);
        RDOlapSectHeadLayout layout;
        // The layout is read, changed in one field and written back, which keeps its other
        // settings. The rows are then arranged and positioned anew before anything is formatted.
        ASSERT_EQ(model->getLayout(layout), Status::Ok);
        layout.extraOption = c.extraOption;
        ASSERT_EQ(model->applyLayout(layout, true), Status::Ok);
        model->arrangeRows();
        model->positionRows();
        definition->setFetchOption(c.fetchOption);
        ASSERT_EQ(model->getElementCount(), 1);
        RDSectHeadElement* element = model->getElement(0);
        element->condition->setParameterName(CString(c.parameter));
        // Set again in each pass, so that no case starts from text left by the one before.
        ASSERT_EQ(element->label->setPlainText(CString(u"[Beverages]")), Status::Ok);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        const auto formatted = formatPage(1000000, nullptr, next);
        ASSERT_NE(formatted->sectionHeading, nullptr);
        ASSERT_EQ(formatted->sectionHeading->rows.getSize(), 1);
        ASSERT_EQ(formatted->sectionHeading->rows.at(0)->getObjectCount(), 1);
        // pageText is the text held for the page, apart from the label's own text, which is
        // checked further down.
        const std::string shown = formatted->sectionHeading->rows.at(0)->objects.at(0)->pageText.ToUtf8();
        // With the extra option the dimension's text comes first, so the end alone is compared.
        // The strictly greater length shows that something stands before " = Beverages".
        if (c.extraOption) {
            ASSERT_GT(shown.size(), std::string(c.shown).size());
            EXPECT_EQ(shown.substr(shown.size() - std::string(c.shown).size()), c.shown);
        } else {
            EXPECT_EQ(shown, c.shown);
        }
        // The label's own text is back once the page is built.
        CString own;
        ASSERT_TRUE(element->label->getPlainText(own));
        EXPECT_EQ(own.ToUtf8(), "[Beverages]");
        // An empty parameter name begins with the terminating zero, so this block is skipped for
        // the case without a parameter.
        if (*c.parameter) {
            // The parameter receives the member's name alone: "Beverages" in the last case,
            // without the " = " or the dimension's text shown on the page, and "[Beverages]" where
            // the fetch option is 0.
            EXPECT_EQ(element->condition->getParameterValue().ToUtf8(),
                c.extraOption ? std::string("Beverages") : std::string(c.shown));
        }
    }
}

} // namespace

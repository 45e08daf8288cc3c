// The grown cross-tab sample formatted into pages: the cross-tab, taller
// and wider than a page, goes over pages in parts whose cells, read in
// order, are the cells the crosstab command computes, each exactly once;
// the program draws its continuation on the second page.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObject.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/pages/ShownAmounts.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/analysis/CrossTabCommand.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using storagetest::Quoted;

namespace {

// One formatted cell: its value-grid row and column and what it shows.
struct PlacedGridCell {
    // Used both for what the pages show and for what is expected. Amounts are whole hundredths, so
    // they can be compared exactly, and the expected cells have page 0 because they come from no
    // page.
    int32_t row;
    int32_t column;
    int64_t shown;
    uint32_t page;
};

class CrossTabPagesTest : public ::testing::Test {
protected:
    // Each test starts from a freshly written report in its own folder, on which the run command
    // has already succeeded once in this process before any test makes its own ReportRun.
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-crosstab-grown.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "run", m_report.string(), "--dummy"}, printed), 0) << printed;
    }

    TestModule m_module;
    const EnglishDefaultFormats m_english;
    // Must stand before the registry and the report path, which are both built from it.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "grown.rpt";
};

TEST_F(CrossTabPagesTest, ThePartsOnThePagesHoldEveryCellOfTheCrossTabOnce)
{
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    RDReportDefinition* definition = run.document()->getReportDefinition();
    ASSERT_EQ(definition->getCrossTabObjectCount(), 1);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition->getCrossTabObjectAt(0));
    ASSERT_NE(crossTab, nullptr);
    // The grid the crosstab command prints, computed apart.
    DSCrossTabGrid* expected = nullptr;
    ASSERT_EQ(ComputeRunCrossTabGrid(run, *crossTab, expected), 0u);
    // The computed grid has to be released by its receiver. The holder does so also when an ASSERT
    // leaves the test early.
    std::unique_ptr<DSCrossTabGrid, void (*)(DSCrossTabGrid*)> held(expected, [](DSCrossTabGrid* g) { g->release(); });
    const RDFieldDefinition* summary = crossTab->getCrossTabDefinition()->getSummaryField(0);
    ASSERT_NE(summary, nullptr);

    MeasuringDevice device;
    ASSERT_NE(device.port(), nullptr);
    // Takes plain numbers out of the formatted objects, so the comparison can go on after the
    // pages and grids of the block below are gone.
    std::vector<PlacedGridCell> placed;
    {
        CrossTabPageGrids grids(run);
        PFReportPages pages(*run.document(), *run.dataSource(), device.port());
        uint32_t count = 0;
        ASSERT_EQ(pages.countPages(count), 0u);
        ASSERT_GT(count, 2u);
        // Counts first parts that go on to the side. More than one is required at the end, so the
        // grid has to be too wide in more than one place where it is continued downwards.
        uint32_t partsWithContinuation = 0;
        for (uint32_t number = 1; number <= count; ++number) {
            // A copy is handed over, so the loop's own number does not depend on what getPage does
            // with its argument.
            uint32_t asked = number;
            PFFormattedPage* page = nullptr;
            ASSERT_EQ(pages.getPage(asked, page), 0u);
            ASSERT_NE(page, nullptr);
            for (int32_t s = 0; s < page->getSectionCount(); ++s) {
                const PFFormattedReportObjectList& objects = page->getSection(s)->getObjects();
                // The parts stand in the section left to right after their
                // first part; read each first part's chain in order.
                for (int32_t k = 0; k < objects.getSize(); ++k) {
                    auto* grid = dynamic_cast<PFFormattedGridObject*>(objects.object(k));
                    // Side parts are in the same list and are reached through their first part;
                    // without this test their cells would be collected twice.
                    if (!grid || grid->previousPart)
                        continue;
                    if (grid->getContinuation())
                        ++partsWithContinuation;
                    // Reads all rows of one part before the next part, so the cells of one row are
                    // not next to each other in `placed`. That is why the list is sorted before it
                    // is compared.
                    for (const PFFormattedGridObject* part = grid; part; part = part->getContinuation())
                        for (int32_t r = 0; r < part->rows.getSize(); ++r) {
                            const PFFormattedGridRow* row = part->rows.at(r);
                            for (int32_t c = 0; c < row->cells.getSize(); ++c) {
                                const PFFormattedGridCell* cell = row->cells.at(c);
                                const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(cell->getObject(0));
                                // The row gives its value-grid index itself, while columnIndex
                                // counts within the part and has to go through the part's columns.
                                // A cell that shows no field counts as 0, as an empty crossing
                                // does in the expected list.
                                placed.push_back({row->index, part->columns.at(cell->columnIndex)->index,
                                    field ? ShownAmountHundredths(field->getText().ToUtf8()) : 0, number});
                            }
                        }
                }
            }
        }
        EXPECT_GT(partsWithContinuation, 1u);
    }
    // Every crossing once, rows in order down the pages, columns in order
    // across each row's parts.
    std::vector<PlacedGridCell> wanted;
    for (int32_t r = 0; r < expected->getRowCount(); ++r)
        for (int32_t c = 0; c < expected->getColumnCount(); ++c) {
            DSGridCell* cell = expected->getCell(r, c);
            double value = 0;
            // Stays true for a crossing that has no cell or only a scratch cell, so that crossing
            // is expected as 0 and its value is not asked for.
            bool isNull = true;
            if (cell && !cell->isScratchCell()) {
                ASSERT_EQ(cell->getValueAsDouble(summary, value, isNull), 0u);
            }
            wanted.push_back({r, c, isNull ? 0 : std::llround(value), 0});
        }
    std::map<std::pair<int32_t, int32_t>, int32_t> seen;
    for (const PlacedGridCell& cell : placed)
        ++seen[{cell.row, cell.column}];
    // Finds cells shown twice. Cells that are missing come out in the comparison of sizes and
    // positions after it.
    for (const auto& [where, times] : seen)
        EXPECT_EQ(times, 1) << "row " << where.first << " column " << where.second;
    // Has to be an ASSERT: the loop below uses the indexes of `wanted` on the other list too.
    ASSERT_EQ(placed.size(), wanted.size());
    std::vector<PlacedGridCell> ordered = placed;
    // Sorts a copy, because the check of the page order at the end needs the cells as they were
    // read.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const PlacedGridCell& a, const PlacedGridCell& b) { return a.row < b.row || (a.row == b.row && a.column < b.column); });
    for (size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(wanted[i].row) + "," + std::to_string(wanted[i].column));
        EXPECT_EQ(ordered[i].row, wanted[i].row);
        EXPECT_EQ(ordered[i].column, wanted[i].column);
        EXPECT_EQ(ordered[i].shown, wanted[i].shown);
    }
    // Rows come down the pages in order: no page shows a row above one an
    // earlier page showed.
    for (size_t i = 1; i < placed.size(); ++i)
        if (placed[i].page != placed[i - 1].page) {
            EXPECT_GT(placed[i].row, placed[i - 1].row) << "page " << placed[i].page;
        }
    EXPECT_GT(placed.back().page, 1u);
}

// The orders cross-tab with each of its four cells showing the sum its own
// way: the grand total in units, the year totals in thousandths, the
// country totals in tenths, the crossings in units with two zeros.
uint32_t buildCrossTabShownFourWays(RDReportDocument& document)
{
    // The plain sample is built first and its cells are then changed; a failure there is passed on
    // as it is.
    if (const uint32_t status = BuildOrdersCrossTab(document))
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    // Null unless there is exactly one cross-tab of the expected type. The null runs on through
    // the casts below and ends in the one test on the format.
    auto* crossTab = definition.getCrossTabObjectCount() == 1
        ? dynamic_cast<RDCrossTabObject*>(definition.getCrossTabObjectAt(0)) : nullptr;
    RDCrossTabDefinition* grid = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
    struct Shown {
        int32_t row;
        int32_t column;
        uint16_t decimals;
        int32_t rounding;
    };
    // Row or column 0 is a total and 1 the grouping. The last entry rounds to units but keeps two
    // decimals, so 1234.56 would be shown as 1235.00; this tells rounding apart from the number of
    // decimals. Each entry has its own number of decimals, which the test uses to recognise it.
    for (const Shown shown : {Shown{0, 0, 0, 11}, Shown{0, 1, 3, 8}, Shown{1, 0, 1, 10}, Shown{1, 1, 2, 11}}) {
        RDGridCell* cell = grid ? grid->getCell(shown.row, shown.column) : nullptr;
        auto* object = cell ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(0)) : nullptr;
        auto* format = object ? dynamic_cast<RDFieldFormat*>(object->getDesignFieldFormat()) : nullptr;
        // A missing cell, object or format makes the whole build fail, so the test cannot go on
        // with some cells left in their old format.
        if (!format)
            return ReportError(Status::NotSupported);
        // The sum of Amount is a currency amount; set apart from the locale
        // as the format pages do.
        format->getCommonFormat().setUseSystemDefaults(0);
        format->getCurrencyFormat().setDecimalPlaces(shown.decimals);
        format->getCurrencyFormat().setRoundingType(shown.rounding);
    }
    return Status::Ok;
}

// The crosstab command prints each cell as the page shows it, rounded by
// the format of the cross-tab's cell it stands in, without separators.
TEST_F(CrossTabPagesTest, TheCommandRoundsEachCellAsItsCrossTabCellShowsIt)
{
    const SampleReport sample{"shown.rpt", "the orders cross-tab, its cells shown four ways",
        buildCrossTabShownFourWays};
    const fs::path report = m_folder.path() / "shown.rpt";
    ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(report.string())), 0u);
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "crosstab", report.string()}, printed), 0) << printed;
    // The printed cells by value-grid row and column, after the headings.
    std::vector<std::vector<std::string>> listed;
    std::istringstream lines(printed);
    std::string line;
    // The first line holds the column headings and is dropped.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream words(line);
        for (std::string cell; std::getline(words, cell, '\t');)
            cells.push_back(cell);
        // The row's heading goes as well, so listed[r][c] is the cell of value-grid row r and
        // column c.
        cells.erase(cells.begin());
        listed.push_back(cells);
    }

    ReportRun run;
    ASSERT_EQ(run.run(report.string(), ReportRunOptions{}), 0);
    MeasuringDevice device;
    ASSERT_NE(device.port(), nullptr);
    CrossTabPageGrids grids(run);
    PFReportPages pages(*run.document(), *run.dataSource(), device.port());
    uint32_t asked = 1;
    PFFormattedPage* page = nullptr;
    ASSERT_EQ(pages.getPage(asked, page), 0u);
    ASSERT_NE(page, nullptr);
    // Collects the different numbers of decimals met, to prove at the end that all four formats
    // took part.
    std::set<size_t> decimalsShown;
    int32_t compared = 0;
    for (int32_t s = 0; s < page->getSectionCount(); ++s) {
        const PFFormattedReportObjectList& objects = page->getSection(s)->getObjects();
        for (int32_t k = 0; k < objects.getSize(); ++k) {
            const auto* grid = dynamic_cast<PFFormattedGridObject*>(objects.object(k));
            // Objects that are not grids give null and are passed over. Side parts need no special
            // care here, because each cell is looked up by its value-grid indexes.
            for (int32_t r = 0; grid && r < grid->rows.getSize(); ++r) {
                const PFFormattedGridRow* row = grid->rows.at(r);
                for (int32_t c = 0; c < row->cells.getSize(); ++c) {
                    const PFFormattedGridCell* cell = row->cells.at(c);
                    const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(cell->getObject(0));
                    ASSERT_NE(field, nullptr);
                    // The command prints the amount without the page's
                    // thousands separators and dollar sign.
                    std::string shown = field->getText().ToUtf8();
                    // With the separators and the sign gone, "$1,235.00" becomes "1235.00", the
                    // form the command prints.
                    std::erase(shown, ',');
                    std::erase(shown, '$');
                    const auto at = static_cast<size_t>(row->index);
                    const auto column = static_cast<size_t>(grid->columns.at(cell->columnIndex)->index);
                    // These two guard the lookup below: a page cell the command did not print ends
                    // the test instead of reading outside the list.
                    ASSERT_LT(at, listed.size());
                    ASSERT_LT(column, listed[at].size());
                    EXPECT_EQ(listed[at][column], shown) << "row " << at << " column " << column;
                    // Counts the characters after the point: "1235.00" has 7 characters with the
                    // point at 4, which gives 2. A text without a point counts as 0.
                    decimalsShown.insert(shown.find('.') == std::string::npos ? 0 : shown.size() - shown.find('.') - 1);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 4);
    EXPECT_EQ(decimalsShown, (std::set<size_t>{0, 1, 2, 3}));
}

TEST_F(CrossTabPagesTest, TheProgramDrawsTheContinuedCrossTabOnThe2ndPage)
{
    const std::string report = Quoted(m_report.string());
    // Error output is discarded here, so the searches below look only at the listing itself.
    const ProgramRun listed = RunLumoraSendingErrors("pages " + report + " --page 2", "2>/dev/null");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // The first record of the report header goes on at the top left corner of page 2, and the next
    // line requires the listing to call something there continued.
    EXPECT_NE(listed.output.find("section RHa record 1 x 0 y 0"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find(" continued"), std::string::npos) << listed.output;

    const fs::path picture = m_folder.path() / "page2.png";
    // Here error output is joined to the rest, so the reason for a failed drawing appears in the
    // test's message.
    const ProgramRun drawn
        = RunLumoraSendingErrors("render " + report + " --page 2 --dpi 48 " + Quoted(picture.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(picture.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    // Cairo wants pending drawing flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Rows of the picture may be padded, so a row's start is found with the stride and not with
    // four times the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The continued grid fills the page from its top: ink in the top
    // quarter, where the report header's cross-tab goes on.
    int64_t dark = 0;
    for (int y = 0; y < height / 4; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = data + y * stride + x * 4;
            // A pixel is dark only when all three colour bytes are below 128, so strongly coloured
            // areas do not count as ink. The fourth byte is left out.
            if (pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128)
                ++dark;
        }
    // The pixel data belongs to the surface, so it may be given up only after the counting.
    cairo_surface_destroy(surface);
    // The bound is well above 0, so a few stray dark pixels are not taken for a drawn grid.
    EXPECT_GT(dark, 200);
}

} // namespace

// The detail cross-tab sample on its formatted pages: each detail record
// shows the grid of its own customer (the innermost group), cell for cell
// the grid computed from that customer's records alone, not the whole
// report's, with the totals in memory and spilled. The records are
// narrowed to two customers to keep the pages few.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"
#include "data/sources/source/DSDataSource.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/DetailCrossTabSample.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SpilledTotalsSetting.h"
#include "tests/tools/lumora/pages/ShownAmounts.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/crosstab/DSSecondPassCrossTabRoute.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A grid cell as (value-grid row, value-grid column, hundredths shown).
using DetailPageCell = std::tuple<int32_t, int32_t, int64_t>;

// The cells a formatted cross-tab shows, its side parts included.
std::vector<DetailPageCell> shownDetailCells(const PFFormattedGridObject& grid)
{
    std::vector<DetailPageCell> cells;
    // Follows the chain of continuations from the first part to the last, so a grid too wide for
    // one part is read whole.
    for (const PFFormattedGridObject* part = &grid; part; part = part->getContinuation())
        for (int32_t r = 0; r < part->rows.getSize(); ++r) {
            const PFFormattedGridRow* row = part->rows.at(r);
            for (int32_t c = 0; c < row->cells.getSize(); ++c) {
                const PFFormattedGridCell* cell = row->cells.at(c);
                // The cast gives null for a cell whose first object is not a field, and the cell
                // then counts as 0, just as computedDetailCells counts an empty one.
                const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(cell->getObject(0));
                // cell->columnIndex is a position among this part's own columns; the column found
                // there carries the index in the value grid. Without that step the first column of
                // every side part would pass for column 0.
                cells.emplace_back(row->index, part->columns.at(cell->columnIndex)->index,
                    field ? ShownAmountHundredths(field->getText().ToUtf8()) : 0);
            }
        }
    return cells;
}

// Every cell of `grid` as its first summary (in hundredths; 0 where empty).
std::vector<DetailPageCell> computedDetailCells(DSCrossTabGrid& grid, const RDFieldDefinition* summary)
{
    // Filled row by row with rising columns, so the list is already in the tuples' sort order and
    // can be compared with a sorted one.
    std::vector<DetailPageCell> cells;
    for (int32_t r = 0; r < grid.getRowCount(); ++r)
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            DSGridCell* cell = grid.getCell(r, c);
            double value = 0;
            bool isNull = true;
            // A missing cell or a scratch cell leaves isNull true and is listed as 0 rather than
            // left out, so the list has an entry for each row and column.
            if (cell && !cell->isScratchCell()) {
                EXPECT_EQ(cell->getValueAsDouble(summary, value, isNull), 0u);
            }
            // The summary's double is already in hundredths, so it is rounded without scaling:
            // 2407696 matches a shown 24,076.96.
            cells.emplace_back(r, c, isNull ? 0 : std::llround(value));
        }
    return cells;
}

class DetailCrossTabPagesTest : public ::testing::TestWithParam<TotalsKept> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_totalsKept.written());
        // The 2 is the number of customers kept, which the test checks again from the run's
        // groups. The macro is needed because a fatal failure inside a helper returns only from
        // that helper.
        ASSERT_NO_FATAL_FAILURE(WriteDetailCrossTabSample(m_report, 2));
    }

    // The order of declaration matters: m_folder must exist before the paths taken from it, and
    // m_totalsKept is made after m_registry, when LUMORA_REGISTRY_DIR already points into the
    // test's folder.
    TestModule m_module;
    const EnglishDefaultFormats m_english;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedTotalsKept m_totalsKept{GetParam()};
    std::filesystem::path m_report = m_folder.path() / "detail-crosstab.rpt";
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Totals, DetailCrossTabPagesTest,
    ::testing::Values(TotalsKept::InMemory, TotalsKept::Spilled), TotalsKeptName);

TEST_P(DetailCrossTabPagesTest, EachCustomersFirstDetailShowsThatCustomersGrid)
{
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    DSDataSource* source = run.dataSource();
    ASSERT_NE(source, nullptr);
    // Makes sure the run really kept its totals the way the parameter asks; otherwise both
    // instances could test the same route and still pass.
    EXPECT_EQ(dynamic_cast<DSSpilledDataSourceTotaller*>(source->getDataSourceTotaller()) != nullptr,
        GetParam() == TotalsKept::Spilled);
    RDReportDefinition* definition = run.document()->getReportDefinition();
    ASSERT_EQ(definition->getCrossTabObjectCount(), 1);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition->getCrossTabObjectAt(0));
    ASSERT_NE(crossTab, nullptr);
    const RDFieldDefinition* summary = crossTab->getCrossTabDefinition()->getSummaryField(0);
    ASSERT_NE(summary, nullptr);

    // Each customer's first record, told by the groups of the run.
    std::set<uint32_t> customers;
    // The loop steps from group to group: a customer starting at record 0 with 7 records moves
    // position to 7. An empty group would leave position where it is for ever, hence the check
    // that recordCount is above 0.
    for (uint32_t position = 0; position < source->getRecordsSaved();) {
        DSCrossTabPrinting printing;
        ASSERT_EQ(FindCrossTabPrinting(*source, *crossTab, position, printing), 0u) << position;
        ASSERT_GT(printing.recordCount, 0u);
        customers.insert(printing.firstRecord);
        position = printing.firstRecord + printing.recordCount;
    }
    ASSERT_EQ(customers.size(), 2u);

    // The cells each detail record's grid shows, by record.
    std::map<uint32_t, std::vector<DetailPageCell>> shown;
    MeasuringDevice device;
    ASSERT_NE(device.port(), nullptr);
    CrossTabPageGrids grids(run);
    PFReportPages pages(*run.document(), *source, device.port());
    uint32_t count = 0;
    ASSERT_EQ(pages.countPages(count), 0u);
    for (uint32_t number = 1; number <= count; ++number) {
        // getPage is given a copy, so nothing it does to its argument can disturb the loop's own
        // page number.
        uint32_t asked = number;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(pages.getPage(asked, page), 0u);
        ASSERT_NE(page, nullptr);
        for (int32_t s = 0; s < page->getSectionCount(); ++s) {
            const PFFormattedSection* section = page->getSection(s);
            const PFFormattedReportObjectList& objects = section->getObjects();
            for (int32_t k = 0; k < objects.getSize(); ++k) {
                auto* grid = dynamic_cast<PFFormattedCrossTabObject*>(objects.object(k));
                // Later parts are skipped because shownDetailCells reaches them from the first
                // one, and reading them again would list their cells twice. Record numbers count
                // from 1 here, so 0 means no record and must not reach the subtraction below.
                if (!grid || grid->previousPart || section->getRecordNumber() == 0)
                    continue;
                // A grid taller than the page goes on over the next pages.
                const std::vector<DetailPageCell> cells = shownDetailCells(*grid);
                // The key is the record's position counted from 0, as FindCrossTabPrinting takes
                // it. Cells are appended, so the pieces of one record's grid on several pages
                // gather under one key.
                std::vector<DetailPageCell>& all = shown[section->getRecordNumber() - 1];
                all.insert(all.end(), cells.begin(), cells.end());
            }
        }
    }
    std::set<uint32_t> checked;
    std::set<int64_t> grandTotals;
    for (auto& [position, cells] : shown) {
        DSCrossTabPrinting printing;
        ASSERT_EQ(FindCrossTabPrinting(*source, *crossTab, position, printing), 0u) << position;
        // Only the first detail of each customer is compared; the grids of the customer's other
        // records are passed over.
        if (printing.firstRecord != position)
            continue;
        checked.insert(position);
        SCOPED_TRACE("customer from record " + std::to_string(position));
        DSCrossTabGrid* own = nullptr;
        // The expected grid is computed from this customer's record range alone, apart from the
        // pages. Its cells are copied into `wanted` before the grid is released.
        ASSERT_EQ(ComputeRecordRangeCrossTabGrid(*crossTab, *source, printing.firstRecord, printing.recordCount, own),
            0u);
        const std::vector<DetailPageCell> wanted = computedDetailCells(*own, summary);
        own->release();
        // Parts and pages deliver cells out of grid order: two side parts of two rows give (0,0),
        // (1,0), (0,1), (1,1). Sorting restores row order but keeps duplicates, so a cell shown
        // twice still fails.
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, wanted);
        // The grand total (last cell) tells the customers apart.
        if (!wanted.empty())
            grandTotals.insert(std::get<2>(wanted.back()));
    }
    // Without this, a customer whose first detail shows no grid would go unnoticed, since the loop
    // visits only the records that showed one.
    EXPECT_EQ(checked, customers);
    // Customers of different sums: one grid for all would not pass.
    EXPECT_GT(grandTotals.size(), 1u);
}

// A report saved with its data keeps the grids its details cross-tab's
// printings computed: reopened from the file, each customer's grid is read
// back from the saved grid stream, none is totalled again, and each holds
// the cells it held when it was computed. The records are narrowed to a
// few customers by a selection that asks for no parameter, since data read
// with parameter values is not saved.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/records/DSDataContext.h"
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/DetailCrossTabSample.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/crosstab/DSSecondPassCrossTabRoute.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A grid as (row, column, first summary in hundredths, -1 where empty).
using SavedGridCell = std::tuple<int32_t, int32_t, int64_t>;

// Lists the positions row by row, empty ones included, so two equal lists mean the same number of
// cells with the same values in the same places.
std::vector<SavedGridCell> savedGridCells(DSCrossTabGrid& grid, const RDFieldDefinition* summary)
{
    std::vector<SavedGridCell> cells;
    for (int32_t r = 0; r < grid.getRowCount(); ++r)
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            DSGridCell* cell = grid.getCell(r, c);
            double value = 0;
            bool isNull = true;
            // A missing or scratch cell is not asked for a value; isNull then stays true and the
            // position is recorded as -1.
            if (cell && !cell->isScratchCell()) {
                EXPECT_EQ(cell->getValueAsDouble(summary, value, isNull), 0u);
            }
            // Whole hundredths can be compared exactly, where doubles might differ in their last
            // bits: 12.34 becomes 1234.
            cells.emplace_back(r, c, isNull ? -1 : std::llround(value * 100));
        }
    return cells;
}

// The grid a data context standing on `position` of `source` is handed.
DSCrossTabGrid* savedGridAt(DSDataSource& source, RDReportObject& crossTab, uint32_t position)
{
    // Goes the way a printing does: the context stands on the record, and the grid follows from
    // the group that record lies in. A failure is noted without stopping, and the cast gives null
    // if no grid was handed over, so callers check the pointer. No reference is added for the
    // caller.
    auto record = std::make_shared<DSContextRecord>(&source);
    record->setIndex(position);
    DSDataContext context(record, &source, nullptr, nullptr);
    CSObject* handed = nullptr;
    EXPECT_EQ(context.getCrossTabGrid(&crossTab, handed), 0u) << position;
    return dynamic_cast<DSCrossTabGrid*>(handed);
}

// Gives null unless the report has exactly one cross-tab, so that the caller's assertion reports a
// changed sample.
RDCrossTabObject* savedCrossTabOf(ReportRun& run)
{
    RDReportDefinition* definition = run.document()->getReportDefinition();
    return definition->getCrossTabObjectCount() == 1
        ? dynamic_cast<RDCrossTabObject*>(definition->getCrossTabObjectAt(0))
        : nullptr;
}

DSCrossTabGridManager* savedGridManagerOf(ReportRun& run)
{
    return dynamic_cast<DSCrossTabGridManager*>(run.document()->getDataSourceManager()->getCrossTabGridManager());
}

class DetailCrossTabSavedGridsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper returns from the helper alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(WriteDetailCrossTabSample(m_report, 4));
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Uses m_folder, which therefore has to be declared above it.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::filesystem::path m_report = m_folder.path() / "saved-detail-crosstab.rpt";
};

} // namespace

TEST_F(DetailCrossTabSavedGridsTest, AReopenedReportReadsEachCustomersGridBack)
{
    // Each customer's grid as its printing computed it, by its key.
    std::map<std::string, std::vector<SavedGridCell>> computed;
    {
        // This run ends with the inner block, before the file is opened again. What outlives it is
        // the map of plain numbers, so the comparison cannot lean on grids still in memory.
        ReportRun run;
        ReportRunOptions options;
        options.forSaving = true;
        ASSERT_EQ(run.run(m_report.string(), options), 0);
        DSDataSource* source = run.dataSource();
        RDCrossTabObject* crossTab = savedCrossTabOf(run);
        ASSERT_NE(crossTab, nullptr);
        const RDFieldDefinition* summary = crossTab->getCrossTabDefinition()->getSummaryField(0);
        // Moves from printing to printing, not from record to record: if the first one covers 7
        // records, the next position is 7. The check that recordCount is above zero also
        // guarantees that the loop advances.
        for (uint32_t position = 0; position < source->getRecordsSaved();) {
            DSCrossTabPrinting printing;
            ASSERT_EQ(FindCrossTabPrinting(*source, *crossTab, position, printing), 0u) << position;
            ASSERT_EQ(printing.level, 2);
            ASSERT_GT(printing.recordCount, 0u);
            DSCrossTabGrid* grid = savedGridAt(*source, *crossTab, position);
            ASSERT_NE(grid, nullptr) << position;
            computed[MakeCrossTabPrintingKey(printing).ToUtf8()] = savedGridCells(*grid, summary);
            position = printing.firstRecord + printing.recordCount;
        }
        ASSERT_GT(computed.size(), 1u);
        // Writes over the report it was read from, so the path opened below now holds the data and
        // the grids as well.
        ASSERT_EQ(run.saveWithData(m_report.string()), 0);
    }

    ReportRun saved;
    ASSERT_EQ(saved.openSaved(m_report.string()), 0);
    DSDataSource* source = saved.dataSource();
    RDCrossTabObject* crossTab = savedCrossTabOf(saved);
    DSCrossTabGridManager* manager = savedGridManagerOf(saved);
    ASSERT_NE(crossTab, nullptr);
    ASSERT_NE(manager, nullptr);
    const RDFieldDefinition* summary = crossTab->getCrossTabDefinition()->getSummaryField(0);
    uint16_t gridNumber = 0xFFFF;
    ASSERT_TRUE(FindCrossTabGridNumber(*crossTab, gridNumber));
    ASSERT_NE(manager->getGridStore(false), nullptr) << "the saved stream was loaded";
    // The count already covers the whole set although no grid has been read yet, as the isLoaded
    // check in the loop shows.
    EXPECT_EQ(manager->getGridStore(false)->getGridCount(), computed.size());

    uint32_t made = 0;
    size_t read = 0;
    for (uint32_t position = 0; position < source->getRecordsSaved();) {
        // The saved totals place the printing as the run did.
        DSCrossTabPrinting printing;
        ASSERT_EQ(FindCrossTabPrinting(*source, *crossTab, position, printing), 0u) << position;
        ASSERT_GT(printing.recordCount, 0u);
        const CString key = MakeCrossTabPrintingKey(printing);
        SCOPED_TRACE(key.ToUtf8());
        ASSERT_EQ(computed.count(key.ToUtf8()), 1u);
        // Has to come before the grid is requested, because the request is what loads it.
        EXPECT_FALSE(manager->getGridStore(false)->isLoaded(gridNumber, key)) << "read only when asked for";
        // The manager may call this to compute a grid it cannot find. It makes a proper grid and
        // counts the call, so a grid missing from the file shows up in the final count even though
        // its cells would compare equal.
        const auto make = [&](DSCrossTabGrid*& grid) -> uint32_t {
            ++made;
            return ComputeRecordRangeCrossTabGrid(*crossTab, *source, printing.firstRecord, printing.recordCount, grid);
        };
        DSCrossTabGrid* grid = nullptr;
        ASSERT_EQ(manager->getCrossTabGrid(gridNumber, key, make, grid), 0u);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(savedGridCells(*grid, summary), computed[key.ToUtf8()]);
        // The printing's own route is handed the grid read back.
        EXPECT_EQ(savedGridAt(*source, *crossTab, position), grid);
        ++read;
        position = printing.firstRecord + printing.recordCount;
    }
    // read counts printings and computed counts distinct keys, so two printings sharing a key
    // would make these differ.
    EXPECT_EQ(read, computed.size());
    EXPECT_EQ(made, 0u) << "a saved grid was totalled again";
}

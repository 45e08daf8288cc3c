// A cross-tab in the details section is totalled by no group while the
// records are read: a data context asks for its grid, which is computed
// from the records of the customer the context stands in (the innermost
// group) and kept by the document's cross-tab grid manager under that
// printing's key; any record of the same customer is handed the same grid
// without its being computed again, and every grid holds the sums of its
// own customer's records alone. Spilled totals place the printings from
// their image exactly as the totals in memory do.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/records/DSDataContext.h"
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"
#include "data/sources/source/DSDataSource.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SpilledTotalsSetting.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/crosstab/DSSecondPassCrossTabRoute.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class DetailCrossTabGridsTest : public ::testing::TestWithParam<TotalsKept> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_totalsKept.written());
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-detail-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "fields", m_report.string()}, m_printed), 0) << m_printed;
        ASSERT_EQ(m_run.run(m_report.string(), ReportRunOptions{}), 0);
        m_source = m_run.dataSource();
        ASSERT_NE(m_source, nullptr);
        DSDataSourceTotaller* totaller = m_source->getDataSourceTotaller();
        if (GetParam() == TotalsKept::Spilled)
            ASSERT_NE(dynamic_cast<DSSpilledDataSourceTotaller*>(totaller), nullptr);
        else
            ASSERT_NE(dynamic_cast<DSDataSourceTotallerAdapter*>(totaller), nullptr);
        RDReportDefinition* definition = m_run.document()->getReportDefinition();
        ASSERT_EQ(definition->getCrossTabObjectCount(), 1);
        m_crossTab = dynamic_cast<RDCrossTabObject*>(definition->getCrossTabObjectAt(0));
        ASSERT_NE(m_crossTab, nullptr);
        m_manager = dynamic_cast<DSCrossTabGridManager*>(
            m_run.document()->getDataSourceManager()->getCrossTabGridManager());
        ASSERT_NE(m_manager, nullptr);
    }

    // The grid a data context standing on the record at `position` is
    // handed.
    DSCrossTabGrid* gridAt(uint32_t position)
    {
        auto record = std::make_shared<DSContextRecord>(m_source);
        record->setIndex(position);
        DSDataContext context(record, m_source, nullptr, nullptr);
        CSObject* handed = nullptr;
        EXPECT_EQ(context.getCrossTabGrid(m_crossTab, handed), Status::Ok) << position;
        return dynamic_cast<DSCrossTabGrid*>(handed);
    }

    // The grand total of a grid: the last row's cell in the last column.
    double grandTotal(DSCrossTabGrid& grid) const
    {
        DSGridRow* total = grid.getRows().rowAt(grid.getRowCount() - 1);
        DSGridCell* cell = total ? total->findCell(grid.getColumnCount() - 1) : nullptr;
        double value = -1.0;
        bool isNull = true;
        if (!cell || cell->getValueAsDouble(m_crossTab->getCrossTabDefinition()->getSummaryField(0), value, isNull))
            return -1.0;
        return isNull ? -1.0 : value;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedTotalsKept m_totalsKept{GetParam()};
    std::filesystem::path m_report = m_folder.path() / "detail-crosstab.rpt";
    std::string m_printed;
    ReportRun m_run;
    DSDataSource* m_source = nullptr;
    RDCrossTabObject* m_crossTab = nullptr;
    DSCrossTabGridManager* m_manager = nullptr;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Totals, DetailCrossTabGridsTest,
    ::testing::Values(TotalsKept::InMemory, TotalsKept::Spilled), TotalsKeptName);

TEST_P(DetailCrossTabGridsTest, EachCustomersGridIsComputedOnceFromItsOwnRecords)
{
    uint16_t gridNumber = 0xFFFF;
    ASSERT_TRUE(FindCrossTabGridNumber(*m_crossTab, gridNumber));
    EXPECT_EQ(gridNumber, 0);
    const uint32_t records = m_source->getRecordsSaved();
    ASSERT_GT(records, 0u);
    uint32_t customers = 0;
    double sumOfTotals = 0.0;
    for (uint32_t position = 0; position < records;) {
        DSCrossTabPrinting printing;
        ASSERT_EQ(FindCrossTabPrinting(*m_source, *m_crossTab, position, printing), Status::Ok);
        // The details print for the customer, inside its country.
        ASSERT_EQ(printing.level, 2);
        ASSERT_EQ(printing.groupNames.size(), 2u);
        ASSERT_EQ(printing.firstRecord, position);
        ASSERT_GT(printing.recordCount, 0u);
        const uint32_t last = position + printing.recordCount - 1;

        DSCrossTabGrid* first = gridAt(position);
        ASSERT_NE(first, nullptr) << position;
        // A use of our own keeps the grid's place: a grid computed again
        // could not take it.
        first->addRef();
        EXPECT_EQ(gridAt(last), first) << "the last record of the customer at " << position;
        EXPECT_EQ(gridAt(position + printing.recordCount / 2), first) << position;
        const CString key = MakeCrossTabPrintingKey(printing);
        auto* store = m_manager->getGridStore(false);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->isLoaded(gridNumber, key)) << key.ToUtf8();
        ++customers;
        EXPECT_EQ(store->getGridCount(), customers) << "one grid per customer";

        // The grid is the customer's records' alone (the first few
        // customers computed here again).
        if (customers <= 5) {
            DSCrossTabGrid* direct = nullptr;
            ASSERT_EQ(ComputeRecordRangeCrossTabGrid(*m_crossTab, *m_source, printing.firstRecord,
                          printing.recordCount, direct),
                Status::Ok);
            EXPECT_DOUBLE_EQ(grandTotal(*first), grandTotal(*direct)) << key.ToUtf8();
            EXPECT_EQ(first->getRowCount(), direct->getRowCount()) << key.ToUtf8();
            direct->release();
        }
        sumOfTotals += grandTotal(*first);
        first->release();
        position = last + 1;
    }
    EXPECT_GT(customers, 1u);

    // All customers' grids together total every record.
    DSCrossTabGrid* whole = nullptr;
    ASSERT_EQ(ComputeRecordRangeCrossTabGrid(*m_crossTab, *m_source, 0, records, whole), Status::Ok);
    EXPECT_NEAR(sumOfTotals, grandTotal(*whole), 1e-6 * grandTotal(*whole));
    whole->release();

    // Where no grid comes from: an object in no section prints nowhere; a
    // record past the records lies in no group.
    RDCrossTabObject loose;
    auto record = std::make_shared<DSContextRecord>(m_source);
    record->setIndex(0);
    DSDataContext context(record, m_source, nullptr, nullptr);
    CSObject* handed = m_crossTab;
    EXPECT_EQ(context.getCrossTabGrid(&loose, handed), Status::Ok);
    EXPECT_EQ(handed, nullptr);
    DSCrossTabPrinting past;
    EXPECT_NE(FindCrossTabPrinting(*m_source, *m_crossTab, records + 10, past), Status::Ok);
    (void)ClearCurrentError();
}

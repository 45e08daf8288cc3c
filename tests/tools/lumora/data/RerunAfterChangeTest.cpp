// The sample report run once, changed, checked and run again in the same
// process: a changed sort reads no record from the database (the data
// source's fetch counter) and gives the saved records in the new order;
// a changed selection keeps the records sqlite3 selects: a narrower one
// filtered from the saved records, one that may accept more read again.
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The check a run makes: the report state against the report.
class RerunCheckServices final : public DSDataSetCheckServices {
public:
    uint32_t checkReport(DSReportState& state, uint16_t checkArgument, DSStateChange& change) override
    {
        bool selectionChanged = false;
        if (const uint32_t status = state.recordSelectionTest(selectionChanged))
            return status;
        return state.checkForChanges(nullptr, change, checkArgument, selectionChanged);
    }
};

// The order lines sqlite3 selects with `condition` on the sample database.
uint32_t sqliteCount(const std::string& condition)
{
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return 0;
    }
    const std::string sql = "SELECT COUNT(*) FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                            "JOIN customers AS c ON o.customer_id = c.customer_id "
                            "JOIN products AS p ON l.product_id = p.product_id WHERE "
        + condition;
    sqlite3_stmt* statement = nullptr;
    uint32_t count = 0;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = static_cast<uint32_t>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return count;
}

class RerunAfterChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // A command run installs the host's engine in this process; the
        // test's engine then starts afresh, as a new process's.
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({ "lumora", "run", m_report.string(), "--dummy" }, printed), 0) << printed;
        ASSERT_EQ(m_run.run(m_report.string(), ReportRunOptions {}), 0);
        m_source = m_run.dataSource();
        ASSERT_NE(m_source, nullptr);
        ASSERT_EQ(m_run.manager()->findDataSetForDataSource(*m_source, m_set), 0u);
    }

    // The set checks the changed report and hands the change to the data
    // source, which then runs its pass.
    DSStateChange checkAndRun()
    {
        // The changed formulas are compiled first, as a run does.
        EXPECT_EQ(m_run.manager()->checkFormulas(false), 0u);
        m_set->setNeedsCheck(true);
        RerunCheckServices services;
        EXPECT_EQ(m_set->checkForDataSourceChanges(0, false, services), 0u);
        EXPECT_EQ(m_source->startBackgroundProcessing(), 0u);
        EXPECT_TRUE(m_source->isComplete());
        return m_set->getLastChange();
    }
    // The column of `name` in the run's record texts.
    size_t columnOf(const std::string& name) const
    {
        const std::vector<const DSReadingField*> fields = m_run.fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (ReportRun::fieldName(*fields[i]) == name)
                return i;
        }
        ADD_FAILURE() << "no field " << name;
        return 0;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry { "LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str() };
    fs::path m_report = m_folder.path() / "orders.rpt";
    ReportRun m_run;
    DSDataSource* m_source = nullptr;
    DSDataSet* m_set = nullptr;
};

TEST_F(RerunAfterChangeTest, AChangedSortReadsNoRecordFromTheDatabase)
{
    const uint64_t fetched = m_source->getDatabaseRecordsFetched();
    const uint32_t saved = m_source->getRecordsSaved();
    ASSERT_GT(fetched, 0u);
    ASSERT_EQ(saved, sqliteCount("CAST(strftime('%Y', o.order_date) AS INTEGER) = 2021"));

    RDReportDefinition* definition = m_run.document()->getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFieldDefinition* quantity = fields->findDatabaseField(CString(u"order_lines"), CString(u"quantity"));
    ASSERT_NE(quantity, nullptr);
    auto* sort = new RDSortField(quantity, RDSortField::Descending);
    ASSERT_GE(definition->insertRecordSortField(definition->getNRecordSortFields(), sort), 0);

    const DSStateChange change = checkAndRun();
    EXPECT_NE(change.get(DSStateChange::Sorting), 0);
    EXPECT_EQ(change.get(DSStateChange::DatabaseFields), 0);
    EXPECT_EQ(change.get(DSStateChange::Linking), 0);
    EXPECT_EQ(m_source->getDatabaseRecordsFetched(), fetched) << "the saved records were sorted again";
    EXPECT_EQ(m_source->getRecordsSaved(), saved);

    // Within each customer the lines come by falling quantity.
    const size_t company = columnOf("{customers.company}");
    const size_t quantityColumn = columnOf("{order_lines.quantity}");
    std::string lastCompany;
    double lastQuantity = 0;
    uint32_t rises = 0;
    for (uint32_t i = 0; i < m_source->getRecordsSaved(); ++i) {
        std::vector<std::string> texts;
        ASSERT_EQ(m_run.recordTexts(i, texts), 0u);
        const double value = std::stod(texts.at(quantityColumn));
        if (texts.at(company) == lastCompany && value > lastQuantity)
            ++rises;
        lastCompany = texts.at(company);
        lastQuantity = value;
    }
    EXPECT_EQ(rises, 0u);
}

TEST_F(RerunAfterChangeTest, AChangedSelectionKeepsWhatSqliteSelects)
{
    struct Case {
        const char* name;
        const char16_t* selection;
        std::string condition;
        // A selection that may accept records the saved ones lack reads
        // the database again; a narrower one filters the saved records.
        bool readsAgain;
    };
    const std::string year = "CAST(strftime('%Y', o.order_date) AS INTEGER) = 2021";
    const Case cases[] = {
        { "narrowed", u"Year({orders.order_date}) = {?Year} and {order_lines.quantity} > 10",
            year + " AND l.quantity > 10", false },
        { "narrowed again", u"{order_lines.quantity} > 10 and Year({orders.order_date}) = {?Year} and "
                            u"{order_lines.quantity} < 40",
            year + " AND l.quantity > 10 AND l.quantity < 40", false },
        { "widened", u"Year({orders.order_date}) = {?Year} or {order_lines.quantity} > 40",
            "(" + year + " OR l.quantity > 40)", true },
        { "another year", u"Year({orders.order_date}) = {?Year} - 1",
            "CAST(strftime('%Y', o.order_date) AS INTEGER) = 2020", true },
    };
    RDReportDefinition* definition = m_run.document()->getReportDefinition();
    RDFieldDefinitionInterface* selection
        = definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(selection, nullptr);
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const uint64_t fetched = m_source->getDatabaseRecordsFetched();
        selection->setFormulaText(CString(item.selection), 0);
        const DSStateChange change = checkAndRun();
        EXPECT_NE(change.get(DSStateChange::RecordSelection), 0);
        EXPECT_EQ(m_source->getDatabaseRecordsFetched() > fetched, item.readsAgain);
        const uint32_t expected = sqliteCount(item.condition);
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(m_source->getRecordsSaved(), expected);
    }
}

} // namespace

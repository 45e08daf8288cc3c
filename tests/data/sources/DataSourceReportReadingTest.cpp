// A reading data source over what a checked report state laid out: the
// recurring database fields at the state's places, read from an SQLite
// table through the engine's query, and a selection the server does not
// take refused rather than ignored.
#include "data/sources/DSReportReading.h"

#include "data/items/DSDataFieldOffsetItem.h"
#include "data/sources/DSDataSource.h"
#include "data/state/DSStateChange.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "tests/data/sources/DataSourceTestDoubles.h"
#include "tests/data/state/ReportStateTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

using namespace statetest;

namespace {

// Runs a data source over a report state that has been through its change check, with a small
// SQLite table written by the test behind it. SetUp puts two fields to use and checks the state,
// which gives the fields their places; openDatabase sets up engine, connection and table, and
// makeSource joins state, data and totaller into one source. The tests compare the layout with the
// state's own offsets, then read a record back at those offsets. The row count here fixes both
// what is inserted and what must be saved.
constexpr uint32_t ReportReadingRows = 12;

class DataSourceReportReadingTest : public ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        // Set before the check, which lays out the record. The length leaves room for "region 2"
        // and its terminator, 18 bytes in UTF-16.
        m_region->setValueLength(40);
        // The layout test counts on exactly these two fields being in use.
        m_amount->addUse();
        m_region->addUse();
        bool selectionChanged = false;
        // Comes before the change check because its answer is one of that check's arguments.
        ASSERT_EQ(m_state->recordSelectionTest(selectionChanged), Status::Ok);
        DSStateChange change;
        ASSERT_EQ(m_state->checkForChanges(nullptr, change, 0, selectionChanged), Status::Ok);
    }
    void TearDown() override
    {
        // Users go before what they use: the source reads through the data interface, which holds
        // a table of the connection, which the engine made.
        m_source.reset();
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        // These are shared beyond the fixture and would reach later tests. A test that never
        // called openDatabase has nothing to undo here.
        if (m_engineStarted) {
            DBConnectionRegistry::instance().clear();
            RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
            ReleaseEngineComponent();
        }
        ReportStateTest::TearDown();
    }
    // Must run before makeSource is given m_data. It returns void because the ASSERT macros leave
    // the method with a plain return.
    void openDatabase()
    {
        const std::string path = (m_databaseFolder.path() / "orders.db").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        std::string sql = "CREATE TABLE Orders (Amount REAL, Region TEXT);";
        // Row i holds i.25 and "region " with i % 3, so row 5 is 5.25 and "region 2". Every region
        // text has 8 characters.
        for (uint32_t i = 1; i <= ReportReadingRows; ++i)
            sql += "INSERT INTO Orders VALUES (" + std::to_string(i) + ".25, 'region " + std::to_string(i % 3) + "');";
        ASSERT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
        // Set before the shared engine is touched, so that TearDown cleans up even when a later
        // ASSERT ends this method early.
        m_engineStarted = true;
        // Connections and a component left from earlier are dropped before the SQLite engine is
        // installed, so the component asked for next comes from it.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // Takes the raw pointer into ownership at once, before any later ASSERT can return.
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(path) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> orders;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"Orders", u"Orders", 1, 0, orders.out()), S_OK);
        ASSERT_EQ(m_data->addTable(orders.get()), Status::Ok);
    }
    // Replaces the source of an earlier call, which is destroyed with its reading. The returned
    // pointer is only a view: the new source owns the reading, so it is good until the next call
    // or TearDown.
    DSReportReading* makeSource(DBDataInterface* data, DSReportReading::QueryConfiguration configure = nullptr)
    {
        auto reading = std::make_unique<DSReportReading>(*m_state, data, &m_temp, std::move(configure));
        // Taken before the move below, after which the unique pointer is empty.
        DSReportReading* seen = reading.get();
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        m_source->setTotaller(std::make_unique<TestTotaller>());
        m_source->setProcessingHost(&m_host);
        return seen;
    }
    // Searches the state's fields for the same definition object, not for an equal name, and gives
    // null when the field has no place in the record.
    const DSDataFieldOffsetItem* itemOf(const RDFieldDefinition* field)
    {
        DSDatabaseFieldOffsets& fields = m_state->getDatabaseFields();
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            if (fields.item(i)->getFieldDefinition() == field)
                return fields.item(i);
        }
        return nullptr;
    }

    TemporaryFolder m_databaseFolder;
    bool m_engineStarted = false;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    RDTempStreamMgr m_documentStreams{nullptr};
    // Holds the address of m_documentStreams and so must stay declared after it, to be built later
    // and destroyed first.
    DSTempStreamMgr m_temp{&m_documentStreams};
    TestHost m_host;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceReportReadingTest, TheLayoutIsTheStatesRecurringDatabaseRecord)
{
    DSReadingLayout layout;
    ASSERT_EQ(BuildReadingLayout(*m_state, layout), Status::Ok);
    EXPECT_EQ(layout.databaseRecordLength, m_state->getLengths().databaseRecord);
    // One entry for the amount and one for the region, and nothing else.
    ASSERT_EQ(layout.databaseFields.size(), 2u);
    for (const DSReadingField& field : layout.databaseFields) {
        SCOPED_TRACE(field.fieldNumber);
        const DSDataFieldOffsetItem* item = itemOf(field.definition);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(field.offset, item->getRecordOffset());
        EXPECT_EQ(field.fieldNumber, item->getFieldNumber());
        EXPECT_EQ(field.valueType, field.definition->getValueType());
        // No field may reach into the last four bytes of the record.
        EXPECT_LE(field.offset + field.width, layout.databaseRecordLength - 4);
    }
}

TEST_F(DataSourceReportReadingTest, AnUncheckedStateHasNoLayout)
{
    // Shares the report definition with the checked state, so the missing check is the only thing
    // that can make the difference.
    DSReportState unchecked(m_report.definition);
    DSReadingLayout layout;
    EXPECT_EQ(BuildReadingLayout(unchecked, layout), Status::NotSupported);
    EXPECT_TRUE(layout.databaseFields.empty());
    // Drops the error of the refused call, so that it is not found by a later test.
    ClearCurrentError();
}

TEST_F(DataSourceReportReadingTest, TheStatesFieldsAreReadFromTheQuery)
{
    openDatabase();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const DSDataFieldOffsetItem* amount = itemOf(m_amount);
    const DSDataFieldOffsetItem* region = itemOf(m_region);
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(region, nullptr);
    DSRecurringRecord record;
    // Records count from 0, so number 4 is row 5.
    uint32_t number = 4;
    // Starts as true, so that the call itself has to say the record exists.
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    ASSERT_FALSE(pastEnd);
    double hundredths = 0;
    // Copied bytewise, because a double at an odd place may not be read through a pointer.
    std::memcpy(&hundredths, record.getRowBuffer() + amount->getRecordOffset(), 8);
    EXPECT_EQ(hundredths, 525.0) << "5.25 in hundredths";
    // Places need not be aligned.
    std::u16string text(8, u'\0');
    std::memcpy(text.data(), record.getRowBuffer() + region->getRecordOffset(), 16);
    EXPECT_EQ(text, u"region 2");
    // The terminator follows the 8 characters of 2 bytes each.
    EXPECT_EQ(record.getRowBuffer()[region->getRecordOffset() + 16], 0);
    record.reset();
}

TEST_F(DataSourceReportReadingTest, WithoutADatabaseTheRecordsAreDummyValues)
{
    makeSource(nullptr);
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), DSDataSource::DummyRecordCount);
}

TEST_F(DataSourceReportReadingTest, ASelectionTheServerDoesNotTakeIsRefused)
{
    openDatabase();
    RDFieldDefinitionInterface* selection
        = m_report.definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    // The report may have no selection formula yet; one is then made and set, so that the text
    // below has a field to go to.
    if (!selection) {
        RDFormulaFieldDefinition* made = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(u"Record Selection", made,
                      RDFieldDefinitionInterface::RecordSelection),
            Status::Ok);
        m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, made);
        selection = made;
    }
    selection->setFormulaText(u"{Orders.Amount} > 3", 0);
    struct Case {
        bool onServer;
        uint32_t status;
    };
    for (const Case& test : {Case{false, DSDataSource::Codes::BackgroundProcessingFailed}, Case{true, Status::Ok}}) {
        SCOPED_TRACE(test.onServer);
        // The callback leaves the query as it is and gives only the answer, so the two cases
        // differ in nothing else. It holds the case by reference, which is good while the loop
        // runs.
        makeSource(m_data.get(), [&test](DBDatabaseQuery&, bool& onServer) -> uint32_t {
            onServer = test.onServer;
            return Status::Ok;
        });
        EXPECT_EQ(m_source->startBackgroundProcessing(), test.status);
        if (test.status) {
            // A refused selection must not leave unfiltered records behind.
            EXPECT_EQ(m_source->getRecordsSaved(), 0u);
        }
        // Keeps the failure of the first case from being found in the second.
        ClearCurrentError();
    }
}

} // namespace

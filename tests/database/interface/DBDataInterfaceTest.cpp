/*
 * Runs DBDataInterface on the base fixture's memory engine and judges it by its status codes and
 * by the connect counts, disconnect counts and states that the memory connections record. A test
 * makes a report with create(), adds tables taken from memory connections, then looks things up,
 * opens or closes through the report. The connection pointers stay in the test's hands, so it can
 * read from them what the report did, in one test after the report is gone. The second fixture
 * inherits the same helpers and groups the tests of opening, counting, logon and closing.
 */
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/database/MemoryEngineFixture.h"

#include <filesystem>
#include <memory>

namespace {

class DataInterfaceLifecycle : public MemoryEngineFixture {
protected:
    // The factory's raw pointer passes straight to a unique_ptr, so the report is deleted at the
    // end of the caller's scope. A failed creation is recorded but does not stop the test, and a
    // null pointer may then come back.
    std::unique_ptr<DBDataInterface> create()
    {
        DBDataInterface* made = nullptr;
        EXPECT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        return std::unique_ptr<DBDataInterface>(made);
    }
    // The holder is local and is gone when this returns, yet the connection has to stay open: the
    // destruction test expects one disconnect, made when its report dies. A failed ASSERT here
    // leaves this helper, not the calling test.
    static void open(MemoryConnection* connection)
    {
        DBDatabaseConnection held(nullptr, connection);
        uint16_t prompted = 0;
        ASSERT_EQ(held.open(false, nullptr, 0, true, false, prompted, false), Status::Ok);
    }
};

TEST_F(DataInterfaceLifecycle, MadeWithTheEngineComponentAndTheInitialSwitches)
{
    auto report = create();
    ASSERT_TRUE(report);
    ComPtr<IQEEngine> engine;
    report->getEngineSession(engine);
    EXPECT_TRUE(engine);
    EXPECT_EQ(report->getLogOnPromptMode(), 1);
    EXPECT_EQ(report->getFieldMappingType(), 1);
    EXPECT_EQ(report->getNumberOfTables(), 0);
    EXPECT_FALSE(report->getProcessingController(false));
}

TEST_F(DataInterfaceLifecycle, FailsAndLeavesNothingWhenTheEngineCannotBeMade)
{
    ReleaseEngineComponent();
    InstallMemoryQueryEngine(nullptr);
    // Starts as a non-null pointer that is not a report, so the null check below proves that a
    // failed creation writes its output. It must not be dereferenced or deleted.
    DBDataInterface* made = reinterpret_cast<DBDataInterface*>(this);
    EXPECT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::FailedToCreateQueryEngine);
    EXPECT_EQ(made, nullptr);
}

TEST_F(DataInterfaceLifecycle, DestructionLogsOffOpenConnectionsWhileTheirTablesStillHoldThem)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    open(connection);
    {
        // The report lives in an inner scope, so its destructor has run before the count is read.
        // The connection was opened outside the report and is still logged off by it, because one
        // of its tables belongs to the report.
        auto report = create();
        ASSERT_EQ(report->addTable(orders), Status::Ok);
    }
    EXPECT_EQ(connection->disconnectCalls(), 1);
    LONG state = 0;
    connection->getState(&state);
    EXPECT_EQ(state, QEConnectionNotConnected);
}

TEST_F(DataInterfaceLifecycle, AliasIndexIgnoresCaseAndSurroundingBlanks)
{
    MemoryConnection* connection = makeConnection();
    auto report = create();
    ASSERT_EQ(report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    // The blanks at both ends and the swapped case do not count, so this finds Orders. The shorter
    // Order finds nothing, as the whole alias has to match.
    DBDatabaseTable* found = report->findTableByAlias(u"  oRDERS ");
    ASSERT_TRUE(found);
    EXPECT_EQ(found, report->getTables().getTable(0));
    EXPECT_FALSE(report->findTableByAlias(u"Order"));
    // A second table whose alias differs only in case cannot join.
    EXPECT_EQ(report->addTable(connection->addTableNamed(u" ORDERS")), Status::TableAliasInUse);
    EXPECT_EQ(report->getNumberOfTables(), 1);
    EXPECT_EQ(report->findTableByAlias(u"orders"), report->getTables().getTable(0));
}

TEST_F(DataInterfaceLifecycle, ConnectionsByKey)
{
    MemoryConnection* connection = makeConnection();
    auto report = create();
    ASSERT_EQ(report->setConnectionByKey(7, connection), Status::Ok);
    // Key 8 is present but holds no connection, while key 9 is never set. findConnectionByKey()
    // reports both as not found; getConnectionByKey() tells them apart, with Ok and a null pointer
    // for 8 and the not-found status for 9.
    ASSERT_EQ(report->setConnectionByKey(8, nullptr), Status::Ok);

    ComPtr<IQEConnection> found;
    EXPECT_EQ(report->findConnectionByKey(7, found), Status::Ok);
    EXPECT_EQ(found.get(), static_cast<IQEConnection*>(connection));
    EXPECT_EQ(report->findConnectionByKey(8, found), Status::MatchingConnectionNotFound);
    EXPECT_EQ(report->findConnectionByKey(9, found), Status::MatchingConnectionNotFound);
    // Holds a connection beforehand, so the null seen afterwards must have been written by the
    // call.
    ComPtr<IQEConnection> empty(connection);
    EXPECT_EQ(report->getConnectionByKey(8, empty), Status::Ok);
    EXPECT_FALSE(empty);
    EXPECT_EQ(report->getConnectionByKey(9, empty), Status::MatchingConnectionNotFound);
}

TEST_F(DataInterfaceLifecycle, ReportFolderIsThePathWithoutItsFileName)
{
    auto report = create();
    report->setReportFolder(u"/srv/reports/sales.rpt");
    EXPECT_EQ(report->getReportPath(), CString(u"/srv/reports/"));
    // An empty path gives an empty folder, unlike a bare file name, which is placed in the current
    // folder.
    report->setReportFolder(u"");
    EXPECT_TRUE(report->getReportPath().IsEmpty());
    // A report named from the current folder lies in it.
    report->setReportFolder(u"sales.rpt");
    EXPECT_EQ(report->getReportPath(),
        CString(FromUtf8((std::filesystem::current_path() / "").string())));
}

class DataInterfaceConnections : public DataInterfaceLifecycle {};

TEST_F(DataInterfaceConnections, OpenInReportOrderAndStopAtTheFirstFailure)
{
    MemoryConnection* first = makeConnection(u"lmdb_odbc.dll", u"one");
    MemoryConnection* second = makeConnection(u"lmdb_odbc.dll", u"two");
    MemoryConnection* third = makeConnection(u"lmdb_odbc.dll", u"three");
    second->scriptConnectResults({E_FAIL});
    auto report = create();
    ASSERT_EQ(report->addTable(first->addTableNamed(u"A")), Status::Ok);
    ASSERT_EQ(report->addTable(second->addTableNamed(u"B")), Status::Ok);
    ASSERT_EQ(report->addTable(third->addTableNamed(u"C")), Status::Ok);

    // Starts at 9 so that the 0 below shows the output is written even when opening fails.
    uint16_t prompted = 9;
    EXPECT_EQ(report->openDatabaseConnections(false, prompted, true, false), Status::UnknownQueryEngineError);
    EXPECT_EQ(prompted, 0);
    // The scripted E_FAIL of the second connection ends the walk: the third is not tried, and the
    // first, already open, is not closed again.
    EXPECT_EQ(first->connectCalls(), 1);
    EXPECT_EQ(second->connectCalls(), 1);
    EXPECT_EQ(third->connectCalls(), 0);
    LONG state = -1;
    first->getState(&state);
    EXPECT_EQ(state, QEConnectionConnected);
}

// A report on the same database as one whose connection is open: its logon
// may take that connection over, but its table reads through its own, which
// is open afterwards as well; a closed matching connection is not taken.
TEST_F(DataInterfaceConnections, EachTableIsOpenOnItsOwnConnectionWhateverTheLogonShares)
{
    struct Case {
        bool otherOpen;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.otherOpen ? "the other is open" : "the other is closed");
        MemoryConnection* other = makeConnection(u"lmdb_odbc.dll", u"north");
        // The state is set directly, without a connect, so connectCalls() stays at 0 unless the
        // report itself opens this connection.
        if (c.otherOpen)
            other->setState(QEConnectionConnected);
        MemoryConnection* own = makeConnection(u"lmdb_odbc.dll", u"north");
        auto report = create();
        ASSERT_EQ(report->addTable(own->addTableNamed(u"Orders")), Status::Ok);

        uint16_t prompted = 0;
        ASSERT_EQ(report->openDatabaseConnections(false, prompted, true, false), Status::Ok);
        LONG state = -1;
        own->getState(&state);
        EXPECT_EQ(state, QEConnectionConnected);
        other->getState(&state);
        EXPECT_EQ(state, c.otherOpen ? QEConnectionConnected : QEConnectionNotConnected);
        EXPECT_EQ(other->connectCalls(), 0) << "a closed connection of another report is never opened for this one";
    }
}

TEST_F(DataInterfaceConnections, AnOpenConnectionIsNotOpenedAgainUnlessForced)
{
    MemoryConnection* connection = makeConnection();
    auto report = create();
    ASSERT_EQ(report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    ASSERT_EQ(report->addTable(connection->addTableNamed(u"Customers")), Status::Ok);

    uint16_t prompted = 0;
    ASSERT_EQ(report->openDatabaseConnections(false, prompted, true, false), Status::Ok);
    EXPECT_EQ(connection->connectCalls(), 1);
    // Both tables share one connection. Unforced, the second table finds it open and one connect
    // is enough; forced, it is connected once per table, which takes the count from 1 to 1 + 2 =
    // 3.
    ASSERT_EQ(report->openDatabaseConnections(false, prompted, true, true), Status::Ok);
    EXPECT_EQ(connection->connectCalls(), 3);
}

TEST_F(DataInterfaceConnections, ACommandTableWhoseStateIsFalseIsNeverOpened)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* command = connection->addTableNamed(u"Command");
    command->setKind(DBCommandTableKind);
    command->setCommandState(true, false);
    auto report = create();
    ASSERT_EQ(report->addTable(command), Status::Ok);
    uint16_t prompted = 0;
    // Skipping the table is not an error: the call returns Ok though it connected nothing.
    EXPECT_EQ(report->openDatabaseConnections(false, prompted, true, false), Status::Ok);
    EXPECT_EQ(connection->connectCalls(), 0);
}

TEST_F(DataInterfaceConnections, CollectsDistinctConnectionsAndCountsThem)
{
    MemoryConnection* first = makeConnection(u"lmdb_odbc.dll", u"one");
    MemoryConnection* second = makeConnection(u"lmdb_odbc.dll", u"two");
    auto report = create();
    ASSERT_EQ(report->addTable(first->addTableNamed(u"A")), Status::Ok);
    ASSERT_EQ(report->addTable(second->addTableNamed(u"B")), Status::Ok);
    ASSERT_EQ(report->addTable(first->addTableNamed(u"C")), Status::Ok);

    uint16_t count = 0;
    ASSERT_EQ(report->getConnectionCount(count), Status::Ok);
    EXPECT_EQ(count, 2);
    DBDatabaseConnection connection;
    // A and C share the first connection, so three tables give two entries. Index 1 is the second
    // connection, and 2 is already past the end.
    ASSERT_EQ(report->getConnectionAt(1, connection), Status::Ok);
    EXPECT_EQ(connection.get(), static_cast<IQEConnection*>(second));
    EXPECT_EQ(report->getConnectionAt(2, connection), Status::MatchingConnectionNotFound);
}

TEST_F(DataInterfaceConnections, TableLogonMethodsCheckTheIndex)
{
    MemoryConnection* connection = makeConnection();
    auto report = create();
    ASSERT_EQ(report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    EXPECT_EQ(report->setTableLogOnInfo(0, u"srv", u"db", u"ann", u"pw", false), Status::Ok);
    EXPECT_EQ(connection->logonText(u"UserId"), u"ann");
    // The report has one table, at index 0. Index 1, equal to the count, gives NotSupported, and
    // index 2 gives TableNotFound, so a caller must be ready for two different codes.
    EXPECT_EQ(report->setTableLogOnInfo(1, u"srv", u"db", u"ann", u"pw", false), Status::NotSupported);
    EXPECT_EQ(report->setTableLogOnInfo(2, u"srv", u"db", u"ann", u"pw", false), Status::TableNotFound);
}

TEST_F(DataInterfaceConnections, CloseLogsOffEveryConnectedTable)
{
    MemoryConnection* first = makeConnection(u"lmdb_odbc.dll", u"one");
    MemoryConnection* second = makeConnection(u"lmdb_odbc.dll", u"two");
    auto report = create();
    ASSERT_EQ(report->addTable(first->addTableNamed(u"A")), Status::Ok);
    ASSERT_EQ(report->addTable(second->addTableNamed(u"B")), Status::Ok);
    uint16_t prompted = 0;
    ASSERT_EQ(report->openDatabaseConnections(false, prompted, true, false), Status::Ok);
    ASSERT_EQ(report->closeConnections(false), Status::Ok);
    // Read while the report still exists, so these disconnects come from closeConnections() and
    // not from the destructor, which logs off open connections too.
    EXPECT_EQ(first->disconnectCalls(), 1);
    EXPECT_EQ(second->disconnectCalls(), 1);
}

} // namespace

/*
 * Checks how a connection holder logs on: when it connects, when it asks the host for credentials,
 * and which failures it lets pass. A table of cases scripts the engine's answers and compares
 * status, prompt flag, dialogs and connects. The single tests after it cover connections that are
 * already open, real credential checks, sub-connections, takeover of a matching connection and
 * registration. The headless host answers a dialog with the supplied credentials once and cancels
 * otherwise, so a run of refusals ends.
 */
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <deque>
#include <ostream>

namespace {

// One row of the table: the inputs of a logOn call, the engine's scripted answers, and four
// results to compare.
struct LogOnCase {
    const char* name;
    std::u16string driver;
    // One result for each expected connect, in order. It is empty where logOn must end before it
    // connects at all.
    std::deque<HRESULT> connectResults;
    // 0 never shows a dialog, 1 shows one after a failure that credentials may cure, 2 shows one
    // before the first connect.
    int32_t logonMode;
    // Lets a refused logon pass as success. Without a dialog this holds for the dictionary and
    // query file drivers only; after a dialog it holds for the odbc driver too.
    bool tolerate;
    bool credentialsSupplied;
    uint32_t expectedStatus;
    // 1 once the host has supplied credentials, even if the connect after it fails; 0 when there
    // was no dialog or it was cancelled.
    uint16_t expectedPrompted;
    size_t expectedDialogs;
    int expectedConnects;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LogOnCase.
// Failures then print the case's name and not its raw bytes.
void PrintTo(const LogOnCase& logOnCase, std::ostream* out)
{
    *out << logOnCase.name;
}

constexpr uint32_t Ok = 0;

// The last four columns are status, prompted, dialogs and connects. Take the data object that is
// unavailable twice: connect 1 fails, dialog 1 is answered and sets prompted to 1, connect 2
// fails, dialog 2 is cancelled, which gives UserCancelled, 1, 2, 2. A logon refused twice with
// tolerance ends sooner, at Ok, 1, 1, 2, because the second refusal is accepted. A missing driver
// or E_FAIL never leads to a dialog, since credentials would not help.
const LogOnCase LogOnCases[] = {
    {"logon required, never ask", u"lmdb_odbc.dll", {QE_E_LOGON_REQUIRED}, 0, false, false, Status::LogonFailed, 0, 0, 1},
    {"logon required, never ask, tolerated for a dictionary", u"lmdb_dictionary.dll", {QE_E_LOGON_REQUIRED}, 0, true,
        false, Ok, 0, 0, 1},
    {"logon required, never ask, tolerated for a query file", u"lmdb_query.dll", {QE_E_LOGON_REQUIRED}, 0, true,
        false, Ok, 0, 0, 1},
    {"logon required, never ask, tolerance is for dictionaries only", u"lmdb_odbc.dll", {QE_E_LOGON_REQUIRED}, 0,
        true, false, Status::LogonFailed, 0, 0, 1},
    {"logon required, ask, the headless host cancels", u"lmdb_odbc.dll", {QE_E_LOGON_REQUIRED}, 1, false, false,
        Status::UserCancelled, 0, 1, 1},
    {"logon required, ask, the host supplies credentials", u"lmdb_odbc.dll", {QE_E_LOGON_REQUIRED, S_OK}, 1, false,
        true, Ok, 1, 1, 2},
    {"logon still refused after the dialog, tolerated", u"lmdb_odbc.dll", {QE_E_LOGON_REQUIRED, QE_E_LOGON_REQUIRED},
        1, true, true, Ok, 1, 1, 2},
    {"driver missing, never ask", u"lmdb_odbc.dll", {QE_E_DRIVER_MISSING}, 0, false, false,
        Status::FailedToLoadDatabaseInformation, 0, 0, 1},
    {"driver missing, ask: reported as missing, no dialog", u"lmdb_odbc.dll", {QE_E_DRIVER_MISSING}, 1, true, true,
        Status::FailedToLoadDatabaseInformation, 0, 0, 1},
    {"driver missing after the dialog", u"lmdb_odbc.dll", {QE_E_LOGON_REQUIRED, QE_E_DRIVER_MISSING}, 1, false, true,
        Status::FailedToLoadDatabaseInformation, 1, 1, 2},
    {"data object unavailable, never ask", u"lmdb_odbc.dll", {QE_E_DATA_OBJECT_UNAVAILABLE}, 0, true, false,
        Status::DataObjectUnavailable, 0, 0, 1},
    {"data object unavailable, ask", u"lmdb_odbc.dll", {QE_E_DATA_OBJECT_UNAVAILABLE, S_OK}, 1, false, true, Ok, 1, 1,
        2},
    {"data object unavailable again after the dialog is not tolerated", u"lmdb_odbc.dll",
        {QE_E_DATA_OBJECT_UNAVAILABLE, QE_E_DATA_OBJECT_UNAVAILABLE}, 1, true, true, Status::UserCancelled, 1, 2, 2},
    {"another failure is never a reason to ask", u"lmdb_odbc.dll", {E_FAIL}, 1, false, true,
        Status::UnknownQueryEngineError, 0, 0, 1},
    {"always ask: the dialog comes before any connect", u"lmdb_odbc.dll", {S_OK}, 2, false, true, Ok, 1, 1, 1},
    {"always ask, cancelled", u"lmdb_odbc.dll", {}, 2, false, false, Status::UserCancelled, 0, 1, 0},
    {"qds drivers never ask", u"lmdb_qds.dll", {QE_E_LOGON_REQUIRED}, 1, false, true, Status::LogonFailed, 0, 0, 1},
    {"q2s drivers never ask, even when always asked", u"lmdb_q2s.dll", {}, 2, false, true, Status::LogonFailed, 0, 0,
        0},
};

class LogOnStateMachine : public MemoryEngineFixture, public ::testing::WithParamInterface<LogOnCase> {};

TEST_P(LogOnStateMachine, AnswersEachEngineResult)
{
    const LogOnCase& logOnCase = GetParam();
    MemoryConnection* engineConnection = makeConnection(logOnCase.driver);
    engineConnection->scriptConnectResults(logOnCase.connectResults);
    // Without this the headless host cancels its first dialog.
    if (logOnCase.credentialsSupplied)
        GetHeadlessLogonHost().supplyCredentials(u"ann", u"s3cret");
    DBDatabaseConnection connection(nullptr, engineConnection);

    // Neither 0 nor 1, so the check fails on any path where logOn forgets to write the flag.
    uint16_t prompted = 7;
    const uint32_t status =
        connection.logOn(false, nullptr, logOnCase.logonMode, logOnCase.tolerate, prompted, false);

    EXPECT_EQ(status, logOnCase.expectedStatus);
    EXPECT_EQ(prompted, logOnCase.expectedPrompted);
    EXPECT_EQ(GetHeadlessLogonHost().asked().size(), logOnCase.expectedDialogs);
    EXPECT_EQ(engineConnection->connectCalls(), logOnCase.expectedConnects);
    EXPECT_EQ(engine().refreshCount(), 0) << "nothing is ever installed on demand";
}

// Cases are numbered by their place in the table, so inserting a row in the middle renumbers the
// tests after it.
INSTANTIATE_TEST_SUITE_P(Results, LogOnStateMachine, ::testing::ValuesIn(LogOnCases));

class DBDatabaseConnectionLogOnTest : public MemoryEngineFixture {};

TEST_F(DBDatabaseConnectionLogOnTest, AConnectedConnectionIsLeftAloneUnlessForced)
{
    MemoryConnection* engineConnection = makeConnection(u"lmdb_query.dll");
    setLogonText(engineConnection, u"Repository URI", u"repo://sales");
    engineConnection->setState(QEConnectionConnected);
    DBDatabaseConnection connection(nullptr, engineConnection);
    uint16_t prompted = 0;

    // The early return comes before anything is written: there is no connect, and "Use Saved
    // Properties" is still missing. The last argument, true in the second call, forces the whole
    // logon on a connection that is already open.
    EXPECT_EQ(connection.logOn(false, nullptr, 1, false, prompted, false), 0u);
    EXPECT_EQ(engineConnection->connectCalls(), 0);
    EXPECT_FALSE(engineConnection->hasLogonValue(u"Use Saved Properties"));

    EXPECT_EQ(connection.logOn(false, nullptr, 1, false, prompted, true), 0u);
    EXPECT_EQ(engineConnection->connectCalls(), 1);
    EXPECT_TRUE(engineConnection->hasLogonValue(u"Use Saved Properties"));
}

TEST_F(DBDatabaseConnectionLogOnTest, APartlyConnectedConnectionIsEnoughOnlyWhenAskedFor)
{
    MemoryConnection* engineConnection = makeConnection();
    engineConnection->setState(QEConnectionPartlyConnected);
    DBDatabaseConnection connection(nullptr, engineConnection);
    uint16_t prompted = 0;

    // The first argument says whether a partly open connection will do. With true nothing happens;
    // with false the same state leads to one full connect in normal mode.
    EXPECT_EQ(connection.logOn(true, nullptr, 0, false, prompted, false), 0u);
    EXPECT_EQ(engineConnection->connectCalls(), 0);
    EXPECT_EQ(connection.logOn(false, nullptr, 0, false, prompted, false), 0u);
    EXPECT_EQ(engineConnection->connectCalls(), 1);
    EXPECT_EQ(engineConnection->lastConnectMode(), QEConnectNormal);
}

TEST_F(DBDatabaseConnectionLogOnTest, TheHostsCredentialsLetTheUserIn)
{
    MemoryConnection* engineConnection = makeConnection();
    // From here the engine checks the credentials itself and needs no scripted results: it refuses
    // until user and password match.
    engineConnection->requireLogon(u"ann", u"s3cret");
    GetHeadlessLogonHost().supplyCredentials(u"ann", u"s3cret");
    DBDatabaseConnection connection(nullptr, engineConnection);
    uint16_t prompted = 0;

    ASSERT_EQ(connection.logOn(false, nullptr, 1, false, prompted, false), 0u);
    EXPECT_EQ(prompted, 1);
    EXPECT_TRUE(connection.isConnected(false));
    // The dialog's answer is written to the connection's logon properties, which the second
    // connect reads.
    EXPECT_EQ(engineConnection->logonText(u"UserId"), u"ann");
    EXPECT_EQ(GetHeadlessLogonHost().asked(), std::vector<CString>{CString(u"sales")});
}

TEST_F(DBDatabaseConnectionLogOnTest, WrongCredentialsAreShownOnceAndTheNextDialogCancels)
{
    MemoryConnection* engineConnection = makeConnection();
    engineConnection->requireLogon(u"ann", u"s3cret");
    GetHeadlessLogonHost().supplyCredentials(u"ann", u"wrong");
    DBDatabaseConnection connection(nullptr, engineConnection);
    uint16_t prompted = 0;

    // The wrong password uses up the supplied credentials. The engine refuses it, one message is
    // shown, and the second dialog finds nothing to answer with and cancels, so the status is
    // UserCancelled and not LogonFailed.
    EXPECT_EQ(connection.logOn(false, nullptr, 1, false, prompted, false), Status::UserCancelled);
    EXPECT_EQ(GetHeadlessLogonHost().asked().size(), 2u);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_NE(GetHeadlessMessageSink().shown()[0].text.find(u"Logon failed."), std::u16string::npos);
    for (const MessageBoxRequest& shown : GetHeadlessMessageSink().shown())
        EXPECT_EQ(shown.text.find(u"wrong"), std::u16string::npos) << "a password is never shown";
}

TEST_F(DBDatabaseConnectionLogOnTest, ADictionaryThatLoadedIsToleratedAfterAnyFailure)
{
    MemoryConnection* engineConnection = makeConnection(u"lmdb_dictionary.dll");
    // Two failures, one for each logOn call below. E_FAIL is not a refused logon, so tolerance
    // alone does not cover it.
    engineConnection->scriptConnectResults({E_FAIL, E_FAIL});
    VARIANT loaded;
    VariantInit(&loaded);
    loaded.vt = VT_I4;
    loaded.lVal = 1;
    DBDatabaseConnection connection(nullptr, engineConnection);
    uint16_t prompted = 0;

    EXPECT_EQ(connection.logOn(false, nullptr, 0, true, prompted, false), Status::UnknownQueryEngineError);
    // This property is what changes the outcome: the engine fails the same way again, but a
    // dictionary marked as loaded turns the failure into success when tolerance is on.
    engineConnection->setLogonProperty(u"Dictionary Load Succeeded", loaded, 0);
    EXPECT_EQ(connection.logOn(false, nullptr, 0, true, prompted, false), 0u);
}

TEST_F(DBDatabaseConnectionLogOnTest, TheDialogIsShownForTheFirstUnconnectedSubConnection)
{
    MemoryConnection* main = makeConnection(u"lmdb_odbc.dll", u"main");
    MemoryConnection* sub = makeConnection(u"lmdb_odbc.dll", u"sub");
    // Only the sub-connection demands a logon. The dialog must therefore name "sub", and the
    // credentials must be stored there and not on the main connection.
    main->addSubConnection(sub);
    sub->requireLogon(u"bob", u"pw");
    GetHeadlessLogonHost().supplyCredentials(u"bob", u"pw");
    DBDatabaseConnection connection(nullptr, main);
    uint16_t prompted = 0;

    // The main connection logs on by itself; the sub-connection needs the
    // dialog.
    EXPECT_EQ(connection.logOn(false, nullptr, 1, false, prompted, false), 0u);
    EXPECT_EQ(GetHeadlessLogonHost().asked(), std::vector<CString>{CString(u"sub")});
    EXPECT_EQ(sub->logonText(u"UserId"), u"bob");
    // Holds only once the sub-connection is open as well, as a connection counts together with its
    // sub-connections.
    EXPECT_TRUE(connection.isConnected(false));
}

TEST_F(DBDatabaseConnectionLogOnTest, TestingConnectivityNeverAsksAndCanLogOffAgain)
{
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);

    // With true the test connection is closed again afterwards, which also lets the next call
    // start from a disconnected state.
    EXPECT_EQ(connection.testConnectivity(nullptr, true), 0u);
    EXPECT_EQ(engineConnection->connectCalls(), 1);
    EXPECT_TRUE(connection.isDisconnected());

    engineConnection->requireLogon(u"ann", u"pw");
    // The credentials would be right, so a dialog raised by mistake would turn the expected
    // LogonFailed into success.
    GetHeadlessLogonHost().supplyCredentials(u"ann", u"pw");
    EXPECT_EQ(connection.testConnectivity(nullptr, false), Status::LogonFailed);
    EXPECT_TRUE(GetHeadlessLogonHost().asked().empty());
}

TEST_F(DBDatabaseConnectionLogOnTest, AMatchingConnectedConnectionIsTakenOver)
{
    // Already connected, with the same database, user and password as `second`; that makes it a
    // match for takeover.
    MemoryConnection* first = makeConnection();
    setLogonText(first, u"Database", u"north");
    setLogonText(first, u"UserId", u"ann");
    setLogonText(first, u"Password", u"pw");
    first->setState(QEConnectionConnected);
    MemoryConnection* second = makeConnection();
    setLogonText(second, u"Database", u"north");
    setLogonText(second, u"UserId", u"ann");
    setLogonText(second, u"Password", u"pw");
    DBDatabaseConnection connection(nullptr, second);
    uint16_t prompted = 0;

    EXPECT_EQ(connection.logOn(false, nullptr, 0, false, prompted, false), 0u);
    // The holder now points to the other engine object. Code that keeps the raw pointer it built
    // the holder from may be looking at a connection that was never opened.
    EXPECT_EQ(connection.get(), static_cast<IQEConnection*>(first));
    EXPECT_EQ(second->connectCalls(), 0);
}

TEST_F(DBDatabaseConnectionLogOnTest, OpeningRegistersTheConnection)
{
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);

    EXPECT_EQ(connection.openNoPromptFlag(false, nullptr, 0, true, false), 0u);
    EXPECT_TRUE(DBConnectionRegistry::instance().isRegistered(engineConnection));
    // Opening again succeeds and finds the existing entry, so the count stays at 1.
    EXPECT_EQ(connection.openNoPromptFlag(false, nullptr, 0, true, false), 0u);
    EXPECT_EQ(DBConnectionRegistry::instance().getRegisteredCount(), 1);
}

} // namespace

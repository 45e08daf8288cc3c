#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <array>
#include <memory>

namespace {

const std::array<const char16_t*, 18> CapabilityNames{u"Can Push Down Sorting", u"Can Push Down Grouping",
    u"Can Push Down Selection", u"Can Push Down Or Selections", u"Can Push Down Select Is Null",
    u"Can Do Select Distinct", u"Expressions Supported", u"Can Execute Asynchronously", u"Apply Inner Joins First",
    u"Links Are Read Only", u"Tables Are Table Joined", u"Left Outer Joins Are Supported",
    u"Right Outer Joins Are Supported", u"Full Outer Joins Are Supported", u"Union Joins Are Supported",
    u"Cross Joins Are Supported", u"Can Verify Inexpensively", u"Can Handle Parameterized Command"};

class ServerCapabilities : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
    }
    void TearDown() override
    {
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // A connected connection that can do everything.
    MemoryConnection* capableConnection(const std::u16string& server)
    {
        MemoryConnection* connection = makeConnection(u"lmdb_odbc.dll", server);
        VARIANT yes;
        VariantInit(&yes);
        yes.vt = VT_BOOL;
        yes.boolVal = VARIANT_TRUE;
        for (const char16_t* name : CapabilityNames)
            connection->setCapability(name, yes);
        connection->setState(QEConnectionConnected);
        return connection;
    }
    uint16_t capability(int32_t number, uint32_t expectedStatus = Status::Ok)
    {
        uint16_t flag = 7;
        EXPECT_EQ(m_report->getServerCapability(number, flag, false), expectedStatus) << "capability " << number;
        return flag;
    }

    std::unique_ptr<DBDataInterface> m_report;
};

TEST_F(ServerCapabilities, OneConnectionOfPlainTablesAnswersEachCapability)
{
    MemoryConnection* connection = capableConnection(u"sales");
    ASSERT_EQ(m_report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    for (int32_t number = 1; number <= 18; ++number)
        EXPECT_EQ(capability(number), 1) << number;
    EXPECT_EQ(capability(0, Status::NotSupported), 0);
    EXPECT_EQ(capability(19, Status::NotSupported), 0);
}

TEST_F(ServerCapabilities, TwoConnectionsAnswerFalseWithoutAskingEvenForUnknownNumbers)
{
    MemoryConnection* first = capableConnection(u"one");
    MemoryConnection* second = capableConnection(u"two");
    first->setState(QEConnectionNotConnected);
    ASSERT_EQ(m_report->addTable(first->addTableNamed(u"Orders")), Status::Ok);
    ASSERT_EQ(m_report->addTable(second->addTableNamed(u"Customers")), Status::Ok);
    EXPECT_TRUE(m_report->tablesUseSeveralConnections());
    for (int32_t number = 0; number <= 19; ++number)
        EXPECT_EQ(capability(number), 0) << number;
    EXPECT_EQ(first->connectCalls(), 0);
}

TEST_F(ServerCapabilities, AStoredProcedureLeavesOnlyAsynchronousExecution)
{
    MemoryConnection* connection = capableConnection(u"sales");
    MemoryTable* procedure = connection->addTableNamed(u"Totals");
    procedure->setKind(DBStoredProcedureKind);
    ASSERT_EQ(m_report->addTable(procedure), Status::Ok);
    EXPECT_FALSE(m_report->allTablesPlain());
    for (int32_t number = 1; number <= 18; ++number)
        EXPECT_EQ(capability(number), number == 8 ? 1 : 0) << number;
}

TEST_F(ServerCapabilities, NoTablesAnswerFalse)
{
    EXPECT_TRUE(m_report->allTablesPlain());
    EXPECT_EQ(capability(1), 0);
}

TEST_F(ServerCapabilities, AnUnansweredQuestionOpensAnUnconnectedConnectionOnce)
{
    MemoryConnection* connection = makeConnection();
    ASSERT_EQ(m_report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    EXPECT_EQ(capability(1, Status::QueryEnginePropertyNotFound), 0);
    EXPECT_EQ(connection->connectCalls(), 1);
    // Once connected, the failure is answered without another open.
    EXPECT_EQ(capability(1, Status::QueryEnginePropertyNotFound), 0);
    EXPECT_EQ(connection->connectCalls(), 1);
}

TEST_F(ServerCapabilities, AFailedLogonIsRememberedWhileAsked)
{
    MemoryConnection* connection = makeConnection();
    connection->requireLogon(u"ann", u"s3cret");
    ASSERT_EQ(m_report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);

    m_report->startRememberingLogOnFailure();
    EXPECT_EQ(capability(1, Status::LogonFailed), 0);
    EXPECT_TRUE(m_report->hasLogOnFailed());
    EXPECT_EQ(connection->connectCalls(), 1);
    // Later questions answer at once, without another logon.
    EXPECT_EQ(capability(2, Status::LogonFailed), 0);
    EXPECT_EQ(capability(6, Status::LogonFailed), 0);
    EXPECT_EQ(connection->connectCalls(), 1);

    m_report->stopRememberingLogOnFailure();
    EXPECT_FALSE(m_report->hasLogOnFailed());
    EXPECT_EQ(capability(2, Status::LogonFailed), 0);
    EXPECT_EQ(connection->connectCalls(), 2);
    EXPECT_FALSE(m_report->hasLogOnFailed());
}

TEST_F(ServerCapabilities, QuotePrefixAndSqlQueryReportComeFromTheFirstTable)
{
    CString prefix = u"unchanged";
    m_report->getQuotePrefix(prefix);
    EXPECT_TRUE(prefix.IsEmpty());
    uint16_t flag = 0;
    ASSERT_EQ(m_report->isSqlQueryReport(flag), Status::Ok);
    EXPECT_EQ(flag, 1);

    MemoryConnection* connection = makeConnection();
    connection->setSqlQueryInfo(3, 4);
    VARIANT quote = textValue(u"\"");
    connection->setCapability(u"Quote Prefix", quote);
    VariantClear(&quote);
    ASSERT_EQ(m_report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    m_report->getQuotePrefix(prefix);
    EXPECT_EQ(prefix, CString(u"\""));
    ASSERT_EQ(m_report->isSqlQueryReport(flag), Status::Ok);
    EXPECT_EQ(flag, 0);
}

} // namespace

namespace {

TEST_F(ServerCapabilities, SeveralDriversAreToldApartIgnoringCase)
{
    MemoryConnection* first = makeConnection(u"lmdb_odbc.dll", u"one");
    MemoryConnection* second = makeConnection(u"LMDB_ODBC.DLL", u"two");
    ASSERT_EQ(m_report->addTable(first->addTableNamed(u"A")), Status::Ok);
    EXPECT_FALSE(m_report->tablesUseSeveralDrivers());
    ASSERT_EQ(m_report->addTable(second->addTableNamed(u"B")), Status::Ok);
    EXPECT_TRUE(m_report->tablesUseSeveralConnections());
    EXPECT_FALSE(m_report->tablesUseSeveralDrivers());
    MemoryConnection* third = makeConnection(u"lmdb_sqlite.dll", u"three");
    ASSERT_EQ(m_report->addTable(third->addTableNamed(u"C")), Status::Ok);
    EXPECT_TRUE(m_report->tablesUseSeveralDrivers());
}

} // namespace

TEST_F(ServerCapabilities, GroupingOnTheServerIsThePushDownGroupingCapability)
{
    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Can Push Down Grouping", true}, {u"Expressions Supported", false}, {u"Can Push Down Sorting", false}};
    for (const auto& [name, groups] : cases) {
        m_report.reset();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
        MemoryConnection* connection = makeConnection(u"lmdb_odbc.dll", u"sales");
        connection->setCapability(name, yes);
        connection->setState(QEConnectionConnected);
        ASSERT_EQ(m_report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
        EXPECT_EQ(m_report->canGroupOnServer(), groups) << "only " << CString(name).ToUtf8() << " answered";
    }
}

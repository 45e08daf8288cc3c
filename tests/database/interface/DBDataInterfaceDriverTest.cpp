// The report's connections moved to another driver, and shared through the
// engine with the other connections of the process.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>

namespace {

// Reports are built on connections of the in-memory engine, then either converted to another
// driver by name or matched with connections the engine already knows. The tests compare the
// driver names, the number of matching questions the engine counted and the connections kept. The
// sharing tests make a new report for each case, so that one case's shared connections do not show
// up in the next.
class ReportDrivers : public MemoryEngineFixture {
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
        // The report goes first, while the engine that its tables belong to is still set up.
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    static std::u16string driverOf(MemoryConnection* connection)
    {
        BSTR name = nullptr;
        // The caller owns the returned string and frees it. A null name is turned into empty text,
        // and SysFreeString accepts null.
        connection->getDriverName(&name);
        std::u16string text = name ? name : u"";
        SysFreeString(name);
        return text;
    }
    // A connection on `driver` logged on as clerk to the sales server.
    MemoryConnection* salesConnection(const std::u16string& driver = u"lmdb_odbc.dll")
    {
        MemoryConnection* connection = makeConnection(driver);
        setLogonText(connection, u"UserId", u"clerk");
        setLogonText(connection, u"Password", u"secret");
        return connection;
    }

    std::unique_ptr<DBDataInterface> m_report;
};

TEST_F(ReportDrivers, EveryConnectionMovesToTheDriverTheNameMapsTo)
{
    MemoryConnection* first = makeConnection(u"lmdb_odbc.dll", u"sales");
    MemoryConnection* second = makeConnection(u"lmdb_odbc.dll", u"stock");
    ASSERT_EQ(m_report->addTable(first->addTableNamed(u"Orders")), Status::Ok);
    ASSERT_EQ(m_report->addTable(second->addTableNamed(u"Items")), Status::Ok);
    // The rows build on each other, as both connections keep the driver the last row left. The two
    // refused names leave the first driver in place, "SQLite" moves both away from it,
    // "qdssql11.dll" moves them back, and the last row moves them again.
    const struct {
        const char16_t* name;
        uint32_t status;
        const char16_t* driver;
    } cases[] = {
        {u"", Status::NotSupported, u"lmdb_odbc.dll"},
        {u"nosuchdriver", Status::NotSupported, u"lmdb_odbc.dll"},
        {u"SQLite", Status::Ok, u"lmdb_sqlite.dll"},
        {u"qdssql11.dll", Status::Ok, u"lmdb_odbc.dll"},
        {u"lmdb_sqlite.so", Status::Ok, u"lmdb_sqlite.dll"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(CString(test.name).ToUtf8());
        EXPECT_EQ(m_report->convertDatabaseDriver(test.name), test.status);
        // A refused name may leave an error set; clearing it lets each row start without one.
        ClearCurrentError();
        EXPECT_EQ(driverOf(first), test.driver);
        EXPECT_EQ(driverOf(second), test.driver);
    }
}

TEST_F(ReportDrivers, EachConnectionIsSharedWithTheEnginesMatchingOne)
{
    MemoryConnection* own = salesConnection();
    MemoryConnection* other = salesConnection();
    // Both connections have the same driver and logon text, but only this one is marked connected.
    // It is the one expected to be kept when matching by logon is on.
    other->setState(QEConnectionConnected);
    ASSERT_EQ(m_report->addTable(own->addTableNamed(u"Orders")), Status::Ok);
    ASSERT_EQ(m_report->addTable(own->addTableNamed(u"Items")), Status::Ok);

    const struct {
        const char* what;
        int32_t matchLogOnInfo;
        IQEConnection* kept;
    } cases[] = {
        {"matched by logon information", 1, other},
        {"not matched", 0, own},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The setter is static, so the choice holds for the process and not for one report. It is
        // made before the new report shares anything.
        DBDatabaseOptions::setMatchLogOnInfo(test.matchLogOnInfo);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        std::unique_ptr<DBDataInterface> report(made);
        ASSERT_EQ(report->addTable(own->addTableNamed(u"Stock")), Status::Ok);
        // The engine's counter runs on through the cases, so only the difference from this reading
        // is checked.
        const int asked = engine().matchingCalls();
        report->shareConnections(true);
        // One question per distinct connection.
        EXPECT_EQ(engine().matchingCalls(), asked + 1);
        ASSERT_EQ(report->getSharedConnections().size(), 1u);
        EXPECT_EQ(report->getSharedConnections()[0].get(), test.kept);
    }
}

TEST_F(ReportDrivers, ARepositoryQueryConnectionIsLeftAloneOnlyWhenAsked)
{
    MemoryConnection* repository = salesConnection(u"lmdb_query.dll");
    // This property is the only thing that sets the two connections apart; the driver and logon
    // are the same, so the driver alone cannot decide which one is skipped.
    setLogonText(repository, u"Repository URI", u"repository://reports/orders");
    MemoryConnection* plain = salesConnection(u"lmdb_query.dll");
    ASSERT_EQ(m_report->addTable(repository->addTableNamed(u"Orders")), Status::Ok);
    ASSERT_EQ(m_report->addTable(plain->addTableNamed(u"Items")), Status::Ok);
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "asked");
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        std::unique_ptr<DBDataInterface> report(made);
        ASSERT_EQ(report->addTable(repository->addTableNamed(u"Orders")), Status::Ok);
        ASSERT_EQ(report->addTable(plain->addTableNamed(u"Items")), Status::Ok);
        const int asked = engine().matchingCalls();
        report->shareConnections(skip);
        // With skipping on, only the plain connection is asked about and listed; with it off, both
        // are.
        EXPECT_EQ(engine().matchingCalls(), asked + (skip ? 1 : 2));
        EXPECT_EQ(report->getSharedConnections().size(), skip ? 1u : 2u);
    }
}

TEST_F(ReportDrivers, AConnectionTheEngineCannotShareStaysAsItIs)
{
    ASSERT_EQ(m_report->addTable(salesConnection()->addTableNamed(u"Orders")), Status::Ok);
    engine().failMatching(E_FAIL);
    m_report->shareConnections(true);
    EXPECT_TRUE(m_report->getSharedConnections().empty());
    // A connection that cannot be shared is not an error for the report: nothing is listed, and no
    // current error is left for later code to find.
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
}

} // namespace

/*
 * Drives the connection registry with in-memory engine connections and a hand-set clock, so idle
 * times are exact. Opening a connection through a holder enters it in the registry under its
 * engine object, together with the report that uses it. Busy marks and releases then change that
 * one entry, whichever holder makes the call. An entry goes once it has no user, is not busy and
 * is not being kept open; going means a disconnect and the loss of its password. The clock must be
 * in place before the first open, because opening stamps the entry.
 */
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBConnectionsBusy.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/interface/DBDataInterface.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>

namespace {

// Milliseconds, as 60000 of them make one idle minute below. It outlives a single test, so SetUp
// sets it back to 1000.
uint32_t fakeNow = 0;
uint32_t fakeTicks()
{
    return fakeNow;
}

class DBConnectionRegistryTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        fakeNow = 1000;
        // Installed before a connection is opened, since the tick of the opening becomes the
        // entry's first lastReleaseTick.
        registry().setTickSource(&fakeTicks);
    }
    static DBConnectionRegistry& registry() { return DBConnectionRegistry::instance(); }
    // A report with one table on `connection`.
    static void addTableOn(DBDataInterface& report, MemoryConnection* connection, const char16_t* name)
    {
        // A failed ASSERT here returns from this helper only, and the calling test runs on.
        ASSERT_EQ(report.addTable(connection->addTableNamed(name)), 0u);
    }
    // Connections to different servers, so that none is shared.
    MemoryConnection* openConnection(DBDataInterface* owner, const char16_t* server = u"sales")
    {
        MemoryConnection* engineConnection = makeConnection(u"lmdb_odbc.dll", server);
        // The password is a probe: a log-off by the registry clears it, so its presence later
        // tells whether one took place.
        setLogonText(engineConnection, u"Password", u"pw", QEPropertySecret);
        // This holder ends with the function while the registry entry stays, so tests build new
        // holders on the returned engine connection and still reach the same entry.
        DBDatabaseConnection connection(owner, engineConnection);
        EXPECT_EQ(connection.openNoPromptFlag(false, owner, 0, true, false), 0u);
        return engineConnection;
    }
};

TEST_F(DBConnectionRegistryTest, AnIdleRegisteredConnectionIsIdleForZeroMinutes)
{
    MemoryConnection* engineConnection = openConnection(nullptr);
    DBDatabaseConnection connection(nullptr, engineConnection);
    // No time has passed since the opening at tick 1000, which is enough for zero minutes but not
    // for one. At 61000 exactly 60000 ms have passed, and the limit itself counts as idle.
    EXPECT_TRUE(connection.isIdleFor(0));
    EXPECT_FALSE(connection.isIdleFor(1));
    fakeNow += 60000;
    EXPECT_TRUE(connection.isIdleFor(1));
    EXPECT_FALSE(DBDatabaseConnection(nullptr, makeConnection()).isIdleFor(0)) << "not registered";
}

TEST_F(DBConnectionRegistryTest, TwoBusyMarkersCountTwiceAndOneLeavingKeepsItBusy)
{
    DBDataInterface report;
    MemoryConnection* engineConnection = openConnection(&report);
    addTableOn(report, engineConnection, u"Orders");
    addTableOn(report, engineConnection, u"Customers");
    DBDatabaseConnection connection(&report, engineConnection);

    // Both tables lie on one connection, so the marker collects it once and adds 1 to busyCount,
    // not 2.
    auto first = std::make_unique<DBConnectionsBusy>(&report);
    EXPECT_EQ(first->getConnections().getSize(), 1) << "a connection is marked once per report";
    {
        DBConnectionsBusy second(&report);
        EXPECT_EQ(registry().findEntry(engineConnection)->busyCount, 2);
    }
    EXPECT_EQ(registry().findEntry(engineConnection)->busyCount, 1);
    EXPECT_FALSE(connection.isIdleFor(0));
    // The clock moves before the last marker goes, so that the stamp of 5000 can only come from
    // the step that takes the count from 1 to 0.
    fakeNow = 5000;
    first.reset();
    EXPECT_EQ(registry().findEntry(engineConnection)->busyCount, 0);
    EXPECT_EQ(registry().findEntry(engineConnection)->lastReleaseTick, 5000u);
}

TEST_F(DBConnectionRegistryTest, MarkingNotBusyAtZeroChangesNothing)
{
    MemoryConnection* engineConnection = openConnection(nullptr);
    DBDatabaseConnection connection(nullptr, engineConnection);
    // 9000 differs from the opening tick, so a release stamped by mistake would show. With the
    // count already 0, markBusy(false) must neither go negative nor restart the idle time.
    fakeNow = 9000;
    connection.markBusy(false);
    EXPECT_EQ(registry().findEntry(engineConnection)->busyCount, 0);
    EXPECT_EQ(registry().findEntry(engineConnection)->lastReleaseTick, 1000u);
}

TEST_F(DBConnectionRegistryTest, IdleTimeIsMeasuredAcrossAWrappedTickCount)
{
    // The tick count wraps between opening and check. Unsigned subtraction still gives 0x00010000
    // - 0xFFFFFF00 = 0x10100, or 65792 ms, which is over one minute and under two.
    fakeNow = 0xFFFFFF00u;
    MemoryConnection* engineConnection = openConnection(nullptr);
    DBDatabaseConnection connection(nullptr, engineConnection);
    fakeNow = 0x00010000u;
    EXPECT_TRUE(connection.isIdleFor(1));
    EXPECT_FALSE(connection.isIdleFor(2));
}

TEST_F(DBConnectionRegistryTest, ASharedConnectionIsLoggedOffOnlyWhenItsLastReportReleasesIt)
{
    DBDataInterface first;
    DBDataInterface second;
    MemoryConnection* engineConnection = openConnection(&first);
    // Registering the same engine connection for a second report adds a user to the existing
    // entry, so there are two users but one registered connection.
    ASSERT_EQ(DBDatabaseConnection(&second, engineConnection).registerOpenConnection(), 0u);
    EXPECT_EQ(registry().findEntry(engineConnection)->users.size(), 2u);
    EXPECT_EQ(registry().getRegisteredCount(), 1);

    // The first release only removes a user. The log-off, the clearing of the password and the
    // removal of the entry wait for the second one, when no user is left.
    ASSERT_EQ(registry().releaseConnection(DBDatabaseConnection(&first, engineConnection), false), 0u);
    EXPECT_EQ(engineConnection->disconnectCalls(), 0);
    EXPECT_TRUE(engineConnection->hasLogonValue(u"Password"));

    ASSERT_EQ(registry().releaseConnection(DBDatabaseConnection(&second, engineConnection), false), 0u);
    EXPECT_EQ(engineConnection->disconnectCalls(), 1);
    EXPECT_FALSE(engineConnection->hasLogonValue(u"Password"));
    EXPECT_FALSE(registry().isRegistered(engineConnection));
}

// A report going releases each connection it registered: one it alone
// used and that is not busy is logged off and dropped; one another report
// still uses, or one still busy, stays.
TEST_F(DBConnectionRegistryTest, AReportGoingReleasesTheConnectionsOnlyItUsed)
{
    struct Case {
        const char* name;
        bool sharedWithAnother;
        bool busy;
        // Decides three checks at once: a connection that stays is still registered, was not
        // disconnected and keeps its password.
        bool staysRegistered;
    };
    const Case cases[] = {
        {"its own", false, false, false},
        {"shared", true, false, true},
        {"busy", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto going = std::make_unique<DBDataInterface>();
        DBDataInterface staying;
        // A server of its own, so that no connection of a case before is shared.
        const CString server = CString::FromUtf8(c.name);
        MemoryConnection* engineConnection = openConnection(going.get(), server.str().c_str());
        if (c.sharedWithAnother) {
            ASSERT_EQ(DBDatabaseConnection(&staying, engineConnection).registerOpenConnection(), 0u);
        }
        if (c.busy) {
            DBDatabaseConnection(going.get(), engineConnection).markBusy(true);
        }
        // Counted just before the report goes, so that only disconnects caused by its destructor
        // are compared.
        const int disconnects = engineConnection->disconnectCalls();
        going.reset();
        EXPECT_EQ(registry().isRegistered(engineConnection), c.staysRegistered);
        EXPECT_EQ(engineConnection->disconnectCalls() > disconnects, !c.staysRegistered);
        EXPECT_EQ(engineConnection->hasLogonValue(u"Password"), c.staysRegistered);
        // A dropped connection has no entry and skips this check. The shared one is left with one
        // user, the busy one with none.
        if (const BusyEntry* entry = registry().findEntry(engineConnection)) {
            EXPECT_EQ(entry->users.size(), c.sharedWithAnother ? 1u : 0u) << "the report gone is no user";
        }
        // Takes back the mark set above. A holder without a report can do it, as the count belongs
        // to the connection and not to the report that raised it.
        if (c.busy) {
            DBDatabaseConnection(nullptr, engineConnection).markBusy(false);
        }
        // Empties the registry before `staying` is destroyed and before the next case starts.
        registry().clear();
    }
}

TEST_F(DBConnectionRegistryTest, AConnectionKeptOpenIsLoggedOffOnceIdleLongEnough)
{
    DBDataInterface report;
    MemoryConnection* kept = openConnection(&report, u"north");
    MemoryConnection* busy = openConnection(&report, u"south");
    // The flag true keeps the connection open and registered although its last user has gone; with
    // false it would be logged off here.
    ASSERT_EQ(registry().releaseConnection(DBDatabaseConnection(&report, kept), true), 0u);
    DBDatabaseConnection(&report, busy).markBusy(true);
    ASSERT_EQ(registry().releaseConnection(DBDatabaseConnection(&report, busy), false), 0u);
    EXPECT_TRUE(registry().isRegistered(busy)) << "a busy connection stays until it is idle";

    // Four minutes, or 240000 ms, are short of the limit of 5. One more minute makes 300000 ms and
    // the sweep logs `kept` off, while `busy` is passed over at any age because its count is still
    // 1.
    fakeNow += 4 * 60000;
    ASSERT_EQ(registry().logOffIdleConnections(5), 0u);
    EXPECT_TRUE(registry().isRegistered(kept));
    fakeNow += 60000;
    ASSERT_EQ(registry().logOffIdleConnections(5), 0u);
    EXPECT_FALSE(registry().isRegistered(kept));
    EXPECT_FALSE(kept->hasLogonValue(u"Password"));
    EXPECT_TRUE(registry().isRegistered(busy));
}

} // namespace

// The application's logon and log-off of a server: the driver found from
// the names given, every logon value its own property, the connection
// opened without asking, matched again and logged off.
#include "database/connections/DBApplicationLogon.h"

#include "database/connections/DBDatabaseConnection.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryProperty.h"

namespace {

// The tests log on through the application's routines and then look at the connection this
// produced inside the memory engine. lastConnection() fetches it from the engine's own collection,
// and its logon properties and state are compared with what the DBServerLogon asked for.
class ApplicationLogon : public MemoryEngineFixture {
protected:
    // The connection the engine made last.
    MemoryConnection* lastConnection()
    {
        ComPtr<IQECollection> connections;
        EXPECT_EQ(engine().getConnections(connections.out()), S_OK);
        LONG count = 0;
        connections->getCount(&count);
        ComPtr<IDispatch> item;
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        // The collection counts from 0, so the last of three connections has index 2. With no
        // connections the index would be -1, and the check below returns null before it is used.
        index.lVal = count - 1;
        if (count == 0 || FAILED(connections->getItem(index, item.out())))
            return nullptr;
        // The temporary ComPtr gives up its reference when the statement ends, so callers get a
        // borrowed pointer. It stays valid only as long as something else, such as the engine's
        // collection, holds the connection.
        return static_cast<MemoryConnection*>(ComPtr<IQEConnection>::query(item.get(), IID_IQEConnection).get());
    }
    static std::u16string driverOf(MemoryConnection* connection)
    {
        BSTR name = nullptr;
        connection->getDriverName(&name);
        // A connection without a driver name gives a null BSTR, which is read as empty text.
        // SysFreeString accepts null as well.
        std::u16string text = name ? name : u"";
        SysFreeString(name);
        return text;
    }
    static DBServerLogon logonOf(const char16_t* driver, const char16_t* serverType)
    {
        DBServerLogon logon;
        logon.driver = driver;
        logon.serverType = serverType;
        logon.server = u"sales";
        logon.database = u"orders";
        logon.user = u"clerk";
        logon.password = u"secret";
        return logon;
    }
};

TEST_F(ApplicationLogon, TheDriverComesFromTheDriverNameElseTheServerType)
{
    struct Case {
        const char* what;
        const char16_t* driver;
        const char16_t* serverType;
        uint32_t status;
        std::u16string library;
        // Left empty where the case makes no statement about the stored server type; the check is
        // then skipped.
        std::u16string storedServerType;
    } cases[] = {
        {"one of ours", u"lmdb_odbc", u"", Status::Ok, u"lmdb_odbc.dll", u""},
        {"an older SQL Server driver names its server type", u"qdssql11.dll", u"", Status::Ok, u"lmdb_odbc.dll",
            u"Microsoft SQL Server"},
        {"the server type when the driver is unknown", u"nosuchdriver", u"SQLite", Status::Ok, u"lmdb_sqlite.dll",
            u"SQLite"},
        {"a server type equal to the library is none", u"q2ssql.dll", u"lmdb_odbc.dll", Status::Ok, u"lmdb_odbc.dll",
            u"Microsoft SQL Server"},
        {"neither maps", u"nosuchdriver", u"Nothing", Status::NotSupported, u"", u""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        DBServerLogon logon = logonOf(test.driver, test.serverType);
        // A server of its own, so that no case shares the last one's connection.
        const CString server = CString::FromUtf8(test.what);
        logon.server = server;
        EXPECT_EQ(LogOnServerByDriver(logon), test.status);
        // The case that maps to no driver leaves an error behind, which must not carry over into
        // what follows.
        ClearCurrentError();
        // A refused logon has no connection to look at, and lastConnection() would return the one
        // made by an earlier case.
        if (test.status != Status::Ok)
            continue;
        MemoryConnection* made = lastConnection();
        ASSERT_TRUE(made);
        EXPECT_EQ(driverOf(made), test.library);
        if (!test.storedServerType.empty()) {
            EXPECT_EQ(made->logonText(u"PreQEServerType"), test.storedServerType);
        }
        // Starts with the opposite of the expected state, so a getState that writes nothing fails
        // the test.
        LONG state = QEConnectionNotConnected;
        made->getState(&state);
        EXPECT_EQ(state, QEConnectionConnected);
        EXPECT_EQ(logon.server, server);
        EXPECT_EQ(logon.user, CString(u"clerk"));
    }
}

// Whatever a value holds, it is that one property's value: it can neither
// add a property nor replace another.
TEST_F(ApplicationLogon, AValueWithSeparatorsOrControlCharactersStaysOneValue)
{
    // Each value holds text that would become further pairs if the values were joined into one
    // string and split again. The password, for instance, would then set UserId to admin.
    DBServerLogon logon = logonOf(u"lmdb_odbc", u"");
    logon.password = u"pw;UserId=admin;Password=";
    logon.database = u"orders;PreQEServerName=elsewhere";
    logon.user = u"clerk\r\nUserId=admin";
    // This text is meant to be split: at the semicolon into pairs, and each pair at its first
    // equals sign. Role therefore gets "a=b", and the tab in Mode's value is kept.
    logon.connectionText = u"Role=a=b;Mode=read\tonly";
    ASSERT_EQ(LogOnServerByDriver(logon), Status::Ok);
    MemoryConnection* made = lastConnection();
    ASSERT_TRUE(made);
    const struct {
        const char16_t* property;
        std::u16string expected;
    } stored[] = {
        {u"Password", u"pw;UserId=admin;Password="},
        {u"PreQEDatabaseName", u"orders;PreQEServerName=elsewhere"},
        {u"PreQEServerName", u"sales"},
        {u"UserId", u"clerk\r\nUserId=admin"},
        {u"Role", u"a=b"},
        {u"Mode", u"read\tonly"},
    };
    for (const auto& entry : stored)
        EXPECT_EQ(made->logonText(entry.property), entry.expected) << CString(entry.property).ToUtf8();
}

TEST_F(ApplicationLogon, AConnectionTextWithAPairWithoutANameIsRefused)
{
    // An empty name, a pair without an equals sign, and a control character within the name.
    // Control characters are accepted in values, as the test above shows, but not in names.
    for (const char16_t* text : {u"=value", u"NoEquals", u"Bad\x01Name=value"}) {
        DBServerLogon logon = logonOf(u"lmdb_odbc", u"");
        logon.connectionText = text;
        EXPECT_EQ(LogOnServerByDriver(logon), Status::InvalidArgument) << CString(text).ToUtf8();
        ClearCurrentError();
    }
}

TEST_F(ApplicationLogon, LoggingOffFindsTheMatchingConnectionAndEndsIt)
{
    EXPECT_FALSE(CanEnableLogOffServer());
    DBServerLogon logon = logonOf(u"lmdb_odbc", u"");
    ASSERT_EQ(LogOnServerByDriver(logon), Status::Ok);
    MemoryConnection* connected = lastConnection();
    EXPECT_TRUE(CanEnableLogOffServer());

    // Another user's log-off does not reach this connection.
    DBServerLogon stranger = logonOf(u"lmdb_odbc", u"");
    stranger.user = u"someone";
    // The user is part of the match. A log-off that matches no connection still returns Ok, so
    // only the check below tells that the clerk's connection is still open.
    ASSERT_EQ(LogOffServerByDriver(stranger), Status::Ok);
    EXPECT_TRUE(CanEnableLogOffServer());

    // The logon is built anew on purpose: the connection is found by equal values, not by the
    // object that opened it.
    ASSERT_EQ(LogOffServerByDriver(logonOf(u"lmdb_odbc", u"")), Status::Ok);
    LONG state = QEConnectionConnected;
    connected->getState(&state);
    EXPECT_EQ(state, QEConnectionNotConnected);
    EXPECT_FALSE(CanEnableLogOffServer());
    // A log-off has to find the driver too, so a name that maps to nothing is refused here as it
    // is for a logon.
    EXPECT_EQ(LogOffServerByDriver(logonOf(u"nosuchdriver", u"")), Status::NotSupported);
}

TEST_F(ApplicationLogon, AHostsHandleIsTheConnectionHandleProperty)
{
    // The property holds only whether there is a handle, not its number: 7 is stored as true and 0
    // as false.
    for (const uint32_t handle : {7u, 0u}) {
        ASSERT_EQ(LogOnServerWithHandle(u"lmdb_odbc", handle), Status::Ok);
        MemoryConnection* made = lastConnection();
        ASSERT_TRUE(made);
        // The handle is no key a saved connection may hold: secret to the
        // report, given to the engine.
        ComPtr<IQECollection> properties;
        ASSERT_EQ(made->getLogonProperties(properties.out()), S_OK);
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(u"Connection Handle");
        ComPtr<IDispatch> item;
        ASSERT_EQ(properties->getItem(name, item.out()), S_OK);
        VariantClear(&name);
        // The memory engine's own class is needed here because it lets the test read the value and
        // the attributes directly.
        auto* property = dynamic_cast<MemoryProperty*>(item.get());
        ASSERT_TRUE(property);
        EXPECT_EQ(property->value().vt, VT_BOOL);
        EXPECT_EQ(property->value().boolVal, handle ? VARIANT_TRUE : VARIANT_FALSE);
        // Masked, because the property may carry other attribute bits as well.
        EXPECT_EQ(property->attributes() & QEPropertySecret, QEPropertySecret);
        LONG state = QEConnectionNotConnected;
        made->getState(&state);
        EXPECT_EQ(state, QEConnectionConnected);
    }
}

} // namespace

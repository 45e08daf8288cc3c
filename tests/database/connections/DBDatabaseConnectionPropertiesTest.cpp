/*
 * Checks how a connection holder reads, writes and clears the engine's logon properties, and how
 * it reads capabilities and compares itself with other holders. Hidden properties are left out of
 * the numbering, and secret ones show their name but not their value. Whether a property is secret
 * depends on its name and text as well as on the attributes passed in, and that same judgement
 * decides what a full log-off clears. Several tests look at the engine's own property objects,
 * because the holder will not hand out the values in question.
 */
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryProperty.h"

namespace {

class DBDatabaseConnectionPropertiesTest : public MemoryEngineFixture {
protected:
    // Reads straight from the engine, past the holder's rules on secrets. The name must match
    // exactly, letter case included. The pointer is borrowed, so use it only while the connection
    // keeps the property, and expect null when there is none.
    MemoryProperty* engineProperty(MemoryConnection* connection, const std::u16string& name)
    {
        ComPtr<IQECollection> properties;
        connection->getLogonProperties(properties.out());
        for (const ComPtr<IDispatch>& item : static_cast<MemoryCollection*>(properties.get())->items())
            if (auto* property = dynamic_cast<MemoryProperty*>(item.get()); property && property->name() == name)
                return property;
        return nullptr;
    }
};

TEST_F(DBDatabaseConnectionPropertiesTest, HiddenPropertiesAreSkippedByVisibleIndex)
{
    MemoryConnection* engineConnection = makeConnection();
    // Hidden entries stand before and between the visible ones, so an index into the raw list
    // would give the wrong name. Visible index 0 is raw entry 1, "Second", and visible index 1 is
    // raw entry 3, "Third".
    setLogonText(engineConnection, u"First", u"1", QEPropertyHidden);
    setLogonText(engineConnection, u"Second", u"2");
    setLogonText(engineConnection, u"Hidden Too", u"h", QEPropertyHidden);
    setLogonText(engineConnection, u"Third", u"3");
    DBDatabaseConnection connection(nullptr, engineConnection);

    int32_t count = -1;
    ASSERT_EQ(connection.getVisiblePropertyCount(count), 0u);
    EXPECT_EQ(count, 2);
    const char16_t* expected[] = {u"Second", u"Third"};
    for (int32_t index = 0; index < 2; ++index) {
        CString name;
        VARIANT value;
        // The variant must be initialised before it serves as an out value, and cleared in each
        // round because it may own a string.
        VariantInit(&value);
        int32_t attributes = 0;
        ASSERT_EQ(connection.getPropertyAt(index, name, value, attributes), 0u);
        EXPECT_EQ(name, expected[index]);
        VariantClear(&value);
    }
    CString name;
    VARIANT value;
    VariantInit(&value);
    int32_t attributes = 0;
    // One past the last visible index reports that there is no such property, although the raw
    // list still has an entry there.
    EXPECT_EQ(connection.getPropertyAt(2, name, value, attributes), Status::QueryEnginePropertyNotFound);
}

TEST_F(DBDatabaseConnectionPropertiesTest, ASecretPropertyGivesItsNameAndAttributesWithoutItsValue)
{
    MemoryConnection* engineConnection = makeConnection();
    setLogonText(engineConnection, u"Password", u"s3cret", QEPropertySecret);
    DBDatabaseConnection connection(nullptr, engineConnection);
    CString name;
    VARIANT value;
    VariantInit(&value);
    int32_t attributes = 0;

    ASSERT_EQ(connection.getPropertyAt(0, name, value, attributes), 0u);
    EXPECT_EQ(name, u"Password");
    EXPECT_EQ(attributes & QEPropertySecret, QEPropertySecret);
    // The call succeeds and still leaves the value empty, so a caller has to look at the
    // attributes to tell a secret from a blank.
    EXPECT_EQ(value.vt, VT_EMPTY);
    // Filled beforehand to show that a refused read leaves the caller's text as it was.
    CString text(u"untouched");
    EXPECT_FALSE(connection.getStringProperty(u"Password", text));
    EXPECT_EQ(text, u"untouched");
}

TEST_F(DBDatabaseConnectionPropertiesTest, SettingAMissingPropertyCreatesItDescribed)
{
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);

    // The property does not exist yet, so it is created: the name doubles as display name, the
    // description is built from it, and the attributes are taken over as passed.
    ASSERT_EQ(connection.setStringProperty(u"sslmode", u"require", 0x02), 0u);
    MemoryProperty* made = engineProperty(engineConnection, u"sslmode");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->displayName(), u"sslmode");
    EXPECT_EQ(made->description(), u"Description for sslmode property");
    EXPECT_EQ(made->attributes(), 0x02);
    EXPECT_EQ(made->type(), 11);
    CString text;
    // Lookup through the holder ignores letter case, unlike the helper above.
    EXPECT_TRUE(connection.getStringProperty(u"SSLMODE", text));
    EXPECT_EQ(text, u"require");

    // Changes the existing property object in place, which is why `made` can be read again without
    // a new lookup.
    ASSERT_EQ(connection.setStringProperty(u"sslmode", u"disable", 0), 0u);
    EXPECT_EQ(made->textValue(), u"disable");
}

TEST_F(DBDatabaseConnectionPropertiesTest, PropertiesThatAreNotPublicAreAlwaysSecret)
{
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);

    // Each one is set with attributes 0 and must still come out secret. Most are caught by name;
    // "Server" is caught by its text, which carries a password after the semicolon.
    const std::pair<const char16_t*, const char16_t*> secrets[] = {{u"PWD", u"x"}, {u"Pass", u"x"},
        {u"AuthToken", u"x"}, {u"AccessToken", u"x"}, {u"ApiKey", u"x"}, {u"sslkey", u"x"}, {u"Trusted", u"yes"},
        {u"Options", u"{x;PWD=y}"}, {u"Server", u"host;PWD=y"}};
    for (const auto& [name, value] : secrets) {
        ASSERT_EQ(connection.setStringProperty(name, value, 0), 0u);
        EXPECT_EQ(engineProperty(engineConnection, name)->attributes() & QEPropertySecret, QEPropertySecret)
            << CString(name).ToUtf8();
        CString text;
        EXPECT_FALSE(connection.getStringProperty(name, text)) << CString(name).ToUtf8();
    }
    // The arguments are server, database, user and password. The empty database must not create a
    // property, while the password gets the secret attribute without being asked for.
    ASSERT_EQ(connection.setLogonInfo(u"srv", u"", u"ann", u"pw", false), 0u);
    EXPECT_EQ(engineProperty(engineConnection, u"Password")->attributes(), QEPropertySecret);
    EXPECT_EQ(engineConnection->logonText(u"PreQEServerName"), u"srv");
    EXPECT_EQ(engineProperty(engineConnection, u"PreQEDatabaseName"), nullptr) << "empty texts are not written";
}

TEST_F(DBDatabaseConnectionPropertiesTest, LogOffClearsSecretsOfTheConnectionAndItsSubConnections)
{
    MemoryConnection* main = makeConnection();
    MemoryConnection* sub = makeConnection(u"lmdb_odbc.dll", u"sub");
    main->addSubConnection(sub);
    setLogonText(main, u"UserId", u"ann");
    setLogonText(main, u"Password", u"pw", QEPropertySecret);
    setLogonText(main, u"Token", u"t", QEPropertySecret);
    // The keep attribute protects public names only. This one and "Kept Password" go despite it,
    // "Servername" stays because of it, and "Port" goes as a secret that lacks it. "UserId" is not
    // secret and is left alone.
    setLogonText(main, u"Kept Token", u"k", QEPropertySecret | QEPropertyKeptAtLogOff);
    setLogonText(main, u"Kept Password", u"kp", QEPropertyKeptAtLogOff);
    setLogonText(main, u"Port", u"5432", QEPropertySecret);
    setLogonText(main, u"Servername", u"north", QEPropertySecret | QEPropertyKeptAtLogOff);
    setLogonText(sub, u"Session Password", u"sp", QEPropertySecret);
    DBDatabaseConnection connection(nullptr, main);
    uint16_t prompted = 0;
    ASSERT_EQ(connection.logOn(false, nullptr, 0, false, prompted, false), 0u);

    // Plain log-off closes the connection but leaves the password, so the logOn further down can
    // connect again without a dialog.
    ASSERT_EQ(connection.logOff(false), 0u);
    EXPECT_TRUE(connection.isDisconnected());
    EXPECT_TRUE(main->hasLogonValue(u"Password")) << "only a log-off of all clears secrets";

    ASSERT_TRUE(connection.logOn(false, nullptr, 0, false, prompted, false) == 0);
    // With true the secrets are cleared too, and the sweep goes on into the sub-connection.
    ASSERT_EQ(connection.logOff(true), 0u);
    EXPECT_FALSE(main->hasLogonValue(u"Password"));
    EXPECT_FALSE(main->hasLogonValue(u"Token"));
    EXPECT_FALSE(main->hasLogonValue(u"Kept Token")) << "what is not public is cleared whatever its attributes say";
    EXPECT_FALSE(main->hasLogonValue(u"Kept Password"));
    EXPECT_FALSE(main->hasLogonValue(u"Port"));
    EXPECT_TRUE(main->hasLogonValue(u"Servername")) << "a public secret may be kept";
    EXPECT_EQ(main->logonText(u"UserId"), u"ann");
    EXPECT_FALSE(sub->hasLogonValue(u"Session Password"));
}

TEST_F(DBDatabaseConnectionPropertiesTest, ServerDatabaseAndUserComeFromTheFirstNamedProperty)
{
    MemoryConnection* engineConnection = makeConnection(u"lmdb_odbc.dll", u"server text");
    DBDatabaseConnection connection(nullptr, engineConnection);
    CString server;
    CString database;
    CString user;

    // No named property is set yet, so the server falls back to the connection's server text.
    connection.getServerDatabaseUser(server, database, user);
    EXPECT_EQ(server, u"server text");
    setLogonText(engineConnection, u"Server", u"second");
    // Set after "Server" and still the winner: the order in which the holder tries the names
    // decides, not the order in which they were set.
    setLogonText(engineConnection, u"DSN", u"first");
    setLogonText(engineConnection, u"Initial Catalog", u"cat");
    setLogonText(engineConnection, u"UID", u"bob");
    connection.getServerDatabaseUser(server, database, user);
    EXPECT_EQ(server, u"first");
    EXPECT_EQ(database, u"cat");
    EXPECT_EQ(user, u"bob");
}

TEST_F(DBDatabaseConnectionPropertiesTest, CapabilitiesAreReadByNameAndDefaultWhenMissing)
{
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);
    // A missing capability reads as false or as empty text and is no error; the last check of this
    // test confirms that none is left behind.
    EXPECT_FALSE(connection.supportsExpressions());
    EXPECT_EQ(connection.getQuotePrefix(), u"");

    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    engineConnection->setCapability(u"Expressions Supported", yes);
    // An integer 1 where the reader wants a boolean.
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_I4;
    one.lVal = 1;
    engineConnection->setCapability(u"Can Handle Parameterized Command", one);
    VARIANT quote = textValue(u"\"");
    engineConnection->setCapability(u"Quote Prefix", quote);
    VariantClear(&quote);

    EXPECT_TRUE(connection.supportsExpressions());
    EXPECT_TRUE(connection.canHandleParameterizedCommand()) << "the value is coerced to the wanted type";
    EXPECT_EQ(connection.getQuotePrefix(), u"\"");
    EXPECT_EQ(GetCurrentError().get(), nullptr);
}

TEST_F(DBDatabaseConnectionPropertiesTest, ASqlQueryConnectionAnswersOneAndTwo)
{
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);
    EXPECT_FALSE(connection.isSqlQueryConnection());
    // Both numbers have to match; the connection as first made does not have them and answers
    // false.
    engineConnection->setSqlQueryInfo(1, 2);
    EXPECT_TRUE(connection.isSqlQueryConnection());
}

TEST_F(DBDatabaseConnectionPropertiesTest, HoldersAreEqualByTheEngineObjectTheyHold)
{
    MemoryConnection* engineConnection = makeConnection();
    ComPtr<IDispatch> asDispatch;
    engineConnection->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(asDispatch.out()));
    DBDatabaseConnection first(nullptr, engineConnection);
    DBDatabaseConnection copy(first);
    DBDatabaseConnection other(nullptr, makeConnection());
    DBDatabaseConnection empty(nullptr);

    // Equality follows the engine object held, so a copy is equal and a holder of another
    // connection is not. An empty holder equals itself but no holder with a connection.
    EXPECT_TRUE(first.isEqual(&copy));
    EXPECT_FALSE(first.isEqual(&other));
    EXPECT_FALSE(first.isEqual(&empty));
    EXPECT_TRUE(empty.isEqual(&empty));
    copy = other;
    EXPECT_TRUE(copy.isEqual(&other));
    // getHeldInterface hands out a reference that the caller must release. `adopt` takes it over
    // without adding one; a plain ComPtr would add its own and leak the first.
    ComPtr<IQEConnection> handedOut = ComPtr<IQEConnection>::adopt(first.getHeldInterface());
    EXPECT_EQ(handedOut.get(), static_cast<IQEConnection*>(engineConnection));
}

TEST_F(DBDatabaseConnectionPropertiesTest, WithoutAnEngineConnectionTextsAreEmptyAndTablesUnsupported)
{
    DBDatabaseConnection connection(nullptr);
    EXPECT_EQ(connection.getDLLName(), u"");
    EXPECT_EQ(connection.getServerText(), u"");
    EXPECT_FALSE(connection.isConnected(true));
    uint16_t prompted = 0;
    // Even with dialogs allowed, logOn has to fail cleanly here and must not touch the missing
    // engine object. The exact status is left open.
    EXPECT_NE(connection.logOn(false, nullptr, 1, false, prompted, false), 0u);
}

} // namespace

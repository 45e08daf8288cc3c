/*
 * Checks the in-memory engine through the calls its clients use: driver names, connection sharing,
 * secret properties, filtered connection text and collection lookup. GoogleTest builds a new
 * fixture for each test, so each one starts with an engine that has no connections and no
 * installed drivers. The helpers create connections in that engine, and its collection keeps them
 * alive while the tests hold plain pointers.
 */
#include "tests/support/memoryengine/MemoryEngine.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryProperty.h"

#include <gtest/gtest.h>

namespace {

class MemoryEngineTest : public ::testing::Test {
protected:
    // Builds a connection on server "north" that varies just in the three arguments. The server
    // must be set, because the engine never shares a connection without one.
    MemoryConnection* connectionWith(const char16_t* database, const char16_t* user, const char16_t* password)
    {
        MemoryConnection* connection = m_engine->addConnection(u"lmdb_odbc.dll");
        connection->setServerText(u"north");
        setText(connection, u"Database", database);
        setText(connection, u"UserId", user);
        setText(connection, u"Password", password);
        return connection;
    }
    static void setText(MemoryConnection* connection, const char16_t* name, const char16_t* text)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
        connection->setLogonProperty(name, value, 0);
        // The variant owns the string from SysAllocString, so clearing it after the call frees
        // that string.
        VariantClear(&value);
    }
    // The returned pointer carries no reference, as `found` releases its own on return. It stays
    // valid because the engine's collection holds the connection.
    IQEConnection* shared(MemoryConnection* connection, LONG match)
    {
        ComPtr<IQEConnection> found;
        EXPECT_EQ(m_engine->findMatchingConnection(connection, match, found.out()), S_OK);
        return found.get();
    }

    ComPtr<MemoryEngine> m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
};

// The second refused name differs from the accepted one just by its path, so the path alone causes
// the refusal. The same connection takes a good name afterwards.
TEST_F(MemoryEngineTest, ADriverOutsideTheAllowListOrWithAPathIsRefused)
{
    ComPtr<IQEConnection> connection;
    ASSERT_EQ(m_engine->newConnection(connection.out()), S_OK);
    EXPECT_EQ(connection->setDriverName(u"lmdb_ado.dll"), E_INVALIDARG);
    EXPECT_EQ(connection->setDriverName(u"/tmp/lmdb_odbc.dll"), E_INVALIDARG);
    EXPECT_EQ(connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
}

// The connection exists before its driver is installed and succeeds on the second try, so presence
// has to be looked up at connect time.
TEST_F(MemoryEngineTest, AMissingDriverIsReportedAsMissing)
{
    MemoryConnection* connection = m_engine->addConnection(u"lmdb_odbc.dll");
    EXPECT_EQ(connection->connect(QEConnectNormal), QE_E_DRIVER_MISSING);
    m_engine->installDriver(u"lmdb_odbc");
    EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
    LONG state = -1;
    connection->getState(&state);
    EXPECT_EQ(state, QEConnectionConnected);
}

TEST_F(MemoryEngineTest, ConnectionsAreSharedOnlyWhenServerDatabaseUserAndCredentialAllMatch)
{
    MemoryConnection* first = connectionWith(u"sales", u"ann", u"pw");
    // Neither connection is connected, so the earliest match wins, and that is `first`.
    EXPECT_EQ(shared(connectionWith(u"sales", u"ann", u"pw"), 1), static_cast<IQEConnection*>(first));

    MemoryConnection* otherDatabase = connectionWith(u"stock", u"ann", u"pw");
    MemoryConnection* otherUser = connectionWith(u"sales", u"bob", u"pw");
    MemoryConnection* otherCredential = connectionWith(u"sales", u"ann", u"other");
    // Two connections with sales, ann and pw exist by now. Each of these differs from them in one
    // part, so each must get itself back.
    for (MemoryConnection* connection : {otherDatabase, otherUser, otherCredential})
        EXPECT_EQ(shared(connection, 1), static_cast<IQEConnection*>(connection));

    MemoryConnection* otherServer = connectionWith(u"sales", u"ann", u"pw");
    otherServer->setServerText(u"south");
    setText(otherServer, u"Server", u"south");
    EXPECT_EQ(shared(otherServer, 1), static_cast<IQEConnection*>(otherServer));

    MemoryConnection* unmatched = connectionWith(u"sales", u"ann", u"pw");
    // Equal connections exist here too; a match value of 0 alone keeps them from being found.
    EXPECT_EQ(shared(unmatched, 0), static_cast<IQEConnection*>(unmatched))
        << "without matching every connection stands for itself";
}

TEST_F(MemoryEngineTest, PropertiesThatAreNotPublicAreSecretAndUnreadable)
{
    // "Note" hints at nothing secret, which shows that secrecy does not hang on telling names.
    for (const char16_t* name : {u"Session Password", u"AuthToken", u"ApiKey", u"Note"}) {
        ComPtr<IQEProperty> property;
        ASSERT_EQ(m_engine->newProperty(property.out()), S_OK);
        property->setName(name);
        property->setAttributes(0);
        LONG attributes = 0;
        property->getAttributes(&attributes);
        EXPECT_EQ(attributes & QEPropertySecret, QEPropertySecret);
        // Deliberately not initialised: getValue has to set it to VT_EMPTY even when it denies
        // access.
        VARIANT value;
        EXPECT_EQ(property->getValue(&value), E_ACCESSDENIED);
        EXPECT_EQ(value.vt, VT_EMPTY);
    }
}

TEST_F(MemoryEngineTest, TheConnectionTextShowsOnlyThePublicPairs)
{
    MemoryConnection* connection = m_engine->addConnection(u"lmdb_odbc.dll");
    // The braces make "x;PWD=q" one value. Splitting at every semicolon would cut it apart and
    // treat PWD=q} as a pair of its own.
    ASSERT_EQ(connection->putConnectionText(u"DSN=sales;PWD=p;Options={x;PWD=q};UID=ann;Provider=x"), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(connection->getConnectionText(&text), S_OK);
    // A null BSTR counts as an empty string, and std::u16string cannot be built from a null
    // pointer.
    EXPECT_EQ(std::u16string(text ? text : u""), u"DSN=sales;UID=ann;");
    SysFreeString(text);
    EXPECT_EQ(connection->givenConnectionText(), u"DSN=sales;PWD=p;Options={x;PWD=q};UID=ann;Provider=x");
    // Text that is no pairs shows nothing rather than what it cannot judge.
    ASSERT_EQ(connection->putConnectionText(u"DSN=sales;PWD={unclosed"), S_OK);
    ASSERT_EQ(connection->getConnectionText(&text), S_OK);
    EXPECT_EQ(std::u16string(text ? text : u""), u"");
    SysFreeString(text);
}

TEST_F(MemoryEngineTest, CollectionsFindItemsByIndexAndByNameIgnoringCase)
{
    MemoryConnection* connection = m_engine->addConnection(u"lmdb_odbc.dll");
    setText(connection, u"Database", u"sales");
    ComPtr<IQECollection> properties;
    connection->getLogonProperties(properties.out());
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(u"DATABASE");
    ComPtr<IDispatch> item;
    EXPECT_EQ(properties->getItem(key, item.out()), S_OK);
    // Must come before the type changes: VariantClear goes by `vt`, and under VT_I4 the string
    // would never be freed.
    VariantClear(&key);
    key.vt = VT_I4;
    key.lVal = 1;
    // The collection holds at least Database, so a one-based index would find an item at 1. The
    // failed lookup must also clear the item left from the lookup by name.
    EXPECT_EQ(properties->getItem(key, item.out()), DISP_E_BADINDEX);
    EXPECT_FALSE(item);
}

} // namespace

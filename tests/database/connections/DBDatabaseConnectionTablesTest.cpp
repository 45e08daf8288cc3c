/*
 * Checks the tables a connection holder makes from commands and data objects, and its walk over
 * sub-connections, stored query objects and server functions. Table properties go in, the engine
 * makes the table, and the tests read it back through the in-memory table or through a table
 * holder. Refused input comes back as a NotSupported status. Making a table does not add it to the
 * report; that remains the caller's step.
 */
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBServerFunctionCategory.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQEQueryFile.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryCollection.h"

namespace {

class DBDatabaseConnectionTablesTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        // The base goes first, as makeConnection relies on what it sets up.
        MemoryEngineFixture::SetUp();
        m_engineConnection = makeConnection();
    }
    // The command of the test, kind 7.
    const DBTableProperties& commandOf(const char16_t* alias, const char16_t* text)
    {
        // Every call refills the same member and returns a reference to it, so a result is good
        // only until the next call. The tests pass it straight on for that reason.
        m_command.kind = 7;
        m_command.alias = alias;
        m_command.commandText = text;
        return m_command;
    }

    DBTableProperties m_command;

    MemoryConnection* m_engineConnection = nullptr;
    DBDataInterface m_report;
};

TEST_F(DBDatabaseConnectionTablesTest, ACommandTableKeepsItsTextAndItsBytes)
{
    DBDatabaseConnection connection(&m_report, m_engineConnection);
    ComPtr<IQETable> table;
    // The flag true asks for the command text to be stored as bytes too.
    ASSERT_EQ(connection.addCommandTable(commandOf(u"Recent", u"select 1"), true, table), 0u);
    MemoryTable* made = AsMemoryTable(table.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->commandText(), u"select 1");
    const std::vector<uint8_t>& bytes = made->commandBytes();
    // "select 1" has 8 characters, and with the closing zero that makes 9 x 2 = 18 bytes. Each
    // character has its low byte first, so byte 0 is 's' and the terminator begins at byte 16.
    ASSERT_EQ(bytes.size(), 18u) << "(length + 1) x 2 bytes";
    EXPECT_EQ(bytes[0], 's');
    EXPECT_EQ(bytes[16], 0);
    DBDatabaseTable holder(nullptr, table.get());
    EXPECT_EQ(holder.getName(), u"Recent") << "the alias names a command without a location";
    EXPECT_EQ(holder.getTableKind(), 7);

    // A command needs both a text and an alias, and lacking either one is refused.
    EXPECT_EQ(connection.addCommandTable(commandOf(u"Empty", u""), true, table), Status::NotSupported);
    EXPECT_EQ(connection.addCommandTable(commandOf(u"", u"select 2"), false, table), Status::NotSupported);
}

TEST_F(DBDatabaseConnectionTablesTest, ACommandIsCompletedOnItsConnection)
{
    DBDatabaseConnection connection(&m_report, m_engineConnection);
    ComPtr<IQETable> table;
    ASSERT_EQ(connection.addCommand(commandOf(u"Plain", u"select 1"), table), 0u);
    EXPECT_TRUE(AsMemoryTable(table.get())->commandBytes().empty()) << "no bytes without parameterized commands";

    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    // Set after the holder was built and used, and still taken into account: the next addCommand
    // stores the bytes, so the capability is looked up on each call.
    m_engineConnection->setCapability(u"Can Handle Parameterized Command", yes);
    ASSERT_EQ(connection.addCommand(commandOf(u"Parameterized", u"select ?"), table), 0u);
    EXPECT_FALSE(AsMemoryTable(table.get())->commandBytes().empty());
    EXPECT_EQ(m_report.getTables().getSize(), 0) << "joining the report is left to the caller";
    EXPECT_EQ(m_engineConnection->lastConnectMode(), QEConnectPartial) << "the completion opens the connection";
    // The capability is present and the command is complete; what is lacking is a report on the
    // holder, and that alone makes addCommand refuse.
    EXPECT_EQ(DBDatabaseConnection(nullptr, m_engineConnection).addCommand(commandOf(u"X", u"select 1"), table),
        Status::NotSupported);
}

TEST_F(DBDatabaseConnectionTablesTest, ADataObjectTableIsNamedByLocationThenAlias)
{
    DBDatabaseConnection connection(&m_report, m_engineConnection);
    // Any COM object will do as the data object, since only its presence and the naming are
    // checked. `adopt` takes over the reference that create returns.
    auto object = ComPtr<MemoryCollection>::adopt(MemoryCollection::create());
    DBTableProperties source;
    source.kind = 7;
    ComPtr<IQETable> table;
    EXPECT_EQ(connection.addDataObjectTable(source, &table), Status::NotSupported) << "no data object";

    source.dataObject = ComPtr<IUnknown>(static_cast<IQECollection*>(object.get()));
    // With neither location nor alias the table gets the fixed name "ado". Alias and location are
    // then filled in one after the other, and each takes precedence over what came before.
    ASSERT_EQ(connection.addDataObjectTable(source, &table), 0u);
    EXPECT_EQ(DBDatabaseTable(nullptr, table.get()).getName(), u"ado");
    source.alias = u"Rows";
    ASSERT_EQ(connection.addDataObjectTable(source, &table), 0u);
    EXPECT_EQ(DBDatabaseTable(nullptr, table.get()).getName(), u"Rows");
    source.location = u"Recordset";
    ASSERT_EQ(connection.addDataObjectTable(source, &table), 0u);
    EXPECT_EQ(DBDatabaseTable(nullptr, table.get()).getName(), u"Recordset");
    // The out value is passed as a pointer here, so null is possible and has to be refused, even
    // with a complete source.
    EXPECT_EQ(connection.addDataObjectTable(source, nullptr), Status::NotSupported);
}

TEST_F(DBDatabaseConnectionTablesTest, SubConnectionsAreCountedAndTheFirstUnconnectedFound)
{
    MemoryConnection* first = makeConnection(u"lmdb_odbc.dll", u"first");
    MemoryConnection* second = makeConnection(u"lmdb_odbc.dll", u"second");
    m_engineConnection->addSubConnection(first);
    m_engineConnection->addSubConnection(second);
    DBDatabaseConnection connection(nullptr, m_engineConnection);
    int16_t count = 0;
    ASSERT_EQ(connection.getSubConnectionCount(count), 0u);
    EXPECT_EQ(count, 2);

    DBDatabaseConnection unconnected(nullptr);
    // The connection itself is looked at first, then its sub-connections in the order they were
    // added.
    ASSERT_TRUE(connection.firstUnconnected(false, unconnected));
    EXPECT_EQ(unconnected.get(), static_cast<IQEConnection*>(m_engineConnection));
    m_engineConnection->setState(QEConnectionConnected);
    // Partly connected is the state that separates the two calls below: with false `first` still
    // counts as unconnected, with true it is good enough and the search moves on to `second`.
    first->setState(QEConnectionPartlyConnected);
    ASSERT_TRUE(connection.firstUnconnected(false, unconnected));
    EXPECT_EQ(unconnected.getServerText(), u"first");
    ASSERT_TRUE(connection.firstUnconnected(true, unconnected));
    EXPECT_EQ(unconnected.getServerText(), u"second");
    second->setState(QEConnectionConnected);
    // False means that nothing was found, and the out holder is then of no use to the caller.
    EXPECT_FALSE(connection.firstUnconnected(true, unconnected));
}

TEST_F(DBDatabaseConnectionTablesTest, AStoredQueryObjectThatCannotBeRebuiltLeavesTheOutValue)
{
    DBDatabaseConnection connection(nullptr, m_engineConnection);
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 4);
    VARIANT stored;
    VariantInit(&stored);
    stored.vt = VT_ARRAY | VT_UI1;
    // The variant owns the array from here on. VariantClear destroys it, so `bytes` must not be
    // used or freed after that.
    stored.parray = bytes;
    m_engineConnection->setQueryObject(stored);
    VariantClear(&stored);

    ComPtr<IQEQueryFile> queryObject;
    // The status is 0 although nothing could be rebuilt from the four bytes, so a caller must test
    // the pointer and not rely on the status.
    EXPECT_EQ(connection.getQueryObject(queryObject), 0u);
    EXPECT_FALSE(queryObject);
}

TEST_F(DBDatabaseConnectionTablesTest, ServerFunctionCategoriesAreListed)
{
    DBDatabaseConnection connection(nullptr, m_engineConnection);
    DBServerFunctionCategoryList categories;
    // A connection with no server functions set up gives success and an empty list, not an error.
    EXPECT_EQ(connection.getServerFunctionCategories(categories), 0u);
    EXPECT_TRUE(categories.isEmpty());
}

} // namespace

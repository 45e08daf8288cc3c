/*
 * Exercises SQLite connections through the query engine's COM-style interfaces, and casts to the
 * concrete SQLite classes where the interfaces don't show enough. Most tests open the sample
 * database with connectTo, add tables by name and read back fields, links or capabilities; others
 * set a connection text on a fresh connection and never connect. Results come back through
 * out-parameters beside an HRESULT, so many variables start at a value the test would reject,
 * which makes an unwritten result fail. An engine is made for each test, so connections that one
 * test makes can't be matched in another.
 */
#include "engines/queryengine/sqlite/SqliteConnection.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "engines/queryengine/sqlite/SqliteLink.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "platform/com/ErrorInfo.h"
#include "tests/engines/queryengine/VariantValues.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sqlitetest;

namespace {

// GoogleTest constructs a new fixture object for every test, so the engine and whatever it
// remembers of its connections start fresh each time.
class SqliteConnectionTest : public ::testing::Test {
protected:
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
};

TEST_F(SqliteConnectionTest, TheSampleDatabaseOpensWithItsTables)
{
    // Starts as a failure, so the assertion below also fails if connectTo never writes the result.
    HRESULT result = E_FAIL;
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase(), &result);
    ASSERT_EQ(result, S_OK);
    // The return value of getState isn't checked; -1 stays in place and fails the comparison if no
    // state is written.
    LONG state = -1;
    connection->getState(&state);
    EXPECT_EQ(state, QEConnectionConnected);
    ComPtr<IQECollection> tables;
    ASSERT_EQ(connection->getTables(tables.out()), S_OK);
    std::vector<std::u16string> names;
    LONG count = 0;
    tables->getCount(&count);
    for (LONG index = 0; index < count; ++index) {
        VARIANT key = indexKey(index);
        ComPtr<IDispatch> table;
        tables->getItem(key, table.out());
        BSTR name = nullptr;
        // The queried interface pointer is a temporary that is released at the end of this
        // statement; the name is written to a variable outside it and so is still there for the
        // next line.
        ComPtr<IQETable>::query(table.get(), IID_IQETable)->getName(&name);
        names.push_back(taken(name));
    }
    // Vectors compare element by element, so this fixes the order of the collection as well as its
    // content: order_lines comes before orders, as in a sort by name.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"customers", u"employees", u"order_lines", u"orders", u"products"}));
}

TEST_F(SqliteConnectionTest, FieldsCarryTheValueTypesOfTheirDeclarations)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQETable> orders;
    // Asked for as ORDERS but reported below as orders: the lookup ignores case, and the table
    // answers with the file's spelling rather than the caller's. The arguments after the two nulls
    // are the name, the alias and the kind of table.
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"ORDERS", u"o", 1, 0, orders.out()), S_OK);
    BSTR alias = nullptr;
    orders->getAlias(&alias);
    EXPECT_EQ(taken(alias), u"o");
    BSTR name = nullptr;
    orders->getName(&name);
    EXPECT_EQ(taken(name), u"orders");

    // Pairs of field name and value type, in the order of the table's columns, since the loop
    // below uses one index for both this array and the collection.
    const std::pair<const char16_t*, LONG> expected[] = {{u"order_id", 4}, {u"customer_id", 4}, {u"employee_id", 4},
        {u"order_date", 9}, {u"shipped_date", 9}, {u"freight", 7}};
    ComPtr<IQECollection> fields;
    ASSERT_EQ(orders->getFields(fields.out()), S_OK);
    LONG count = 0;
    fields->getCount(&count);
    // An assertion rather than an expectation: with a seventh field the loop would read past the
    // end of the six expected pairs.
    ASSERT_EQ(count, 6);
    for (LONG index = 0; index < count; ++index) {
        VARIANT key = indexKey(index);
        ComPtr<IDispatch> item;
        fields->getItem(key, item.out());
        auto field = ComPtr<IQEField>::query(item.get(), IID_IQEField);
        BSTR fieldName = nullptr;
        LONG type = -1;
        field->getName(&fieldName);
        field->getValueType(&type);
        EXPECT_EQ(taken(fieldName), expected[index].first);
        EXPECT_EQ(type, expected[index].second) << index;
        // A column is read with each row, never known before: the report
        // summarizes and groups only such fields.
        VARIANT_BOOL knownBeforeReading = VARIANT_TRUE;
        EXPECT_EQ(field->getFlag(&knownBeforeReading), S_OK);
        EXPECT_EQ(knownBeforeReading, VARIANT_FALSE) << index;
        ComPtr<IQETable> owner;
        field->getTable(owner.out());
        // Compares object identity, not names: a field leads back to the very table object it was
        // taken from, not to a second object for the same table.
        EXPECT_EQ(owner.get(), orders.get());
    }
}

TEST_F(SqliteConnectionTest, AnObjectACallerPutAmongTheFieldsIsPassedOver)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQETable> products;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"products", u"", 1, 0, products.out()), S_OK);
    ComPtr<IQECollection> fields;
    products->getFields(fields.out());
    // A property implements a different interface from a field, yet the collection takes it. The
    // table's own methods therefore have to check what each item is before they use it as a field.
    ComPtr<IQEProperty> stranger;
    m_engine->newProperty(stranger.out());
    ASSERT_EQ(fields->add(stranger.get()), S_OK);
    std::vector<SqliteFieldSpec> specs;
    ASSERT_EQ(dynamic_cast<SqliteTable*>(products.get())->fieldSpecs(specs), S_OK);
    // Six is the number of real columns; counting the property would give seven.
    EXPECT_EQ(specs.size(), 6u);
    EXPECT_EQ(dynamic_cast<SqliteTable*>(products.get())->findField(u"stranger"), nullptr);
    // The collection and the table are let go here, while the connection and the property are
    // still held, so giving up a table with a foreign object among its fields is also part of the
    // test.
    fields.reset();
    products.reset();
}

TEST_F(SqliteConnectionTest, AMissingFileNeedsALogonAndSaysWhy)
{
    TemporaryFolder folder;
    // Starts as a success, the opposite of the first test, because here a failure has to be
    // written.
    HRESULT result = S_OK;
    const std::u16string missing = FromUtf8((folder.path() / "none.sqlite").string());
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), missing, &result);
    EXPECT_EQ(result, QE_E_LOGON_REQUIRED);
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's current error object and clears it, so it has to be
    // read before another call replaces it. It returns S_FALSE when there is none, which this
    // assertion would catch.
    ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_FALSE(taken(description).empty());
    // Opening read-only never makes the file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.sqlite"));
    ComPtr<IQECollection> tables;
    // connectTo gives back a connection object even when connecting fails, and calls on it that
    // need the database keep answering with the same code.
    EXPECT_EQ(connection->getTables(tables.out()), QE_E_LOGON_REQUIRED);
}

TEST_F(SqliteConnectionTest, AFileThatIsNoDatabaseIsRefused)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "text.sqlite";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the connection opens it.
    std::ofstream(path) << "This is not a database, only text that is long enough to look like a header.";
    HRESULT result = S_OK;
    // SQLite itself opens lazily and notices a bad header only when it first reads the file. A
    // refusal at this point shows that connecting also reads from the database instead of just
    // opening a handle.
    connectTo(m_engine.get(), FromUtf8(path.string()), &result);
    EXPECT_EQ(result, QE_E_LOGON_REQUIRED);
}

TEST_F(SqliteConnectionTest, TheDatabaseIsOpenedReadOnlyByDefault)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    std::shared_ptr<QEDriverDatabase> open;
    ASSERT_EQ(AsSqliteConnection(connection.get())->database(open), S_OK);
    // The connection hands out its database as the driver-neutral base type; the cast gets to the
    // SQLite class, which has the raw handle, and gives null if another driver had opened it.
    const auto database = std::dynamic_pointer_cast<SqliteDatabase>(open);
    ASSERT_TRUE(database);
    // The connection's authorizer refuses a write before the file's mode
    // could, so the mode is asked.
    EXPECT_EQ(sqlite3_db_readonly(database->handle(), "main"), 1);
}

TEST_F(SqliteConnectionTest, TheConnectionTextCarriesTheLogonProperties)
{
    ComPtr<IQEConnection> connection;
    m_engine->newConnection(connection.out());
    // Braces let a value hold a semicolon, and inside them a doubled closing brace stands for one.
    // So {/data/a;b}}.sqlite} is read as /data/a;b}.sqlite, and the space before Read Only is not
    // part of the key.
    ASSERT_EQ(connection->putConnectionText(u"Database={/data/a;b}}.sqlite}; Read Only=0;sslmode=require"), S_OK);
    auto* sqlite = AsSqliteConnection(connection.get());
    EXPECT_EQ(sqlite->databasePath(), u"/data/a;b}.sqlite");
    EXPECT_FALSE(sqlite->isReadOnly());
    BSTR text = nullptr;
    connection->getConnectionText(&text);
    const std::u16string written = taken(text);
    // The text is rebuilt from the parsed values, not echoed: the space after the semicolon is
    // gone, a final semicolon is added, and the path gets its braces and doubled brace back. A key
    // the driver has no use for itself, such as sslmode, is kept too.
    EXPECT_EQ(written, u"Database={/data/a;b}}.sqlite};Read Only=0;sslmode=require;");

    ComPtr<IQEConnection> again;
    m_engine->newConnection(again.out());
    // Round trip: what a connection writes must be readable by another one and give the same path,
    // or a stored connection text would lead to a different file.
    ASSERT_EQ(again->putConnectionText(written.c_str()), S_OK);
    EXPECT_EQ(AsSqliteConnection(again.get())->databasePath(), u"/data/a;b}.sqlite");
    // In turn: a key without an equals sign, a value without a key, a brace that is never closed,
    // and text between a closing brace and the end of the value.
    for (const char16_t* bad : {u"Database", u"=x", u"Database={unclosed", u"Database={a}b"})
        EXPECT_EQ(again->putConnectionText(bad), E_INVALIDARG) << std::u16string(bad).size();
}

// Any key may be given; what is not public is secret, kept for the
// connection but in no connection text and unreadable to callers.
TEST_F(SqliteConnectionTest, KeysThatAreNotPublicAreSecretAndLeftOutOfTheConnectionText)
{
    ComPtr<IQEConnection> connection;
    m_engine->newConnection(connection.out());
    // Options and Server each hold a semicolon and a PWD inside their braces. That text belongs to
    // the value and doesn't start a key of its own, so it has to be left out along with the rest
    // of the value.
    ASSERT_EQ(connection->putConnectionText(u"DSN=sales;Note=n-41;Pass=p-41;AuthToken=t-41;AccessToken=a-41;"
                                            u"ApiKey=k-41;sslkey=s-41;PWD=w-41;Options={x;PWD=o-41};"
                                            u"Server={host;PWD=v-41};UID=reader"),
        S_OK);
    BSTR text = nullptr;
    connection->getConnectionText(&text);
    // Database and Read Only are written although neither was given, Read Only with its default of
    // 1. DSN and UID follow in the order they were set.
    EXPECT_EQ(taken(text), u"Database=;Read Only=1;DSN=sales;UID=reader;");
    ComPtr<IQECollection> properties;
    connection->getLogonProperties(properties.out());
    for (const char16_t* name :
        {u"Note", u"Pass", u"AuthToken", u"AccessToken", u"ApiKey", u"sslkey", u"PWD", u"Options", u"Server"}) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        key.bstrVal = SysAllocString(name);
        ComPtr<IDispatch> item;
        ASSERT_EQ(properties->getItem(key, item.out()), S_OK) << ToUtf8(name);
        // The key owns the string allocated for it, so it is cleared once the lookup is done.
        VariantClear(&key);
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        LONG attributes = 0;
        ASSERT_EQ(property->getAttributes(&attributes), S_OK);
        // Masked, because a property may carry other attribute bits besides the secret one. The
        // property can still be found and its attributes read; it is the value that is denied.
        EXPECT_EQ(attributes & QEPropertySecret, QEPropertySecret) << ToUtf8(name);
        VARIANT value;
        EXPECT_EQ(property->getValue(&value), E_ACCESSDENIED) << ToUtf8(name);
    }
    // The engine's own answers are no logon properties: none is secret.
    ComPtr<IQECollection> capabilities;
    ASSERT_EQ(connection->getCapabilities(capabilities.out()), S_OK);
    LONG count = 0;
    capabilities->getCount(&count);
    // Without this check an empty collection would skip the loop and the test would pass having
    // checked nothing.
    ASSERT_GT(count, 0);
    for (LONG index = 0; index < count; ++index) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = index;
        ComPtr<IDispatch> item;
        ASSERT_EQ(capabilities->getItem(key, item.out()), S_OK);
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        VARIANT value;
        EXPECT_EQ(property->getValue(&value), S_OK) << index;
        VariantClear(&value);
    }
}

TEST_F(SqliteConnectionTest, OnlyTheEnginesTwoDriversAreAccepted)
{
    ComPtr<IQEConnection> connection;
    m_engine->newConnection(connection.out());
    // The order of the cases matters, as they all run on one connection and a refused name leaves
    // the last accepted one in place. LMDB_SQLITE is the last accepted, so both refusals after it
    // report lmdb_sqlite.dll. Names without an extension and in capitals are accepted and reported
    // in the full lower-case form.
    const struct {
        const char16_t* name;
        HRESULT result;
        const char16_t* reported;
    } cases[] = {{u"lmdb_odbc.dll", S_OK, u"lmdb_odbc.dll"}, {u"lmdb_sqlite.dll", S_OK, u"lmdb_sqlite.dll"},
        {u"LMDB_ODBC", S_OK, u"lmdb_odbc.dll"}, {u"LMDB_SQLITE", S_OK, u"lmdb_sqlite.dll"},
        {u"../lmdb_sqlite.so", E_INVALIDARG, u"lmdb_sqlite.dll"}, {u"lmdb_oracle.dll", E_INVALIDARG, u"lmdb_sqlite.dll"}};
    for (const auto& each : cases) {
        EXPECT_EQ(connection->setDriverName(each.name), each.result) << ToUtf8(each.name);
        BSTR name = nullptr;
        connection->getDriverName(&name);
        EXPECT_EQ(taken(name), each.reported) << ToUtf8(each.name);
    }
}

TEST_F(SqliteConnectionTest, ConnectionsToOneFileAreShared)
{
    ComPtr<IQEConnection> first = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQEConnection> second = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQEConnection> shared;
    // With 1 as the second argument the engine looks for an earlier connection that matches and
    // finds the first; with 0, below, it gives back the connection it was asked about.
    ASSERT_EQ(m_engine->findMatchingConnection(second.get(), 1, shared.out()), S_OK);
    EXPECT_EQ(shared.get(), first.get());
    ASSERT_EQ(m_engine->findMatchingConnection(second.get(), 0, shared.out()), S_OK);
    EXPECT_EQ(shared.get(), second.get());
    VARIANT_BOOL same = VARIANT_FALSE;
    first->isSameConnection(second.get(), 0, &same);
    EXPECT_EQ(same, VARIANT_TRUE);

    ComPtr<IQEConnection> writable;
    m_engine->newConnection(writable.out());
    // This connection is never opened, so the comparison works from the logon properties alone.
    // The file is the same and the difference is Read Only=0 against the default of 1. The path is
    // in braces so that a semicolon in it wouldn't end the value.
    const std::u16string text = u"Database={" + sampleDatabase() + u"};Read Only=0";
    writable->putConnectionText(text.c_str());
    // The variable still holds VARIANT_TRUE from the comparison above, so the call has to write
    // the new answer for the next line to hold.
    first->isSameConnection(writable.get(), 0, &same);
    EXPECT_EQ(same, VARIANT_FALSE);
}

TEST_F(SqliteConnectionTest, ForeignKeysGiveLinksButNoRelatedTables)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQETable> orders;
    ComPtr<IQETable> customers;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, orders.out()), S_OK);
    // Given an alias unlike its name, so that the link below can be found only by going from the
    // foreign key to the table's real name.
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"customers", u"buyer", 1, 0, customers.out()), S_OK);
    auto* ordersTable = dynamic_cast<SqliteTable*>(orders.get());
    auto* customersTable = dynamic_cast<SqliteTable*>(customers.get());
    std::vector<ComPtr<SqliteLink>> links;
    // Called on the table referred to, with the referring table as the argument. The link runs the
    // other way, from the foreign key column in orders to the key it names in customers.
    ASSERT_EQ(customersTable->foreignKeyLinks(ordersTable, links), S_OK);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->fromField(), fieldOf(orders.get(), u"customer_id").get());
    EXPECT_EQ(links[0]->toField(), fieldOf(customers.get(), u"customer_id").get());

    ComPtr<IQECollection> related;
    ASSERT_EQ(orders->getRelatedTables(related.out()), S_OK);
    LONG count = 0;
    related->getCount(&count);
    // The tables orders refers to are joined by links, not related: no
    // table of the sample is named under orders.
    EXPECT_EQ(count, 0);
}

TEST_F(SqliteConnectionTest, ATableTheFileLacksIsNotAdded)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQETable> table;
    EXPECT_EQ(connection->addTable(nullptr, nullptr, u"suppliers", u"", 1, 0, table.out()), DISP_E_BADINDEX);
    EXPECT_FALSE(table);
    // The table exists; it is the kind, 5, that an open SQLite connection refuses. A connection
    // that names no database accepts the same kind, as a later test shows.
    EXPECT_EQ(connection->addTable(nullptr, nullptr, u"orders", u"", 5, 0, table.out()), E_INVALIDARG);
}

TEST_F(SqliteConnectionTest, CapabilitiesTellTheQuoteAndTheSqlText)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQECollection> capabilities;
    ASSERT_EQ(connection->getCapabilities(capabilities.out()), S_OK);
    auto quote = item<IQEProperty>(capabilities.get(), u"Quote Prefix", IID_IQEProperty);
    ASSERT_TRUE(quote);
    VARIANT value;
    quote->getValue(&value);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal), u"\"");
    // The value owns its string, and the variable is used again below; getValue would overwrite
    // the pointer and leak the string if it weren't cleared first.
    VariantClear(&value);
    auto show = item<IQEProperty>(capabilities.get(), u"Can Show Sql Query", IID_IQEProperty);
    ASSERT_TRUE(show);
    show->getValue(&value);
    EXPECT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal, VARIANT_TRUE);
}

} // namespace

namespace {

// A connection that names no database (an older report's, read by no driver
// here) holds tables as the caller describes them and reads nothing.
TEST_F(SqliteConnectionTest, AConnectionThatNamesNoDatabaseHoldsDescribedTables)
{
    ComPtr<IQEConnection> connection;
    ASSERT_EQ(m_engine->newConnection(connection.out()), S_OK);
    ComPtr<IQETable> parts;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"Parts", u"p", 1, 0, parts.out()), S_OK);
    ComPtr<IQEField> added;
    // Name, value type and length; the last two come back unchanged in the field specs below.
    ASSERT_EQ(parts->addColumn(u"part_no", 11, 20, added.out()), S_OK);
    ASSERT_TRUE(added);
    BSTR name = nullptr;
    added->getName(&name);
    EXPECT_EQ(taken(name), u"part_no");
    ASSERT_EQ(parts->addColumn(u"quantity", 6, 8, nullptr), S_OK);
    // A column is added once.
    EXPECT_EQ(parts->addColumn(u"PART_NO", 11, 20, nullptr), E_INVALIDARG);
    EXPECT_EQ(parts->addColumn(u"", 11, 20, nullptr), E_INVALIDARG);
    std::vector<SqliteFieldSpec> specs;
    ASSERT_EQ(dynamic_cast<SqliteTable*>(parts.get())->fieldSpecs(specs), S_OK);
    // Two and not more: the refused columns left nothing behind. The specs keep the order in which
    // the columns were added.
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(specs[0].name, u"part_no");
    EXPECT_EQ(specs[0].length, 20);
    EXPECT_EQ(specs[1].name, u"quantity");
    EXPECT_EQ(specs[1].valueType, 6);

    // A command is kept as given, to be checked once there is a database.
    ComPtr<IQETable> command;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"Recent", u"r", 7, 0, command.out()), S_OK);
    ASSERT_EQ(command->setCommandText(u"SELECT part_no FROM parts"), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(command->getCommandText(&text), S_OK);
    EXPECT_EQ(taken(text), u"SELECT part_no FROM parts");
    // A stored procedure keeps its kind; a kind no engine has is refused.
    ComPtr<IQETable> procedure;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"GetParts", u"g", 5, 0, procedure.out()), S_OK);
    LONG kind = 0;
    ASSERT_EQ(procedure->getKind(&kind), S_OK);
    EXPECT_EQ(kind, 5);
    ComPtr<IQETable> refused;
    EXPECT_EQ(connection->addTable(nullptr, nullptr, u"x", u"x", 8, 0, refused.out()), E_INVALIDARG);
    EXPECT_EQ(connection->addTable(nullptr, nullptr, u"", u"x", 1, 0, refused.out()), E_INVALIDARG);
    ComPtr<IQECollection> tables;
    // Tables were added to this connection, but listing the tables means asking a database, and it
    // has none.
    EXPECT_EQ(connection->getTables(tables.out()), QE_E_LOGON_REQUIRED);

    // A connection that names its file has the file's tables and columns
    // only, even before it is open.
    ComPtr<IQEConnection> named = connectTo(m_engine.get(), sampleDatabase());
    // Disconnecting keeps the logon properties, which is why the connect below needs no path or
    // text given again.
    ASSERT_EQ(named->disconnect(), S_OK);
    ComPtr<IQETable> notOpen;
    EXPECT_EQ(named->addTable(nullptr, nullptr, u"Parts", u"p", 1, 0, notOpen.out()), QE_E_LOGON_REQUIRED);
    ASSERT_EQ(named->connect(QEConnectNormal), S_OK);
    ComPtr<IQETable> orders;
    ASSERT_EQ(named->addTable(nullptr, nullptr, u"orders", u"o", 1, 0, orders.out()), S_OK);
    // The error differs from the one for a bad column name above: a table read from a file doesn't
    // offer adding columns at all, so even a new and valid name is turned down.
    EXPECT_EQ(orders->addColumn(u"extra", 11, 20, nullptr), E_NOTIMPL);
}

} // namespace

// A designer command's connection string read by key, mapped onto the
// engine's drivers, and the command made the report's table.
#include "database/designimport/DesignerConnection.h"

#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "platform/user/MessageBox.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The position is that of the entry's key, in characters from 0, and it is given even when the key
// has no value. An absent key also gives 0, so 0 means "at the start" only when the call answered
// true.
struct ValueCase {
    const char16_t* key;
    const char16_t* text;
    bool found;
    const char16_t* value;
    int position;
};

class ConnectionStringValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConnectionStringValues, AreFoundByKeyBlindToCase)
{
    const ValueCase& given = GetParam();
    // Both start with values that no case expects, so a call that misses the key still has to
    // empty the text and set the position.
    CString value(u"old");
    int position = -1;
    EXPECT_EQ(GetConnectionStringValue(given.key, given.text, value, position), given.found);
    EXPECT_EQ(value, CString(given.found ? given.value : u""));
    EXPECT_EQ(position, given.position);
}

// In the last case the second entry's key is " UID", blank included, so the entry at 6 does not
// match and the one at 14 does. In "Data Source=x;Provider" the key has no "=": it is not found,
// yet its position, 14, is given.
INSTANTIATE_TEST_SUITE_P(Keys, ConnectionStringValues,
    ::testing::Values(
        // Behind a first entry of 14 characters and its ";".
        ValueCase{u"provider", u"Data Source=ab;Provider=SQLOLEDB.1", true, u"SQLOLEDB.1", 15},
        ValueCase{u"provider", u"PROVIDER=MSDASQL;DSN=x", true, u"MSDASQL", 0},
        // A longer key ending in the one asked for is passed over; the value
        // keeps its case.
        ValueCase{u"provider", u"Data Provider=SQLOLEDB;Provider=MSDataShape.1", true, u"MSDataShape.1", 23},
        ValueCase{u"provider", u"Provider=;Data Source=x", false, u"", 0},
        ValueCase{u"provider", u"Data Source=x;Provider", false, u"", 14},
        // Wholly in double quotes: the key counts behind the opening one,
        // the last value loses the closing one.
        ValueCase{u"data source", u"\"Provider=MSDASQL;Data Source=sales\"", true, u"sales", 18},
        ValueCase{u"dsn", u"Provider=MSDASQL", false, u"", 0},
        ValueCase{u"provider", u"Data Provider=x", false, u"", 0},
        // No blanks are trimmed.
        ValueCase{u"uid", u"DSN=a; UID=b ;UID= c", true, u" c", 14}));

// For a refused connection the driver is None and the text empty.
struct MapCase {
    const char16_t* connection;
    DesignerDriver driver;
    const char16_t* text;
};

class DesignerConnections : public ::testing::TestWithParam<MapCase> {};

TEST_P(DesignerConnections, MapOntoTheEnginesDrivers)
{
    // The folder is put in front of a relative data source, hence its closing slash:
    // "sample.sqlite" becomes "/designs/sample.sqlite", written in braces.
    const DesignerConnectionTarget target = MapDesignerConnection(GetParam().connection, u"/designs/");
    EXPECT_EQ(target.driver, GetParam().driver) << target.problem.ToUtf8();
    EXPECT_EQ(target.connectionText, CString(GetParam().text));
    // A driver and a problem text exclude each other, so a caller can test either one to learn
    // whether the mapping succeeded.
    EXPECT_EQ(target.problem.IsEmpty(), GetParam().driver != DesignerDriver::None);
    const char16_t* driver = GetParam().driver == DesignerDriver::Sqlite ? u"lmdb_sqlite.dll"
        : GetParam().driver == DesignerDriver::Odbc                      ? u"lmdb_odbc.dll"
                                                                         : u"";
    EXPECT_EQ(target.driverName, CString(driver));
}

// A "}" inside a braced value is doubled, or it would close the value early: "we}ird.db" ends as
// "{/designs/we}}ird.db}". Backslashes become slashes; a path with ".." in front or a drive letter
// is refused. MSDASQL maps to Sqlite when its driver is the SQLite one and to Odbc for a DSN or
// another driver named in braces, with Data Source written as DSN, User ID as UID and the password
// left out. Under MSDataShape the Data Provider decides.
INSTANTIATE_TEST_SUITE_P(Connections, DesignerConnections,
    ::testing::Values(MapCase{u"Provider=SQLite;Data Source=sample.sqlite", DesignerDriver::Sqlite,
                          u"Database={/designs/sample.sqlite}"},
        MapCase{u"Provider=MSDASQL.1;Driver={SQLite3 ODBC Driver};Database=\"data\\sales.db\"", DesignerDriver::Sqlite,
            u"Database={/designs/data/sales.db}"},
        MapCase{u"Provider=SQLite;Data Source=we}ird.db", DesignerDriver::Sqlite, u"Database={/designs/we}}ird.db}"},
        MapCase{u"Provider=SQLite;Data Source=..\\secret.db", DesignerDriver::None, u""},
        MapCase{u"Provider=SQLite;Data Source=C:\\Data\\sales.db", DesignerDriver::None, u""},
        MapCase{u"Provider=MSDASQL.1;Persist Security Info=False;Data Source=sales;User ID=reader;Password=x",
            DesignerDriver::Odbc, u"DSN={sales};UID={reader}"},
        MapCase{u"Provider=MSDASQL;Extended Properties=\"Driver={PostgreSQL Unicode};Server=db;Database=shop;UID=u\"",
            DesignerDriver::Odbc, u"Driver={PostgreSQL Unicode};Server={db};Database={shop};UID={u}"},
        MapCase{u"Provider=MSDASQL;Driver=/tmp/evil.so;Data Source=x", DesignerDriver::None, u""},
        MapCase{u"Provider=MSDASQL;Persist Security Info=False", DesignerDriver::None, u""},
        MapCase{u"Provider=MSDataShape;Data Provider=MSDASQL;Data Source=sales", DesignerDriver::Odbc, u"DSN={sales}"},
        MapCase{u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\nwind.mdb", DesignerDriver::None, u""},
        MapCase{u"Data Source=server;Initial Catalog=shop", DesignerDriver::None, u""}));

TEST(DesignerCommands, AreSqlTextOrTableNames)
{
    // The first word, blind to case, has to be the whole keyword with more text behind it.
    // "select" alone, "selected" and "shapes x" therefore count as table names.
    for (const char16_t* command : {u"select * from orders", u"SELECT a FROM b", u"Shape {select 1} as x"})
        EXPECT_TRUE(IsDesignerCommandText(command)) << CString(command).ToUtf8();
    for (const char16_t* table : {u"orders", u"selected", u"shape", u"select", u"shapes x"})
        EXPECT_FALSE(IsDesignerCommandText(table)) << CString(table).ToUtf8();
    // The value ends at the next ";", so "Shop" comes back without the data source behind it. An
    // absent entry and one at the very start both answer an empty text.
    EXPECT_EQ(DesignerCatalogue(u"Provider=SQLOLEDB;Initial Catalog=Shop;Data Source=x"), CString(u"Shop"));
    EXPECT_EQ(DesignerCatalogue(u"Provider=SQLOLEDB;initial catalog=Shop"), CString(u"Shop"));
    EXPECT_EQ(DesignerCatalogue(u"Initial Catalog=Shop;Provider=SQLOLEDB"), CString()) << "at the very start";
    EXPECT_EQ(DesignerCatalogue(u"Provider=SQLOLEDB"), CString());
    // A letter or an underscore may begin a name; "$" is accepted further in, as in "a$b", but not
    // in front.
    for (const char16_t* name : {u"orders", u"_x1", u"a$b", u"Order_Lines"})
        EXPECT_TRUE(IsDesignerIdentifier(name)) << CString(name).ToUtf8();
    for (const char16_t* name : {u"", u"1x", u"$a", u"a.b", u"a b", u"a}b", u"a]b", u"a;drop", u"\u00e9t\u00e9"})
        EXPECT_FALSE(IsDesignerIdentifier(name)) << CString(name).ToUtf8();
    // Each character would pass by itself, so it is the length of 129 that gets this name refused.
    EXPECT_FALSE(IsDesignerIdentifier(CString(std::u16string(129, u'a'))));
}

// Each test works on its own copy of the sample database, reached through a design folder as a
// designer file's relative path would be.
class DesignerTables : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        // Without options copy_file throws when the source is missing or the target exists, which
        // fails the test before any connection is tried.
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "sample.sqlite");
        // The folder is joined to the file name as plain text, so it has to end in a slash.
        m_designFolder = CString::FromUtf8(m_folder.path().string() + "/");
        m_data = create();
        // The message sink is shared between tests; a message left by an earlier one would upset
        // the checks on what was shown.
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        // The data interface goes first, while what the base fixture set up still stands.
        m_data.reset();
        GetHeadlessMessageSink().clear();
        SqliteReportFixture::TearDown();
    }

    TemporaryFolder m_folder;
    CString m_designFolder;
    std::unique_ptr<DBDataInterface> m_data;
};

TEST_F(DesignerTables, ATableNameMakesAPlainTableUnderTheAlias)
{
    DesignerTableOutcome outcome;
    // ASSERT stops here on failure, since the checks below read table 0.
    ASSERT_EQ(CreateDesignerConnection(*m_data, u"Provider=SQLite;Data Source=sample.sqlite", u"orders",
                  u"DataEnvironment1_Command1", m_designFolder, outcome),
        Status::Ok);
    EXPECT_EQ(outcome.tableName, u"orders");
    // A plain table name is imported without asking the host; the command text in the next test is
    // shown first.
    EXPECT_FALSE(outcome.commandShown);
    ASSERT_EQ(m_data->getNumberOfTables(), 1);
    EXPECT_EQ(m_data->getTableAlias(0), u"DataEnvironment1_Command1");
    EXPECT_EQ(m_data->getTables().getTable(0)->getName(), u"orders");
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

TEST_F(DesignerTables, AnSqlCommandIsShownThenMadeACommandTable)
{
    DesignerTableOutcome outcome;
    ASSERT_EQ(CreateDesignerConnection(*m_data, u"Provider=SQLite;Data Source=sample.sqlite",
                  u"SELECT order_id, freight FROM orders", u"Env_Big", m_designFolder, outcome),
        Status::Ok);
    EXPECT_TRUE(outcome.commandShown);
    // A command has no table name to report, so the outcome's name stays empty and the new table
    // is known by its alias and kind.
    EXPECT_TRUE(outcome.tableName.IsEmpty());
    // Exactly one message is wanted, and the ASSERT also guards the index 0 read next.
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_NE(GetHeadlessMessageSink().shown()[0].text.find(u"SELECT order_id, freight FROM orders"),
        std::u16string::npos);
    ASSERT_EQ(m_data->getNumberOfTables(), 1);
    EXPECT_EQ(m_data->getTableAlias(0), u"Env_Big");
    EXPECT_EQ(m_data->getTables().getTable(0)->getTableKind(), DBCommandTableKind);
}

// The table name, the catalogue and the alias are each checked, and the outcome tells which text
// was turned down.
TEST_F(DesignerTables, RefusesNamesThatAreNoIdentifiersBeforeTheEngineSeesThem)
{
    struct RefusedCase {
        const char16_t* connection;
        const char16_t* command;
        const char16_t* alias;
        const char16_t* refused;
    };
    // Each case has one bad name among good ones. The catalogue stands behind other entries
    // because one at the start of the text would be read as empty and not be refused.
    for (const RefusedCase& given :
        {RefusedCase{u"Provider=SQLite;Data Source=sample.sqlite", u"orders; DROP TABLE orders", u"Env_C", u"orders; DROP TABLE orders"},
            RefusedCase{u"Provider=SQLite;Data Source=sample.sqlite;Initial Catalog=main\"x", u"orders", u"Env_C",
                u"main\"x"},
            RefusedCase{u"Provider=SQLite;Data Source=sample.sqlite", u"orders", u"Env_{x}", u"Env_{x}"}}) {
        DesignerTableOutcome outcome;
        EXPECT_EQ(CreateDesignerConnection(*m_data, given.connection, given.command, given.alias, m_designFolder,
                      outcome),
            Status::NotSupported);
        EXPECT_EQ(outcome.refusedName, CString(given.refused));
        // The current error outlives the call, so it is cleared before the next case.
        ClearCurrentError();
    }
    EXPECT_EQ(m_data->getNumberOfTables(), 0);
}

// The first connection alone would map onto Sqlite, as the tests above show; the SHAPE command is
// what leaves the driver at None.
TEST_F(DesignerTables, AShapeCommandOrAnotherProviderMakesNoTable)
{
    DesignerTableOutcome outcome;
    EXPECT_EQ(CreateDesignerConnection(*m_data, u"Provider=SQLite;Data Source=sample.sqlite",
                  u"SHAPE {SELECT * FROM customers} APPEND ({SELECT * FROM orders} RELATE customer_id TO customer_id)",
                  u"Env_Shaped", m_designFolder, outcome),
        Status::NotSupported);
    EXPECT_EQ(outcome.target.driver, DesignerDriver::None);
    EXPECT_FALSE(outcome.target.problem.IsEmpty());
    ClearCurrentError();
    // The outcome is used a second time, so its problem has to be about this call: it must name
    // the provider that was refused.
    EXPECT_EQ(CreateDesignerConnection(*m_data, u"Provider=SQLOLEDB.1;Data Source=server;Initial Catalog=shop",
                  u"orders", u"Env_Other", m_designFolder, outcome),
        Status::NotSupported);
    EXPECT_NE(outcome.target.problem.Find(u"SQLOLEDB.1"), -1);
    ClearCurrentError();
    EXPECT_EQ(m_data->getNumberOfTables(), 0);
}

TEST_F(DesignerTables, ACommandTheHostDeclinesIsNotImported)
{
    // Cancelling is the host's way to decline a command it has been shown.
    class Declining : public IHostMessageSink {
    public:
        int showMessageBox(const MessageBoxRequest&) override { return IDCANCEL; }
    } declining;
    // The sink is a local object, so the previous one must be back before this function returns.
    // That is why the check in between is an EXPECT: a failing ASSERT would leave the host
    // pointing at a destroyed sink.
    IHostMessageSink* previous = SetHostMessageSink(&declining);
    DesignerTableOutcome outcome;
    EXPECT_EQ(CreateDesignerConnection(*m_data, u"Provider=SQLite;Data Source=sample.sqlite", u"select * from orders",
                  u"Env_Declined", m_designFolder, outcome),
        Status::NotSupported);
    SetHostMessageSink(previous);
    ClearCurrentError();
    // A declined command has the same status as an unsupported one; this flag is what tells them
    // apart.
    EXPECT_TRUE(outcome.declined);
    EXPECT_EQ(m_data->getNumberOfTables(), 0);
}

} // namespace

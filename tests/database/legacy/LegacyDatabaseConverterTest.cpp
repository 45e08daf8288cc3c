// A synthetic older report's database information, read from its stream
// and converted with the in-memory engine: the servers and their logon
// properties, the table kinds, names and aliases, the links with their link
// kinds and join kinds, and the grouping of file-database tables per
// location.
#include "database/legacy/LegacyDatabaseConverter.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/interface/DBDataInterface.h"
#include "database/legacy/LegacyStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQELink.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "platform/base/Utf.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

using namespace LegacyTestStreams;

// Takes the definition through the real reading path: written to bytes, copied into a counted
// block and read through a descriptor over that block. The descriptor is closed before the block
// is freed, and the result outlives both, so it must not point into the block. The checks are
// EXPECT ones because ASSERT cannot be used in a function that returns a value.
PreQEDatabase readDefinition(const Definition& definition)
{
    const Bytes bytes = write(definition);
    uint8_t* block = nullptr;
    EXPECT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
    std::memcpy(block, bytes.data(), bytes.size());
    TLVDescriptor* descriptor = nullptr;
    EXPECT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
    PreQEDatabase database;
    EXPECT_EQ(ReadPreQEDatabase(*descriptor, database), Status::Ok);
    EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
    FreeCountedBlock(block);
    return database;
}

// The alias and the name are given apart because links name their tables by the name, "SCOTT.EMP"
// for example, and not by the alias "EMP". The location stays at its default.
Table serverTable(const std::string& library, const Server& server, const std::string& alias, const std::string& name,
    std::vector<Field> fields)
{
    Table table;
    table.library = library;
    table.alias = alias;
    table.name = name;
    table.server = server;
    table.fields = std::move(fields);
    return table;
}

// A file table has one name, used as alias and name alike, and a location in place of a server.
Table fileTable(const std::string& library, const std::string& location, const std::string& name,
    std::vector<Field> fields)
{
    Table table;
    table.library = library;
    table.location = location;
    table.alias = name;
    table.name = name;
    table.fields = std::move(fields);
    return table;
}

// Each test gets a new report and an engine from the base fixture. A test describes an older
// report, passes it to convert() and then reads the outcome back from m_report through the helpers
// below.
class LegacyDatabaseConversion : public MemoryEngineFixture {
protected:
    // A failed ASSERT here keeps the test body from running, but TearDown still runs, so it has to
    // cope with an empty m_report.
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // createDataInterface hands over a raw pointer, and from here the unique_ptr owns it.
        m_report.reset(made);
        // A folder of its own: test programs of other builds run this
        // fixture at the same time, and a copy overwritten while another
        // process opens it fails that conversion.
        ASSERT_FALSE(m_folder.path().empty());
        m_otherFile = (m_folder.path() / "copy.sqlite").string();
        // The copy has the same content under another path, so tables read from the two differ in
        // nothing but their location.
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_otherFile,
            std::filesystem::copy_options::overwrite_existing);
    }
    // The report goes first, while the engine its tables came from is still in place.
    void TearDown() override
    {
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // Converts into the present m_report and returns the status unchecked, so that a test can also
    // expect a failure. m_told is not emptied between calls while each converter starts its own
    // list of warnings, so a second call in one test passes the comparison below only if the first
    // gave no warning.
    uint32_t convert(const Definition& definition, LegacyDatabaseConverter::Settings settings = {})
    {
        ComPtr<IQEEngine> engineComponent;
        EXPECT_EQ(GetEngineComponent(engineComponent), Status::Ok);
        // Declared before the converter, which is given its address, so that it is destroyed after
        // it.
        LegacyReadHost host;
        host.warn = [this](uint32_t code, const CString& detail) { m_told.emplace_back(code, detail); };
        LegacyDatabaseConverter converter(*m_report, engineComponent.get(), settings, &host);
        const uint32_t status = converter.convert(readDefinition(definition));
        // Whatever the converter lists must also have reached the host, with the same codes and
        // details in the same order.
        EXPECT_EQ(converter.warnings(), m_told);
        return status;
    }
    // An empty result is how a connection that names no driver shows. The BSTR belongs to the
    // caller and is freed once copied; SysFreeString accepts null.
    static std::u16string driverOf(DBDatabaseTable* table)
    {
        ComPtr<IQEConnection> connection;
        EXPECT_EQ(table->get()->getConnection(connection.out()), S_OK);
        BSTR name = nullptr;
        EXPECT_EQ(connection->getDriverName(&name), S_OK);
        std::u16string driver = name ? name : u"";
        SysFreeString(name);
        return driver;
    }
    static std::vector<std::u16string> fieldsOf(DBDatabaseTable* table)
    {
        ComPtr<IQECollection> fields;
        EXPECT_EQ(table->get()->getFields(fields.out()), S_OK);
        std::vector<std::u16string> names;
        LONG count = 0;
        EXPECT_EQ(fields->getCount(&count), S_OK);
        // The collection counts from 0, so the last index is count - 1.
        for (LONG index = 0; index < count; ++index) {
            VARIANT key;
            VariantInit(&key);
            key.vt = VT_I4;
            key.lVal = index;
            ComPtr<IDispatch> item;
            EXPECT_EQ(fields->getItem(key, item.out()), S_OK);
            auto field = ComPtr<IQEField>::query(item.get(), IID_IQEField);
            // Starts as null on each pass, so freeing it below is harmless when the item is no
            // field or gives no name.
            BSTR name = nullptr;
            if (field && SUCCEEDED(field->getName(&name)))
                names.emplace_back(name ? name : u"");
            SysFreeString(name);
        }
        return names;
    }
    // The helpers that take a table use it without a null check, so a test whose subject is the
    // alias asserts the result first.
    DBDatabaseTable* table(const char16_t* alias) { return m_report->findTableByAlias(alias); }
    // The kinds met in these tests are 1 for a plain table, 5 for a procedure and 7 for a command.
    static LONG kindOf(DBDatabaseTable* table)
    {
        LONG kind = 0;
        EXPECT_EQ(table->get()->getKind(&kind), S_OK);
        return kind;
    }
    // The pointer is borrowed: the local reference is released on return, so it is good only while
    // the report keeps the connection. Tests compare these pointers to tell whether two tables
    // share one connection.
    static MemoryConnection* connectionOf(DBDatabaseTable* table)
    {
        ComPtr<IQEConnection> connection;
        EXPECT_EQ(table->get()->getConnection(connection.out()), S_OK);
        return AsMemoryConnection(connection.get());
    }
    static std::u16string commandOf(DBDatabaseTable* table)
    {
        BSTR text = nullptr;
        EXPECT_EQ(table->get()->getCommandText(&text), S_OK);
        std::u16string result = text ? text : u"";
        SysFreeString(text);
        return result;
    }
    // Finds a logon property by name, for tests that need its type or attributes and not just its
    // text. The lookup's status is not checked here, so a caller tests the returned pointer.
    static ComPtr<IQEProperty> propertyOf(MemoryConnection* connection, const char16_t* wanted)
    {
        ComPtr<IQECollection> properties;
        EXPECT_EQ(connection->getLogonProperties(properties.out()), S_OK);
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(wanted);
        ComPtr<IDispatch> item;
        properties->getItem(name, item.out());
        // Also frees the string allocated for the key.
        VariantClear(&name);
        return ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    }
    struct LinkShape {
        LONG linkType;
        LONG comparison;
    };
    // The index must be below the number of links, since the link is used without a check.
    LinkShape linkAt(int32_t index) const
    {
        LinkShape shape{0, 0};
        IQELink* link = m_report->getLinks().getLink(index)->get();
        EXPECT_EQ(link->getLinkType(&shape.linkType), S_OK);
        EXPECT_EQ(link->getOperator(&shape.comparison), S_OK);
        return shape;
    }

    std::unique_ptr<DBDataInterface> m_report;
    // What the host was told, in order.
    std::vector<std::pair<uint32_t, CString>> m_told;
    // Removed after TearDown has let go of the report. Members are destroyed in reverse order, so
    // without that reset the folder would go while the report still stood.
    TemporaryFolder m_folder;
    std::string m_otherFile;
};

// The values are server type, server name, database, user and connection text. Tests that need a
// text of their own change a copy.
const Server Sales{"ODBC - Sales", "Sales", "salesdb", "clerk", ""};
const Server Orcl{"Oracle Server", "orcl", "", "scott", ""};

TEST_F(LegacyDatabaseConversion, TablesGetTheirKindsNamesAndAliases)
{
    Definition definition;
    definition.tables = {
        serverTable("QDSODBC.DLL", Sales, "Customers", "dbo.Customers", {{"Id", 4, 4}}),
        serverTable("QDSODBC.DLL", Sales, "Recent", "Recent", {}),
        serverTable("QDSODBC.DLL", Sales, "Plain", "Plain", {}),
        serverTable("QDSODBC.DLL", Sales, "Fixed", "Fixed", {}),
        serverTable("QDSODBC.DLL", Sales, "Sales", "`Sales Data`", {}),
        serverTable("QDSODBC.DLL", Sales, "Proc", "Proc(GetSales)", {}),
        fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "orders.dbf", {}),
    };
    // The indexes follow the list above: 1 is Recent, 2 Plain, 3 Fixed and 5 Proc. The kind word 2
    // is what makes the last a procedure.
    definition.tables[1].sql = "SELECT * FROM Orders";
    definition.tables[2].sql = "(O)Orders";
    definition.tables[3].sql = "(C)SELECT 1";
    definition.tables[5].kind = 2;
    ASSERT_EQ(convert(definition), Status::Ok);
    ASSERT_EQ(m_report->getNumberOfTables(), 7);

    ASSERT_NE(table(u"Customers"), nullptr);
    EXPECT_EQ(kindOf(table(u"Customers")), 1);
    // The name keeps its owner part; only the alias is cut to the last part.
    EXPECT_EQ(table(u"Customers")->getName(), CString(u"dbo.Customers"));
    // "SELECT " text: a command under the table's own name.
    ASSERT_NE(table(u"Recent"), nullptr);
    EXPECT_EQ(kindOf(table(u"Recent")), 7);
    EXPECT_EQ(commandOf(table(u"Recent")), u"SELECT * FROM Orders");
    // "(O)" text: a plain table of the name that follows.
    ASSERT_NE(table(u"Orders"), nullptr);
    EXPECT_EQ(kindOf(table(u"Orders")), 1);
    EXPECT_EQ(table(u"Orders")->getName(), CString(u"Orders"));
    // "(C)" text: the command after the marker.
    ASSERT_NE(table(u"Fixed"), nullptr);
    EXPECT_EQ(kindOf(table(u"Fixed")), 7);
    EXPECT_EQ(commandOf(table(u"Fixed")), u"SELECT 1");
    ASSERT_NE(table(u"Sales Data"), nullptr);
    // Here the backquotes are gone from the name and the alias alike.
    EXPECT_EQ(table(u"Sales Data")->getName(), CString(u"Sales Data"));
    // The alias is made from the name before the wrapper is cut off. "Proc(GetSales)" holds no dot
    // and so stays whole as the alias, while getName() gives "GetSales".
    ASSERT_NE(table(u"Proc(GetSales)"), nullptr);
    EXPECT_EQ(table(u"Proc(GetSales)")->getName(), CString(u"GetSales"));
    EXPECT_EQ(kindOf(table(u"Proc(GetSales)")), 5);
    ASSERT_NE(table(u"orders.dbf"), nullptr);
    // For a file table the location becomes the connection's Database property.
    EXPECT_EQ(connectionOf(table(u"orders.dbf"))->logonText(u"Database"), FromUtf8(LUMORA_SAMPLE_DATABASE));
}

TEST_F(LegacyDatabaseConversion, ServersBecomeConnectionsWithTheirLogonAndSecretPassword)
{
    Server withText = Sales;
    // The password stands between two other keys, so taking it out must work in the middle of the
    // text.
    withText.connectionText = "DSN=Sales;PWD=hunter2;Trusted=no";
    Definition definition;
    definition.tables = {serverTable("QDSODBC.DLL", withText, "Customers", "dbo.Customers", {}),
        serverTable("QDSODBC.DLL", withText, "Orders", "dbo.Orders", {})};
    ASSERT_EQ(convert(definition), Status::Ok);
    MemoryConnection* connection = connectionOf(table(u"Customers"));
    ASSERT_NE(connection, nullptr);
    // One server, one connection for both of its tables.
    EXPECT_EQ(connectionOf(table(u"Orders")), connection);
    // The server's own fields are still set when the report also brings a connection text.
    EXPECT_EQ(connection->logonText(DBConnectionPropertyNames::ServerType), u"ODBC - Sales");
    EXPECT_EQ(connection->logonText(DBConnectionPropertyNames::ServerName), u"Sales");
    EXPECT_EQ(connection->logonText(DBConnectionPropertyNames::DatabaseName), u"salesdb");
    EXPECT_EQ(connection->logonText(DBConnectionPropertyNames::UserId), u"clerk");
    ComPtr<IQEProperty> useDsn = propertyOf(connection, u"UseDSNProperties");
    ASSERT_TRUE(useDsn);
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(useDsn->getValue(&value), S_OK);
    // The value is a 16-bit integer of -1, not a VT_BOOL, so the type is checked along with the
    // number.
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, -1);
    // The password is a secret property of its own, not part of the text.
    EXPECT_EQ(connection->logonText(u"PWD"), u"hunter2");
    ComPtr<IQEProperty> password = propertyOf(connection, u"PWD");
    ASSERT_TRUE(password);
    LONG attributes = 0;
    ASSERT_EQ(password->getAttributes(&attributes), S_OK);
    // Attributes are bit flags, so the one bit is tested and others may be set beside it.
    EXPECT_NE(attributes & QEPropertySecret, 0);
    BSTR text = nullptr;
    ASSERT_EQ(connection->getConnectionText(&text), S_OK);
    const std::u16string connectionText = text ? text : u"";
    SysFreeString(text);
    EXPECT_EQ(connectionText.find(u"hunter2"), std::u16string::npos);
}

// An older report is outside input as a session is: a key that would have
// the driver manager load a library or read or write a file refuses the
// conversion, naming the key; its driver's own keys, like its password,
// reach only the logon.
TEST_F(LegacyDatabaseConversion, AnOlderTextNamingALibraryOrAFileIsRefused)
{
    // The key is tried as the second entry and as the first, so its place in the text must not
    // matter.
    const std::pair<const char*, const char*> cases[] = {
        {"DSN=Sales;Driver=/tmp/x.so", "Driver"}, {"FILEDSN=/tmp/x.dsn", "FILEDSN"},
        {"DSN=Sales;SaveFile=/tmp/x.dsn", "SaveFile"}};
    for (const auto& [text, key] : cases) {
        Server named = Sales;
        named.connectionText = text;
        Definition definition;
        definition.tables = {serverTable("QDSODBC.DLL", named, "Customers", "dbo.Customers", {})};
        EXPECT_NE(convert(definition), Status::Ok) << text;
        CString message;
        (void)GetErrorMessage(GetCurrentError(), message);
        // The comma after the key makes sure that the whole key is named, spelled as the older
        // text has it.
        EXPECT_NE(message.ToUtf8().find(std::string("names the key ") + key + ","), std::string::npos)
            << text << ": " << message.ToUtf8();
        // A refusal leaves nothing behind: no table is added before the text has been judged.
        EXPECT_EQ(m_report->getNumberOfTables(), 0) << text;
        // Without this the error of one case would still be current in the next, and its message
        // could be taken for the new one.
        ClearCurrentError();
    }

    Server withOptions = Sales;
    // The accepted counterpart: neither further key names a library or a file, so both go to the
    // logon.
    withOptions.connectionText = "DSN=Sales;Trusted_Connection=yes;APP=Older Tool";
    Definition definition;
    definition.tables = {serverTable("QDSODBC.DLL", withOptions, "Customers", "dbo.Customers", {})};
    ASSERT_EQ(convert(definition), Status::Ok);
    MemoryConnection* connection = connectionOf(table(u"Customers"));
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->logonText(u"Trusted_Connection"), u"yes");
    LONG attributes = 0;
    // APP is no password, yet it gets the same secret mark.
    ASSERT_EQ(propertyOf(connection, u"APP")->getAttributes(&attributes), S_OK);
    EXPECT_NE(attributes & QEPropertySecret, 0) << "held apart as a secret";
    // Only the data source is left in the text. The two other keys were taken out of it.
    EXPECT_EQ(connection->givenConnectionText(), u"DSN=Sales;");
}

TEST_F(LegacyDatabaseConversion, AnOdbcServerNamesItsDataSourceForTheOdbcDriver)
{
    Definition definition;
    definition.tables = {serverTable("QDSODBC.DLL", Sales, "Customers", "dbo.Customers", {})};
    ASSERT_EQ(convert(definition), Status::Ok);
    MemoryConnection* connection = connectionOf(table(u"Customers"));
    ASSERT_NE(connection, nullptr);
    // The ODBC driver reads its own key names, so the server's name, database and user appear a
    // second time as DSN, Database and UID.
    EXPECT_EQ(connection->logonText(u"DSN"), u"Sales");
    EXPECT_EQ(connection->logonText(u"Database"), u"salesdb");
    EXPECT_EQ(connection->logonText(u"UID"), u"clerk");

    Server named = Sales;
    named.connectionText = "DSN=Warehouse";
    // The second conversion goes into the same report, so the table has another alias and the
    // lookup cannot return the first one's connection.
    definition.tables = {serverTable("QDSODBC.DLL", named, "Orders", "dbo.Orders", {})};
    ASSERT_EQ(convert(definition), Status::Ok);
    connection = connectionOf(table(u"Orders"));
    ASSERT_NE(connection, nullptr);
    // An empty text means that the property was not set. Setting it to "Sales" would compete with
    // the "DSN=Warehouse" that the connection text brings.
    EXPECT_EQ(connection->logonText(u"DSN"), u"") << "the older text's data source stands";
    BSTR text = nullptr;
    ASSERT_EQ(connection->getConnectionText(&text), S_OK);
    EXPECT_NE(std::u16string(text ? text : u"").find(u"DSN=Warehouse"), std::u16string::npos);
    SysFreeString(text);
}

TEST_F(LegacyDatabaseConversion, LinksTakeTheirKindsAndJoinKinds)
{
    Definition definition;
    definition.tables = {serverTable("QDSORA7.DLL", Orcl, "EMP", "SCOTT.EMP", {{"DEPTNO", 6, 8}}),
        serverTable("QDSORA7.DLL", Orcl, "DEPT", "SCOTT.DEPT", {{"DEPTNO", 6, 8}}),
        fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "emp.dbf", {{"DEPTNO", 6, 8}}),
        fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "dept.dbf", {{"NO", 6, 8}, {"DEPTNO", 6, 8}})};
    // In each entry the last two numbers are the join kind and the link kind. The list after them
    // holds the numbers of the to-table's fields.
    definition.links = {
        // On one Oracle server a ">=" link stays an inner one.
        Link{"SCOTT.EMP", {"DEPTNO"}, "SCOTT.DEPT", 0, 0, 9, {}},
        // On a file database it becomes a left outer join; the field
        // numbers name the to-table's field.
        Link{"emp.dbf", {"DEPTNO"}, "dept.dbf", 0, 1, 9, {1}},
        // A later link between the same file tables gives both the further
        // type of its join kind.
        Link{"emp.dbf", {"DEPTNO"}, "dept.dbf", 0, 2, 3, {1}},
        // A link to a table the report does not have is left out.
        Link{"emp.dbf", {"DEPTNO"}, "missing", 0, 0, 3, {}},
    };
    ASSERT_EQ(convert(definition), Status::Ok);
    // Four links are given and the one to "missing" is dropped without failing the conversion.
    ASSERT_EQ(m_report->getLinks().getSize(), 3);
    EXPECT_EQ(linkAt(0).linkType, QELinkInner);
    EXPECT_EQ(linkAt(0).comparison, QELinkGreaterOrEqual);
    EXPECT_EQ(linkAt(1).comparison, QELinkGreaterOrEqual);
    EXPECT_EQ(linkAt(2).comparison, QELinkEqual);
    // Join kind 1 would by itself give 256. The later link between the same tables has join kind
    // 2, which gives 128, and that value replaces the type of both, while each keeps its own
    // operator.
    EXPECT_EQ(linkAt(1).linkType, 128);
    EXPECT_EQ(linkAt(2).linkType, 128);
    DBDatabaseTable to(m_report.get());
    // Shows that the link was tied to the right table, which its type and operator cannot tell.
    ASSERT_EQ(m_report->getLinks().getLink(1)->getToTable(to), Status::Ok);
    EXPECT_EQ(to.getAlias(), CString(u"dept.dbf"));
}

TEST_F(LegacyDatabaseConversion, AFileDatabaseLinkIsALeftOuterJoinUnlessJoinTypesAreKept)
{
    Definition definition;
    definition.tables = {fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "emp.dbf", {{"DEPTNO", 6, 8}}),
        fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "dept.dbf", {{"DEPTNO", 6, 8}})};
    // Link kind 9 by itself means an inner ">=" join, so a left outer type can come only from the
    // rule for file databases. The operator is left as it was.
    definition.links = {Link{"emp.dbf", {"DEPTNO"}, "dept.dbf", 0, 0, 9, {}}};
    ASSERT_EQ(convert(definition), Status::Ok);
    ASSERT_EQ(m_report->getLinks().getSize(), 1);
    EXPECT_EQ(linkAt(0).linkType, QELinkLeftOuter);
    EXPECT_EQ(linkAt(0).comparison, QELinkGreaterOrEqual);

    DBDataInterface* made = nullptr;
    ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
    // A new report, so that index 0 is the link of the second conversion and not the one checked
    // above.
    m_report.reset(made);
    // The one setting given here keeps join types, so the inner type of kind 9 stands.
    ASSERT_EQ(convert(definition, {true}), Status::Ok);
    EXPECT_EQ(linkAt(0).linkType, QELinkInner);
}

TEST_F(LegacyDatabaseConversion, ALinkAcrossServersIsALeftOuterJoin)
{
    // The two servers share library, user and link kind and differ in type and name, so the
    // difference in join type comes from crossing servers.
    const Server east{"ODBC - East", "East", "", "clerk", ""};
    const Server west{"ODBC - West", "West", "", "clerk", ""};
    Definition definition;
    definition.tables = {serverTable("QDSSQL.DLL", east, "Orders", "dbo.Orders", {{"Id", 4, 4}}),
        serverTable("QDSSQL.DLL", east, "Lines", "dbo.Lines", {{"Id", 4, 4}}),
        serverTable("QDSSQL.DLL", west, "Stock", "dbo.Stock", {{"Id", 4, 4}})};
    definition.links = {Link{"dbo.Orders", {"Id"}, "dbo.Lines", 0, 0, 3, {}},
        Link{"dbo.Orders", {"Id"}, "dbo.Stock", 0, 0, 3, {}}};
    ASSERT_EQ(convert(definition), Status::Ok);
    ASSERT_EQ(m_report->getLinks().getSize(), 2);
    // Orders and Lines are on one server, so link kind 3 keeps its inner type.
    EXPECT_EQ(linkAt(0).linkType, QELinkInner);
    EXPECT_EQ(linkAt(1).linkType, QELinkLeftOuter);
    EXPECT_NE(connectionOf(table(u"Orders")), connectionOf(table(u"Stock")));
}

TEST_F(LegacyDatabaseConversion, FileTablesAreGroupedPerLocation)
{
    Definition definition;
    // The two tables of one location are not neighbours and spell the library in different case,
    // so grouping has to search all earlier groups and ignore case.
    definition.tables = {fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "orders", {}),
        fileTable("QDBXBSE.DLL", m_otherFile, "customers", {}),
        fileTable("qdbxbse.dll", LUMORA_SAMPLE_DATABASE, "products", {})};
    ASSERT_EQ(convert(definition), Status::Ok);
    MemoryConnection* first = connectionOf(table(u"orders"));
    EXPECT_EQ(connectionOf(table(u"products")), first);
    EXPECT_NE(connectionOf(table(u"customers")), first);
    EXPECT_EQ(connectionOf(table(u"customers"))->logonText(u"Database"), FromUtf8(m_otherFile));
}

TEST_F(LegacyDatabaseConversion, BtrieveTablesAreGroupedPerDictionaryAndHaveNoDriverHere)
{
    Definition definition;
    for (const auto& [name, dictionary] : {std::pair{"Parts", "/data/a"}, std::pair{"Stock", "/data/b"},
             std::pair{"Bins", "/data/a"}}) {
        // The location is left empty: for this library the dictionary takes its place in grouping,
        // as the plans below show.
        Table table = fileTable("QDBBTRV.DLL", "", name, {});
        table.dictionary = dictionary;
        definition.tables.push_back(table);
    }
    const PreQEDatabase database = readDefinition(definition);
    const std::vector<LegacyServerPlan> plans = PlanLegacyServers(database);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].location, CString(u"/data/a"));
    // The plans stand in the order their dictionaries first appear, and each lists its tables by
    // index: Parts is 0 and Bins is 2, both on /data/a.
    EXPECT_EQ(plans[0].tables, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(plans[1].location, CString(u"/data/b"));
    EXPECT_EQ(plans[1].tables, std::vector<size_t>{1});
    EXPECT_EQ(plans[0].driver, LegacyDriverKind::None);

    // No driver here reads them: the tables still convert, with the fields
    // the report describes, on connections that name no driver, and the
    // host is told once per connection with the older library's name.
    definition.tables[0].fields = {{"PartNo", 11, 10}, {"Qty", 4, 4}};
    ASSERT_EQ(convert(definition), Status::Ok);
    ASSERT_EQ(m_report->getNumberOfTables(), 3);
    for (const char16_t* alias : {u"Parts", u"Stock", u"Bins"}) {
        ASSERT_NE(table(alias), nullptr) << ToUtf8(alias);
        EXPECT_EQ(driverOf(table(alias)), u"") << ToUtf8(alias);
    }
    EXPECT_EQ(connectionOf(table(u"Parts")), connectionOf(table(u"Bins")));
    EXPECT_NE(connectionOf(table(u"Parts")), connectionOf(table(u"Stock")));
    EXPECT_EQ(fieldsOf(table(u"Parts")), (std::vector<std::u16string>{u"PartNo", u"Qty"}));
    // There are three tables but two connections, one per dictionary, and so two equal entries.
    // The detail holds the library alone because there is no driver name to put before it.
    const std::vector<std::pair<uint32_t, CString>> told = {{Status::LegacyDriverUnavailable, u"QDBBTRV.DLL"},
        {Status::LegacyDriverUnavailable, u"QDBBTRV.DLL"}};
    EXPECT_EQ(m_told, told);
}

TEST_F(LegacyDatabaseConversion, ADriverTheEngineLacksIsReportedByNameAndItsTablesStay)
{
    ComPtr<MemoryEngine> withoutOdbc = ComPtr<MemoryEngine>::adopt(MemoryEngine::create({u"lmdb_sqlite"}));
    ReleaseEngineComponent();
    // convert() asks for the engine component anew on each call, so this engine, which offers only
    // lmdb_sqlite, is the one that it works with.
    InstallMemoryQueryEngine(withoutOdbc.get());
    Definition definition;
    definition.tables = {serverTable("QDSODBC.DLL", Sales, "Customers", "dbo.Customers", {{"Id", 4, 4}}),
        fileTable("QDBXBSE.DLL", LUMORA_SAMPLE_DATABASE, "orders", {})};
    ASSERT_EQ(convert(definition), Status::Ok);
    ASSERT_EQ(m_report->getNumberOfTables(), 2);
    EXPECT_EQ(driverOf(table(u"Customers")), u"");
    // The field comes from the report's own description, since no driver could be asked for it.
    EXPECT_EQ(fieldsOf(table(u"Customers")), std::vector<std::u16string>{u"Id"});
    // The server's logon is not handed to a connection that reaches nothing.
    EXPECT_EQ(connectionOf(table(u"Customers"))->logonText(DBConnectionPropertyNames::UserId), u"");
    // The table of the driver the engine has is converted as ever.
    EXPECT_EQ(connectionOf(table(u"orders"))->logonText(u"Database"), FromUtf8(LUMORA_SAMPLE_DATABASE));
    // One entry only, as the file table's driver is present. Here a driver is known by name, so
    // the detail gives it first and the older library in brackets.
    const std::vector<std::pair<uint32_t, CString>> told = {
        {Status::LegacyDriverUnavailable, u"lmdb_odbc.dll (QDSODBC.DLL)"}};
    EXPECT_EQ(m_told, told);
}

TEST_F(LegacyDatabaseConversion, AReportOnAMissingDictionaryFailsNamingIt)
{
    // Filled by hand and not read from a stream, as only the query fields matter here.
    PreQEDatabase database;
    database.queryBased = 1;
    database.queryFilePath = CString(FromUtf8((m_folder.path() / "gone.dct").string()));
    // The report's path lies in the same temporary folder, which holds no gone.dct either, so
    // looking beside the report finds nothing.
    m_report->setReportFolder(CString(FromUtf8((m_folder.path() / "report.lum").string())));
    ComPtr<IQEEngine> engineComponent;
    ASSERT_EQ(GetEngineComponent(engineComponent), Status::Ok);
    EXPECT_EQ(LegacyDatabaseConverter(*m_report, engineComponent.get(), {}).convert(database), Status::FileNotFound);
    // Find gives a position, which is negative when the text is absent, so 0 or more means that
    // the file is named.
    EXPECT_GE(GetCurrentError()->getDetail().Find(u"gone.dct"), 0);
    EXPECT_EQ(m_report->getNumberOfTables(), 0);
    // A query file that is gone with no copy saved in the report: the same.
    database.queryFileFlag = 1;
    database.queryFilePath = CString(FromUtf8((m_folder.path() / "gone.qry").string()));
    EXPECT_EQ(LegacyDatabaseConverter(*m_report, engineComponent.get(), {}).convert(database), Status::FileNotFound);
    EXPECT_EQ(m_report->getNumberOfTables(), 0);
}

} // namespace

// The query-file and dictionary format of the SQLite engine: what it reads,
// what it refuses, and the connections of the query-file and dictionary
// drivers that take their database and tables from such files.
#include "engines/queryengine/sqlite/SqliteQueryFile.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QENamedFileRule.h"
#include "engines/queryengine/sqlite/SqliteQuerySource.h"
#include "platform/com/SafeArray.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace sqlitetest;

// Checks the query-file and dictionary format from the text up to a working connection. The first
// tests call the parser, the encoder and the file reader directly, with texts built in place. The
// fixture tests then write such files to a temporary folder and connect through the engine: the
// driver name decides which kind of file is expected, and the file's Database property leads to
// the real database. The last test installs a rule that is asked about the files opened on the
// way; it keeps its record in static members, which are reset for each case.
const std::u16string QueryText = u"#lumora-query 1\n"
                                 u"; orders of one customer\n"
                                 u"Name: First orders\n"
                                 u"Property: Database=sample.sqlite\n"
                                 u"Property: Read Only=1\n"
                                 u"SQL:\n"
                                 u"SELECT order_id, freight\n"
                                 u"FROM orders WHERE customer_id = 1\n\n";

// The command keeps its inner line break but loses the blank line at its end. The property is
// found under a lower-case name though the file writes Database. The round trip compares the
// parsed images, not the texts, so the encoder is free in its layout but must lose no name,
// property or command.
TEST(SqliteQueryFileFormat, AQueryReadsWithItsCommandAsWrittenAndEncodesBackTheSame)
{
    SqliteQueryFileImage image;
    std::u16string failure;
    ASSERT_EQ(ParseSqliteQueryFile(QueryText, image, failure), S_OK) << ToUtf8(failure);
    EXPECT_EQ(image.kind, SqliteQueryFileImage::Kind::Query);
    EXPECT_EQ(image.name, u"First orders");
    EXPECT_EQ(image.property(u"database"), u"sample.sqlite");
    EXPECT_EQ(image.command, u"SELECT order_id, freight\nFROM orders WHERE customer_id = 1");

    SqliteQueryFileImage again;
    ASSERT_EQ(ParseSqliteQueryFile(EncodeSqliteQueryFile(image), again, failure), S_OK) << ToUtf8(failure);
    EXPECT_EQ(again.name, image.name);
    EXPECT_EQ(again.properties, image.properties);
    EXPECT_EQ(again.command, image.command);
}

// The header is in capitals and the second table uses lower-case keywords, so neither depends on
// case. The lines end in CR LF, and the exact comparisons show that no CR stays on a value. A
// Field line belongs to the Table line last read before it: Number goes to Sales, not to Buyers.
TEST(SqliteQueryFileFormat, ADictionaryReadsItsTablesAndRenamedFields)
{
    const std::u16string text = u"#LUMORA-DICTIONARY 1\r\n"
                                u"Property: Database=/data/sample.sqlite\r\n"
                                u"Table: Buyers = customers\r\n"
                                u"Field: Company = company\r\n"
                                u"Field: Town = city\r\n"
                                u"table: Sales = orders\r\n"
                                u"field: Number = order_id\r\n";
    SqliteQueryFileImage image;
    std::u16string failure;
    ASSERT_EQ(ParseSqliteQueryFile(text, image, failure), S_OK) << ToUtf8(failure);
    ASSERT_EQ(image.kind, SqliteQueryFileImage::Kind::Dictionary);
    ASSERT_EQ(image.tables.size(), 2u);
    EXPECT_EQ(image.tables[0].name, u"Buyers");
    EXPECT_EQ(image.tables[0].source, u"customers");
    ASSERT_EQ(image.tables[0].fields.size(), 2u);
    EXPECT_EQ(image.tables[0].fields[1].name, u"Town");
    EXPECT_EQ(image.tables[0].fields[1].column, u"city");
    EXPECT_EQ(image.tables[1].fields[0].column, u"order_id");
}

// One refused text. The reason is only a fragment that the failure message must contain, so the
// rest of the wording can change without breaking the test; why labels the case in the output.
struct BadInput {
    const char* why;
    std::u16string text;
    const char16_t* reason;
};

TEST(SqliteQueryFileFormat, RefusesEveryBreachOfTheFormatWithTheLineAndReason)
{
    // Both beginnings are well formed but incomplete: a query still needs its command and a
    // dictionary its tables. Used alone they are cases themselves; elsewhere the added lines bring
    // the breach.
    const std::u16string query = u"#lumora-query 1\nProperty: Database=a.sqlite\n";
    const std::u16string dictionary = u"#lumora-dictionary 1\nProperty: Database=a.sqlite\n";
    // Duplicates are found without regard to case: DATABASE repeats Database, table a repeats A
    // and field x repeats X. A table without fields shows only when the next Table line or the end
    // of the text is reached, hence a case for each. The literal with the control character is
    // split in two because a hex escape takes every hex digit that follows, and b is one.
    const BadInput cases[] = {
        {"empty", u"", u"empty"},
        {"another header", u"#lumora-query 2\nSQL:\nSELECT 1\n", u"first line"},
        {"no keyword", query + u"SELECT 1\n", u"Keyword: value"},
        {"unknown keyword", query + u"Sql2: x\n", u"no keyword"},
        {"query without command", query, u"no command"},
        {"blank command", query + u"SQL:\n  \n", u"no command"},
        {"command on the keyword line", query + u"SQL: SELECT 1\n", u"line after"},
        {"property without name", query + u"Property: =x\nSQL:\nSELECT 1\n", u"Name=Value"},
        {"property twice", query + u"Property: DATABASE=b\nSQL:\nSELECT 1\n", u"twice"},
        {"control character in a value", query + u"Property: User=a\x01" u"b\nSQL:\nSELECT 1\n", u"control"},
        {"query with a table", query + u"Table: A = b\n", u"only a dictionary"},
        {"name twice", query + u"Name: A\nName: B\nSQL:\nSELECT 1\n", u"twice"},
        {"dictionary without tables", dictionary, u"no tables"},
        {"dictionary with a command", dictionary + u"SQL:\nSELECT 1\n", u"only a query"},
        {"field before a table", dictionary + u"Field: A = a\n", u"before any table"},
        {"table without fields", dictionary + u"Table: A = a\nTable: B = b\nField: X = x\n", u"has no fields"},
        {"last table without fields", dictionary + u"Table: A = a\n", u"has no fields"},
        {"table without source", dictionary + u"Table: A =\nField: X = x\n", u"Name = database table"},
        {"table twice", dictionary + u"Table: A = a\nField: X = x\nTable: a = b\nField: X = x\n", u"twice"},
        {"field twice", dictionary + u"Table: A = a\nField: X = x\nField: x = y\n", u"twice"},
        {"line too long", query + u"Name: " + std::u16string(5000, u'n') + u"\nSQL:\nSELECT 1\n", u"longer"},
    };
    for (const BadInput& bad : cases) {
        SqliteQueryFileImage image;
        // Filled beforehand to show that a failed parse empties the image and leaves nothing of an
        // earlier file in it.
        image.name = u"left over";
        std::u16string failure;
        EXPECT_EQ(ParseSqliteQueryFile(bad.text, image, failure), E_INVALIDARG) << bad.why;
        EXPECT_NE(failure.find(bad.reason), std::u16string::npos) << bad.why << ": " << ToUtf8(failure);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with a line number. That holds for the empty text too.
        EXPECT_EQ(failure.rfind(u"Line ", 0), 0u) << bad.why;
        EXPECT_TRUE(image.name.empty()) << bad.why;
    }
}

// Each refused text breaks a single limit and keeps within the others, so the refusal can be put
// down to that limit.
TEST(SqliteQueryFileFormat, TheLimitsCapPropertiesTablesFieldsAndTheCommand)
{
    SqliteQueryFileLimits limits;
    limits.maxProperties = 2;
    limits.maxTables = 1;
    limits.maxFieldsPerTable = 1;
    limits.maxCommandUnits = 10;
    SqliteQueryFileImage image;
    std::u16string failure;
    EXPECT_EQ(ParseSqliteQueryFile(u"#lumora-query 1\nProperty: A=1\nProperty: B=2\nProperty: C=3\nSQL:\nSELECT 1\n",
                  image, failure, limits),
        E_INVALIDARG);
    // This command has 15 units against a limit of 10, while the one in the next check has 8 and
    // passes. That text names no database either: the parser accepts this, and only connecting
    // refuses it.
    EXPECT_EQ(ParseSqliteQueryFile(u"#lumora-query 1\nSQL:\nSELECT 12345678\n", image, failure, limits), E_INVALIDARG);
    EXPECT_EQ(ParseSqliteQueryFile(u"#lumora-query 1\nSQL:\nSELECT 1\n", image, failure, limits), S_OK);
    EXPECT_EQ(ParseSqliteQueryFile(u"#lumora-dictionary 1\nTable: A = a\nField: X = x\nTable: B = b\nField: X = x\n",
                  image, failure, limits),
        E_INVALIDARG);
    EXPECT_EQ(ParseSqliteQueryFile(u"#lumora-dictionary 1\nTable: A = a\nField: X = x\nField: Y = y\n", image,
                  failure, limits),
        E_INVALIDARG);
}

TEST(SqliteQueryFileFormat, ReadingAFileRefusesWhatIsMissingTooLargeOrNotUtf8)
{
    TemporaryFolder folder;
    // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
    // before its path is returned. Binary mode keeps them exactly as given.
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
        return FromUtf8((folder.path() / name).string());
    };
    std::u16string text;
    std::u16string failure;
    EXPECT_EQ(ReadSqliteQueryFileText(FromUtf8((folder.path() / "none.qry").string()), text, failure),
        STG_E_FILENOTFOUND);
    // In UTF-8 the byte E9 starts a sequence of three bytes, and here the file ends right after
    // it.
    EXPECT_EQ(ReadSqliteQueryFileText(write("latin.qry", "caf\xE9"), text, failure), E_INVALIDARG);
    // The length is given because a string built from the bare literal would stop at the zero
    // byte.
    EXPECT_EQ(ReadSqliteQueryFileText(write("zero.qry", std::string("a\0b", 3)), text, failure), E_INVALIDARG);
    SqliteQueryFileLimits small;
    small.maxFileBytes = 8;
    // Nine bytes against a cap of eight, one more than is allowed.
    EXPECT_EQ(ReadSqliteQueryFileText(write("big.qry", std::string(9, 'x')), text, failure, small), E_INVALIDARG);
    // The two bytes C3 A9 become one unit. The text is no valid query file and is still read: this
    // function checks the encoding and leaves the format to the parser.
    ASSERT_EQ(ReadSqliteQueryFileText(write("good.qry", "caf\xC3\xA9"), text, failure), S_OK);
    EXPECT_EQ(text, u"caf\u00E9");
}

// Holds an engine and a folder for each test. A test writes its files, gets a connection that is
// set up but not yet open, and calls connect itself, so that refusals can be checked as well as
// successes.
class SqliteQuerySourceConnection : public ::testing::Test {
protected:
    void SetUp() override { m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create()); }
    std::u16string write(const char* name, const std::u16string& text)
    {
        std::ofstream(m_folder.path() / name, std::ios::binary) << ToUtf8(text);
        return FromUtf8((m_folder.path() / name).string());
    }
    // The DataFile value names the query file or dictionary, not the database; which of the two is
    // expected follows from the driver. Nothing here connects, so the caller can still set a
    // stored query or the report location first.
    ComPtr<IQEConnection> connectionOf(const char16_t* driver, const std::u16string& file)
    {
        ComPtr<IQEConnection> connection;
        m_engine->newConnection(connection.out());
        EXPECT_EQ(connection->setDriverName(driver), S_OK);
        SqliteConnection* sqlite = AsSqliteConnection(connection.get());
        VARIANT path = textKey(file);
        EXPECT_EQ(sqlite->setLogonValue(SqliteLogonNames::DataFile, path), S_OK);
        VariantClear(&path);
        return connection;
    }
    // Reads the fields by index from 0, so the result shows their order as well as their names.
    static std::vector<std::u16string> columnsOf(IQETable* table)
    {
        ComPtr<IQECollection> fields;
        EXPECT_EQ(table->getFields(fields.out()), S_OK);
        LONG count = 0;
        fields->getCount(&count);
        std::vector<std::u16string> names;
        for (LONG index = 0; index < count; ++index) {
            VARIANT key = indexKey(index);
            ComPtr<IDispatch> item;
            fields->getItem(key, item.out());
            auto field = ComPtr<IQEField>::query(item.get(), IID_IQEField);
            BSTR name = nullptr;
            field->getName(&name);
            // A string cannot be built from a null pointer, so a null BSTR, which stands for an
            // empty one, is replaced first.
            names.push_back(name ? name : u"");
            SysFreeString(name);
        }
        return names;
    }

    TemporaryFolder m_folder;
    ComPtr<SqliteEngine> m_engine;
};

// The driver name is set in capitals and read back in lower case. The single table takes its name
// from the Name line and its columns from the command, so the other columns of orders do not
// appear.
TEST_F(SqliteQuerySourceConnection, AQueryFileGivesOneCommandTableOnTheDatabaseItNames)
{
    const std::u16string file = write("first.qry",
        u"#lumora-query 1\nName: First\nProperty: Database=" + sampleDatabase()
            + u"\nSQL:\nSELECT order_id, freight FROM orders WHERE customer_id = 1\n");
    ComPtr<IQEConnection> connection = connectionOf(u"LMDB_QUERY.DLL", file);
    BSTR driver = nullptr;
    connection->getDriverName(&driver);
    EXPECT_EQ(std::u16string(driver), u"lmdb_query.dll");
    SysFreeString(driver);
    ASSERT_EQ(connection->connect(0), S_OK);
    ComPtr<IQECollection> tables;
    ASSERT_EQ(connection->getTables(tables.out()), S_OK);
    LONG count = 0;
    tables->getCount(&count);
    ASSERT_EQ(count, 1);
    auto table = item<IQETable>(tables.get(), u"First", IID_IQETable);
    ASSERT_TRUE(table);
    EXPECT_EQ(columnsOf(table.get()), (std::vector<std::u16string>{u"order_id", u"freight"}));

    // What the file said is now the connection's stored query.
    VARIANT stored;
    ASSERT_EQ(connection->getQueryObject(&stored), S_OK);
    // A byte array, the same type that setQueryObject is given in the test of stored queries
    // below.
    EXPECT_EQ(stored.vt, VT_ARRAY | VT_UI1);
    VariantClear(&stored);
    // It and the driver are the engine's settings, hidden from the user.
    ComPtr<IQECollection> logon;
    ASSERT_EQ(connection->getLogonProperties(logon.out()), S_OK);
    for (const char16_t* name : {SqliteLogonNames::StoredQuery, SqliteLogonNames::SourceDriver}) {
        auto property = item<IQEProperty>(logon.get(), name, IID_IQEProperty);
        ASSERT_TRUE(property) << ToUtf8(name);
        LONG attributes = 0;
        ASSERT_EQ(property->getAttributes(&attributes), S_OK);
        // Masked before comparing, because the attributes are bit flags and others may be set
        // beside this one.
        EXPECT_EQ(attributes & QEPropertyHidden, QEPropertyHidden) << ToUtf8(name);
    }
}

// Tables are found under the dictionary's names, not the database's. Only columns with a Field
// line show: Sales has Number alone, although orders has further columns such as freight.
TEST_F(SqliteQuerySourceConnection, ADictionaryGivesItsTablesWithTheirColumnsRenamed)
{
    const std::u16string file = write("shop.dict",
        u"#lumora-dictionary 1\nProperty: Database=" + sampleDatabase()
            + u"\nTable: Buyers = customers\nField: Company = company\nField: Town = city\n"
              u"Table: Sales = orders\nField: Number = order_id\n");
    ComPtr<IQEConnection> connection = connectionOf(u"lmdb_dictionary.dll", file);
    ASSERT_EQ(connection->connect(0), S_OK);
    ComPtr<IQECollection> tables;
    ASSERT_EQ(connection->getTables(tables.out()), S_OK);
    auto buyers = item<IQETable>(tables.get(), u"Buyers", IID_IQETable);
    auto sales = item<IQETable>(tables.get(), u"Sales", IID_IQETable);
    ASSERT_TRUE(buyers && sales);
    EXPECT_EQ(columnsOf(buyers.get()), (std::vector<std::u16string>{u"Company", u"Town"}));
    EXPECT_EQ(columnsOf(sales.get()), (std::vector<std::u16string>{u"Number"}));
}

// Every cause ends in the same logon code. The cases are a path where no file exists, a dictionary
// given to the query driver, a query without a command, a query that parses but names no database,
// and a query file given to the dictionary driver.
TEST_F(SqliteQuerySourceConnection, AMissingOrDamagedFileOrTheWrongKindRefusesTheLogon)
{
    const std::u16string database = u"Property: Database=" + sampleDatabase() + u"\n";
    const std::u16string dictionary = write("a.dict", u"#lumora-dictionary 1\n" + database + u"Table: A = orders\nField: X = order_id\n");
    const std::u16string damaged = write("b.qry", u"#lumora-query 1\n" + database);
    const std::u16string noDatabase = write("c.qry", u"#lumora-query 1\nSQL:\nSELECT 1\n");
    // The first path is that of an empty file with an x added, so it points to a file that was
    // never written.
    const std::pair<const char16_t*, std::u16string> cases[] = {{u"lmdb_query.dll", write("gone.qry", u"") + u"x"},
        {u"lmdb_query.dll", dictionary}, {u"lmdb_query.dll", damaged}, {u"lmdb_query.dll", noDatabase},
        {u"lmdb_dictionary.dll", damaged}};
    for (const auto& [driver, file] : cases) {
        ComPtr<IQEConnection> connection = connectionOf(driver, file);
        EXPECT_EQ(connection->connect(0), QE_E_LOGON_REQUIRED) << ToUtf8(file);
    }
}

// The file path is left empty, so all that connect uses must come from the stored query. Texts
// that cannot be used are refused when they are set, before any connect, and a good one is
// accepted afterwards on the same connection.
TEST_F(SqliteQuerySourceConnection, AStoredQueryIsCheckedAndUsedInPlaceOfTheFile)
{
    ComPtr<IQEConnection> connection = connectionOf(u"lmdb_query.dll", u"");
    const auto bytesOf = [](const std::u16string& text) {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_ARRAY | VT_UI1;
        // The array carries the text as UTF-16 with its closing zero, hence one unit more than the
        // size and two bytes for each.
        value.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>((text.size() + 1) * 2));
        void* data = nullptr;
        SafeArrayAccessData(value.parray, &data);
        std::memcpy(data, text.c_str(), (text.size() + 1) * 2);
        SafeArrayUnaccessData(value.parray);
        return value;
    };
    VARIANT bad = bytesOf(u"#lumora-query 1\nSQL:\n");
    EXPECT_EQ(connection->setQueryObject(bad), E_INVALIDARG);
    VariantClear(&bad);
    // Ten properties of 4000 units each make a text of over 80,000 bytes. The text follows the
    // format, with a header, distinct property names and a command, so its size is what is wrong
    // with it.
    std::u16string tooLong = u"#lumora-query 1\n";
    for (int property = 0; property < 10; ++property)
        tooLong += u"Property: P" + FromUtf8(std::to_string(property)) + u"=" + std::u16string(4000, u'v') + u"\n";
    VARIANT longer = bytesOf(tooLong + u"SQL:\nSELECT 1\n");
    EXPECT_EQ(connection->setQueryObject(longer), E_INVALIDARG);
    VariantClear(&longer);
    VARIANT good = bytesOf(u"#lumora-query 1\nProperty: Database=" + sampleDatabase() + u"\nSQL:\nSELECT 1 AS one\n");
    EXPECT_EQ(connection->setQueryObject(good), S_OK);
    VariantClear(&good);
    ASSERT_EQ(connection->connect(0), S_OK);
    ComPtr<IQECollection> tables;
    ASSERT_EQ(connection->getTables(tables.out()), S_OK);
    // The stored text has no Name line, and the table is then called Query.
    auto query = item<IQETable>(tables.get(), u"Query", IID_IQETable);
    ASSERT_TRUE(query);
    EXPECT_EQ(columnsOf(query.get()), (std::vector<std::u16string>{u"one"}));
}

// The files the rule below was asked about, and the one it refuses.
struct AskedRule {
    // Records the question before deciding, so a refused file also appears in asked. The members
    // are static because the rule is installed as a plain function and has no object to keep its
    // state in.
    static bool answer(const std::u16string& reportFolder, const std::u16string& path, std::u16string& failure)
    {
        asked.push_back(path);
        folders.push_back(reportFolder);
        if (path != refused)
            return true;
        failure = u"refused: " + path;
        return false;
    }
    static inline std::vector<std::u16string> asked;
    static inline std::vector<std::u16string> folders;
    static inline std::u16string refused;
};

// Each case lists the paths in the order they must be asked about: the query file or dictionary
// first, then its database. When the first is refused, the database is not asked about at all.
TEST_F(SqliteQuerySourceConnection, TheApplicationsRuleIsAskedForTheFileAndForItsDatabaseFromTheFilesFolder)
{
    std::filesystem::create_directories(m_folder.path() / "queries");
    // A copy gives the database a known place relative to the files in queries, which the relative
    // paths below depend on.
    std::filesystem::copy_file(ToUtf8(sampleDatabase()), m_folder.path() / "shop.sqlite");
    const std::u16string database = FromUtf8((m_folder.path() / "shop.sqlite").string());
    // Taken from the folder of the query file, the path goes up, into queries and up again, and
    // ends at shop.sqlite in the temporary folder. The rule must be given that resolved path,
    // without the detour, as the expected lists compare it exactly.
    const std::u16string query = write("queries/orders.qry",
        u"#lumora-query 1\nProperty: Database=../queries/../shop.sqlite\nSQL:\nSELECT order_id FROM orders\n");
    const std::u16string dictionary = write("queries/shop.dict",
        u"#lumora-dictionary 1\nProperty: Database=../shop.sqlite\nTable: Buyers = customers\nField: Town = city\n");
    struct Case {
        const char16_t* driver;
        std::u16string file;
        std::u16string refused;
        std::vector<std::u16string> asked;
    };
    const Case cases[] = {
        {u"lmdb_query.dll", query, u"", {query, database}},
        {u"lmdb_query.dll", query, database, {query, database}},
        {u"lmdb_query.dll", query, query, {query}},
        {u"lmdb_dictionary.dll", dictionary, u"", {dictionary, database}},
        {u"lmdb_dictionary.dll", dictionary, database, {dictionary, database}},
    };
    // The rule applies beyond a single connection, so it is installed once for all cases and taken
    // out after the loop.
    SetQENamedFileRule(&AskedRule::answer);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.file) + " refusing " + ToUtf8(c.refused));
        // The record would otherwise still hold the paths of the case before.
        AskedRule::asked.clear();
        AskedRule::folders.clear();
        AskedRule::refused = c.refused;
        ComPtr<IQEConnection> connection = connectionOf(c.driver, c.file);
        // Set before connecting, because the rule is given this folder with each question. It
        // serves the rule only: the relative database path is still resolved from the query file's
        // folder.
        ASSERT_EQ(connection->setReportLocation(u"/reports/"), S_OK);
        const HRESULT result = connection->connect(0);
        EXPECT_EQ(AskedRule::asked, c.asked);
        EXPECT_EQ(AskedRule::folders, std::vector<std::u16string>(c.asked.size(), u"/reports/"));
        if (c.refused.empty()) {
            EXPECT_EQ(result, S_OK);
            continue;
        }
        // A refusal by the rule has a code of its own, unlike the damaged or absent files above,
        // and the rule's own text reaches the caller as the error description.
        EXPECT_EQ(result, QE_E_FILE_NOT_ALLOWED);
        IErrorInfo* info = nullptr;
        ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
        BSTR description = nullptr;
        ASSERT_EQ(info->GetDescription(&description), S_OK);
        EXPECT_EQ(std::u16string(description), u"refused: " + c.refused);
        SysFreeString(description);
        // GetErrorInfo hands its reference to the caller, who must release it, just as the
        // description string has to be freed.
        info->Release();
    }
    // Without this, later tests in the same process would still have their files put to AskedRule.
    SetQENamedFileRule(nullptr);
}

} // namespace

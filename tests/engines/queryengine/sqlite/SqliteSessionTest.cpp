/*
 * Writes tables, links and a command table from one SQLite engine to a byte stream or an XML file,
 * then checks what comes back. The fixture links orders to customers on one connection, and
 * written() saves the three objects in a fixed order that the expected ids and indexes rely on.
 * Tests of damaged sessions decode those bytes to an image, change a value, encode it again and
 * give it to the decoder or to a reader. Readers usually belong to a second engine, so nothing can
 * be found in the first one's memory. The last tests use no engine and edit single bytes of an
 * encoded record to imitate other versions.
 */
#include "engines/queryengine/sqlite/SqliteSession.h"

#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "platform/com/SafeArray.h"
#include "platform/storage/interfaces/IStream.h"
#include "tests/engines/queryengine/VectorStream.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace sqlitetest;

namespace {

// The order of the objects matters, because a session numbers them from 1 in this order.
// SafeArrayPutElement adds a reference to each object, so the caller must clear the returned
// variant to release them.
VARIANT objectArray(const std::vector<IUnknown*>& objects)
{
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_UNKNOWN;
    list.parray = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(objects.size()));
    for (LONG index = 0; index < static_cast<LONG>(objects.size()); ++index)
        SafeArrayPutElement(list.parray, &index, objects[static_cast<size_t>(index)]);
    return list;
}

// Looks for the text as UTF-16 with the low byte first, so the letter A is sought as 41 00. It
// matches anywhere, also inside a longer value, which lets a test find a secret embedded in a
// connection string.
bool holdsUtf16(const std::vector<uint8_t>& bytes, const std::u16string& text)
{
    std::vector<uint8_t> wanted;
    for (char16_t unit : text) {
        wanted.push_back(static_cast<uint8_t>(unit));
        wanted.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}

class SqliteSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both tables are added to this one connection; the reading test later expects them to
        // share a connection again. One table has an alias and the other an empty one.
        m_connection = connectTo(m_engine.get(), sampleDatabase());
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"o", 1, 0, m_orders.out()), S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"customers", u"", 1, 0, m_customers.out()), S_OK);
        m_engine->newLink(m_link.out());
        m_link->setFromField(fieldOf(m_orders.get(), u"customer_id").get());
        m_link->setToField(fieldOf(m_customers.get(), u"customer_id").get());
        // The type and operator are set explicitly so that the reading test has definite values to
        // compare.
        m_link->setLinkType(QELinkLeftOuter);
        m_link->setOperator(QELinkGreaterOrEqual);
    }

    // The session of the two tables and the link, as the report writes it.
    std::vector<uint8_t> written()
    {
        ComPtr<IQESessionWriter> writer;
        m_engine->newSessionWriter(writer.out());
        auto stream = ComPtr<VectorStream>::adopt(new VectorStream);
        writer->setStream(stream.get());
        // The link is third, hence the id 3 expected below. Tests that edit the decoded image
        // depend on this order too: tables 0 and 1, then the link as object 2.
        VARIANT list = objectArray({m_orders.get(), m_customers.get(), m_link.get()});
        EXPECT_EQ(writer->writeObjects(list, 0x30001, 1), S_OK);
        VariantClear(&list);
        LONG id = 0;
        // The id is asked for while the writer is still open, after the objects were accepted.
        EXPECT_EQ(writer->getObjectId(m_link.get(), &id), S_OK);
        EXPECT_EQ(id, 3);
        // The writer is closed before the bytes are taken, since close is the step that reports
        // whether the session could be written to its target.
        EXPECT_EQ(writer->close(), S_OK);
        return stream->bytes();
    }

    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_orders;
    ComPtr<IQETable> m_customers;
    ComPtr<IQELink> m_link;
};

TEST_F(SqliteSessionTest, TablesAndLinksComeBackInAnotherEngine)
{
    const std::vector<uint8_t> bytes = written();
    // A separate engine has none of the first one's tables or connections, so whatever the reader
    // returns must come from the bytes.
    auto other = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQESessionReader> reader;
    other->newSessionReader(reader.out());
    auto stream = ComPtr<VectorStream>::adopt(new VectorStream(bytes));
    reader->setStream(stream.get());
    ASSERT_EQ(reader->read(1), S_OK);

    ComPtr<IDispatch> first;
    ComPtr<IDispatch> second;
    ComPtr<IDispatch> third;
    ASSERT_EQ(reader->getObject(1, first.out()), S_OK);
    ASSERT_EQ(reader->getObject(2, second.out()), S_OK);
    ASSERT_EQ(reader->getObject(3, third.out()), S_OK);
    ComPtr<IDispatch> none;
    // Ids run from 1 to the number of objects, so with three objects both 4 and 0 are outside.
    EXPECT_EQ(reader->getObject(4, none.out()), DISP_E_BADINDEX);
    EXPECT_EQ(reader->getObject(0, none.out()), DISP_E_BADINDEX);

    auto orders = ComPtr<IQETable>::query(first.get(), IID_IQETable);
    auto customers = ComPtr<IQETable>::query(second.get(), IID_IQETable);
    auto link = ComPtr<IQELink>::query(third.get(), IID_IQELink);
    ASSERT_TRUE(orders && customers && link);
    BSTR text = nullptr;
    orders->getAlias(&text);
    EXPECT_EQ(takenText(text), u"o");
    orders->getName(&text);
    EXPECT_EQ(takenText(text), u"orders");
    ComPtr<IDispatch> from;
    ComPtr<IDispatch> to;
    link->getFromField(from.out());
    link->getToField(to.out());
    // Pointers are compared, not names: the link must refer to the very field objects of the
    // tables that were read, not to copies of them.
    EXPECT_EQ(from.get(), fieldOf(orders.get(), u"customer_id").get());
    EXPECT_EQ(to.get(), fieldOf(customers.get(), u"customer_id").get());
    LONG value = 0;
    link->getLinkType(&value);
    EXPECT_EQ(value, QELinkLeftOuter);
    link->getOperator(&value);
    EXPECT_EQ(value, QELinkGreaterOrEqual);

    // The columns were in the session: the tables answer before any connect.
    ComPtr<IQECollection> fields;
    ASSERT_EQ(orders->getFields(fields.out()), S_OK);
    LONG count = 0;
    fields->getCount(&count);
    EXPECT_EQ(count, 6);
    ComPtr<IQEConnection> connection;
    orders->getConnection(connection.out());
    // The state is read after getFields has answered, so this also shows that listing the columns
    // did not open the connection. Only the explicit connect further down does.
    LONG state = -1;
    connection->getState(&state);
    EXPECT_EQ(state, QEConnectionNotConnected);
    BSTR server = nullptr;
    connection->getServerText(&server);
    EXPECT_EQ(takenText(server), sampleDatabase());
    ASSERT_EQ(connection->connect(QEConnectNormal), S_OK);

    // Both tables stand on one connection, as they did when written.
    ComPtr<IQEConnection> customersConnection;
    customers->getConnection(customersConnection.out());
    EXPECT_EQ(customersConnection.get(), connection.get());
}

// A command table has no table of its own in the database, so its SQL text must survive the
// session for its columns and rows to be found again.
TEST_F(SqliteSessionTest, ACommandTableComesBackWithItsCommand)
{
    ComPtr<IQETable> command;
    ASSERT_EQ(m_connection->addTable(u"late", nullptr, u"late", u"Late", 7, 0, command.out()), S_OK);
    ASSERT_EQ(command->setCommandText(u"SELECT order_id FROM orders WHERE shipped_date IS NULL"), S_OK);
    ComPtr<IQESessionWriter> writer;
    m_engine->newSessionWriter(writer.out());
    auto stream = ComPtr<VectorStream>::adopt(new VectorStream);
    writer->setStream(stream.get());
    VARIANT list = objectArray({command.get()});
    ASSERT_EQ(writer->writeObjects(list, 0x30001, 1), S_OK);
    VariantClear(&list);
    ASSERT_EQ(writer->close(), S_OK);

    // The bytes are copied into a new stream for reading, which leaves the writer's stream and its
    // position out of it.
    auto other = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQESessionReader> reader;
    other->newSessionReader(reader.out());
    auto saved = ComPtr<VectorStream>::adopt(new VectorStream(stream->bytes()));
    reader->setStream(saved.get());
    ASSERT_EQ(reader->read(1), S_OK);
    ComPtr<IDispatch> object;
    ASSERT_EQ(reader->getObject(1, object.out()), S_OK);
    auto table = ComPtr<IQETable>::query(object.get(), IID_IQETable);
    LONG kind = 0;
    table->getKind(&kind);
    // The kind must come back as the 7 given to addTable; otherwise the table could not be told
    // from one that stands for a database table.
    EXPECT_EQ(kind, 7);
    BSTR text = nullptr;
    table->getCommandText(&text);
    EXPECT_EQ(takenText(text), u"SELECT order_id FROM orders WHERE shipped_date IS NULL");
    ComPtr<IQEConnection> connection;
    table->getConnection(connection.out());
    // Reading a session leaves its connection closed, so the test connects before running the
    // query.
    ASSERT_EQ(connection->connect(0), S_OK);
    ComPtr<IQEQuery> query;
    other->newQuery(query.out());
    ComPtr<IQECollection> results;
    query->getResultFields(results.out());
    results->add(fieldOf(table.get(), u"order_id").get());
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(query->open(4, rowset.out()), S_OK);
    // The expected rows come from running the same SQL directly on the sample database, so the
    // test does not depend on a fixed list of order ids.
    EXPECT_EQ(engineRows(rowset.get()),
        sqliteRows(sampleDatabase(), u"SELECT order_id FROM orders WHERE shipped_date IS NULL"));
}

// Only public properties are written: every other one is secret, however
// it was added and whatever its attributes say.
TEST_F(SqliteSessionTest, OnlyPublicPropertiesAreWritten)
{
    // Each value contains its own property's name, so a value found in the bytes points to one
    // row. Comment shows that an unremarkable name is left out as well, and Options and Server
    // carry a PWD inside their value. The text for Pass is also the start of the text for
    // Password, which does no harm as neither may be found.
    const struct {
        const char16_t* name;
        const char16_t* value;
        LONG attributes;
        bool written;
    } added[] = {
        {u"sslmode", u"value-of-sslmode", 0, true},
        {u"Port", u"value-of-Port", 0, true},
        {u"UID", u"value-of-UID", QEPropertySecret, false},
        {u"Password", u"value-of-Password", 0, false},
        {u"Token", u"value-of-Token", QEPropertySecret, false},
        {u"Comment", u"value-of-Comment", 0, false},
        {u"Pass", u"value-of-Pass", 0, false},
        {u"AuthToken", u"value-of-AuthToken", 0, false},
        {u"AccessToken", u"value-of-AccessToken", 0, false},
        {u"ApiKey", u"value-of-ApiKey", 0, false},
        {u"sslkey", u"value-of-sslkey", 0, false},
        {u"PWD", u"value-of-PWD", 0, false},
        {u"Options", u"{x;PWD=value-of-Options}", 0, false},
        {u"Server", u"host;PWD=value-of-Server", 0, false},
        {u"FILEDSN", u"value-of-FILEDSN", 0, false},
    };
    ComPtr<IQECollection> properties;
    m_connection->getLogonProperties(properties.out());
    for (const auto& each : added) {
        ComPtr<IQEProperty> property;
        m_engine->newProperty(property.out());
        property->setName(each.name);
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(each.value);
        property->setValue(value);
        VariantClear(&value);
        property->setAttributes(each.attributes);
        // The properties must be on the connection before written() runs, because that call saves
        // the connection together with its tables.
        properties->add(property.get());
    }
    const std::vector<uint8_t> bytes = written();
    // A value is expected exactly where the row says so; a public value that went missing fails
    // the test just as a secret that was written does.
    for (const auto& each : added)
        EXPECT_EQ(holdsUtf16(bytes, std::u16string(u"value-of-") + each.name), each.written) << ToUtf8(each.name);
    // What was written is read back.
    auto other = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQESessionReader> reader;
    other->newSessionReader(reader.out());
    auto stream = ComPtr<VectorStream>::adopt(new VectorStream(bytes));
    reader->setStream(stream.get());
    EXPECT_EQ(reader->read(1), S_OK);
}

// One key and value to plant in a saved connection. The what text only labels a failure, since the
// same check runs for several cases.
struct SavedKeyCase {
    const char* what;
    std::u16string name;
    std::u16string value;
    // The start of the refusal's text.
    std::u16string refusal;
};

// A session names only keys a saved connection may hold; one naming any
// other is refused before any connection is made, and the refusal names
// the key.
TEST_F(SqliteSessionTest, ASessionNamingAKeyASavedConnectionMayNotHoldMakesNothing)
{
    const std::vector<uint8_t> bytes = written();
    SqliteSessionImage good;
    // Starting from a session that decodes, and changing only the connection, makes sure the
    // refusal is due to the key and not to a broken record.
    ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), good), S_OK);
    const std::u16string refused = u"The report's connection names the key ";
    // The refusal must spell the key as the session did, so Driver and DRIVER are separate cases.
    // In the last case the forbidden key sits inside the braces of a permitted key's value, and
    // the text has to name both.
    const SavedKeyCase cases[] = {
        {"a driver library", u"Driver", u"/tmp/x.so", refused + u"Driver, which may name only a driver"},
        {"a driver library, the key in capitals", u"DRIVER", u"x.so", refused + u"DRIVER, which may name only"},
        {"a file DSN", u"FILEDSN", u"/tmp/x.dsn", refused + u"FILEDSN, which a saved connection may not hold."},
        {"a file DSN to write", u"SaveFile", u"/tmp/x.dsn", refused + u"SaveFile, which a saved"},
        {"an unknown key", u"pqopt", u"-c x=y", refused + u"pqopt, which a saved"},
        {"a password", u"PWD", u"x", refused + u"PWD, which a saved"},
        {"a file DSN inside a public value", u"Database", u"{db;FILEDSN=/tmp/x.dsn}",
            refused + u"FILEDSN inside the value of Database, which"},
    };
    for (const SavedKeyCase& key : cases) {
        // The rule does not depend on the driver: a SQLite connection may not hold these keys
        // either. Seven cases with two drivers make fourteen refusals.
        for (const uint8_t driver : {SqliteSessionImage::OdbcDriver, SqliteSessionImage::SqliteDriver}) {
            SqliteSessionImage forged = good;
            forged.connections[0].driver = driver;
            // DSN comes first as a key that is accepted, so the reader has to go on to the second
            // property to find the one it must refuse.
            forged.connections[0].properties = {{u"DSN", u"sales"}, {key.name, key.value}};
            const std::vector<uint8_t> encoded = EncodeSqliteSession(forged);
            auto other = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
            ComPtr<IQESessionReader> reader;
            other->newSessionReader(reader.out());
            auto stream = ComPtr<VectorStream>::adopt(new VectorStream(encoded));
            reader->setStream(stream.get());
            EXPECT_EQ(reader->read(1), E_INVALIDARG) << key.what;
            // The text is fetched directly after the failed read, before another call could
            // replace the error information.
            const std::u16string text = errorInfoText();
            // rfind with position 0 can match only at the very start, so this tests for a prefix;
            // if there is no match it gives npos, not 0.
            EXPECT_EQ(text.rfind(key.refusal, 0), 0u) << key.what << ": " << ToUtf8(text);
            ComPtr<IQECollection> connections;
            other->getConnections(connections.out());
            // The count starts at -1, so the 0 below must have been written by getCount. It shows
            // that the refused session left no connection behind in the new engine.
            LONG count = -1;
            connections->getCount(&count);
            EXPECT_EQ(count, 0) << key.what;
        }
    }
    // An ODBC connection's path is its database, held to the same list.
    SqliteSessionImage forged = good;
    forged.connections[0].driver = SqliteSessionImage::OdbcDriver;
    // No property is changed here. The driver is hidden behind a semicolon in the path, and the
    // refusal reports it as part of the value of Database.
    forged.connections[0].path = u"db;Driver=/tmp/x.so";
    const std::vector<uint8_t> encoded = EncodeSqliteSession(forged);
    ComPtr<IQESessionReader> reader;
    // This reader belongs to the fixture's engine, which already has a connection, so only the
    // error and its text are checked and not the number of connections.
    m_engine->newSessionReader(reader.out());
    auto stream = ComPtr<VectorStream>::adopt(new VectorStream(encoded));
    reader->setStream(stream.get());
    EXPECT_EQ(reader->read(1), E_INVALIDARG);
    EXPECT_NE(errorInfoText().find(u"Driver inside the value of Database"), std::u16string::npos);
}

TEST_F(SqliteSessionTest, ObjectsOfAnotherKindAreNotWritten)
{
    ComPtr<IQESessionWriter> writer;
    m_engine->newSessionWriter(writer.out());
    ComPtr<IQEProperty> property;
    m_engine->newProperty(property.out());
    VARIANT list = objectArray({property.get()});
    // An object of a kind the session cannot hold is refused as soon as it is offered.
    EXPECT_EQ(writer->writeObjects(list, 0x30001, 1), E_INVALIDARG);
    VariantClear(&list);
    // The writer has accepted no object and has been given no stream, so there is nothing for
    // close to finish.
    EXPECT_EQ(writer->close(), E_UNEXPECTED);

    // A query describes itself only in an XML file.
    ComPtr<IQEQuery> query;
    m_engine->newQuery(query.out());
    list = objectArray({query.get()});
    // The query is accepted at this point although no target is set yet. Whether it can be written
    // depends on the target, so the refusal comes only from close, once a stream has been chosen.
    ASSERT_EQ(writer->writeObjects(list, 2, 0), S_OK);
    VariantClear(&list);
    auto stream = ComPtr<VectorStream>::adopt(new VectorStream);
    writer->setStream(stream.get());
    EXPECT_EQ(writer->close(), E_INVALIDARG);
}

TEST_F(SqliteSessionTest, TheXmlDumpDescribesTheObjectsWithoutSecrets)
{
    ComPtr<IQECollection> properties;
    m_connection->getLogonProperties(properties.out());
    ComPtr<IQEProperty> password;
    m_engine->newProperty(password.out());
    // The name is in lower case here, while the session test uses PWD, and no secret attribute is
    // set: the dump has to recognise the name whatever its case.
    password->setName(u"pwd");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(u"hidden-value");
    password->setValue(value);
    VariantClear(&value);
    properties->add(password.get());
    ComPtr<IQEQuery> query;
    m_engine->newQuery(query.out());
    ComPtr<IQECollection> results;
    query->getResultFields(results.out());
    results->add(fieldOf(m_orders.get(), u"order_id").get());

    TemporaryFolder folder;
    const auto path = folder.path() / "qesession.xml";
    ComPtr<IQESessionWriter> writer;
    m_engine->newSessionWriter(writer.out());
    // Choosing a file instead of a stream gives the XML form, which is why the query may be among
    // the objects below.
    ASSERT_EQ(writer->setFile(FromUtf8(path.string()).c_str()), S_OK);
    VARIANT list = objectArray({m_orders.get(), m_customers.get(), m_link.get(), query.get()});
    ASSERT_EQ(writer->writeObjects(list, 0x30001, 1), S_OK);
    VariantClear(&list);
    // The file is read only after close has succeeded, so its text is complete.
    ASSERT_EQ(writer->close(), S_OK);

    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    const std::string xml = text.str();
    // The dump counts connections, tables and columns from 0, unlike the ids of a session, which
    // start at 1.
    EXPECT_NE(xml.find("<table connection=\"0\" name=\"orders\" alias=\"o\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<column name=\"customer_id\" type=\"4\" length=\"4\"/>"), std::string::npos);
    // customer_id is the second column of orders and the first of customers, hence column 1 on one
    // side and 0 on the other.
    EXPECT_NE(xml.find("<link fromTable=\"0\" fromColumn=\"1\" toTable=\"1\" toColumn=\"0\""), std::string::npos);
    // The SQL quotes its identifiers, and inside an XML attribute those quotes must be escaped or
    // they would end the attribute.
    EXPECT_NE(xml.find("sql=\"SELECT &quot;o&quot;.&quot;order_id&quot; FROM"), std::string::npos);
    EXPECT_EQ(xml.find("hidden-value"), std::string::npos);
    // The mask keeps the nine permission bits, and the comparison is exact: the owner may read and
    // write, and group and others have no access at all.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SqliteSessionTest, ASessionThatEndsEarlyIsRefusedAtEveryLength)
{
    const std::vector<uint8_t> bytes = written();
    SqliteSessionImage image;
    ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), image), S_OK);
    // Each shorter length, from 0 up to one byte less than the whole, must fail. No prefix may
    // pass for a complete session, not even one that ends exactly between two fields.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(DecodeSqliteSession(bytes.data(), length, image), E_FAIL) << length;
    // One byte too many is refused as well, even a zero: the decoder has to use up its input
    // exactly.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(DecodeSqliteSession(longer.data(), longer.size(), image), E_FAIL);
}

// A plain function pointer is enough because the lambdas in the cases capture nothing.
struct DamageCase {
    const char* what;
    void (*damage)(SqliteSessionImage&);
};

TEST_F(SqliteSessionTest, IndexesThatNameNothingAreRefused)
{
    const std::vector<uint8_t> bytes = written();
    SqliteSessionImage good;
    ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), good), S_OK);
    // The good session has one connection, two tables and one link. Connection 1, table 2 and link
    // 1 are thus each the first index past the end, where a check that is off by one would show.
    // Object 2 is the link, so its index may only be 0.
    const DamageCase cases[] = {
        {"table connection", [](SqliteSessionImage& image) { image.tables[0].connection = 1; }},
        {"link from table", [](SqliteSessionImage& image) { image.links[0].fromTable = 2; }},
        {"link to column", [](SqliteSessionImage& image) { image.links[0].toColumn = 99; }},
        {"object index", [](SqliteSessionImage& image) { image.objects[2].index = 1; }},
        {"object kind", [](SqliteSessionImage& image) { image.objects[0].kind = 3; }},
    };
    for (const DamageCase& test : cases) {
        SqliteSessionImage damaged = good;
        test.damage(damaged);
        // Encoding does not reject the damaged indexes, so the refusal tested here is the
        // decoder's own.
        const std::vector<uint8_t> encoded = EncodeSqliteSession(damaged);
        SqliteSessionImage image;
        EXPECT_EQ(DecodeSqliteSession(encoded.data(), encoded.size(), image), E_FAIL) << test.what;
    }
}

TEST_F(SqliteSessionTest, CountsBeyondTheLimitsAreRefusedBeforeAllocating)
{
    const std::vector<uint8_t> bytes = written();
    SqliteSessionImage image;
    SqliteSessionLimits limits;
    // The orders table alone has six columns, one more than this allows, and the same bytes decode
    // under the default limits.
    limits.maxColumns = 5;
    EXPECT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), image, limits), E_FAIL);
    // The limits are reset first so that the next refusal can only come from the text limit. The
    // column name customer_id has 11 units, more than the 8 allowed.
    limits = SqliteSessionLimits();
    limits.maxTextUnits = 8;
    EXPECT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), image, limits), E_FAIL);

    // A connection count of four billion in a short record.
    std::vector<uint8_t> huge = {'L', 'Q', 'E', 'S', 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // The record is 12 bytes long and ends with the count 0xFFFFFFFF, or 4294967295. The count has
    // to be checked before it sizes anything, or the decoder would try to make room for that many
    // connections.
    EXPECT_EQ(DecodeSqliteSession(huge.data(), huge.size(), image), E_FAIL);
}

TEST_F(SqliteSessionTest, ALinkWithAnUnknownOperatorMakesNothing)
{
    const std::vector<uint8_t> bytes = written();
    SqliteSessionImage image;
    ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), image), S_OK);
    // Only the comparison changes; all indexes stay valid, so the refusal is about the operator
    // alone.
    image.links[0].comparison = 3;
    const std::vector<uint8_t> encoded = EncodeSqliteSession(image);
    auto other = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQESessionReader> reader;
    other->newSessionReader(reader.out());
    auto stream = ComPtr<VectorStream>::adopt(new VectorStream(encoded));
    reader->setStream(stream.get());
    EXPECT_EQ(reader->read(1), E_FAIL);
    ComPtr<IQECollection> connections;
    other->getConnections(connections.out());
    LONG count = -1;
    connections->getCount(&count);
    // The link is the last of the three objects, yet its refusal must leave nothing of the others:
    // the new engine ends up without a connection.
    EXPECT_EQ(count, 0);
}

} // namespace

namespace {

TEST(SqliteSessionRecordTest, EachConnectionKeepsItsDriverAndTheFirstVersionMeansSqlite)
{
    SqliteSessionImage image;
    // The two-letter path is short on purpose of the arithmetic below: it takes four bytes for its
    // units after the four of its length.
    image.connections.push_back({u"db", true, SqliteSessionImage::OdbcDriver, {}});
    std::vector<uint8_t> bytes = EncodeSqliteSession(image);
    // "LQES", version, reserved, the count, the path (length and units), read-only.
    const size_t driverAt = 4 + 2 + 2 + 4 + 4 + 2 * 2 + 1;
    ASSERT_GT(bytes.size(), driverAt);
    ASSERT_EQ(bytes[driverAt], SqliteSessionImage::OdbcDriver);
    SqliteSessionImage decoded;
    ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), decoded), S_OK);
    ASSERT_EQ(decoded.connections.size(), 1u);
    EXPECT_EQ(decoded.connections[0].driver, SqliteSessionImage::OdbcDriver);

    std::vector<uint8_t> unknown = bytes;
    // Drivers 0 and 1 are not assumed here; 2 simply has to be a value the decoder does not know.
    unknown[driverAt] = 2;
    EXPECT_EQ(DecodeSqliteSession(unknown.data(), unknown.size(), decoded), E_FAIL);

    std::vector<uint8_t> first = bytes;
    // Byte 4, right after the four letters, is the low byte of the version. The first version had
    // no driver byte, so it is removed as well; left in place, it would be read as part of the
    // next field and shift everything after it.
    first[4] = 1;
    first.erase(first.begin() + static_cast<std::ptrdiff_t>(driverAt));
    ASSERT_EQ(DecodeSqliteSession(first.data(), first.size(), decoded), S_OK);
    EXPECT_EQ(decoded.connections[0].driver, SqliteSessionImage::SqliteDriver);
    // The path is checked too, to show that the fields around the removed byte are still read in
    // their right places.
    EXPECT_EQ(decoded.connections[0].path, u"db");

    std::vector<uint8_t> later = bytes;
    // A version newer than the decoder knows is refused outright instead of being read as far as
    // it seems to fit. Version 3 is still read, as the next test shows.
    later[4] = 4;
    EXPECT_EQ(DecodeSqliteSession(later.data(), later.size(), decoded), E_FAIL);
}

TEST(SqliteSessionRecordTest, AnOlderSessionsTextLengthsInCharactersAreReadAsBytes)
{
    SqliteSessionImage image;
    image.connections.push_back({u"db", true, SqliteSessionImage::SqliteDriver, {}});
    SqliteSessionImage::Table table;
    table.connection = 0;
    table.kind = SqliteSessionImage::DatabaseTable;
    table.name = u"products";
    // Type 11 is text and type 7 a number. The text lengths cover an ordinary value, zero, the
    // largest one that is converted and one beyond it.
    table.columns = {{u"category", 11, 20}, {u"empty", 11, 0}, {u"widest", 11, 65534}, {u"beyond", 11, 70000},
        {u"price", 7, 8}};
    image.tables.push_back(table);
    const std::vector<uint8_t> bytes = EncodeSqliteSession(image);
    SqliteSessionImage decoded;
    ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), decoded), S_OK);
    ASSERT_EQ(decoded.tables.size(), 1u);
    // The bytes as encoded come first, to show that the current version returns every length
    // unchanged.
    for (size_t at = 0; at < table.columns.size(); ++at)
        EXPECT_EQ(decoded.tables[0].columns[at].length, table.columns[at].length) << "this version's lengths are bytes";

    // For version 2 the rule is (length + 1) * 2: 20 becomes 42, 0 becomes 2 for the terminator
    // alone, and 65534 becomes 131070. The 70000 is left as it is, and so is the 8 of price,
    // because it is no text column. Version 3 already holds bytes, so nothing is converted.
    const struct {
        uint8_t version;
        LONG lengths[5];
    } cases[] = {
        // Characters, then the bytes of their units and terminator; a
        // length no text holds and a number's length stay as they were.
        {2, {42, 2, 131070, 70000, 8}},
        {3, {20, 0, 65534, 70000, 8}},
    };
    for (const auto& each : cases) {
        std::vector<uint8_t> older = bytes;
        // Changing the version byte is enough here, with nothing to remove as for the first
        // version: the record is laid out alike, and only the meaning of the text lengths differs.
        older[4] = each.version;
        ASSERT_EQ(DecodeSqliteSession(older.data(), older.size(), decoded), S_OK) << int{each.version};
        ASSERT_EQ(decoded.tables.size(), 1u);
        for (size_t at = 0; at < table.columns.size(); ++at)
            EXPECT_EQ(decoded.tables[0].columns[at].length, each.lengths[at])
                << "version " << int{each.version} << ", " << ToUtf8(table.columns[at].name);
    }
}

} // namespace

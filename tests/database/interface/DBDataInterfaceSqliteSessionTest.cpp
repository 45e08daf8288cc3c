// A report's tables of the engine saved in its "QESession" stream and
// database record, and read back through a new engine into a new data
// interface whose tables still reach the database: through the SQLite
// driver on the sample file and through the ODBC driver on the private
// PostgreSQL server with the same data (skipped when no server runs).
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/base/Utf.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/engines/queryengine/EachDriver.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Packs a name into a VARIANT with a BSTR of its own. The caller has to pass it to VariantClear,
// or the string leaks.
VARIANT key(const std::u16string& name)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    return value;
}

// Looks a field up by name in the table's collection and returns a counted reference. The key is
// cleared here, so callers have nothing to free but the result.
ComPtr<IDispatch> fieldOf(IQETable* table, const std::u16string& name)
{
    ComPtr<IQECollection> fields;
    ComPtr<IDispatch> field;
    table->getFields(fields.out());
    VARIANT wanted = key(name);
    fields->getItem(wanted, field.out());
    VariantClear(&wanted);
    return field;
}

class SqliteSessionOfAReport : public SqliteReportFixture {
protected:
    // Reads the whole "QESession" stream from the fixture's storage. It is useful only after
    // save() has written the stream.
    Bytes sessionStream()
    {
        ComPtr<IStream> stream;
        // Structured storage requires exclusive sharing for opening a stream. The ComPtr releases
        // it on return, so a later load can open it again.
        EXPECT_EQ(m_storage->OpenStream(u"QESession", nullptr, STGM_SHARE_EXCLUSIVE, 0, stream.out()), S_OK);
        Bytes bytes;
        uint8_t chunk[4096];
        ULONG got = 0;
        // Read may deliver less than a full chunk, so only `got` bytes are appended: a stream of
        // 5000 bytes would arrive as 4096 and 904. A read of zero bytes marks the end.
        while (stream && SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got)
            bytes.insert(bytes.end(), chunk, chunk + got);
        return bytes;
    }
    ComPtr<IQEConnection> connectToSample()
    {
        ComPtr<IQEConnection> connection;
        m_engine->newConnection(connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        EXPECT_EQ(connection->putConnectionText(text.c_str()), S_OK);
        EXPECT_EQ(connection->connect(0), S_OK);
        return connection;
    }
};

using drivertest::Driver;

// Adds the driver parameter to the session fixture, so one test body runs against both sources and
// only the way of connecting differs.
class SessionOfAReportThroughEachDriver : public drivertest::ThroughEachDriver<SqliteSessionOfAReport> {
protected:
    ComPtr<IQEConnection> connectToSource()
    {
        // The SQLite case names no driver and relies on the engine's default, which the driver
        // name check at the end of the test confirms as lmdb_sqlite.dll.
        if (GetParam() == Driver::Sqlite)
            return connectToSample();
        ComPtr<IQEConnection> connection;
        m_engine->newConnection(connection.out());
        // The driver is chosen before the text is set and the connection opened, since both are
        // meant for that driver.
        EXPECT_EQ(connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
        EXPECT_EQ(connection->putConnectionText(m_odbcText.c_str()), S_OK);
        EXPECT_EQ(connection->connect(0), S_OK);
        return connection;
    }
};

TEST_P(SessionOfAReportThroughEachDriver, TablesAndLinksSaveAndReopenThroughAnotherEngine)
{
    ComPtr<IQEConnection> connection = connectToSource();
    ComPtr<IQEProperty> password;
    m_engine->newProperty(password.out());
    password->setName(u"Password");
    // A marker value that is easy to search for. It is added after the connection is open, so it
    // has no part in the logon and serves only to show what saving leaves out.
    VARIANT secret = key(u"never-saved");
    password->setValue(secret);
    VariantClear(&secret);
    ComPtr<IQECollection> logon;
    connection->getLogonProperties(logon.out());
    logon->add(password.get());

    ComPtr<IQETable> orders;
    ComPtr<IQETable> customers;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, orders.out()), S_OK);
    // One table gets an empty alias and the other an explicit one, so the reload can show that
    // "Buyers" is kept apart from the table name.
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"customers", u"Buyers", 1, 0, customers.out()), S_OK);
    ComPtr<IQELink> link;
    m_engine->newLink(link.out());
    // The temporary returned by fieldOf holds its reference until the end of the statement, which
    // covers the call.
    link->setFromField(fieldOf(orders.get(), u"customer_id").get());
    link->setToField(fieldOf(customers.get(), u"customer_id").get());
    auto saved = create();
    ASSERT_EQ(saved->addTable(orders.get()), Status::Ok);
    ASSERT_EQ(saved->addTable(customers.get()), Status::Ok);
    ASSERT_EQ(saved->addLink(link.get()), Status::Ok);
    // Saving has two results: the returned record bytes and the "QESession" stream in the
    // fixture's storage. Loading needs both.
    const Bytes record = save(*saved);
    saved.reset();

    const Bytes session = sessionStream();
    const std::u16string never = u"never-saved";
    const auto* neverBytes = reinterpret_cast<const uint8_t*>(never.data());
    // The stream is searched for the UTF-16 bytes of the marker: 11 characters of two bytes make
    // 22 bytes. std::search returns the end iterator when they do not occur.
    EXPECT_EQ(std::search(session.begin(), session.end(), neverBytes, neverBytes + never.size() * 2), session.end());

    // The old tables, link and connection are let go before the engine is replaced, so the checks
    // below work on objects obtained from the reopened report.
    orders.reset();
    customers.reset();
    link.reset();
    connection.reset();
    useNewEngine();
    // Created after useNewEngine(), so that this data interface works with the new engine and not
    // with the one that saved.
    auto reopened = create();
    ASSERT_EQ(load(*reopened, record), Status::Ok);
    ASSERT_EQ(reopened->getNumberOfTables(), 2);
    EXPECT_EQ(reopened->getTableAlias(1), CString(u"Buyers"));
    ASSERT_EQ(reopened->getLinks().getSize(), 1);

    // The reopened tables reach the file again and answer a query.
    IQETable* table = reopened->getTables().getTable(0)->get();
    ComPtr<IQEConnection> again;
    // The connection is taken from the reloaded table, which proves that the table came back with
    // one. It is opened explicitly before the query runs.
    ASSERT_EQ(table->getConnection(again.out()), S_OK);
    ASSERT_EQ(again->connect(0), S_OK);
    ComPtr<IQEQuery> query;
    m_engine->newQuery(query.out());
    ComPtr<IQECollection> results;
    query->getResultFields(results.out());
    // The only result field comes from customers. The reloaded link is what brings in orders, so
    // the rows counted are joined pairs and not customers.
    results->add(fieldOf(reopened->getTables().getTable(1)->get(), u"company").get());
    ComPtr<IQECollection> links;
    query->getLinks(links.out());
    links->add(reopened->getLinks().getLink(0)->get());
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(query->open(4, rowset.out()), S_OK);
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    size_t rows = 0;
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd)
        ++rows;
    EXPECT_EQ(rows, 3000u);
    // The returned BSTR belongs to the caller and is freed after the comparison. The name shows
    // that the driver was saved along with the session.
    BSTR driver = nullptr;
    again->getDriverName(&driver);
    EXPECT_EQ(std::u16string(driver), GetParam() == Driver::Odbc ? u"lmdb_odbc.dll" : u"lmdb_sqlite.dll");
    SysFreeString(driver);
}

// Without this line the TEST_P body would never run. The last argument names each instance after
// its driver.
INSTANTIATE_TEST_SUITE_P(BothDrivers, SessionOfAReportThroughEachDriver, ::testing::Values(Driver::Sqlite, Driver::Odbc),
    drivertest::driverName);

} // namespace

namespace {

// A report saved where no database layer ran has no "QESession" stream and
// no database record: it opens with no tables. A record without its stream
// is still damage.
TEST_F(SqliteSessionOfAReport, AReportWithoutDatabaseSideOpensWithNoTables)
{
    // Builds an archive with one record that is begun and ended with nothing inside, so a reader
    // finds no database part in it.
    const Bytes withoutRecord = [] {
        auto* memory = new CSMemFile(1 << 12);
        CSRecordArchive archive(memory, 0x700, 0);
        EXPECT_EQ(archive.beginRecord(101, 0, 4), Status::Ok);
        EXPECT_EQ(archive.endRecord(), Status::Ok);
        EXPECT_EQ(archive.flush(), Status::Ok);
        // The bytes are copied only after the flush and while the archive still exists.
        return Bytes(memory->data(), memory->data() + memory->getLength());
    }();
    auto plain = create();
    // Loaded before anything is saved in this test, so the storage has no "QESession" stream yet.
    EXPECT_EQ(load(*plain, withoutRecord), Status::Ok);
    EXPECT_EQ(plain->getNumberOfTables(), 0);

    auto saved = create();
    const Bytes record = save(*saved);
    // Success here also shows that saving writes the stream even for a report with no tables.
    ASSERT_EQ(m_storage->DestroyElement(u"QESession"), S_OK);
    auto damaged = create();
    // The record is intact, but it counts on a stream that is gone, so the load has to fail
    // instead of giving an empty report.
    EXPECT_EQ(load(*damaged, record), Status::FailedToLoadDatabaseInformation);
    ClearCurrentError();
}

} // namespace

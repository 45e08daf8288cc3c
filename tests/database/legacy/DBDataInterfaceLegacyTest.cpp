// A report file that holds the older "Database (TLV)" stream and no
// "QESession" opens with its tables converted onto the SQLite engine; saved
// again, it keeps no trace of the older password.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/legacy/LegacyStatusCodes.h"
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
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "platform/user/MessageBox.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace LegacyTestStreams;

constexpr const char* Secret = "open-sesame";

// Tables made here share the library, location and server text, so two of them convert onto one
// connection. The location is the sample database, which lets the converted tables be read, and
// the password sits in the server's connection text.
LegacyTestStreams::Table sampleTable(const std::string& name, std::vector<Field> fields)
{
    LegacyTestStreams::Table table;
    table.library = "QDBXBSE.DLL";
    table.location = LUMORA_SAMPLE_DATABASE;
    table.alias = name;
    table.name = name;
    table.server = Server{"xBase", "sample", "", "", std::string("PWD=") + Secret};
    table.fields = std::move(fields);
    return table;
}

// Links orders to customers by customer_id. The tests look for some of these values again:
// firstEntryText in the saved record, dateTimeConversion in the loaded report. Tests that need a
// failing conversion change the library and server of its tables.
Definition sampleDefinition()
{
    Definition definition;
    definition.firstEntryText = "kept";
    definition.dateTimeConversion = 1;
    definition.tables = {sampleTable("orders", {{"order_id", 4, 4}, {"customer_id", 4, 4}}),
        sampleTable("customers", {{"customer_id", 4, 4}, {"company", 11, 40}})};
    definition.links = {Link{"orders", {"customer_id"}, "customers", 0, 0, 3, {0}}};
    return definition;
}

// Looks for the text both as 8-bit characters and as UTF-16 units in memory order, so four
// characters are sought as 4 bytes and as 8. Widening copies one char to one unit, which is right
// for ASCII. An empty text would be found in any non-empty block.
bool holdsText(const Bytes& bytes, const std::string& text)
{
    const std::u16string wide(text.begin(), text.end());
    const auto* wideBytes = reinterpret_cast<const uint8_t*>(wide.data());
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end()
        || std::search(bytes.begin(), bytes.end(), wideBytes, wideBytes + wide.size() * 2) != bytes.end();
}

// Declaring load() here would hide the overloads of the base class, so the using-declaration keeps
// them in view.
class OlderReportFile : public SqliteReportFixture {
protected:
    using SqliteReportFixture::load;
    // STGM_CREATE replaces a stream of that name if there is one. A failed ASSERT returns from
    // this helper, not from the test that called it.
    void putStream(const char16_t* name, const Bytes& bytes)
    {
        ComPtr<IStream> stream;
        ASSERT_EQ(m_storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                      stream.out()),
            S_OK);
        ULONG written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
        ASSERT_EQ(written, bytes.size());
    }
    // Collects the stream in pieces of up to 4096 bytes until a read fails or gives nothing: 5000
    // bytes can arrive as 4096 and 904, and the next read ends the loop. A stream that cannot be
    // opened is recorded as a failure and comes back empty, so a caller that checks for absent
    // text must check for content as well.
    Bytes readStream(const char16_t* name)
    {
        ComPtr<IStream> stream;
        EXPECT_EQ(m_storage->OpenStream(name, nullptr, STGM_SHARE_EXCLUSIVE, 0, stream.out()), S_OK);
        Bytes bytes;
        uint8_t chunk[4096];
        ULONG got = 0;
        while (stream && SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got)
            bytes.insert(bytes.end(), chunk, chunk + got);
        return bytes;
    }
    // Loads with a definition archive that holds no database record, as an
    // older report's does.
    uint32_t load(DBDataInterface& report)
    {
        auto* file = new CSMemFile(1 << 12);
        {
            CSRecordArchive writer(file, 0x700, 0);
            EXPECT_EQ(writer.beginRecord(101, 0, 4), Status::Ok);
            EXPECT_EQ(writer.endRecord(), Status::Ok);
            EXPECT_EQ(writer.flush(), Status::Ok);
            // Detaches the file before the writer goes out of scope, since the same file is handed
            // to the reading archive below.
            EXPECT_EQ(writer.setFile(nullptr), Status::Ok);
        }
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        return report.loadDatabase(archive, m_storage.get());
    }
    // Finds a field by name in the table at an index that must exist, as the table is dereferenced
    // at once. The result of getItem() is not checked: an unknown name comes back as a null
    // pointer, which the tests use to ask whether a field is there.
    ComPtr<IDispatch> fieldOf(DBDataInterface& report, int32_t table, const char16_t* name)
    {
        ComPtr<IQECollection> fields;
        ComPtr<IDispatch> field;
        report.getTables().getTable(table)->get()->getFields(fields.out());
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        key.bstrVal = SysAllocString(name);
        fields->getItem(key, field.out());
        VariantClear(&key);
        return field;
    }
    // Needs a report with a link and with customers as table 1. The one result field comes from
    // customers, and orders enters through the link alone, so the row count shows whether the
    // converted link joins the two tables.
    size_t rowsThroughTheLink(DBDataInterface& report)
    {
        ComPtr<IQEQuery> query;
        m_engine->newQuery(query.out());
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        results->add(fieldOf(report, 1, u"company").get());
        ComPtr<IQECollection> links;
        query->getLinks(links.out());
        links->add(report.getLinks().getLink(0)->get());
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(query->open(4, rowset.out()), S_OK);
        auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
        size_t rows = 0;
        // Starts as true, so a moveNext() that leaves it unwritten ends the loop instead of
        // counting on.
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        while (cursor && SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd)
            ++rows;
        return rows;
    }

};

TEST_F(OlderReportFile, OpensWithItsTablesConvertedAndTheirLinkAnswering)
{
    putStream(u"Database (TLV)", write(sampleDefinition()));
    auto report = create();
    ASSERT_EQ(load(*report), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 2);
    EXPECT_EQ(report->getTableAlias(0), CString(u"orders"));
    EXPECT_EQ(report->getTableAlias(1), CString(u"customers"));
    ASSERT_EQ(report->getLinks().getSize(), 1);
    // Both tables lie in one file: one connection.
    ComPtr<IQEConnection> first;
    ComPtr<IQEConnection> second;
    ASSERT_EQ(report->getTables().getTable(0)->get()->getConnection(first.out()), S_OK);
    ASSERT_EQ(report->getTables().getTable(1)->get()->getConnection(second.out()), S_OK);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(rowsThroughTheLink(*report), 3000u);
    // The older options carry the report's date-time conversion.
    EXPECT_EQ(report->getDateTimeConversion(), 1);
}

TEST_F(OlderReportFile, SavedAgainItHoldsNoPasswordBytes)
{
    putStream(u"Database (TLV)", write(sampleDefinition()));
    // Proves that the search can find the password in the older stream; without this the later
    // checks for its absence would mean little.
    ASSERT_TRUE(holdsText(readStream(u"Database (TLV)"), Secret));
    auto report = create();
    ASSERT_EQ(load(*report), Status::Ok);
    // With the older stream gone, the reopening further down has to work from the QESession stream
    // and the saved record.
    ASSERT_EQ(m_storage->DestroyElement(u"Database (TLV)"), S_OK);
    // The password reached the connection, as a secret for its logon.
    ComPtr<IQEConnection> connection;
    ASSERT_EQ(report->getTables().getTable(0)->get()->getConnection(connection.out()), S_OK);
    ComPtr<IQECollection> logon;
    ASSERT_EQ(connection->getLogonProperties(logon.out()), S_OK);
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(u"PWD");
    ComPtr<IDispatch> item;
    ASSERT_EQ(logon->getItem(name, item.out()), S_OK);
    VariantClear(&name);
    auto password = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    ASSERT_TRUE(password);
    LONG attributes = 0;
    ASSERT_EQ(password->getAttributes(&attributes), S_OK);
    EXPECT_NE(attributes & QEPropertySecret, 0);

    const Bytes record = save(*report);
    // Read after save(), which writes the session into the storage as well as returning the
    // record. The check for content below keeps an empty stream from passing as one without a
    // password.
    const Bytes session = readStream(u"QESession");
    ASSERT_FALSE(session.empty());
    EXPECT_FALSE(holdsText(session, Secret));
    EXPECT_FALSE(holdsText(record, Secret));
    // The older logon-info entries go on in the database record.
    EXPECT_TRUE(holdsText(record, "kept"));

    // The saved report opens through its session as any current one.
    report.reset();
    auto reopened = create();
    auto* file = new CSMemFile(1 << 12);
    ASSERT_EQ(file->write(record.data(), static_cast<uint32_t>(record.size())), Status::Ok);
    ASSERT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    ASSERT_EQ(reopened->loadDatabase(archive, m_storage.get()), Status::Ok);
    EXPECT_EQ(reopened->getNumberOfTables(), 2);
    EXPECT_EQ(reopened->getLinks().getSize(), 1);
}

// The engine has the ODBC driver, but no data source of that name here.
TEST_F(OlderReportFile, AServerWhoseDataSourceIsNotHereFailsToLoad)
{
    Definition definition = sampleDefinition();
    for (LegacyTestStreams::Table& table : definition.tables) {
        table.library = "QDSODBC.DLL";
        table.server = Server{"ODBC - Sales", "Sales", "", "clerk", ""};
    }
    putStream(u"Database (TLV)", write(definition));
    auto report = create();
    // Called directly, the conversion gives its own failure status and leaves the report empty;
    // through load() the same stream gives FailedToLoadDatabaseInformation.
    EXPECT_NE(report->convertLegacyDatabase(m_storage.get()), Status::Ok);
    EXPECT_EQ(report->getNumberOfTables(), 0);
    // A cleared error and a new report keep the second attempt from resting on what the first left
    // behind.
    ClearCurrentError();
    auto other = create();
    EXPECT_EQ(load(*other), Status::FailedToLoadDatabaseInformation);
}

TEST_F(OlderReportFile, AConversionThatFailsHalfWayLeavesNoTables)
{
    Definition definition = sampleDefinition();
    // The first table keeps its readable file and can be converted, so a count of 0 means that
    // nothing converted before the failure stays in the report. The links are cleared to keep them
    // out of the cause.
    definition.tables[1].library = "QDSODBC.DLL";
    definition.tables[1].server = Server{"ODBC - Sales", "Sales", "", "clerk", ""};
    definition.links.clear();
    putStream(u"Database (TLV)", write(definition));
    auto report = create();
    EXPECT_NE(report->convertLegacyDatabase(m_storage.get()), Status::Ok);
    EXPECT_EQ(report->getNumberOfTables(), 0);
    EXPECT_EQ(report->getLinks().getSize(), 0);
}

// No driver here reads the older dictionary files: the report still opens
// with its tables and their fields, the host is told, and the tables read
// nothing until they are given a database.
TEST_F(OlderReportFile, ATableNoDriverReadsConvertsWithItsFieldsAndTheHostIsTold)
{
    Definition definition;
    LegacyTestStreams::Table parts;
    parts.library = "QDBBTRV.DLL";
    parts.dictionary = "/data/inventory";
    parts.alias = "Parts";
    parts.name = "Parts";
    parts.fields = {{"part_no", 11, 10}, {"quantity", 4, 4}};
    definition.tables = {parts};
    putStream(u"Database (TLV)", write(definition));
    // The sink keeps what it has shown before, so the one new box is counted from here.
    const size_t boxesBefore = GetHeadlessMessageSink().shown().size();
    auto report = create();
    ASSERT_EQ(load(*report), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 1);
    EXPECT_EQ(report->getTableAlias(0), CString(u"Parts"));
    EXPECT_TRUE(fieldOf(*report, 0, u"part_no"));
    EXPECT_TRUE(fieldOf(*report, 0, u"quantity"));
    EXPECT_FALSE(fieldOf(*report, 0, u"order_id"));
    // Loading returns Ok and still leaves an error set: it tells the host that a driver is
    // unavailable, with the library's name as its detail.
    EXPECT_EQ(GetCurrentError().getCode(), Status::LegacyDriverUnavailable);
    EXPECT_EQ(GetCurrentError()->getDetail(), CString(u"QDBBTRV.DLL"));
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), boxesBefore + 1);

    ComPtr<IQEQuery> query;
    ASSERT_EQ(m_engine->newQuery(query.out()), S_OK);
    ComPtr<IQECollection> results;
    ASSERT_EQ(query->getResultFields(results.out()), S_OK);
    ASSERT_EQ(results->add(fieldOf(*report, 0, u"part_no").get()), S_OK);
    ComPtr<IQERowset> rowset;
    // Building the query works, because the fields exist; it is opening that fails, as there is no
    // database behind the table.
    EXPECT_TRUE(FAILED(query->open(4, rowset.out())));

    // Saved, it opens again through its session with the same tables.
    ClearCurrentError();
    ASSERT_EQ(m_storage->DestroyElement(u"Database (TLV)"), S_OK);
    const Bytes record = save(*report);
    report.reset();
    auto reopened = create();
    auto* file = new CSMemFile(1 << 12);
    ASSERT_EQ(file->write(record.data(), static_cast<uint32_t>(record.size())), Status::Ok);
    ASSERT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    ASSERT_EQ(reopened->loadDatabase(archive, m_storage.get()), Status::Ok);
    ASSERT_EQ(reopened->getNumberOfTables(), 1);
    // The field list has to come from the saved report itself, as there is no database to read it
    // from.
    EXPECT_TRUE(fieldOf(*reopened, 0, u"quantity"));
}

TEST_F(OlderReportFile, ADamagedStreamFailsToLoad)
{
    Bytes bytes = write(sampleDefinition());
    // Half the bytes cut the stream off inside its content, so a reader runs out before the
    // definition is complete.
    bytes.resize(bytes.size() / 2);
    putStream(u"Database (TLV)", bytes);
    auto report = create();
    EXPECT_EQ(load(*report), Status::FailedToLoadDatabaseInformation);
}

} // namespace

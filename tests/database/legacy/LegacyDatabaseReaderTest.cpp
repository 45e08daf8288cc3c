// The reader of older reports' "Database (TLV)" streams: the layouts of a
// full definition and of the older revision letters, and damaged streams,
// which end with a status.
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/legacy/LegacyModelTexts.h"
#include "database/legacy/LegacyStatusCodes.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace LegacyTestStreams;
using LegacyTestStreams::Index;

// Copies the bytes into a counted block of exactly their size, reads them through a memory
// descriptor and hands back the reader's status. The setup checks use EXPECT because a gtest
// ASSERT can only stand in a function that returns void, and because the clean-up should still run
// after a failed check.
uint32_t readStream(const Bytes& bytes, PreQEDatabase& database,
    const LegacyDatabaseLimits& limits = LegacyDatabaseLimits::defaults())
{
    uint8_t* block = nullptr;
    EXPECT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes. The "no header" case and the cut at length 0 both come through here.
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    TLVDescriptor* descriptor = nullptr;
    EXPECT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
    const uint32_t status = ReadPreQEDatabase(*descriptor, database, limits);
    // The descriptor works on the block's memory, so it is closed before the block is freed.
    // Closing it does not free the block; that stays with the caller.
    EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
    FreeCountedBlock(block);
    return status;
}

// Builds the sample that several tests share. Orders starts as a copy of customers, so both have
// the same library and the same server, which is what makes one shared logon the expected result.
// Changing either table's server would change the logon count and keys checked below.
Definition salesDefinition()
{
    Definition definition;
    definition.firstEntryText = "saved query";
    definition.dateTimeConversion = 1;
    Server server{"ODBC - Sales", "Sales", "salesdb", "clerk", "DSN=Sales;PWD=hunter2"};
    Table customers;
    customers.library = "QDSODBC.DLL";
    customers.alias = "Customers";
    customers.name = "dbo.Customers";
    customers.server = server;
    customers.fields = {{"Id", 4, 4}, {"Name", 11, 10}};
    // The two tables cover both forms of index: this one names field number 0 as its key and has
    // no expression, while the one on orders has an expression and no key fields.
    customers.indexes = {Index{0, {0}, "", 0, "by id"}};
    Table orders = customers;
    orders.alias = "Orders";
    orders.name = "dbo.Orders";
    orders.fields = {{"CustomerId", 4, 4}, {"Amount", 6, 8}};
    orders.indexes = {Index{1, {}, "Amount > 0", 1, ""}};
    // Only orders has a query text. Customers must therefore read back with an empty one, which
    // shows that the text was not given to the first table of the library.
    orders.sql = "SELECT * FROM Orders";
    definition.tables = {customers, orders};
    // The numbers after the second table name differ on purpose where they can be mixed up: 1
    // comes back as joinKind, 9 as linkKind, and the list {0} as keyFields.
    definition.links = {Link{"dbo.Orders", {"CustomerId"}, "dbo.Customers", 0, 1, 9, {0}}};
    return definition;
}

class LegacyDatabaseReading : public ::testing::Test {
protected:
    // Runs after each test, so that an error left by a read that failed cannot be seen by the next
    // test. Tests that read many streams in a loop clear it themselves between reads.
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(LegacyDatabaseReading, AFullDefinitionGivesItsTablesLogonsAndLinks)
{
    PreQEDatabase database;
    ASSERT_EQ(readStream(write(salesDefinition()), database), Status::Ok);
    EXPECT_EQ(database.queryBased, 0);
    EXPECT_EQ(database.letter, 'T');
    // The letter sits at index 4 of the version. In the headers written out below, the first two
    // of seven bytes are the query flag, so the version starts at byte 2 and its letter is byte 6.
    EXPECT_EQ(database.formatVersion[4], 'T');
    EXPECT_EQ(database.entries[0].value, 7);
    EXPECT_EQ(database.entries[0].first, CString(u"saved query"));
    EXPECT_EQ(database.options.convertDateTime(), 1);

    ASSERT_EQ(database.tables.size(), 2u);
    const LegacyTable& customers = database.tables[0];
    EXPECT_EQ(customers.libraryName, CString(u"QDSODBC.DLL"));
    EXPECT_EQ(customers.alias, CString(u"Customers"));
    EXPECT_EQ(customers.tableName, CString(u"dbo.Customers"));
    // Fields are listed newest first.
    ASSERT_EQ(customers.fields.size(), 2u);
    EXPECT_EQ(customers.fields[0].name, CString(u"Name"));
    EXPECT_EQ(customers.fields[0].valueType, 11);
    // The sample gives this field a length of 10, and the reading doubles it to 20. Code that
    // compares lengths with the written ones has to allow for that on string fields.
    EXPECT_EQ(customers.fields[0].length, 20);
    EXPECT_EQ(customers.fields[1].name, CString(u"Id"));
    // Field numbers count in the order of writing, not in the order of the list. Number 0 is Id,
    // the first field written, although it stands at position 1 here. Two fields have the numbers
    // 0 and 1, so 2 gives null and callers must check for it.
    EXPECT_EQ(customers.fieldByNumber(0)->name, CString(u"Id"));
    EXPECT_EQ(customers.fieldByNumber(2), nullptr);
    ASSERT_EQ(customers.indexes.size(), 1u);
    EXPECT_EQ(customers.indexes[0].keyFields, std::vector<uint16_t>{0});
    EXPECT_EQ(customers.indexes[0].firstText, CString(u"by id"));
    const LegacyTable& orders = database.tables[1];
    EXPECT_EQ(orders.indexes[0].expression, CString(u"Amount > 0"));
    EXPECT_TRUE(orders.indexes[0].keyFields.empty());
    // Driver records go to the tables of their library in turn.
    EXPECT_EQ(customers.sqlText(), CString());
    EXPECT_EQ(orders.sqlText(), CString(u"SELECT * FROM Orders"));

    // Both tables name the same server: one logon, holding the block.
    ASSERT_EQ(database.logons.size(), 1u);
    // A logon key is a position in the logons list, so key 0 leads to logons[0], whose contents
    // are checked next.
    EXPECT_EQ(customers.logonKey, 0);
    EXPECT_EQ(orders.logonKey, 0);
    EXPECT_EQ(database.logons[0].server.userId, CString(u"clerk"));
    ASSERT_TRUE(database.logons[0].block.has_value());
    const std::string text(database.logons[0].block->data.begin(), database.logons[0].block->data.end());
    // The explicit length takes in the closing zero byte: the text has 21 characters and the block
    // keeps 22 bytes. Without the length, std::string would stop before the zero and the
    // comparison would fail.
    EXPECT_EQ(text, std::string("DSN=Sales;PWD=hunter2", 22));

    ASSERT_EQ(database.links.size(), 1u);
    const PreQETableLink& link = database.links[0];
    EXPECT_EQ(link.fromTable, CString(u"dbo.Orders"));
    EXPECT_EQ(link.toTable, CString(u"dbo.Customers"));
    EXPECT_EQ(link.fromFields, std::vector<CString>{CString(u"CustomerId")});
    EXPECT_EQ(link.joinKind, 1);
    EXPECT_EQ(link.linkKind, 9);
    EXPECT_EQ(link.keyFields, std::vector<uint16_t>{0});
}

// The start of a definition of revision `letter` with one table whose
// logon record is `logon`, up to its field count.
ItemWriter olderTable(char letter, uint16_t tableCountLength, const Bytes& logon)
{
    // Items are written in the order in which the reader looks for them. The caller goes on with
    // what its revision needs, starting with the dictionary text where there is one, and then the
    // field, index and link counts.
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, static_cast<uint8_t>(letter)});
    // The record of database texts exists from revision 'S' on. The plain comparison works because
    // the capital letters follow each other in the character set.
    if (letter >= 'S')
        out.words(LegacyTags::DatabaseTexts, {0, 0, 0, 0, 0, 0});
    // The table count is 2 bytes wide for revisions A and B and 4 bytes for the later ones. Both
    // forms hold a 1 with its low byte first.
    out.item(LegacyTags::TableCount, tableCountLength == 2 ? Bytes{1, 0} : Bytes{1, 0, 0, 0});
    out.text(LegacyTags::TableLibrary, "QDBXBSE.DLL");
    out.text(LegacyTags::TableLocation, "orders.dbf");
    out.text(LegacyTags::TableStoredText, "");
    out.text(LegacyTags::TableAlias, "orders");
    // The logon record is passed as raw bytes because its length depends on the revision: one word
    // for A and B, four for K, and six for N and T.
    out.item(LegacyTags::Logon, logon);
    return out;
}

TEST_F(LegacyDatabaseReading, RevisionBReadsShortLogonRecordsAndItsLinkCount)
{
    // The only word of this short record lands in secondWord. The kind is not in the stream at
    // all, so the 1 expected below is the value a table has when the record gives none.
    ItemWriter out = olderTable('B', 2, ItemWriter::wordBytes({42}));
    out.words(LegacyTags::FieldCount, {0});
    out.words(LegacyTags::IndexCount, {0});
    out.words(LegacyTags::LinkCount, {0});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.tables.size(), 1u);
    EXPECT_EQ(database.tables[0].kind, 1);
    EXPECT_EQ(database.tables[0].secondWord, 42);
    // A key of -1 marks a table without a logon. The record names no server, so nothing is added
    // to the logons list either.
    EXPECT_EQ(database.tables[0].logonKey, -1);
    EXPECT_TRUE(database.logons.empty());
}

TEST_F(LegacyDatabaseReading, RevisionAReadsNoLinksWhateverTheCountSays)
{
    ItemWriter out = olderTable('A', 2, ItemWriter::wordBytes({0}));
    out.words(LegacyTags::FieldCount, {0});
    out.words(LegacyTags::IndexCount, {0});
    // No link records follow this count. A reader that believed the 5 would go looking for them
    // and could not give an empty list with a good status.
    out.words(LegacyTags::LinkCount, {5});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    EXPECT_TRUE(database.links.empty());
}

TEST_F(LegacyDatabaseReading, RevisionKTablesShareALogonOnlyWithTheSameServerTexts)
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'K'});
    // The two words form one 32-bit number, low word first, so {3, 0} is a count of 3.
    out.words(LegacyTags::TableCount, {3, 0});
    for (const char* user : {"ann", "ann", "bob"}) {
        out.text(LegacyTags::TableLibrary, "QDSORA7.DLL");
        out.text(LegacyTags::TableLocation, "");
        out.text(LegacyTags::TableStoredText, "");
        out.text(LegacyTags::TableAlias, "t");
        // The fourth word is 1, which announces that the server texts follow. In the streams where
        // it is 0, the server texts are left out.
        out.words(LegacyTags::Logon, {1, 0, 0, 1});
        out.text(LegacyTags::ServerType, "Oracle Server").text(LegacyTags::ServerName, "orcl");
        out.text(LegacyTags::DatabaseName, "").text(LegacyTags::UserId, user);
        out.words(LegacyTags::FieldCount, {0});
        out.words(LegacyTags::IndexCount, {0});
    }
    out.words(LegacyTags::LinkCount, {0});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.tables.size(), 3u);
    // Only the user differs between the tables. The first "ann" adds logon 0, the second finds it
    // again, and "bob" adds logon 1, so three tables end with two logons.
    EXPECT_EQ(database.tables[0].logonKey, 0);
    EXPECT_EQ(database.tables[1].logonKey, 0);
    EXPECT_EQ(database.tables[2].logonKey, 1);
    EXPECT_EQ(database.logons.size(), 2u);
}

TEST_F(LegacyDatabaseReading, FieldAndIndexRecordsFollowTheirLayouts)
{
    ItemWriter out = olderTable('T', 4, ItemWriter::wordBytes({1, 0, 0, 0, 0, 0}));
    // This revision expects a dictionary text before the field count even when it is empty, so it
    // has to be written although the table has no use for it.
    out.text(LegacyTags::TableDictionary, "");
    out.words(LegacyTags::FieldCount, {1});
    out.text(LegacyTags::FieldName, "Code");
    // The sixth word is the native type, 77. The first two come back changed: type 255 reads as
    // 11, and length 9 as 20, which is 2 × (9 + 1).
    out.words(LegacyTags::Field, {255, 9, 0, 0, 0, 77, 0, 0, 0});
    out.text(LegacyTags::FieldTextA, "dropped");
    out.text(LegacyTags::FieldDescription, "the code");
    out.words(LegacyTags::IndexCount, {1});
    // The values are chosen so that a shifted layout shows: 4 is the number, and the last three
    // words 2, 3 and 5 are kind, firstWord and secondWord. The 9 of expressionWord comes from its
    // own item after the expression.
    out.words(LegacyTags::Index, {4, 0, 1, 0, 2, 3, 5});
    out.text(LegacyTags::IndexExpression, "{orders.Code}");
    out.words(LegacyTags::IndexExpressionWord, {9});
    out.text(LegacyTags::IndexSecondText, "second");
    out.words(LegacyTags::LinkCount, {0});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.tables.size(), 1u);
    // With at(), an empty field list throws and fails the test, where plain indexing would be
    // undefined behaviour. The size of this list is not asserted first.
    const LegacyField& field = database.tables[0].fields.at(0);
    EXPECT_EQ(field.valueType, 11);
    EXPECT_EQ(field.length, 20);
    EXPECT_EQ(field.nativeType, 77);
    EXPECT_EQ(field.description, CString(u"the code"));
    const LegacyIndex& index = database.tables[0].indexes.at(0);
    EXPECT_EQ(index.number, 4);
    EXPECT_EQ(index.expression, CString(u"{orders.Code}"));
    EXPECT_EQ(index.expressionWord, 9);
    EXPECT_EQ(index.kind, 2);
    EXPECT_EQ(index.firstWord, 3);
    EXPECT_EQ(index.secondWord, 5);
    EXPECT_EQ(index.secondText, CString(u"second"));
}

TEST_F(LegacyDatabaseReading, RevisionNTakesAShortLinkRecord)
{
    ItemWriter out = olderTable('N', 4, ItemWriter::wordBytes({1, 0, 0, 0, 0, 0}));
    out.words(LegacyTags::FieldCount, {0});
    out.words(LegacyTags::IndexCount, {0});
    out.words(LegacyTags::LinkCount, {1});
    out.text(LegacyTags::LinkTable, "orders");
    out.words(LegacyTags::LinkFieldCount, {1});
    out.text(LegacyTags::LinkField, "Id");
    out.text(LegacyTags::LinkTable, "lines");
    // Three words are the whole record in this revision. The first, 2, is the index number. The
    // linkKind expected below is 3, which is none of the three words, so the reader sets it itself
    // and the 9 does not come through.
    out.words(LegacyTags::Link, {2, 1, 9});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.links.size(), 1u);
    EXPECT_EQ(database.links[0].indexNumber, 2);
    EXPECT_EQ(database.links[0].linkKind, 3);
    // The stream holds no key fields for this link, so the list stays empty.
    EXPECT_TRUE(database.links[0].keyFields.empty());
}

TEST_F(LegacyDatabaseReading, AShortOptionsRecordKeepsTheDefaultsItDoesNotCover)
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'D'});
    out.words(LegacyTags::TableCount, {0, 0});
    out.words(LegacyTags::LinkCount, {0});
    // The record ends after five words. Its 2 is the fourth word and becomes the date-time option.
    // It has a single 1, yet three options below read as 1, so at least two of them keep defaults;
    // filling a short record up with zeros would break that.
    out.words(LegacyTags::Options, {0, 0, 0, 2, 1});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    EXPECT_EQ(database.options.indexSpeed(), 0);
    EXPECT_EQ(database.options.convertDateTime(), 2);
    EXPECT_EQ(database.options.convertNullToDefault(), 1);
    EXPECT_EQ(database.options.caseSensitiveSqlData(), 1);
    EXPECT_EQ(database.options.browseDistinct(), 1);
}

TEST_F(LegacyDatabaseReading, OtherVersionsReadNoTables)
{
    // The first header has a letter after 'T', the second an otherwise good letter with another
    // number at byte 4. Both count as unknown versions, and both end with Ok and not with a
    // failure.
    for (const Bytes& header : {Bytes{0, 0, 1, 0, 0, 0, 'U'}, Bytes{0, 0, 1, 0, 1, 0, 'T'}}) {
        ItemWriter out = olderTable('T', 4, ItemWriter::wordBytes({1, 0, 0, 0, 0, 0}));
        ItemWriter stream;
        stream.item(LegacyTags::Header, header);
        // The 11 bytes skipped when the tables are added are the other stream's own header item: 4
        // bytes of tag and length, then its 7 bytes of data. Leaving them in would put a second,
        // readable header behind the unknown one.
        Bytes bytes = stream.bytes();
        // The tables written after the header are passed over.
        bytes.insert(bytes.end(), out.bytes().begin() + 11, out.bytes().end());
        PreQEDatabase database;
        EXPECT_EQ(readStream(bytes, database), Status::Ok);
        EXPECT_TRUE(database.tables.empty());
    }
}

TEST_F(LegacyDatabaseReading, AQueryBasedDefinitionGivesItsQueryFile)
{
    // The record is all zeros except for the path at offset 164, so the path is ended by the zero
    // that follows it.
    Bytes reference(684, 0);
    const std::string path = "/reports/sales.qry";
    std::copy(path.begin(), path.end(), reference.begin() + 164);
    ItemWriter out;
    out.item(LegacyTags::Header, {1, 0, 1, 0, 0, 0, 'T'});
    out.item(0x2030, reference);
    PreQEDatabase database;
    // A query file that is missing and has no copy saved in the report.
    ASSERT_EQ(readStream(out.bytes(), database), Status::NotSupported);
    // The flag and the path stay in the database although the read ended with a failure, so a
    // caller can still tell which query file was asked for.
    EXPECT_EQ(database.queryBased, 1);
    EXPECT_EQ(database.queryFileFlag, 1);
    EXPECT_EQ(database.queryFilePath, CString(u"/reports/sales.qry"));
}

TEST_F(LegacyDatabaseReading, DamagedStreamsEndWithAStatus)
{
    const Bytes whole = write(salesDefinition());
    // Cut at every length: a status each time, nothing read past the cut.
    for (size_t length = 0; length < whole.size(); ++length) {
        PreQEDatabase database;
        // The copy is made as short as the cut and the block is allocated to fit it, so a read
        // past the cut leaves the allocation, where a memory checker can notice it. The cast is
        // there because iterator offsets are signed.
        const uint32_t status = readStream(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)), database);
        EXPECT_TRUE(status == Status::NotSupported || status == Status::InvalidTlvRecord || status == Status::Ok)
            << "cut at " << length << ": " << status;
        // TearDown runs once, after the whole test. Clearing here keeps each read from starting
        // with the error of the one before.
        ClearCurrentError();
    }
    // Every byte changed in turn: a status or a reading, never damage.
    for (size_t position = 0; position < whole.size(); ++position) {
        Bytes changed = whole;
        // Flipping all eight bits guarantees that the byte really changes, 0x00 to 0xFF or 0x01 to
        // 0xFE for example. Each round starts from a fresh copy, so exactly one byte differs.
        changed[position] ^= 0xFF;
        PreQEDatabase database;
        const uint32_t status = readStream(changed, database);
        EXPECT_TRUE(status == Status::NotSupported || status == Status::InvalidTlvRecord || status == Status::Ok)
            << "byte " << position << ": " << status;
        ClearCurrentError();
    }
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t status;
    };
    // The stream stops after the count of 2000, with no tables behind it: the refusal has to come
    // from the count itself, before any table is read.
    ItemWriter tooManyTables;
    tooManyTables.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'T'});
    tooManyTables.words(LegacyTags::DatabaseTexts, {0, 0, 0, 0, 0, 0});
    tooManyTables.words(LegacyTags::TableCount, {2000, 0});
    // The stream ends right after the library name, because the name alone settles the outcome.
    // The warning that goes with it is checked in ACubeScriptTableIsAWarningToTheHost.
    ItemWriter essbase;
    essbase.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'T'});
    essbase.words(LegacyTags::DatabaseTexts, {0, 0, 0, 0, 0, 0});
    essbase.words(LegacyTags::TableCount, {1, 0});
    essbase.text(LegacyTags::TableLibrary, "qdoesbse.dll");
    // An item without a single byte is not the same as an empty text. olderTable writes empty
    // texts with text() and they read well, while this item fails.
    ItemWriter emptyText;
    emptyText.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'T'});
    emptyText.words(LegacyTags::DatabaseTexts, {0, 0, 0, 0, 0, 0});
    emptyText.words(LegacyTags::TableCount, {1, 0});
    emptyText.item(LegacyTags::TableLibrary, {});
    // An item starts with its tag, and its length is in bytes 2 and 3. Setting both to 0xFF claims
    // 65535 bytes of data, far more than the stream has left.
    Bytes badHeader = whole;
    badHeader[2] = 0xFF;
    badHeader[3] = 0xFF;
    const Case cases[] = {
        {"no header", Bytes{}, Status::NotSupported},
        {"table count over the limit", tooManyTables.bytes(), Status::InvalidTlvRecord},
        {"a cube report", essbase.bytes(), Status::NotSupported},
        {"an empty text", emptyText.bytes(), Status::NotSupported},
        {"an item longer than any", badHeader, Status::InvalidTlvRecord},
    };
    for (const Case& c : cases) {
        PreQEDatabase database;
        EXPECT_EQ(readStream(c.bytes, database), c.status) << c.what;
        ClearCurrentError();
    }
}

TEST_F(LegacyDatabaseReading, TheItemLimitBoundsEverySearch)
{
    ItemWriter out;
    // The 100 fillers put the header at item 101. With a limit of 50 the search gives up before
    // reaching it, and that is reported as an invalid record.
    for (int filler = 0; filler < 100; ++filler)
        out.text(0x7000, "filler");
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'T'});
    LegacyDatabaseLimits limits;
    limits.maxItems = 50;
    PreQEDatabase database;
    EXPECT_EQ(readStream(out.bytes(), database, limits), Status::InvalidTlvRecord);
    PreQEDatabase unlimited;
    // The same stream under the default limits gets past the fillers to the header and then fails
    // because nothing follows it. The different status shows that the first read was stopped by
    // the limit.
    EXPECT_EQ(readStream(out.bytes(), unlimited), Status::NotSupported);
}

} // namespace

namespace {

TEST_F(LegacyDatabaseReading, ACubeScriptTableIsAWarningToTheHost)
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'D'});
    out.words(LegacyTags::TableCount, {1, 0});
    out.text(LegacyTags::TableLibrary, "qdoesbse.dll");
    std::vector<std::pair<uint32_t, CString>> told;
    LegacyReadHost host;
    // The lambda collects into told by reference, so told has to outlive the read. The steps of
    // readStream are repeated in this test because that helper has no way to pass a host.
    host.warn = [&](uint32_t code, const CString& detail) { told.emplace_back(code, detail); };
    uint8_t* block = nullptr;
    const Bytes& bytes = out.bytes();
    ASSERT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
    std::memcpy(block, bytes.data(), bytes.size());
    TLVDescriptor* descriptor = nullptr;
    ASSERT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
    PreQEDatabase database;
    EXPECT_EQ(ReadPreQEDatabase(*descriptor, database, LegacyDatabaseLimits::defaults(), &host),
        Status::NotSupported);
    // Closing and freeing come before the next ASSERT, which would leave the test early and leak
    // both if it failed first.
    EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
    FreeCountedBlock(block);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, Status::LegacyCubeScriptUnsupported);
    EXPECT_EQ(told[0].second, CString(u"qdoesbse.dll"));
    // The database keeps the same codes and details in the same order, so a caller that passes no
    // host can still find out why the read stopped.
    EXPECT_EQ(database.warnings, told);
    EXPECT_TRUE(database.tables.empty());
}

} // namespace

namespace {

TEST_F(LegacyDatabaseReading, AReadTableGivesTheDescriptorTheFileDriversTake)
{
    // The sixth word is 1 here, and a TableName item follows the dictionary text. The other 'T'
    // streams have 0 there and write no name.
    ItemWriter out = olderTable('T', 4, ItemWriter::wordBytes({1, 0, 0, 0, 0, 1}));
    out.text(LegacyTags::TableDictionary, "");
    out.text(LegacyTags::TableName, "ORDERS");
    out.words(LegacyTags::FieldCount, {1});
    out.text(LegacyTags::FieldName, "NAME");
    out.words(LegacyTags::Field, {255, 9, 0, 0, 0, 0, 0, 0, 0});
    out.words(LegacyTags::IndexCount, {0});
    out.words(LegacyTags::LinkCount, {0});
    PreQEDatabase database;
    ASSERT_EQ(readStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.tables.size(), 1u);
    CString text;
    ASSERT_EQ(DescribePreQETable(&database.tables[0], text), Status::Ok);
    // The text is the same as the one ATableDescriptorListsItsFields expects for a table built by
    // hand. Here 11 and 20 come from the stored 255 and 9, so this also pins the conversion on
    // which the drivers' text depends.
    EXPECT_EQ(text, CString(u"1;ORDERS;0;1;NAME;11;20;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"));
}

} // namespace

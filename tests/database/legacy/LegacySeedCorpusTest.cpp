// The seed corpus of the legacy_database_fuzz target is made by the test
// stream writer: this test checks that every committed seed is what the
// writer makes today, and with LUMORA_WRITE_LEGACY_SEEDS set it writes them
// again (after a change of the writer).
#include "tests/database/legacy/LegacyStreamWriter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace LegacyTestStreams;

// Covers both index forms and both driver kinds. Customers has a key list and a first text, with
// no SQL, so its driver record is kind 1. Orders has an index expression and SQL text, which gives
// kind 4. Both have a server with connection text, so `write` adds two connection blocks, numbered
// 0 and 1.
Definition salesOnOneServer()
{
    Definition definition;
    definition.firstEntryText = "saved query";
    const Server sales{"ODBC - Sales", "Sales", "salesdb", "clerk", "DSN=Sales;PWD=secret"};
    Table customers;
    customers.library = "QDSODBC.DLL";
    customers.alias = "Customers";
    customers.name = "dbo.Customers";
    customers.server = sales;
    customers.fields = {{"Id", 4, 4}, {"Name", 11, 20}};
    customers.indexes = {LegacyTestStreams::Index{0, {0}, "", 0, "by id"}};
    // Orders starts as a copy and so keeps the library, server and fields of Customers. Only the
    // alias, name, SQL and indexes are replaced below.
    Table orders = customers;
    orders.alias = "Orders";
    orders.name = "dbo.Orders";
    orders.sql = "SELECT * FROM Orders";
    orders.indexes = {LegacyTestStreams::Index{1, {}, "{Orders.Id}", 1, ""}};
    definition.tables = {customers, orders};
    definition.links = {Link{"dbo.Orders", {"Id"}, "dbo.Customers", 0, 0, 9, {0}}};
    return definition;
}

// None of these tables has a server, so the stream has no server texts and no connection blocks.
// Two of them share one location, the third has another, and the last has only a dictionary, with
// no location or fields.
Definition fileTablesInTwoPlaces()
{
    Definition definition;
    for (const auto& [name, location] : {std::pair{"orders.dbf", "/data/a.sqlite"},
             std::pair{"`Order Lines`", "/data/a.sqlite"}, std::pair{"Proc(GetParts)", "/data/b.sqlite"}}) {
        Table table;
        table.library = "QDBXBSE.DLL";
        table.location = location;
        table.alias = name;
        table.name = name;
        table.fields = {{"Id", 4, 4}};
        definition.tables.push_back(table);
    }
    Table btrieve;
    btrieve.library = "QDBBTRV.DLL";
    btrieve.name = "Parts";
    btrieve.alias = "Parts";
    btrieve.dictionary = "/data/dict";
    definition.tables.push_back(btrieve);
    // The first link has no keys: its ten key slots are all zero and its key count is 0. The
    // second has the single key 0, which only the count of 1 tells apart from an unused slot.
    definition.links = {Link{"orders.dbf", {"Id"}, "`Order Lines`", 0, 2, 4, {}},
        Link{"orders.dbf", {"Id"}, "Proc(GetParts)", 0, 1, 11, {0}}};
    return definition;
}

// Written item by item because `write` produces only the 'T' layout. The records are shorter here:
// the logon has four words instead of six and the index two instead of seven, and no table name,
// directory or file items are written.
Bytes olderRevision(char letter)
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, static_cast<uint8_t>(letter)});
    out.words(LegacyTags::TableCount, {2, 0});
    // Both tables have the same alias, library and server and differ only in the user, so the link
    // from EMP to EMP further down names two tables that its text cannot tell apart.
    for (const char* user : {"ann", "bob"}) {
        out.text(LegacyTags::TableLibrary, "QDSORA7.DLL");
        out.text(LegacyTags::TableLocation, "");
        out.text(LegacyTags::TableStoredText, "");
        out.text(LegacyTags::TableAlias, "EMP");
        out.words(LegacyTags::Logon, {1, 0, 0, 1});
        out.text(LegacyTags::ServerType, "Oracle Server").text(LegacyTags::ServerName, "orcl");
        out.text(LegacyTags::DatabaseName, "").text(LegacyTags::UserId, user);
        out.words(LegacyTags::FieldCount, {1});
        out.text(LegacyTags::FieldName, "CODE");
        out.words(LegacyTags::Field, {255, 9, 0, 0, 0, 0, 0, 0, 0});
        out.words(LegacyTags::IndexCount, {1});
        // Index number 0 with no keys, which is why an expression follows instead of a key list.
        out.words(LegacyTags::Index, {0, 0});
        out.text(LegacyTags::IndexExpression, "{EMP.CODE}");
        out.words(LegacyTags::IndexExpressionWord, {0});
    }
    out.words(LegacyTags::LinkCount, {1});
    out.text(LegacyTags::LinkTable, "EMP");
    out.words(LegacyTags::LinkFieldCount, {1});
    out.text(LegacyTags::LinkField, "CODE");
    out.text(LegacyTags::LinkTable, "EMP");
    out.words(LegacyTags::Link, {0, 0, 9});
    out.words(LegacyTags::Options, {0, 0, 0, 1, 0});
    return out.bytes();
}

// The reference has the full 684 bytes, so the path goes to offset 164 and the zero fill ends it.
// Neither a saved copy nor a driver record follows.
Bytes queryBased()
{
    Bytes reference(684, 0);
    const std::string path = "/reports/sales.qry";
    std::copy(path.begin(), path.end(), reference.begin() + 164);
    ItemWriter out;
    out.item(LegacyTags::Header, {1, 0, 1, 0, 0, 0, 'T'});
    out.item(0x2030, reference);
    return out.bytes();
}

// A stored procedure with parameters of the full and the oldest header,
// one of them with a value list holding a range.
Bytes storedProcedure()
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'T'});
    out.words(LegacyTags::DatabaseTexts, {0, 0, 0, 0, 0, 0});
    out.words(LegacyTags::TableCount, {1, 0});
    out.text(LegacyTags::TableLibrary, "QDSODBC.DLL");
    out.text(LegacyTags::TableLocation, "");
    out.text(LegacyTags::TableStoredText, "");
    out.text(LegacyTags::TableAlias, "GetSales");
    // The leading 2 is the table kind for which parameters follow the fields. The fourth word
    // announces the server texts and the last one the table name.
    out.words(LegacyTags::Logon, {2, 0, 0, 1, 0, 1});
    out.words(LegacyTags::LogonExtra, {0});
    out.text(LegacyTags::ServerType, "ODBC - Sales").text(LegacyTags::ServerName, "Sales");
    out.text(LegacyTags::DatabaseName, "").text(LegacyTags::UserId, "clerk");
    out.text(LegacyTags::TableDictionary, "");
    out.text(LegacyTags::TableName, "GetSales");
    out.words(LegacyTags::FieldCount, {0});
    out.words(LegacyTags::ParameterCount, {3});
    out.text(LegacyTags::ParameterName, "@small");
    // The oldest header has five words, the two below have nineteen. In all three the fifth word
    // equals the byte count of the value that follows: 2 for one word, 6 for the three words of
    // the day and 1 for the single letter.
    out.words(LegacyTags::ParameterHeader, {5, 5, 0, 0, 2});
    out.words(LegacyTags::ParameterValue, {0xfffd});
    out.text(LegacyTags::ParameterName, "@day");
    out.words(LegacyTags::ParameterHeader, {9, 6, 0, 0, 6, 9, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    out.words(LegacyTags::ParameterValue, {2004, 2, 29});
    out.text(LegacyTags::ParameterName, "@name");
    out.words(LegacyTags::ParameterHeader, {12, 10, 0, 0, 1, 11, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0});
    out.item(LegacyTags::ParameterValue, {'a'});
    // One list entry, a range from 'a' to 'm'. Each end is written as a length followed by its
    // bytes, start first, and the test below looks for 'm' as the end value.
    out.words(LegacyTags::ParameterValueCount, {1});
    out.words(LegacyTags::ParameterValueKind, {1});
    out.item(LegacyTags::ParameterRangeFlags, {3});
    out.words(LegacyTags::ParameterValueLength, {1});
    out.item(LegacyTags::ParameterValueBytes, {'a'});
    out.words(LegacyTags::ParameterValueLength, {1});
    out.item(LegacyTags::ParameterValueBytes, {'m'});
    out.words(LegacyTags::IndexCount, {0});
    out.words(LegacyTags::LinkCount, {0});
    out.text(LegacyTags::DriverLibrary, "QDSODBC.DLL");
    // Kind 4 goes with SQL text, and the test below expects this text back from the table's
    // `sqlText`.
    out.dword(LegacyTags::DriverKind, 4);
    out.text(LegacyTags::DriverData, "{call GetSales}");
    out.text(LegacyTags::Text, "first trailing");
    out.text(LegacyTags::Text, "second trailing");
    // The second pass repeats block number 0 and the library but leaves out the kind, data and
    // value. The test below still expects a single logon that has its block.
    for (int repeat = 0; repeat < 2; ++repeat) {
        out.dword(LegacyTags::BlockNumber, 0);
        out.text(LegacyTags::TableLibrary, "QDSODBC.DLL");
        if (repeat == 0) {
            out.dword(LegacyTags::BlockKind, 1);
            out.text(LegacyTags::BlockData, "DSN=Sales");
            out.dword(LegacyTags::BlockValue, 1);
        }
    }
    out.text(LegacyTags::Qualifier, "dbo");
    return out.bytes();
}

// A query-based definition whose query file is saved in the report.
Bytes queryWithSavedCopy()
{
    Bytes reference(684, 0);
    const std::string path = "/reports/missing.qry";
    std::copy(path.begin(), path.end(), reference.begin() + 164);
    ItemWriter out;
    out.item(LegacyTags::Header, {1, 0, 1, 0, 0, 0, 'T'});
    out.item(0x2030, reference);
    out.words(0x2031, {1, 2});
    // A stored stream: binary literals, a 1024-byte dictionary, then the end.
    out.item(LegacyTags::EmbeddedQueryFile, {0, 4, 0x01, 0x00, 0x00, 0x00, 0x00, 0xff, 0x03});
    out.text(LegacyTags::DriverLibrary, "QDSODBC.DLL");
    out.text(LegacyTags::Qualifier, "q");
    return out.bytes();
}

// The names are the file names in the corpus folder. After adding or changing an entry, the files
// must be written again, or the comparison below fails.
std::vector<std::pair<std::string, Bytes>> seeds()
{
    // Kept in a variable because two seeds use it: the whole stream and its first half, which
    // breaks off partway through the definition.
    const Bytes sales = write(salesOnOneServer());
    return {
        {"seed-sales-one-server", sales},
        {"seed-sales-cut-short", Bytes(sales.begin(), sales.begin() + static_cast<std::ptrdiff_t>(sales.size() / 2))},
        {"seed-file-tables-two-places", write(fileTablesInTwoPlaces())},
        {"seed-revision-k", olderRevision('K')},
        {"seed-revision-n", olderRevision('N')},
        {"seed-revision-b", olderRevision('B')},
        {"seed-query-based", queryBased()},
        {"seed-stored-procedure", storedProcedure()},
        {"seed-query-saved-copy", queryWithSavedCopy()},
        {"seed-empty", Bytes{}},
    };
}

TEST(LegacySeedCorpus, EverySeedIsWhatTheWriterMakes)
{
    const std::filesystem::path folder(LUMORA_LEGACY_CORPUS);
    // Only the presence of the variable counts, so even an empty value rewrites the files. The
    // comparison still runs afterwards and would catch a file that was not written completely.
    if (std::getenv("LUMORA_WRITE_LEGACY_SEEDS")) {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : seeds()) {
            std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    // The loop goes from the seeds to the files, so a file in the folder that no seed names is not
    // noticed.
    for (const auto& [name, bytes] : seeds()) {
        std::ifstream file(folder / name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        // The braces matter: with parentheses this line would declare a function instead of
        // reading the file.
        const Bytes stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(stored, bytes) << name;
    }
}

// The seeds reach the records they are for: the parameters, the tail and
// the connection blocks.
TEST(LegacySeedCorpus, TheStoredProcedureSeedReachesItsParametersAndTail)
{
    TestModule module;
    const Bytes bytes = storedProcedure();
    uint8_t* block = nullptr;
    ASSERT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
    // The block is a copy of its own, released only after the descriptor that reads from it has
    // been closed.
    std::memcpy(block, bytes.data(), bytes.size());
    TLVDescriptor* descriptor = nullptr;
    ASSERT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
    PreQEDatabase database;
    EXPECT_EQ(ReadPreQEDatabase(*descriptor, database), Status::Ok);
    EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
    FreeCountedBlock(block);
    ClearCurrentError();
    // The size checks stop the test, since the element accesses after them would be invalid on a
    // shorter list.
    ASSERT_EQ(database.tables.size(), 1u);
    const LegacyTable& table = database.tables[0];
    ASSERT_EQ(table.parameters.size(), 3u);
    EXPECT_EQ(table.parameters[2].values.at(0).endValue, (Bytes{'m'}));
    EXPECT_EQ(table.sqlText(), CString(u"{call GetSales}"));
    EXPECT_EQ(table.qualifier, CString(u"dbo"));
    EXPECT_EQ(database.entries[2].second, CString(u"second trailing"));
    ASSERT_EQ(database.logons.size(), 1u);
    ASSERT_TRUE(database.logons[0].block);
}

} // namespace

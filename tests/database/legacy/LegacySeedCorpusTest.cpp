// The seed corpus of the legacy_database_fuzz target is made by the test
// stream writer: this test checks that every committed seed is what the
// writer makes today, and with LUMORA_WRITE_LEGACY_SEEDS set it writes them
// again (after a change of the writer).
#include "tests/database/legacy/LegacyStreamWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace LegacyTestStreams;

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
    Table orders = customers;
    orders.alias = "Orders";
    orders.name = "dbo.Orders";
    orders.sql = "SELECT * FROM Orders";
    orders.indexes = {LegacyTestStreams::Index{1, {}, "{Orders.Id}", 1, ""}};
    definition.tables = {customers, orders};
    definition.links = {Link{"dbo.Orders", {"Id"}, "dbo.Customers", 0, 0, 9, {0}}};
    return definition;
}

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
    definition.links = {Link{"orders.dbf", {"Id"}, "`Order Lines`", 0, 2, 4, {}},
        Link{"orders.dbf", {"Id"}, "Proc(GetParts)", 0, 1, 11, {0}}};
    return definition;
}

Bytes olderRevision(char letter)
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, static_cast<uint8_t>(letter)});
    out.words(LegacyTags::TableCount, {2, 0});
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

std::vector<std::pair<std::string, Bytes>> seeds()
{
    const Bytes sales = write(salesOnOneServer());
    return {
        {"seed-sales-one-server", sales},
        {"seed-sales-cut-short", Bytes(sales.begin(), sales.begin() + static_cast<std::ptrdiff_t>(sales.size() / 2))},
        {"seed-file-tables-two-places", write(fileTablesInTwoPlaces())},
        {"seed-revision-k", olderRevision('K')},
        {"seed-revision-n", olderRevision('N')},
        {"seed-revision-b", olderRevision('B')},
        {"seed-query-based", queryBased()},
        {"seed-empty", Bytes{}},
    };
}

TEST(LegacySeedCorpus, EverySeedIsWhatTheWriterMakes)
{
    const std::filesystem::path folder(LUMORA_LEGACY_CORPUS);
    if (std::getenv("LUMORA_WRITE_LEGACY_SEEDS")) {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : seeds()) {
            std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    for (const auto& [name, bytes] : seeds()) {
        std::ifstream file(folder / name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const Bytes stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(stored, bytes) << name;
    }
}

} // namespace

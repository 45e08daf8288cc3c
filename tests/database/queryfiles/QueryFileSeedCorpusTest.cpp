// The seed corpus of the query_file_fuzz target is made by the test-side
// query file writer: this test checks that every committed seed is what the
// writer makes today, and with LUMORA_WRITE_QUERY_FILE_SEEDS set it writes
// them again (after a change of the writer).
#include "tests/database/queryfiles/QueryFileSample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace QueryFileWriting;

std::vector<uint8_t> sqlTextSeed()
{
    using namespace QueryFileTags;
    Writer file;
    file.header(1, 0, 'A', 1).table(1, 1, 0, 0, "", "Orders", "orders").field(1, 11, 20, "region");
    file.query(1, 0).queryTable(1, 1, 0);
    file.dictionary(0, 0, 0, 0, 0, 0, "Orders by region", "Main");
    file.text(SqlText, "SELECT * FROM orders WHERE region = {?Region}");
    file.logon({"SQLite", "", "sample.sqlite", ""});
    file.text(ResultColumnNames, "id\nregion");
    // The column id is listed twice here but once in the names above, so the seed holds a repeated
    // result column.
    file.resultColumns({{6, {8, "id"}}, {6, {8, "id"}}, {11, {20, "region"}}});
    file.prompt("Region", "Which region?", 11, true, textBytes("East"));
    return file.bytes();
}

// A file with almost nothing in it: a table without fields, a query without tables and a run of
// skipped items whose count is zero.
std::vector<uint8_t> boardSeed()
{
    using namespace QueryFileTags;
    Writer file;
    file.header(1, 1, 'A', 1).table(1, 0, 0, 0, "QDSORA7.DLL", "A", "T");
    file.query(0, 0).dictionary(0, 0, 0, 0, 0, 0, "q", "VISTABOARD").text(SqlText, "select 1");
    file.item(BoardPair, {}).text(0x7000, "paired").count(TrailingSkipped, 0);
    return file.bytes();
}

// Both loops of the test go through this list. The two sample seeds differ only in the minor
// version of the header, and the last seed has no bytes at all. A new entry fails the test until
// its file has been written.
std::vector<std::pair<std::string, std::vector<uint8_t>>> querySeeds()
{
    return {
        {"seed-extended-sample", sampleQueryFile().bytes()},
        {"seed-older-layout", sampleQueryFile(0).bytes()},
        {"seed-sql-text", sqlTextSeed()},
        {"seed-board", boardSeed()},
        {"seed-empty", {}},
    };
}

TEST(QueryFileSeedCorpus, EverySeedIsWhatTheWriterMakes)
{
    const std::filesystem::path folder(LUMORA_QUERY_FILE_CORPUS);
    // Only the presence of the variable counts, so an empty value also turns writing on. The check
    // below then reads back the files just written.
    if (std::getenv("LUMORA_WRITE_QUERY_FILE_SEEDS")) {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : querySeeds()) {
            std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    for (const auto& [name, bytes] : querySeeds()) {
        std::ifstream file(folder / name, std::ios::binary);
        // A missing seed ends the test here, while one that differs is noted and the loop goes on.
        ASSERT_TRUE(file) << name;
        // Stream buffer iterators take every byte, white space included. The braces keep the line
        // from being read as a function declaration.
        const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(stored, bytes) << name;
    }
}

} // namespace

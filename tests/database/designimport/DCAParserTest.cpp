// The data environment's binary cache file: its header, counts, records
// and the command a report asks for, and every short or damaged file
// refused.
#include "database/designimport/DCAParser.h"

#include "tests/database/designimport/DesignFixtureWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace designfixture;

namespace {

// Builds a cache with one case for each lookup rule: two commands named Command1 on different
// connections, and a Command3 whose connection does not exist. The damage test computes its
// offsets from the 16 letters of the default designer name.
Bytes sampleCache(const std::string& designer = "DataEnvironment1")
{
    CacheConnection first{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite", 1, 0};
    CacheConnection second{u"Connection2", u"Provider=MSDASQL;Data Source=sales", 0, 1};
    CacheCommand orders{u"Command1", u" \r\n\tSELECT * FROM orders", u"Connection1", 3, 1, 1, 2, 2};
    CacheCommand again{u"Command1", u"customers", u"Connection2"};
    CacheCommand lonely{u"Command3", u"products", u"Nowhere"};
    return cacheFile(designer, {first, second}, {orders, again, lonely});
}

TEST(CacheFile, ReadsItsConnectionsAndCommands)
{
    const Bytes bytes = sampleCache();
    DCAParser parser(bytes);
    // The lists and the lookup below have something to give only after a successful read().
    ASSERT_TRUE(parser.read(u"DataEnvironment1"));
    ASSERT_EQ(parser.connections().size(), 2u);
    EXPECT_EQ(parser.connections()[1].name, u"Connection2");
    EXPECT_EQ(parser.connections()[1].connectionString, u"Provider=MSDASQL;Data Source=sales");
    ASSERT_EQ(parser.commands().size(), 3u);
    // Reading keeps a command whose connection is unknown; only looking it up fails.
    EXPECT_EQ(parser.commands()[2].connectionName, u"Nowhere");

    DCACommandConnection found;
    ASSERT_TRUE(parser.findCommandConnection(u"DataEnvironment1", u"Command1", found));
    // The alias is the designer's name, an underscore and the command's name.
    EXPECT_EQ(found.tableAlias, u"DataEnvironment1_Command1");
    EXPECT_EQ(found.connectionString, u"Provider=SQLite;Data Source=sample.sqlite") << "the first command of the name";
    EXPECT_EQ(found.commandText, u"SELECT * FROM orders") << "without its leading white space";
    EXPECT_FALSE(parser.findCommandConnection(u"DataEnvironment1", u"Command3", found)) << "no such connection";
    EXPECT_FALSE(parser.findCommandConnection(u"DataEnvironment1", u"command1", found)) << "case counts";
}

TEST(CacheFile, ReadsEachKindOfTypedValue)
{
    // Only the type byte differs between the rounds. The command count shows that the records
    // after such a value are still found, which a wrongly measured value would prevent.
    for (const uint8_t type : {uint8_t(0), uint8_t(2), uint8_t(7), uint8_t(10), uint8_t(3)}) {
        const Bytes bytes = cacheFile("Env", {{u"C", u"x"}}, {{u"Cmd", u"t", u"C"}}, type);
        DCAParser parser(bytes);
        EXPECT_TRUE(parser.read(u"Env")) << int(type);
        EXPECT_EQ(parser.commands().size(), 1u) << int(type);
    }
}

TEST(CacheFile, ReadsLongDesignerNamesFromTheirSixteenBitCounts)
{
    // 300 does not fit in one byte, which forces the long form of the count.
    const std::string name(300, 'D');
    const Bytes bytes = cacheFile(name, {}, {});
    // The count of a name of 300 characters: FF, then 300 in 16 bits.
    ASSERT_GT(bytes.size(), 125u);
    // 300 is 0x012C, stored low byte first: 2C, then 01. The count begins at byte 122 of the file.
    EXPECT_EQ((Bytes{bytes[122], bytes[123], bytes[124]}), (Bytes{0xFF, 0x2C, 0x01}));
    DCAParser parser(bytes);
    ASSERT_TRUE(parser.read(CString::FromUtf8(name)));
    uint32_t count = 0;
    // Starts at the count and keeps all that follows, so readCount() has to stop after its three
    // bytes.
    Bytes counted(bytes.begin() + 122, bytes.end());
    DCAParser fromCount(counted);
    ASSERT_TRUE(fromCount.readCount(count));
    EXPECT_EQ(count, 300u);
    // A byte below FF is the count itself: C8 is 200.
    const Bytes single = {0xC8};
    DCAParser oneByte(single);
    ASSERT_TRUE(oneByte.readCount(count));
    EXPECT_EQ(count, 200u);
    // FF announces two more bytes, but only one follows.
    const Bytes cut = {0xFF, 0x2C};
    DCAParser shortCount(cut);
    EXPECT_FALSE(shortCount.readCount(count));
    // The same 200 through a whole file, where the short form of the count is used.
    EXPECT_TRUE(DCAParser(cacheFile(std::string(200, 'x'), {}, {})).read(CString(std::u16string(200, u'x'))));
}

TEST(CacheFile, RefusesAnotherDesignerOrAWrongFixedValue)
{
    const Bytes bytes = sampleCache();
    EXPECT_FALSE(DCAParser(bytes).read(u"dataenvironment1")) << "differs only in case";
    EXPECT_FALSE(DCAParser(bytes).read(u"DataEnvironment"));
    struct Damage {
        size_t at;
        uint8_t value;
    };
    // The signature, the designer text's count and a letter of it, the
    // list mark, the list number and its version.
    const size_t afterName = 122 + 1 + 16 + 1;
    // One count byte and the 26 letters it announces: 167.
    const size_t afterText = afterName + 1 + 26;
    const size_t mark = afterText + 1 + 4;
    // Each round changes one byte of a file that otherwise reads well, so the refusal comes from
    // that byte. At afterName, for example, the count becomes 25 where 26 letters follow.
    for (const Damage& damage : {Damage{24, 0xFE}, Damage{25, 0xCD}, Damage{afterName, 25},
             Damage{afterName + 1, 'd'}, Damage{mark, 0x4D}, Damage{mark + 2 + 22, 0x20},
             Damage{mark + 2 + 22 + 4 + 56, 5}}) {
        Bytes damaged = bytes;
        damaged[damage.at] = damage.value;
        EXPECT_FALSE(DCAParser(damaged).read(u"DataEnvironment1")) << damage.at;
    }
}

TEST(CacheFile, RefusesEveryFileCutShort)
{
    const Bytes bytes = sampleCache();
    // Runs from the empty file to the one that lacks just its last byte. The whole file is left
    // out because it is valid.
    for (size_t size = 0; size < bytes.size(); ++size) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        // ASSERT stops at the first size that is wrongly accepted, instead of reporting hundreds
        // of them.
        ASSERT_FALSE(DCAParser(cut).read(u"DataEnvironment1")) << size;
    }
}

TEST(CacheFile, RefusesCountsAndLengthsPastTheFile)
{
    Bytes bytes = cacheFile("Env", {}, {});
    // The connection count, the last but one word of the file.
    const size_t connections = bytes.size() - 8;
    // A count of 1 already asks for a record that the four bytes left cannot hold. The other two
    // are the largest signed and unsigned 32-bit values, with which a 32-bit size calculation
    // would overflow.
    for (const uint32_t count : {1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Bytes damaged = bytes;
        // Writes the count low byte first: 0x7FFFFFFF becomes FF FF FF 7F.
        for (int shift = 0; shift < 4; ++shift)
            damaged[connections + static_cast<size_t>(shift)] = static_cast<uint8_t>(count >> (8 * shift));
        EXPECT_FALSE(DCAParser(damaged).read(u"Env")) << count;
    }
    // A string whose length runs past the file.
    Bytes withConnection = cacheFile("Env", {{u"C", u"x"}}, {});
    // Counts back from the end: the last count, two parts of 24 bytes, then two strings of one
    // 16-bit letter with their lengths, 64 bytes in all.
    const size_t nameLength = withConnection.size() - 4 - (4 + 20) - (4 + 20) - (4 + 2) - (4 + 2);
    // The fourth byte is the highest of the length, so 0x40 there adds 0x40000000, over a billion.
    withConnection[nameLength + 3] = 0x40;
    EXPECT_FALSE(DCAParser(withConnection).read(u"Env"));
}

} // namespace

// The record tree printer on archives written by the engine's own record
// archive: nesting read through the scrambling of every record around it,
// contents that are not wholly records shown as data, and the record
// archive limits on depth, body size and the records listed.
#include "tools/lumora/listings/RecordTreePrinter.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/records/RecordArchiveLimits.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/tools/lumora/ArchiveStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Sets the record archive limits for one scope.
class LimitsInForce {
public:
    // SetRecordArchiveLimits hands back the limits it replaces, and they are kept so that the
    // destructor can put them back. Scopes nest: an inner object restores what the outer one had
    // set.
    explicit LimitsInForce(const RecordArchiveLimits& limits) : m_previous(SetRecordArchiveLimits(limits)) {}
    // Runs on an early return from a failed ASSERT too, so lowered limits do not reach the tests
    // that follow.
    ~LimitsInForce() { SetRecordArchiveLimits(m_previous); }
    // A copy would put the same limits back a second time when it is destroyed, perhaps over
    // limits set in between.
    LimitsInForce(const LimitsInForce&) = delete;
    LimitsInForce& operator=(const LimitsInForce&) = delete;

private:
    RecordArchiveLimits m_previous;
};

// What one load and print gave. The tree stays empty unless the status is Ok, so a test checks the
// status before it compares the tree.
struct Printed {
    uint32_t status = Status::Ok;
    RecordTreeDamage damage;
    std::string tree;
};

// Loads the stream and prints it with the default number of data bytes shown. The damage is handed
// to the load whatever comes of it, so a test of a failing stream can read it beside the status.
Printed print(const Bytes& stream)
{
    Printed printed;
    RecordTreePrinter printer;
    printed.status = printer.load(stream.data(), stream.size(), printed.damage);
    if (printed.status == Status::Ok) {
        std::ostringstream out;
        printer.print(out);
        printed.tree = out.str();
    }
    return printed;
}

// `levels` records of tag 9 nested in each other around one byte.
Bytes nested(int levels)
{
    // Each level adds six bytes: one of flags, one of tag and four of length. So nested(5) gives 5
    // * 6 + 1 = 31 bytes, and the outermost length is 25. An ASSERT in here leaves only the
    // lambda, not the test that called it.
    return plainArchive([levels](CSRecordArchive& archive) {
        for (int i = 0; i < levels; ++i)
            ASSERT_EQ(archive.beginRecord(9, PlainVersion, 4), Status::Ok);
        ASSERT_EQ(archive.writeByte(0xFF), Status::Ok);
        for (int i = 0; i < levels; ++i)
            ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
}

// The module is a member, so it is made before each test's body and is gone after it.
class RecordTreePrinterTest : public ::testing::Test {
protected:
    TestModule m_module;
};

TEST_F(RecordTreePrinterTest, ScrambledRecordsAreReadThroughTheScramblingOfEveryRecordAroundThem)
{
    // Tags whose low bytes differ, so that a level read with the wrong
    // scrambling decodes another header or none.
    const Bytes stream = plainArchive(
        [](CSRecordArchive& archive) {
            // Version PlainVersion + 1 differs from the one the archive takes as its default, so
            // it is written out and printed as 0x301. The records inside it use PlainVersion and
            // print as "default".
            ASSERT_EQ(archive.beginRecord(0x1A5, PlainVersion + 1, 4), Status::Ok);
            ASSERT_EQ(archive.beginRecord(0x33, PlainVersion, 2), Status::Ok);
            ASSERT_EQ(archive.beginRecord(0x7E, PlainVersion, 1), Status::Ok);
            ASSERT_EQ(archive.writeDword(0xFFFFFFFF), Status::Ok);
            // This closes tag 0x7E and the next call closes 0x33, so the record of tag 0x2C0 that
            // follows is a sibling of 0x33 inside 0x1A5.
            ASSERT_EQ(archive.endRecord(), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
            ASSERT_EQ(archive.beginRecord(0x2C0, PlainVersion, 0), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        },
        true);
    const Printed printed = print(stream);
    ASSERT_EQ(printed.status, Status::Ok);
    // The lengths add up from the inside: tag 126 takes 3 bytes of header and 4 of data, the 7 of
    // tag 51; with its own 4-byte header that makes 11, and the empty tag 704 adds 2, giving 13.
    // In the flags 0xC0, 0x80 and 0x40 stand for lengths of four, two and one bytes, 0x20 for a
    // written version and 0x08 for scrambling.
    EXPECT_EQ(printed.tree, "  tag 421 version 0x301 length 13 flags 0xE8\n"
                            "    tag 51 version default length 7 flags 0x88\n"
                            "      tag 126 version default length 4 flags 0x48 data 4 bytes\n"
                            "        0000  FF FF FF FF\n"
                            "    tag 704 version default length 0 flags 0x08\n");
}

TEST_F(RecordTreePrinterTest, ContentThatIsNotWhollyRecordsIsShownAsData)
{
    struct Case {
        const char* name;
        // The first case reads as 40 05 01 AA, a record of tag 5 with one byte, then 00 06, an
        // empty record of tag 6. Without the last 06 a single 00 is left over, and then the whole
        // content is shown as data, the good record included. In the cut header, C0 asks for four
        // length bytes where one is left.
        Bytes content;
        const char* tree;
    };
    // Each content is the stored content of one record of tag 1 and a
    // one-byte length.
    const Case cases[] = {
        {"two records filling it", {0x40, 0x05, 0x01, 0xAA, 0x00, 0x06},
            "  tag 1 version default length 6 flags 0x40\n"
            "    tag 5 version default length 1 flags 0x40 data 1 bytes\n"
            "      0000  AA\n"
            "    tag 6 version default length 0 flags 0x00\n"},
        {"a record running past it", {0x40, 0x05, 0x03, 0xAA, 0x00},
            "  tag 1 version default length 5 flags 0x40 data 5 bytes\n"
            "    0000  40 05 03 AA 00\n"},
        {"a stray byte after the records", {0x40, 0x05, 0x01, 0xAA, 0x00},
            "  tag 1 version default length 5 flags 0x40 data 5 bytes\n"
            "    0000  40 05 01 AA 00\n"},
        {"a header cut in its length", {0x00, 0x06, 0xC0, 0x05, 0x00},
            "  tag 1 version default length 5 flags 0x40 data 5 bytes\n"
            "    0000  00 06 C0 05 00\n"},
        {"a long tag", {0x04, 0x00, 0x12, 0x34}, "  tag 1 version default length 4 flags 0x40\n"
                                                 "    tag 4660 version default length 0 flags 0x04\n"},
        // Two words of zero and 0x80, as a field list holds them: they would
        // read as records of tag 0 and 128 without a length.
        {"bare tag words only", {0x00, 0x00, 0x00, 0x80},
            "  tag 1 version default length 4 flags 0x40 data 4 bytes\n"
            "    0000  00 00 00 80\n"},
        {"a flag word whose second byte is set", {0x04, 0x51, 0x12, 0x34},
            "  tag 1 version default length 4 flags 0x40 data 4 bytes\n"
            "    0000  04 51 12 34\n"},
        {"a flag word before a short tag", {0x04, 0x00, 0x01, 0x23},
            "  tag 1 version default length 4 flags 0x40 data 4 bytes\n"
            "    0000  04 00 01 23\n"},
        {"a record of another string form", {0x50, 0x05, 0x01, 0xAA},
            "  tag 1 version default length 4 flags 0x40 data 4 bytes\n"
            "    0000  50 05 01 AA\n"},
        {"a scrambled record in an archive that scrambles none", {0x48, 0x05, 0x01, 0xAA},
            "  tag 1 version default length 4 flags 0x40 data 4 bytes\n"
            "    0000  48 05 01 AA\n"},
        {"more than 16 bytes",
            {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20},
            "  tag 1 version default length 17 flags 0x40 data 17 bytes\n"
            "    0000  10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n"
            "    0010  20\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The flags 0x40 give the outer record a one-byte length, so a content may have at most
        // 255 bytes; the longest here has 17.
        Bytes stream = {0x40, 0x01, static_cast<uint8_t>(test.content.size())};
        stream.insert(stream.end(), test.content.begin(), test.content.end());
        const Printed printed = print(stream);
        // Content that cannot be read as records is no damage while the record around it is whole:
        // the load still succeeds and only the display changes.
        ASSERT_EQ(printed.status, Status::Ok);
        EXPECT_EQ(printed.tree, test.tree);
    }
}

// The tree below the header record's line.
std::string bodyTree(const std::string& tree)
{
    // A text without a line end gives an empty result, and so does one that ends right after its
    // first line.
    const size_t lineEnd = tree.find('\n');
    return lineEnd == std::string::npos ? std::string() : tree.substr(lineEnd + 1);
}

TEST_F(RecordTreePrinterTest, AReportFileShowsItsRecordsApartFromTheFieldsAroundThem)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        void (*write)(CSRecordArchive& archive);
        const char* tree;
    };
    // Every record of a report file carries its version, a 4-byte length
    // and the flags 0x18, and is shown unscrambled.
    const Case cases[] = {
        {"fields of zeros",
            [](CSRecordArchive& archive) {
                // The ten zero-like bytes are three fields of 4, 4 and 2 bytes. Read as bare tag
                // words they could pass for records without lengths, but they must come out as
                // data.
                ASSERT_EQ(archive.beginRecord(102, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.writeDword(0), Status::Ok);
                ASSERT_EQ(archive.writeDword(0x80), Status::Ok);
                ASSERT_EQ(archive.writeWord(0), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            "  tag 102 version 0x300 length 10 flags 0xF8 data 10 bytes\n"
            "    0000  00 00 00 00 00 00 00 80 00 00\n"},
        {"a record, then fields",
            [](CSRecordArchive& archive) {
                // The inner record takes 8 bytes of header (flags and tag 2, version 2, length 4)
                // and 2 of data; the field after it adds 2, hence the length 12. Records at the
                // front are listed even though fields follow them, and the fields get a data line
                // of their own.
                ASSERT_EQ(archive.beginRecord(120, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.beginRecord(113, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.writeWord(0x0102), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                ASSERT_EQ(archive.writeWord(0), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            "  tag 120 version 0x300 length 12 flags 0xF8\n"
            "    tag 113 version 0x300 length 2 flags 0xF8 data 2 bytes\n"
            "      0000  01 02\n"
            "    data 2 bytes\n"
            "      0000  00 00\n"},
        {"fields, then a record, then fields",
            [](CSRecordArchive& archive) {
                // The content opens with a field, so the record of tag 0 at offset 2 is not picked
                // out: its header, F8 00 03 00 00 00 00 04, shows up in the dump. The 16 bytes are
                // 2 + 8 + 4 + 2.
                ASSERT_EQ(archive.beginRecord(100, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.writeWord(5), Status::Ok);
                ASSERT_EQ(archive.beginRecord(0, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.writeLong(7), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                ASSERT_EQ(archive.writeWord(1), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            "  tag 100 version 0x300 length 16 flags 0xF8 data 16 bytes\n"
            "    0000  00 05 F8 00 03 00 00 00 00 04 00 00 00 07 00 01\n"},
        {"records alone, one of them empty",
            [](CSRecordArchive& archive) {
                ASSERT_EQ(archive.beginRecord(111, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.beginRecord(110, PlainVersion, 4), Status::Ok);
                ASSERT_EQ(archive.writeByte(0x2A), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                // A record begun with a length size of 0 has no length field: its header is 4
                // bytes, and its flags are 0x38 without the 0xC0 bits. With the 8 + 1 bytes of tag
                // 110 the outer length is 13.
                ASSERT_EQ(archive.beginRecord(2, PlainVersion, 0), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            },
            "  tag 111 version 0x300 length 13 flags 0xF8\n"
            "    tag 110 version 0x300 length 1 flags 0xF8 data 1 bytes\n"
            "      0000  2A\n"
            "    tag 2 version 0x300 length 0 flags 0x38\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The first printed line belongs to the archive's header record and is cut off before the
        // comparison, so the cases spell out the body alone.
        const Printed printed = print(compressedArchive(test.write));
        ASSERT_EQ(printed.status, Status::Ok);
        EXPECT_EQ(bodyTree(printed.tree), test.tree);
    }
}

TEST_F(RecordTreePrinterTest, DataPastTheBytesAskedForIsCounted)
{
    // Each byte's value is its own offset, 00 to 13 in hex, so a row that starts at the wrong
    // place or skips a byte shows in the dump.
    const Bytes stream = plainArchive([](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(3, PlainVersion, 1), Status::Ok);
        for (uint8_t byte = 0; byte < 20; ++byte)
            ASSERT_EQ(archive.writeByte(byte), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    struct Case {
        size_t shown;
        const char* data;
    };
    // The counts cover no data at all, part of a row, one byte into the second row, exactly all 20
    // bytes, and far more than there are. The last two must print alike, with no line for bytes
    // left out.
    const Case cases[] = {
        {0, "    ... 20 bytes more\n"},
        {3, "    0000  00 01 02\n    ... 17 bytes more\n"},
        {17, "    0000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n    0010  10\n    ... 3 bytes more\n"},
        {20, "    0000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n    0010  10 11 12 13\n"},
        {SIZE_MAX, "    0000  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n    0010  10 11 12 13\n"},
    };
    // One load serves all the cases, so printing must leave the loaded records as they were.
    RecordTreePrinter printer;
    RecordTreeDamage damage;
    ASSERT_EQ(printer.load(stream.data(), stream.size(), damage), Status::Ok);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shown);
        std::ostringstream out;
        printer.print(out, test.shown);
        EXPECT_EQ(out.str(), std::string("  tag 3 version default length 20 flags 0x40 data 20 bytes\n") + test.data);
    }
}

TEST_F(RecordTreePrinterTest, ABodyThatIsNotWhollyRecordsGivesTheOffsetOfTheFirstBadOne)
{
    // The records start at offsets 0 (4 bytes), 4 (2 bytes) and 6. The third declares 9 bytes of
    // content, but the stream ends with its header at 12. The offset reported is where that
    // record's header starts. Here the records are the body itself, so the load fails instead of
    // showing data.
    const Bytes stream = {0x40, 0x05, 0x01, 0xAA, 0x00, 0x06, 0xC0, 0x07, 0x00, 0x00, 0x00, 0x09};
    const Printed printed = print(stream);
    EXPECT_EQ(printed.status, Status::EndOfFile);
    EXPECT_EQ(printed.damage.where, "");
    EXPECT_EQ(printed.damage.recordOffset, 6u);
}

TEST_F(RecordTreePrinterTest, RecordsDeeperThanTheDepthLimitAreShownAsData)
{
    RecordArchiveLimits limits;
    limits.maxDepth = 3;
    const LimitsInForce lowered(limits);
    // The archive is written with the limit already lowered, and its writer must still accept five
    // levels. The third record is listed, but its 13 bytes, two headers of 6 and the FF, are shown
    // as data although they would read as records.
    const Printed printed = print(nested(5));
    ASSERT_EQ(printed.status, Status::Ok);
    EXPECT_EQ(printed.tree, "  tag 9 version default length 25 flags 0xC0\n"
                            "    tag 9 version default length 19 flags 0xC0\n"
                            "      tag 9 version default length 13 flags 0xC0 data 13 bytes\n"
                            "        0000  C0 09 00 00 00 07 C0 09 00 00 00 01 FF\n");
}

TEST_F(RecordTreePrinterTest, BodiesPastTheInflatedLengthLimitAreMemoryFull)
{
    // Two levels make 2 * 6 + 1 = 13 bytes, so the limits tried below are 13 and 12.
    const Bytes plain = nested(2);
    // The body is 1000 dwords, 4000 bytes, behind an 8-byte record header: 4008 once inflated.
    const Bytes compressed = compressedArchive([](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(7, PlainVersion, 4), Status::Ok);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(archive.writeDword(0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    // Printed under the limits in force before any are lowered, to make sure that the body really
    // has the 4008 bytes on which the two inflated cases rest.
    const Printed whole = print(compressed);
    ASSERT_EQ(whole.status, Status::Ok);
    ASSERT_NE(whole.tree.find("body of 4008 bytes inflated"), std::string::npos) << whole.tree;
    struct Case {
        const char* name;
        // A reference to one of the two streams built above, which must outlive the table.
        const Bytes& stream;
        uint64_t limit;
        uint32_t status;
    };
    const Case cases[] = {
        {"a plain body at the limit", plain, plain.size(), Status::Ok},
        {"a plain body past it", plain, plain.size() - 1, Status::MemoryFull},
        {"an inflated body at the limit", compressed, 4008, Status::Ok},
        {"an inflated body past it", compressed, 4007, Status::MemoryFull},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RecordArchiveLimits limits;
        limits.maxInflatedLength = test.limit;
        // Ends with each turn of the loop, so every case starts from the same limits again.
        const LimitsInForce lowered(limits);
        EXPECT_EQ(print(test.stream).status, test.status);
    }
}

TEST_F(RecordTreePrinterTest, RecordsPastTheListingLimitAreCountedNotListed)
{
    // Offsets 0, 3, 7 and 9 of a body of 14 bytes.
    const Bytes stream = plainArchive([](CSRecordArchive& archive) {
        // Tag 1 has a 3-byte header and holds tag 2 (3 + 1 bytes) and tag 3 (2 bytes), so its
        // length is 6 and tag 4 starts at 9 with 3 + 2 bytes.
        ASSERT_EQ(archive.beginRecord(1, PlainVersion, 1), Status::Ok);
        ASSERT_EQ(archive.beginRecord(2, PlainVersion, 1), Status::Ok);
        ASSERT_EQ(archive.writeByte(0xAA), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        ASSERT_EQ(archive.beginRecord(3, PlainVersion, 0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        ASSERT_EQ(archive.beginRecord(4, PlainVersion, 1), Status::Ok);
        ASSERT_EQ(archive.writeWord(0x0102), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    // One entry for each record in the order of the listing, a parent before its children. Tag 2's
    // entry holds its dump as well, since the limit counts records and not lines.
    const std::string lines[] = {
        "  tag 1 version default length 6 flags 0x40\n",
        "    tag 2 version default length 1 flags 0x40 data 1 bytes\n      0000  AA\n",
        "    tag 3 version default length 0 flags 0x00\n",
        "  tag 4 version default length 2 flags 0x40 data 2 bytes\n    0000  01 02\n",
    };
    struct Case {
        uint32_t limit;
        size_t listed;
        const char* last;
    };
    // The bytes left are counted from the start of the first record not listed: with a limit of 2
    // that is tag 3 at offset 7, so 14 - 7 = 7. With a limit of 4 nothing is left, and no closing
    // line is printed.
    const Case cases[] = {
        {0, 0, "... 4 more records not listed (the last 14 bytes of the body): a listing stops at 0 records\n"},
        {2, 2, "... 2 more records not listed (the last 7 bytes of the body): a listing stops at 2 records\n"},
        {3, 3, "... 1 more record not listed (the last 5 bytes of the body): a listing stops at 3 records\n"},
        {4, 4, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.limit);
        RecordArchiveLimits limits;
        limits.maxListedRecords = test.limit;
        // Lowered before both the load and the print, so the limit holds for the two of them.
        const LimitsInForce lowered(limits);
        std::string expected;
        for (size_t i = 0; i < test.listed; ++i)
            expected += lines[i];
        expected += test.last;
        // Every byte of each record listed is shown, but no more records.
        RecordTreePrinter printer;
        RecordTreeDamage damage;
        ASSERT_EQ(printer.load(stream.data(), stream.size(), damage), Status::Ok);
        // No record here has more than two bytes of data, so the default and the unlimited count
        // must give the same text.
        for (const size_t shown : {RecordTreePrinter::DefaultShownDataBytes, SIZE_MAX}) {
            std::ostringstream out;
            printer.print(out, shown);
            EXPECT_EQ(out.str(), expected);
        }
    }
}

} // namespace

// The byte layout of records and fields, each case written and read back.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include <functional>
#include <ostream>
#include <string>

using namespace recordtest;

namespace {

// One record or group of fields, written by `write`, compared with `expected` byte for byte and
// then read back. A null `read` ends the case after the byte comparison.
struct LayoutCase {
    const char* name;
    Kind kind;
    uint16_t writeStringForm;
    std::function<void(CSRecordArchive&)> write;
    Bytes expected;
    // Reads the fields back inside the record and checks them.
    std::function<void(CSRecordArchive&)> read;
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the case name and
// not a dump of the struct.
std::ostream& operator<<(std::ostream& out, const LayoutCase& layout)
{
    return out << layout.name;
}

// One record of tag 5 at the archive's default version with a 1-byte
// length (4 bytes where short lengths are not allowed) around `fields`.
std::function<void(CSRecordArchive&)> inRecord5(std::function<void(CSRecordArchive&)> fields)
{
    // The callback is captured by copy, because the parameter is gone by the time the returned
    // lambda runs from the case table. An ASSERT in `fields` leaves only that callback, so
    // endRecord is still called.
    return [fields](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(5, archive.getDefaultVersion(), 1), Status::Ok);
        fields(archive);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    };
}

void expectWord(CSRecordArchive& archive, uint16_t expected)
{
    uint16_t value = 0;
    ASSERT_EQ(archive.readWord(value), Status::Ok);
    EXPECT_EQ(value, expected);
}

void expectPackedWord(CSRecordArchive& archive, uint32_t expected)
{
    // Starts at a value no case expects, so a read that reports Ok without storing anything fails
    // even where 0 is expected.
    uint32_t value = 0xDEAD;
    ASSERT_EQ(archive.readPackedWord(value), Status::Ok);
    EXPECT_EQ(value, expected);
}

void expectPackedLong(CSRecordArchive& archive, int32_t expected)
{
    int32_t value = -7;
    ASSERT_EQ(archive.readPackedLong(value), Status::Ok);
    EXPECT_EQ(value, expected);
}

// A null `expected` means the archive must give back a null pointer, which is distinct from an
// empty string.
void expectString(CSRecordArchive& archive, const char16_t* expected)
{
    const char16_t* text = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(archive.readWideString(text, length), Status::Ok);
    if (!expected) {
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(length, 0u);
        return;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), std::u16string(expected));
    // The length counts the terminator: 4 for "abc" and 1 for an empty string, leaving 0 for null
    // alone.
    EXPECT_EQ(length, std::char_traits<char16_t>::length(expected) + 1);
}

// The expected bytes show how a header is built. In the first byte, 0x40, 0x80 and 0xC0 announce a
// length of 1, 2 or 4 bytes, 0x20 a version word, 0x10 counted strings, 0x08 scrambled content and
// 0x04 a tag in a word of its own; the low two bits are the tag's upper bits. Tag, version and
// length follow in that order, high byte first. In ReportFileWord the content 0x12 0x34 is stored
// as 0x17 0x31, each byte XORed with tag 5.
const LayoutCase kCases[] = {
    {"PlainWord", Kind::plain, 0, inRecord5([](CSRecordArchive& a) { ASSERT_EQ(a.writeWord(0x1234), Status::Ok); }),
        {0x40, 0x05, 0x02, 0x12, 0x34}, [](CSRecordArchive& a) { expectWord(a, 0x1234); }},
    {"ReportFileWord", Kind::reportFile, 1,
        inRecord5([](CSRecordArchive& a) { ASSERT_EQ(a.writeWord(0x1234), Status::Ok); }),
        {0xF8, 0x05, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x17, 0x31}, [](CSRecordArchive& a) { expectWord(a, 0x1234); }},
    {"ReportFileTag160", Kind::reportFile, 1,
        [](CSRecordArchive& a) {
            // The tag is split: its upper bits give the 1 in 0xF9 and its low byte 0x60 follows.
            // The empty record still carries a 4-byte length of zero.
            ASSERT_EQ(a.beginRecord(0x160, 0x700, 4), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
        },
        {0xF9, 0x60, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}, nullptr},
    {"OtherVersionAndLength2", Kind::plain, 0,
        [](CSRecordArchive& a) {
            // Version 0x301 is not the archive's default, so it is written out after the tag. The
            // first byte is 0x80 for the 2-byte length, 0x20 for the version and 2 for the top of
            // the tag, together 0xA2.
            ASSERT_EQ(a.beginRecord(0x2A1, 0x301, 2), Status::Ok);
            ASSERT_EQ(a.writeByte(0x99), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
        },
        {0xA2, 0xA1, 0x03, 0x01, 0x00, 0x01, 0x99}, nullptr},
    {"Tag3FFNoLength", Kind::plain, 0,
        [](CSRecordArchive& a) {
            // 0x3FF is the largest tag that fits the ten bits of the short form. With no length
            // and the default version, the whole record is two bytes.
            ASSERT_EQ(a.beginRecord(0x3FF, PlainVersion, 0), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
        },
        {0x03, 0xFF}, nullptr},
    {"Tag400FlagWord", Kind::plain, 0,
        [](CSRecordArchive& a) {
            // One above the ten-bit limit: 0x04 is set, the second byte is 0 and the tag follows
            // as a full word.
            ASSERT_EQ(a.beginRecord(0x400, PlainVersion, 1), Status::Ok);
            ASSERT_EQ(a.writeByte(7), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
        },
        {0x44, 0x00, 0x04, 0x00, 0x01, 0x07}, nullptr},
    {"TagFFFFReportFile", Kind::reportFile, 1,
        [](CSRecordArchive& a) {
            // A length size of 0 is kept even in a report file, whose other records here have
            // 4-byte lengths. The tag word comes before the version word.
            ASSERT_EQ(a.beginRecord(0xFFFF, 0x700, 0), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
        },
        {0x3C, 0x00, 0xFF, 0xFF, 0x07, 0x00}, nullptr},
    {"PackedWords", Kind::plain, 0,
        inRecord5([](CSRecordArchive& a) {
            // Up to 127 a packed word takes one byte; from 128 to 32767 it takes two with the top
            // bit set, so 128 becomes 0x80 0x80 and 32767 becomes 0xFF 0xFF.
            ASSERT_EQ(a.writePackedWord(127u), Status::Ok);
            ASSERT_EQ(a.writePackedWord(128u), Status::Ok);
            ASSERT_EQ(a.writePackedWord(32767u), Status::Ok);
            // Values outside the range do not fail: 32768 and -1 are stored as 0, and 0x10005
            // keeps only its low 16 bits, 5. Callers get Ok and a different number back.
            ASSERT_EQ(a.writePackedWord(32768u), Status::Ok);
            ASSERT_EQ(a.writePackedWord(-1), Status::Ok);
            ASSERT_EQ(a.writePackedWord(0x10005), Status::Ok);
        }),
        {0x40, 0x05, 0x08, 0x7F, 0x80, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x05},
        [](CSRecordArchive& a) {
            expectPackedWord(a, 127);
            expectPackedWord(a, 128);
            expectPackedWord(a, 32767);
            expectPackedWord(a, 0);
            expectPackedWord(a, 0);
            expectPackedWord(a, 5);
        }},
    {"PackedLongs", Kind::plain, 0,
        inRecord5([](CSRecordArchive& a) {
            // Up to 0x7FFF a packed long takes two bytes; above that it takes four with the top
            // bit set, so 0x8000 becomes 0x80 0x00 0x80 0x00.
            ASSERT_EQ(a.writePackedLong(0x7FFF), Status::Ok);
            ASSERT_EQ(a.writePackedLong(0x8000), Status::Ok);
            // Negative values, and values needing the top bit that marks the long form, are stored
            // as a two-byte zero. 0x7FFFFFFF is thus the largest that survives.
            ASSERT_EQ(a.writePackedLong(-5), Status::Ok);
            ASSERT_EQ(a.writePackedLong(0x80000000u), Status::Ok);
            ASSERT_EQ(a.writePackedLong(0x7FFFFFFFu), Status::Ok);
        }),
        {0x40, 0x05, 0x0E, 0x7F, 0xFF, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
        [](CSRecordArchive& a) {
            expectPackedLong(a, 0x7FFF);
            expectPackedLong(a, 0x8000);
            expectPackedLong(a, 0);
            expectPackedLong(a, 0);
            expectPackedLong(a, 0x7FFFFFFF);
        }},
    {"PackedPairAndRect", Kind::plain, 0,
        inRecord5([](CSRecordArchive& a) {
            // Each coordinate picks its own width: 1 takes two bytes and 0x12345 takes four. With
            // four two-byte rectangle sides the content is 14 bytes, the 0x0E in the header.
            ASSERT_EQ(a.writePackedPair(1, 0x12345), Status::Ok);
            ASSERT_EQ(a.writePackedRect(0, 2, 3, 4), Status::Ok);
        }),
        {0x40, 0x05, 0x0E, 0x00, 0x01, 0x80, 0x01, 0x23, 0x45, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04},
        [](CSRecordArchive& a) {
            // The sides start at 9, a value none of them should have afterwards, so a side left
            // unset or swapped shows up.
            int32_t x = 0, y = 0, l = 9, t = 9, r = 9, b = 9;
            ASSERT_EQ(a.readPackedPair(x, y), Status::Ok);
            ASSERT_EQ(a.readPackedRect(l, t, r, b), Status::Ok);
            EXPECT_EQ(x, 1);
            EXPECT_EQ(y, 0x12345);
            EXPECT_EQ(l, 0);
            EXPECT_EQ(t, 2);
            EXPECT_EQ(r, 3);
            EXPECT_EQ(b, 4);
        }},
    {"IntegersAndDouble", Kind::plain, 0,
        inRecord5([](CSRecordArchive& a) {
            // Fixed-width fields are stored high byte first, without padding: 1 + 2 + 4 + 4 + 8
            // bytes make the length 0x13. The double is its IEEE bit pattern in the same order.
            ASSERT_EQ(a.writeChar(-2), Status::Ok);
            ASSERT_EQ(a.writeShort(-2), Status::Ok);
            ASSERT_EQ(a.writeLong(-2), Status::Ok);
            ASSERT_EQ(a.writeDword(0x01020304), Status::Ok);
            ASSERT_EQ(a.writeDouble(1.0), Status::Ok);
        }),
        {0x40, 0x05, 0x13, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0x02, 0x03, 0x04, 0x3F, 0xF0, 0, 0, 0, 0,
            0, 0},
        [](CSRecordArchive& a) {
            int8_t c = 0;
            int16_t s = 0;
            int32_t l = 0;
            uint32_t d = 0;
            double f = 0;
            ASSERT_EQ(a.readChar(c), Status::Ok);
            ASSERT_EQ(a.readShort(s), Status::Ok);
            ASSERT_EQ(a.readLong(l), Status::Ok);
            ASSERT_EQ(a.readDword(d), Status::Ok);
            ASSERT_EQ(a.readDouble(f), Status::Ok);
            EXPECT_EQ(c, -2);
            EXPECT_EQ(s, -2);
            EXPECT_EQ(l, -2);
            EXPECT_EQ(d, 0x01020304u);
            EXPECT_EQ(f, 1.0);
        }},
    {"StringsForm1", Kind::plain, 1,
        inRecord5([](CSRecordArchive& a) {
            // In form 1 a 4-byte count that includes the terminator precedes the text. Null has
            // count 0 and no bytes, the empty string count 1 and a lone zero, so the two stay
            // apart when read.
            ASSERT_EQ(a.writeString(nullptr), Status::Ok);
            ASSERT_EQ(a.writeString(u""), Status::Ok);
            ASSERT_EQ(a.writeString(u"abc"), Status::Ok);
        }),
        {0x50, 0x05, 0x11, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4, 0x61, 0x62, 0x63, 0},
        [](CSRecordArchive& a) {
            expectString(a, nullptr);
            expectString(a, u"");
            expectString(a, u"abc");
        }},
    {"StringsForm0", Kind::plain, 0,
        inRecord5([](CSRecordArchive& a) {
            // Form 0 has no count, only a terminator, so null is written as a lone zero and comes
            // back as an empty string.
            ASSERT_EQ(a.writeString(nullptr), Status::Ok);
            ASSERT_EQ(a.writeString(u"abc"), Status::Ok);
            // Covers UTF-8 sequences of two, three and four bytes; the last character is a
            // surrogate pair in UTF-16 and must be joined into one sequence, not written as two of
            // three bytes.
            ASSERT_EQ(a.writeString(u"\u00FC\u20AC\U0001D11E"), Status::Ok);
        }),
        {0x40, 0x05, 0x0F, 0x00, 0x61, 0x62, 0x63, 0x00, 0xC3, 0xBC, 0xE2, 0x82, 0xAC, 0xF0, 0x9D, 0x84, 0x9E, 0x00},
        [](CSRecordArchive& a) {
            expectString(a, u"");
            expectString(a, u"abc");
            expectString(a, u"\u00FC\u20AC\U0001D11E");
        }},
    {"UnpairedSurrogateThreeBytes", Kind::plain, 0,
        inRecord5([](CSRecordArchive& a) {
            // A high surrogate followed by an ordinary letter has no partner, so it is encoded
            // alone as 0xED 0xA0 0x80 and the letter after it is kept.
            const char16_t text[] = {0xD800, u'a', 0};
            ASSERT_EQ(a.writeString(text), Status::Ok);
        }),
        {0x40, 0x05, 0x05, 0xED, 0xA0, 0x80, 0x61, 0x00}, nullptr},
    {"ByteBlocks", Kind::plain, 1,
        inRecord5([](CSRecordArchive& a) {
            const uint8_t block[] = {9, 8, 7};
            ASSERT_EQ(a.writeBytes(block, 3), Status::Ok);
            // A null pointer overrides the count passed with it: count 0 is stored and none of the
            // 5 bytes. Reading it gives null and 0.
            ASSERT_EQ(a.writeBytes(nullptr, 5), Status::Ok);
        }),
        {0x50, 0x05, 0x0B, 0, 0, 0, 3, 9, 8, 7, 0, 0, 0, 0},
        [](CSRecordArchive& a) {
            const uint8_t* data = nullptr;
            uint32_t count = 0;
            ASSERT_EQ(a.readBytes(data, count), Status::Ok);
            ASSERT_EQ(count, 3u);
            EXPECT_EQ(Bytes(data, data + 3), (Bytes{9, 8, 7}));
            ASSERT_EQ(a.readBytes(data, count), Status::Ok);
            EXPECT_EQ(count, 0u);
            EXPECT_EQ(data, nullptr);
        }},
    {"NestedScrambling", Kind::reportFile, 1,
        [](CSRecordArchive& a) {
            // Scrambling nests. The outer header is stored plainly and its content is XORed with
            // 0x66, the low byte of the tag. The nested header is part of that content, so its
            // zero bytes show as 0x66; the nested content is XORed with 0x12 as well. After the
            // nested record closes, only 0x66 applies again, as 0xCC shows.
            ASSERT_EQ(a.beginRecord(0x166, 0x700, 4), Status::Ok);
            ASSERT_EQ(a.writeByte(0xAA), Status::Ok);
            ASSERT_EQ(a.beginRecord(0x12, 0x700, 4), Status::Ok);
            ASSERT_EQ(a.writeByte(0xBB), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
            ASSERT_EQ(a.writeByte(0xCC), Status::Ok);
            ASSERT_EQ(a.endRecord(), Status::Ok);
        },
        {0xF9, 0x66, 0x07, 0x00, 0x00, 0x00, 0x00, 0x0B, 0xAA ^ 0x66, 0xF8 ^ 0x66, 0x12 ^ 0x66, 0x07 ^ 0x66, 0x66,
            0x66, 0x66, 0x66, 0x01 ^ 0x66, 0xBB ^ 0x66 ^ 0x12, 0xCC ^ 0x66},
        [](CSRecordArchive& a) {
            uint8_t value = 0;
            ASSERT_EQ(a.readByte(value), Status::Ok);
            EXPECT_EQ(value, 0xAA);
            uint16_t version = 0x700;
            uint32_t length = 0;
            // Opens the nested record within the outer one, which adds its key for the next read.
            // It must be closed before 0xCC is read, or that byte would be unscrambled with both
            // keys.
            ASSERT_EQ(a.findRecord(0x12, version, 101, length), Status::Ok);
            EXPECT_EQ(length, 1u);
            ASSERT_EQ(a.readByte(value), Status::Ok);
            EXPECT_EQ(value, 0xBB);
            ASSERT_EQ(a.endRecordRead(), Status::Ok);
            ASSERT_EQ(a.readByte(value), Status::Ok);
            EXPECT_EQ(value, 0xCC);
        }},
};

class RecordLayoutTest : public RecordArchiveTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RecordLayoutTest, WritesTheBytesAndReadsThemBack)
{
    const LayoutCase& layout = GetParam();
    Writer writer(layout.kind);
    // Must come before the record is begun, because the header's 0x10 bit records the form. The
    // reader below is not told the form; it takes it from the header.
    writer.archive->setWriteStringForm(layout.writeStringForm);
    layout.write(*writer.archive);
    const Bytes written = writer.bytes();
    EXPECT_EQ(written, layout.expected);
    if (!layout.read)
        return;

    auto archive = reader(layout.kind, written);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    // Works out the tag from the expected bytes: the word at bytes 2 and 3 when 0x04 is set,
    // otherwise the low two bits and byte 1. For 0xF9 0x66 that is 1 << 8 | 0x66, or 0x166.
    EXPECT_EQ(tag, layout.expected[0] & 0x04 ? (layout.expected[2] << 8 | layout.expected[3]) : ((layout.expected[0] & 3) << 8 | layout.expected[1]));
    layout.read(*archive);
    // The callback has to consume the content exactly; closing the record would hide leftover
    // bytes by skipping them.
    EXPECT_EQ(archive->bytesLeftInRecord(), 0u);
    EXPECT_EQ(archive->endRecordRead(), Status::Ok);
    EXPECT_EQ(archive->getPosition(), written.size());
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, RecordLayoutTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(RecordArchiveTest, ReadsTheTagAndVersionOfEveryHeaderForm)
{
    struct HeaderCase {
        Bytes bytes;
        uint16_t tag;
        uint16_t version;
        uint32_t length;
        uint16_t stringForm;
    } const cases[] = {
        {{0x03, 0xFF}, 0x3FF, PlainVersion, 0, 0},
        {{0x44, 0x00, 0x04, 0x00, 0x01, 0x07}, 0x400, PlainVersion, 1, 0},
        {{0xFC, 0x00, 0x12, 0x34, 0x05, 0x06, 0, 0, 0, 0}, 0x1234, 0x506, 0, 1},
        {{0x92, 0x01, 0x00, 0x02, 1, 2}, 0x201, PlainVersion, 2, 1},
    };
    // A header without a version word must report the archive's default, and one without a length
    // must report 0.
    for (const HeaderCase& item : cases) {
        auto archive = reader(Kind::plain, item.bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        uint32_t counter = 0;
        ASSERT_EQ(archive->readRecordHeader(tag, version, length, &counter), Status::Ok);
        EXPECT_EQ(tag, item.tag);
        EXPECT_EQ(version, item.version);
        EXPECT_EQ(length, item.length);
        EXPECT_EQ(archive->getReadStringForm(), item.stringForm);
        // The counter covers the header alone, optional words included: 6 - 1 = 5 bytes for tag
        // 0x400 and 6 - 2 = 4 for tag 0x201.
        EXPECT_EQ(counter, item.bytes.size() - item.length);
        // The content was not read, so closing must skip it and still succeed.
        EXPECT_EQ(archive->endRecordRead(), Status::Ok);
    }
}

} // namespace

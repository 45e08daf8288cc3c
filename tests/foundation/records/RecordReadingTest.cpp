// Finding, skipping and closing records, and the statuses of bad input.
#include "tests/foundation/records/RecordArchiveTestSupport.h"
#include "tests/support/ByteSequences.h"

using namespace recordtest;

namespace {

using testbytes::operator+;
using testbytes::shortRecord;

TEST_F(RecordArchiveTest, WriterStatuses)
{
    Writer writer(Kind::plain);
    CSRecordArchive& archive = *writer.archive;
    // No record is open yet, so there is nothing to close.
    EXPECT_EQ(archive.endRecord(), Status::NotSupported);

    ASSERT_EQ(archive.beginRecord(5, PlainVersion, 1), Status::Ok);
    // 256 is one more than a 1-byte length can hold. Writing the content succeeds; the overflow is
    // reported when the record is closed and its length has to be stored.
    const Bytes filler(256, 0x41);
    ASSERT_EQ(archive.writeBytes(filler.data(), 256), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::NotSupported);

    // A record without a length field must stay empty, since a reader could not tell where its
    // content ends.
    ASSERT_EQ(archive.beginRecord(6, PlainVersion, 0), Status::Ok);
    ASSERT_EQ(archive.writeByte(1), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::NotSupported);

    ASSERT_EQ(archive.beginRecord(7, PlainVersion, 2), Status::Ok);
    // One byte beyond what a 2-byte length can hold.
    const Bytes large(65536, 0x42);
    ASSERT_EQ(archive.writeBytes(large.data(), 65536), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::NotSupported);
    // Only sizes 0, 1, 2 and 4 occur in headers; 3 is refused at once, before any content.
    EXPECT_EQ(archive.beginRecord(8, PlainVersion, 3), Status::NotSupported);
}

// The same request fails at endRecord in a plain archive. Here the length takes 4 bytes although 1
// was asked for, and reads 0x104: the 256 bytes plus the 4-byte count in front of them.
TEST_F(RecordArchiveTest, ReportFileTakesFourByteLengthsForLongContent)
{
    Writer writer(Kind::reportFile);
    ASSERT_EQ(writer.archive->beginRecord(5, 0x700, 1), Status::Ok);
    const Bytes filler(256, 0x41);
    ASSERT_EQ(writer.archive->writeBytes(filler.data(), 256), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    const Bytes bytes = writer.bytes();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0xF8, 0x05, 0x07, 0x00, 0x00, 0x00, 0x01, 0x04}));
}

TEST_F(RecordArchiveTest, ShortLengthIsRaisedToFitTheContent)
{
    // The stored length is 10 but 266 bytes follow, which is 10 + 256: the length as one byte
    // keeps of it.
    Bytes stored = {0x40, 0x05, 0x0A};
    for (int i = 0; i < 266; ++i)
        stored.push_back(static_cast<uint8_t>(i));
    stored = stored + shortRecord(6, {0x77});
    auto archive = reader(Kind::plain, stored);
    uint16_t version = PlainVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(5, version, 101, length), Status::Ok);
    EXPECT_EQ(length, 10u);
    const uint8_t* data = nullptr;
    // The strings flag 0x10 is not set in this header, so no count is stored with the block and
    // the caller has to say how many bytes to read.
    uint32_t count = 266;
    ASSERT_EQ(archive->readBytes(data, count), Status::Ok);
    EXPECT_EQ(data[265], 265 & 0xFF);
    EXPECT_EQ(archive->bytesLeftInRecord(), 0u);
    ASSERT_EQ(archive->endRecordRead(), Status::Ok);
    // Finding the next record shows that closing left the position after all 266 bytes, not after
    // the 10 the header claimed.
    ASSERT_EQ(archive->findRecord(6, version, 101, length), Status::Ok);
    uint8_t value = 0;
    ASSERT_EQ(archive->readByte(value), Status::Ok);
    EXPECT_EQ(value, 0x77);
}

TEST_F(RecordArchiveTest, FindRecordStopsAtTheStopTag)
{
    // The first record takes 5 bytes: 3 of header and 2 of content.
    const Bytes stored = shortRecord(7, {1, 2}) + shortRecord(101, {}) + shortRecord(9, {3});
    auto archive = reader(Kind::plain, stored);
    uint16_t version = PlainVersion;
    uint32_t length = 0;
    uint32_t counter = 0;
    EXPECT_EQ(archive->findRecord(9, version, 101, length, &counter), Status::TslvRecordNotFound);
    EXPECT_EQ(currentErrorCode(), Status::TslvRecordNotFound);
    // The search skips record 7 and stops in front of the header of the stop tag, so counter and
    // position are both 5 and that record can still be opened.
    EXPECT_EQ(counter, 5u);
    EXPECT_EQ(archive->getPosition(), 5u);
    // The wanted tag wins over the stop tag when they are the same. Once this record is closed,
    // tag 9 behind it can be reached.
    EXPECT_EQ(archive->findRecord(101, version, 101, length), Status::Ok);
    EXPECT_EQ(archive->endRecordRead(), Status::Ok);
    EXPECT_EQ(archive->findRecord(9, version, 101, length), Status::Ok);
}

TEST_F(RecordArchiveTest, FindRecordSkipsUnknownRecordsWithTheirNestedOnes)
{
    Writer writer(Kind::reportFile);
    CSRecordArchive& out = *writer.archive;
    // Tag 9 occurs twice, with 1 inside the unknown record and 2 after it. Reading 2 shows that
    // the search passes over a whole record and does not look inside.
    ASSERT_EQ(out.beginRecord(0x500, 0x700, 4), Status::Ok);
    ASSERT_EQ(out.beginRecord(9, 0x700, 4), Status::Ok);
    ASSERT_EQ(out.writeDword(1), Status::Ok);
    ASSERT_EQ(out.endRecord(), Status::Ok);
    ASSERT_EQ(out.endRecord(), Status::Ok);
    ASSERT_EQ(out.beginRecord(9, 0x700, 4), Status::Ok);
    ASSERT_EQ(out.writeDword(2), Status::Ok);
    ASSERT_EQ(out.endRecord(), Status::Ok);

    auto archive = reader(Kind::reportFile, writer.bytes());
    uint16_t version = 0x700;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(9, version, 101, length), Status::Ok);
    uint32_t value = 0;
    ASSERT_EQ(archive->readDword(value), Status::Ok);
    EXPECT_EQ(value, 2u);
}

TEST_F(RecordArchiveTest, VersionAboveTheAcceptedOneFails)
{
    const Bytes stored = {0x60, 0x05, 0x04, 0x00, 0x01, 0x00};
    auto archive = reader(Kind::plain, stored);
    // The version passed in is the highest the caller accepts. The record carries 0x400, so 0x3FF
    // is just too low and 0x400 itself is accepted.
    uint16_t version = 0x3FF;
    uint32_t length = 0;
    EXPECT_EQ(archive->findRecord(5, version, 101, length), Status::BadVersion);
    uint16_t accepted = 0x400;
    // A fresh reader, so that the second search starts at the header again.
    auto again = reader(Kind::plain, stored);
    EXPECT_EQ(again->findRecord(5, accepted, 101, length), Status::Ok);
    EXPECT_EQ(accepted, 0x400);
}

TEST_F(RecordArchiveTest, LoaderReadingTooMuch)
{
    // A 4-byte length stops the read itself.
    const Bytes fourByte = {0xC0, 0x05, 0x00, 0x00, 0x00, 0x01, 0x07, 0x40, 0x06, 0x00};
    auto archive = reader(Kind::plain, fourByte);
    uint16_t version = PlainVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(5, version, 101, length), Status::Ok);
    uint16_t word = 0;
    // The record has one byte, 0x07, and a word needs two. The byte after it belongs to the header
    // of record 6 and must not be taken as data.
    EXPECT_EQ(archive->readWord(word), Status::ReadPastEndOfTslvRecord);
    EXPECT_EQ(currentErrorCode(), Status::ReadPastEndOfTslvRecord);

    // A 1-byte length is raised to fit the read, and skipping the rest of
    // the raised length runs past the stream.
    const Bytes oneByte = shortRecord(5, {0x07}) + shortRecord(6, {});
    auto raised = reader(Kind::plain, oneByte);
    ASSERT_EQ(raised->findRecord(5, version, 101, length), Status::Ok);
    // Succeeds by taking 0x07 and the first header byte of record 6. As 10 became 266 above, the
    // length 1 becomes 257, which leaves 255 bytes to skip where the stream has two.
    ASSERT_EQ(raised->readWord(word), Status::Ok);
    EXPECT_EQ(raised->endRecordRead(), Status::EndOfFile);

    // A nested record that runs past its parent's 1-byte length is found
    // when the parent is closed.
    const Bytes nested = {0x40, 0x05, 0x01, 0x40, 0x06, 0x01, 0x09};
    // The outer record claims 1 byte, but the nested one takes 4. The nested record closes
    // normally; the mismatch surfaces only at the outer close, as BadVersion.
    auto overrun = reader(Kind::plain, nested);
    ASSERT_EQ(overrun->findRecord(5, version, 101, length), Status::Ok);
    ASSERT_EQ(overrun->findRecord(6, version, 101, length), Status::Ok);
    ASSERT_EQ(overrun->endRecordRead(), Status::Ok);
    EXPECT_EQ(overrun->endRecordRead(), Status::BadVersion);
}

TEST_F(RecordArchiveTest, DamagedInputStatuses)
{
    // What is read after the outer header: nothing, a nested header, or a
    // string.
    enum class Then { nothing, nestedHeader, string };
    // In LengthPastStream the header alone is enough to fail, since it claims 256 bytes and one
    // follows. In NestedPastParent the parent has 4 bytes, of which the nested header uses 3, so
    // its claim of 5 cannot fit.
    struct DamagedCase {
        const char* name;
        Bytes bytes;
        Then then;
        // Which status a too large string count gives depends on the record's length size. A
        // 4-byte length is a firm bound, so the read passes the end of the record; a 1-byte length
        // can be raised, so the end of the stream is what stops it.
        uint32_t status;
    } const cases[] = {
        {"TruncatedHeader", {0xC0}, Then::nothing, Status::EndOfFile},
        {"TruncatedLength", {0xC0, 0x05, 0x00}, Then::nothing, Status::EndOfFile},
        {"LengthPastStream", {0xC0, 0x05, 0x00, 0x00, 0x01, 0x00, 0x01}, Then::nothing, Status::EndOfFile},
        {"NestedPastParent", {0xC0, 0x05, 0x00, 0x00, 0x00, 0x04, 0x40, 0x06, 0x05, 1, 2, 3, 4, 5},
            Then::nestedHeader, Status::ReadPastEndOfTslvRecord},
        {"StringCountPastRecord", {0xD0, 0x05, 0x00, 0x00, 0x00, 0x06, 0x7F, 0xFF, 0xFF, 0xFF, 0x61, 0x00},
            Then::string, Status::ReadPastEndOfTslvRecord},
        {"UnterminatedString", {0xC0, 0x05, 0x00, 0x00, 0x00, 0x02, 0x61, 0x62}, Then::string,
            Status::ReadPastEndOfTslvRecord},
        {"ShortStringCountPastStream", {0x50, 0x05, 0x06, 0x00, 0x10, 0x00, 0x00, 0x61, 0x00}, Then::string,
            Status::EndOfFile},
    };
    for (const DamagedCase& item : cases) {
        SCOPED_TRACE(item.name);
        // Without this, an error left by the case before could satisfy the check of the current
        // error below.
        ClearCurrentError();
        auto archive = reader(Kind::plain, item.bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        uint32_t status = archive->readRecordHeader(tag, version, length);
        // The second step runs only if the outer header was accepted; otherwise the header's own
        // status is the one compared.
        if (status == Status::Ok && item.then == Then::nestedHeader) {
            status = archive->readRecordHeader(tag, version, length);
        } else if (status == Status::Ok && item.then == Then::string) {
            CString text;
            status = archive->readString(text);
        }
        EXPECT_EQ(status, item.status);
        EXPECT_EQ(currentErrorCode(), item.status);
    }
}

TEST_F(RecordArchiveTest, ReadingOutsideARecord)
{
    // The stream has bytes, but no header was read. Reads and skips are refused, while the count
    // of bytes left is simply 0.
    auto archive = reader(Kind::plain, {1, 2, 3});
    uint8_t value = 0;
    EXPECT_EQ(archive->readByte(value), Status::NotSupported);
    EXPECT_EQ(archive->skipRestOfRecord(), Status::NotSupported);
    EXPECT_EQ(archive->bytesLeftInRecord(), 0u);
}

TEST_F(RecordArchiveTest, IllFormedUtf8EndsTheString)
{
    auto archive = reader(Kind::plain,
        shortRecord(5, {0x61, 0xFF, 0x62, 0x00, 0x63, 0xC0, 0xAF, 0x00, 0x64, 0xE2, 0x82, 0x00, 0xED, 0xA0, 0x80, 0x00}));
    uint16_t version = PlainVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(5, version, 101, length), Status::Ok);
    CString text;
    ASSERT_EQ(archive->readString(text), Status::Ok);
    // The text stops at 0xFF, but the read goes on to the terminator: 0x62 is dropped and the next
    // string starts at 0x63, not in the middle of this one.
    EXPECT_EQ(text, CString(u"a"));
    // An overlong form and a cut-off sequence end it too.
    ASSERT_EQ(archive->readString(text), Status::Ok);
    EXPECT_EQ(text, CString(u"c"));
    ASSERT_EQ(archive->readString(text), Status::Ok);
    EXPECT_EQ(text, CString(u"d"));
    // An encoded surrogate is the archive's form of a lone one, and kept.
    ASSERT_EQ(archive->readString(text), Status::Ok);
    EXPECT_EQ(text, CString(u"\xD800"));
    // All four strings were consumed up to their terminators, so the record closes without
    // trouble.
    EXPECT_EQ(archive->endRecordRead(), Status::Ok);
}

TEST_F(RecordArchiveTest, StringCopiesAndBstrs)
{
    Writer writer(Kind::reportFile);
    ASSERT_EQ(writer.archive->beginRecord(5, 0x700, 4), Status::Ok);
    // Null strings stand between the others, so each reading method is tried on text and on null.
    ASSERT_EQ(writer.archive->writeString(u"copy"), Status::Ok);
    ASSERT_EQ(writer.archive->writeString(nullptr), Status::Ok);
    ASSERT_EQ(writer.archive->writeString(u"bstr"), Status::Ok);
    ASSERT_EQ(writer.archive->writeString(nullptr), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    auto archive = reader(Kind::reportFile, writer.bytes());
    uint16_t version = 0x700;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(5, version, 101, length), Status::Ok);
    uint32_t counter = 0;
    char16_t* copy = nullptr;
    ASSERT_EQ(archive->readStringCopy(copy, counter), Status::Ok);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"copy");
    // The copy is an array the caller owns and must release with delete[].
    delete[] copy;
    ASSERT_EQ(archive->readStringCopy(copy, counter), Status::Ok);
    // The pointer still held the released copy before this read, so it must be overwritten with
    // null rather than left alone.
    EXPECT_EQ(copy, nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(archive->readBSTR(text, counter), Status::Ok);
    ASSERT_NE(text, nullptr);
    // SysStringLen leaves out the terminator, unlike the count stored in the archive, which is 5
    // here.
    EXPECT_EQ(SysStringLen(text), 4u);
    SysFreeString(text);
    ASSERT_EQ(archive->readBSTR(text, counter), Status::Ok);
    EXPECT_EQ(text, nullptr);
    // The counter is added to by each read and not reset: 9 bytes for each text (a 4-byte count, 4
    // letters and a terminator) and 4 for each null make 26, the whole record.
    EXPECT_EQ(counter, length);
}

} // namespace

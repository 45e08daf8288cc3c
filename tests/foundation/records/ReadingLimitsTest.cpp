// A hostile stream costs no more than the reading limits allow: a field
// longer than the field limit, records nested deeper than the depth limit
// and a compressed body that inflates past the inflated limit are refused
// with a status before the reader allocates for them.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include "foundation/records/RecordArchiveLimits.h"
#include "tests/support/ByteSequences.h"

using namespace recordtest;
using testbytes::operator+;

namespace {

constexpr uint16_t kLimitedTag = 5;

// Puts limits in force for one case and restores the previous ones.
class ScopedLimits {
public:
    explicit ScopedLimits(const RecordArchiveLimits& limits) : m_previous(SetRecordArchiveLimits(limits)) {}
    ~ScopedLimits() { SetRecordArchiveLimits(m_previous); }
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;

private:
    RecordArchiveLimits m_previous;
};

void appendBigEndian(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A record header with a 4-byte length, which need not match what follows.
Bytes header(uint32_t length, bool countedStrings = false)
{
    // Built up from empty: a vector initialised from a list and then grown
    // makes g++ 12 at -O3 warn of copies past its end.
    Bytes bytes;
    bytes.reserve(6);
    bytes.push_back(static_cast<uint8_t>(countedStrings ? 0xD0 : 0xC0));
    bytes.push_back(static_cast<uint8_t>(kLimitedTag));
    appendBigEndian(bytes, length);
    return bytes;
}

// A record holding one counted field (string or byte block) of `count`
// bytes, whose length says `length` (its true length by default).
Bytes countedField(uint32_t count, uint32_t length = 0)
{
    const uint32_t stored = count <= 4096 ? count : 16;
    Bytes content;
    content.reserve(4 + stored);
    appendBigEndian(content, count);
    content.insert(content.end(), stored, 0x61);
    return header(length ? length : static_cast<uint32_t>(content.size()), true) + content;
}

// A record holding a terminated string of `letters` letters.
Bytes terminatedString(uint32_t letters)
{
    Bytes content(letters, 0x62);
    content.push_back(0);
    return header(static_cast<uint32_t>(content.size())) + content;
}

// `depth` records, each inside the one before.
Bytes nested(uint32_t depth)
{
    Bytes bytes;
    for (uint32_t level = 0; level < depth; ++level)
        bytes = bytes + header(6 * (depth - level - 1));
    return bytes;
}

// `count` records of 46 bytes each.
Bytes manyRecords(uint32_t count)
{
    Bytes bytes;
    for (uint32_t i = 0; i < count; ++i)
        bytes = bytes + header(40) + Bytes(40, static_cast<uint8_t>(i));
    return bytes;
}

// A plain archive whose header record is followed by `content` as the
// compressed body.
Bytes compressedBody(const Bytes& content)
{
    Writer writer(Kind::plain);
    CSRecordArchiveDocument document;
    writer.archive->setDocument(&document);
    EXPECT_EQ(writer.archive->writeHeader(), Status::Ok);
    EXPECT_EQ(writer.archive->writeBytes(content.data(), static_cast<uint32_t>(content.size())), Status::Ok);
    EXPECT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);
    return writer.bytes();
}

// What is read in each record: a string, a counted byte block, nothing (its
// nested records come next), or nothing (it is skipped).
enum class Read { string, bytes, nested, skipped };

// Reads records until the stream ends (where the next header meets the end
// of the file); the first failure, or Ok.
uint32_t readAll(CSRecordArchive& archive, Read read)
{
    for (;;) {
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        if (const uint32_t status = archive.readRecordHeader(tag, version, length))
            return status == Status::EndOfFile ? Status::Ok : status;
        if (read == Read::nested) {
            if (length == 0)
                return Status::Ok;
            continue;
        }
        if (read == Read::string) {
            CString text;
            if (const uint32_t status = archive.readString(text))
                return status;
        } else if (read == Read::bytes) {
            const uint8_t* data = nullptr;
            uint32_t count = 0;
            if (const uint32_t status = archive.readBytes(data, count))
                return status;
        }
        if (const uint32_t status = archive.skipRestOfRecord())
            return status;
    }
}

TEST_F(RecordArchiveTest, ReadingStaysWithinTheLimits)
{
    const RecordArchiveLimits small{64, 1u << 30, 4};
    const RecordArchiveLimits smallInflated{64, 4096, 4};
    struct LimitCase {
        const char* name;
        RecordArchiveLimits limits;
        Bytes stream;
        bool compressed;
        Read read;
        uint32_t status;
    } const cases[] = {
        {"CountedStringAtFieldLimit", small, countedField(64), false, Read::string, Status::Ok},
        {"CountedStringOverFieldLimit", small, countedField(65), false, Read::string, Status::InvalidTlvRecord},
        // The byte buffer grown past the limit by the strings before.
        {"CountedStringOverFieldLimitAfterShorterOnes", small, countedField(40) + countedField(50) + countedField(65),
            false, Read::string, Status::InvalidTlvRecord},
        {"TerminatedStringAtFieldLimit", small, terminatedString(63), false, Read::string, Status::Ok},
        {"TerminatedStringOverFieldLimit", small, terminatedString(64), false, Read::string,
            Status::InvalidTlvRecord},
        {"ByteBlockOverFieldLimit", small, countedField(65), false, Read::bytes, Status::InvalidTlvRecord},
        {"NestingAtDepthLimit", small, nested(4), false, Read::nested, Status::Ok},
        {"NestingDeeperThanLimit", small, nested(5), false, Read::nested, Status::InvalidTlvRecord},
        // A few compressed bytes that claim a record and a string of about
        // a gigabyte.
        {"CompressedHugeStringCount", small, countedField(0x3FFFFFF0, 0x3FFFFFF8), true, Read::string,
            Status::InvalidTlvRecord},
        {"CompressedRecordPastInflatedLimit", smallInflated, header(5000) + Bytes(100, 0), true, Read::skipped,
            Status::CompressedDataDamaged},
        {"CompressedRecordsWithinInflatedLimit", smallInflated, manyRecords(80), true, Read::skipped, Status::Ok},
        {"CompressedRecordsPastInflatedLimit", smallInflated, manyRecords(120), true, Read::skipped,
            Status::CompressedDataDamaged},
    };
    for (const LimitCase& item : cases) {
        SCOPED_TRACE(item.name);
        ClearCurrentError();
        const Bytes stored = item.compressed ? compressedBody(item.stream) : item.stream;
        ScopedLimits limits(item.limits);
        auto archive = reader(Kind::plain, stored);
        CSRecordArchiveDocument document;
        archive->setDocument(&document);
        if (item.compressed) {
            ASSERT_EQ(archive->readHeader(), Status::Ok);
        }
        const uint32_t status = readAll(*archive, item.read);
        EXPECT_EQ(status, item.status);
        if (item.status != Status::Ok) {
            EXPECT_EQ(currentErrorCode(), item.status);
        }
    }
    const RecordArchiveLimits defaults;
    EXPECT_EQ(GetRecordArchiveLimits().maxFieldLength, defaults.maxFieldLength);
    EXPECT_EQ(GetRecordArchiveLimits().maxInflatedLength, defaults.maxInflatedLength);
    EXPECT_EQ(GetRecordArchiveLimits().maxDepth, defaults.maxDepth);
}

TEST_F(RecordArchiveTest, OnlyReadingIsBoundInDepth)
{
    ScopedLimits limits(RecordArchiveLimits{64, 4096, 3});
    Writer writer(Kind::plain);
    for (int level = 0; level < 5; ++level)
        ASSERT_EQ(writer.archive->beginRecord(kLimitedTag, PlainVersion, 4), Status::Ok);
    for (int level = 0; level < 5; ++level)
        ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    auto archive = reader(Kind::plain, writer.bytes());
    EXPECT_EQ(readAll(*archive, Read::nested), Status::InvalidTlvRecord);
}

} // namespace

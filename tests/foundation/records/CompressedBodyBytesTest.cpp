// The stored bytes of the deflated, enciphered body, pinned: deciphered with
// the document key and the header's init vector, a small body is the zlib
// stream given here to the byte, and a body of many records is the one
// zlib's own compress2 makes at level 3 of the same records written
// without a header.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/codecs/Rijndael.h"
#include "foundation/records/DocumentKey.h"
#include "tests/foundation/codecs/HexBytes.h"

#include <zlib.h>

#include <array>
#include <functional>

using namespace recordtest;

namespace {

// The header record's bytes before the body.
constexpr size_t HeaderSize = 34;

using WriteRecords = std::function<void(CSRecordArchive&)>;

void writeFewRecords(CSRecordArchive& archive)
{
    ASSERT_EQ(archive.beginRecord(100, 0x700, 4), Status::Ok);
    ASSERT_EQ(archive.writeString(u"Quarterly sales \u00e9"), Status::Ok);
    ASSERT_EQ(archive.writePackedWord(uint32_t{300}), Status::Ok);
    ASSERT_EQ(archive.writeDouble(-2.5), Status::Ok);
    ASSERT_EQ(archive.beginRecord(0x160, 0x700, 1), Status::Ok);
    for (uint32_t i = 0; i < 40; ++i)
        ASSERT_EQ(archive.writeWord(static_cast<uint16_t>(i % 8)), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.beginRecord(CSRecordArchive::EndTag, 0x700, 0), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

// Some 1.3 MB of records, so that both the body and its deflated form run
// over many of the compressor's buffers.
void writeManyRecords(CSRecordArchive& archive)
{
    static const char16_t* const names[] = {u"North", u"Region 7", u"Accounts receivable", u"Q4"};
    for (uint32_t i = 0; i < 60000; ++i) {
        ASSERT_EQ(archive.beginRecord(0x120, 0x700, 1), Status::Ok);
        ASSERT_EQ(archive.writePackedWord(uint32_t{i % 32768}), Status::Ok);
        ASSERT_EQ(archive.writeLong(static_cast<int32_t>(i * 2654435761u)), Status::Ok);
        ASSERT_EQ(archive.writeString(names[i % 4]), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    }
    ASSERT_EQ(archive.beginRecord(CSRecordArchive::EndTag, 0x700, 0), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

// Records of every nesting the body settles at: many that end one after
// the other, all inside one outer record (nothing settles until it ends, and
// its length is written back far behind the window), and outer records of
// a few windows each between flat ones.
enum class Nesting { flat, oneOuter, severalOuter };

void writeNested(CSRecordArchive& archive, Nesting nesting)
{
    const uint32_t perOuter = nesting == Nesting::oneOuter ? 60000 : 12000;
    for (uint32_t i = 0; i < 60000; ++i) {
        const bool opensOuter = nesting != Nesting::flat && i % perOuter == 0 && (i / perOuter) % 2 == 0;
        if (opensOuter) {
            ASSERT_EQ(archive.beginRecord(0x150, 0x700, 4), Status::Ok);
        }
        ASSERT_EQ(archive.beginRecord(0x120, 0x700, 1), Status::Ok);
        ASSERT_EQ(archive.writePackedWord(uint32_t{i % 32768}), Status::Ok);
        ASSERT_EQ(archive.writeLong(static_cast<int32_t>(i * 2654435761u)), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        const bool closesOuter = nesting != Nesting::flat && (i + 1) % perOuter == 0 && (i / perOuter) % 2 == 0;
        if (closesOuter) {
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        }
    }
    ASSERT_EQ(archive.beginRecord(CSRecordArchive::EndTag, 0x700, 0), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

// The body of a report file holding the records, deciphered.
Bytes decipheredBody(const WriteRecords& writeRecords)
{
    CSRecordArchiveDocument document;
    Writer writer(Kind::reportFile);
    writer.archive->setDocument(&document);
    EXPECT_EQ(writer.archive->writeHeader(), Status::Ok);
    writeRecords(*writer.archive);
    EXPECT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);
    std::array<uint8_t, 16> vector{};
    writer.archive->getInitVector(vector.data());
    Bytes stored = writer.bytes();
    writer.archive->setDocument(nullptr);
    if (stored.size() <= HeaderSize)
        return {};
    Bytes body(stored.begin() + HeaderSize, stored.end());
    const DocumentKeyBytes key = GetDocumentKey();
    RijndaelEncryption cipher(key.data(), key.size());
    CFBCipherStream stream(cipher, vector.data(), 0);
    stream.decryptInPlace(body.data(), body.size());
    return body;
}

// The records as a report file without a header stores them.
Bytes plainRecords(const WriteRecords& writeRecords)
{
    Writer writer(Kind::reportFile);
    writeRecords(*writer.archive);
    return writer.bytes();
}

Bytes zlibCompressed(const Bytes& plain)
{
    Bytes out(compressBound(static_cast<uLong>(plain.size())));
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress2(out.data(), &length, plain.data(), static_cast<uLong>(plain.size()), 3), Z_OK);
    out.resize(length);
    return out;
}

} // namespace

TEST_F(RecordArchiveTest, SmallCompressedBodyBytes)
{
    EXPECT_EQ(decipheredBody(writeFewRecords),
        HexBytes("785efb91c2ce000495292929e5a682ac62028c621cb22ee2ac1c8ce22ecbcfa63cf5589200940282b92cc920ca84858585"
                 "95858d859d858185918589859952be452a3b03000bdf0fea"));
}

TEST_F(RecordArchiveTest, CompressedBodyIsZlibsLevelThreeStreamOfTheRecords)
{
    const Bytes plain = plainRecords(writeManyRecords);
    ASSERT_GT(plain.size(), 1000000u);
    const Bytes body = decipheredBody(writeManyRecords);
    EXPECT_GT(body.size(), 3u * 64512);
    EXPECT_EQ(body, zlibCompressed(plain));
}

TEST_F(RecordArchiveTest, CompressedBodyOfNestedRecordsIsZlibsStreamOfThem)
{
    for (const Nesting nesting : {Nesting::flat, Nesting::oneOuter, Nesting::severalOuter}) {
        const WriteRecords write = [nesting](CSRecordArchive& archive) { writeNested(archive, nesting); };
        const Bytes plain = plainRecords(write);
        ASSERT_GT(plain.size(), 5u * 64512) << static_cast<int>(nesting);
        EXPECT_EQ(decipheredBody(write), zlibCompressed(plain)) << static_cast<int>(nesting);
    }
}

TEST_F(RecordArchiveTest, BytesOfAnEndedRecordOfTheCompressedBodyStay)
{
    CSRecordArchiveDocument document;
    Writer writer(Kind::reportFile);
    writer.archive->setDocument(&document);
    ASSERT_EQ(writer.archive->writeHeader(), Status::Ok);
    const uint32_t start = writer.archive->getPosition();
    for (uint32_t i = 0; i < 30000; ++i) {
        ASSERT_EQ(writer.archive->beginRecord(0x120, 0x700, 1), Status::Ok);
        ASSERT_EQ(writer.archive->writeLong(static_cast<int32_t>(i * 2654435761u)), Status::Ok);
        ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    }
    // The first record has long left the window and been deflated.
    ASSERT_EQ(writer.archive->seek(static_cast<int32_t>(start), CSFileBase::begin), Status::Ok);
    EXPECT_EQ(writer.archive->writeLong(7), Status::Ok);
    EXPECT_EQ(writer.archive->seek(0, CSFileBase::end), Status::NotSupported);
    writer.archive->setDocument(nullptr);
}

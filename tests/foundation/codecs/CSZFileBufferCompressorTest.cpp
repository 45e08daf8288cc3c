/*
 * Exercises a compressor that turns a temporary file into a zlib body, optionally enciphered, at
 * the end of a destination file, and reads such a body back with seeks. Most tests make a body
 * behind a short prefix with storedBody, open it at the prefix's end with reader, and compare what
 * readAll gives with the plain bytes. The order of calls matters: a reading session must be opened
 * before it is read or keyed, and a failed read ends it. Where the number of reads from the
 * compressed file matters, a ProbeFile between compressor and memory file counts them. This tells
 * a seek served from memory from one that starts inflation again.
 */
#include "foundation/codecs/CSZFileBufferCompressor.h"

#include "foundation/codecs/CSZCompressor.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/codecs/DeflateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace deflatetest;

namespace {

// Thirteen bytes that stand ahead of the body, so that a body starts at offset 13 and code that
// assumed offset 0 would fail.
const Bytes Prefix = {'h', 'e', 'a', 'd', 'e', 'r', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};

class CSZFileBufferCompressorTest : public ::testing::Test {
protected:
    // The current error is kept outside the fixture, and several tests provoke failures on
    // purpose. Clearing it on both sides keeps one test's error from being seen by the next.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // Prefix followed by the compressed form of `plain`, made by compressInto.
    Bytes storedBody(const Bytes& plain, bool encipher)
    {
        auto temporary = memoryFile(plain);
        // The destination already holds the prefix, so the body has to be appended. A compressor
        // that wrote from offset 0 would overwrite the prefix.
        auto destination = memoryFile(Prefix);
        CSZFileBufferCompressor compressor(temporary.get(), destination.get());
        uint32_t size = 0;
        EXPECT_EQ(compressor.compressInto(size, encipher, Key, InitialVector), Status::Ok);
        EXPECT_EQ(compressor.endCompression(), Status::Ok);
        const Bytes stored = contentOf(*destination);
        // The reported size counts the body alone, without the 13 bytes ahead of it.
        EXPECT_EQ(stored.size(), Prefix.size() + size);
        return stored;
    }

    // A reader over `file` from the end of the prefix, opened and keyed.
    std::unique_ptr<CSZFileBufferCompressor> reader(CSFileBase& file, bool decipher, const uint8_t* key = Key)
    {
        // The compressor gets the address of the caller's file, so that file must outlive the
        // returned object. The tests declare the file first, which destroys it last.
        auto compressor = std::make_unique<CSZFileBufferCompressor>(&file, static_cast<uint32_t>(Prefix.size()));
        EXPECT_EQ(compressor->openForReading(), Status::Ok);
        // Keys are set after opening, since setKeys is refused on a session that is not open.
        // Without them the body is inflated as it stands.
        if (decipher) {
            EXPECT_EQ(compressor->setKeys(key, InitialVector), Status::Ok);
        }
        return compressor;
    }

    // Reads to the end in pieces of `piece` bytes; `status` receives the
    // first failure.
    static Bytes readAll(CSZFileBufferCompressor& compressor, uint32_t piece, uint32_t& status)
    {
        Bytes all;
        // The piece must be at least 1. With 0, a successful read of 0 bytes would not count as
        // short and the loop would not end.
        Bytes buffer(piece);
        status = Status::Ok;
        for (;;) {
            uint32_t got = 0;
            status = compressor.read(buffer.data(), piece, got);
            if (status != Status::Ok)
                return all;
            // Bytes are added only after a successful read, so on failure the result holds just
            // the pieces before the failing one.
            all.insert(all.end(), buffer.begin(), buffer.begin() + got);
            // A short read marks the end. 250000 bytes in pieces of 100000 take three reads, the
            // last giving 50000; 200000 bytes also take three, the last giving 0.
            if (got < piece)
                return all;
        }
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so it covers the
    // whole test.
    TestModule m_module;
};

// One input for the parameterized tests: the length of the plain bytes, whether they are
// report-like or random, and whether the body is enciphered.
struct BodyCase {
    size_t size;
    bool report;
    bool encipher;
};

// GoogleTest uses this to name the parameter in a failure, for instance "64513 report bytes,
// enciphered".
std::ostream& operator<<(std::ostream& out, const BodyCase& which)
{
    return out << which.size << (which.report ? " report bytes" : " random bytes")
               << (which.encipher ? ", enciphered" : "");
}

class CSZFileBufferCompressorBodies : public CSZFileBufferCompressorTest,
                                      public ::testing::WithParamInterface<BodyCase> {
protected:
    Bytes plain() const
    {
        return GetParam().report ? reportLikeBytes(GetParam().size) : randomBytes(GetParam().size);
    }
};

// Checks the body three ways: against zlib's own output at level 3, by inflating it with separate
// code, and against what CSZCompressor writes for the same input. The two compressors must stay
// byte for byte alike, so a change to the level or the cipher of one has to be made in the other.
TEST_P(CSZFileBufferCompressorBodies, CompressesToTheSameFormAsTheFileCompressor)
{
    const Bytes content = plain();
    const bool encipher = GetParam().encipher;
    const Bytes stored = storedBody(content, encipher);
    ASSERT_TRUE(std::equal(Prefix.begin(), Prefix.end(), stored.begin()));
    const Bytes body(stored.begin() + static_cast<ptrdiff_t>(Prefix.size()), stored.end());

    // zlib's output is plain, so an enciphered body is deciphered first. The comparison with
    // CSZCompressor below uses the body as stored, which also compares the enciphering.
    const Bytes zlibForm = encipher ? cfb(body, Key, InitialVector, false) : body;
    EXPECT_EQ(zlibForm, zlibLevel3(content));
    EXPECT_EQ(independentInflate(zlibForm, content.size()), content);

    auto source = memoryFile(content);
    auto destination = memoryFile();
    CSZCompressor fileCompressor(nullptr, 0);
    uint32_t size = 0;
    ASSERT_EQ(fileCompressor.compress(source.get(), 0, static_cast<uint32_t>(content.size()), destination.get(), size,
                  nullptr, Key, InitialVector, encipher),
        Status::Ok);
    EXPECT_EQ(contentOf(*destination), body);
}

TEST_P(CSZFileBufferCompressorBodies, ReadsTheSameBytesInPiecesOfEverySize)
{
    const Bytes content = plain();
    const bool encipher = GetParam().encipher;
    const Bytes stored = storedBody(content, encipher);
    // Pieces of a buffer or more inflate straight into the caller's bytes.
    for (const uint32_t piece : {1u, 100000u, CSZCompressor::InflateBufferSize, 3 * CSZCompressor::InflateBufferSize}) {
        auto file = memoryFile(stored);
        auto compressor = reader(*file, encipher);
        uint32_t status = 0;
        EXPECT_EQ(readAll(*compressor, piece, status), content) << piece;
        EXPECT_EQ(status, Status::Ok) << piece;
        EXPECT_EQ(compressor->getPosition(), content.size());
        // At the end reads give nothing, without failing.
        uint8_t byte = 0;
        // Starts at 1 so that the 0 expected below must have been written by read.
        uint32_t got = 1;
        EXPECT_EQ(compressor->read(&byte, 1, got), Status::Ok);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(compressor->endReading(), Status::Ok);
    }
}

TEST_F(CSZFileBufferCompressorTest, LongReadsKeepTheirLastBytesForASeekBack)
{
    const Bytes content = randomBytes(3 * CSZCompressor::InflateBufferSize + 5000);
    for (const uint32_t piece :
        {CSZCompressor::InflateBufferSize, CSZCompressor::InflateBufferSize + 7, 2 * CSZCompressor::InflateBufferSize}) {
        auto inner = memoryFile(storedBody(content, true));
        ProbeFile file(*inner);
        auto compressor = reader(file, true);
        Bytes buffer(piece);
        uint32_t got = 0;
        ASSERT_EQ(compressor->read(buffer.data(), piece, got), Status::Ok) << piece;
        ASSERT_EQ(got, piece);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), content.begin())) << piece;

        // Taken after the long read, so that only reads made by the seek and the 100 bytes after
        // it would show. Such a long read inflates into the caller's buffer, yet its last bytes
        // must still be kept for the seek back.
        const uint32_t readsBefore = file.reads;
        uint32_t position = 0;
        ASSERT_EQ(compressor->seek(-100, CSFileBase::current, position), Status::Ok);
        ASSERT_EQ(compressor->read(buffer.data(), 100, got), Status::Ok);
        ASSERT_EQ(got, 100u);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 100, content.begin() + (piece - 100))) << piece;
        EXPECT_EQ(file.reads, readsBefore) << piece;

        // Further back than the bytes kept: inflation starts again.
        ASSERT_EQ(compressor->seek(static_cast<int32_t>(piece - 500), CSFileBase::begin, position), Status::Ok);
        // The count has already grown when seek returns, so the restart happens inside seek and is
        // not put off until the next read.
        EXPECT_GT(file.reads, readsBefore) << piece;
        uint32_t status = 0;
        const Bytes rest = readAll(*compressor, 3 * CSZCompressor::InflateBufferSize, status);
        EXPECT_EQ(status, Status::Ok);
        EXPECT_EQ(rest, Bytes(content.begin() + (piece - 500), content.end())) << piece;
    }
}

// reader sets the keys once, so a restart has to bring back the initial vector by itself. CFB
// chains each block to the ciphertext before it, and deciphering the start of the body with the
// state left at its end would give garbage.
TEST_P(CSZFileBufferCompressorBodies, SeekingBackToZeroGivesTheSameBytesAgain)
{
    const Bytes content = plain();
    const bool encipher = GetParam().encipher;
    auto file = memoryFile(storedBody(content, encipher));
    auto compressor = reader(*file, encipher);
    uint32_t status = 0;
    ASSERT_EQ(readAll(*compressor, 7777, status), content);
    // The second round shows that a restarted session can be read to its end and restarted again.
    for (int round = 0; round < 2; ++round) {
        uint32_t position = 1;
        ASSERT_EQ(compressor->seek(0, CSFileBase::begin, position), Status::Ok);
        EXPECT_EQ(position, 0u);
        EXPECT_EQ(readAll(*compressor, 100000, status), content);
        EXPECT_EQ(status, Status::Ok);
    }
}

// Nine cases for each of the three parameterized tests. Empty content still has a body, because a
// zlib stream has a header, an end block and a checksum even for 0 bytes. Random bytes hardly
// shrink, so their bodies stay about as long as the content.
INSTANTIATE_TEST_SUITE_P(Sizes, CSZFileBufferCompressorBodies,
    ::testing::Values(BodyCase{0, true, false}, BodyCase{0, true, true}, BodyCase{1, true, true},
        BodyCase{64512, true, false}, BodyCase{64513, true, true}, BodyCase{250000, true, false},
        BodyCase{250000, true, true}, BodyCase{150000, false, false}, BodyCase{150000, false, true}));

TEST_F(CSZFileBufferCompressorTest, ASeekBackOf100BytesAfterARefillIsServedFromMemory)
{
    // Random bytes keep the compressed range longer than one window, so
    // every refill of the output reads the compressed file.
    const Bytes content = randomBytes(CSZCompressor::InflateBufferSize + 300000);
    for (const bool encipher : {false, true}) {
        auto inner = memoryFile(storedBody(content, encipher));
        ProbeFile file(*inner);
        auto compressor = reader(file, encipher);
        Bytes buffer(CSZCompressor::InflateBufferSize + 1);
        uint32_t got = 0;
        // The whole first output buffer, then one byte that refills it.
        ASSERT_EQ(compressor->read(buffer.data(), CSZCompressor::InflateBufferSize, got), Status::Ok);
        ASSERT_EQ(compressor->read(buffer.data(), 1, got), Status::Ok);
        // After the refill, memory holds the 100 bytes kept from the first buffer and the 1 new
        // byte, 101 in all. A seek back by 101 therefore reaches the oldest byte held, and 102 is
        // one too many.
        const uint32_t here = CSZCompressor::InflateBufferSize + 1;
        ASSERT_EQ(compressor->getPosition(), here);

        const uint32_t readsBefore = file.reads;
        for (const int32_t back : {1, 50, 100, 101}) {
            uint32_t position = 0;
            ASSERT_EQ(compressor->seek(-back, CSFileBase::current, position), Status::Ok) << back;
            EXPECT_EQ(position, here - static_cast<uint32_t>(back));
            // Reading exactly as many bytes as were stepped back returns to the same position, so
            // each distance is measured from the same place.
            ASSERT_EQ(compressor->read(buffer.data(), static_cast<uint32_t>(back), got), Status::Ok);
            ASSERT_EQ(got, static_cast<uint32_t>(back));
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + back, content.begin() + (here - back))) << back;
        }
        EXPECT_EQ(file.reads, readsBefore);

        // One byte further back is before the output buffer: inflation
        // starts again from the start of the range.
        uint32_t position = 0;
        ASSERT_EQ(compressor->seek(static_cast<int32_t>(here - 102), CSFileBase::begin, position), Status::Ok);
        EXPECT_EQ(position, here - 102);
        EXPECT_GT(file.reads, readsBefore);
        // These 1000 bytes start 101 before the end of the first output buffer and run 899 past
        // it, so they cross the earlier refill point again.
        ASSERT_EQ(compressor->read(buffer.data(), 1000, got), Status::Ok);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 1000, content.begin() + (here - 102)));
    }
}

TEST_F(CSZFileBufferCompressorTest, AStreamThatOutgrowsItsOutputReadsAsAnyOther)
{
    // A few kilobytes that inflate to three megabytes outgrow the output the
    // compressed range's length suggests, again and again up to the largest;
    // every piece, a seek back within the kept bytes after a growth and one
    // further back give the same bytes.
    Bytes content(3u << 20);
    // Long runs of one value compress very well, while the value changes every 4096 bytes and each
    // 1000th byte is one higher, so misplaced output shows. Byte 4096 is 1 and byte 5000 is 2. The
    // values wrap after 256 runs, which is every 1 MiB.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i / 4096 + (i % 1000 == 0 ? 1 : 0));
    for (const bool encipher : {false, true}) {
        const Bytes stored = storedBody(content, encipher);
        // Guards the premise of the test: the stored file must be under 49152 bytes for 3145728
        // bytes of content. With a less compressible body the output might not have to grow.
        ASSERT_LT(stored.size(), content.size() / 64);
        for (const uint32_t piece : {1u, 4096u, 65536u, 300000u, 3 * CSZCompressor::InflateBufferSize}) {
            SCOPED_TRACE(::testing::Message() << "enciphered " << encipher << " piece " << piece);
            auto file = memoryFile(stored);
            auto compressor = reader(*file, encipher);
            uint32_t status = 0;
            EXPECT_EQ(readAll(*compressor, piece, status), content);
            EXPECT_EQ(status, Status::Ok);
            EXPECT_EQ(compressor->endReading(), Status::Ok);
        }
        auto inner = memoryFile(stored);
        ProbeFile file(*inner);
        auto compressor = reader(file, encipher);
        // After every piece of 37 bytes, so just after every refill and
        // growth too, the last 100 bytes again from memory.
        constexpr uint32_t Piece = 37;
        Bytes buffer(4096);
        uint32_t got = 0;
        uint32_t position = 0;
        // Stops at 2 MiB of the 3 MiB, so every read can be a full 37 bytes. The odd step moves
        // the seeks through many different offsets relative to the buffer's ends.
        for (uint32_t here = Piece; here <= 2u << 20; here += Piece) {
            ASSERT_EQ(compressor->read(buffer.data(), Piece, got), Status::Ok);
            ASSERT_EQ(got, Piece);
            // Counted after the 37 bytes are read, since that read may rightly fetch compressed
            // data. Only the seek back and the reread must do without the file.
            const uint32_t readsBefore = file.reads;
            // The first two rounds, at 37 and 74, have no 100 bytes behind them, and the seek
            // would be refused as going below 0. The first seek is at 111 and goes back to 11; the
            // reread then ends at 111 again, where the next piece begins.
            if (here < 100)
                continue;
            ASSERT_EQ(compressor->seek(-100, CSFileBase::current, position), Status::Ok);
            ASSERT_EQ(position, here - 100);
            ASSERT_EQ(compressor->read(buffer.data(), 100, got), Status::Ok);
            ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + 100, content.begin() + position)) << here;
            ASSERT_EQ(file.reads, readsBefore) << here;
        }
        ASSERT_EQ(compressor->seek(12345, CSFileBase::begin, position), Status::Ok);
        ASSERT_EQ(compressor->read(buffer.data(), 4096, got), Status::Ok);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), content.begin() + 12345));
    }
}

// Follows one position through a mix of calls: 150000, then 1234 further to 151234, 10 bytes read
// to 151244, and 1000 skipped to 152244. Positions count inflated bytes, not bytes of the file.
TEST_F(CSZFileBufferCompressorTest, SeeksForwardAndPastTheEnd)
{
    const Bytes content = reportLikeBytes(200000);
    auto file = memoryFile(storedBody(content, true));
    auto compressor = reader(*file, true);
    uint32_t position = 0;
    ASSERT_EQ(compressor->seek(150000, CSFileBase::begin, position), Status::Ok);
    EXPECT_EQ(position, 150000u);
    ASSERT_EQ(compressor->seek(1234, CSFileBase::current, position), Status::Ok);
    EXPECT_EQ(position, 151234u);
    Bytes buffer(10);
    uint32_t got = 0;
    ASSERT_EQ(compressor->read(buffer.data(), 10, got), Status::Ok);
    EXPECT_EQ(buffer, Bytes(content.begin() + 151234, content.begin() + 151244));
    ASSERT_EQ(compressor->skip(1000), Status::Ok);
    EXPECT_EQ(compressor->getPosition(), 152244u);

    // A target past the end is no failure: the position stops at the content's length, 200000, and
    // seek answers Ok.
    ASSERT_EQ(compressor->seek(5000000, CSFileBase::begin, position), Status::Ok);
    EXPECT_EQ(position, content.size());
    ASSERT_EQ(compressor->read(buffer.data(), 10, got), Status::Ok);
    EXPECT_EQ(got, 0u);
    // Back from the end by less than the kept bytes, then from the start.
    ASSERT_EQ(compressor->seek(-20, CSFileBase::current, position), Status::Ok);
    ASSERT_EQ(compressor->read(buffer.data(), 10, got), Status::Ok);
    EXPECT_EQ(buffer, Bytes(content.end() - 20, content.end() - 10));
    ASSERT_EQ(compressor->seek(5, CSFileBase::begin, position), Status::Ok);
    ASSERT_EQ(compressor->read(buffer.data(), 10, got), Status::Ok);
    EXPECT_EQ(buffer, Bytes(content.begin() + 5, content.begin() + 15));
}

// The constructor decides what an object can do. One made from a file and an offset reads and
// refuses write; one made from two files compresses and refuses seek. A zlib stream does not state
// its inflated length, so a position relative to the end cannot be taken from the body's header.
TEST_F(CSZFileBufferCompressorTest, UnsupportedSeeks)
{
    const Bytes content = reportLikeBytes(1000);
    auto file = memoryFile(storedBody(content, false));
    auto compressor = reader(*file, false);
    uint32_t position = 0;
    EXPECT_EQ(compressor->seek(0, CSFileBase::end, position), Status::NotImplemented);
    uint32_t length = 0;
    EXPECT_EQ(compressor->seekToEnd(length), Status::NotImplemented);
    EXPECT_EQ(compressor->seek(-1, CSFileBase::begin, position), Status::InvalidSeekAddress);
    EXPECT_EQ(compressor->seek(-1, CSFileBase::current, position), Status::InvalidSeekAddress);
    // Refused seeks leave the session usable, unlike a failed read, after which later calls are
    // refused too.
    EXPECT_EQ(compressor->seekToBegin(), Status::Ok);
    EXPECT_EQ(compressor->write("x", 1), Status::NotImplemented);

    auto temporary = memoryFile(content);
    auto destination = memoryFile();
    CSZFileBufferCompressor compressing(temporary.get(), destination.get());
    EXPECT_EQ(compressing.seek(0, CSFileBase::begin, position), Status::NotImplemented);
    EXPECT_EQ(compressing.seek(0, CSFileBase::current, position), Status::NotImplemented);
}

// A missing file, or enciphering asked for without a key, must be refused before anything is
// written. Null keys are accepted when enciphering is off, as the write failure test shows by
// getting as far as the disk error.
TEST_F(CSZFileBufferCompressorTest, CompressingNeedsBothFiles)
{
    auto temporary = memoryFile(reportLikeBytes(100));
    auto destination = memoryFile();
    uint32_t size = 7;
    CSZFileBufferCompressor noDestination(temporary.get(), nullptr);
    EXPECT_EQ(noDestination.compressInto(size, false, nullptr, nullptr), Status::NotSupported);
    EXPECT_EQ(currentErrorCode(), Status::NotSupported);
    CSZFileBufferCompressor noTemporary(nullptr, destination.get());
    EXPECT_EQ(noTemporary.compressInto(size, false, nullptr, nullptr), Status::NotSupported);
    CSZFileBufferCompressor noKey(temporary.get(), destination.get());
    EXPECT_EQ(noKey.compressInto(size, true, nullptr, nullptr), Status::NotSupported);
    // The two refused calls before this were given this same destination, so its length of 0
    // covers both.
    EXPECT_EQ(destination->getLength(), 0u);
    EXPECT_EQ(noKey.openForReading(), Status::NotSupported);
}

TEST_F(CSZFileBufferCompressorTest, CompressesWhatWasWrittenThroughIt)
{
    // The temporary file's bytes may still sit in the window when the body
    // is compressed.
    const Bytes content = reportLikeBytes(90000);
    auto temporary = memoryFile();
    auto destination = memoryFile(Prefix);
    CSZFileBufferCompressor compressor(temporary.get(), destination.get());
    // Writing through the compressor goes to the temporary file, here in two parts of 40000 and
    // 50000 bytes. compressInto has to take in all 90000, including what has not yet reached the
    // file.
    ASSERT_EQ(compressor.write(content.data(), 40000), Status::Ok);
    ASSERT_EQ(compressor.write(content.data() + 40000, 50000), Status::Ok);
    uint32_t size = 0;
    ASSERT_EQ(compressor.compressInto(size, true, Key, InitialVector), Status::Ok);
    const Bytes stored = contentOf(*destination);
    const Bytes body(stored.begin() + static_cast<ptrdiff_t>(Prefix.size()), stored.end());
    EXPECT_EQ(body.size(), size);
    EXPECT_EQ(independentInflate(cfb(body, Key, InitialVector, false), content.size()), content);
}

TEST_F(CSZFileBufferCompressorTest, WriteFailuresPassThrough)
{
    auto temporary = memoryFile(randomBytes(200000));
    auto inner = memoryFile();
    ProbeFile destination(*inner);
    // One write succeeds and the next fails, so the error comes in the middle of the body. Random
    // content keeps the output long enough to need more than one write.
    destination.writesAllowed = 1;
    CSZFileBufferCompressor compressor(temporary.get(), &destination);
    uint32_t size = 0;
    EXPECT_EQ(compressor.compressInto(size, false, nullptr, nullptr),
        Status::FileExceptionBase + CFileException::diskFull);
    // Ending must still work after a failed compressInto, so a caller can end the compression on
    // the error path as well.
    EXPECT_EQ(compressor.endCompression(), Status::Ok);
}

// Adds a reader for bodies that should fail, and checks after each failure that the session stays
// closed.
class CSZFileBufferCompressorDamage : public CSZFileBufferCompressorTest {
protected:
    // Reads `stored` to the end; answers the status the reading ended with.
    uint32_t readEnd(const Bytes& stored, bool decipher, const uint8_t* key, Bytes& content)
    {
        auto file = memoryFile(stored);
        auto compressor = reader(*file, decipher, key);
        uint32_t status = 0;
        content = readAll(*compressor, 100000, status);
        if (status != Status::Ok) {
            // The session has ended: later calls fail without touching
            // freed buffers.
            uint8_t byte = 0;
            uint32_t got = 0;
            EXPECT_EQ(compressor->read(&byte, 1, got), Status::NotSupported);
            uint32_t position = 0;
            EXPECT_EQ(compressor->seek(0, CSFileBase::begin, position), Status::NotSupported);
            // The refused calls above set the current error. Clearing it lets the next round of a
            // test's loop start without it.
            ClearCurrentError();
        }
        return status;
    }
};

TEST_F(CSZFileBufferCompressorDamage, FlippedBytesGiveADamagedStatus)
{
    const Bytes content = reportLikeBytes(200000);
    for (const bool encipher : {false, true}) {
        const Bytes stored = storedBody(content, encipher);
        const size_t body = Prefix.size();
        // The places are the two bytes of the zlib header, the start of the compressed data, a
        // spot soon after, the middle, and the first and last byte of the four-byte checksum.
        // Damage to the checksum alone must be reported too, although the content inflates
        // correctly.
        for (const size_t at : {body, body + 1, body + 2, body + 50, (body + stored.size()) / 2, stored.size() - 4,
                 stored.size() - 1}) {
            Bytes damaged = stored;
            // Inverting all eight bits guarantees a different byte. In an enciphered body, CFB
            // inverts the same byte of the deciphered stream and garbles bytes after it, if there
            // are any.
            damaged[at] ^= 0xFF;
            Bytes got;
            EXPECT_EQ(readEnd(damaged, encipher, Key, got), Status::CompressedDataDamaged)
                << "byte " << at << (encipher ? " enciphered" : "");
        }
    }
}

TEST_F(CSZFileBufferCompressorDamage, TruncatedBodiesGiveADamagedStatus)
{
    const Bytes content = reportLikeBytes(200000);
    const Bytes stored = storedBody(content, true);
    // Each value is the number of body bytes left, from none to all but the last. A body of no
    // bytes counts as damaged and not as empty content.
    for (const size_t cut : {size_t{0}, size_t{1}, size_t{2}, (stored.size() - Prefix.size()) / 2, stored.size() -
                 Prefix.size() - 1}) {
        const Bytes truncated(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(Prefix.size() + cut));
        Bytes got;
        EXPECT_EQ(readEnd(truncated, true, Key, got), Status::CompressedDataDamaged) << cut;
        // What was delivered before the failure must be correct. As readAll keeps whole pieces
        // only, its length here is a multiple of 100000, possibly 0.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), content.begin())) << cut;
    }
}

// Covers a wrong key, an enciphered body read as plain, and a plain body read with a key. There is
// no separate status for a wrong key: the garbled stream fails in zlib just as damaged bytes do.
TEST_F(CSZFileBufferCompressorDamage, AWrongKeyOrNoKeyGivesADamagedStatus)
{
    const Bytes content = reportLikeBytes(50000);
    const Bytes stored = storedBody(content, true);
    Bytes got;
    EXPECT_EQ(readEnd(stored, true, OtherKey, got), Status::CompressedDataDamaged);
    EXPECT_EQ(readEnd(stored, false, nullptr, got), Status::CompressedDataDamaged);
    EXPECT_EQ(readEnd(storedBody(content, false), true, Key, got), Status::CompressedDataDamaged);
}

TEST_F(CSZFileBufferCompressorTest, ZlibRunningOutOfMemoryIsMemoryFull)
{
    // More than one output buffer, so that inflate needs its window.
    const Bytes content = reportLikeBytes(2 * CSZCompressor::InflateBufferSize);
    // Made before any limit is set, because compressing needs zlib's memory as well.
    const Bytes stored = storedBody(content, false);
    {
        // Each limit sits in its own block, so it is gone before the next one starts.
        ZlibMemoryLimit limit(0);
        auto temporary = memoryFile(content);
        auto destination = memoryFile();
        CSZFileBufferCompressor compressor(temporary.get(), destination.get());
        uint32_t size = 0;
        EXPECT_EQ(compressor.compressInto(size, false, nullptr, nullptr), Status::MemoryFull);
        EXPECT_EQ(currentErrorText(), u"Memory full.");
    }
    {
        ZlibMemoryLimit limit(0);
        auto file = memoryFile(stored);
        // Built by hand because the reader helper expects opening to succeed, and here opening is
        // the step that fails.
        CSZFileBufferCompressor compressor(file.get(), static_cast<uint32_t>(Prefix.size()));
        EXPECT_EQ(compressor.openForReading(), Status::MemoryFull);
        EXPECT_EQ(currentErrorText(), u"Memory full.");
    }
    {
        // The state is there, the window is not.
        ZlibMemoryLimit limit(1);
        auto file = memoryFile(stored);
        auto compressor = reader(*file, false);
        uint8_t byte = 0;
        uint32_t got = 0;
        EXPECT_EQ(compressor->read(&byte, 1, got), Status::MemoryFull);
        EXPECT_EQ(currentErrorText(), u"Memory full.");
        // Confirms that an allocation was really refused, so the status comes from the limit. zlib
        // allocates inflate's window on first need, which is why opening succeeds and the first
        // read fails.
        EXPECT_GT(limit.refused(), 0);
    }
}

// Constructing the object does not open it. Until openForReading is called, read, skip and setKeys
// must be refused with a status.
TEST_F(CSZFileBufferCompressorTest, ReadingBeforeOpeningIsNotSupported)
{
    auto file = memoryFile(storedBody(reportLikeBytes(100), false));
    CSZFileBufferCompressor compressor(file.get(), static_cast<uint32_t>(Prefix.size()));
    uint8_t byte = 0;
    uint32_t got = 0;
    EXPECT_EQ(compressor.read(&byte, 1, got), Status::NotSupported);
    EXPECT_EQ(compressor.skip(1), Status::NotSupported);
    EXPECT_EQ(compressor.setKeys(nullptr, InitialVector), Status::NotSupported);
}

} // namespace

/*
 * Tests CSZCompressor, which deflates a range of a file into a zlib stream, optionally enciphered,
 * and inflates such a range onto the end of another file. Results are compared with zlib and with
 * separate cipher and inflate helpers, so a fault shared by both directions does not cancel out.
 * Every outcome is a status code, and failures are also kept as a current error outside the
 * compressor, which the fixture and some loops clear between cases. Small subclasses and wrappers
 * stand in for sources, sinks and destinations to force short reads, failed writes and
 * cancellation.
 */
#include "foundation/codecs/CSZCompressor.h"

#include "foundation/files/CSSharedMemFile.h"
#include "foundation/utilities/CSStatusSink.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/codecs/DeflateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <chrono>
#include <cstring>

using namespace deflatetest;

namespace {

class CSZCompressorTest : public ::testing::Test {
protected:
    // The current error outlives a test, so it is cleared before and after each one; otherwise a
    // check of the error code could see one left by another test.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // Compresses all of `plain` into a fresh destination and returns what
    // was written.
    Bytes compressed(const Bytes& plain, bool encipher, const uint8_t* key = Key)
    {
        auto source = memoryFile(plain);
        auto destination = memoryFile();
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        EXPECT_EQ(compressor.compress(source.get(), 0, static_cast<uint32_t>(plain.size()), destination.get(), size,
                      nullptr, key, InitialVector, encipher),
            Status::Ok);
        Bytes out = contentOf(*destination);
        // The destination started empty, so the size reported must be all that it holds.
        EXPECT_EQ(size, out.size());
        return out;
    }

    // Inflates all of `body`; `inflated` receives the bytes appended.
    uint32_t decompress(const Bytes& body, Bytes& inflated, bool decipher, const uint8_t* key = Key,
        uint32_t claimedLength = 0xFFFFFFFF)
    {
        auto source = memoryFile(body);
        auto destination = memoryFile();
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        // 0xFFFFFFFF means "as long as the body". Any other value is passed on as it is, shorter
        // or longer than the file, which the truncation test uses.
        const uint32_t length = claimedLength == 0xFFFFFFFF ? static_cast<uint32_t>(body.size()) : claimedLength;
        const uint32_t status =
            compressor.decompress(source.get(), 0, length, destination.get(), size, false, 0, decipher, key,
                InitialVector);
        // Set whatever the status, so that tests can look at the part inflated before a failure.
        inflated = contentOf(*destination);
        // The reported size is only held to the content on success; after a failure it is not
        // checked.
        if (status == Status::Ok) {
            EXPECT_EQ(size, inflated.size());
        }
        return status;
    }

    TestModule m_module;
};

struct RoundTripCase {
    size_t size;
    bool report; // report-like text, else random bytes
    bool encipher;
};

// Lets the test framework print a case as words, such as "64512 report bytes, enciphered".
std::ostream& operator<<(std::ostream& out, const RoundTripCase& which)
{
    return out << which.size << (which.report ? " report bytes" : " random bytes")
               << (which.encipher ? ", enciphered" : "");
}

class CSZCompressorRoundTrip : public CSZCompressorTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CSZCompressorRoundTrip, ZlibInflatesItAndSoDoesDecompress)
{
    const RoundTripCase& which = GetParam();
    const Bytes plain = which.report ? reportLikeBytes(which.size) : randomBytes(which.size);
    const Bytes body = compressed(plain, which.encipher);

    // The plain form is exactly zlib's level 3 stream; the enciphered form
    // deciphers to it.
    const Bytes zlibForm = which.encipher ? cfb(body, Key, InitialVector, false) : body;
    // Byte equality with zlib's own output is stricter than a round trip: a change of level or of
    // flushing would still inflate correctly but fail here.
    EXPECT_EQ(zlibForm, zlibLevel3(plain));
    if (which.encipher) {
        EXPECT_NE(body, zlibForm);
    }
    // Inflated by the helper first, so a stream that only CSZCompressor itself could read is
    // noticed.
    EXPECT_EQ(independentInflate(zlibForm, plain.size()), plain);

    Bytes inflated;
    EXPECT_EQ(decompress(body, inflated, which.encipher), Status::Ok);
    EXPECT_EQ(inflated, plain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CSZCompressorRoundTrip,
    ::testing::Values(RoundTripCase{0, true, false}, RoundTripCase{0, true, true}, RoundTripCase{1, true, false},
        RoundTripCase{1, true, true}, RoundTripCase{64511, true, false}, RoundTripCase{64512, true, true},
        RoundTripCase{64513, true, false}, RoundTripCase{300000, true, false}, RoundTripCase{300000, true, true},
        RoundTripCase{200000, false, false}, RoundTripCase{200000, false, true}));

TEST_F(CSZCompressorTest, EmptySourceGivesACompleteStreamOfAFewBytes)
{
    const Bytes body = compressed({}, false);
    // Level 3 in the zlib format: header 78 5E, an empty final block, the
    // check value 1.
    EXPECT_EQ(body, (Bytes{0x78, 0x5E, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    const Bytes enciphered = compressed({}, true);
    // Enciphering adds no padding and no header, so even this stream stays at its 8 bytes.
    EXPECT_EQ(enciphered, cfb(body, Key, InitialVector, true));
}

TEST_F(CSZCompressorTest, CompressesARangeAndAppendsAtTheDestinationPosition)
{
    const Bytes plain = reportLikeBytes(100000);
    const Bytes prefix = {'H', 'E', 'A', 'D'};
    auto source = memoryFile(plain);
    auto destination = memoryFile(prefix);
    uint32_t end = 0;
    // compress writes at the current position, so without this the prefix would not be sure to
    // survive.
    ASSERT_EQ(destination->seekToEnd(end), Status::Ok);
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    ASSERT_EQ(
        compressor.compress(source.get(), 1000, 70000, destination.get(), size, nullptr, Key, InitialVector, true),
        Status::Ok);
    // Progress counts the range asked for, 70000 bytes, not the 100000 in the file.
    EXPECT_EQ(compressor.getTotal(), 70000u);
    EXPECT_EQ(compressor.getDone(), 70000u);

    const Bytes written = contentOf(*destination);
    // The size covers only the bytes added by this call, without the 4 of the prefix.
    ASSERT_EQ(written.size(), prefix.size() + size);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), written.begin()));
    const Bytes body(written.begin() + static_cast<ptrdiff_t>(prefix.size()), written.end());
    // The range starts at 1000 and is 70000 long, so it ends before index 71000.
    const Bytes range(plain.begin() + 1000, plain.begin() + 71000);
    EXPECT_EQ(independentInflate(cfb(body, Key, InitialVector, false), range.size()), range);
}

TEST_F(CSZCompressorTest, DecompressReadsARangeAndAppendsToTheEnd)
{
    const Bytes plain = reportLikeBytes(150000);
    const Bytes body = compressed(plain, true);
    // The body lies between 333 and 77 foreign bytes. Reading from the wrong start, or deciphering
    // from the start of the file, would feed the filler to inflate.
    const Bytes stored = concat(concat(Bytes(333, 0xAA), body), Bytes(77, 0x55));
    auto source = memoryFile(stored);
    const Bytes before = {'o', 'l', 'd'};
    // Unlike in the compress test there is no seek to the end here: decompress has to append by
    // itself.
    auto destination = memoryFile(before);
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    ASSERT_EQ(compressor.decompress(source.get(), 333, static_cast<uint32_t>(body.size()), destination.get(), size,
                  false, 0, true, Key, InitialVector),
        Status::Ok);
    EXPECT_EQ(size, plain.size());
    EXPECT_EQ(contentOf(*destination), concat(before, plain));
}

TEST_F(CSZCompressorTest, AnOutputLimitRefusesAStreamThatInflatesToMore)
{
    // Zeros deflate some thousand to one: a small body that would fill a
    // disk if nothing bounded it.
    const Bytes plain(3 * CSZCompressor::InflateBufferSize, 0);
    const Bytes body = compressed(plain, false);
    // A limit of 0 means none. A limit equal to the inflated size still passes and one byte less
    // is refused, which pins the comparison to "more than".
    const struct {
        uint32_t limit;
        uint32_t expected;
    } cases[] = {
        {0, Status::Ok},
        {static_cast<uint32_t>(plain.size()), Status::Ok},
        {static_cast<uint32_t>(plain.size()) - 1, Status::CompressedDataDamaged},
        {4096, Status::CompressedDataDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        auto source = memoryFile(body);
        auto destination = memoryFile();
        CSZCompressor compressor(nullptr, 0);
        compressor.setOutputLimit(c.limit);
        uint32_t size = 0;
        EXPECT_EQ(compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), destination.get(), size,
                      false, 0, false, Key, InitialVector),
            c.expected);
        // A refused stream may have written something, but at most one output buffer beyond the
        // limit, so the overshoot does not grow with the size of the stream.
        if (c.expected == Status::Ok)
            EXPECT_EQ(contentOf(*destination), plain);
        else
            EXPECT_LE(destination->getLength(), c.limit + CSZCompressor::InflateBufferSize);
        // Keeps the error of a refused case from being carried into the next one.
        ClearCurrentError();
    }
}

TEST_F(CSZCompressorTest, PreExtendedOutputIsCutBackToTheInflatedBytes)
{
    const Bytes plain = reportLikeBytes(400000);
    const Bytes body = compressed(plain, false);
    // No reservation, one far below the 400000 bytes inflated and one far above. In the last case
    // 600000 unused bytes have to be cut off again.
    for (const uint32_t reservation : {0u, 1000u, 1000000u}) {
        auto source = memoryFile(body);
        auto destination = memoryFile();
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        ASSERT_EQ(compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), destination.get(), size,
                      true, reservation, false, nullptr, nullptr),
            Status::Ok)
            << reservation;
        EXPECT_EQ(contentOf(*destination), plain) << reservation;
    }
}

TEST_F(CSZCompressorTest, OnlyTheSameKeyAndVectorDecipher)
{
    const Bytes plain = reportLikeBytes(80000);
    const Bytes body = compressed(plain, true);
    Bytes inflated;
    EXPECT_EQ(decompress(body, inflated, true, OtherKey), Status::CompressedDataDamaged);
    EXPECT_EQ(currentErrorCode(), Status::CompressedDataDamaged);
    // Read without deciphering, the enciphered bytes are not a zlib stream and count as damage,
    // just as under a wrong key.
    EXPECT_EQ(decompress(body, inflated, false), Status::CompressedDataDamaged);

    uint8_t otherVector[16];
    std::memcpy(otherVector, InitialVector, sizeof otherVector);
    // One bit is the smallest possible difference between two vectors.
    otherVector[15] ^= 1;
    // Makes sure that the changed bit alters the deciphered text at all. In CFB a different vector
    // spoils only the start of the text, but that is where the zlib stream begins, so the whole
    // body is refused.
    EXPECT_NE(cfb(body, Key, otherVector, false), cfb(body, Key, InitialVector, false));
    auto source = memoryFile(body);
    auto destination = memoryFile();
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    EXPECT_EQ(compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), destination.get(), size,
                  false, 0, true, Key, otherVector),
        Status::CompressedDataDamaged);
}

TEST_F(CSZCompressorTest, FlippedBytesAreReportedAsDamage)
{
    for (const bool encipher : {false, true}) {
        const Bytes plain = reportLikeBytes(200000);
        const Bytes body = compressed(plain, encipher);
        // The places cover the two header bytes, the compressed data and the end: size - 5 is the
        // last byte before zlib's four-byte check value, size - 1 the last byte of that value.
        for (const size_t at : {size_t{0}, size_t{1}, size_t{2}, size_t{40}, body.size() / 2, body.size() - 5,
                 body.size() - 1}) {
            Bytes damaged = body;
            // XOR with 0xFF inverts every bit, so the byte is certain to change whatever it was.
            damaged[at] ^= 0xFF;
            Bytes inflated;
            EXPECT_EQ(decompress(damaged, inflated, encipher), Status::CompressedDataDamaged)
                << "byte " << at << (encipher ? " enciphered" : "");
            // Header, data and check value damage all lead to the same message, with or without
            // the cipher.
            EXPECT_EQ(currentErrorText(), u"The compressed data is damaged.");
            ClearCurrentError();
        }
    }
}

TEST_F(CSZCompressorTest, TruncatedBodiesAreReportedAsDamage)
{
    const Bytes plain = reportLikeBytes(200000);
    const Bytes body = compressed(plain, false);
    // size - 4 drops exactly the check value, so all the text could be inflated and the body must
    // still be refused; size - 1 leaves the value one byte short.
    for (const size_t length : {size_t{0}, size_t{1}, size_t{2}, body.size() / 2, body.size() - 4, body.size() - 1}) {
        Bytes inflated;
        // The range given is shorter than the stream...
        EXPECT_EQ(decompress(body, inflated, false, Key, static_cast<uint32_t>(length)),
            Status::CompressedDataDamaged)
            << length;
        // ...or the file is shorter than the range given.
        const Bytes cut(body.begin(), body.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_EQ(decompress(cut, inflated, false, Key, static_cast<uint32_t>(body.size())),
            Status::CompressedDataDamaged)
            << length;
        EXPECT_LE(inflated.size(), plain.size());
        // What was written before the end of input was noticed has to be a true beginning of the
        // text, never wrong bytes.
        EXPECT_TRUE(std::equal(inflated.begin(), inflated.end(), plain.begin())) << length;
    }
}

TEST_F(CSZCompressorTest, GarbageIsReportedAsDamage)
{
    Bytes inflated;
    EXPECT_EQ(decompress(randomBytes(5000), inflated, false), Status::CompressedDataDamaged);
    // Deciphering random bytes only yields other random bytes, so this path too ends in a refusal
    // by inflate.
    EXPECT_EQ(decompress(randomBytes(5000), inflated, true), Status::CompressedDataDamaged);
}

TEST_F(CSZCompressorTest, ZlibRunningOutOfMemoryIsMemoryFull)
{
    // More than one output buffer, so that inflate needs its window.
    const Bytes plain = reportLikeBytes(2 * CSZCompressor::InflateBufferSize);
    // Made before a limit is in force, since compressing needs zlib's memory as well.
    const Bytes body = compressed(plain, false);
    // Deflate allocates its state and tables when it starts: none, or only
    // some of them.
    for (const int allowed : {0, 2}) {
        // Lives for one pass of the loop; the limit has to end with it, or the inflation after
        // both loops could not succeed.
        ZlibMemoryLimit limit(allowed);
        auto source = memoryFile(plain);
        auto destination = memoryFile();
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        EXPECT_EQ(compressor.compress(source.get(), 0, static_cast<uint32_t>(plain.size()), destination.get(), size,
                      nullptr, nullptr, nullptr, false),
            Status::MemoryFull)
            << allowed;
        // Shows that an allocation really was refused, so the status comes from the limit and not
        // from some other failure.
        EXPECT_GT(limit.refused(), 0);
        EXPECT_EQ(currentErrorText(), u"Memory full.");
    }
    // Inflate allocates its state when it starts and its window at the
    // first step.
    for (const int allowed : {0, 1}) {
        ZlibMemoryLimit limit(allowed);
        Bytes inflated;
        EXPECT_EQ(decompress(body, inflated, false), Status::MemoryFull) << allowed;
        EXPECT_GT(limit.refused(), 0);
        EXPECT_EQ(currentErrorText(), u"Memory full.");
    }
    // A normal run after the failures: running out of memory must leave nothing behind that spoils
    // later calls.
    Bytes inflated;
    EXPECT_EQ(decompress(body, inflated, false), Status::Ok);
    EXPECT_EQ(inflated, plain);
}

TEST_F(CSZCompressorTest, MissingFilesOrKeysAreNotSupported)
{
    auto file = memoryFile(reportLikeBytes(100));
    auto other = memoryFile();
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    // Each call lacks one thing only. Key and vector may be null here because nothing is
    // enciphered, so the missing destination alone causes the refusal.
    EXPECT_EQ(compressor.compress(file.get(), 0, 100, nullptr, size, nullptr, nullptr, nullptr, false),
        Status::NotSupported);
    // The flag asks for enciphering but there is no key; writing the text unenciphered instead
    // would be the wrong answer.
    EXPECT_EQ(compressor.compress(file.get(), 0, 100, other.get(), size, nullptr, nullptr, nullptr, true),
        Status::NotSupported);
    EXPECT_EQ(compressor.decompress(nullptr, 0, 100, other.get(), size, false, 0, false, nullptr, nullptr),
        Status::NotSupported);
    EXPECT_EQ(compressor.decompress(file.get(), 0, 100, nullptr, size, false, 0, false, nullptr, nullptr),
        Status::NotSupported);
    // A key alone is not enough: the vector is required too.
    EXPECT_EQ(compressor.decompress(file.get(), 0, 100, other.get(), size, false, 0, true, Key, nullptr),
        Status::NotSupported);
    // The checks come before any output, so the one destination passed to several of these calls
    // is still empty.
    EXPECT_EQ(other->getLength(), 0u);
}

// The destinations an inflation appends to: files in memory, which take the
// bytes in place, and others, which take them through the stream writer.
enum class Destination { growing, exactBuffer, shortBuffer, shared, wrapped, preExtended, wrappedShortBuffer };

// `fits` is false when the fixed buffer is too small for prefix and text; the expected outcome is
// then MemoryFull.
struct DestinationCase {
    Destination kind;
    bool fits;
};

std::ostream& operator<<(std::ostream& out, const DestinationCase& c)
{
    // A scoped enum does not convert to a number by itself, hence the cast.
    return out << static_cast<int>(c.kind);
}

class CSZCompressorDestinations : public CSZCompressorTest, public ::testing::WithParamInterface<DestinationCase> {};

// Takes the base class, so it reads back through a wrapper or a shared file as well as from a
// plain memory file.
Bytes allOf(CSFileBase& file)
{
    Bytes bytes(file.getLength());
    uint32_t got = 0;
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    // An empty vector may have a null data pointer, so nothing is read for an empty file.
    if (!bytes.empty()) {
        EXPECT_EQ(file.read(bytes.data(), static_cast<uint32_t>(bytes.size()), got), Status::Ok);
    }
    // Cut to what was really read, so a short read shows up as a wrong length and not as trailing
    // zeros.
    bytes.resize(got);
    return bytes;
}

TEST_P(CSZCompressorDestinations, InflateAppendsTheSameBytesToEveryDestination)
{
    const Bytes prefix = {1, 2, 3, 4, 5};
    // Three output buffers and a part, so that a room runs out at the end.
    const Bytes plain = reportLikeBytes(3 * CSZCompressor::InflateBufferSize + 12345);
    const Bytes body = compressed(plain, true);
    const size_t whole = prefix.size() + plain.size();
    // The short buffer lacks 1000 bytes, less than the 12345 of the last part, so three full
    // output buffers go in and the room runs out inside the fourth. Declared before the files that
    // attach to it, it is destroyed after them.
    Bytes buffer(GetParam().fits ? whole : whole - 1000);
    std::unique_ptr<CSFileBase> owned;
    CSFileBase* destination = nullptr;
    std::unique_ptr<CSMemFile> inner;
    switch (GetParam().kind) {
    case Destination::growing:
    case Destination::preExtended:
        owned = memoryFile(prefix);
        break;
    case Destination::exactBuffer:
    case Destination::shortBuffer: {
        auto file = std::make_unique<CSMemFile>();
        ASSERT_EQ(file->attach(buffer.data(), static_cast<UINT>(buffer.size()), 0), Status::Ok);
        // Sets the attached file back to empty, so that the prefix becomes its only content and
        // the rest of the buffer is the room left to append to.
        ASSERT_EQ(file->setLength(0), Status::Ok);
        ASSERT_EQ(file->write(prefix.data(), static_cast<uint32_t>(prefix.size())), Status::Ok);
        owned = std::move(file);
        break;
    }
    case Destination::shared: {
        auto file = std::make_unique<CSSharedMemFile>();
        ASSERT_EQ(file->write(prefix.data(), static_cast<uint32_t>(prefix.size())), Status::Ok);
        owned = std::move(file);
        break;
    }
    case Destination::wrapped:
        inner = memoryFile(prefix);
        // The wrapper hides that a memory file lies beneath, which sends the same bytes down the
        // route for other files.
        owned = std::make_unique<ProbeFile>(*inner);
        break;
    case Destination::wrappedShortBuffer:
        inner = std::make_unique<CSMemFile>();
        ASSERT_EQ(inner->attach(buffer.data(), static_cast<UINT>(buffer.size()), 0), Status::Ok);
        ASSERT_EQ(inner->setLength(0), Status::Ok);
        ASSERT_EQ(inner->write(prefix.data(), static_cast<uint32_t>(prefix.size())), Status::Ok);
        owned = std::make_unique<ProbeFile>(*inner);
        break;
    }
    destination = owned.get();
    auto source = memoryFile(body);
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    // Only the preExtended kind asks for extension ahead of the output, with a reservation of 0.
    const uint32_t status = compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), destination,
        size, GetParam().kind == Destination::preExtended, 0, true, Key, InitialVector);
    if (!GetParam().fits) {
        // As a write past the end of the buffer fails.
        EXPECT_EQ(status, Status::MemoryFull);
        return;
    }
    // Fatal, because size and content mean nothing if the inflation failed.
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(size, plain.size());
    EXPECT_EQ(allOf(*destination), concat(prefix, plain));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CSZCompressorDestinations,
    ::testing::Values(DestinationCase{Destination::growing, true}, DestinationCase{Destination::exactBuffer, true},
        DestinationCase{Destination::shortBuffer, false}, DestinationCase{Destination::shared, true},
        DestinationCase{Destination::wrapped, true}, DestinationCase{Destination::preExtended, true},
        DestinationCase{Destination::wrappedShortBuffer, false}));

TEST_F(CSZCompressorTest, WriteFailuresPassThrough)
{
    // More than two output buffers of inflating, so that its second write
    // comes before the end.
    const Bytes plain = randomBytes(2 * CSZCompressor::InflateBufferSize + 200000);
    // File errors are reported as a base value plus the cause, so the caller can still tell a full
    // disk from other failures.
    const uint32_t diskFull = Status::FileExceptionBase + CFileException::diskFull;
    for (const uint32_t allowed : {0u, 1u}) {
        auto source = memoryFile(plain);
        auto inner = memoryFile();
        ProbeFile destination(*inner);
        // With 0 the first write fails, with 1 the second, when part of the output is already out.
        destination.writesAllowed = allowed;
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        EXPECT_EQ(compressor.compress(source.get(), 0, static_cast<uint32_t>(plain.size()), &destination, size,
                      nullptr, nullptr, nullptr, false),
            diskFull);
        EXPECT_EQ(currentErrorCode(), diskFull);

        const Bytes body = compressed(plain, false);
        auto bodyFile = memoryFile(body);
        auto innerOut = memoryFile();
        ProbeFile out(*innerOut);
        out.writesAllowed = allowed;
        // Uses the compressor whose compress call has just failed, so that failure must not stand
        // in the way of the next operation.
        EXPECT_EQ(compressor.decompress(bodyFile.get(), 0, static_cast<uint32_t>(body.size()), &out, size, false, 0,
                      false, nullptr, nullptr),
            diskFull);
    }
}

// Compresses from memory, as the saved-record compressor does.
class MemoryCompressor : public CSZCompressor {
public:
    // `m_bytes` is a reference, so the bytes passed in have to outlive the compressor.
    MemoryCompressor(const Bytes& bytes, uint32_t shortBy)
        : CSZCompressor(nullptr, 0), m_bytes(bytes), m_shortBy(shortBy)
    {
    }

    void* expectedCallerData = nullptr;
    bool sawOtherCallerData = false;

    uint32_t getSourceLength() override { return static_cast<uint32_t>(m_bytes.size()); }
    uint32_t readSource(uint8_t* buffer, uint16_t count, void* callerData) override
    {
        // Only noted here and checked by the test afterwards, since a wrong pointer in one of many
        // calls would otherwise go unseen.
        if (callerData != expectedCallerData)
            sawOtherCallerData = true;
        size_t give = std::min<size_t>(count, m_bytes.size() - m_offset);
        // Holds back the last `m_shortBy` bytes. With 150000 bytes and 10, the read that would
        // reach the end gives 10 fewer; a further read finds 10 left, takes 10 off and returns 0.
        if (m_offset + give == m_bytes.size())
            give -= std::min<size_t>(give, m_shortBy);
        std::memcpy(buffer, m_bytes.data() + m_offset, give);
        m_offset += give;
        return static_cast<uint32_t>(give);
    }

private:
    const Bytes& m_bytes;
    size_t m_offset = 0;
    uint32_t m_shortBy;
};

TEST_F(CSZCompressorTest, WithoutASourceFileTheSubclassSuppliesTheBytes)
{
    const Bytes plain = reportLikeBytes(150000);
    int marker = 0;
    MemoryCompressor compressor(plain, 0);
    compressor.expectedCallerData = &marker;
    auto destination = memoryFile();
    uint32_t size = 0;
    // With no source file the start and length are passed as 0, and the total asserted below comes
    // from getSourceLength.
    ASSERT_EQ(compressor.compress(nullptr, 0, 0, destination.get(), size, &marker, Key, InitialVector, true),
        Status::Ok);
    EXPECT_FALSE(compressor.sawOtherCallerData);
    EXPECT_EQ(compressor.getTotal(), plain.size());
    EXPECT_EQ(independentInflate(cfb(contentOf(*destination), Key, InitialVector, false), plain.size()), plain);

    MemoryCompressor shortSource(plain, 10);
    auto other = memoryFile();
    // The source announces 150000 bytes but supplies 149990. Running dry early is an error, not a
    // shorter stream.
    EXPECT_EQ(shortSource.compress(nullptr, 0, 0, other.get(), size, nullptr, nullptr, nullptr, false),
        Status::MemoryFull);
}

TEST_F(CSZCompressorTest, ASourceShorterThanTheLengthIsMemoryFull)
{
    auto source = memoryFile(reportLikeBytes(1000));
    auto destination = memoryFile();
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    // One byte more than the file holds is enough to fail.
    EXPECT_EQ(compressor.compress(source.get(), 0, 1001, destination.get(), size, nullptr, nullptr, nullptr, false),
        Status::MemoryFull);
}

class RecordingSink : public CSStatusSink {
public:
    struct Report {
        uint32_t done, total, context, messageId;
    };
    // Keeps every report in order, so the test can check the first one and the rules that hold for
    // all.
    std::vector<Report> reports;

    void reportProgress(uint32_t current, uint32_t total, uint32_t scale, uint32_t messageId) override
    {
        reports.push_back({current, total, scale, messageId});
    }
};

TEST_F(CSZCompressorTest, ProgressGoesToTheSinkAtMostOnceEvery500Milliseconds)
{
    const Bytes plain = reportLikeBytes(1000000);
    auto* sink = new RecordingSink;
    // The test's own reference; the compressor adds a second for as long as it lives, and the
    // count has to be back at 1 after the inner scope.
    sink->addRef();
    // Taken before any work, so the measured time can only be longer than the time in which
    // reports were made.
    const auto start = std::chrono::steady_clock::now();
    Bytes body;
    {
        CSZCompressor compressor(sink, 77);
        EXPECT_EQ(sink->getReferenceCount(), 2);
        auto source = memoryFile(plain);
        auto destination = memoryFile();
        uint32_t size = 0;
        ASSERT_EQ(compressor.compress(source.get(), 0, static_cast<uint32_t>(plain.size()), destination.get(), size,
                      nullptr, nullptr, nullptr, false),
            Status::Ok);
        body = contentOf(*destination);
        auto bodyFile = memoryFile(body);
        auto inflated = memoryFile();
        ASSERT_EQ(compressor.decompress(bodyFile.get(), 0, static_cast<uint32_t>(body.size()), inflated.get(), size,
                      false, 0, false, nullptr, nullptr),
            Status::Ok);
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(sink->getReferenceCount(), 1);

    // One report at the first chunk (the first call is long after system
    // start), then at most one per 500 ms.
    ASSERT_FALSE(sink->reports.empty());
    // Integer division leaves the bound at whole intervals: 1200 ms allow 1 + 2 = 3 reports, a run
    // under 500 ms only one.
    EXPECT_LE(sink->reports.size(), static_cast<size_t>(1 + elapsed / 500));
    const RecordingSink::Report& first = sink->reports.front();
    // The first report comes from compressing and counts exactly one full input buffer, so reports
    // are made after a chunk is taken and not before.
    EXPECT_EQ(first.done, CSZCompressor::BufferSize);
    EXPECT_EQ(first.total, plain.size());
    for (const RecordingSink::Report& report : sink->reports) {
        EXPECT_LE(report.done, report.total);
        // Progress is measured on the input side: compressing counts against the text,
        // decompressing against the compressed body.
        EXPECT_TRUE(report.total == plain.size() || report.total == body.size());
        EXPECT_EQ(report.context, 77u);
        EXPECT_EQ(report.messageId, 0u);
    }
    sink->release();
}

// Cancels before the given step.
class CancellingCompressor : public CSZCompressor {
public:
    explicit CancellingCompressor(int stepsBeforeCancel) : CSZCompressor(nullptr, 0), m_steps(stepsBeforeCancel) {}
    // Compares before it decrements: starting from 4, the calls see 4, 3, 2, 1 and answer false,
    // and the fifth sees 0 and answers true. Starting from 0, the first call cancels already.
    bool isCancelled() override { return m_steps-- <= 0; }

private:
    int m_steps;
};

TEST_F(CSZCompressorTest, CancelledInflationKeepsThePartAppended)
{
    const Bytes plain = reportLikeBytes(2000000);
    const Bytes body = compressed(plain, false);
    for (const bool preExtend : {false, true}) {
        auto source = memoryFile(body);
        auto destination = memoryFile();
        CancellingCompressor compressor(4);
        uint32_t size = 0;
        EXPECT_EQ(compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), destination.get(), size,
                      preExtend, 0, false, nullptr, nullptr),
            Status::UserCancelled);
        EXPECT_EQ(currentErrorCode(), Status::UserCancelled);
        const Bytes part = contentOf(*destination);
        // A few steps were allowed, so some of the text is there but not all of it.
        EXPECT_GT(part.size(), 0u);
        EXPECT_LT(part.size(), plain.size());
        // Only whole output buffers are kept. With extension ahead of the output this also shows
        // that the unfilled reservation was cut off.
        EXPECT_EQ(part.size() % CSZCompressor::InflateBufferSize, 0u);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), plain.begin()));
    }
    CancellingCompressor atOnce(0);
    auto source = memoryFile(body);
    auto destination = memoryFile();
    uint32_t size = 0;
    EXPECT_EQ(atOnce.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), destination.get(), size, false,
                  0, false, nullptr, nullptr),
        Status::UserCancelled);
    // Cancelled at the first question, the inflation writes nothing.
    EXPECT_EQ(destination->getLength(), 0u);
}

} // namespace

/*
 * Compresses generated inputs and expands them again, with the library's own explode and with the
 * separate dynamite program, and compares the bytes. Further tests cover the header, refused
 * parameters, unaligned work areas, a writer that stops early, and damaged or shortened streams.
 * The inputs come from fixed seeds, so a failure repeats on the next run. Parameterized tests
 * carry only an index into samples(), which supplies both the bytes and the test's name.
 */
#include "tests/engines/implode/ImplodeStreams.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace implodetest;

namespace {

Bytes randomBytes(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        // The unsigned arithmetic wraps at 32 bits by design. The top byte is used because the low
        // bits of such a generator repeat after short cycles. Seed 1 becomes 0x3C88596C, so the
        // first byte is 0x3C.
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

Bytes textBytes(size_t size)
{
    static const char* const words[] = {"North ", "South ", "Customer ", "Order ", "Amount ", "1999 ", "\r\n"};
    Bytes bytes;
    uint32_t state = 7;
    while (bytes.size() < size) {
        state = state * 1103515245 + 12345;
        // The starting state 7 steps to 3429651764; shifted right by 16 that is 52332, which
        // divides by 7 evenly and picks "North ".
        const char* word = words[(state >> 16) % 7];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
    }
    // The loop stops at or past the size, so the last word may be cut to make the length exact.
    bytes.resize(size);
    return bytes;
}

Bytes repeated(const Bytes& block, size_t times)
{
    Bytes bytes;
    for (size_t i = 0; i < times; ++i)
        bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

struct Sample {
    const char* name;
    Bytes bytes;
};

// Inputs that reach the corners of the format: nothing, a single literal,
// copies that overlap their own output, copies from exactly the farthest
// reachable byte, repeats just out of reach, and input that does not shrink.
std::vector<Sample> samples()
{
    return {
        {"empty", {}},
        {"one byte", {0x41}},
        {"text", textBytes(30000)},
        {"random", randomBytes(20000, 1)},
        {"long run", Bytes(100000, 0)},
        {"two symbols", [] {
             // Keeping one bit of each random byte leaves only two values, which gives many short
             // repeats without a fixed period.
             Bytes bytes = randomBytes(50000, 2);
             for (uint8_t& byte : bytes)
                 byte = byte & 1 ? 'a' : 'b';
             return bytes;
         }()},
        {"repeat at the dictionary's reach", repeated(randomBytes(4096, 3), 3)},
        {"repeat beyond the dictionary's reach", repeated(randomBytes(5000, 4), 2)},
        {"window and a copy", repeated(randomBytes(8192 + 518, 5), 2)},
    };
}

class ImplodeSampleTest : public ::testing::TestWithParam<size_t> {
protected:
    const Sample& sample() const
    {
        // Built once and kept until the program ends, so the returned references stay valid across
        // tests. The index is in range because the suite is instantiated over samples().size().
        static const std::vector<Sample> all = samples();
        return all[GetParam()];
    }
};

TEST_P(ImplodeSampleTest, ExplodesBackToTheSameBytesWithOurExpander)
{
    const Bytes& plain = sample().bytes;
    // A piece of 1 puts a read boundary between all input bytes, including the two of the header.
    // The largest value leaves the amount to the library's own requests.
    for (uint32_t piece : {1u, 4096u, 0xFFFFFFFFu}) {
        Bytes stream;
        ASSERT_EQ(implodeBytes(plain, stream, ImplodeDictionary4K, piece), ImplodeOk) << piece;
        Bytes back;
        ASSERT_EQ(explodeBytes(stream, back, piece), ImplodeOk) << piece;
        EXPECT_TRUE(back == plain) << "read piece " << piece << ": " << back.size() << " of " << plain.size();
    }
}

TEST_P(ImplodeSampleTest, ExplodesBackToTheSameBytesWithAnIndependentExpander)
{
    const auto program = dynamiteProgram();
    if (!program)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("dynamite");
    TemporaryFolder folder;
    // The repeat at a distance of 4096 can be copied only with the largest dictionary; the smaller
    // ones have to store the same input in another way.
    for (uint32_t dictionary : {ImplodeDictionary1K, ImplodeDictionary2K, ImplodeDictionary4K}) {
        Bytes stream;
        ASSERT_EQ(implodeBytes(sample().bytes, stream, dictionary), ImplodeOk);
        const auto back = explodeWithDynamite(*program, folder.path(), stream);
        ASSERT_TRUE(back.has_value()) << "dictionary " << dictionary;
        EXPECT_TRUE(*back == sample().bytes) << "dictionary " << dictionary << ": " << back->size();
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ImplodeSampleTest, ::testing::Range<size_t>(0, samples().size()),
    [](const ::testing::TestParamInfo<size_t>& info) {
        std::string name = samples()[info.param].name;
        // GoogleTest accepts only letters, digits and underscores here, so "one byte" becomes
        // "one_byte". Sample names must remain distinct after this replacement.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(ImplodeTest, ShrinksRepetitiveInput)
{
    Bytes stream;
    ASSERT_EQ(implodeBytes(Bytes(100000, 'x'), stream), ImplodeOk);
    // The bound is one percent of the input; the word text below must shrink to less than half.
    EXPECT_LT(stream.size(), 1000u);
    ASSERT_EQ(implodeBytes(textBytes(30000), stream), ImplodeOk);
    EXPECT_LT(stream.size(), 15000u);
}

TEST(ImplodeTest, WritesTheHeaderOfBinaryModeAndTheDictionary)
{
    // The second byte gives the dictionary as 64 shifted left by it: 64 << 4 is 1024 and 64 << 6
    // is 4096. Empty input still produces a header.
    for (auto [dictionary, bits] : {std::pair{ImplodeDictionary1K, 4}, {ImplodeDictionary2K, 5}, {ImplodeDictionary4K, 6}}) {
        Bytes stream;
        ASSERT_EQ(implodeBytes({}, stream, dictionary), ImplodeOk);
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ(stream[0], 0);
        EXPECT_EQ(stream[1], bits);
    }
}

TEST(ImplodeTest, RefusesOtherModesAndDictionaries)
{
    Bytes plain(10, 1);
    Transfer transfer;
    transfer.input = &plain;
    std::vector<char> work(ImplodeWorkSize);
    uint32_t coded = 1;
    uint32_t binary = ImplodeBinaryMode;
    uint32_t dictionary = ImplodeDictionary4K;
    // Lies between the 2K and 4K sizes, so it shows that an odd size is refused and not rounded.
    uint32_t odd = 3000;
    EXPECT_EQ(implode(Transfer::read, Transfer::write, work.data(), &transfer, &coded, &dictionary), ImplodeBadMode);
    EXPECT_EQ(implode(Transfer::read, Transfer::write, work.data(), &transfer, &binary, &odd), ImplodeBadDictionary);
    // Both refusals must come before anything is written, even the header.
    EXPECT_TRUE(transfer.output.empty());
}

TEST(ImplodeTest, WorksInAWorkAreaThatIsNotAligned)
{
    const Bytes plain = textBytes(5000);
    Transfer transfer;
    transfer.input = &plain;
    // The extra byte leaves room for a full work area starting at data() + 1, an address that is
    // odd because the vector's own storage is aligned.
    std::vector<char> work(ImplodeWorkSize + 1);
    uint32_t type = ImplodeBinaryMode;
    uint32_t dictionary = ImplodeDictionary4K;
    ASSERT_EQ(implode(Transfer::read, Transfer::write, work.data() + 1, &transfer, &type, &dictionary), ImplodeOk);
    Transfer back;
    back.input = &transfer.output;
    std::vector<char> explodeWork(ExplodeWorkSize + 1);
    ASSERT_EQ(explode(Transfer::read, Transfer::write, explodeWork.data() + 1, &back), ImplodeOk);
    EXPECT_TRUE(back.output == plain);
}

TEST(ImplodeTest, AWriterThatTakesLessStopsBothDirections)
{
    // Random bytes do not shrink, so the compressed stream is sure to pass the limit of 100 bytes.
    const Bytes plain = randomBytes(10000, 9);
    Transfer transfer;
    transfer.input = &plain;
    transfer.writeLimit = 100;
    std::vector<char> work(ImplodeWorkSize);
    uint32_t type = ImplodeBinaryMode;
    uint32_t dictionary = ImplodeDictionary4K;
    EXPECT_EQ(implode(Transfer::read, Transfer::write, work.data(), &transfer, &type, &dictionary),
        ImplodeWriteRefused);

    Bytes stream;
    ASSERT_EQ(implodeBytes(plain, stream), ImplodeOk);
    Bytes back;
    EXPECT_EQ(explodeBytes(stream, back, 0xFFFFFFFF, 5000), ImplodeWriteRefused);
    // Not an exact 5000, because a write that would cross the limit is refused whole and may leave
    // a gap below it.
    EXPECT_LE(back.size(), 5000u);
}

// A stream made by hand from the format's description: "AIAIAIAIAIAIA" as
// two literals and a copy of 11 bytes from 2 back, in a 1 KB dictionary.
const Bytes HandMadeStream = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};

// The copy is longer than its distance, so it has to go byte by byte and reread what it has just
// written. A block copy from the two literals would not give the pattern. The length adds up to 2
// + 11 = 13 characters.
TEST(ExplodeTest, ReadsAStreamMadeByHand)
{
    Bytes plain;
    ASSERT_EQ(explodeBytes(HandMadeStream, plain), ImplodeOk);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "AIAIAIAIAIAIA");
}

struct DamagedStream {
    const char* name;
    Bytes bytes;
    int32_t result;
};

TEST(ExplodeTest, DamagedStreamsFailWithTheirReason)
{
    // The dictionary byte may be 4 to 6, so 3 and 7 test both edges. The mode and dictionary cases
    // have a byte after the header, so that running out of input cannot be the reason they fail.
    const DamagedStream cases[] = {
        {"empty", {}, ImplodeBadData},
        {"half a header", {0x00}, ImplodeBadData},
        {"header without an end", {0x00, 0x06}, ImplodeBadData},
        {"coded literals", {0x01, 0x06, 0x00}, ImplodeBadMode},
        {"dictionary too small", {0x00, 0x03, 0x00}, ImplodeBadDictionary},
        {"dictionary too large", {0x00, 0x07, 0x00}, ImplodeBadDictionary},
        // A flag for a copy, length 3, distance 1, before any byte.
        {"copy before any output", {0x00, 0x04, 0x1f, 0x00}, ImplodeBadData},
        {"cut before its end", Bytes(HandMadeStream.begin(), HandMadeStream.end() - 1), ImplodeBadData},
    };
    for (const DamagedStream& damaged : cases) {
        Bytes plain;
        EXPECT_EQ(explodeBytes(damaged.bytes, plain), damaged.result) << damaged.name;
    }
}

TEST(ExplodeTest, EveryCutOfAStreamFails)
{
    Bytes stream;
    ASSERT_EQ(implodeBytes(textBytes(3000), stream), ImplodeOk);
    // Goes from no bytes to all but the last one. Even the longest cut must fail, since it loses
    // part of the stream's end; the kind of error is left open, as it depends on where the cut
    // falls.
    for (size_t length = 0; length < stream.size(); ++length) {
        Bytes plain;
        EXPECT_NE(explodeBytes(Bytes(stream.begin(), stream.begin() + length), plain), ImplodeOk) << length;
    }
}

} // namespace

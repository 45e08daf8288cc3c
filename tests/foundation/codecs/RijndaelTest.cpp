/*
 * Runs the block cipher against known vectors, against its own inverse and against a cipher
 * feedback chain built from single blocks. Suites based on CipherPathTest repeat their tests for
 * each entry of cipherPaths, and several assert onPath first, so that a result is not credited to
 * a path the cipher did not take. Hex text becomes bytes through HexBytes, a cipher is built from
 * a key pointer and length, and blocks then go through it in place or between buffers. Invalid
 * keys are expected to give zeros, never the input. The last test compares the processor probe
 * with the compiler's built-in one.
 */
#include "foundation/codecs/Rijndael.h"
#include "foundation/codecs/RijndaelInstructions.h"

#include "tests/foundation/codecs/CipherPath.h"
#include "tests/foundation/codecs/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One vector as hex text. The length of the key text picks the key size: 32 digits give 16 bytes,
// 48 give 24 and 64 give 32. The name becomes part of a test name, so it must be unique and hold
// only letters, digits and underscores.
struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C (C.1 to C.3), the cipher example of appendix B, and
// the all-zero key and block.
const KnownAnswer knownAnswers[] = {
    {"C1_AES128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
        "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"C2_AES192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
        "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"C3_AES256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
        "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"B_AES128", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
        "3925841d02dc09fbdc118597196a0b32"},
    {"ZeroKeyZeroBlock", "00000000000000000000000000000000", "00000000000000000000000000000000",
        "66e94bd4ef8a2c3b884cfa59ca342b2e"},
};

class RijndaelKnownAnswerTest : public CipherPathTest<std::tuple<KnownAnswer, CipherPath>> {
protected:
    // Picks the vector out of the parameter pair by type, which compiles only while KnownAnswer
    // occurs once in the tuple.
    const KnownAnswer& answer() const { return std::get<KnownAnswer>(GetParam()); }
};

TEST_P(RijndaelKnownAnswerTest, EncryptsToTheKnownCipherText)
{
    const std::vector<uint8_t> key = HexBytes(answer().key);
    const std::vector<uint8_t> plain = HexBytes(answer().plain);
    RijndaelEncryption cipher(key.data(), key.size());
    ASSERT_TRUE(onPath(cipher));
    std::vector<uint8_t> out(16);
    cipher.processBlock(plain.data(), out.data());
    EXPECT_EQ(out, HexBytes(answer().cipher));
}

TEST_P(RijndaelKnownAnswerTest, DecryptsToTheKnownPlainText)
{
    const std::vector<uint8_t> key = HexBytes(answer().key);
    const std::vector<uint8_t> encrypted = HexBytes(answer().cipher);
    RijndaelDecryption cipher(key.data(), key.size());
    ASSERT_TRUE(onPath(cipher));
    std::vector<uint8_t> out(16);
    cipher.processBlock(encrypted.data(), out.data());
    EXPECT_EQ(out, HexBytes(answer().plain));
}

// The second call starts from the cipher text that the first left in the same buffer, so the block
// must end as the plain text it began with.
TEST_P(RijndaelKnownAnswerTest, InPlaceEqualsBetweenBuffers)
{
    const std::vector<uint8_t> key = HexBytes(answer().key);
    RijndaelEncryption encryption(key.data(), key.size());
    RijndaelDecryption decryption(key.data(), key.size());
    std::vector<uint8_t> block = HexBytes(answer().plain);
    encryption.processBlock(block.data());
    EXPECT_EQ(block, HexBytes(answer().cipher));
    decryption.processBlock(block.data());
    EXPECT_EQ(block, HexBytes(answer().plain));
}

// Combine pairs each vector with each path. The vector's name comes first in the test name, as in
// C1_AES128_ followed by the path's name.
INSTANTIATE_TEST_SUITE_P(Fips197, RijndaelKnownAnswerTest,
    ::testing::Combine(::testing::ValuesIn(knownAnswers), ::testing::ValuesIn(cipherPaths)),
    [](const ::testing::TestParamInfo<std::tuple<KnownAnswer, CipherPath>>& info) {
        return std::string(std::get<KnownAnswer>(info.param).name) + "_" +
            cipherPathName(std::get<CipherPath>(info.param));
    });

using RijndaelPathTest = CipherPathTest<>;

TEST_P(RijndaelPathTest, OnlyAValidKeyTakesTheInstructions)
{
    const std::vector<uint8_t> key(32, 0x5A);
    EXPECT_TRUE(onPath(RijndaelEncryption(key.data(), 16)));
    EXPECT_TRUE(onPath(RijndaelDecryption(key.data(), 32)));
    // 20 bytes lies between two valid lengths, and the null key comes with a valid length, so each
    // call fails for one reason alone. Neither may report instructions, whichever path is being
    // tested.
    EXPECT_FALSE(RijndaelEncryption(key.data(), 20).usesProcessorInstructions());
    EXPECT_FALSE(RijndaelDecryption(nullptr, 16).usesProcessorInstructions());
}

TEST(RijndaelTest, RoundsFollowTheKeyLength)
{
    // The rounds are a quarter of the key length plus 6: 16 / 4 + 6 = 10, 24 / 4 + 6 = 12 and 32 /
    // 4 + 6 = 14.
    const struct {
        size_t keyLength;
        uint32_t rounds;
    } cases[] = {{16, 10}, {24, 12}, {32, 14}};
    const std::vector<uint8_t> key(32, 0x5A);
    for (const auto& c : cases) {
        RijndaelEncryption encryption(key.data(), c.keyLength);
        RijndaelDecryption decryption(key.data(), c.keyLength);
        EXPECT_TRUE(encryption.isValid()) << c.keyLength;
        EXPECT_EQ(encryption.rounds(), c.rounds) << c.keyLength;
        EXPECT_EQ(decryption.rounds(), c.rounds) << c.keyLength;
    }
}

TEST(RijndaelTest, OtherKeyLengthsGiveAnInvalidCipherThatNeverPassesPlainText)
{
    // As long as the longest length tried below, so that even a constructor that read the key
    // before checking its length would stay inside the buffer.
    const std::vector<uint8_t> key(64, 0x5A);
    for (size_t length : {size_t{0}, size_t{8}, size_t{15}, size_t{17}, size_t{20}, size_t{31}, size_t{33}, size_t{64}}) {
        EXPECT_FALSE(Rijndael::isValidKeyLength(length)) << length;
        RijndaelEncryption encryption(key.data(), length);
        RijndaelDecryption decryption(key.data(), length);
        EXPECT_FALSE(encryption.isValid()) << length;
        EXPECT_EQ(encryption.rounds(), 0u) << length;
        // The filler is not zero, so zeros afterwards can only have been written by processBlock.
        // An invalid cipher that returned early would leave 0xC3 behind and fail.
        std::vector<uint8_t> block(16, 0xC3);
        encryption.processBlock(block.data());
        EXPECT_EQ(block, std::vector<uint8_t>(16, 0)) << length;
        // The encryption has already zeroed the block. Without new filler the check of the
        // decryption would pass even if it did nothing.
        block.assign(16, 0xC3);
        decryption.processBlock(block.data());
        EXPECT_EQ(block, std::vector<uint8_t>(16, 0)) << length;
    }
    RijndaelEncryption noKey(nullptr, 16);
    EXPECT_FALSE(noKey.isValid());
}

TEST_P(RijndaelPathTest, DecryptionUndoesEncryptionForEveryKeyLength)
{
    std::vector<uint8_t> key(32);
    // 29 is odd, so the 32 bytes all differ modulo 256: key[0] is 7, key[1] is 36 and key[9] is
    // 268 - 256 = 12. A schedule that mixed up key bytes would therefore show.
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 29 + 7);
    for (size_t length : {size_t{16}, size_t{24}, size_t{32}}) {
        RijndaelEncryption encryption(key.data(), length);
        RijndaelDecryption decryption(key.data(), length);
        for (int blockNumber = 0; blockNumber < 64; ++blockNumber) {
            std::vector<uint8_t> plain(16);
            // Adding 251 is the same as subtracting 5 modulo 256, so block 1 starts 17, 12, 7, 2,
            // 253. The factor 17 gives each of the 64 blocks a different first byte.
            for (size_t i = 0; i < plain.size(); ++i)
                plain[i] = static_cast<uint8_t>(blockNumber * 17 + i * 251);
            std::vector<uint8_t> encrypted(16);
            std::vector<uint8_t> decrypted(16);
            encryption.processBlock(plain.data(), encrypted.data());
            // Two directions that merely copied the block would pass the round trip below, so the
            // cipher text must also differ from the plain text.
            EXPECT_NE(encrypted, plain);
            decryption.processBlock(encrypted.data(), decrypted.data());
            EXPECT_EQ(decrypted, plain) << length << " " << blockNumber;
        }
    }
}

// The key appears in the schedule as the first round key, in either byte
// order of its words depending on how the words are kept.
bool holdsKey(const unsigned char* storage, size_t size, const std::vector<uint8_t>& key)
{
    // Reverses the bytes inside each four-byte word: index 0 takes key[3], index 1 takes key[2]
    // and index 5 takes key[4 + 3 - 1] = key[6]. The key length must be a multiple of 4, or the
    // last word would read past the end.
    std::vector<uint8_t> swapped(key.size());
    for (size_t i = 0; i < key.size(); ++i)
        swapped[i] = key[i / 4 * 4 + 3 - i % 4];
    const unsigned char* end = storage + size;
    // std::search returns the end of the range when nothing is found, so any other result means
    // that the key is there.
    return std::search(storage, end, key.begin(), key.end()) != end ||
        std::search(storage, end, swapped.begin(), swapped.end()) != end;
}

TEST_P(RijndaelPathTest, DestructionWipesTheKeySchedule)
{
    const std::vector<uint8_t> key = HexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    // The object is built in an array that the test owns, so its bytes can still be read once it
    // is destroyed. A char array promises no alignment for the class by itself, hence the alignas.
    alignas(RijndaelEncryption) unsigned char storage[sizeof(RijndaelEncryption)];
    auto* cipher = new (storage) RijndaelEncryption(key.data(), key.size());
    ASSERT_TRUE(onPath(*cipher));
    // Shows that the search can find the key while the cipher lives. Without this, the check after
    // destruction would also pass for a schedule stored somewhere else or in an unexpected form.
    ASSERT_TRUE(holdsKey(storage, sizeof(storage), key));
    // Placement new has no matching delete here: the destructor is called by hand, and the array
    // goes away with the scope.
    cipher->~RijndaelEncryption();
    EXPECT_FALSE(holdsKey(storage, sizeof(storage), key));
}

// Cipher feedback composed from single blocks: each cipher block is the
// plain block added to the cipher of the cipher block before it.
std::vector<uint8_t> feedbackBlockByBlock(
    const RijndaelEncryption& cipher, const std::vector<uint8_t>& initialVector, const std::vector<uint8_t>& plain)
{
    // The plain text must be a whole number of 16-byte blocks, because the inner loop always
    // handles 16 bytes. Empty input gives empty output.
    std::vector<uint8_t> out(plain.size());
    std::vector<uint8_t> previous = initialVector;
    for (size_t offset = 0; offset < plain.size(); offset += 16) {
        std::vector<uint8_t> keyStream(16);
        cipher.processBlock(previous.data(), keyStream.data());
        for (size_t i = 0; i < 16; ++i)
            out[offset + i] = static_cast<uint8_t>(keyStream[i] ^ plain[offset + i]);
        // The next key stream comes from the cipher block just written, not from the plain block
        // or the key stream.
        previous.assign(out.begin() + static_cast<ptrdiff_t>(offset), out.begin() + static_cast<ptrdiff_t>(offset + 16));
    }
    return out;
}

TEST_P(RijndaelPathTest, FeedbackRunsEqualTheChainOfSingleBlocks)
{
    std::vector<uint8_t> key(32);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 53 + 1);
    const std::vector<uint8_t> initialVector = HexBytes("000102030405060708090a0b0c0d0e0f");
    for (size_t length : {size_t{16}, size_t{24}, size_t{32}}) {
        RijndaelEncryption cipher(key.data(), length);
        ASSERT_TRUE(onPath(cipher));
        // Around the eight blocks that deciphering takes at once.
        for (size_t blocks : {size_t{1}, size_t{2}, size_t{7}, size_t{8}, size_t{9}, size_t{15}, size_t{16}, size_t{17},
                 size_t{40}}) {
            SCOPED_TRACE(testing::Message() << length << "-byte key, " << blocks << " blocks");
            std::vector<uint8_t> plain(blocks * 16);
            // The block count goes into the pattern, so runs of different lengths do not begin
            // with the same bytes.
            for (size_t i = 0; i < plain.size(); ++i)
                plain[i] = static_cast<uint8_t>(i * 7 + blocks);
            const std::vector<uint8_t> expected = feedbackBlockByBlock(cipher, initialVector, plain);
            // Both directions must leave the last cipher block in the feedback buffer, since that
            // is what a following run would continue from. Each run here has at least one block,
            // so end() - 16 is valid.
            const std::vector<uint8_t> lastBlock(expected.end() - 16, expected.end());

            std::vector<uint8_t> feedback = initialVector;
            std::vector<uint8_t> out(plain.size());
            cipher.cfbEncryptBlocks(feedback.data(), plain.data(), out.data(), blocks);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(feedback, lastBlock);

            // The run before has replaced the feedback with its last cipher block, so the initial
            // vector must be put back before each new run.
            feedback = initialVector;
            cipher.cfbDecryptBlocks(feedback.data(), expected.data(), out.data(), blocks);
            EXPECT_EQ(out, plain);
            EXPECT_EQ(feedback, lastBlock);

            // In place, deciphering overwrites cipher blocks that later blocks need as feedback,
            // so an implementation must keep them before it writes.
            std::vector<uint8_t> inPlace = plain;
            feedback = initialVector;
            cipher.cfbEncryptBlocks(feedback.data(), inPlace.data(), inPlace.data(), blocks);
            EXPECT_EQ(inPlace, expected);
            feedback = initialVector;
            cipher.cfbDecryptBlocks(feedback.data(), inPlace.data(), inPlace.data(), blocks);
            EXPECT_EQ(inPlace, plain);
        }
    }
}

TEST_P(RijndaelPathTest, FeedbackRunsOfAnInvalidCipherWriteZeros)
{
    const std::vector<uint8_t> key(20, 0x42);
    RijndaelEncryption cipher(key.data(), key.size());
    std::vector<uint8_t> feedback(16, 0x11);
    // Three blocks of filler other than zero, used as both input and output, so a call that wrote
    // nothing would be noticed.
    std::vector<uint8_t> bytes(48, 0xC3);
    cipher.cfbEncryptBlocks(feedback.data(), bytes.data(), bytes.data(), 3);
    EXPECT_EQ(bytes, std::vector<uint8_t>(48, 0));
    bytes.assign(48, 0xC3);
    cipher.cfbDecryptBlocks(feedback.data(), bytes.data(), bytes.data(), 3);
    EXPECT_EQ(bytes, std::vector<uint8_t>(48, 0));
}

INSTANTIATE_TEST_SUITE_P(Paths, RijndaelPathTest, ::testing::ValuesIn(cipherPaths),
    [](const ::testing::TestParamInfo<CipherPath>& info) { return cipherPathName(info.param); });

} // namespace

namespace {

// The processor is asked for the AES instructions by the cipher itself, as
// the run-time library's probe (which ran at every start of a program that
// linked it) answers.
TEST(RijndaelInstructionsTest, TheProcessorIsAskedAsTheRunTimeLibraryAsksIt)
{
#if RIJNDAEL_INSTRUCTIONS
    __builtin_cpu_init();
    // The built-in returns some nonzero int for yes, not necessarily 1, so it is turned into a
    // bool before the comparison.
    EXPECT_EQ(RijndaelInstructions::processorHasThem(), __builtin_cpu_supports("aes") != 0);
#else
    // A build without the instruction code must answer no, whatever the processor can do.
    EXPECT_FALSE(RijndaelInstructions::processorHasThem());
#endif
}

} // namespace

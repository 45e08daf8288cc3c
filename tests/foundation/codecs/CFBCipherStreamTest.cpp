/*
 * Checks the CFB stream against published vectors, against its own bytewise output and against the
 * same text passed in calls of other sizes. The parameterised suites run on each listed cipher
 * path; the path has to be set before a RijndaelEncryption is constructed, so ciphers are made in
 * the test bodies or in SetUp after the base class has run. A stream carries its place in the
 * chain from call to call, so each pass starts with a fresh stream, while one cipher object serves
 * several streams in both directions.
 */
#include "foundation/codecs/CFBCipherStream.h"

#include "tests/foundation/codecs/CipherPath.h"
#include "tests/foundation/codecs/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The keys are hex text, two digits to a byte: 32, 48 and 64 digits give 16, 24 and 32 bytes.
const char* const Key128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const Key192 = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
const char* const Key256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* const Vector = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits, so 64 bytes or four whole blocks; the whole-block vectors thus pass through the
// feedback three times after the first block.
const char* const Plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// All byte strings are hex text and segmentSize counts bytes. The name ends up in the test name,
// so it has to be unique in the table and may hold only letters, digits and underscores.
struct ModeVector {
    const char* name;
    const char* key;
    uint32_t segmentSize;
    const char* plain;
    const char* cipher;
};

// NIST SP 800-38A F.3.13 to F.3.18 (CFB128) and F.3.7 to F.3.12 (CFB8); the
// CFB128 ones also with the segment size 0 that stands for a whole block.
const ModeVector modeVectors[] = {
    {"F3_13_CFB128_AES128", Key128, 16, Plain,
        "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
        "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {"F3_15_CFB128_AES192", Key192, 16, Plain,
        "cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
        "2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff"},
    {"F3_17_CFB128_AES256", Key256, 16, Plain,
        "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
        "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471"},
    {"F3_13_DefaultSegment_AES128", Key128, 0, Plain,
        "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
        "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {"F3_17_DefaultSegment_AES256", Key256, 0, Plain,
        "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
        "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471"},
    {"F3_7_CFB8_AES128", Key128, 1, "6bc1bee22e409f96e93d7e117393172aae2d", "3b79424c9c0dd436bace9e0ed4586a4f32b9"},
    {"F3_9_CFB8_AES192", Key192, 1, "6bc1bee22e409f96e93d7e117393172aae2d", "cda2521ef0a905ca44cd057cbf0d47a0678a"},
    {"F3_11_CFB8_AES256", Key256, 1, "6bc1bee22e409f96e93d7e117393172aae2d", "dc1f1a8520a64db55fcc8ac554844e889700"},
};

class CFBModeVectorTest : public CipherPathTest<std::tuple<ModeVector, CipherPath>> {
protected:
    // std::get by type compiles only while the two tuple elements have different types.
    const ModeVector& vectorCase() const { return std::get<ModeVector>(GetParam()); }
};

TEST_P(CFBModeVectorTest, Encrypts)
{
    const std::vector<uint8_t> key = HexBytes(vectorCase().key);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    const std::vector<uint8_t> plain = HexBytes(vectorCase().plain);
    RijndaelEncryption cipher(key.data(), key.size());
    // Stops the test when the cipher is not on the path this parameter names; a matching result
    // would then say nothing about that path.
    ASSERT_TRUE(onPath(cipher));
    CFBCipherStream stream(cipher, vector.data(), vectorCase().segmentSize);
    // CFB needs no padding: the output is as long as the input. The CFB8 vectors rely on this with
    // 18 bytes, which is no multiple of 16.
    std::vector<uint8_t> out(plain.size());
    stream.encrypt(out.data(), plain.data(), plain.size());
    EXPECT_EQ(out, HexBytes(vectorCase().cipher));
}

TEST_P(CFBModeVectorTest, Decrypts)
{
    const std::vector<uint8_t> key = HexBytes(vectorCase().key);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    RijndaelEncryption cipher(key.data(), key.size());
    // CFB runs the block cipher forwards in both directions, so decrypting uses a
    // RijndaelEncryption as well.
    CFBCipherStream stream(cipher, vector.data(), vectorCase().segmentSize);
    std::vector<uint8_t> bytes = HexBytes(vectorCase().cipher);
    // Decrypting in place is the harder case: the ciphertext is the feedback for what follows, so
    // the stream has to keep each byte before the plain one overwrites it.
    stream.decryptInPlace(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, HexBytes(vectorCase().plain));
}

TEST_P(CFBModeVectorTest, BytewiseEqualsTheVector)
{
    const std::vector<uint8_t> key = HexBytes(vectorCase().key);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    const std::vector<uint8_t> plain = HexBytes(vectorCase().plain);
    const std::vector<uint8_t> expected = HexBytes(vectorCase().cipher);
    RijndaelEncryption cipher(key.data(), key.size());
    // Two streams share one cipher and are stepped in turn, which works only if the chaining state
    // lives in the stream and not in the cipher.
    CFBCipherStream encryption(cipher, vector.data(), vectorCase().segmentSize);
    CFBCipherStream decryption(cipher, vector.data(), vectorCase().segmentSize);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(encryption.encryptByte(plain[i]), expected[i]) << i;
        EXPECT_EQ(decryption.decryptByte(expected[i]), plain[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sp80038a, CFBModeVectorTest,
    ::testing::Combine(::testing::ValuesIn(modeVectors), ::testing::ValuesIn(cipherPaths)),
    [](const ::testing::TestParamInfo<std::tuple<ModeVector, CipherPath>>& info) {
        // The path name is appended because each vector runs once per path and test names within a
        // suite must differ.
        return std::string(std::get<ModeVector>(info.param).name) + "_" +
            cipherPathName(std::get<CipherPath>(info.param));
    });

TEST(CFBCipherStreamTest, ZeroVectorOverZeroBytesGivesTheCipherOfTheZeroBlock)
{
    const std::vector<uint8_t> key = HexBytes(Key128);
    RijndaelEncryption cipher(key.data(), key.size());
    const std::vector<uint8_t> zero(16, 0);
    std::vector<uint8_t> expected(16);
    // In CFB the first output block is the enciphered vector XORed with the text. With a zero
    // vector and zero text that leaves the enciphered zero block, so a direct processBlock call
    // gives the expected bytes.
    cipher.processBlock(zero.data(), expected.data());

    CFBCipherStream stream(cipher, zero.data(), 16);
    std::vector<uint8_t> bytes(16, 0);
    stream.encryptInPlace(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, expected);
}

TEST(CFBCipherStreamTest, SegmentSizeZeroAndAboveABlockMeanAWholeBlock)
{
    const std::vector<uint8_t> key = HexBytes(Key128);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    RijndaelEncryption cipher(key.data(), key.size());
    // Sizes from 1 to 16 are kept as given, 0 and everything above 16 become 16. The largest
    // uint32_t is there so that the bound is tested at the end of the range too.
    const struct {
        uint32_t given;
        uint32_t used;
    } cases[] = {{0, 16}, {1, 1}, {7, 7}, {16, 16}, {17, 16}, {0xFFFFFFFF, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(CFBCipherStream(cipher, vector.data(), c.given).segmentSize(), c.used) << c.given;
}

TEST(CFBCipherStreamTest, AnInvalidCipherNeverPassesTheText)
{
    // 20 bytes is none of the AES key lengths of 16, 24 or 32, so the cipher has to report itself
    // invalid.
    const std::vector<uint8_t> key(20, 0x42);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    RijndaelEncryption cipher(key.data(), key.size());
    ASSERT_FALSE(cipher.isValid());
    CFBCipherStream stream(cipher, vector.data());
    std::vector<uint8_t> bytes = HexBytes(Plain);
    stream.encryptInPlace(bytes.data(), bytes.size());
    // The work is done in place, so a stream that merely returned early would leave the readable
    // text in the buffer. The rule tested is that the buffer is overwritten with zeros.
    EXPECT_EQ(bytes, std::vector<uint8_t>(bytes.size(), 0));
    // The bytewise call on the same stream follows the same rule: it answers 0, not the 0x5A it
    // was given.
    EXPECT_EQ(stream.decryptByte(0x5A), 0);
}

struct PieceCase {
    const char* key;
    uint32_t segmentSize;
};

class CFBPiecesTest : public CipherPathTest<std::tuple<PieceCase, CipherPath>> {
protected:
    void SetUp() override
    {
        // The base class has to run first, since it sets the path that the cipher below is made
        // for.
        CipherPathTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to look for it
        // and leave before making a cipher.
        if (IsSkipped())
            return;
        m_cipher = std::make_unique<RijndaelEncryption>(m_key.data(), m_key.size());
    }

    uint32_t segmentSize() const { return std::get<PieceCase>(GetParam()).segmentSize; }

    // 100 bytes, which leave a part segment at the end for sizes 16, 15 and 8 (6 * 16 + 4, for
    // instance). As 37 is odd, no value repeats within the text: index 0 gives 11, index 1 gives
    // 48, index 7 gives 270 - 256 = 14.
    static std::vector<uint8_t> plainText()
    {
        std::vector<uint8_t> plain(100);
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>(i * 37 + 11);
        return plain;
    }

    std::vector<uint8_t> m_key = HexBytes(std::get<PieceCase>(GetParam()).key);
    std::vector<uint8_t> m_vector = HexBytes("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    // Made in SetUp, once the path is set.
    std::unique_ptr<RijndaelEncryption> m_cipher;
};

TEST_P(CFBPiecesTest, PiecesOf1And7And92EqualOnePiece)
{
    const std::vector<uint8_t> plain = plainText();
    std::vector<uint8_t> whole(plain.size());
    CFBCipherStream(*m_cipher, m_vector.data(), segmentSize()).encrypt(whole.data(), plain.data(), plain.size());

    CFBCipherStream pieces(*m_cipher, m_vector.data(), segmentSize());
    std::vector<uint8_t> pieced(plain.size());
    pieces.encrypt(pieced.data(), plain.data(), 1);
    pieces.encrypt(pieced.data() + 1, plain.data() + 1, 7);
    // Starts at offset 8, in the middle of a block. With 16-byte segments the 92 bytes are 8 to
    // finish that block, 80 in five whole blocks and 4 left over, so one call goes through all
    // three situations.
    pieces.encrypt(pieced.data() + 8, plain.data() + 8, 92);
    EXPECT_EQ(pieced, whole);
    // Without this, a stream that only copied its input would pass both comparisons.
    EXPECT_NE(whole, plain);

    std::vector<uint8_t> decrypted(whole.size());
    CFBCipherStream(*m_cipher, m_vector.data(), segmentSize())
        .decrypt(decrypted.data(), whole.data(), whole.size());
    EXPECT_EQ(decrypted, plain);
}

TEST_P(CFBPiecesTest, DecryptingInPiecesEqualsOnePiece)
{
    const std::vector<uint8_t> plain = plainText();
    std::vector<uint8_t> bytes = plain;
    CFBCipherStream(*m_cipher, m_vector.data(), segmentSize()).encryptInPlace(bytes.data(), bytes.size());

    CFBCipherStream pieces(*m_cipher, m_vector.data(), segmentSize());
    pieces.decryptInPlace(bytes.data(), 92);
    // Offset 92 is 12 bytes into a block, so these 7 bytes cross the boundary at 96; the last call
    // then takes the single byte at 99.
    pieces.decryptInPlace(bytes.data() + 92, 7);
    pieces.decryptInPlace(bytes.data() + 99, 1);
    EXPECT_EQ(bytes, plain);
}

TEST_P(CFBPiecesTest, EmptyCallsLeaveTheStreamWhereItWas)
{
    const std::vector<uint8_t> plain = plainText();
    std::vector<uint8_t> whole(plain.size());
    CFBCipherStream(*m_cipher, m_vector.data(), segmentSize()).encrypt(whole.data(), plain.data(), plain.size());

    CFBCipherStream pieces(*m_cipher, m_vector.data(), segmentSize());
    std::vector<uint8_t> pieced(plain.size());
    for (size_t offset = 0; offset < plain.size(); offset += 16) {
        // The empty call comes at every piece start, including the very first. If it advanced or
        // refilled the feedback, the piece after it would differ from the one-call result.
        pieces.encrypt(pieced.data() + offset, plain.data() + offset, 0);
        // The last piece starts at 96 and is cut to the 4 bytes that remain. With 5-byte segments
        // the 16-byte pieces also start at shifting places in a segment: 0, 1, 2, 3.
        pieces.encrypt(pieced.data() + offset, plain.data() + offset, std::min<size_t>(16, plain.size() - offset));
    }
    EXPECT_EQ(pieced, whole);
}

// Each key length runs with whole blocks; the shorter segments then add sizes that divide a block
// (1, 8) and sizes that do not (5, 15).
const PieceCase pieceCases[] = {
    {Key128, 16}, {Key192, 16}, {Key256, 16}, {Key128, 1}, {Key192, 5}, {Key256, 8}, {Key128, 15},
};

INSTANTIATE_TEST_SUITE_P(KeysAndSegments, CFBPiecesTest,
    ::testing::Combine(::testing::ValuesIn(pieceCases), ::testing::ValuesIn(cipherPaths)),
    [](const ::testing::TestParamInfo<std::tuple<PieceCase, CipherPath>>& info) {
        const PieceCase& piece = std::get<PieceCase>(info.param);
        // The key length in bits comes from the hex text at 4 bits a digit: 32 digits give a name
        // starting with "Key128".
        return "Key" + std::to_string(std::string(piece.key).size() * 4) + "_Segment" +
            std::to_string(piece.segmentSize) + "_" + cipherPathName(std::get<CipherPath>(info.param));
    });

// Pseudo-random bytes, so that no two blocks are alike.
std::vector<uint8_t> textBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 0x2545F491;
    for (uint8_t& byte : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator counts on. The fixed start
        // value makes every run, and every call, produce the same sequence.
        state = state * 1664525 + 1013904223;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

enum class Direction { Encrypt, Decrypt };

// The stream run over `in` in calls of the piece sizes of `split`, taken in
// turn until the text is used up, in place or between buffers.
std::vector<uint8_t> runInPieces(CFBCipherStream& stream, Direction direction, const std::vector<uint8_t>& in,
    const std::vector<size_t>& split, bool inPlace)
{
    std::vector<uint8_t> out = inPlace ? in : std::vector<uint8_t>(in.size());
    // In place, `out` already holds the text and both pointers walk the same buffer; otherwise
    // `in` is read and stays untouched.
    const uint8_t* from = inPlace ? out.data() : in.data();
    for (size_t offset = 0, piece = 0; offset < in.size(); ++piece) {
        // Cycles through the split and cuts the last piece to what is left: {3, 29} gives 3, 29,
        // 3, 29 and so on, while {4096} over 2053 bytes is one call of 2053. A split must not be
        // empty, and needs a nonzero piece for the loop to end.
        const size_t count = std::min(split[piece % split.size()], in.size() - offset);
        if (direction == Direction::Encrypt)
            stream.encrypt(out.data() + offset, from + offset, count);
        else
            stream.decrypt(out.data() + offset, from + offset, count);
        offset += count;
    }
    return out;
}

// Splits that start runs of whole blocks at every offset into a block, of
// one block and of more than the eight deciphered at once.
const std::vector<size_t> splits[] = {{1}, {15}, {16}, {17}, {3, 29}, {128}, {129}, {4096}, {31, 1, 100, 16, 7},
    {255, 256, 257}, {16, 1, 143}};

class CFBSplitsTest : public CipherPathTest<std::tuple<uint32_t, CipherPath>> {
protected:
    uint32_t segmentSize() const { return std::get<uint32_t>(GetParam()); }

    // The text enciphered byte by byte on the lookup tables: no run of
    // blocks and no processor instruction is involved.
    std::vector<uint8_t> byteByByteOnTables(const std::vector<uint8_t>& plain) const
    {
        // The setting is shared by all ciphers and takes effect when one is constructed. It is
        // therefore off only around this constructor, and put back at once so that ciphers the
        // test makes later get the path under test.
        Rijndael::allowProcessorInstructions(false);
        RijndaelEncryption tables(m_key.data(), m_key.size());
        Rijndael::allowProcessorInstructions(path() == CipherPath::Instructions);
        CFBCipherStream stream(tables, m_vector.data(), segmentSize());
        std::vector<uint8_t> cipher;
        for (uint8_t byte : plain)
            cipher.push_back(stream.encryptByte(byte));
        return cipher;
    }

    std::vector<uint8_t> m_key = HexBytes(Key128);
    std::vector<uint8_t> m_vector = HexBytes(Vector);
};

TEST_P(CFBSplitsTest, EverySplitGivesTheBytesOfTheByteByByteStream)
{
    // 2053 is 128 * 16 + 5, so the text ends inside a block.
    const std::vector<uint8_t> plain = textBytes(2053);
    const std::vector<uint8_t> expected = byteByByteOnTables(plain);
    RijndaelEncryption cipher(m_key.data(), m_key.size());
    ASSERT_TRUE(onPath(cipher));
    for (const std::vector<size_t>& split : splits) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << "split starting " << split.front() << (inPlace ? ", in place" : ""));
            CFBCipherStream encryption(cipher, m_vector.data(), segmentSize());
            EXPECT_EQ(runInPieces(encryption, Direction::Encrypt, plain, split, inPlace), expected);
            CFBCipherStream decryption(cipher, m_vector.data(), segmentSize());
            // Starts from the reference bytes, not from the output just made, so a fault in
            // enciphering does not show up as one in deciphering as well.
            EXPECT_EQ(runInPieces(decryption, Direction::Decrypt, expected, split, inPlace), plain);
        }
    }
}

TEST_P(CFBSplitsTest, DecipheringManyBlocksAtOnceEqualsOneBlockAtATime)
{
    RijndaelEncryption cipher(m_key.data(), m_key.size());
    ASSERT_TRUE(onPath(cipher));
    // The counts lie around multiples of eight blocks: exactly 8, 16 and 64, one more at 9, 17 and
    // 65, and 23, which leaves seven after two groups.
    for (size_t blocks : {size_t{8}, size_t{9}, size_t{16}, size_t{17}, size_t{23}, size_t{64}, size_t{65}}) {
        SCOPED_TRACE(testing::Message() << blocks << " blocks");
        const std::vector<uint8_t> plain = textBytes(blocks * 16);
        const std::vector<uint8_t> encrypted = byteByByteOnTables(plain);
        CFBCipherStream atOnce(cipher, m_vector.data(), segmentSize());
        const std::vector<uint8_t> allAtOnce = runInPieces(atOnce, Direction::Decrypt, encrypted, {plain.size()}, false);
        CFBCipherStream blockByBlock(cipher, m_vector.data(), segmentSize());
        // Calls of one block can never gather eight, so this run takes the single-block route and
        // is compared with the run that had the whole text in one call.
        EXPECT_EQ(runInPieces(blockByBlock, Direction::Decrypt, encrypted, {16}, false), allAtOnce);
        EXPECT_EQ(allAtOnce, plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, CFBSplitsTest,
    ::testing::Combine(::testing::Values(16u, 0u, 1u, 5u, 15u), ::testing::ValuesIn(cipherPaths)),
    [](const ::testing::TestParamInfo<std::tuple<uint32_t, CipherPath>>& info) {
        return "Segment" + std::to_string(std::get<uint32_t>(info.param)) + "_" +
            cipherPathName(std::get<CipherPath>(info.param));
    });

} // namespace

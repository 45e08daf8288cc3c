#include "foundation/codecs/CFBCipherStream.h"

#include "tests/foundation/codecs/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const Key128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const Key192 = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
const char* const Key256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* const Vector = "000102030405060708090a0b0c0d0e0f";
const char* const Plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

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

class CFBModeVectorTest : public ::testing::TestWithParam<ModeVector> {};

TEST_P(CFBModeVectorTest, Encrypts)
{
    const std::vector<uint8_t> key = HexBytes(GetParam().key);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    const std::vector<uint8_t> plain = HexBytes(GetParam().plain);
    RijndaelEncryption cipher(key.data(), key.size());
    CFBCipherStream stream(cipher, vector.data(), GetParam().segmentSize);
    std::vector<uint8_t> out(plain.size());
    stream.encrypt(out.data(), plain.data(), plain.size());
    EXPECT_EQ(out, HexBytes(GetParam().cipher));
}

TEST_P(CFBModeVectorTest, Decrypts)
{
    const std::vector<uint8_t> key = HexBytes(GetParam().key);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    RijndaelEncryption cipher(key.data(), key.size());
    CFBCipherStream stream(cipher, vector.data(), GetParam().segmentSize);
    std::vector<uint8_t> bytes = HexBytes(GetParam().cipher);
    stream.decryptInPlace(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, HexBytes(GetParam().plain));
}

TEST_P(CFBModeVectorTest, BytewiseEqualsTheVector)
{
    const std::vector<uint8_t> key = HexBytes(GetParam().key);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    const std::vector<uint8_t> plain = HexBytes(GetParam().plain);
    const std::vector<uint8_t> expected = HexBytes(GetParam().cipher);
    RijndaelEncryption cipher(key.data(), key.size());
    CFBCipherStream encryption(cipher, vector.data(), GetParam().segmentSize);
    CFBCipherStream decryption(cipher, vector.data(), GetParam().segmentSize);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(encryption.encryptByte(plain[i]), expected[i]) << i;
        EXPECT_EQ(decryption.decryptByte(expected[i]), plain[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sp80038a, CFBModeVectorTest, ::testing::ValuesIn(modeVectors),
    [](const ::testing::TestParamInfo<ModeVector>& info) { return std::string(info.param.name); });

TEST(CFBCipherStreamTest, ZeroVectorOverZeroBytesGivesTheCipherOfTheZeroBlock)
{
    const std::vector<uint8_t> key = HexBytes(Key128);
    RijndaelEncryption cipher(key.data(), key.size());
    const std::vector<uint8_t> zero(16, 0);
    std::vector<uint8_t> expected(16);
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
    const struct {
        uint32_t given;
        uint32_t used;
    } cases[] = {{0, 16}, {1, 1}, {7, 7}, {16, 16}, {17, 16}, {0xFFFFFFFF, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(CFBCipherStream(cipher, vector.data(), c.given).segmentSize(), c.used) << c.given;
}

TEST(CFBCipherStreamTest, AnInvalidCipherNeverPassesTheText)
{
    const std::vector<uint8_t> key(20, 0x42);
    const std::vector<uint8_t> vector = HexBytes(Vector);
    RijndaelEncryption cipher(key.data(), key.size());
    ASSERT_FALSE(cipher.isValid());
    CFBCipherStream stream(cipher, vector.data());
    std::vector<uint8_t> bytes = HexBytes(Plain);
    stream.encryptInPlace(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, std::vector<uint8_t>(bytes.size(), 0));
    EXPECT_EQ(stream.decryptByte(0x5A), 0);
}

struct PieceCase {
    const char* key;
    uint32_t segmentSize;
};

class CFBPiecesTest : public ::testing::TestWithParam<PieceCase> {
protected:
    static std::vector<uint8_t> plainText()
    {
        std::vector<uint8_t> plain(100);
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>(i * 37 + 11);
        return plain;
    }

    std::vector<uint8_t> m_key = HexBytes(GetParam().key);
    std::vector<uint8_t> m_vector = HexBytes("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    RijndaelEncryption m_cipher{m_key.data(), m_key.size()};
};

TEST_P(CFBPiecesTest, PiecesOf1And7And92EqualOnePiece)
{
    const std::vector<uint8_t> plain = plainText();
    std::vector<uint8_t> whole(plain.size());
    CFBCipherStream(m_cipher, m_vector.data(), GetParam().segmentSize).encrypt(whole.data(), plain.data(), plain.size());

    CFBCipherStream pieces(m_cipher, m_vector.data(), GetParam().segmentSize);
    std::vector<uint8_t> pieced(plain.size());
    pieces.encrypt(pieced.data(), plain.data(), 1);
    pieces.encrypt(pieced.data() + 1, plain.data() + 1, 7);
    pieces.encrypt(pieced.data() + 8, plain.data() + 8, 92);
    EXPECT_EQ(pieced, whole);
    EXPECT_NE(whole, plain);

    std::vector<uint8_t> decrypted(whole.size());
    CFBCipherStream(m_cipher, m_vector.data(), GetParam().segmentSize)
        .decrypt(decrypted.data(), whole.data(), whole.size());
    EXPECT_EQ(decrypted, plain);
}

TEST_P(CFBPiecesTest, DecryptingInPiecesEqualsOnePiece)
{
    const std::vector<uint8_t> plain = plainText();
    std::vector<uint8_t> bytes = plain;
    CFBCipherStream(m_cipher, m_vector.data(), GetParam().segmentSize).encryptInPlace(bytes.data(), bytes.size());

    CFBCipherStream pieces(m_cipher, m_vector.data(), GetParam().segmentSize);
    pieces.decryptInPlace(bytes.data(), 92);
    pieces.decryptInPlace(bytes.data() + 92, 7);
    pieces.decryptInPlace(bytes.data() + 99, 1);
    EXPECT_EQ(bytes, plain);
}

TEST_P(CFBPiecesTest, EmptyCallsLeaveTheStreamWhereItWas)
{
    const std::vector<uint8_t> plain = plainText();
    std::vector<uint8_t> whole(plain.size());
    CFBCipherStream(m_cipher, m_vector.data(), GetParam().segmentSize).encrypt(whole.data(), plain.data(), plain.size());

    CFBCipherStream pieces(m_cipher, m_vector.data(), GetParam().segmentSize);
    std::vector<uint8_t> pieced(plain.size());
    for (size_t offset = 0; offset < plain.size(); offset += 16) {
        pieces.encrypt(pieced.data() + offset, plain.data() + offset, 0);
        pieces.encrypt(pieced.data() + offset, plain.data() + offset, std::min<size_t>(16, plain.size() - offset));
    }
    EXPECT_EQ(pieced, whole);
}

const PieceCase pieceCases[] = {
    {Key128, 16}, {Key192, 16}, {Key256, 16}, {Key128, 1}, {Key192, 5}, {Key256, 8}, {Key128, 15},
};

INSTANTIATE_TEST_SUITE_P(KeysAndSegments, CFBPiecesTest, ::testing::ValuesIn(pieceCases),
    [](const ::testing::TestParamInfo<PieceCase>& info) {
        return "Key" + std::to_string(std::string(info.param.key).size() * 4) + "_Segment" +
            std::to_string(info.param.segmentSize);
    });

} // namespace

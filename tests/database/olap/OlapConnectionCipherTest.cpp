/*
 * Checks the enciphering of connection strings from single blocks up to whole texts. The block
 * cipher and its feedback stream are compared with fixed vectors and with the openssl tool, once
 * the bytes of each four-byte group are reversed to bring both sides to one order. Whole texts go
 * through an encipher and a decipher call that must be given the same flag: 0 is the scrambler, 1
 * the form that takes its key and vector from settings. The fixture names a temporary registry
 * folder before a test body runs. Two of the tests need openssl on the path.
 */
#include "database/olap/OlapConnectionCipher.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/registry/Registry.h"
#include "tests/foundation/codecs/HexBytes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The settings tests write their values under this key of HKEY_LOCAL_MACHINE. It has to match the
// key the cipher reads, or the written values would change nothing.
constexpr const char16_t* OlapEngineKey = u"Software\\Orvanta\\10.5\\Lumora Reports";

// Turns 00 01 02 03 into 03 02 01 00 within each group of four. Applied twice it gives the input
// back, so the same call converts in both directions. The length should be a multiple of four:
// bytes after the last whole group come out as zero.
std::vector<uint8_t> reversedGroups(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out(bytes.size());
    for (size_t word = 0; word + 4 <= bytes.size(); word += 4) {
        for (size_t i = 0; i < 4; ++i)
            out[word + i] = bytes[word + 3 - i];
    }
    return out;
}

std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t b : bytes) {
        // The high half comes first, so 0x5a becomes "5a", the digit order that openssl expects
        // for -K and -iv.
        hex += Digits[b >> 4];
        hex += Digits[b & 15];
    }
    return hex;
}

// The standard cipher as the openssl tool runs it, over `data` written to a
// scratch file; empty when the tool fails.
std::vector<uint8_t> opensslCipher(const TemporaryFolder& folder, const char* mode, const std::vector<uint8_t>& key,
    const std::vector<uint8_t>* vector, const std::vector<uint8_t>& data)
{
    // Each call with the same folder overwrites these two files, so calls must not overlap.
    const auto input = folder.path() / "in.bin";
    const auto output = folder.path() / "out.bin";
    {
        // The inner block closes the stream, which flushes the data to disk before the tool opens
        // the file.
        std::ofstream file(input, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    // Without -nopad the tool would add a whole padding block to a 16-byte ECB input, and the
    // result would no longer have the length of the data.
    std::string command = std::string("openssl enc -") + mode + " -nopad -K " + hexOf(key);
    // ECB takes no vector, so its caller passes null and the option is left out.
    if (vector)
        command += " -iv " + hexOf(*vector);
    command += " -in '" + input.string() + "' -out '" + output.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(output, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class OlapConnectionCipherTest : public ::testing::Test {
protected:
    // The current error outlives a single call, so it is cleared on both sides of a test to keep
    // one test's failure out of the next.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // Creates the key when it is absent and opens it otherwise, so it can be called repeatedly.
    // The assertion leaves only this helper, not the calling test.
    void setSecret(const char16_t* name, DWORD type, const std::vector<uint8_t>& bytes)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, OlapEngineKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Uses EXPECT because a fatal assertion cannot leave a function that returns a value. After a
    // failure the caller goes on with whatever text was stored.
    static CString enciphered(const CString& plain, uint32_t flag)
    {
        CString stored;
        EXPECT_EQ(EncipherOlapConnectionString(plain, stored, flag), Status::Ok);
        return stored;
    }
    static CString deciphered(const CString& stored, uint32_t flag)
    {
        CString plain;
        EXPECT_EQ(DecipherOlapConnectionString(stored, plain, flag), Status::Ok);
        return plain;
    }

    // The order of these members matters. The folder must exist before the variable is set from
    // its path, and destruction in reverse order deals with the variable before the folder.
    TestModule m_module;
    TemporaryFolder m_registry;
    ScopedEnvironment m_registryVariable{"LUMORA_REGISTRY_DIR", m_registry.path().c_str()};
};

TEST_F(OlapConnectionCipherTest, BlockCipherReadsKeyAndBlocksAsLittleEndianWords)
{
    const std::vector<uint8_t> key = HexBytes("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain = HexBytes("00112233445566778899aabbccddeeff");
    OlapWordOrderCipher cipher(key.data());
    // Ten rounds is the AES count for a 128-bit key.
    EXPECT_EQ(cipher.rounds(), 10u);
    std::vector<uint8_t> out(16);
    cipher.encryptBlock(plain.data(), out.data());
    EXPECT_EQ(hexOf(out), "eedb5aad8361c787703a4e608bb9165b");
    // In place gives the same block.
    std::vector<uint8_t> block = plain;
    cipher.encryptBlock(block.data());
    EXPECT_EQ(block, out);
    // The same as the standard cipher on the reversed key and block, reversed.
    TemporaryFolder folder;
    // The relation checked is out = reverse(AES(reverse(key), reverse(plain))), with the reversal
    // made inside each four-byte group.
    const std::vector<uint8_t> standard = opensslCipher(folder, "aes-128-ecb", reversedGroups(key), nullptr,
        reversedGroups(plain));
    ASSERT_EQ(standard.size(), 16u) << "openssl enc failed";
    EXPECT_EQ(reversedGroups(standard), out);
}

TEST_F(OlapConnectionCipherTest, FeedbackOverWholeBlocksIsTheStandardModeOnReversedWords)
{
    // The CFB128-AES128 vectors of NIST SP 800-38A, F.3.13.
    const std::vector<uint8_t> key = HexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> vector = HexBytes("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain = HexBytes(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> cipherText = HexBytes(
        "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
        "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
    // The published values are in standard order. Reversing key, vector and data here, and the
    // result at the end, lets them test the word-order cipher.
    const std::vector<uint8_t> ourKey = reversedGroups(key);
    const std::vector<uint8_t> ourVector = reversedGroups(vector);
    OlapWordOrderCipher cipher(ourKey.data());

    std::vector<uint8_t> bytes = reversedGroups(plain);
    {
        // A stream carries its feedback and its place in the block from call to call. Starting
        // over from the vector takes a new stream, hence one block of code for each run.
        OlapFeedbackStream stream(cipher, ourVector.data());
        // In uneven pieces, to cross the block edges inside a call.
        stream.encryptInPlace(bytes.data(), 5);
        // The pieces cover bytes 0 to 4, 5 to 34 and 35 to 63. This one crosses the block edges at
        // 16 and 32, the last one the edge at 48.
        stream.encryptInPlace(bytes.data() + 5, 30);
        stream.encryptInPlace(bytes.data() + 35, bytes.size() - 35);
    }
    EXPECT_EQ(hexOf(reversedGroups(bytes)), hexOf(cipherText));

    // The tool over our key, vector and data with their groups reversed.
    TemporaryFolder folder;
    const std::vector<uint8_t> ourPlain = HexBytes("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    std::vector<uint8_t> ours = ourPlain;
    {
        OlapFeedbackStream stream(cipher, ourVector.data());
        stream.encryptInPlace(ours.data(), ours.size());
    }
    // The tool gets the standard vector directly, which is the same as reversing ourVector again.
    const std::vector<uint8_t> standard = opensslCipher(folder, "aes-128-cfb", reversedGroups(ourKey),
        &vector, reversedGroups(ourPlain));
    ASSERT_EQ(standard.size(), ourPlain.size()) << "openssl enc failed";
    EXPECT_EQ(reversedGroups(standard), ours);

    {
        // The buffer still holds the enciphered vectors. Deciphering splits them at 17, unlike the
        // pieces used before, so the result cannot depend on how calls are cut.
        OlapFeedbackStream stream(cipher, ourVector.data());
        stream.decryptInPlace(bytes.data(), 17);
        stream.decryptInPlace(bytes.data() + 17, bytes.size() - 17);
    }
    EXPECT_EQ(bytes, reversedGroups(plain));
}

TEST_F(OlapConnectionCipherTest, BothFormsRoundTrip)
{
    struct Case {
        const char* what;
        std::u16string text;
    };
    // The zero unit is joined from two strings because a plain literal would end there. The
    // character U+1F600 takes two UTF-16 units, and forty units are 80 bytes, five cipher blocks.
    const Case cases[] = {
        {"empty", u""},
        {"one unit", u"x"},
        {"a connection", u"Provider=MSOLAP;Data Source=cubes;Initial Catalog=Sales"},
        {"a zero code unit", std::u16string(u"Data Source=a") + u'\0' + u"b;Cube=c"},
        {"units beyond one byte", u"Server=\u00e9\u4e2d\U0001F600;Cube=S"},
        {"longer than two blocks", std::u16string(40, u'q')},
    };
    for (const Case& c : cases) {
        for (uint32_t flag : {0u, 1u}) {
            const CString plain(c.text);
            const CString stored = enciphered(plain, flag);
            EXPECT_EQ(deciphered(stored, flag), plain) << c.what << " flag " << flag;
            // Form 1 replaces units one for one, so the length stays. No such promise is checked
            // for form 0.
            if (flag == 1) {
                EXPECT_EQ(stored.GetLength(), plain.GetLength()) << c.what;
            }
            // An empty text has nothing to change and stays empty in both forms, so it cannot be
            // expected to differ.
            if (!plain.IsEmpty())
                EXPECT_NE(stored, plain) << c.what << " flag " << flag;
            else
                EXPECT_TRUE(stored.IsEmpty()) << c.what << " flag " << flag;
        }
    }
}

TEST_F(OlapConnectionCipherTest, FormZeroIsTheScrambler)
{
    const CString stored = enciphered(u"Data Source=cubes", 0);
    ASSERT_FALSE(stored.IsEmpty());
    EXPECT_EQ(stored[0], u'z');
    // A text of the older form is no scrambled text.
    CString plain(u"left");
    // The output starts as "left" to show that a refused text empties it instead of leaving the
    // former value.
    EXPECT_EQ(DecipherOlapConnectionString(CString(u"\u1234\u5678"), plain, 0), Status::InvalidScrambledText);
    EXPECT_TRUE(plain.IsEmpty());
}

TEST_F(OlapConnectionCipherTest, MixingTheFormsGivesAnotherText)
{
    const CString plain(u"Data Source=cubes;Cube=Sales");
    const CString older = enciphered(plain, 1);
    // Form 1 has no check of its input: it reports Ok for a scrambled text and merely gives other
    // characters.
    EXPECT_NE(deciphered(enciphered(plain, 0), 1), plain);
    CString back;
    // In this direction the scrambler may refuse the text or decode it to something else, and
    // either outcome is accepted.
    const uint32_t status = DecipherOlapConnectionString(older, back, 0);
    EXPECT_TRUE(status != Status::Ok || back != plain);
}

TEST_F(OlapConnectionCipherTest, CredentialsAreStrippedBeforeEnciphering)
{
    struct Case {
        const char16_t* text;
        const char16_t* stripped;
    };
    // Names match in any case and with spaces around them. In the fourth case the quoted semicolon
    // belongs to the value, so the whole of "a;b" goes and "User ID=u" stays. A password name
    // inside a quoted cube value is no part of its own and is kept.
    const Case cases[] = {
        {u"Data Source=s;Password=secret;Cube=c", u"Data Source=s;Cube=c"},
        {u"Data Source=s;PWD=secret", u"Data Source=s"},
        {u"password=x;Data Source=s;", u"Data Source=s;"},
        {u" Password = \"a;b\" ;User ID=u", u"User ID=u"},
        {u"Provider=p;USR=ann;Cube=c;passwd=x", u"Provider=p;Cube=c"},
        {u"user=ann;Data Source=s", u"Data Source=s"},
        {u"Data Source=s;Cube='Password=x;y'", u"Data Source=s;Cube='Password=x;y'"},
        {u"Data Source=s", u"Data Source=s"},
        {u"Password=only", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripOlapConnectionCredentials(c.text), c.stripped) << CString(c.text).ToUtf8();
        // Enciphering strips the text itself, so the round trip returns the stripped text, not the
        // one passed in.
        for (uint32_t flag : {0u, 1u})
            EXPECT_EQ(deciphered(enciphered(c.text, flag), flag), c.stripped) << CString(c.text).ToUtf8();
    }
}

TEST_F(OlapConnectionCipherTest, KeyAndVectorAreSettings)
{
    const CString plain(u"Data Source=cubes;Cube=Sales");
    const CString before = enciphered(plain, 1);
    // Values of another size or type keep the built-in pair.
    setSecret(u"OlapConnectionKey", REG_BINARY, std::vector<uint8_t>(15, 7));
    setSecret(u"OlapConnectionIV", REG_SZ, std::vector<uint8_t>(16, 7));
    EXPECT_EQ(enciphered(plain, 1), before);

    // The key takes effect while the vector is still the refused REG_SZ value, so each setting is
    // judged separately. Later calls in the same process see the change.
    setSecret(u"OlapConnectionKey", REG_BINARY, std::vector<uint8_t>(16, 7));
    const CString withKey = enciphered(plain, 1);
    EXPECT_NE(withKey, before);
    EXPECT_EQ(deciphered(withKey, 1), plain);
    setSecret(u"OlapConnectionIV", REG_BINARY, std::vector<uint8_t>(16, 9));
    const CString withBoth = enciphered(plain, 1);
    EXPECT_NE(withBoth, withKey);
    EXPECT_EQ(deciphered(withBoth, 1), plain);
    // A text read with another pair gives other characters.
    EXPECT_NE(deciphered(before, 1), plain);
}

} // namespace

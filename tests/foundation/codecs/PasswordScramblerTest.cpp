/*
 * Checks how passwords become stored text and are read back. The current form is the marker "z", a
 * header of four characters that carries the byte count, and four characters for every three
 * bytes, after the bytes are combined with the first half of a 128-byte table; the older form has
 * no marker and uses the second half. The text functions take table and alphabet from the registry
 * on each call, while the byte functions are handed their settings. Expected texts are built from
 * the separate combining and encoding steps, so that the writer and the reader are not only
 * checked against each other.
 */
#include "foundation/codecs/PasswordScrambler.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/registry/Registry.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key under which the settings have to lie to take effect; the tests that change a setting
// write here.
constexpr const char16_t* EngineKey = u"Software\\Orvanta\\10.5\\Lumora Reports";

// Cuts each unit to one byte, so it suits only stored text, whose characters are all ASCII.
std::string narrowOf(const CString& text)
{
    return std::string(text.view().begin(), text.view().end());
}

std::vector<uint8_t> bytesOfText(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Each test gets a registry of its own, so that settings written by one
// never reach another.
class PasswordScramblerTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // The size counts bytes, not characters. A failed ASSERT leaves only this helper, and the test
    // goes on.
    void setValue(const char16_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, EngineKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void setTable(const std::vector<uint8_t>& table)
    {
        setValue(u"PasswordScrambleTable", REG_BINARY, table.data(), static_cast<DWORD>(table.size()));
    }
    void setAlphabet(const std::u16string& alphabet)
    {
        // The terminating zero is part of a REG_SZ value, so 64 characters are written as 65
        // units, or 130 bytes.
        setValue(u"PasswordScrambleAlphabet", REG_SZ, alphabet.c_str(),
            static_cast<DWORD>((alphabet.size() + 1) * sizeof(char16_t)));
    }

    // 64 characters in a row, one for each value of six bits; from "!" (33) they run to "`" (96).
    static std::u16string alphabetFrom(char16_t first)
    {
        std::u16string alphabet;
        for (char16_t i = 0; i < 64; ++i)
            alphabet.push_back(static_cast<char16_t>(first + i));
        return alphabet;
    }

    // Uses the settings that the registry holds at this moment, so a test can change one between
    // two calls.
    static CString scrambled(const CString& password)
    {
        CString stored;
        EXPECT_EQ(ScramblePasswordText(password, stored), Status::Ok);
        return stored;
    }

    // The stored form of raw bytes as the byte-level writer makes it.
    static std::string scrambledBytes(const std::vector<uint8_t>& bytes, const PasswordScrambleSettings& settings)
    {
        // The first call has no buffer and must fail, leaving the needed size in `size`. That size
        // can be more than what is written, so the text is cut to the second call's result.
        uint32_t size = 0;
        EXPECT_FALSE(ScrambleBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, size, settings));
        std::string out(size, '\0');
        EXPECT_TRUE(ScrambleBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), out.data(), size, settings));
        out.resize(size);
        return out;
    }

    // Gives header and groups only, without marker or table. The 4096 characters are ample: the
    // longest input here, 150 bytes, takes 4 + 200.
    static std::string encoded(const std::vector<uint8_t>& bytes, const PasswordScrambleSettings& settings)
    {
        uint32_t size = 4096;
        std::string out(size, '\0');
        EXPECT_TRUE(EncodeScrambledText(bytes.data(), static_cast<uint32_t>(bytes.size()), out.data(), size, settings));
        out.resize(size);
        return out;
    }

    // The bytes combined with the table as the header gives the position
    // function: byte i with table[offset + i mod 64].
    static std::vector<uint8_t> combined(std::vector<uint8_t> bytes, const PasswordScrambleSettings& settings,
        uint32_t offset)
    {
        // Offset 0 takes the current half of the table and 64 the older one; byte 64 starts again
        // at the first entry of its half. Being an exclusive or, the same step also undoes itself.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] ^= settings.table[offset + i % 64];
        return bytes;
    }

    // Both readers must refuse the text and empty their output, which is filled beforehand so that
    // an untouched one shows. The error is cleared after each reader, or one left by an earlier
    // case could pass for this one's.
    static void expectFailsAsDamaged(const CString& stored, const char* what)
    {
        CString password(u"left over");
        EXPECT_EQ(UnscramblePasswordText(stored, password), Status::InvalidScrambledText) << what;
        EXPECT_TRUE(password.IsEmpty()) << what;
        const CSErrorInfoRef error = GetCurrentError();
        ASSERT_TRUE(error.get()) << what;
        EXPECT_EQ(error.get()->getCode(), Status::InvalidScrambledText) << what;
        ClearCurrentError();
        CString narrow(u"left over");
        EXPECT_EQ(UnscrambleNarrowText(stored, narrow), Status::InvalidScrambledText) << what;
        EXPECT_TRUE(narrow.IsEmpty()) << what;
        ClearCurrentError();
    }

    // The order matters: the variable takes its value from the folder's path, so the folder is
    // made before it and removed after it. All of them exist before SetUp clears the current
    // error.
    TestModule m_module;
    TemporaryFolder m_registry;
    ScopedEnvironment m_registryVariable{"LUMORA_REGISTRY_DIR", m_registry.path().c_str()};
};

TEST_F(PasswordScramblerTest, EmptyPasswordAndEmptyStoredTextStayEmpty)
{
    CString stored(u"x");
    // An empty password is stored as empty text, not as a marker with a header for zero bytes.
    EXPECT_EQ(ScramblePasswordText(CString(), stored), Status::Ok);
    EXPECT_TRUE(stored.IsEmpty());
    CString password(u"x");
    EXPECT_EQ(UnscramblePasswordText(CString(), password), Status::Ok);
    EXPECT_TRUE(password.IsEmpty());
    CString narrow(u"x");
    EXPECT_EQ(UnscrambleNarrowText(CString(), narrow), Status::Ok);
    EXPECT_TRUE(narrow.IsEmpty());
}

TEST_F(PasswordScramblerTest, StoredLengthIsMarkerHeaderAndFourCharactersPerThreeBytes)
{
    // The count is of UTF-16 bytes. "a" is 2 bytes, one group: 1 + 4 + 4 = 9. "ab" with 4 bytes
    // and "abc" with 6 both take two groups, so both give 13. The nine letters are 18 bytes, six
    // groups: 1 + 4 + 24 = 29.
    const struct {
        const char16_t* password;
        int length;
    } cases[] = {
        {u"a", 9}, {u"ab", 13}, {u"abc", 13}, {u"abcd", 17}, {u"abcdefghi", 29},
    };
    for (const auto& c : cases) {
        const CString stored = scrambled(c.password);
        EXPECT_EQ(stored.GetLength(), c.length) << narrowOf(stored);
        ASSERT_FALSE(stored.IsEmpty());
        EXPECT_EQ(stored[0], u'z');
        // The default alphabet runs from "?" (63) to "~" (126) and so contains "z" itself, which
        // is why a leading "z" alone does not prove the current form.
        for (char16_t unit : stored.view().substr(1))
            EXPECT_TRUE(unit >= u'?' && unit <= u'~') << narrowOf(stored);
    }
}

TEST_F(PasswordScramblerTest, WritingThenReadingGivesThePasswordBack)
{
    // Among these are a surrogate pair, a zero inside the text, whose length is given because the
    // literal would otherwise end there, and 2000 bytes, which run through the table many times.
    const CString passwords[] = {
        u"a", u"pw", u"p@ssw0rd", u"zzzz", u"Gr\u00FC\u00DFe", u"\u5BC6\u7801", u"\U0001F511 key", CString(u"nul\0in", 6),
        CString(u'x', 1000), CString(u'\uFFFF', 40),
    };
    for (const CString& password : passwords) {
        const CString stored = scrambled(password);
        EXPECT_NE(stored, password);
        CString back;
        EXPECT_EQ(UnscramblePasswordText(stored, back), Status::Ok);
        EXPECT_EQ(back, password) << narrowOf(stored);
    }
}

TEST_F(PasswordScramblerTest, ThePasswordDoesNotShowThroughTheStoredText)
{
    // Groups 0 and 2 hold the same bytes (61 00 61) of the password, but
    // take different table bytes.
    const CString stored = scrambled(CString(u'a', 30));
    // Skips the marker and the four header characters. Group 1 would prove nothing, as it holds 00
    // 61 00 and differs from its neighbours anyway.
    const std::string groups = narrowOf(stored).substr(5);
    EXPECT_NE(groups.substr(0, 4), groups.substr(8, 4));
}

TEST_F(PasswordScramblerTest, WriterUsesTheCurrentPartOfTheTableWithPeriod64)
{
    const PasswordScrambleSettings settings = PasswordScrambleSettings::defaults();
    // 150 bytes pass the ends of the 64-byte period at 64 and 128, so a writer that ran on into
    // the older half would be caught at byte 64.
    std::vector<uint8_t> bytes(150);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(scrambledBytes(bytes, settings), "z" + encoded(combined(bytes, settings, 0), settings));
}

TEST_F(PasswordScramblerTest, UnmarkedTextIsReadAsTheOlderFormWithTheOlderPartOfTheTable)
{
    const PasswordScrambleSettings settings = PasswordScrambleSettings::defaults();
    const std::vector<uint8_t> plain = bytesOfText("older connection secret!");
    const std::string older = encoded(combined(plain, settings, 64), settings);
    // 24 bytes make the first header character "W", 24 places after "?", so the text cannot be
    // taken for a marked one.
    ASSERT_NE(older[0], 'z');
    // The reader asks for three bytes more than the text holds, here 27 for 24, and refuses a
    // smaller buffer.
    std::vector<uint8_t> out(plain.size() + 3);
    uint32_t size = static_cast<uint32_t>(out.size());
    ASSERT_TRUE(UnscrambleBytes(older.data(), static_cast<uint32_t>(older.size()), out.data(), size, settings));
    out.resize(size);
    EXPECT_EQ(out, plain);

    CString narrow;
    EXPECT_EQ(UnscrambleNarrowText(CString::FromUtf8(older), narrow), Status::Ok);
    EXPECT_EQ(narrow, u"older connection secret!");
}

TEST_F(PasswordScramblerTest, TextBeginningWithZWhoseHeaderDoesNotMatchIsReadAsOlderForm)
{
    // 59 bytes put the alphabet's character 59, "z", first in the header.
    const PasswordScrambleSettings settings = PasswordScrambleSettings::defaults();
    std::vector<uint8_t> plain(59);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>('A' + i % 26);
    // 59 bytes take 20 groups, so the text has 4 + 80 = 84 characters. Read as the marked form it
    // would leave 79 after marker and header, which is no whole number of groups, and the reader
    // has to fall back to the older form.
    const std::string older = encoded(combined(plain, settings, 64), settings);
    ASSERT_EQ(older[0], 'z');
    std::vector<uint8_t> out(plain.size() + 3);
    uint32_t size = static_cast<uint32_t>(out.size());
    ASSERT_TRUE(UnscrambleBytes(older.data(), static_cast<uint32_t>(older.size()), out.data(), size, settings));
    out.resize(size);
    EXPECT_EQ(out, plain);
}

TEST_F(PasswordScramblerTest, DamagedStoredTextFailsWithAStatus)
{
    const std::string good = narrowOf(scrambled(u"secret"));
    // 12 bytes make four groups: 1 + 4 + 16. The changes below rely on these places: 0 is the
    // marker, 1 to 4 the header, and the groups start at 5.
    ASSERT_EQ(good.size(), 21u);
    std::string outside = good;
    // The character just below "?", the first of the alphabet.
    outside[9] = '>';
    std::string space = good;
    space[3] = ' ';
    std::string longer = good;
    // Raises the count in the header from 12 to 13, which would need a fifth group.
    longer[1] = static_cast<char>(longer[1] + 1);
    // Two bytes leave the third place of their group to a filling byte, and the group's first
    // character carries bits of it. "@" stands for 1, so the filling is no longer zero.
    std::string padding = narrowOf(scrambled(u"a"));
    ASSERT_EQ(padding[5], '?') << "the filling byte is zero";
    padding[5] = '@';
    const struct {
        const char* what;
        CString stored;
    } cases[] = {
        {"marker only", u"z"},
        {"marker and part of a header", u"z??"},
        {"one character cut off", CString::FromUtf8(good.substr(0, good.size() - 1))},
        {"a group cut off", CString::FromUtf8(good.substr(0, good.size() - 4))},
        {"a character added", CString::FromUtf8(good + "?")},
        {"a character outside the alphabet", CString::FromUtf8(outside)},
        {"a space", CString::FromUtf8(space)},
        {"a header for another length", CString::FromUtf8(longer)},
        {"filling that is not zero", CString::FromUtf8(padding)},
        {"a character beyond ASCII", CString(u"z") + CString(u"\u00C0", 1) + CString::FromUtf8(good.substr(2))},
        {"plain text", u"hello world"},
    };
    for (const auto& c : cases)
        expectFailsAsDamaged(c.stored, c.what);
}

TEST_F(PasswordScramblerTest, AnOddByteCountIsNoUtf16Password)
{
    // Three bytes cannot be split into 16-bit units, so the UTF-16 reader refuses what the narrow
    // reader accepts.
    const CString stored = CString::FromUtf8(scrambledBytes(bytesOfText("abc"), PasswordScrambleSettings::defaults()));
    CString password(u"x");
    EXPECT_EQ(UnscramblePasswordText(stored, password), Status::InvalidScrambledText);
    EXPECT_TRUE(password.IsEmpty());
    ClearCurrentError();
    CString narrow;
    EXPECT_EQ(UnscrambleNarrowText(stored, narrow), Status::Ok);
    EXPECT_EQ(narrow, u"abc");
}

TEST_F(PasswordScramblerTest, NarrowTextIsReadThroughTheAnsiCodePage)
{
    const PasswordScrambleSettings settings = PasswordScrambleSettings::defaults();
    CString text;
    // A lone E9 is not valid UTF-8, so it can become "é" only through the code page.
    EXPECT_EQ(UnscrambleNarrowText(CString::FromUtf8(scrambledBytes(bytesOfText("caf\xE9"), settings)), text), Status::Ok);
    EXPECT_EQ(text, u"caf\u00E9");
    // A marked text that carries zero bytes is valid and reads as empty, just as empty stored text
    // does.
    EXPECT_EQ(UnscrambleNarrowText(CString::FromUtf8(scrambledBytes({}, settings)), text), Status::Ok);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(PasswordScramblerTest, BuffersThatAreTooSmallGiveTheNeededSize)
{
    const PasswordScrambleSettings settings = PasswordScrambleSettings::defaults();
    const std::vector<uint8_t> bytes = bytesOfText("seven b");
    char text[64] = {};
    // One less than needed. Seven bytes take three groups and the writer asks for 8 + 12 = 20
    // characters, although it then writes only 1 + 4 + 12 = 17. The failed call leaves 20 in
    // `size`, which serves as the capacity of the next call.
    uint32_t size = 19;
    EXPECT_FALSE(ScrambleBytes(bytes.data(), 7, text, size, settings));
    EXPECT_EQ(size, 8u + 4u * 3u);
    EXPECT_TRUE(ScrambleBytes(bytes.data(), 7, text, size, settings));
    EXPECT_EQ(size, 17u);
    EXPECT_EQ(text[17], '\0');

    uint8_t out[16] = {};
    // Again one short: the reader asks for 10 to give back 7 bytes.
    uint32_t outSize = 9;
    EXPECT_FALSE(UnscrambleBytes(text, 17, out, outSize, settings));
    EXPECT_EQ(outSize, 7u + 3u);
    EXPECT_TRUE(UnscrambleBytes(text, 17, out, outSize, settings));
    EXPECT_EQ(std::vector<uint8_t>(out, out + outSize), bytes);

    // The needed size is given only for a text that reads.
    text[6] = ' ';
    // With readable text this capacity would bring back 10; the 0 lets a caller tell a bad text
    // from a short buffer.
    outSize = 1;
    EXPECT_FALSE(UnscrambleBytes(text, 17, out, outSize, settings));
    EXPECT_EQ(outSize, 0u);
}

TEST_F(PasswordScramblerTest, MoreBytesThanTheHeaderCarriesAreRefused)
{
    // Only one byte really exists, so the count has to be refused before the bytes are read. The
    // size becomes 0 because no larger buffer would help.
    uint8_t byte = 0;
    char text[8] = {};
    uint32_t size = sizeof(text);
    EXPECT_FALSE(ScrambleBytes(&byte, MaxScrambledBytes + 1, text, size, PasswordScrambleSettings::defaults()));
    EXPECT_EQ(size, 0u);
    size = sizeof(text);
    EXPECT_FALSE(EncodeScrambledText(&byte, MaxScrambledBytes + 1, text, size, PasswordScrambleSettings::defaults()));
    EXPECT_EQ(size, 0u);
}

TEST_F(PasswordScramblerTest, DefaultsApplyWithoutSettings)
{
    const PasswordScrambleSettings current = PasswordScrambleSettings::current();
    const PasswordScrambleSettings defaults = PasswordScrambleSettings::defaults();
    EXPECT_EQ(current.table, defaults.table);
    EXPECT_EQ(current.firstCharacter, '?');
    // The two forms use different parts of the table.
    EXPECT_FALSE(std::equal(defaults.table.begin(), defaults.table.begin() + 64, defaults.table.begin() + 64));
}

TEST_F(PasswordScramblerTest, ATableSettingChangesTheStoredText)
{
    const CString before = scrambled(u"secret");
    // 64 bytes for each of the two forms.
    std::vector<uint8_t> table(128);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(0xA5 ^ (i * 13));
    setTable(table);
    const CString after = scrambled(u"secret");
    EXPECT_NE(after, before);
    EXPECT_EQ(after.GetLength(), before.GetLength());
    CString back;
    EXPECT_EQ(UnscramblePasswordText(after, back), Status::Ok);
    EXPECT_EQ(back, u"secret");
    // Read with another table the text still decodes, as another password.
    EXPECT_EQ(UnscramblePasswordText(before, back), Status::Ok);
    // Header and alphabet do not depend on the table, so nothing in the text tells the reader that
    // the table is another one.
    EXPECT_NE(back, u"secret");
}

TEST_F(PasswordScramblerTest, AnAlphabetSettingChangesTheStoredText)
{
    const CString before = scrambled(u"secret");
    setAlphabet(alphabetFrom(u'!'));
    const CString after = scrambled(u"secret");
    EXPECT_NE(after, before);
    ASSERT_FALSE(after.IsEmpty());
    // The marker stays "z" although this alphabet ends at "`" and does not contain it.
    EXPECT_EQ(after[0], u'z');
    for (char16_t unit : after.view().substr(1))
        EXPECT_TRUE(unit >= u'!' && unit <= u'`') << narrowOf(after);
    CString back;
    EXPECT_EQ(UnscramblePasswordText(after, back), Status::Ok);
    EXPECT_EQ(back, u"secret");
    // The text of the default alphabet has characters above "`", which the
    // new one lacks.
    EXPECT_EQ(UnscramblePasswordText(before, back), Status::InvalidScrambledText);
}

TEST_F(PasswordScramblerTest, UnusableSettingsLeaveTheDefaults)
{
    const CString expected = scrambled(u"secret");
    // A table must be binary and exactly 128 bytes long. Each case overwrites the value before it,
    // and the last one stays in place while the alphabets are tried.
    const std::vector<uint8_t> shortTable(127, 0x11);
    const std::vector<uint8_t> longTable(129, 0x11);
    const struct {
        const char* what;
        const char16_t* name;
        DWORD type;
        std::vector<uint8_t> data;
    } cases[] = {
        {"table of 127 bytes", u"PasswordScrambleTable", REG_BINARY, shortTable},
        {"table of 129 bytes", u"PasswordScrambleTable", REG_BINARY, longTable},
        {"table as a number", u"PasswordScrambleTable", REG_DWORD, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        setValue(c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
        EXPECT_EQ(scrambled(u"secret"), expected) << c.what;
    }
    // The settings keep an alphabet as its first character, so it must be 64 characters in a row.
    // The gap breaks the row, and the others are one too short, one too long, begin with a space,
    // run past "~" to 127, or are empty.
    std::u16string gap = alphabetFrom(u'0');
    gap[10] = u'~';
    const std::u16string alphabets[] = {
        alphabetFrom(u'0').substr(0, 63), alphabetFrom(u'0') + u"p", gap, alphabetFrom(u' '), alphabetFrom(u'@'), u"",
    };
    for (const std::u16string& alphabet : alphabets) {
        setAlphabet(alphabet);
        EXPECT_EQ(scrambled(u"secret"), expected) << CString(alphabet).ToUtf8();
    }
    // 0x30 is the code of "0", which would be a usable first character, so only the type of the
    // value is wrong.
    const DWORD number = 0x30;
    setValue(u"PasswordScrambleAlphabet", REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(scrambled(u"secret"), expected);
}

} // namespace

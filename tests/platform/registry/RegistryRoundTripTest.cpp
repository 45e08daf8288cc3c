/*
 * Writes keys and values through the registry calls, checks the exact text they leave in the hive
 * files, and then reads them back from a copy of those files in another folder. Checking the text
 * as well as the data catches a writer and a reader that agree with each other on a wrong format.
 * The reload has to come after the last write and before the reads, or the reads would not show
 * what the file holds.
 */
#include "platform/registry/Registry.h"

#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace registrytest {
namespace {

// `data` holds the raw bytes as stored, including a terminator only where the case has one. `line`
// has no line end; the test adds it when searching.
struct RoundTrip {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
    std::string line; // the value's line in the hive file
};

// Each part brings its own terminator from stringData, and two more zero bytes end the list. {a,
// bc} gives 4 + 6 + 2 = 12 bytes.
std::vector<BYTE> multiString(std::initializer_list<std::u16string_view> parts)
{
    std::vector<BYTE> bytes;
    for (std::u16string_view part : parts) {
        std::vector<BYTE> one = stringData(part);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The order of the cases counts, because the test compares it with the order in which the names
// are listed after the reload. Names must differ by more than case, since lookup ignores it.
const std::vector<RoundTrip>& roundTrips()
{
    // Text gets the quoted form only if it is whole, terminated and free of line breaks; otherwise
    // its bytes are written as hex(1). In the same way a REG_DWORD of two bytes becomes hex(4)
    // instead of dword. The number in brackets is the type in hex, so REG_QWORD, type 11, is
    // written as b. A bare @ stands for the unnamed value, while a value really named @ is quoted.
    static const std::vector<RoundTrip> cases = {
        {u"Text", REG_SZ, stringData(u"plain"), R"("Text"="plain")"},
        {u"", REG_SZ, stringData(u"the default"), R"(@="the default")"},
        {u"@", REG_SZ, stringData(u""), R"("@"="")"},
        {u"Quote \" and \\", REG_SZ, stringData(u"C:\\Path\\\"q\"\\"), R"("Quote \" and \\"="C:\\Path\\\"q\"\\")"},
        {u"Unicode", REG_SZ, stringData(u"Grüße Ωmega 中文 😀"), "\"Unicode\"=\"Grüße Ωmega 中文 😀\""},
        {u"Ünïcödé name", REG_DWORD, dwordData(1), "\"Ünïcödé name\"=dword:00000001"},
        {u"Unterminated", REG_SZ, {0x41, 0x00}, R"("Unterminated"=hex(1):41,00)"},
        {u"Line breaks", REG_SZ, stringData(u"a\r\nb"), R"("Line breaks"=hex(1):61,00,0d,00,0a,00,62,00,00,00)"},
        {u"Odd size", REG_SZ, {0x41}, R"("Odd size"=hex(1):41)"},
        {u"No data", REG_SZ, {}, R"("No data"=hex(1):)"},
        {u"Lone surrogate", REG_SZ, {0x00, 0xD8, 0x78, 0x00, 0x00, 0x00}, R"("Lone surrogate"=hex(1):00,d8,78,00,00,00)"},
        {u"Expand", REG_EXPAND_SZ, stringData(u"%TEMP%\\x"), R"("Expand"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,5c,00,78,00,00,00)"},
        {u"Multi", REG_MULTI_SZ, multiString({u"a", u"bc"}), R"("Multi"=hex(7):61,00,00,00,62,00,63,00,00,00,00,00)"},
        {u"Binary", REG_BINARY, {0x00, 0x01, 0xFE, 0xFF}, R"("Binary"=hex:00,01,fe,ff)"},
        {u"Empty binary", REG_BINARY, {}, R"("Empty binary"=hex:)"},
        {u"Count", REG_DWORD, dwordData(10), R"("Count"=dword:0000000a)"},
        {u"Largest", REG_DWORD, dwordData(0xFFFFFFFF), R"("Largest"=dword:ffffffff)"},
        {u"Short dword", REG_DWORD, {0x01, 0x02}, R"("Short dword"=hex(4):01,02)"},
        {u"Quad", REG_QWORD, {8, 7, 6, 5, 4, 3, 2, 1}, R"("Quad"=hex(b):08,07,06,05,04,03,02,01)"},
        {u"None", REG_NONE, {}, R"("None"=hex(0):)"},
        {u"None with bytes", REG_NONE, {0x01, 0x02}, R"("None with bytes"=hex(0):01,02)"},
        {u"Big endian", 5, {0, 0, 0, 1}, R"("Big endian"=hex(5):00,00,00,01)"},
        {u"Own type", 0x12345678, {9}, R"("Own type"=hex(12345678):09)"},
    };
    return cases;
}

class RegistryRoundTripTest : public RegistryTest {
protected:
    // Copies the hive files into a new folder and moves there, so that the
    // next call reads them as a freshly started process would.
    void reloadFromCopy()
    {
        std::filesystem::path copy = folder() / "copy";
        std::filesystem::create_directory(copy);
        // A test may have written just one of the hives, and copy_file would throw on a missing
        // source.
        for (const char* name : {"hkcu.reg", "hklm.reg"})
            if (std::filesystem::exists(folder() / name))
                std::filesystem::copy_file(folder() / name, copy / name);
        moveTo(copy);
    }
};

TEST_F(RegistryRoundTripTest, EveryValueTypeSurvivesTheFile)
{
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Round Trip", key), ERROR_SUCCESS);
        for (const RoundTrip& c : roundTrips())
            ASSERT_EQ(setValue(key, c.name.c_str(), c.type, c.data), ERROR_SUCCESS);
    }
    const std::string text = readFile(userHive());
    // The line breaks on both sides make this match a whole line; without them "Empty binary"=hex:
    // would also be found if stray bytes followed it.
    for (const RoundTrip& c : roundTrips())
        EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << c.line << "\nin\n" << text;

    reloadFromCopy();
    Key key;
    // The key was created with capitals and is opened without them, so this also checks that
    // lookup ignores case after a reload.
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"software\\round trip", key), ERROR_SUCCESS);
    std::vector<std::u16string> order;
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.line);
        StoredValue value = queryValue(key, c.name.c_str());
        EXPECT_EQ(value.status, ERROR_SUCCESS);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.data, c.data);
        order.push_back(c.name);
    }
    // Compares the full list, so a value that is extra, doubled or out of order fails here even if
    // each single lookup succeeded.
    EXPECT_EQ(valueNames(key), order);
}

TEST_F(RegistryRoundTripTest, KeysSurviveTheFileEvenWhenEmpty)
{
    // Brackets, a semicolon and outer spaces mean something in the file's syntax or are easily
    // trimmed, yet here they are part of the names. A reader that stopped at the first ] would cut
    // "Odd [name] ;x" short.
    const char16_t* paths[] = {u"Software\\Vendor\\Empty", u"Software\\Vendor\\Odd [name] ;x", u"Software\\Vendor\\  spaced  ",
        u"Software\\Ключ"};
    for (const char16_t* path : paths) {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, path, key), ERROR_SUCCESS);
    }
    // A value set directly on the root gives the root a section of its own, ahead of its subkeys.
    ASSERT_EQ(setValue(HKEY_LOCAL_MACHINE, u"On the root", REG_DWORD, dwordData(3)), ERROR_SUCCESS);
    // Parents come before their children, and siblings are sorted rather than in order of
    // creation: "  spaced  " was created after Empty but is written before it.
    EXPECT_EQ(readFile(machineHive()),
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE]\n\"On the root\"=dword:00000003\n\n"
        "[HKEY_LOCAL_MACHINE\\Software]\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor]\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\  spaced  ]\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Empty]\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Odd [name] ;x]\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Ключ]\n\n");

    reloadFromCopy();
    for (const char16_t* path : paths) {
        Key key;
        EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, path, key), ERROR_SUCCESS);
    }
    EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, u"on the root").data, dwordData(3));
}

TEST_F(RegistryRoundTripTest, LongHexIsContinuedOnShortLines)
{
    std::vector<BYTE> data(300);
    // Multiplying by 7 gives 256 different bytes before the pattern repeats, so a byte dropped or
    // swapped where lines join changes the data. Index 37 gives 259, which is stored as 3.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7);
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Long", key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key, u"Calendar", REG_BINARY, data), ERROR_SUCCESS);
    }
    std::string text = readFile(userHive());
    size_t start = text.find("\"Calendar\"=hex:");
    ASSERT_NE(start, std::string::npos);
    // The blank line that ends the section also ends the value, so this takes in all its
    // continuation lines.
    std::string value = text.substr(start, text.find("\n\n", start) - start);
    size_t lines = 0;
    for (size_t position = 0; position < value.size(); ++lines) {
        // The last line has no line break within `value`, so its end is capped at the size;
        // `position` then moves past the size and the loop stops.
        size_t end = std::min(value.find('\n', position), value.size());
        std::string line = value.substr(position, end - position);
        EXPECT_LE(line.size(), 80u) << line;
        if (end < value.size()) {
            EXPECT_EQ(line.back(), '\\') << line;
        }
        if (lines > 0) {
            EXPECT_EQ(line.substr(0, 2), "  ") << line;
        }
        position = end + 1;
    }
    // 300 bytes need 899 characters of digits and commas, which cannot fit on fewer than 12 lines
    // of 80.
    EXPECT_GT(lines, 10u);

    reloadFromCopy();
    Key key;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Long", key), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key, u"Calendar").data, data);
}

} // namespace
} // namespace registrytest

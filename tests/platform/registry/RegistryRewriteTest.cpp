// What a rewrite of a hive file keeps: the lines its reader did not
// understand, in the section they were in, and the encoding it was read in.
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryName.h"

#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace registrytest {
namespace {

using RegistryRewriteTest = RegistryTest;

// Each search resumes past the whole of the last match, so matches never overlap: "aa" is found
// twice in "aaaa". `part` must not be empty, since an empty one would match at the same place
// forever.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The loop runs once more than RegistryMaxKeyDepth, which puts the key exactly one level past the
// limit. With a limit of 3 the result would be [HKEY_CURRENT_USER\K\K\K\K].
std::string deepSection()
{
    std::string path = "[HKEY_CURRENT_USER";
    for (size_t depth = 0; depth <= RegistryMaxKeyDepth; ++depth)
        path += "\\K";
    return path + "]";
}

struct KeptCase {
    const char* what;
    std::string hive;
    // A part of the hive that must come back unchanged, in its place.
    std::string kept;
};

TEST_F(RegistryRewriteTest, LinesTheReaderSkipsSurviveRewritesInPlace)
{
    // Where a line belongs to a section, `kept` starts with the section's header, so one match
    // proves both that the line survived and that it still stands in its place. The "\xE9" escapes
    // are each followed by a quote or a bracket, because a hex digit there would be taken into the
    // escape.
    const std::vector<KeptCase> cases = {
        {"a comment before the first section", "REGEDIT4\n\n; written by hand\n[HKEY_CURRENT_USER\\Software]\n\n",
            "; written by hand\n"},
        {"a value of an unknown form", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"Odd\"=wat:12\n\n",
            "[HKEY_CURRENT_USER\\Software\\A]\n\"Odd\"=wat:12\n"},
        {"a value with a bad escape, after one that is read",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"Good\"=\"yes\"\n\"Bad\"=\"a\\q\"\n\n",
            "[HKEY_CURRENT_USER\\Software\\A]\n\"Good\"=\"yes\"\n\"Bad\"=\"a\\q\"\n"},
        {"a hex list cut short", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"Bin\"=hex:01,02,\\\n  zz\n\n",
            "[HKEY_CURRENT_USER\\Software\\A]\n\"Bin\"=hex:01,02,\\\n  zz\n"},
        {"a section of another root", "REGEDIT4\n\n[HKEY_USERS\\Other]\n\"X\"=\"y\"\n\n[HKEY_CURRENT_USER\\Software]\n\n",
            "[HKEY_USERS\\Other]\n\"X\"=\"y\"\n"},
        {"a string with a byte that is no UTF-8",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"Latin\"=\"caf\xE9\"\n\n",
            "[HKEY_CURRENT_USER\\Software\\A]\n\"Latin\"=\"caf\xE9\"\n"},
        {"a value name with a byte that is no UTF-8",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"caf\xE9\"=dword:00000001\n\n",
            "[HKEY_CURRENT_USER\\Software\\A]\n\"caf\xE9\"=dword:00000001\n"},
        {"a section name with a byte that is no UTF-8",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\caf\xE9]\n\"X\"=\"y\"\n\n",
            "[HKEY_CURRENT_USER\\Software\\caf\xE9]\n\"X\"=\"y\"\n"},
        {"a key too deep", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n" + deepSection() + "\n\"Deep\"=dword:00000001\n\n",
            deepSection() + "\n\"Deep\"=dword:00000001\n"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(userHive(), c.hive);
        // Neither key is in any of the hives, so both rounds change the file. The second round
        // shows whether lines kept by one rewrite also survive the next.
        for (const char16_t* name : {u"Software\\New", u"Software\\Newer"}) {
            Key key;
            ASSERT_EQ(createKey(HKEY_CURRENT_USER, name, key), ERROR_SUCCESS);
            ASSERT_EQ(setValue(key, u"V", REG_SZ, stringData(u"w")), ERROR_SUCCESS);
        }
        const std::string file = readFile(userHive());
        // No match means the text was lost, altered or moved; two mean that a rewrite wrote it
        // again.
        EXPECT_EQ(occurrences(file, c.kept), 1u) << file;
        // Without this check a hive that was never rewritten would pass as one that kept
        // everything.
        EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Newer]\n\"V\"=\"w\"\n"), std::string::npos) << file;
    }
}

// Puts the byte order mark FF FE first and then each unit with its low byte first, so U+00E9
// becomes E9 00. Units are not checked for pairing, which lets a test write half a pair on
// purpose.
std::string utf16File(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST_F(RegistryRewriteTest, AUnicodeHiveIsReadAndWrittenBackInItsForm)
{
    const std::u16string header = u"Windows Registry Editor Version 5.00\r\n\r\n";
    // U+1F600 lies outside the 16-bit range and goes into the file as the pair D83D DE00, that is,
    // the bytes 3D D8 00 DE.
    writeFile(userHive(), utf16File(header + u"[HKEY_CURRENT_USER\\Software\\A]\r\n\"Name\"=\"\u00e9t\u00e9 \U0001F600\"\r\n\r\n"));
    Key key;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\A", key, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key, u"Name").data, stringData(u"\u00e9t\u00e9 \U0001F600"));
    ASSERT_EQ(setValue(key, u"Count", REG_DWORD, dwordData(10)), ERROR_SUCCESS);
    // The rewrite adds a section for the parent key, which the input only implied, and puts the
    // new value after the one already there. Comparing the whole file also checks the mark, the
    // header and the CR LF line ends.
    EXPECT_EQ(readFile(userHive()),
        utf16File(header + u"[HKEY_CURRENT_USER\\Software]\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n"
                           u"\"Name\"=\"\u00e9t\u00e9 \U0001F600\"\r\n\"Count\"=dword:0000000a\r\n\r\n"));
}

// A unit of a Unicode hive that is half of a pair on its own cannot be
// decoded; its line is kept with the same units.
TEST_F(RegistryRewriteTest, AUnicodeHiveKeepsAHalfPairThroughARewrite)
{
    const std::u16string header = u"Windows Registry Editor Version 5.00\r\n\r\n";
    const std::u16string kept = std::u16string(u"\"Half\"=\"a") + char16_t(0xD800) + u"b\"\r\n";
    writeFile(userHive(), utf16File(header + u"[HKEY_CURRENT_USER\\Software\\A]\r\n" + kept + u"\r\n"));
    Key key;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\A", key, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // The value is reported as missing although its line stays in the file.
    EXPECT_EQ(queryValue(key, u"Half").status, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setValue(key, u"Count", REG_DWORD, dwordData(10)), ERROR_SUCCESS);
    // The kept line now follows the new value: in the rewritten section the values come first and
    // the lines not understood after them.
    EXPECT_EQ(readFile(userHive()),
        utf16File(header + u"[HKEY_CURRENT_USER\\Software]\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n"
                           u"\"Count\"=dword:0000000a\r\n" + kept + u"\r\n"));
}

// The CR of a line that ends in one is the line's own and comes back before
// the line's end, in a file of either line end, however often it is rewritten.
TEST_F(RegistryRewriteTest, AHiveKeepsALineThatEndsInACrOfItsOwn)
{
    // With CR LF line ends the first CR belongs to the line and "\r\n" ends it; with LF alone both
    // CRs belong to the line.
    const std::string kept = "Child]\r\r\n";
    for (const std::string end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
        writeFile(userHive(), "REGEDIT4" + end + end + "[HKEY_CURRENT_USER\\Software\\A]" + end + kept + end);
        // The first round adds a value to the section that holds the kept line, the second a new
        // section after it.
        for (const char16_t* name : {u"Software\\A", u"Software\\A\\B"}) {
            Key key;
            ASSERT_EQ(createKey(HKEY_CURRENT_USER, name, key), ERROR_SUCCESS);
            ASSERT_EQ(setValue(key, u"V", REG_SZ, stringData(u"w")), ERROR_SUCCESS);
        }
        EXPECT_EQ(readFile(userHive()), "REGEDIT4" + end + end + "[HKEY_CURRENT_USER\\Software]" + end + end
                + "[HKEY_CURRENT_USER\\Software\\A]" + end + "\"V\"=\"w\"" + end + kept + end
                + "[HKEY_CURRENT_USER\\Software\\A\\B]" + end + "\"V\"=\"w\"" + end + end);
    }
}

TEST_F(RegistryRewriteTest, AHiveWithAByteOrderMarkKeepsIt)
{
    // The mark EF BB BF stands directly before the header, so the reader has to step over it to
    // recognise REGEDIT4.
    writeFile(userHive(), "\xEF\xBB\xBFREGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n");
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\B", key), ERROR_SUCCESS);
    EXPECT_EQ(readFile(userHive()), "\xEF\xBB\xBFREGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\B]\n\n");
}

} // namespace
} // namespace registrytest

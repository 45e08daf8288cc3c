/*
 * Pins down how clipboard formats and desktop MIME types translate into each other, and how text
 * changes on the way. A private name is written as a small-letter, percent-escaped type and reads
 * back in small letters, while a spelling the writer would not produce is refused unless it
 * differs only in letter case. Format lookups go through the same names, so a decoded name leads
 * to its registered format. Text blocks are UTF-16 units that end at the first zero; desktop text
 * is UTF-8 without a terminator, and line ends change between CR LF and LF.
 */
#include "platform/user/ClipboardFormats.h"
#include "platform/user/ClipboardMimeTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the units as they lie in memory and adds no terminator, so a test that wants one must put
// it in the text.
std::vector<uint8_t> mimeTestUnits(std::u16string_view text)
{
    std::vector<uint8_t> block(text.size() * sizeof(char16_t));
    // An empty view or vector may have a null data pointer, which memcpy must not be given even
    // for zero bytes.
    if (!block.empty())
        std::memcpy(block.data(), text.data(), block.size());
    return block;
}

std::vector<uint8_t> mimeTestBytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(ClipboardMimeTypesTest, APrivateNameTravelsAsItsOwnTypeAndComesBack)
{
    struct Case {
        std::u16string name;
        std::string type;
        // What the type reads back as: the name in small letters.
        std::u16string read;
    };
    const Case cases[] = {
        {u"Lumora Reports Object", "application/x-lumora-lumora%20reports%20object", u"lumora reports object"},
        {u"MultiLumoraObjects", "application/x-lumora-multilumoraobjects", u"multilumoraobjects"},
        {u"Lumora Repository Object 10.5", "application/x-lumora-lumora%20repository%20object%2010.5",
            u"lumora repository object 10.5"},
        {u"a-b_c.d", "application/x-lumora-a-b_c.d", u"a-b_c.d"},
        // Characters a MIME type may not hold (the '/', ';', '=', '%' itself) and non-ASCII text go as %xx of UTF-8.
        {u"x/y;z=1%", "application/x-lumora-x%2fy%3bz%3d1%25", u"x/y;z=1%"},
        {u"Gr\u00fc\u00dfe \U0001F600", "application/x-lumora-gr%c3%bc%c3%9fe%20%f0%9f%98%80",
            u"gr\u00fc\u00dfe \U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrivateFormatMimeType(c.name), c.type);
        std::u16string name;
        EXPECT_TRUE(PrivateFormatNameOfMimeType(c.type, name)) << c.type;
        EXPECT_EQ(name, c.read) << c.type;
    }
    // A type is read without case, as MIME types compare.
    std::u16string name;
    // Hex digits are accepted in either case, and the decoded letters are made small: "SSE" reads
    // as "sse" and does not turn into the sharp s.
    EXPECT_TRUE(PrivateFormatNameOfMimeType("Application/X-Lumora-Gr%C3%BCSSE", name));
    EXPECT_EQ(name, u"gr\u00fcsse");
    EXPECT_EQ(PrivateFormatMimeType(u""), "");
    // The limit counts the UTF-16 units of the name, not the longer escaped text; one unit over
    // gives no type at all, and the exact limit still works.
    EXPECT_EQ(PrivateFormatMimeType(std::u16string(MaxPrivateFormatNameUnits + 1, u'a')), "");
    EXPECT_NE(PrivateFormatMimeType(std::u16string(MaxPrivateFormatNameUnits, u'a')), "");
}

TEST(ClipboardMimeTypesTest, ATypeThatNoNameWritesIsRefused)
{
    const char* refused[] = {
        "application/x-lumora-",
        "application/x-lumor-name",
        "text/html",
        "application/x-lumora-two words",      // a space is written %20
        "application/x-lumora-%61",            // a letter is written as itself
        "application/x-lumora-%41",            // a capital letter too, small
        "application/x-lumora-%2",             // cut short
        "application/x-lumora-%",
        "application/x-lumora-%g0",
        "application/x-lumora-%ff%fe",         // not UTF-8
        "application/x-lumora-%ed%a0%80",      // a surrogate
        "application/x-lumora-a%00b",          // a terminator inside
    };
    for (const char* type : refused) {
        // Starts out filled, so the test also shows that a refusal clears the name instead of
        // leaving the caller an old one.
        std::u16string name = u"left over";
        EXPECT_FALSE(PrivateFormatNameOfMimeType(type, name)) << type;
        EXPECT_TRUE(name.empty()) << type;
        EXPECT_EQ(ClipboardFormatOfMimeType(type), 0u) << type;
    }
    // Reading keeps the same length limit as writing, so no type can yield a name that could not
    // be written back.
    std::string tooLong = "application/x-lumora-" + std::string(MaxPrivateFormatNameUnits + 1, 'a');
    std::u16string name;
    EXPECT_FALSE(PrivateFormatNameOfMimeType(tooLong, name));
}

TEST(ClipboardMimeTypesTest, FormatsAndTypesMapBothWays)
{
    // Registered first, so the lookups by type below must find this same format and not make a new
    // one.
    const UINT object = RegisterClipboardFormatW(u"Lumora Reports Object");
    EXPECT_EQ(ClipboardMimeTypesOfFormat(CF_UNICODETEXT),
        (std::vector<std::string>{"text/plain;charset=utf-8", "text/plain"}));
    EXPECT_EQ(ClipboardMimeTypesOfFormat(object),
        std::vector<std::string>{"application/x-lumora-lumora%20reports%20object"});
    // 0xFFF0 lies among the registered formats but has no name here, so there is nothing to build
    // a type from.
    for (UINT local : {UINT(CF_TEXT), UINT(CF_DIB), UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT), UINT(0xFFF0)})
        EXPECT_TRUE(ClipboardMimeTypesOfFormat(local).empty()) << local;

    EXPECT_EQ(ClipboardFormatOfMimeType("text/plain;charset=utf-8"), CF_UNICODETEXT);
    EXPECT_EQ(ClipboardFormatOfMimeType("text/plain"), CF_UNICODETEXT);
    EXPECT_EQ(ClipboardFormatOfMimeType("Text/Plain;Charset=UTF-8"), CF_UNICODETEXT);
    EXPECT_EQ(ClipboardFormatOfMimeType("application/x-lumora-lumora%20reports%20object"), object);
    // Another process spells a name in its own case; names compare without it.
    EXPECT_EQ(ClipboardFormatOfMimeType("application/x-lumora-LUMORA%20REPORTS%20OBJECT"), object);
    // A name first seen on the desktop is registered, so it can be asked for by name.
    const UINT seen = ClipboardFormatOfMimeType("application/x-lumora-seen%20first%20on%20the%20desktop");
    EXPECT_GE(seen, 0xC000u);
    // The type gave the name in small letters; this spelling still finds it because registration
    // ignores case.
    EXPECT_EQ(RegisterClipboardFormatW(u"Seen First On The Desktop"), seen);
}

TEST(ClipboardMimeTypesTest, TextGoesOutAsUtf8WithLineFeeds)
{
    struct Case {
        std::u16string units;
        std::string desktop;
    };
    // The first row has ten units: eight of text, the written zero and the literal's own.
    // Conversion stops at the first zero, so neither reaches the desktop. Only a CR followed by LF
    // is shortened; a lone CR or LF stays. The unpaired surrogate 0xD800 becomes U+FFFD, which is
    // EF BF BD in UTF-8.
    const Case cases[] = {
        {std::u16string(u"one\r\ntwo\0", 10), "one\ntwo"},
        {u"no terminator", "no terminator"},
        {std::u16string(u"cut\0after", 9), "cut"},
        {u"lone\rcr and lone\nlf", "lone\rcr and lone\nlf"},
        {u"\r\n\r\n", "\n\n"},
        {u"\u00e9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardTextToDesktop(mimeTestUnits(c.units)), c.desktop);
    // Two units and one stray byte make five bytes; the half unit at the end is dropped.
    std::vector<uint8_t> odd = mimeTestUnits(u"ab");
    odd.push_back('c');
    EXPECT_EQ(ClipboardTextToDesktop(odd), "ab");
}

TEST(ClipboardMimeTypesTest, DesktopTextComesInAsUnicodeWithCarriageReturns)
{
    struct Case {
        std::string desktop;
        std::u16string units;
    };
    const Case cases[] = {
        {"one\ntwo", u"one\r\ntwo"},
        {"kept\r\npairs", u"kept\r\npairs"},
        {"\n\n", u"\r\n\r\n"},
        {std::string("cut\0after", 9), u"cut"},
        {"\xC3\xA9\xF0\x9F\x98\x80", u"\u00e9\U0001F600"},
        {"bad \xFF byte", u"bad \uFFFD byte"},
        {"", u""},
    };
    for (const Case& c : cases) {
        // The block carries its terminator, so even empty desktop text gives two zero bytes and
        // not an empty block.
        std::u16string expected = c.units + u'\0';
        EXPECT_EQ(ClipboardTextFromDesktop(mimeTestBytes(c.desktop)), mimeTestUnits(expected)) << c.desktop;
    }
}

} // namespace

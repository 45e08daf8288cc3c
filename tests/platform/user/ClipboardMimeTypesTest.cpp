#include "platform/user/ClipboardFormats.h"
#include "platform/user/ClipboardMimeTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> mimeTestUnits(std::u16string_view text)
{
    std::vector<uint8_t> block(text.size() * sizeof(char16_t));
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
    };
    const Case cases[] = {
        {u"Lumora Reports Object", "application/x-lumora-Lumora%20Reports%20Object"},
        {u"MultiLumoraObjects", "application/x-lumora-MultiLumoraObjects"},
        {u"Lumora Repository Object 10.5", "application/x-lumora-Lumora%20Repository%20Object%2010.5"},
        {u"a-b_c.d", "application/x-lumora-a-b_c.d"},
        // Characters a MIME type may not hold (the '/', ';', '=', '%' itself) and non-ASCII text go as %XX of UTF-8.
        {u"x/y;z=1%", "application/x-lumora-x%2Fy%3Bz%3D1%25"},
        {u"Gr\u00fc\u00dfe \U0001F600", "application/x-lumora-Gr%C3%BC%C3%9Fe%20%F0%9F%98%80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrivateFormatMimeType(c.name), c.type);
        std::u16string name;
        EXPECT_TRUE(PrivateFormatNameOfMimeType(c.type, name)) << c.type;
        EXPECT_EQ(name, c.name) << c.type;
    }
    EXPECT_EQ(PrivateFormatMimeType(u""), "");
    EXPECT_EQ(PrivateFormatMimeType(std::u16string(MaxPrivateFormatNameUnits + 1, u'a')), "");
    EXPECT_NE(PrivateFormatMimeType(std::u16string(MaxPrivateFormatNameUnits, u'a')), "");
}

TEST(ClipboardMimeTypesTest, ATypeThatNoNameWritesIsRefused)
{
    const char* refused[] = {
        "application/x-lumora-",
        "application/x-lumor-Name",
        "text/html",
        "application/x-lumora-Two Words",      // a space is written %20
        "application/x-lumora-%41",            // a letter is written as itself
        "application/x-lumora-%2f",            // small hex digits
        "application/x-lumora-%2",             // cut short
        "application/x-lumora-%",
        "application/x-lumora-%G0",
        "application/x-lumora-%FF%FE",         // not UTF-8
        "application/x-lumora-%ED%A0%80",      // a surrogate
        "application/x-lumora-a%00b",          // a terminator inside
    };
    for (const char* type : refused) {
        std::u16string name = u"left over";
        EXPECT_FALSE(PrivateFormatNameOfMimeType(type, name)) << type;
        EXPECT_TRUE(name.empty()) << type;
        EXPECT_EQ(ClipboardFormatOfMimeType(type), 0u) << type;
    }
    std::string tooLong = "application/x-lumora-" + std::string(MaxPrivateFormatNameUnits + 1, 'a');
    std::u16string name;
    EXPECT_FALSE(PrivateFormatNameOfMimeType(tooLong, name));
}

TEST(ClipboardMimeTypesTest, FormatsAndTypesMapBothWays)
{
    const UINT object = RegisterClipboardFormatW(u"Lumora Reports Object");
    EXPECT_EQ(ClipboardMimeTypesOfFormat(CF_UNICODETEXT),
        (std::vector<std::string>{"text/plain;charset=utf-8", "text/plain"}));
    EXPECT_EQ(ClipboardMimeTypesOfFormat(object),
        std::vector<std::string>{"application/x-lumora-Lumora%20Reports%20Object"});
    for (UINT local : {UINT(CF_TEXT), UINT(CF_DIB), UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT), UINT(0xFFF0)})
        EXPECT_TRUE(ClipboardMimeTypesOfFormat(local).empty()) << local;

    EXPECT_EQ(ClipboardFormatOfMimeType("text/plain;charset=utf-8"), CF_UNICODETEXT);
    EXPECT_EQ(ClipboardFormatOfMimeType("text/plain"), CF_UNICODETEXT);
    EXPECT_EQ(ClipboardFormatOfMimeType("application/x-lumora-Lumora%20Reports%20Object"), object);
    // Another process spells a name in its own case; names compare without it.
    EXPECT_EQ(ClipboardFormatOfMimeType("application/x-lumora-LUMORA%20REPORTS%20OBJECT"), object);
    // A name first seen on the desktop is registered, so it can be asked for by name.
    const UINT seen = ClipboardFormatOfMimeType("application/x-lumora-Seen%20First%20On%20The%20Desktop");
    EXPECT_GE(seen, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"Seen First On The Desktop"), seen);
}

TEST(ClipboardMimeTypesTest, TextGoesOutAsUtf8WithLineFeeds)
{
    struct Case {
        std::u16string units;
        std::string desktop;
    };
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
        std::u16string expected = c.units + u'\0';
        EXPECT_EQ(ClipboardTextFromDesktop(mimeTestBytes(c.desktop)), mimeTestUnits(expected)) << c.desktop;
    }
}

} // namespace

/*
 * Checks upper and lower casing of UTF-16 text through the CharUpper and CharLower family and
 * LCMapStringW. The mappings expected here turn one character into one character, so the length
 * stays the same and text can be converted in its own buffer. LCMapStringW adds a size query, a
 * choice of locale and argument checks that report through the last error.
 */
#include "platform/nls/CaseMapping.h"

#include "platform/nls/NlsErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The string is taken by value, so the call can write into the copy's own buffer and the caller's
// text stays as it was.
std::u16string upper(std::u16string text)
{
    CharUpperW(text.data());
    return text;
}

std::u16string lower(std::u16string text)
{
    CharLowerW(text.data());
    return text;
}

TEST(CaseMappingTest, SimpleMappingsKeepTheLength)
{
    struct Case {
        const char16_t* text;
        const char16_t* upper;
        const char16_t* lower;
    };
    // The two expected columns are mapped from the text separately and need not be inverses: a
    // final sigma becomes a capital, but that capital lowers to the plain sigma.
    const Case cases[] = {
        {u"Hello, World 42", u"HELLO, WORLD 42", u"hello, world 42"},
        {u"Straße", u"STRAßE", u"straße"}, // no "SS": the length stays
        {u"ΣΟΦΟΣ", u"ΣΟΦΟΣ", u"σοφοσ"}, // no final-sigma context
        {u"σοφος", u"ΣΟΦΟΣ", u"σοφος"}, // a final sigma uppers to capital sigma
        {u"İstanbul ılık", u"İSTANBUL ILIK", u"istanbul ılık"}, // dotted capital and dotless small i
        {u"Ǆǅǆ", u"ǄǄǄ", u"ǆǆǆ"}, // titlecase digraph
        {u"\u0178\u00FF \u00B5", u"\u0178\u0178 \u039C", u"\u00FF\u00FF \u00B5"}, // micro sign uppers to Greek mu
        {u"Дом", u"ДОМ", u"дом"},
        {u"ＡＢｃ", u"ＡＢＣ", u"ａｂｃ"},
        {u"𐐀𐐨", u"𐐀𐐀", u"𐐨𐐨"}, // Deseret, outside the basic plane
        {u"日本", u"日本", u"日本"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upper(c.text), c.upper);
        EXPECT_EQ(lower(c.text), c.lower);
    }
}

TEST(CaseMappingTest, LoneSurrogatesAreLeftAlone)
{
    // Side by side, 0xD801 and 0xDC28 would form one letter that has a capital. Split by the b
    // they are no character and must pass through, while the letters around them are still mapped.
    std::u16string text = {u'a', 0xD801, u'b', 0xDC28};
    EXPECT_EQ(upper(text), (std::u16string{u'A', 0xD801, u'B', 0xDC28}));
}

TEST(CaseMappingTest, CharacterInThePointer)
{
    // CharUpperW and CharLowerW accept a single character in place of a pointer, when the bits
    // above the low 16 are zero, and return the result in the same form.
    auto asPointer = [](WCHAR ch) { return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(ch)); };
    auto asChar = [](LPWSTR pointer) { return static_cast<WCHAR>(reinterpret_cast<uintptr_t>(pointer)); };
    EXPECT_EQ(asChar(CharUpperW(asPointer(u'q'))), u'Q');
    EXPECT_EQ(asChar(CharLowerW(asPointer(0x00C9))), 0x00E9);
    EXPECT_EQ(CharUpperChar(0x00E0), 0x00C0);
    EXPECT_EQ(CharLowerChar(u'Z'), u'z');
    // Half of a surrogate pair has no mapping of its own and comes back unchanged.
    EXPECT_EQ(CharUpperChar(0xD83D), 0xD83D);
}

TEST(CaseMappingTest, CountedBuffersStopAtTheirLength)
{
    char16_t text[] = u"abcdef";
    EXPECT_EQ(CharUpperBuffW(text, 3), 3u);
    EXPECT_EQ(std::u16string(text), u"ABCdef");
    // Works on ABCdef from the step before: two units are lowered and the capital C stays.
    EXPECT_EQ(CharLowerBuffW(text, 2), 2u);
    EXPECT_EQ(std::u16string(text), u"abCdef");
    EXPECT_EQ(CharUpperBuffW(nullptr, 4), 0u);
}

TEST(CaseMappingTest, MapStringAsksForTheSizeThenMaps)
{
    const char16_t* source = u"Größe";
    // A source count of -1 includes the terminator, so five letters need 6 units.
    EXPECT_EQ(LCMapStringW(0x0407, LCMAP_UPPERCASE, source, -1, nullptr, 0), 6);
    char16_t out[6];
    EXPECT_EQ(LCMapStringW(0x0407, LCMAP_UPPERCASE, source, -1, out, 6), 6);
    EXPECT_EQ(std::u16string(out), u"GRÖßE");
    // With an explicit count no terminator is written, which is why the result is read by length.
    EXPECT_EQ(LCMapStringW(0x0407, LCMAP_LOWERCASE, source, 3, out, 3), 3);
    EXPECT_EQ(std::u16string(out, 3), u"grö");
}

TEST(CaseMappingTest, MapStringInPlace)
{
    char16_t text[] = u"Mixed Case";
    // Source and destination are the same buffer; 10 characters and the terminator make 11.
    EXPECT_EQ(LCMapStringW(0x0409, LCMAP_LOWERCASE, text, -1, text, 11), 11);
    EXPECT_EQ(std::u16string(text), u"mixed case");
}

TEST(CaseMappingTest, LinguisticCasingMapsTheTurkishI)
{
    char16_t out[8];
    ASSERT_EQ(LCMapStringW(0x041F, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, u"iıI", -1, out, 8), 4);
    EXPECT_EQ(std::u16string(out), u"İII");
    ASSERT_EQ(LCMapStringW(0x041F, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"IİI", -1, out, 8), 4);
    EXPECT_EQ(std::u16string(out), u"ıiı");
    // Without the flag, or in another locale, the mapping is the plain one.
    ASSERT_EQ(LCMapStringW(0x041F, LCMAP_UPPERCASE, u"i", -1, out, 8), 2);
    EXPECT_EQ(out[0], u'I');
    ASSERT_EQ(LCMapStringW(0x0407, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"I", -1, out, 8), 2);
    EXPECT_EQ(out[0], u'i');
}

TEST(CaseMappingTest, MapStringFailures)
{
    char16_t out[4];
    struct Case {
        DWORD flags;
        const char16_t* source;
        int sourceCount;
        char16_t* destination;
        int destinationCount;
        DWORD error;
    };
    // The flags must name one direction, not both or neither. The last row needs 5 units for abcd
    // and its terminator but has room for 4, which gives a different error from the bad arguments.
    const Case cases[] = {
        {LCMAP_UPPERCASE | LCMAP_LOWERCASE, u"a", -1, out, 4, ERROR_INVALID_FLAGS},
        {0, u"a", -1, out, 4, ERROR_INVALID_FLAGS},
        {LCMAP_UPPERCASE | 0x400, u"a", -1, out, 4, ERROR_INVALID_FLAGS},
        {LCMAP_UPPERCASE, nullptr, -1, out, 4, 87},
        {LCMAP_UPPERCASE, u"a", 0, out, 4, 87},
        {LCMAP_UPPERCASE, u"a", -1, out, -1, 87},
        {LCMAP_UPPERCASE, u"a", -1, nullptr, 4, 87},
        {LCMAP_UPPERCASE, u"abcd", -1, out, 4, 122},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that an error left by the row before cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(LCMapStringW(0x0409, c.flags, c.source, c.sourceCount, c.destination, c.destinationCount), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

} // namespace

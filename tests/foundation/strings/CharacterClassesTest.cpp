#include "foundation/strings/CharacterClasses.h"

#include "foundation/text/IdentifierSyntax.h"
#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterClassesTest, ClassesOfSingleUnits)
{
    struct Case {
        char16_t ch;
        bool alpha, alnum, blank, printable, asciiDigit;
    };
    const Case cases[] = {
        {u'a', true, true, false, true, false},
        {u'Z', true, true, false, true, false},
        {u'\u00e9', true, true, false, true, false},
        {u'\u0416', true, true, false, true, false},
        {u'7', false, true, false, true, true},
        {u'\u0663', false, true, false, true, false}, // an Arabic-Indic digit: digit class, not ASCII
        {u' ', false, false, true, true, false},
        {u'\t', false, false, true, false, false},  // blank, and a control character
        {u'\u00a0', false, false, true, true, false},
        {u'\r', false, false, false, false, false},
        {u'\n', false, false, false, false, false},
        {u'_', false, false, false, true, false},
        {u'\u0001', false, false, false, false, false},
        {0xD800, false, false, false, true, false}, // a lone surrogate unit is defined, of no other class
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(IsAlphaChar(c.ch), c.alpha);
        EXPECT_EQ(IsAlnumChar(c.ch), c.alnum);
        EXPECT_EQ(IsBlankChar(c.ch), c.blank);
        EXPECT_EQ(IsPrintableChar(c.ch), c.printable);
        EXPECT_EQ(IsAsciiDigit(c.ch), c.asciiDigit);
    }
    EXPECT_EQ(GetCharType(u'a') & 0x100, 0x100);
    EXPECT_EQ(GetCharType(u'\t') & 0x60, 0x60);
}

TEST(CharacterClassesTest, TabAndLineBreakAreByValue)
{
    EXPECT_TRUE(IsTabChar(9));
    EXPECT_FALSE(IsTabChar(u' '));
    EXPECT_TRUE(IsLineBreakChar(13));
    EXPECT_TRUE(IsLineBreakChar(10));
    EXPECT_FALSE(IsLineBreakChar(0x2028));
    EXPECT_FALSE(IsLineBreakChar(11));
}

TEST(CharacterClassesTest, AllBlankAndNonEmpty)
{
    EXPECT_TRUE(IsAllBlank(u""));
    EXPECT_TRUE(IsAllBlank(nullptr));
    EXPECT_TRUE(IsAllBlank(u" \t\u3000"));
    EXPECT_FALSE(IsAllBlank(u" \r\n"));
    EXPECT_FALSE(IsAllBlank(u"  x"));
    EXPECT_FALSE(IsAllBlank(u" \xD800"));
    EXPECT_TRUE(IsNonEmpty(u"x"));
    EXPECT_FALSE(IsNonEmpty(u""));
    EXPECT_FALSE(IsNonEmpty(nullptr));
}

TEST(CharacterClassesTest, LineBreakLength)
{
    struct Case {
        const char16_t* text;
        int32_t expected;
    };
    const Case cases[] = {
        {u"\r\nx", 2}, {u"\n\rx", 2}, {u"\r\r", 1}, {u"\n\n", 1}, {u"\r", 1},
        {u"\n", 1},    {u"a\r", 0},   {u"", 0},     {u" \n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineBreakLength(c.text), c.expected) << static_cast<int>(c.text[0]);
    EXPECT_EQ(LineBreakLength(nullptr), 0);
}

TEST(IdentifierSyntaxTest, ValidNames)
{
    struct Case {
        const char16_t* name;
        bool valid;
    };
    const Case cases[] = {
        {u"a_1", true},       {u"_a", false},        {u"", false},        {u"1a", false},
        {u"a", true},         {u"Name2Go", true},    {u"a b", false},     {u"a-b", false},
        {u"\u00e9t\u00e9", true}, {u"x\u0663", true}, {u"a\xD800", false}, {u"a\r", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidIdentifier(c.name), c.valid) << CString(c.name).ToUtf8();
    EXPECT_FALSE(IsValidIdentifier(nullptr));
    EXPECT_TRUE(IsIdentifierStart(u'q'));
    EXPECT_FALSE(IsIdentifierStart(u'_'));
    EXPECT_TRUE(IsIdentifierChar(u'_'));
    EXPECT_TRUE(IsIdentifierChar(u'9'));
    EXPECT_FALSE(IsIdentifierChar(u'.'));
}

} // namespace

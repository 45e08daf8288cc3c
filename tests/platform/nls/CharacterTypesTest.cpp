/*
 * Checks the class words given to UTF-16 units and the single-character tests for case, letters
 * and digits. The class tests read the output array of the string calls, either through a helper
 * that classifies one unit or directly where lengths and limits matter. Tables pair a unit with
 * the exact word expected, so an extra bit fails just as a missing one does. The error test reads
 * the thread's last error after failing calls.
 */
#include "platform/nls/CharacterTypes.h"

#include "platform/nls/NlsErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Classifies one unit with an explicit count of 1, so that a zero unit is classified too instead
// of ending the text.
WORD classOf(char16_t ch)
{
    // No expected word has all bits set, so a call that succeeds without writing shows up as a
    // mismatch.
    WORD type = 0xFFFF;
    EXPECT_TRUE(GetStringTypeW(CT_CTYPE1, &ch, 1, &type));
    return type;
}

// The tables expect this bit on assigned units, surrogates and private use included; 0x0378 and
// 0xFFFF expect a plain 0.
constexpr WORD D = C1_DEFINED;

TEST(CharacterTypesTest, ClassWordsOfCharactersFromSeveralScripts)
{
    struct Case {
        char16_t ch;
        WORD expected;
        const char* what;
    };
    // Some neighbours differ on purpose: tab is blank but carriage return is not, fullwidth 9 is a
    // hexadecimal digit but Arabic-Indic three is only a digit, and titlecase 0x01C5 counts as
    // upper and not as lower.
    const Case cases[] = {
        {u'A', D | C1_ALPHA | C1_UPPER | C1_XDIGIT, "A"},
        {u'g', D | C1_ALPHA | C1_LOWER, "g"},
        {u'f', D | C1_ALPHA | C1_LOWER | C1_XDIGIT, "f"},
        {u'7', D | C1_DIGIT | C1_XDIGIT, "7"},
        {u' ', D | C1_SPACE | C1_BLANK, "space"},
        {u'\t', D | C1_SPACE | C1_BLANK | C1_CNTRL, "tab"},
        {u'\r', D | C1_SPACE | C1_CNTRL, "carriage return"},
        {u'\n', D | C1_SPACE | C1_CNTRL, "line feed"},
        {0x0B, D | C1_SPACE | C1_CNTRL, "vertical tab"},
        {0x00, D | C1_CNTRL, "terminator"},
        {0x7F, D | C1_CNTRL, "delete"},
        {u'-', D | C1_PUNCT, "hyphen"},
        {u'$', D | C1_PUNCT, "dollar"},
        {u'_', D | C1_PUNCT, "underscore"},
        {0x00A0, D | C1_SPACE | C1_BLANK, "no-break space"},
        {0x0085, D | C1_SPACE | C1_CNTRL, "next line"},
        {0x00E9, D | C1_ALPHA | C1_LOWER, "e acute"},
        {0x00C9, D | C1_ALPHA | C1_UPPER, "E acute"},
        {0x00DF, D | C1_ALPHA | C1_LOWER, "sharp s"},
        {0x00D7, D | C1_PUNCT, "multiplication sign"},
        {0x00AA, D | C1_ALPHA, "feminine ordinal"},
        {0x03A3, D | C1_ALPHA | C1_UPPER, "capital sigma"},
        {0x03C2, D | C1_ALPHA | C1_LOWER, "final sigma"},
        {0x01C5, D | C1_ALPHA | C1_UPPER, "titlecase dz"},
        {0x4E2D, D | C1_ALPHA, "CJK ideograph"},
        {0x3042, D | C1_ALPHA, "hiragana a"},
        {0x3000, D | C1_SPACE | C1_BLANK, "ideographic space"},
        {0x3001, D | C1_PUNCT, "ideographic comma"},
        {0xFF21, D | C1_ALPHA | C1_UPPER | C1_XDIGIT, "fullwidth A"},
        {0xFF19, D | C1_DIGIT | C1_XDIGIT, "fullwidth 9"},
        {0x0663, D | C1_DIGIT, "Arabic-Indic three"},
        {0x0628, D | C1_ALPHA, "Arabic beh"},
        {0x0E51, D | C1_DIGIT, "Thai one"},
        {0x0301, D | C1_ALPHA, "combining acute"},
        {0x093F, D | C1_ALPHA, "Devanagari vowel sign i"},
        {0x2028, D | C1_SPACE, "line separator"},
        {0x2003, D | C1_SPACE | C1_BLANK, "em space"},
        {0x20AC, D | C1_PUNCT, "euro sign"},
        {0x00B2, D, "superscript two"},
        {0x200B, D, "zero width space"},
        {0xD83D, D, "high surrogate"},
        {0xDE00, D, "low surrogate"},
        {0xE000, D, "private use"},
        {0x0378, 0, "unassigned"},
        {0xFFFF, 0, "noncharacter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classOf(c.ch), c.expected) << c.what << std::hex << " 0x" << classOf(c.ch);
}

TEST(CharacterTypesTest, TerminatedTextIncludesTheTerminator)
{
    const char16_t text[] = u"a1 ";
    WORD types[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // A length of -1 covers 'a', '1', the space and the terminator, four words in all, so the
    // fifth keeps its fill value.
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE1, text, -1, types));
    EXPECT_EQ(types[0], D | C1_ALPHA | C1_LOWER | C1_XDIGIT);
    EXPECT_EQ(types[1], D | C1_DIGIT | C1_XDIGIT);
    EXPECT_EQ(types[2], D | C1_SPACE | C1_BLANK);
    EXPECT_EQ(types[3], D | C1_CNTRL);
    EXPECT_EQ(types[4], 0xFFFF) << "nothing written past the terminator";
}

TEST(CharacterTypesTest, CountedTextMayHoldTerminatorsAndSurrogatePairs)
{
    const char16_t text[] = {u'x', 0, 0xD83D, 0xDE00};
    WORD types[4] = {};
    // The explicit length of 4 carries the call past the zero at index 1. Classification goes by
    // unit, so each half of the surrogate pair gets its own word.
    ASSERT_TRUE(GetStringTypeExW(0x0411, CT_CTYPE1, text, 4, types));
    EXPECT_EQ(types[0], D | C1_ALPHA | C1_LOWER);
    EXPECT_EQ(types[1], D | C1_CNTRL);
    EXPECT_EQ(types[2], D);
    EXPECT_EQ(types[3], D);
}

TEST(CharacterTypesTest, BadCallsFailWithTheirErrors)
{
    const char16_t text[] = u"a";
    WORD type = 0;
    // Cleared so that the first error check cannot pass on a code left by an earlier call.
    SetLastError(0);
    EXPECT_FALSE(GetStringTypeW(2, text, 1, &type));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_FALSE(GetStringTypeW(CT_CTYPE1, nullptr, 1, &type));
    EXPECT_EQ(GetLastError(), 87u);
    EXPECT_FALSE(GetStringTypeW(CT_CTYPE1, text, 1, nullptr));
    EXPECT_FALSE(GetStringTypeW(CT_CTYPE1, text, 0, &type));
    EXPECT_EQ(GetLastError(), 87u);
}

TEST(CharacterTypesTest, SingleCharacterTests)
{
    struct Case {
        char16_t ch;
        bool upper, lower, alpha, alphaNumeric;
    };
    // 0x0664 is a digit outside ASCII, alphanumeric but not alphabetic; 0x6587 is a letter without
    // case, so both case tests are false.
    const Case cases[] = {
        {u'Q', true, false, true, true},      {u'q', false, true, true, true},    {u'5', false, false, false, true},
        {u'.', false, false, false, false},   {0x00C4, true, false, true, true},  {0x0434, false, true, true, true},
        {0x0664, false, false, false, true},  {0x6587, false, false, true, true}, {0x0131, false, true, true, true},
        {0xD800, false, false, false, false}, {u' ', false, false, false, false},
    };
    for (const Case& c : cases) {
        // A BOOL may be any nonzero value for true, so each result is compared with FALSE before
        // it meets a bool.
        EXPECT_EQ(IsCharUpperW(c.ch) != FALSE, c.upper) << std::hex << int(c.ch);
        EXPECT_EQ(IsCharLowerW(c.ch) != FALSE, c.lower) << std::hex << int(c.ch);
        EXPECT_EQ(IsCharAlphaW(c.ch) != FALSE, c.alpha) << std::hex << int(c.ch);
        EXPECT_EQ(IsCharAlphaNumericW(c.ch) != FALSE, c.alphaNumeric) << std::hex << int(c.ch);
    }
}

} // namespace

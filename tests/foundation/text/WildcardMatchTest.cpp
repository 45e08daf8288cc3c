/*
 * Puts the wildcard matcher through tables of text and pattern pairs and compares it with
 * literalMatch, a slow recursive answer to the same question. expectCases asks both functions
 * about a row, so a failure shows which of them disagrees with the table. A later test compares
 * the two directly, over all short strings and then random longer ones. The hostile patterns go to
 * the matcher alone, since the reference could not finish them in any useful time.
 */
#include "foundation/text/WildcardMatch.h"

#include "foundation/text/CodePoints.h"
#include "tests/support/GrinningFace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

const std::u16string grinningFace{GrinHigh, GrinLow};

// The matching rules written down step by step, recursing at every star as
// they read, without any bound on the work. The matcher must answer as this
// does on every input.
bool literalMatch(const char16_t* t, const char16_t* p)
{
    // The loop below reads a pattern character before it looks for the end, so an empty pattern
    // has to be settled here.
    if (*p == 0)
        return *t == 0;
    bool escaped = false;
    for (;;) {
        char16_t c = *p;
        if (c == u'\\' && !escaped) {
            escaped = true;
            if (*t == u'\\') {
                if (p[1] != u'\\')
                    ++t;
                else if (t[1] == u'\\')
                    ++t;
            }
        } else if (c == u'*' && !escaped) {
            break;
        } else {
            if (*t == 0)
                return false;
            if (!(c == u'?' && !escaped)) {
                if (c != *t)
                    return false;
                // NextCodePoint steps over both halves of a pair, so the second half must be
                // compared here, or two characters with the same high half would pass as equal.
                // Reading one unit on stays in bounds, as at worst it is the terminating zero.
                if (c >= 0xD800 && c <= 0xDBFF && p[1] != t[1])
                    return false;
            }
            escaped = false;
            t = NextCodePoint(t);
        }
        p = NextCodePoint(p);
        if (*p == 0)
            return *t == 0;
    }
    // A star at the end takes whatever text is left, even none.
    const char16_t* rest = p + 1;
    if (*rest == 0)
        return true;
    // Tries the rest of the pattern at each remaining position. The end of the text is checked
    // after the recursion, so that the rest also gets its try on empty text; without that, ab with
    // ab** would fail.
    for (;;) {
        if (literalMatch(t, rest))
            return true;
        if (*t == 0)
            return false;
        t = NextCodePoint(t);
    }
}

std::string printableText(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            // The longest result is six characters and a zero, as a unit never needs more than
            // four digits.
            char buffer[12];
            snprintf(buffer, sizeof buffer, "<%04X>", static_cast<unsigned>(unit));
            out += buffer;
        }
    }
    return out;
}

struct WildcardCase {
    std::u16string text;
    std::u16string pattern;
    bool expected;
};

void expectCases(const std::vector<WildcardCase>& cases)
{
    for (const WildcardCase& each : cases) {
        SCOPED_TRACE("text \"" + printableText(each.text) + "\" pattern \"" + printableText(each.pattern) + "\"");
        EXPECT_EQ(WildcardMatch(each.text.c_str(), each.pattern.c_str()), each.expected);
        EXPECT_EQ(literalMatch(each.text.c_str(), each.pattern.c_str()), each.expected);
    }
}

TEST(WildcardMatchTest, StarsAndQuestionMarks)
{
    // In abcbc with a*bc the star cannot settle for the earlier bc, which leaves text over, and
    // has to move on to the last one. The pattern *?*?*?* asks for at least three characters,
    // whatever its stars take.
    expectCases({
        {u"notes.txt", u"*.txt", true},
        {u"notes.txt.bak", u"*.txt", false},
        {u"a", u"?", true},
        {u"", u"?", false},
        {u"ab", u"?", false},
        {u"abc", u"a*", true},
        {u"abc", u"*", true},
        {u"", u"*", true},
        {u"", u"", true},
        {u"a", u"", false},
        {u"abc", u"abc", true},
        {u"abc", u"abd", false},
        {u"abc", u"ab", false},
        {u"ab", u"abc", false},
        {u"abc", u"a*c", true},
        {u"ac", u"a*c", true},
        {u"abcbc", u"a*bc", true},
        {u"abcb", u"a*bc", false},
        {u"abc", u"**c", true},
        {u"abc", u"a**", true},
        {u"abc", u"*?*?*?*", true},
        {u"ab", u"*?*?*?*", false},
        {u"abc", u"ABC", false},
    });
}

// A backslash makes the next pattern character literal, and itself takes an
// optional backslash of the text.
TEST(WildcardMatchTest, EscapeRules)
{
    // C++ doubles each backslash, so the row with six in the text holds three: the pattern's pair
    // skips the first, matches the second and leaves the third over. In a\\b with a?\\b, both as
    // the matcher sees them, the ? takes one backslash and the pattern's pair makes do with the
    // other.
    expectCases({
        {u"a*c", u"a\\*c", true},
        {u"abc", u"a\\*c", false},
        {u"*", u"\\*", true},
        {u"\\*", u"\\*", true},
        {u"x", u"\\*", false},
        {u"?", u"\\?", true},
        {u"\\?", u"\\?", true},
        {u"x", u"\\?", false},
        {u"\\", u"\\\\", true},
        {u"\\\\", u"\\\\", true},
        {u"\\\\\\", u"\\\\", false},
        {u"", u"\\\\", false},
        {u"a", u"\\a", true},
        {u"\\a", u"\\a", true},
        {u"\\\\a", u"\\a", false},
        {u"a", u"a\\", true}, // a trailing backslash escapes nothing
        {u"a\\", u"a\\", true},
        {u"*xyz", u"\\**", true},
        {u"xyz", u"\\**", false},
        {u"a\\b", u"a*\\\\b", true},
        {u"a\\\\b", u"a?\\\\b", true},
        {u"a*b", u"*\\**", true},
        {u"ab", u"*\\**", false},
    });
}

TEST(WildcardMatchTest, SurrogatePairsAreOneCharacter)
{
    // Shares its high half with grinningFace, so only a comparison of the low halves tells the two
    // apart.
    const std::u16string beam{GrinHigh, 0xDE01};
    expectCases({
        {grinningFace, u"?", true},
        {grinningFace, u"??", false},
        {u"a" + grinningFace + u"b", u"a?b", true},
        {u"x" + grinningFace, u"x" + grinningFace, true},
        {u"x" + grinningFace, u"x" + beam, false},
        {u"ab" + grinningFace, u"*" + grinningFace, true},
        {grinningFace + grinningFace, u"*?", true},
        {grinningFace + grinningFace, u"?" + grinningFace, true},
        {grinningFace, u"\\" + grinningFace, true},
        {{GrinHigh}, {GrinHigh}, true},
        {{GrinHigh}, u"?", true},
        {{GrinHigh, u'a'}, u"?", true}, // a lone high half goes with its next unit
        {{u'\xDE00', u'a'}, u"??", true},
    });
}

TEST(WildcardMatchTest, NullCountsAsEmpty)
{
    // Null on either side behaves as an empty string: it satisfies a lone star but not ?, which
    // needs a character.
    EXPECT_TRUE(WildcardMatch(nullptr, nullptr));
    EXPECT_TRUE(WildcardMatch(nullptr, u"*"));
    EXPECT_FALSE(WildcardMatch(nullptr, u"?"));
    EXPECT_FALSE(WildcardMatch(u"a", nullptr));
    EXPECT_TRUE(WildcardMatchCase(nullptr, u"", false));
}

TEST(WildcardMatchTest, CaseInsensitiveMatchingUpperCasesBoth)
{
    struct CaseRow {
        const char16_t* text;
        const char16_t* pattern;
        bool caseSensitive;
        bool expected;
    };
    // The first two rows differ in the flag alone, and Ä against ä shows that folding reaches
    // beyond ASCII. The last row makes sure that ignoring case does not loosen the match itself.
    const CaseRow cases[] = {
        {u"ABC", u"a?c", false, true},
        {u"ABC", u"a?c", true, false},
        {u"abc", u"A*", false, true},
        {u"Notes.TXT", u"*.txt", false, true},
        {u"Notes.TXT", u"*.txt", true, false},
        {u"ÄRGER", u"är*", false, true},
        {u"xyz", u"a*", false, false},
    };
    for (const CaseRow& each : cases) {
        SCOPED_TRACE(printableText(each.text) + " " + printableText(each.pattern));
        EXPECT_EQ(WildcardMatchCase(each.text, each.pattern, each.caseSensitive), each.expected);
    }
}

// Exhaustive over short texts and patterns, then random longer ones, on an
// alphabet with every unit the rules treat specially.
TEST(WildcardMatchTest, AnswersAsTheStepByStepRules)
{
    const char16_t alphabet[] = {u'a', u'b', u'*', u'?', u'\\', GrinHigh, GrinLow};
    // Builds the strings length by length: from and to bound those of the last length, and to is
    // taken before the list grows, or the loop would chase its own additions. A limit of 3 gives 1
    // + 7 + 49 + 343 = 400 strings, hence 160,000 pairs.
    auto all = [&](size_t maxLength) {
        std::vector<std::u16string> texts{u""};
        for (size_t from = 0; texts.back().size() < maxLength;) {
            size_t to = texts.size();
            for (size_t i = from; i < to; ++i)
                for (char16_t unit : alphabet)
                    texts.push_back(texts[i] + unit);
            from = to;
        }
        return texts;
    };
    const std::vector<std::u16string> shortTexts = all(3);
    for (const std::u16string& text : shortTexts)
        for (const std::u16string& pattern : shortTexts)
            ASSERT_EQ(WildcardMatch(text.c_str(), pattern.c_str()), literalMatch(text.c_str(), pattern.c_str()))
                << "text \"" << printableText(text) << "\" pattern \"" << printableText(pattern) << "\"";

    // The fixed seed repeats the same cases on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    // Texts lean on a few letters so that patterns match often enough.
    auto make = [&](size_t maxLength, const std::vector<char16_t>& units) {
        std::u16string out;
        size_t length = random() % (maxLength + 1);
        for (size_t i = 0; i < length; ++i)
            out += units[random() % units.size()];
        return out;
    };
    const std::vector<char16_t> textUnits{u'a', u'a', u'b', u'\\', u'\\', u'*', u'?', GrinHigh, GrinLow};
    const std::vector<char16_t> patternUnits{u'a', u'b', u'*', u'*', u'?', u'\\', u'\\', GrinHigh, GrinLow};
    int matched = 0;
    for (int round = 0; round < 40000; ++round) {
        std::u16string text = make(10, textUnits);
        std::u16string pattern = make(8, patternUnits);
        bool expected = literalMatch(text.c_str(), pattern.c_str());
        // Counted by the reference's answer, so the check at the end judges the generated cases
        // and not the matcher.
        matched += expected ? 1 : 0;
        ASSERT_EQ(WildcardMatch(text.c_str(), pattern.c_str()), expected)
            << "text \"" << printableText(text) << "\" pattern \"" << printableText(pattern) << "\"";
    }
    EXPECT_GT(matched, 1000); // the random cases must exercise matches too
}

TEST(WildcardMatchTest, HostilePatternsFinishFast)
{
    const std::u16string longText(20000, u'a');
    struct Hostile {
        std::u16string text;
        std::u16string pattern;
        bool expected;
    };
    // These 300 pairs need far fewer letters than the text has, so the pattern matches alone and
    // fails only for want of a b.
    std::u16string manyStars;
    for (int i = 0; i < 300; ++i)
        manyStars += u"*a";
    const Hostile cases[] = {
        {longText, u"*a*a*a*a*a*b", false},
        {longText + u"b", u"*a*a*a*a*a*b", true},
        {longText, manyStars + u"*b", false},
        {longText, manyStars, true},
        {longText, std::u16string(5000, u'*') + u"b", false},
        {longText, u"*?*?*?*?*?*?*?*?*?*?*?*?*b", false},
    };
    auto started = std::chrono::steady_clock::now();
    for (const Hostile& each : cases)
        EXPECT_EQ(WildcardMatch(each.text.c_str(), each.pattern.c_str()), each.expected);
    // Trying every way of placing the stars would take longer than the age
    // of the universe; the bound is generous for slow sanitised builds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

} // namespace

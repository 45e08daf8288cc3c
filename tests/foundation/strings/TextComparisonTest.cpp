#include "foundation/strings/TextComparison.h"

#include "platform/mfc/core/CString.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Comparisons follow the user's locale; the tests fix it.
class TextComparisonTest : public ::testing::Test {
protected:
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

std::string utf8Text(const char16_t* text)
{
    return text ? CString(text).ToUtf8() : "(null)";
}

TEST_F(TextComparisonTest, LocaleCompareResults)
{
    struct Case {
        DWORD flags;
        const char16_t* text1;
        int32_t length1;
        const char16_t* text2;
        int32_t length2;
        int32_t expected;
    };
    const Case cases[] = {
        {0, u"a", -1, u"b", -1, 1},
        {0, u"b", -1, u"a", -1, 3},
        {0, u"abc", -1, u"abc", -1, 2},
        {1, u"abc", -1, u"ABC", -1, 2},
        {0, u"a", -1, u"B", -1, 1}, // the locale's order, not the units'
        {0, u"abcX", 3, u"abcY", 3, 2},
        {0, u"", -1, u"", -1, 2},
        {0, u"", -1, u"a", -1, 1},
        {0, u"a", -1, u"", -1, 3},
        {0, u"ab", 0, u"cd", 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleCompareStrings(c.flags, c.text1, c.length1, c.text2, c.length2), c.expected)
            << utf8Text(c.text1) << " / " << utf8Text(c.text2);
    EXPECT_NE(LocaleCompareStrings(0, u"abc", -1, u"ABC", -1), 2);
}

TEST_F(TextComparisonTest, CompareStringsTakeNullAsEmpty)
{
    EXPECT_EQ(CompareStringsNoCase(u"abc", u"ABC"), 0);
    EXPECT_NE(CompareStrings(u"abc", u"ABC"), 0);
    EXPECT_EQ(CompareStrings(nullptr, u""), 0);
    EXPECT_EQ(CompareStrings(nullptr, nullptr), 0);
    EXPECT_EQ(CompareStrings(u"a", nullptr), 1);
    EXPECT_EQ(CompareStrings(nullptr, u"a"), -1);
    EXPECT_EQ(CompareStrings(u"apple", u"Banana"), -1);
    EXPECT_EQ(CompareStringsNoCase(u"b", u"A"), 1);
}

TEST_F(TextComparisonTest, CollateCStringOrdersByTheLocaleWithCase)
{
    struct Case {
        const char16_t* text;
        const char16_t* other;
        int expectedSign;
    };
    const Case cases[] = {
        {u"order_id", u"order_id", 0},
        {u"order_id", u"Order_id", -1},
        {u"Order_id", u"order_id", 1},
        {u"apple", u"Banana", -1},
        {u"", u"a", -1},
        {u"\u00e9t\u00e9", u"ete", 1},
    };
    for (const Case& item : cases) {
        const int32_t result = CollateCString(CString(item.text), CString(item.other));
        EXPECT_EQ((result > 0) - (result < 0), item.expectedSign) << utf8Text(item.text) << " " << utf8Text(item.other);
    }
}

TEST_F(TextComparisonTest, StartsAndEndsWith)
{
    struct Case {
        const char16_t* text;
        const char16_t* piece;
        bool caseSensitive;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {u"Report.rpt", u"Report", true, true, false},
        {u"Report.rpt", u"report", true, false, false},
        {u"Report.rpt", u"report", false, true, false},
        {u"Report.rpt", u".RPT", false, false, true},
        {u"Report.rpt", u".RPT", true, false, false},
        {u"Report.rpt", u".rpt", true, false, true},
        {u"ab", u"abc", false, false, false}, // shorter than the piece
        {u"abc", u"", true, true, true},
        {u"", u"", true, true, true},
        {nullptr, u"", true, true, true},
        {u"abc", nullptr, true, true, true},
        {u"abc", u"abc", true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringStartsWith(c.text, c.piece, c.caseSensitive), c.starts) << utf8Text(c.text) << " " << utf8Text(c.piece);
        EXPECT_EQ(StringEndsWith(c.text, c.piece, c.caseSensitive), c.ends) << utf8Text(c.text) << " " << utf8Text(c.piece);
    }
}

TEST_F(TextComparisonTest, FindStringWithAndWithoutWordRule)
{
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool caseSensitive;
        bool wholeWord;
        int32_t expected; // offset, -1 for none
    };
    const Case cases[] = {
        {u"cat concat", u"cat", false, true, 0},
        {u"concat cat", u"cat", false, true, 7},
        {u"concat cat", u"cat", false, false, 3},
        {u"concats", u"cat", false, true, -1},
        {u"CAT", u"cat", false, true, 0},
        {u"CAT", u"cat", true, false, -1},
        {u"a Cat, a cat", u"cat", true, true, 9},
        {u"(cat)", u"cat", false, true, 1},
        {u"1cat2", u"cat", false, true, 1}, // digits are not alpha
        {u"\u00e9cat cat", u"cat", false, true, 5},
        {u"ca", u"cat", false, false, -1},
        {u"abc", u"", false, false, 0},
        {u"", u"", false, false, 0},
        {u"\U0001F600cat", u"cat", true, false, 2},
        {u"\U0001F600\U0001F600ab", u"ab", true, false, 4},
    };
    for (const Case& c : cases) {
        const char16_t* found = FindString(c.text, c.pattern, c.caseSensitive, c.wholeWord);
        int32_t offset = found ? static_cast<int32_t>(found - c.text) : -1;
        EXPECT_EQ(offset, c.expected) << utf8Text(c.text) << " / " << utf8Text(c.pattern);
    }
    EXPECT_EQ(FindString(nullptr, u"a", false, false), nullptr);
    EXPECT_EQ(FindString(u"a", nullptr, false, false), nullptr);
}

TEST_F(TextComparisonTest, FindStringNeverReadsPastTheText)
{
    // Exactly sized, so that a read past the terminator is caught.
    const std::u16string texts[] = {u"\U0001F600\U0001F600", u"\U0001F600x\xD800", u"ab\xDC00", u"\xD800"};
    const char16_t* patterns[] = {u"x", u"\xDE00", u"\xD83D", u"\U0001F600", u"b\xDC00"};
    for (const std::u16string& text : texts) {
        auto exact = std::make_unique<char16_t[]>(text.size() + 1);
        std::copy(text.begin(), text.end(), exact.get());
        exact[text.size()] = 0;
        for (const char16_t* pattern : patterns)
            for (bool wholeWord : {false, true}) {
                const char16_t* found = FindString(exact.get(), pattern, true, wholeWord);
                if (found) {
                    EXPECT_LE(found, exact.get() + text.size());
                }
            }
    }
}

TEST_F(TextComparisonTest, FindStringInALongText)
{
    std::u16string text(20000, u'a');
    text += u" word";
    const char16_t* found = FindString(text.c_str(), u"WORD", false, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found - text.c_str(), 20001);
    EXPECT_EQ(FindString(text.c_str(), u"aword", false, true), nullptr);
}

} // namespace

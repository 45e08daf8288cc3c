#include "foundation/strings/CSString.h"

#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const CString& text)
{
    return text.ToUtf8();
}

TEST(CSStringTest, FindRules)
{
    const CSString text(u"abcabc");
    struct Case {
        const char16_t* pattern;
        int32_t start;
        int32_t expected;
    };
    const Case cases[] = {
        {u"bc", 0, 1},
        {u"bc", 2, 4},
        {u"bc", 5, -1},
        {u"", 6, 6},  // an empty pattern is found at the end itself
        {u"", 7, -1}, // start past the length
        {u"a", -1, -1},
        {nullptr, 0, -1},
        {u"abcabcx", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.findFrom(c.pattern, c.start), c.expected) << c.start;
    EXPECT_EQ(text.find(u"ca"), 2);
}

TEST(CSStringTest, FindCharRules)
{
    const CSString text(u"abca");
    EXPECT_EQ(text.findChar(u'a'), 0);
    EXPECT_EQ(text.findCharFrom(u'a', 1), 3);
    EXPECT_EQ(text.findCharFrom(u'a', 4), -1); // at the length
    EXPECT_EQ(text.findCharFrom(u'a', -1), -1);
    EXPECT_EQ(text.findChar(u'z'), -1);
    EXPECT_EQ(text.findOneOf(u"xc"), 2);
    EXPECT_EQ(text.findOneOf(u"xyz"), -1);
    EXPECT_EQ(text.findOneOf(u""), -1);
    EXPECT_EQ(text.findOneOf(nullptr), -1);
}

TEST(CSStringTest, FindStringIgnoresCaseWithoutWordRule)
{
    const CSString text(u"Concatenate CAT");
    EXPECT_EQ(text.findString(u"cat"), 3);
    EXPECT_EQ(text.findString(u"dog"), -1);
    EXPECT_EQ(CSString().findString(u"a"), -1);
}

TEST(CSStringTest, ReplaceCountsNonOverlappingOccurrences)
{
    struct Case {
        const char16_t* text;
        const char16_t* oldText;
        const char16_t* newText;
        int32_t count;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"aaaa", u"aa", u"b", 2, u"bb"},
        {u"aaa", u"aa", u"b", 1, u"ba"},
        {u"abab", u"ab", u"abab", 2, u"abababab"}, // the new text is not searched again
        {u"abc", u"b", nullptr, 1, u"ac"},
        {u"abc", u"", u"x", 0, u"abc"},
        {u"abc", nullptr, u"x", 0, u"abc"},
        {u"abc", u"d", u"x", 0, u"abc"},
    };
    for (const Case& c : cases) {
        CSString text(c.text);
        EXPECT_EQ(text.replace(c.oldText, c.newText), c.count) << utf8(c.text);
        EXPECT_EQ(text, c.expected) << utf8(c.text);
    }
}

TEST(CSStringTest, PiecesTreatNegativeCountsAsHuge)
{
    const CSString text(u"abcdef");
    struct Case {
        const char* name;
        void (*piece)(const CSString&, CString&);
        const char16_t* expected;
    };
    const Case cases[] = {
        {"left 2", [](const CSString& s, CString& o) { s.left(o, 2); }, u"ab"},
        {"left 0", [](const CSString& s, CString& o) { s.left(o, 0); }, u""},
        {"left 9", [](const CSString& s, CString& o) { s.left(o, 9); }, u"abcdef"},
        {"left -1", [](const CSString& s, CString& o) { s.left(o, static_cast<uint32_t>(-1)); }, u"abcdef"},
        {"mid 2 3", [](const CSString& s, CString& o) { s.mid(o, 2, 3); }, u"cde"},
        {"mid 4 9", [](const CSString& s, CString& o) { s.mid(o, 4, 9); }, u"ef"},
        {"mid 2 -1", [](const CSString& s, CString& o) { s.mid(o, 2, static_cast<uint32_t>(-1)); }, u"cdef"},
        {"mid -1 2", [](const CSString& s, CString& o) { s.mid(o, static_cast<uint32_t>(-1), 2); }, u""},
        {"mid 6 1", [](const CSString& s, CString& o) { s.mid(o, 6, 1); }, u""},
        {"midToEnd 3", [](const CSString& s, CString& o) { s.midToEnd(o, 3); }, u"def"},
        {"midToEnd -1", [](const CSString& s, CString& o) { s.midToEnd(o, static_cast<uint32_t>(-1)); }, u""},
        {"right 2", [](const CSString& s, CString& o) { s.right(o, 2); }, u"ef"},
        {"right -1", [](const CSString& s, CString& o) { s.right(o, static_cast<uint32_t>(-1)); }, u"abcdef"},
        {"right 0", [](const CSString& s, CString& o) { s.right(o, 0); }, u""},
    };
    for (const Case& c : cases) {
        CString out(u"previous");
        c.piece(text, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    EXPECT_EQ(text, u"abcdef");
}

TEST(CSStringTest, DeleteCharsRules)
{
    struct Case {
        int32_t index;
        int32_t count;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, 2, u"adef"},
        {-3, 2, u"cdef"}, // a negative index is 0
        {2, -1, u"abcdef"},
        {4, 10, u"abcd"},
        {6, 1, u"abcdef"},
        {9, 1, u"abcdef"},
        {0, 6, u""},
        {INT32_MAX, INT32_MAX, u"abcdef"},
        {1, INT32_MAX, u"a"},
        {INT32_MIN, 1, u"bcdef"},
    };
    for (const Case& c : cases) {
        CSString text(u"abcdef");
        int32_t length = text.deleteChars(c.index, c.count);
        EXPECT_EQ(text, c.expected) << c.index << " " << c.count;
        EXPECT_EQ(length, text.GetLength());
    }
}

TEST(CSStringTest, DeleteCharAtCutsTheIndexToTheLength)
{
    CSString text(u"abc");
    EXPECT_EQ(text.deleteCharAt(1), 2);
    EXPECT_EQ(text, u"ac");
    EXPECT_EQ(text.deleteCharAt(static_cast<uint32_t>(-1)), 2);
    EXPECT_EQ(text.deleteCharAt(2), 2);
    EXPECT_EQ(text, u"ac");
}

TEST(CSStringTest, SetCharAtReplacesAppendsOrIgnores)
{
    CSString text(u"ab");
    text.setCharAt(0, u'x');
    EXPECT_EQ(text, u"xb");
    text.setCharAt(2, u'c');
    EXPECT_EQ(text, u"xbc");
    text.setCharAt(4, u'd');
    text.setCharAt(-1, u'd');
    EXPECT_EQ(text, u"xbc");
}

TEST(CSStringTest, SetCharsTakesTheFirstUnits)
{
    const char16_t buffer[] = {u'a', 0, u'b', u'c'};
    CSString text(u"old");
    text.setChars(buffer, 4); // the units are counted, not terminated
    EXPECT_EQ(text.GetLength(), 4);
    EXPECT_EQ(text.view(), std::u16string_view(buffer, 4));
    text.setChars(u"zz", 0);
    EXPECT_EQ(text.GetLength(), 4);
    text.setChars(u"zz", -2);
    text.setChars(nullptr, 2);
    EXPECT_EQ(text.GetLength(), 4);
}

TEST(CSStringTest, TrimKeepsLineBreaks)
{
    struct Case {
        const char16_t* text;
        const char16_t* trimmed;
        const char16_t* left;
        const char16_t* right;
    };
    const Case cases[] = {
        {u"\t a b \r\n", u"a b \r\n", u"a b \r\n", u"\t a b \r\n"},
        {u"  x  ", u"x", u"x  ", u"  x"},
        {u" \t\u00a0 ", u"", u"", u""},
        {u"", u"", u"", u""},
        {u"\r\n", u"\r\n", u"\r\n", u"\r\n"},
        {u"\u3000x\u2003", u"x", u"x\u2003", u"\u3000x"},
    };
    for (const Case& c : cases) {
        CSString both(c.text), left(c.text), right(c.text);
        both.trim();
        left.trimLeft();
        right.trimRight();
        EXPECT_EQ(both, c.trimmed) << utf8(c.text);
        EXPECT_EQ(left, c.left) << utf8(c.text);
        EXPECT_EQ(right, c.right) << utf8(c.text);
    }
}

TEST(CSStringTest, CaseMappingIsNotLimitedToAscii)
{
    CSString text(u"abc \u00e9\u0444\u03b1 1");
    text.makeUpper();
    EXPECT_EQ(text, u"ABC \u00c9\u0424\u0391 1");
    text.makeLower();
    EXPECT_EQ(text, u"abc \u00e9\u0444\u03b1 1");
    CSString empty;
    empty.makeUpper();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CSStringTest, GetBufferSafeGivesRoomOrNull)
{
    CSString text(u"ab");
    char16_t* buffer = text.getBufferSafe(5);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], u'a');
    buffer[2] = u'c';
    buffer[3] = u'd';
    buffer[4] = 0;
    text.ReleaseBuffer();
    EXPECT_EQ(text, u"abcd");
    EXPECT_EQ(text.getBufferSafe(-1), nullptr); // the framework refuses a negative length
    EXPECT_EQ(text, u"abcd");
}

TEST(CSStringTest, ReleaseBufferWithALength)
{
    CSString text(u"abcdef");
    text.GetBuffer(2);
    text.ReleaseBuffer(3);
    EXPECT_EQ(text, u"abc");
    text.GetBuffer(0);
    text.ReleaseBuffer(10); // never longer than the buffer
    EXPECT_EQ(text, u"abc");
}

TEST(CSStringTest, AssignAndLoadSafe)
{
    CSString text(u"old");
    EXPECT_TRUE(text.assignSafe(u"new"));
    EXPECT_EQ(text, u"new");
    EXPECT_TRUE(text.assignSafe(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    text = u"old";
    EXPECT_FALSE(text.loadStringSafe(3)); // no entry
    EXPECT_TRUE(text.IsEmpty());
}

TEST(CSStringTest, SysStringsCarryTheWholeText)
{
    const char16_t units[] = {u'a', 0, u'b'};
    CSString text(units, 3);
    BSTR plain = text.allocSysString();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SysStringLen(plain), 3u);
    EXPECT_EQ(std::u16string_view(plain, 3), std::u16string_view(units, 3));
    SysFreeString(plain);

    BSTR safe = reinterpret_cast<BSTR>(&text); // must be overwritten
    EXPECT_TRUE(CSString().allocSysStringSafe(safe));
    ASSERT_NE(safe, nullptr);
    EXPECT_EQ(SysStringLen(safe), 0u);
    SysFreeString(safe);
}

} // namespace

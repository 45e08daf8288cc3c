/*
 * Exercises helpers that copy, append, trim, convert, format and fill text in raw, caller-sized
 * buffers. Most tests walk a table of cases, run one call on a fresh buffer and check both the
 * returned value and the units left behind. Buffers are filled with '#' beforehand, so a write
 * beyond the allowed size shows up as a lost mark. Null pointers, empty texts and zero sizes run
 * beside the ordinary cases, because the helpers answer them differently.
 */
#include "foundation/strings/TextCopies.h"

#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// A buffer filled with '#' so that every unit written shows.
template <size_t N>
std::array<char16_t, N> marked()
{
    std::array<char16_t, N> buffer;
    buffer.fill(u'#');
    return buffer;
}

TEST(TextCopiesTest, LengthAndCharAt)
{
    EXPECT_EQ(WideLength(u"abc"), 3u);
    EXPECT_EQ(WideLength(u""), 0u);
    // A null text counts as an empty one, and index 3 of "abc" lands on the terminator, so both
    // reads give 0.
    EXPECT_EQ(WideLength(nullptr), 0u);
    EXPECT_EQ(GetCharAt(u"abc", 1), u'b');
    EXPECT_EQ(GetCharAt(u"abc", 3), 0);
    EXPECT_EQ(GetCharAt(nullptr, 0), 0);
}

TEST(TextCopiesTest, SafeStrCopyCutsToTheBuffer)
{
    struct Case {
        uint32_t size;
        const char16_t* source;
        std::u16string expected; // the whole buffer of 6 units afterwards
    };
    // The size counts the terminator: size 4 keeps "abc" of "abcdef", size 1 leaves room for the
    // terminator alone, and size 0 writes nothing. Expected texts with a zero inside need the
    // explicit length 6, or the string would end at that zero.
    const Case cases[] = {
        {6, u"abc", std::u16string(u"abc\0##", 6)},
        {4, u"abcdef", std::u16string(u"abc\0##", 6)},
        {1, u"abc", std::u16string(u"\0#####", 6)},
        {0, u"abc", u"######"},
        {6, nullptr, std::u16string(u"\0#####", 6)},
    };
    for (const Case& c : cases) {
        auto buffer = marked<6>();
        EXPECT_EQ(SafeStrCopy(buffer.data(), c.size, c.source), buffer.data());
        // All 6 units are compared rather than the text up to its terminator, so the marks behind
        // the terminator are checked too.
        EXPECT_EQ(std::u16string(buffer.data(), 6), c.expected) << c.size;
    }
    EXPECT_EQ(SafeStrCopy(nullptr, 5, u"abc"), nullptr);
}

TEST(TextCopiesTest, SafeStrCopyNTerminatesAtTheSmallerLimit)
{
    struct Case {
        uint32_t size;
        uint32_t count;
        const char16_t* source;
        bool copied;
        std::u16string expected;
    };
    // The limit is the smaller of size and count, and it includes the terminator: 6 and 3 both
    // give "ab" from "abcdef". A zero is also put on the last unit within the limit, so "ab" with
    // limit 6 has zeros at index 2 and 5 and untouched marks at 3 and 4.
    const Case cases[] = {
        {6, 3, u"abcdef", true, std::u16string(u"ab\0###", 6)},
        {3, 6, u"abcdef", true, std::u16string(u"ab\0###", 6)},
        {6, 6, u"ab", true, std::u16string(u"ab\0##\0", 6)},
        {6, 1, u"abc", true, std::u16string(u"\0#####", 6)},
        {6, 4, nullptr, true, std::u16string(u"\0##\0##", 6)},
        {6, 0, u"abc", false, u"######"},
        {0, 3, u"abc", false, u"######"},
    };
    for (const Case& c : cases) {
        auto buffer = marked<6>();
        char16_t* result = SafeStrCopyN(buffer.data(), c.size, c.source, c.count);
        // A limit of 0 gives back null and leaves the buffer as it was, whereas SafeStrCopy
        // returns its buffer even for size 0.
        EXPECT_EQ(result, c.copied ? buffer.data() : nullptr) << c.size << " " << c.count;
        EXPECT_EQ(std::u16string(buffer.data(), 6), c.expected) << c.size << " " << c.count;
    }
    EXPECT_EQ(SafeStrCopyN(nullptr, 5, u"abc", 3), nullptr);
}

TEST(TextCopiesTest, SafeStrCatAppendsWithinTheBuffer)
{
    struct Case {
        const char16_t* start;
        uint32_t size;
        const char16_t* source;
        std::u16string expected;
    };
    // The size is that of the whole buffer, not of the room left: "ab" in 6 units takes "cde" and
    // the terminator, and in 3 units it is already full.
    const Case cases[] = {
        {u"ab", 6, u"cd", u"abcd"},
        {u"ab", 6, u"cdefgh", u"abcde"},
        {u"ab", 3, u"cd", u"ab"},
        {u"ab", 6, nullptr, u"ab"},
        {u"", 6, u"xyz", u"xyz"},
    };
    for (const Case& c : cases) {
        auto buffer = marked<6>();
        // The start text is laid down with the full 6 units, so the size of the case limits the
        // append alone.
        SafeStrCopy(buffer.data(), 6, c.start);
        EXPECT_EQ(SafeStrCat(buffer.data(), c.size, c.source), buffer.data());
        EXPECT_EQ(std::u16string(buffer.data()), c.expected);
    }
    // With no terminator among the 4 units there is no end to append to: the buffer stays
    // unchanged and is still returned.
    auto unterminated = marked<4>();
    EXPECT_EQ(SafeStrCat(unterminated.data(), 4, u"x"), unterminated.data());
    EXPECT_EQ(std::u16string(unterminated.data(), 4), u"####");
    EXPECT_EQ(SafeStrCat(nullptr, 4, u"x"), nullptr);
}

TEST(TextCopiesTest, DuplicateString)
{
    auto copy = DuplicateString(u"a\u00e9\U0001F600");
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::u16string(copy.get()), u"a\u00e9\U0001F600");
    // An empty text yields an allocated buffer holding just the terminator, so it can be told from
    // null, which yields no buffer.
    auto empty = DuplicateString(u"");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty[0], 0);
    EXPECT_FALSE(DuplicateString(nullptr));
}

TEST(TextCopiesTest, AnsiConversionsRoundTripAscii)
{
    auto wide = AnsiToWideAlloc("Report 1");
    ASSERT_TRUE(wide);
    EXPECT_EQ(std::u16string(wide.get()), u"Report 1");
    auto narrow = WideToAnsiAlloc(u"Report 1");
    ASSERT_TRUE(narrow);
    EXPECT_STREQ(narrow.get(), "Report 1");
    EXPECT_FALSE(AnsiToWideAlloc(nullptr));
    EXPECT_FALSE(WideToAnsiAlloc(nullptr));
    auto emptyWide = AnsiToWideAlloc("");
    ASSERT_TRUE(emptyWide);
    EXPECT_EQ(emptyWide[0], 0);
    auto emptyNarrow = WideToAnsiAlloc(u"");
    ASSERT_TRUE(emptyNarrow);
    EXPECT_EQ(emptyNarrow[0], 0);
}

TEST(TextCopiesTest, WideToAnsiStaysTerminatedForAnyText)
{
    // Whatever the code page makes of these, the result ends within
    // 2 x length + 1 bytes.
    const char16_t* texts[] = {u"\u00e9\u00e8", u"\u20ac", u"\U0001F600", u"\xD800x", u"\u4e2d\u6587\u5b57"};
    for (const char16_t* text : texts) {
        auto narrow = WideToAnsiAlloc(text);
        // The assertion has to come before strlen, which must not be given a null pointer. U+1F600
        // is two units long, so it may take up to 4 bytes.
        ASSERT_TRUE(narrow);
        EXPECT_LE(std::strlen(narrow.get()), 2 * WideLength(text));
    }
}

TEST(TextCopiesTest, TrimTrailingBlanks)
{
    struct Case {
        std::u16string text;
        uint32_t length;
        std::u16string expected;
    };
    // A length of 0 means that the text is measured up to its terminator. With length 4, "ab  cd
    // " is cut at index 2, which puts the terminator in front of "cd" and hides it.
    const Case cases[] = {
        {u"ab  \t", 0, u"ab"},
        {u"ab \r\n", 0, u"ab \r\n"},     // line breaks are not blank
        {u"ab  cd  ", 4, u"ab"},         // only the given length is looked at
        {u"ab  ", 5, u"ab"},             // a length that includes the terminator
        {u"   ", 0, u""},
        {u"ab", 0, u"ab"},
        {u"", 0, u""},
    };
    for (const Case& c : cases) {
        std::u16string buffer = c.text;
        TrimTrailingBlanks(buffer.data(), c.length);
        // Reading through c_str stops at the terminator that the trim wrote; the size of the
        // string object itself does not change.
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected) << CString(c.text).ToUtf8();
    }
    TrimTrailingBlanks(nullptr, 3);
}

TEST(TextCopiesTest, TrimTrailingBlanksWritesOnlyWhenItCuts)
{
    // Exactly three units and no terminator: nothing to cut, nothing written.
    auto exact = std::make_unique<char16_t[]>(3);
    exact[0] = u'a';
    exact[1] = u'b';
    exact[2] = u'c';
    TrimTrailingBlanks(exact.get(), 3);
    EXPECT_EQ(std::u16string(exact.get(), 3), u"abc");
    // The blank gives its own place to the terminator, so a trimmed text needs no room beyond the
    // given 3 units.
    exact[2] = u' ';
    TrimTrailingBlanks(exact.get(), 3);
    EXPECT_EQ(std::u16string(exact.get()), u"ab");
}

TEST(TextCopiesTest, FormatToBufferA)
{
    char buffer[8];
    EXPECT_EQ(FormatToBufferA(buffer, sizeof buffer, "%03d", 7), 3);
    EXPECT_STREQ(buffer, "007");
    EXPECT_EQ(FormatToBufferA(buffer, sizeof buffer, "%s-%u", "abc", 12u), 6);
    EXPECT_STREQ(buffer, "abc-12");
    // Eight characters and a terminator need 9 bytes. The result is -1, yet the first 7 characters
    // are kept and terminated. Seven characters fit exactly and return 7.
    EXPECT_EQ(FormatToBufferA(buffer, sizeof buffer, "%s", "12345678"), -1);
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_EQ(FormatToBufferA(buffer, sizeof buffer, "%s", "1234567"), 7);
    EXPECT_EQ(FormatToBufferA(buffer, 0, "%d", 1), -1);
    EXPECT_EQ(FormatToBufferA(nullptr, 8, "%d", 1), -1);
}

TEST(TextCopiesTest, FillChars)
{
    auto buffer = marked<5>();
    // No terminator is added after the fill, which is why the comparison takes an explicit length
    // of 5.
    FillChars(buffer.data(), u'x', 3);
    EXPECT_EQ(std::u16string(buffer.data(), 5), u"xxx##");
    FillChars(buffer.data(), u'y', 0);
    EXPECT_EQ(std::u16string(buffer.data(), 5), u"xxx##");
    FillChars(nullptr, u'x', 3);
}

} // namespace

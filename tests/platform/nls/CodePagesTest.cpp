/*
 * Checks conversion between code page bytes and UTF-16 in both directions, along with the code
 * page queries. Most tests go through two helpers that first ask for the needed size and then
 * convert, so the size answer and the real conversion are checked against each other. Tests about
 * terminators, strict flags and short buffers call the conversion functions directly, as the
 * helpers hide those details. UTF-8 has rules of its own throughout: it takes neither a default
 * character nor a used-default flag, and it accepts other flags than the single-byte code pages.
 */
#include "platform/nls/CodePages.h"

#include "platform/nls/NlsErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The first call, with a size of 0, answers the units needed; the second fills a string of that
// size and must report the same count. A failed call answers 0, which gives an empty string. The
// length is passed explicitly, so zero bytes inside the text are converted too.
std::u16string toWide(UINT codePage, const std::string& bytes, DWORD flags = 0)
{
    int needed = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    if (needed > 0) {
        EXPECT_EQ(
            MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), wide.data(), needed),
            needed);
    }
    return wide;
}

// Works in two calls like the other direction. The used-default pointer goes to both calls, so
// after a conversion with output it reflects the second. For CP_UTF8 both the default character
// and that pointer must stay null, or the call fails and the result is empty.
std::string toBytes(UINT codePage, const std::u16string& wide, BOOL* usedDefault = nullptr,
                    LPCSTR defaultChar = nullptr, DWORD flags = 0)
{
    int needed = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                     defaultChar, usedDefault);
    std::string bytes(static_cast<size_t>(needed), '\0');
    if (needed > 0) {
        EXPECT_EQ(WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), bytes.data(), needed,
                                      defaultChar, usedDefault),
                  needed);
    }
    return bytes;
}

TEST(CodePagesTest, FixedAnsiAndOemCodePages)
{
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
    // The euro sign is 0x80 in 1252. The accented letter tells the two kinds of code page apart:
    // 0xE9 for the thread's ANSI page, 0x82 for the OEM page 437.
    EXPECT_EQ(toBytes(CP_ACP, u"\u20AC"), "\x80");
    EXPECT_EQ(toBytes(CP_THREAD_ACP, u"\u00E9"), "\xE9");
    EXPECT_EQ(toBytes(CP_OEMCP, u"\u00E9"), "\x82");
}

TEST(CodePagesTest, RoundTripsThroughTheCommonCodePages)
{
    struct Case {
        UINT codePage;
        const char* bytes;
        const char16_t* wide;
    };
    // Each row must convert exactly in both directions. The 932 row mixes widths: three
    // double-byte characters and the single byte 0xB1 make 7 bytes and 4 units. The UTF-8 row
    // takes 2, 3 and 4 bytes, and its last character becomes a surrogate pair, so 9 bytes also
    // give 4 units.
    const Case cases[] = {
        {1252, "Caf\xE9 \x80 \x93quoted\x94", u"Café € “quoted”"},
        {1250, "\x8F\xF3\xB3w", u"Źółw"},
        {1251, "\xCC\xEE\xF1\xEA\xE2\xE0", u"Москва"},
        {1253, "\xC1\xE8\xDE\xED\xE1", u"Αθήνα"},
        {1254, "\xDDstanbul \xFD", u"İstanbul ı"},
        {1255, "\xF9\xEC\xE5\xED", u"שלום"},
        {1256, "\xD3\xE1\xC7\xE3", u"سلام"},
        {1257, "R\xEEga", u"Rīga"},
        {1258, "Vi\xEA\xF2t", u"Vi\u00EA\u0323t"}, // a combining dot below
        {437, "\x82\xB0\xDB", u"é░█"},
        {850, "\x82\x9D", u"éØ"},
        {932, "\x93\xFA\x96\x7B\x8C\xEA\xB1", u"日本語ｱ"},
        {936, "\xD6\xD0\xCE\xC4", u"中文"},
        {949, "\xC7\xD1\xB1\xB9", u"한국"},
        {950, "\xA4\xA4\xA4\xE5", u"中文"},
        {28591, "\xE9\x85", u"é\u0085"},
        {20127, "plain", u"plain"},
        {CP_UTF8, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"é€😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_TRUE(IsValidCodePage(c.codePage));
        // The table's pointers become strings up to their first zero, so a row cannot hold a zero
        // character.
        EXPECT_EQ(toWide(c.codePage, c.bytes), c.wide);
        // Starts as TRUE so that the conversion has to clear it; an untouched flag fails the check
        // below.
        BOOL usedDefault = TRUE;
        EXPECT_EQ(toBytes(c.codePage, c.wide, c.codePage == CP_UTF8 ? nullptr : &usedDefault), c.bytes);
        if (c.codePage != CP_UTF8) {
            EXPECT_FALSE(usedDefault);
        }
    }
}

TEST(CodePagesTest, EveryOfferedCodePageConvertsAscii)
{
    // ASCII must pass unchanged even in the double-byte pages and in 50220, which switches
    // character sets with escapes.
    for (UINT codePage :
         {437u,   720u,   737u,   775u,   850u,   852u,   855u,   857u,   858u,   860u,   861u,   862u,   863u,
          864u,   865u,   866u,   869u,   874u,   932u,   936u,   949u,   950u,   1250u,  1251u,  1252u,  1253u,
          1254u,  1255u,  1256u,  1257u,  1258u,  10000u, 20127u, 20866u, 21866u, 28591u, 28592u, 28593u, 28594u,
          28595u, 28596u, 28597u, 28598u, 28599u, 28603u, 28605u, 50220u, 51932u, 51949u, 54936u, 65001u}) {
        SCOPED_TRACE(codePage);
        ASSERT_TRUE(IsValidCodePage(codePage));
        EXPECT_EQ(toWide(codePage, "Total 42"), u"Total 42");
        EXPECT_EQ(toBytes(codePage, u"Total 42"), "Total 42");
    }
    // An unsupported page must be refused here just as the conversions refuse it: 65000 and 12345
    // return among the bad arguments below.
    EXPECT_FALSE(IsValidCodePage(65000));
    EXPECT_FALSE(IsValidCodePage(1200));
    EXPECT_FALSE(IsValidCodePage(12345));
}

// Every ASCII unit converts as the code page's converter converts it: a text
// of them all alone against the same text followed by a character past
// ASCII, which only the converter takes, compared on the ASCII part.
TEST(CodePagesTest, AsciiAloneConvertsAsWithinOtherText)
{
    // Both texts hold the 128 units from 0 to 0x7F in order. The zero at the front is no obstacle,
    // because the helpers pass lengths.
    std::string bytes;
    std::u16string wide;
    for (int unit = 0; unit < 0x80; ++unit) {
        bytes += static_cast<char>(unit);
        wide += static_cast<char16_t>(unit);
    }
    for (UINT codePage : {437u, 850u, 866u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 10000u,
             20127u, 20866u, 28591u, 28592u, 28595u, 28597u, 28599u, 28603u, 28605u, 51932u, 54936u}) {
        SCOPED_TRACE(codePage);
        BOOL usedDefault = TRUE;
        // An ASCII unit takes one byte in these pages, so the first 0x80 bytes are the ASCII part
        // whatever the appended character turns into. Only the plain text passes the flag, since
        // the appended character may well need a default.
        EXPECT_EQ(toBytes(codePage, wide, &usedDefault), toBytes(codePage, wide + u"\u00E9").substr(0, 0x80));
        EXPECT_FALSE(usedDefault);
        // The appended byte may be a lead byte without its trail byte in a multibyte page; the cut
        // removes whatever comes of it.
        EXPECT_EQ(toWide(codePage, bytes), toWide(codePage, bytes + "\xE9").substr(0, 0x80));
    }
}

TEST(CodePagesTest, UnmappableCharactersBecomeTheDefaultCharacter)
{
    BOOL usedDefault = FALSE;
    EXPECT_EQ(toBytes(1252, u"a\u4E2Db", &usedDefault), "a?b");
    EXPECT_TRUE(usedDefault);
    // The caller's default character takes the place of the question mark.
    EXPECT_EQ(toBytes(1252, u"\u0416", &usedDefault, "*"), "*");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(toBytes(1252, u"x\xD800y", &usedDefault), "x?y") << "a lone surrogate";
    // In 932 the Cyrillic letter has the double-byte form 84 47 while the accented letter has
    // none, so one text shows both outcomes in three bytes.
    EXPECT_EQ(toBytes(932, u"\u0416\u00E9", &usedDefault), "\x84\x47?");
    // A default character is used only for units that cannot be mapped, so it leaves mappable text
    // alone.
    EXPECT_EQ(toBytes(1252, u"x", nullptr, "#"), "x");
}

TEST(CodePagesTest, BestFitUnlessAskedNotTo)
{
    BOOL usedDefault = TRUE;
    // Fullwidth A is not in 1252, but plain A is close enough. Such a best fit does not count as a
    // default, so the flag goes from TRUE to FALSE; with best fit turned off the same unit becomes
    // a question mark and sets the flag.
    EXPECT_EQ(toBytes(1252, u"\uFF21", &usedDefault), "A");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(toBytes(1252, u"\uFF21", &usedDefault, nullptr, WC_NO_BEST_FIT_CHARS), "?");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePagesTest, UndefinedBytesBecomeTheReplacementCharacter)
{
    EXPECT_EQ(toWide(1253, "a\xD2"), u"a\uFFFD");
    EXPECT_EQ(toWide(932, "\x82"), u"\uFFFD") << "a lead byte without its trail byte";
    EXPECT_EQ(toWide(1252, "\x81"), u"\u0081") << "1252 keeps its unused bytes";
    EXPECT_EQ(toWide(CP_UTF8, "a\xC3"), u"a\uFFFD");
    // These three bytes would spell U+D800, which UTF-8 does not allow. Each byte is replaced on
    // its own, giving three replacement characters and not one.
    EXPECT_EQ(toWide(CP_UTF8, "\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "an encoded surrogate";
    // Towards UTF-8 a lone surrogate becomes U+FFFD, written as EF BF BD, and not the question
    // mark used for 1252.
    EXPECT_EQ(toBytes(CP_UTF8, u"a\xDC00"), "a\xEF\xBF\xBD");
}

TEST(CodePagesTest, StrictConversionsFailOnInvalidInput)
{
    char16_t wide[8];
    char bytes[8];
    // The error is cleared before each failing call, because all three expect the same code and an
    // old one would otherwise satisfy the next check.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1253, MB_ERR_INVALID_CHARS, "a\xD2", 2, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, bytes, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    // The strict flag rejects bad input only; valid text converts as usual.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "ok", 2, wide, 8), 2);
}

TEST(CodePagesTest, TerminatedInputIncludesTheTerminator)
{
    // Filled with 'x' so that reading the buffer as a terminated string gives the right text only
    // if the conversion wrote the zero at index 3 itself.
    char16_t wide[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\xE9", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\xE9", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"abé");
    char bytes[8];
    std::fill(bytes, bytes + 8, 'x');
    // Two bytes for the accented letter and one for the terminator.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, bytes, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(bytes), "\xC3\xA9");
}

TEST(CodePagesTest, SmallBuffersAndBadArguments)
{
    char16_t wide[2];
    char bytes[2];
    BOOL usedDefault = FALSE;
    // The calls differ in function and arguments, so each row wraps its own. They run in the loop
    // and not while the table is built, which lets the error be cleared right before each one. The
    // buffers are captured by reference and outlive the table.
    struct Case {
        std::function<int()> call;
        DWORD error;
        const char* what;
    };
    // Rows fall into three groups: 122 for a destination that is too short, 87 for a bad argument
    // or code page, and ERROR_INVALID_FLAGS for a flag that is unknown or does not suit the code
    // page. The UTF-8 buffer is short because two accented letters need 4 bytes and it has 2.
    const Case cases[] = {
        {[&] { return MultiByteToWideChar(1252, 0, "abc", 3, wide, 2); }, 122, "short wide buffer"},
        {[&] { return WideCharToMultiByte(1252, 0, u"abc", 3, bytes, 2, nullptr, nullptr); }, 122, "short byte buffer"},
        {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\u00E9", 2, bytes, 2, nullptr, nullptr); }, 122,
         "short UTF-8 buffer"},
        {[&] { return MultiByteToWideChar(1252, 0, nullptr, 3, wide, 2); }, 87, "null source"},
        {[&] { return MultiByteToWideChar(1252, 0, "a", 0, wide, 2); }, 87, "empty source"},
        {[&] { return MultiByteToWideChar(1252, 0, "a", 1, wide, -1); }, 87, "negative size"},
        {[&] { return MultiByteToWideChar(1252, 0, "a", 1, nullptr, 2); }, 87, "null destination"},
        {[&] { return WideCharToMultiByte(1252, 0, nullptr, 1, bytes, 2, nullptr, nullptr); }, 87, "null wide source"},
        {[&] { return MultiByteToWideChar(12345, 0, "a", 1, wide, 2); }, 87, "unknown code page"},
        {[&] { return MultiByteToWideChar(65000, 0, "a", 1, wide, 2); }, 87, "UTF-7"},
        {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 2, "?", nullptr); }, 87, "UTF-8 default"},
        {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 2, nullptr, &usedDefault); }, 87,
         "UTF-8 used-default flag"},
        {[&] { return MultiByteToWideChar(1252, 0x10, "a", 1, wide, 2); }, ERROR_INVALID_FLAGS, "unknown flag"},
        {[&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 2); }, ERROR_INVALID_FLAGS,
         "precomposed UTF-8"},
        {[&] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"a", 1, bytes, 2, nullptr, nullptr); },
         ERROR_INVALID_FLAGS, "strict 1252"},
        {[&] { return WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, u"a", 1, bytes, 2, nullptr, nullptr); },
         ERROR_INVALID_FLAGS, "best fit in UTF-8"},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(CodePagesTest, ShiftedEncodingsConvertBothWays)
{
    std::u16string text = u"A日本B";
    // 50220 switches between ASCII and Japanese with escape sequences. The text begins and ends in
    // ASCII, so the round trip covers both the switch into JIS X 0208 and the one back before 'B'.
    std::string jis = toBytes(50220, text);
    EXPECT_EQ(jis.front(), 'A');
    EXPECT_NE(jis.find("\x1B$B"), std::string::npos) << "the escape into JIS X 0208";
    EXPECT_EQ(toWide(50220, jis), text);
    // The emoji lies past U+FFFF, so a surrogate pair has to survive the trip through 54936.
    EXPECT_EQ(toWide(54936, toBytes(54936, u"😀中")), u"😀中");
}

TEST(CodePagesTest, LeadBytesOfDoubleByteCodePages)
{
    struct Case {
        UINT codePage;
        BYTE byte;
        BOOL lead;
    };
    // The lead bytes of 932 lie in two ranges: 0x9F and 0xE0 belong to them, while 0xA0 and 0xB1
    // between them do not. The answer depends on the page, as 0xE0 leads in 932 but not in 1252,
    // and an unknown page answers FALSE.
    const Case cases[] = {
        {932, 0x82, TRUE},  {932, 0x9F, TRUE},  {932, 0xE0, TRUE},  {932, 0xA0, FALSE}, {932, 0x41, FALSE},
        {932, 0xB1, FALSE}, {936, 0xB0, TRUE},  {936, 0x7F, FALSE}, {950, 0xA4, TRUE},  {1252, 0x82, FALSE},
        {1252, 0xE0, FALSE}, {CP_ACP, 0x82, FALSE}, {12345, 0x82, FALSE},
    };
    // The comparison is exact, so a nonzero answer other than TRUE fails.
    for (const Case& item : cases)
        EXPECT_EQ(IsDBCSLeadByteEx(item.codePage, item.byte), item.lead)
            << "code page " << item.codePage << " byte " << int(item.byte);
}

} // namespace

/*
 * Exercises CompareStringW, lstrcmpW and lstrcmpiW across flags, locales, text lengths and
 * failures. The table tests hand their rows to expectComparisons, which asks each question in both
 * directions; the other tests call the functions directly. Where a test relies on the user's
 * default locale, it first sets LC_ALL through ScopedEnvironment. A result of 0 from
 * CompareStringW means failure, with the reason in GetLastError, and is not an order.
 */
#include "platform/nls/StringComparison.h"

#include "platform/nls/Locale.h"
#include "platform/nls/NlsErrors.h"
#include "tests/platform/nls/Locales.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// These are 1, 2 and 3 in the Windows headers, and the tests depend on that spacing: 4 minus a
// result is the answer to the swapped question, so 1 becomes 3 and 2 stays 2.
constexpr int Less = CSTR_LESS_THAN;
constexpr int Equal = CSTR_EQUAL;
constexpr int Greater = CSTR_GREATER_THAN;

// expected is the answer for first against second. The texts must end in a null, since -1 is
// passed as both lengths.
struct ComparisonCase {
    LCID locale;
    DWORD flags;
    const char16_t* first;
    const char16_t* second;
    int expected;
};

// Each row must hold in both directions, which shows up an ordering that contradicts itself. A
// failed call returns 0 and matches neither check, because expected and 4 - expected both lie
// between 1 and 3.
void expectComparisons(const std::vector<ComparisonCase>& cases)
{
    for (const ComparisonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "locale 0x" << c.locale << " flags 0x" << c.flags);
        std::u16string first(c.first), second(c.second);
        EXPECT_EQ(CompareStringW(c.locale, c.flags, c.first, -1, c.second, -1), c.expected);
        // Swapped, the answer turns round.
        EXPECT_EQ(CompareStringW(c.locale, c.flags, c.second, -1, c.first, -1), 4 - c.expected);
    }
}

TEST(StringComparisonTest, CaseAndAccents)
{
    // Letters weigh first, then accents, then case. For Resume against résumé the accent would
    // decide, but NORM_IGNORENONSPACE removes it and the capital R then makes the first text
    // Greater.
    expectComparisons({
        {English, 0, u"abc", u"abc", Equal},
        {English, 0, u"abc", u"abd", Less},
        {English, 0, u"abc", u"ABC", Less}, // lower before upper
        {English, NORM_IGNORECASE, u"abc", u"ABC", Equal},
        {English, NORM_IGNORECASE, u"abc", u"ABD", Less},
        {English, 0, u"resume", u"résumé", Less},
        {English, NORM_IGNORECASE, u"RESUME", u"résumé", Less}, // the accent still counts
        {English, NORM_IGNORENONSPACE, u"resume", u"résumé", Equal},
        {English, NORM_IGNORENONSPACE, u"Resume", u"résumé", Greater}, // the case still counts
        {English, NORM_IGNORENONSPACE | NORM_IGNORECASE, u"RESUME", u"résumé", Equal},
        {English, 0, u"e\u0301", u"\u00E9", Equal}, // canonically equivalent
        {English, 0, u"", u"", Equal},
        {English, 0, u"", u"a", Less},
        {English, 0, u"a", u"ab", Less},
        {English, 0, u"Zebra", u"apple", Greater},
        {English, 0, u"9", u"a", Less},
        {English, 0, u"10", u"9", Less}, // digits as text, not numbers
    });
}

TEST(StringComparisonTest, WordSortIgnoresHyphensAndApostrophes)
{
    // A hyphen or apostrophe counts only when the texts are otherwise equal. So co-op against
    // cooperate is first read as coop against cooperate, where the shorter text is Less; against
    // coop itself nothing but the mark is left to decide.
    expectComparisons({
        {English, 0, u"coop", u"co-op", Less},
        {English, 0, u"co-op", u"cooperate", Less}, // word sort keeps co-op beside coop
        {English, 0, u"co-op", u"coo-p", Less}, // the earlier mark first
        {English, 0, u"cant", u"can't", Less},
        {English, 0, u"can't", u"can-t", Less}, // apostrophe before hyphen at the same place
        {English, 0, u"can't", u"cants", Less},
        {English, NORM_IGNORECASE, u"CO-OP", u"coop", Greater},
        {English, NORM_IGNORESYMBOLS, u"co-op", u"coop", Equal},
        {English, 0, u"a b", u"ab", Less}, // other punctuation and spaces are not ignored
    });
}

TEST(StringComparisonTest, StringSortTreatsTheMarksAsPunctuation)
{
    // With SORT_STRINGSORT the mark is weighed in its place, so answers of the word sort turn
    // round: co-op now comes before coop, where the word sort puts it after.
    expectComparisons({
        {English, SORT_STRINGSORT, u"co-op", u"coop", Less}, // '-' before 'o'
        {English, SORT_STRINGSORT, u"co-op", u"co-ed", Greater}, // '-' against '-': then 'o' after 'e'
        {English, SORT_STRINGSORT, u"-z", u"a", Less},
        {English, SORT_STRINGSORT, u"can't", u"cant", Less},
        {English, SORT_STRINGSORT, u"co-op", u"co-op", Equal},
    });
}

TEST(StringComparisonTest, IgnoringSymbolsWidthAndKana)
{
    // U+FF21 to U+FF23 are the fullwidth forms of A to C, and U+3042 and U+30A2 write the same
    // sound in the two kana. Each such pair differs only in the property that its flag removes.
    expectComparisons({
        {English, NORM_IGNORESYMBOLS, u"a.b,c!", u"abc", Equal},
        {English, NORM_IGNORESYMBOLS, u"$ 5", u"5", Equal},
        {English, NORM_IGNORESYMBOLS, u"a.b", u"A b", Less}, // the case is kept
        {English, 0, u"ABC", u"\uFF21\uFF22\uFF23", Less},
        {English, NORM_IGNOREWIDTH, u"ABC", u"\uFF21\uFF22\uFF23", Equal},
        {English, NORM_IGNOREWIDTH, u"abc", u"\uFF21\uFF22\uFF23", Less}, // the case is kept
        {0x0411, 0, u"\u3042", u"\u30A2", Less}, // hiragana before katakana
        {0x0411, NORM_IGNOREKANATYPE, u"\u3042", u"\u30A2", Equal},
        {English, NORM_IGNOREKANATYPE, u"\u3042", u"\u30A2", Equal},
    });
}

TEST(StringComparisonTest, LocalesTailorTheOrder)
{
    // The same letters are asked about under several locales, so a collator opened for the wrong
    // one shows: ö against z is Less in English and Greater in Swedish.
    expectComparisons({
        {0x041D, 0, u"z", u"\u00E4", Less}, // Swedish: ä after z
        {0x0407, 0, u"\u00E4", u"z", Less}, // German: ä with a
        {English, 0, u"\u00F6", u"z", Less},
        {0x041D, 0, u"\u00F6", u"z", Greater},
        {0x040A, 0, u"cz", u"ch", Less}, // traditional Spanish: ch after c
        {0x0C0A, 0, u"cz", u"ch", Greater}, // modern Spanish: ch inside c
        {0x041F, NORM_IGNORECASE, u"\u0131", u"I", Equal}, // Turkish: dotless i is the small I
    });
}

// A text against the empty one is answered without a collator where the
// text has a letter or digit of ASCII: the answer must be the collator's,
// which the same texts each followed by a completely ignorable character
// (U+0001, which no flag or locale weighs) get from it.
TEST(StringComparisonTest, ATextAgainstTheEmptyOneGetsTheCollatorsAnswer)
{
    // The defaults (neutral, the user's, the system's) are answered before
    // they are looked up.
    const LCID locales[] = {English, 0x041D, 0x041F, 0x040A, 0x040E, 0x0427, 0x0411, 0x0407, 0x007F, 0x0000, 0x0400,
        0x0800};
    // Flags are tried singly and combined because they can change whether a text weighs anything:
    // with symbols ignored, a lone hyphen has nothing left to set it apart from the empty text.
    const DWORD flagSets[] = {0, NORM_IGNORECASE, NORM_IGNORENONSPACE, NORM_IGNORESYMBOLS, SORT_STRINGSORT,
        NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH, NORM_IGNORECASE | NORM_IGNORESYMBOLS | SORT_STRINGSORT,
        NORM_IGNORENONSPACE | NORM_IGNORECASE | NORM_IGNORESYMBOLS};
    // Some texts start with an ASCII letter or digit, some hide one behind marks, blanks or other
    // characters, and some have none, so both ways of answering are reached.
    const char16_t* const texts[] = {u"a", u"Z", u"0", u"9z", u"-a", u"a'", u"'-x", u" x", u"\u00FFa",
        u"\u3042a", u"A-B", u"\u0001a", u"\u0001", u" ", u"-", u"'", u"\u00E9", u"\u200B", u""};
    for (LCID locale : locales) {
        for (DWORD flags : flagSets) {
            for (const char16_t* text : texts) {
                testing::Message units;
                // The code units are printed as hex numbers so that invisible ones such as U+200B
                // can be told apart in a failure message.
                for (const char16_t* unit = text; *unit; ++unit)
                    units << " " << std::hex << static_cast<unsigned>(*unit);
                SCOPED_TRACE(testing::Message() << std::hex << "locale 0x" << locale << " flags 0x" << flags
                                                << " text" << units);
                // The marker keeps both sides from being empty without changing their weights, so
                // this call cannot take the short way open to the calls below.
                const std::u16string marked = std::u16string(text) + u"\u0001";
                const int collated = CompareStringW(locale, flags, marked.c_str(), -1, u"\u0001", -1);
                // A 0 would be a failure and not an order, and 4 - collated would then expect a
                // meaningless 4.
                ASSERT_NE(collated, 0);
                EXPECT_EQ(CompareStringW(locale, flags, text, -1, u"", -1), collated);
                EXPECT_EQ(CompareStringW(locale, flags, u"", -1, text, -1), 4 - collated);
                EXPECT_EQ(CompareStringW(locale, flags, text, -1, u"abc", 0), collated) << "counted, empty";
            }
        }
    }
    // The ignorable character the answers above are checked with is
    // ignored by every collator here.
    EXPECT_EQ(CompareStringW(English, 0, u"\u0001", -1, u"", -1), Equal);
    EXPECT_EQ(CompareStringW(English, 0, u"a\u0001", -1, u"a", -1), Equal);
    // Failures come before any answer.
    SetLastError(0);
    // The flag 0x40 is refused although a letter against the empty text could be answered at once.
    EXPECT_EQ(CompareStringW(English, 0x40, u"a", -1, u"", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // Both texts are empty, yet the unknown locale has to fail and not give Equal.
    EXPECT_EQ(CompareStringW(0x7777, 0, u"", -1, u"", -1), 0);
    EXPECT_EQ(GetLastError(), 87u);
    // The last error is already 87 from the call above, so it is cleared to show that the null
    // text sets it again.
    SetLastError(0);
    EXPECT_EQ(CompareStringW(0x0400, NORM_IGNORECASE, nullptr, -1, u"", -1), 0);
    EXPECT_EQ(GetLastError(), 87u);
}

// The user's default follows the environment between two answers, those
// against the empty text too.
TEST(StringComparisonTest, TheUsersDefaultIsTheEnvironmentsAtEachAnswer)
{
    // LC_ALL changes on each pass within one process, so a default locale remembered from the
    // first pass would give Swedish answers in the later ones.
    for (const char* name : {"sv_SE.UTF-8", "tr_TR.UTF-8", "de_DE.UTF-8", "C"}) {
        ScopedEnvironment all("LC_ALL", name);
        SCOPED_TRACE(name);
        const LCID named = LocaleFromPosixName(name);
        for (const char16_t* text : {u"\u00E4", u"\u0131", u"I", u"a", u"", u"\u200B"}) {
            EXPECT_EQ(CompareStringW(0x0400, NORM_IGNORECASE, text, -1, u"", -1),
                CompareStringW(named, NORM_IGNORECASE, text, -1, u"", -1));
            // Against z the locales really differ: ä comes after it in Swedish and before it in
            // German.
            EXPECT_EQ(CompareStringW(0x0400, NORM_IGNORECASE, text, -1, u"z", -1),
                CompareStringW(named, NORM_IGNORECASE, text, -1, u"z", -1));
        }
    }
}

TEST(StringComparisonTest, CountedTextsAndDefaults)
{
    EXPECT_EQ(CompareStringW(English, 0, u"abcdef", 3, u"abc", -1), Equal);
    // A count cuts the text without needing a terminator: two units of abc are ab, a prefix of the
    // full abc and therefore Less.
    EXPECT_EQ(CompareStringW(English, 0, u"abc", 2, u"abc", 3), Less);
    EXPECT_EQ(CompareStringW(English, 0, u"ab", 0, u"", -1), Equal);
    ScopedEnvironment all("LC_ALL", "sv_SE.UTF-8");
    // The user's default (0x0400) and the neutral locale (0) must both pick up the Swedish order
    // from LC_ALL.
    EXPECT_EQ(CompareStringW(0x0400, 0, u"\u00E4", -1, u"z", -1), Greater);
    EXPECT_EQ(CompareStringW(0, 0, u"\u00E4", -1, u"z", -1), Greater);
    EXPECT_EQ(CompareStringW(0x0800, 0, u"a", -1, u"b", -1), Less);
    EXPECT_EQ(CompareStringW(0x0007, 0, u"a", -1, u"b", -1), Less) << "a primary language alone";
    EXPECT_EQ(CompareStringW(0x0C04, 0, u"a", -1, u"b", -1), Less) << "a locale ICU knows";
    EXPECT_EQ(CompareStringW(0x007F, NORM_IGNORECASE, u"A", -1, u"a", -1), Equal) << "the invariant locale";
}

TEST(StringComparisonTest, Failures)
{
    SetLastError(0);
    EXPECT_EQ(CompareStringW(English, 0x40, u"a", -1, u"b", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_EQ(CompareStringW(English, 0, nullptr, -1, u"b", -1), 0);
    EXPECT_EQ(GetLastError(), 87u);
    EXPECT_EQ(CompareStringW(English, 0, u"a", -1, nullptr, -1), 0);
    SetLastError(0);
    EXPECT_EQ(CompareStringW(0x7777, 0, u"a", -1, u"b", -1), 0);
    EXPECT_EQ(GetLastError(), 87u);
}

TEST(StringComparisonTest, PlainComparisonHelpers)
{
    // The helpers take no locale argument, so LC_ALL fixes the order they use. Below, a null text
    // equals another null and ranks before the empty text.
    ScopedEnvironment all("LC_ALL", "en_US.UTF-8");
    EXPECT_LT(lstrcmpW(u"abc", u"abd"), 0);
    EXPECT_LT(lstrcmpW(u"abc", u"ABC"), 0);
    EXPECT_EQ(lstrcmpiW(u"abc", u"ABC"), 0);
    EXPECT_GT(lstrcmpiW(u"b", u"A"), 0);
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmpW(nullptr, u""), 0);
    EXPECT_GT(lstrcmpiW(u"", nullptr), 0);
}

TEST(StringComparisonTest, SortsAListAsAWordSort)
{
    std::vector<std::u16string> words = {u"Zoo",   u"co-op",     u"apple", u"coop",
                                         u"Apple", u"cooperate", u"can't", u"cant"};
    // Equal texts give false in both directions, as std::sort requires of its predicate. Accepting
    // Equal as well would break that rule.
    std::sort(words.begin(), words.end(), [](const std::u16string& a, const std::u16string& b) {
        return CompareStringW(English, 0, a.c_str(), -1, b.c_str(), -1) == Less;
    });
    EXPECT_EQ(
        words,
        (std::vector<std::u16string>{u"apple", u"Apple", u"cant", u"can't", u"coop", u"co-op", u"cooperate", u"Zoo"}));
}

TEST(StringComparisonTest, ThreadsShareTheCollators)
{
    std::vector<std::thread> threads;
    // Each thread writes only to its own element, so the counters need no lock. They are read
    // after the joins.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                DWORD flags = (i % 2) ? NORM_IGNORECASE : 0;
                int expected = (i % 2) ? Equal : Less;
                // Threads 0 and 2 use 0x0407 (German), threads 1 and 3 use 0x0407 + 2 = 0x0409
                // (English), so two threads meet on each locale. The ß is the same in both texts,
                // which leaves only case to compare.
                if (CompareStringW(0x0407 + static_cast<LCID>(t % 2) * 2, flags, u"stra\u00DFe", -1, u"STRA\u00DFE",
                                   -1) != expected)
                    ++failures[static_cast<size_t>(t)];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace

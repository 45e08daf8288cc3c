/*
 * Splits sample texts into items and checks where each item starts, its bidi level and its script,
 * then the order in which the items appear on a line. The itemize helper makes the call, verifies
 * what must hold for any result, and reduces the items to short records that the tests compare
 * with their tables. The order test passes the levels found this way on to ScriptLayout, so it
 * exercises both calls in sequence. The remaining tests cover an overridden direction, refused
 * arguments and very high levels.
 */
#include "platform/uniscribe/ScriptItemize.h"

#include "platform/uniscribe/ScriptIds.h"

#include <gtest/gtest.h>

#include <unicode/uscript.h>

#include <string>
#include <vector>

namespace {

// The position counts UTF-16 units from the start of the text. An even level runs left to right,
// an odd one right to left.
struct ItemRun {
    int32_t position;
    int32_t level;
    int32_t script; // ICU script code
};

std::vector<ItemRun> itemize(const std::u16string& text, int32_t paragraphLevel, bool overrideDirection = false)
{
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    state.uBidiLevel = static_cast<WORD>(paragraphLevel);
    state.fOverrideDirection = overrideDirection;
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    // A count of -1 survives a call that fails without writing it; the loop and the closing check
    // are then skipped, and only the failed call is reported.
    int32_t count = -1;
    EXPECT_EQ(ScriptItemize(text.data(), static_cast<int32_t>(text.size()), static_cast<int32_t>(items.size()),
                            &control, &state, items.data(), &count),
              S_OK);
    std::vector<ItemRun> runs;
    for (int32_t i = 0; i < count; ++i) {
        const SCRIPT_ANALYSIS& a = items[static_cast<size_t>(i)].a;
        // The direction is the lowest bit of the level: level 1 is right to left, and level 2,
        // such as Latin inside an Arabic paragraph, is left to right again.
        EXPECT_EQ(a.fRTL, a.s.uBidiLevel & 1) << "item " << i;
        EXPECT_EQ(a.fLayoutRTL, a.fRTL) << "item " << i;
        // Turns the item's script id back into an ICU code, so the tables can name scripts without
        // knowing the ids.
        runs.push_back(
            ItemRun{items[static_cast<size_t>(i)].iCharPos, a.s.uBidiLevel, usp::unicodeScriptOfId(a.eScript)});
    }
    // The entry after the last item holds the length of the text. Callers need it to work out
    // where the last item ends.
    if (count >= 0) {
        EXPECT_EQ(items[static_cast<size_t>(count)].iCharPos, static_cast<int32_t>(text.size()));
    }
    return runs;
}

struct ItemizeCase {
    const char* name;
    std::u16string text;
    int32_t paragraphLevel;
    std::vector<ItemRun> runs;
};

TEST(ScriptItemizeTest, RunsLevelsAndScriptsOfMixedText)
{
    // Spaces, digits and symbols have no script of their own and join a neighbouring run. In
    // "hebrew in latin" the letters fill units 4 to 6 and the space at 7 falls back to the
    // paragraph's level 0, so it opens the last run. In "12 ab" the digits take the script of the
    // letters after them. The surrogate pair covers units 1 and 2 and must not split the Latin
    // run.
    const ItemizeCase cases[] = {
        {"latin", u"Hello, world", 0, {{0, 0, USCRIPT_LATIN}}},
        {"hebrew in latin",
         u"abc \u05D0\u05D1\u05D2 def",
         0,
         {{0, 0, USCRIPT_LATIN}, {4, 1, USCRIPT_HEBREW}, {7, 0, USCRIPT_LATIN}}},
        {"arabic paragraph", u"\u0645\u0631\u062D\u0628\u0627", 1, {{0, 1, USCRIPT_ARABIC}}},
        {"latin in arabic paragraph",
         u"\u0645\u0631 abc \u062D\u0628",
         1,
         {{0, 1, USCRIPT_ARABIC}, {3, 2, USCRIPT_LATIN}, {6, 1, USCRIPT_ARABIC}}},
        // European digits after Arabic letters are Arabic numbers: level 2 in a
        // left-to-right paragraph, and they take the Arabic script.
        {"arabic with digits",
         u"abc \u0645\u0631\u062D 123",
         0,
         {{0, 0, USCRIPT_LATIN}, {4, 1, USCRIPT_ARABIC}, {8, 2, USCRIPT_ARABIC}}},
        {"digits before latin", u"12 ab", 0, {{0, 0, USCRIPT_LATIN}}},
        {"latin then hebrew then arabic",
         u"a\u05D0\u0627",
         0,
         {{0, 0, USCRIPT_LATIN}, {1, 1, USCRIPT_HEBREW}, {2, 1, USCRIPT_ARABIC}}},
        {"surrogate pair stays in its run", u"a\U0001F600b", 0, {{0, 0, USCRIPT_LATIN}}},
        {"punctuation only", u"(!)", 0, {{0, 0, USCRIPT_COMMON}}},
    };
    for (const ItemizeCase& c : cases) {
        std::vector<ItemRun> runs = itemize(c.text, c.paragraphLevel);
        // Stops the test if the counts differ, since the loop indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].position, c.runs[i].position) << c.name << " run " << i;
            EXPECT_EQ(runs[i].level, c.runs[i].level) << c.name << " run " << i;
            EXPECT_EQ(runs[i].script, c.runs[i].script) << c.name << " run " << i;
        }
    }
}

TEST(ScriptItemizeTest, OverriddenDirectionGivesEveryCharacterTheParagraphLevel)
{
    // Without the override the Latin letters would get level 2 in this right-to-left paragraph.
    // With it both runs have level 1, and what still separates them is the change of script.
    std::vector<ItemRun> runs = itemize(u"abc \u05D0\u05D1", 1, true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].level, 1);
    EXPECT_EQ(runs[0].script, USCRIPT_LATIN);
    EXPECT_EQ(runs[1].level, 1);
    EXPECT_EQ(runs[1].script, USCRIPT_HEBREW);
}

TEST(ScriptItemizeTest, VisualOrderOfTheRuns)
{
    struct LayoutCase {
        const char* name;
        std::u16string text;
        int32_t paragraphLevel;
        // Entry v is the logical index of the run shown at place v, counted from the left.
        std::vector<int32_t> visualToLogical;
    };
    // The highest levels are reversed first, then each lower level down to 1. Levels 0, 1, 2 give
    // the order 0, 2, 1, because the last two runs swap as a group. Levels 1, 2, 1 are reversed as
    // a whole and give 2, 1, 0.
    const LayoutCase cases[] = {
        {"latin hebrew latin", u"abc \u05D0\u05D1\u05D2 def", 0, {0, 1, 2}},
        // The Arabic number after Arabic letters shows left of them.
        {"arabic and number", u"abc \u0645\u0631\u062D 123", 0, {0, 2, 1}},
        // In a right-to-left paragraph the first run is rightmost.
        {"latin in arabic paragraph", u"\u0645\u0631 abc \u062D\u0628", 1, {2, 1, 0}},
    };
    for (const LayoutCase& c : cases) {
        std::vector<ItemRun> runs = itemize(c.text, c.paragraphLevel);
        std::vector<BYTE> levels;
        for (const ItemRun& run : runs)
            levels.push_back(static_cast<BYTE>(run.level));
        std::vector<int32_t> visual(levels.size(), -1);
        std::vector<int32_t> logical(levels.size(), -1);
        ASSERT_EQ(ScriptLayout(static_cast<int32_t>(levels.size()), levels.data(), visual.data(), logical.data()), S_OK)
            << c.name;
        EXPECT_EQ(visual, c.visualToLogical) << c.name;
        // The two maps are inverses of each other: looking up the run at place v must lead back to
        // v.
        for (size_t v = 0; v < visual.size(); ++v)
            EXPECT_EQ(logical[static_cast<size_t>(visual[v])], static_cast<int32_t>(v)) << c.name;
    }
}

TEST(ScriptItemizeTest, RefusesBadArguments)
{
    std::u16string text = u"abc \u05D0\u05D1\u05D2 def";
    std::vector<SCRIPT_ITEM> items(8);
    int32_t count = 0;
    const int32_t length = static_cast<int32_t>(text.size());
    EXPECT_EQ(ScriptItemize(nullptr, length, 8, nullptr, nullptr, items.data(), &count), E_INVALIDARG);
    EXPECT_EQ(ScriptItemize(text.data(), 0, 8, nullptr, nullptr, items.data(), &count), E_INVALIDARG);
    EXPECT_EQ(ScriptItemize(text.data(), -3, 8, nullptr, nullptr, items.data(), &count), E_INVALIDARG);
    // A capacity of 1 is a bad argument whatever the text, as one item and the closing item
    // already need two entries. A capacity that is merely too small for this text gives
    // E_OUTOFMEMORY below, which tells a caller to retry with more room.
    EXPECT_EQ(ScriptItemize(text.data(), length, 1, nullptr, nullptr, items.data(), &count), E_INVALIDARG);
    EXPECT_EQ(ScriptItemize(text.data(), length, 8, nullptr, nullptr, nullptr, &count), E_INVALIDARG);
    // Three runs and the closing item need four entries.
    EXPECT_EQ(ScriptItemize(text.data(), length, 3, nullptr, nullptr, items.data(), &count), E_OUTOFMEMORY);
    // Also shows that the control and state may both be null. The count covers the three runs and
    // leaves out the closing item.
    EXPECT_EQ(ScriptItemize(text.data(), length, 4, nullptr, nullptr, items.data(), &count), S_OK);
    EXPECT_EQ(count, 3);
    BYTE levels[] = {0, 1};
    EXPECT_EQ(ScriptLayout(0, levels, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(ScriptLayout(2, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST(ScriptItemizeTest, LayoutAcceptsLevelsBeyondTheDeepestEmbedding)
{
    // The bidi algorithm nests embeddings no deeper than 125, so itemising does not produce such
    // levels, but ScriptLayout takes any byte.
    BYTE levels[] = {255, 0, 254};
    int32_t visual[3] = {};
    ASSERT_EQ(ScriptLayout(3, levels, visual, nullptr), S_OK);
    // The level 0 run separates the other two and keeps the middle place. The sum accepts the
    // outer runs in either order, as the test is about getting through the high levels.
    EXPECT_EQ(visual[1], 1);
    EXPECT_EQ(visual[0] + visual[2], 2);
}

} // namespace

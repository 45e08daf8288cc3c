/*
 * Checks that the words of Arabic and mixed strings come out in the right left-to-right order in
 * three ways: in the drawn pixels, in the caret positions and in the glyph order. The whole string
 * is drawn and reduced to an ink count per column, then its words are drawn alone and their column
 * patterns are searched for in that of the whole. One canvas is reused, so the columns of the
 * whole must be read before a word is drawn.
 */
#include "platform/uniscribe/ScriptString.h"

#include "tests/platform/uniscribe/TextCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr DWORD portFlags = SSA_FALLBACK | SSA_GLYPHS | SSA_LINK;
constexpr int32_t canvasWidth = 420;
constexpr int32_t canvasHeight = 44;
constexpr int32_t fontHeight = 22;
constexpr int32_t drawX = 12;
constexpr int32_t drawY = 6;

// "Hello world": the first word is the right one when read right to left.
const std::u16string hello = u"\u0645\u0631\u062D\u0628\u0627";
const std::u16string world = u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645";

// Owns one string analysis and frees it at the end of its scope. Copying is disabled because two
// owners would free the same handle twice. An empty widths vector becomes a null pointer, which
// leaves the font's widths in use; otherwise it must hold one entry per character.
class Analysis {
public:
    Analysis(HDC dc, const std::u16string& text, DWORD flags, const std::vector<int32_t>& widths)
    {
        m_result = ScriptStringAnalyse(dc, text.data(), static_cast<int32_t>(text.size()),
                                       static_cast<int32_t>(text.size()) * 3 / 2 + 1, -1, flags, 0, nullptr, nullptr,
                                       widths.empty() ? nullptr : widths.data(), nullptr, nullptr, &m_analysis);
    }
    ~Analysis()
    {
        if (m_analysis) {
            EXPECT_EQ(ScriptStringFree(&m_analysis), S_OK);
        }
    }
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    HRESULT result() const { return m_result; }
    SCRIPT_STRING_ANALYSIS get() const { return m_analysis; }
    // The odd start value makes a position that was not written stand out.
    int32_t x(int32_t character, bool trailing) const
    {
        int32_t x = -12345;
        EXPECT_EQ(ScriptStringCPtoX(m_analysis, character, trailing, &x), S_OK);
        return x;
    }

private:
    HRESULT m_result = E_FAIL;
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
};

// The number of inked pixels in each column of the canvas.
std::vector<int32_t> inkColumns(const TextCanvas& canvas)
{
    std::vector<int32_t> columns(canvasWidth, 0);
    for (int32_t y = 0; y < canvasHeight; ++y)
        for (int32_t x = 0; x < canvasWidth; ++x)
            if (canvas.pixel(x, y) != 0xFFFFFF)
                ++columns[static_cast<size_t>(x)];
    return columns;
}

// Draws the text at (drawX, drawY) on a cleared canvas and reads back its
// columns.
std::vector<int32_t> drawn(TextCanvas& canvas, const std::u16string& text, DWORD flags,
                           const std::vector<int32_t>& widths)
{
    canvas.clear();
    Analysis analysis(canvas.dc(), text, flags, widths);
    EXPECT_EQ(analysis.result(), S_OK);
    if (analysis.get()) {
        EXPECT_EQ(ScriptStringOut(analysis.get(), drawX, drawY, 0, nullptr, 0, 0, FALSE), S_OK);
    }
    return inkColumns(canvas);
}

struct Ink {
    bool found = false;
    int32_t left = 0; // first inked column, relative to drawX
    // One past the last inked column, so right - left is the width.
    int32_t right = 0;
};

// Where the word's own picture (drawn alone) sits in the columns of the
// whole string: the offset where the column counts agree.
Ink locate(const std::vector<int32_t>& whole, const std::vector<int32_t>& word)
{
    auto inked = [](int32_t count) { return count > 0; };
    auto first = std::find_if(word.begin(), word.end(), inked);
    // base() of the reverse iterator points one past the last inked column. With no ink, last is
    // begin() and first is end(), and the test below reports the word as not found.
    auto last = std::find_if(word.rbegin(), word.rend(), inked).base();
    if (first >= last)
        return {};
    std::vector<int32_t> pattern(first, last);
    int32_t length = static_cast<int32_t>(pattern.size());
    int32_t best = -1;
    int64_t bestDifference = INT64_MAX;
    for (int32_t offset = 0; offset + length <= canvasWidth; ++offset) {
        int64_t difference = 0;
        // Stops as soon as an offset can no longer win. The strict comparison below keeps the
        // leftmost of equally good offsets.
        for (int32_t k = 0; k < length && difference < bestDifference; ++k)
            difference += std::abs(whole[static_cast<size_t>(offset + k)] - pattern[static_cast<size_t>(k)]);
        if (difference < bestDifference) {
            bestDifference = difference;
            best = offset;
        }
    }
    // The same glyphs at whole pixels give the same pixels; anything else is
    // not the word.
    if (bestDifference > std::accumulate(pattern.begin(), pattern.end(), int64_t{0}) / 20)
        return {};
    // Reached when the columns differ by at most a twentieth of the word's ink, 20 pixels for a
    // word of 400. Column 52 with a length of 30 becomes 40 to 70, measured from drawX like the
    // caret positions.
    return Ink{true, best - drawX, best - drawX + length};
}

struct Word {
    int32_t first;
    int32_t count;
};

struct ScriptOrderCase {
    const char* name;
    const char16_t* face;
    std::u16string text;
    DWORD flags;
    bool givenWidths;
    std::vector<Word> words;         // logical order
    std::vector<size_t> leftToRight; // indices into words
};

// Word ranges count UTF-16 units. In the Latin text with two Arabic words, Total takes 0 to 4, the
// Arabic words start at 6 and 12, and end starts at 20. A left-to-right paragraph shows them as 0,
// 2, 1, 3, swapping the two Arabic words; a right-to-left one reverses the words completely.
const ScriptOrderCase orderCases[] = {
    {"arabic", u"DejaVu Sans", hello + u" " + world, portFlags, false, {{0, 5}, {6, 7}}, {1, 0}},
    {"arabic, right-to-left paragraph", u"DejaVu Sans", hello + u" " + world, portFlags | SSA_RTL, false,
     {{0, 5}, {6, 7}}, {1, 0}},
    {"arabic with given widths", u"DejaVu Sans", hello + u" " + world, portFlags, true, {{0, 5}, {6, 7}}, {1, 0}},
    {"arabic through a fallback face", u"Liberation Sans", hello + u" " + world, portFlags, false, {{0, 5}, {6, 7}},
     {1, 0}},
    {"latin word inside arabic", u"DejaVu Sans", hello + u" Lumora " + world, portFlags | SSA_RTL, false,
     {{0, 5}, {6, 6}, {13, 7}}, {2, 1, 0}},
    // Between left-to-right words each Arabic word stands alone.
    {"latin word between arabic words, left-to-right paragraph", u"DejaVu Sans", hello + u" Lumora " + world,
     portFlags, false, {{0, 5}, {6, 6}, {13, 7}}, {0, 1, 2}},
    {"arabic words inside latin", u"DejaVu Sans", u"Total " + hello + u" " + world + u" end", portFlags, false,
     {{0, 5}, {6, 5}, {12, 7}, {20, 3}}, {0, 2, 1, 3}},
    {"arabic words inside latin, right-to-left paragraph", u"DejaVu Sans", u"Total " + hello + u" " + world + u" end",
     portFlags | SSA_RTL, false, {{0, 5}, {6, 5}, {12, 7}, {20, 3}}, {3, 2, 1, 0}},
};

// Caller's widths unlike the font's, so that their use shows.
std::vector<int32_t> givenWidths(size_t count)
{
    std::vector<int32_t> widths(count);
    // Widths cycle through 11, 12 and 13; the 13 characters of the two-word string come to 155,
    // well inside the canvas.
    for (size_t i = 0; i < count; ++i)
        widths[i] = 11 + static_cast<int32_t>(i % 3);
    return widths;
}

TEST(ScriptStringOrderTest, WordsAreDrawnAndMeasuredInVisualOrder)
{
    TextCanvas canvas(canvasWidth, canvasHeight);
    ASSERT_TRUE(canvas.ready());
    for (const ScriptOrderCase& c : orderCases) {
        SCOPED_TRACE(c.name);
        canvas.selectFont(c.face, fontHeight);
        std::vector<int32_t> widths = c.givenWidths ? givenWidths(c.text.size()) : std::vector<int32_t>{};
        std::vector<int32_t> whole = drawn(canvas, c.text, c.flags, widths);
        Analysis analysis(canvas.dc(), c.text, c.flags, widths);
        ASSERT_EQ(analysis.result(), S_OK);
        std::vector<UINT> order(c.text.size());
        ASSERT_EQ(ScriptStringGetOrder(analysis.get(), order.data()), S_OK);

        std::vector<Ink> inks;
        for (const Word& word : c.words) {
            std::u16string text = c.text.substr(static_cast<size_t>(word.first), static_cast<size_t>(word.count));
            std::vector<int32_t> own;
            // The word alone gets its own slice of the widths; with others its letters would sit
            // at different distances than in the whole and the pattern wouldn't match.
            if (c.givenWidths)
                own.assign(widths.begin() + word.first, widths.begin() + word.first + word.count);
            Ink ink = locate(whole, drawn(canvas, text, c.flags, own));
            ASSERT_TRUE(ink.found) << "word at " << word.first << " not found in the drawing";
            inks.push_back(ink);

            // The word's ink lies over the caret positions of its characters,
            // and a hit in its middle finds one of them.
            int32_t left = INT32_MAX;
            int32_t right = INT32_MIN;
            for (int32_t k = word.first; k < word.first + word.count; ++k)
                for (bool trailing : {false, true}) {
                    left = std::min(left, analysis.x(k, trailing));
                    right = std::max(right, analysis.x(k, trailing));
                }
            // The 2 pixels allow for ink that overhangs the advances.
            EXPECT_GE(ink.left, left - 2) << "word at " << word.first;
            EXPECT_LE(ink.right, right + 2) << "word at " << word.first;
            int32_t character = -1;
            int32_t trailing = -1;
            ASSERT_EQ(ScriptStringXtoCP(analysis.get(), (ink.left + ink.right) / 2, &character, &trailing), S_OK);
            EXPECT_GE(character, word.first) << "word at " << word.first;
            EXPECT_LT(character, word.first + word.count) << "word at " << word.first;
        }

        // Checking neighbours is enough, since the order carries over: 0, 2, 1, 3 compares 0 with
        // 2, 2 with 1 and 1 with 3.
        for (size_t k = 0; k + 1 < c.leftToRight.size(); ++k) {
            const Word& leftWord = c.words[c.leftToRight[k]];
            const Word& rightWord = c.words[c.leftToRight[k + 1]];
            const Ink& leftInk = inks[c.leftToRight[k]];
            const Ink& rightInk = inks[c.leftToRight[k + 1]];
            EXPECT_LE(leftInk.right, rightInk.left)
                << "drawn: word at " << leftWord.first << " should be left of word at " << rightWord.first;
            // Leading edges are the left end of a Latin word and the right end of an Arabic one.
            // Words that don't overlap keep their order with either.
            EXPECT_LT(analysis.x(leftWord.first, false), analysis.x(rightWord.first, false))
                << "caret: word at " << leftWord.first << " should be left of word at " << rightWord.first;
            EXPECT_LT(order[static_cast<size_t>(leftWord.first)], order[static_cast<size_t>(rightWord.first)])
                << "glyph order: word at " << leftWord.first << " should be left of word at " << rightWord.first;
        }
    }
}

} // namespace

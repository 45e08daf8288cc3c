// Text broken into lines for a width, each width given by what a piece of
// text measures in the font, so that the cases hold at any font size.
#include "platform/gdi/WrappedText.h"

#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how WrapTextLines splits text into lines for a given width. The fixture keeps a font
// selected in a memory DC, and both WrapTextLines and extent() work through that DC, so expected
// widths and wrapped lines rest on the same measurements. The wrapped lines are positions in the
// source text, which WrappedLineTexts turns into strings for comparison. The font must stay
// selected until the test is over, as any measurement made without it would use other widths.
class WrappedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, DEFAULT_PITCH, u"DejaVu Sans");
        ASSERT_NE(font, nullptr);
        previous = SelectObject(dc, font);
    }
    void TearDown() override
    {
        // The order matters: a font must not be deleted while a DC still has it selected, so the
        // earlier object goes back in first.
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    // The length is passed along with the pointer, so a view into the middle of a longer string
    // measures just its own characters.
    int extent(std::u16string_view text) const
    {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &size));
        return size.cx;
    }

    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(WrappedTextTest, LinesBreakAtWordsAndLineEndsWithinTheWidth)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string widthOf; // the width is what this measures, plus `more`
        // With 0 the text of widthOf fits exactly; with -1 it is one unit too wide. An empty
        // widthOf with 1 gives a width of 1, too narrow for a letter, which forces one character a
        // line.
        int more;
        std::vector<std::u16string> lines;
    };
    const std::u16string kanji = u"\u6F22\u5B57";
    const std::u16string arabic = u"\u0633\u0644\u0627\u0645";
    const std::u16string pair = u"\U0001D400";
    const Case cases[] = {
        {"two words fit exactly", u"word word word", u"word word", 0, {u"word word", u"word"}},
        {"one unit less", u"word word word", u"word word", -1, {u"word", u"word", u"word"}},
        {"it all fits", u"word word word", u"word word word", 0, {u"word word word"}},
        {"spaces hang at the break", u"word   word", u"word", 0, {u"word", u"word"}},
        {"spaces past the width hang", u"word word   ", u"word word", 0, {u"word word"}},
        {"leading spaces stay on the first line", u"  word word", u"  word", 0, {u"  word", u"word"}},
        {"a long word is broken where it must", u"aaaaaaaaaa", u"aaaaa", 0, {u"aaaaa", u"aaaaa"}},
        {"a word of many lines", std::u16string(200, u'a'), u"aaaaa", 0, std::vector<std::u16string>(40, u"aaaaa")},
        {"a long word after a short one", u"a bbbbbbbb", u"bbbb", 0, {u"a", u"bbbb", u"bbbb"}},
        {"at least a character a line", u"ab", u"", 1, {u"a", u"b"}},
        {"a pair is never parted", pair + pair, u"", 1, {pair, pair}},
        {"a mark stays with its letter", u"e\u0301e\u0301", u"", 1, {u"e\u0301", u"e\u0301"}},
        {"line ends of every kind", u"one\r\ntwo\rthree\nfour", u"three", 0, {u"one", u"two", u"three", u"four"}},
        {"a line end closes a last empty line", u"one\n", u"one", 0, {u"one", u""}},
        {"two line ends make an empty line", u"one\n\ntwo", u"one", 0, {u"one", u"", u"two"}},
        {"nothing is one empty line", u"", u"", 0, {u""}},
        {"ideographs part anywhere", kanji + kanji + kanji, kanji, 0, {kanji, kanji, kanji}},
        {"closing punctuation stays with what it closes", kanji + u"\u3002" + kanji, kanji, 0,
         {u"\u6F22", u"\u5B57\u3002", kanji}},
        {"latin after ideographs", kanji + u"word", u"word", 0, {kanji, u"word"}},
        {"a shaped script measures as drawn", arabic + u" " + arabic, arabic, 0, {arabic, arabic}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = extent(c.widthOf) + c.more;
        const std::vector<WrappedLine> wrapped = WrapTextLines(dc, c.text, width);
        EXPECT_EQ(WrappedLineTexts(c.text, wrapped), c.lines);
        for (const WrappedLine& line : wrapped) {
            // No line is wider than the width unless it is a single character.
            const std::u16string_view shown = std::u16string_view(c.text).substr(line.start, line.length);
            // The length counts UTF-16 units. A surrogate pair or a letter with its combining mark
            // takes two units and cannot be split, so with a width of 1 such a line is rightly
            // wider than the width. Pieces of up to two units are therefore left out of this
            // check.
            if (shown.size() > 2) {
                EXPECT_LE(extent(shown), width) << ToUtf8(shown);
            }
        }
    }
}

TEST_F(WrappedTextTest, WithoutAWidthOrAFontOnlyLineEndsBreak)
{
    const std::u16string text = u"a long line of words\r\nand another";
    const std::vector<std::u16string> wanted = {u"a long line of words", u"and another"};
    EXPECT_EQ(WrappedLineTexts(text, WrapTextLines(dc, text, -1)), wanted);
    // The width of 10 would break this text after nearly every word, but with no DC there is
    // nothing to measure with, so it has no effect.
    EXPECT_EQ(WrappedLineTexts(text, WrapTextLines(nullptr, text, 10)), wanted);
    const std::vector<WrappedLine> lines = WrapTextLines(dc, text, -1);
    ASSERT_EQ(lines.size(), 2u);
    // The first line has 20 characters, the CR is at 20 and the LF at 21, so the second line
    // starts at 22.
    EXPECT_EQ(lines[1].start, 22u); // past the CR LF
}

} // namespace

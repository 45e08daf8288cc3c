// Values laid out in their field on a fixed-width port: 100 twips a
// character (a surrogate pair is one character), lines 200 twips high.
#include "formatting/values/ValueTextLines.h"

#include "formatting/values/PFFormattedFieldValue.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/foundation/module/TestModule.h"

#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A surface whose measures depend on nothing but the text, so the positions in the tests can be
// worked out by hand. What is drawn is recorded rather than painted, and the record runs on from
// one draw to the next until a test clears it.
class FixedWidthPort : public ValueTextSurface {
public:
    // Counts UTF-16 units but passes over low surrogates, so a pair is counted once, by its high
    // half: "a\U0001F600b" is four units, three characters and 300 twips.
    int32_t textWidth(std::u16string_view text) override
    {
        int32_t characters = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!(text[i] >= 0xDC00 && text[i] <= 0xDFFF))
                ++characters;
        }
        return characters * 100;
    }
    int32_t lineHeight() override { return 200; }
    int32_t averageCharWidth() override { return m_average; }
    // The four numbers passed last are ignored: a text is recorded whole and at its own start,
    // even where it runs past the field.
    void drawText(int32_t x, int32_t y, std::u16string_view text, const int32_t (&)[4]) override
    {
        m_drawn.push_back({x, y, CString(text).ToUtf8()});
    }

    // The defaulted comparison lets a whole vector be compared at once, so the number of draw
    // calls, their order, their places and how the text is split among them all count.
    struct Drawn {
        int32_t x;
        int32_t y;
        std::string text;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> m_drawn;
    // Can be set to 0 to play a font that reports no average width.
    int32_t m_average = 100;
};

// Keeps the texts alone; start indexes and paragraph ends have to be checked on the lines
// themselves.
std::vector<std::string> lineTexts(const std::vector<PFFormattedLine>& lines)
{
    std::vector<std::string> texts;
    for (const PFFormattedLine& line : lines)
        texts.push_back(CString(line.text).ToUtf8());
    return texts;
}

// Besides the lines and the main text this keeps the LineBreaking as it stands after the call,
// because box height, next start index and the truncation mark are handed back through it.
struct Broken {
    std::vector<PFFormattedLine> lines;
    std::u16string mainText;
    LineBreaking breaking;
};

// The breaking comes in by value and a copy of it is changed, so a test can pass the same settings
// again without the results of the call before. The port may be null.
Broken broken(std::u16string_view text, LineBreaking breaking, ValueTextSurface* port)
{
    Broken result;
    result.breaking = breaking;
    BreakIntoLines(text, port, result.breaking, result.lines, result.mainText);
    return result;
}

// A box one line high with room for 500 lines below it (100000 / 200), so width alone breaks the
// lines unless a test lowers one of the limits.
LineBreaking growing(int32_t width)
{
    LineBreaking b;
    b.boxWidth = width;
    b.boxHeight = 200;
    b.canGrow = 1;
    b.spaceLeft = 100000;
    return b;
}

using Lines = std::vector<std::string>;

TEST(ValueTextLines, LineBreaksCountCarriageReturnAndLineFeedOnce)
{
    FixedWidthPort port;
    // The two different characters make one break in either order, while the same character twice
    // makes two breaks with an empty line between them.
    EXPECT_EQ(lineTexts(broken(u"a\r\nb", growing(1000), &port).lines), (Lines{"a", "b"}));
    EXPECT_EQ(lineTexts(broken(u"a\n\rb", growing(1000), &port).lines), (Lines{"a", "b"}));
    EXPECT_EQ(lineTexts(broken(u"a\r\rb", growing(1000), &port).lines), (Lines{"a", "", "b"}));
    EXPECT_EQ(lineTexts(broken(u"a\n\nb", growing(1000), &port).lines), (Lines{"a", "", "b"}));
    const Broken result = broken(u"a\r\nb", growing(1000), &port);
    // Start indexes count in the source text with its break characters: "a" is 0, the carriage
    // return 1, the line feed 2 and "b" 3.
    EXPECT_EQ(result.lines[1].startIndex, 3);
    EXPECT_EQ(result.lines[0].endsParagraph, 1);
    // The box has grown from one line to two, 2 x 200.
    EXPECT_EQ(result.breaking.boxHeight, 400);
}

TEST(ValueTextLines, WordsWrapAndLongWordsAreCut)
{
    FixedWidthPort port;
    // Five characters a line.
    const Broken words = broken(u"one two three", growing(500), &port);
    // "one two" would need 700 twips of the 500 there are, and "two three" 900, so each word gets
    // a line of its own.
    EXPECT_EQ(lineTexts(words.lines), (Lines{"one", "two", "three"}));
    // A wrap does not end the paragraph; the end of the text does.
    EXPECT_EQ(words.lines[0].endsParagraph, 0);
    EXPECT_EQ(words.lines[2].endsParagraph, 1);
    EXPECT_EQ(words.breaking.boxHeight, 600);
    // Twelve characters without a blank are cut by width alone, into five, five and two.
    EXPECT_EQ(lineTexts(broken(u"abcdefghijkl", growing(500), &port).lines), (Lines{"abcde", "fghij", "kl"}));
    // At least one character a line, however narrow.
    EXPECT_EQ(lineTexts(broken(u"abc", growing(50), &port).lines), (Lines{"a", "b", "c"}));
}

TEST(ValueTextLines, LeadingBlanksGoOnlyAfterAWrap)
{
    FixedWidthPort port;
    // The two blanks that open the text stay and count toward the width. "cdefg" takes exactly 500
    // and still fits, and the three blanks at the wrap after it are dropped.
    EXPECT_EQ(lineTexts(broken(u"  ab cdefg   hi", growing(500), &port).lines), (Lines{"  ab", "cdefg", "hi"}));
    // A break written in the text is no wrap, so the blanks behind it stay as an indent.
    EXPECT_EQ(lineTexts(broken(u"ab\n  cd", growing(500), &port).lines), (Lines{"ab", "  cd"}));
    // Tabs are spaces.
    EXPECT_EQ(lineTexts(broken(u"a\tb", growing(500), &port).lines), (Lines{"a b"}));
}

TEST(ValueTextLines, NoSurrogatePairIsSplit)
{
    FixedWidthPort port;
    // Six characters, two of them outside the basic plane.
    const std::u16string text = u"ab\U0001F600cd\U0001F601";
    // The text is eight units long. A width of 300 takes three characters, which are four units
    // here, so a cut made by counting units would fall inside the first pair.
    const Broken result = broken(text, growing(300), &port);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0].text, u"ab\U0001F600");
    EXPECT_EQ(result.lines[1].text, u"cd\U0001F601");
    // Even one character wide.
    const Broken narrow = broken(u"\U0001F600\U0001F601", growing(50), &port);
    ASSERT_EQ(narrow.lines.size(), 2u);
    EXPECT_EQ(narrow.lines[0].text, u"\U0001F600");
    // At 150 the emoji, lying from 100 to 200, is half visible and is kept with both its units;
    // "b" starts at 200 and goes.
    EXPECT_EQ(TruncateToWidth(u"a\U0001F600b", port, 150), u"a\U0001F600");
}

TEST(ValueTextLines, AFieldThatCannotGrowShowsItsFirstLine)
{
    FixedWidthPort port;
    // The first line is 17 characters, 1700 twips in a box of 300. Since the box cannot grow it is
    // not wrapped, and only the written line feed ends it.
    LineBreaking b = growing(300);
    b.canGrow = 0;
    b.boxHeight = 300;
    const Broken result = broken(u"a long first line\nsecond", b, &port);
    EXPECT_EQ(lineTexts(result.lines), (Lines{"a long first line"}));
    // Without a box or a port the text stays whole.
    LineBreaking empty;
    // A default LineBreaking has no box to break for, so the text lands in mainText with its line
    // feed still inside.
    EXPECT_EQ(CString(broken(u"whole\ntext", empty, &port).mainText).ToUtf8(), "whole\ntext");
    // The box is there this time, but without a port nothing can be measured, and the result is
    // again the main text.
    EXPECT_EQ(CString(broken(u"whole", growing(300), nullptr).mainText).ToUtf8(), "whole");
}

TEST(ValueTextLines, TheLineLimitCountsLinesOfEarlierPages)
{
    FixedWidthPort port;
    // One character a line, so each letter of the text stands for one line.
    LineBreaking b = growing(100);
    b.maxLines = 3;
    b.firstLineNumber = 2;
    // Two lines are already used up on earlier pages, which leaves one of the three.
    EXPECT_EQ(lineTexts(broken(u"a b c d", b, &port).lines), (Lines{"a"}));
    b.firstLineNumber = 0;
    const Broken three = broken(u"a b c d", b, &port);
    EXPECT_EQ(lineTexts(three.lines), (Lines{"a", "b", "c"}));
    // The rest starts after the last token placed, "c".
    EXPECT_EQ(three.breaking.startCharIndex, 5);
}

TEST(ValueTextLines, LinesStopWhereTheSpaceLeftEnds)
{
    FixedWidthPort port;
    LineBreaking b = growing(100);
    // Room for two lines of 200, where the text needs four.
    b.spaceLeft = 400;
    const Broken result = broken(u"a b c d", b, &port);
    // Three lines come back, not two: the one from 400 to 600, past the space left, is still in
    // the list, and "d" is not. The mark, rather than the number of lines, tells that text is left
    // over.
    EXPECT_EQ(result.breaking.linesTruncated, 1);
    EXPECT_EQ(result.lines.size(), 3u);
}

TEST(ValueTextLines, TruncationKeepsAPartlyVisibleCharacter)
{
    FixedWidthPort port;
    // At 300 the cut falls exactly between "c" and "d", so no further character is kept; at 350 it
    // runs through "d", which stays whole.
    EXPECT_EQ(CString(TruncateToWidth(u"abcdef", port, 300)).ToUtf8(), "abc");
    EXPECT_EQ(CString(TruncateToWidth(u"abcdef", port, 350)).ToUtf8(), "abcd");
    EXPECT_EQ(CString(TruncateToWidth(u"ab", port, 350)).ToUtf8(), "ab");
}

TEST(ValueTextLines, JustifiedLinesStretchToTheRightIndentButTheLast)
{
    FixedWidthPort port;
    // The second line starts at 9, behind the eight characters of the first and the blank where it
    // wrapped. Its last flag is the one that differs, and that line is left unstretched.
    const std::vector<PFFormattedLine> lines = {MakeFormattedLine(u"ab cd ef", 0, false, false),
                                                MakeFormattedLine(u"gh ij", 9, false, true)};
    ValueTextLayout layout;
    // The layout holds a pointer, so the vector has to outlive the draw call.
    layout.lines = &lines;
    layout.alignment = 4;
    const int32_t rect[4] = {1000, 0, 2000, 400};
    int32_t drawn[4] = {};
    DrawValueText(layout, port, rect, drawn);
    // Eight characters in ten: two gaps share 200 twips.
    const std::vector<FixedWidthPort::Drawn> expected = {
        {1000, 0, "ab"}, {1400, 0, "cd"}, {1800, 0, "ef"}, {1000, 200, "gh ij"}};
    // Each gap is its own blank of 100 plus half of the 200 to spare: "ab" ends at 1200, "cd" runs
    // from 1400 to 1600, and "ef" from 1800 to the edge at 2000. A stretched line is drawn word by
    // word, the unstretched one in a single call.
    EXPECT_EQ(port.m_drawn, expected);
}

TEST(ValueTextLines, LinesOfOtherAlignmentsAndTheCharacterLimit)
{
    FixedWidthPort port;
    const std::vector<PFFormattedLine> lines = {MakeFormattedLine(u"abcd", 0, true, true)};
    ValueTextLayout layout;
    layout.lines = &lines;
    layout.rightIndent = 100;
    const int32_t rect[4] = {0, 0, 1000, 200};
    int32_t drawn[4] = {};
    layout.alignment = 3;
    DrawValueText(layout, port, rect, drawn);
    layout.alignment = 2;
    DrawValueText(layout, port, rect, drawn);
    // Alignment 3 ends the text at the right indent: 1000 - 100 - 400 = 500. Alignment 2 centers
    // it in the full width, (1000 - 400) / 2 = 300, so the right indent does not move it.
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{500, 0, "abcd"}, {300, 0, "abcd"}}));
    // At most twice the width in average characters: 2 x 150 / 100.
    port.m_drawn.clear();
    const int32_t narrow[4] = {0, 0, 150, 200};
    layout.alignment = 1;
    DrawValueText(layout, port, narrow, drawn);
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{0, 0, "abc"}}));
    // A font without an average width sets no limit.
    port.m_drawn.clear();
    port.m_average = 0;
    DrawValueText(layout, port, narrow, drawn);
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{0, 0, "abcd"}}));
}

// Fills the fixed leading parts and the main text; the other parts keep their defaults. The
// reserve is the room held for the symbol and sign, the text is what gets drawn in that room.
NumberTextParts numberParts(const char16_t* fixedLeadingReserve, const char16_t* fixedLeading, uint16_t outside,
                            const char16_t* main)
{
    NumberTextParts parts;
    parts.fixedLeadingReserve = fixedLeadingReserve;
    parts.fixedLeadingText = fixedLeading;
    parts.fixedLeadingOutsideSign = outside;
    parts.mainText = main;
    return parts;
}

TEST(ValueTextLines, AFixedSymbolStandsInItsReserve)
{
    FixedWidthPort port;
    // "-$" reserved; a positive value's "$" stands right in the reserve.
    const NumberTextParts parts = numberParts(u"-$", u"$", 0, u"5.00");
    ValueTextLayout layout;
    layout.parts = &parts;
    layout.alignment = 3;
    const int32_t rect[4] = {0, 0, 1000, 200};
    int32_t drawn[4] = {};
    DrawValueText(layout, port, rect, drawn);
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{100, 0, "$"}, {600, 0, "5.00"}}));
    // Outside the sign, the symbol starts at the edge.
    port.m_drawn.clear();
    // With the symbol outside the sign the room for "-" lies behind it, so "$" goes to 0. The
    // digits do not move, which keeps positive and negative values in line.
    const NumberTextParts outside = numberParts(u"$-", u"$", 1, u"5.00");
    layout.parts = &outside;
    DrawValueText(layout, port, rect, drawn);
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{0, 0, "$"}, {600, 0, "5.00"}}));
}

TEST(ValueTextLines, FloatingPartsAndTheDrawnBounds)
{
    FixedWidthPort port;
    NumberTextParts parts;
    parts.floatingLeadingReserve = u"(";
    parts.floatingLeadingText = u"(";
    parts.mainText = u"12";
    parts.floatingTrailingReserve = u")";
    parts.floatingTrailingText = u")";
    ValueTextLayout layout;
    layout.parts = &parts;
    const int32_t rect[4] = {0, 0, 1000, 200};
    int32_t drawn[4] = {};
    layout.alignment = 1;
    DrawValueText(layout, port, rect, drawn);
    // The floating parts stick to the digits: "(" ends where "12" begins, and ")" follows
    // directly. The right bound is the end of ")", 300 + 100.
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{0, 0, "("}, {100, 0, "12"}, {300, 0, ")"}}));
    EXPECT_EQ(drawn[2], 400);
    port.m_drawn.clear();
    layout.alignment = 2;
    DrawValueText(layout, port, rect, drawn);
    // Centering treats the parts as one block of 400 twips, (1000 - 400) / 2 = 300, and the bounds
    // are those of the block, 300 to 700.
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{300, 0, "("}, {400, 0, "12"}, {600, 0, ")"}}));
    EXPECT_EQ(drawn[0], 300);
    EXPECT_EQ(drawn[2], 700);
    port.m_drawn.clear();
    layout.alignment = 3;
    // The last argument turns drawing off while the bounds are still worked out: 1000 - 400 = 600.
    DrawValueText(layout, port, rect, drawn, false);
    EXPECT_TRUE(port.m_drawn.empty());
    EXPECT_EQ(drawn[0], 600);
}

TEST(ValueTextLines, ANumberThatMayNotBeClippedOverflowsAsHashes)
{
    FixedWidthPort port;
    // Seven digits need 700 twips and the field has 500.
    const NumberTextParts parts = numberParts(u"", u"", 1, u"1234567");
    ValueTextLayout layout;
    layout.parts = &parts;
    layout.alignment = 3;
    layout.allowFieldClipping = 0;
    const int32_t rect[4] = {0, 0, 500, 200};
    int32_t drawn[4] = {};
    DrawValueText(layout, port, rect, drawn);
    ASSERT_EQ(port.m_drawn.size(), 1u);
    // Five hashes would fill the field, but at least forty are drawn.
    EXPECT_EQ(port.m_drawn[0].text, std::string(40, '#'));
    // With clipping allowed the digits are drawn and cut at the edge.
    port.m_drawn.clear();
    layout.allowFieldClipping = 1;
    DrawValueText(layout, port, rect, drawn);
    // Right alignment holds even when the text is too wide: 500 - 700 = -200, so the leading
    // digits are the ones lost at the field's left edge.
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{-200, 0, "1234567"}}));
    // A wide room gets more than forty.
    port.m_drawn.clear();
    layout.allowFieldClipping = 0;
    const NumberTextParts wide = numberParts(u"", u"", 1, std::u16string(60, u'9').c_str());
    layout.parts = &wide;
    const int32_t wideRect[4] = {0, 0, 5000, 200};
    DrawValueText(layout, port, wideRect, drawn);
    ASSERT_EQ(port.m_drawn.size(), 1u);
    // Sixty digits need 6000 twips of 5000, and the room itself holds 5000 / 100 = 50 hashes,
    // which is above the least number of forty.
    EXPECT_EQ(port.m_drawn[0].text, std::string(50, '#'));
}

TEST(ValueTextLines, FindingText)
{
    uint32_t position = 0;
    // The position goes in as the place to start and comes out as the place found. The no-break
    // space is one unit, so "234" is at 2; with the last argument false, "T" matches "t".
    EXPECT_TRUE(FindValueText(u"1\u00A0234 total", u"234 T", position, false));
    EXPECT_EQ(position, 2u);
    position = 0;
    EXPECT_FALSE(FindValueText(u"1 234 total", u"TOTAL", position, true));
    position = 8;
    // "total" starts at 6, before the start position 8, and the search does not turn back to the
    // beginning.
    EXPECT_FALSE(FindValueText(u"1 234 total", u"total", position, false));
    position = 3;
    // The last "abc" matches up to the end of the text, where "d" would have to follow; a partial
    // match there is no match.
    EXPECT_FALSE(FindValueText(u"abc abc", u"abcd", position, false));
}

TEST(ValueTextLines, AFormattedStringIsBrokenByItsStringFormat)
{
    TestModule module;
    FixedWidthPort port;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    format.getStringFormat().setLeftIndent(100);
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    LineBreaking breaking = growing(500);
    const char16_t text[] = u"one two three";
    ASSERT_EQ(value.format(11, 1, 1, text, format, 1, &port, breaking), 0u);
    // The following lines start at the left indent: four characters each.
    EXPECT_EQ(lineTexts(value.getLines()), (Lines{"one", "two", "thre", "e"}));
    // The lines are joined without the blanks at which they were wrapped, so this is not the
    // source text again.
    EXPECT_EQ(value.getText().ToUtf8(), "onetwothree");
    EXPECT_EQ(value.getFirstLineText().ToUtf8(), "one");
    EXPECT_EQ(breaking.boxHeight, 800);
    const int32_t rect[4] = {0, 0, 500, 800};
    int32_t drawn[4] = {};
    value.draw(port, rect, drawn);
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{
                                {0, 0, "one"}, {100, 200, "two"}, {100, 400, "thre"}, {100, 600, "e"}}));
    // Cuts the stored lines themselves, so the text read afterwards is shorter too.
    value.truncateLines(1);
    EXPECT_EQ(value.getText().ToUtf8(), "one");
    // Nothing is drawn without a value.
    port.m_drawn.clear();
    value.setHasValue(0);
    value.draw(port, rect, drawn);
    EXPECT_TRUE(port.m_drawn.empty());
    // A number grows its box to a line.
    LineBreaking box = growing(500);
    // A quarter of a line high, so that the growth to 200 can be seen.
    box.boxHeight = 50;
    const double number = 100;
    ASSERT_EQ(value.format(6, 0, 1, &number, format, 1, &port, box), 0u);
    EXPECT_EQ(box.boxHeight, 200);
    // The same object held string lines before; formatting a number must not leave them behind.
    EXPECT_TRUE(value.getLines().empty());
}

// A surface whose font cannot be selected.
class FontlessPort : public FixedWidthPort {
public:
    // Measuring and recording still work through the base class, so an empty record shows that the
    // value itself stopped and not the surface.
    bool prepare() override { return false; }
};

TEST(ValueTextLines, AFontThatCannotBeSelectedStopsTheValue)
{
    TestModule module;
    FontlessPort port;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    LineBreaking breaking = growing(500);
    const char16_t text[] = u"text";
    // A string has to be measured to be broken into lines, so the missing font already fails the
    // formatting, with an error code.
    EXPECT_EQ(value.format(11, 1, 1, text, format, 1, &port, breaking), 30017u);
    // Numbers are made without the font.
    const double number = 100;
    // A number is formatted without measuring and succeeds on the same port; the font is first
    // missed in draw, which then draws nothing.
    ASSERT_EQ(value.format(6, 1, 1, &number, format, 1, &port, breaking), 0u);
    const int32_t rect[4] = {0, 0, 500, 200};
    int32_t drawn[4] = {};
    value.draw(port, rect, drawn);
    EXPECT_TRUE(port.m_drawn.empty());
}

TEST(ValueTextLines, MeasuringGivesTheDrawnBoundsWithoutDrawing)
{
    TestModule module;
    FixedWidthPort port;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    LineBreaking breaking = growing(500);
    const char16_t text[] = u"one two three";
    ASSERT_EQ(value.format(11, 1, 1, text, format, 1, &port, breaking), 0u);
    const int32_t rect[4] = {0, 100, 500, 300};
    int32_t bounds[4] = {};
    value.measure(port, rect, bounds, false, true);
    // The bottom bound follows the three lines from the top at 100 to 700, past the field's own
    // bottom at 300.
    EXPECT_EQ(bounds[3], 100 + 3 * 200);
    EXPECT_TRUE(port.m_drawn.empty());
    const double number = 12345;
    ASSERT_EQ(value.format(6, 3, 0, &number, format, 1, &port, breaking), 0u);
    value.measure(port, rect, bounds, true, true);
    // "123.45" right-aligned in 500: from 600 - 600 = -100, so the left stays.
    EXPECT_EQ(bounds[0], 0);
    // One line of 200 below the top at 100.
    EXPECT_EQ(bounds[3], 300);
    // "1.00" with the reserve of a negative sign before it.
    const double small = 100;
    ASSERT_EQ(value.format(6, 3, 0, &small, format, 1, &port, breaking), 0u);
    value.measure(port, rect, bounds, true, false);
    // The digits take 400 and the reserved sign another 100, which fills the field from 0 to 500.
    EXPECT_EQ(bounds[0], 0);
    format.getNumericFormat().setNegativeType(0);
    // The reserve is made while formatting, so the value has to be formatted again after the
    // negative type is changed. Without a reserve the left bound is 500 - 400 = 100.
    ASSERT_EQ(value.format(6, 3, 0, &small, format, 1, &port, breaking), 0u);
    value.measure(port, rect, bounds, true, false);
    EXPECT_EQ(bounds[0], 100);
    EXPECT_EQ(bounds[2], 500);
    EXPECT_EQ(bounds[3], 300);
}

TEST(ValueTextLines, TurnedTextRunsUpOrDownTheField)
{
    FixedWidthPort port;
    NumberTextParts parts;
    parts.mainText = u"12";
    ValueTextLayout layout;
    layout.parts = &parts;
    layout.alignment = 1;
    // A field 200 wide and 2000 high: turned, 2000 across and 200 down.
    const int32_t rect[4] = {1000, 0, 1200, 2000};
    int32_t drawn[4] = {};
    layout.rotation = 90;
    DrawValueText(layout, port, rect, drawn);
    // Up from the left-bottom corner: "12" ends 200 above it.
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{1000, 2000, "12"}}));
    // The 200 twips of text run along the height, from 2000 up to 1800, while the line height of
    // 200 covers the field's width from 1000 to 1200.
    EXPECT_EQ(drawn[0], 1000);
    EXPECT_EQ(drawn[1], 1800);
    EXPECT_EQ(drawn[2], 1200);
    EXPECT_EQ(drawn[3], 2000);
    port.m_drawn.clear();
    layout.rotation = 270;
    DrawValueText(layout, port, rect, drawn);
    // Down from the right-top corner.
    EXPECT_EQ(port.m_drawn, (std::vector<FixedWidthPort::Drawn>{{1200, 0, "12"}}));
    // Turned the other way the text starts at the top, and its 200 twips reach down to 200.
    EXPECT_EQ(drawn[1], 0);
    EXPECT_EQ(drawn[3], 200);
}

} // namespace

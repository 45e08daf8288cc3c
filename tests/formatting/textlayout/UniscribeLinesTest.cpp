// Lines: the break search, hanging white space, clusters, character wrap,
// tab stops, line heights and the layout's queries.
#include "formatting/textlayout/RDUniscribeRenderer.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/formatting/textlayout/TextLayoutTestSupport.h"

using namespace layouttest;

namespace {

// Fixture for the tests that add paragraphs, lay them out once and look at the lines, runs and tab
// units that result. Where an expected width depends on the font it is measured with widthOf() on
// the same text, so font metrics need not be written into the tests.
class LayoutLines : public LayoutTest {};

// The text is twenty clusters of two code units each, an e and a combining acute accent, with no
// space anywhere. The break search finds no ordinary chance and has to cut between clusters by
// width alone.
TEST_F(LayoutLines, WithoutABreakChanceTheCutFallsOnAClusterStart)
{
    std::u16string text;
    for (int i = 0; i < 20; ++i)
        text += u"e\u0301";
    paragraph(text);
    // Room for three clusters plus 20 units of slack, so twenty clusters need several lines.
    const int32_t width = widthOf(u"e\u0301e\u0301e\u0301") + 20;
    RDUniscribeTextLayout& layout = layOut(width);
    std::vector<std::u16string> lines = lineTexts(layout, 0);
    ASSERT_GT(lines.size(), 2u);
    // Joining the lines again shows that no cut loses or repeats text.
    std::u16string joined;
    for (const std::u16string& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), u'\u0301') << "a line never starts inside a cluster";
        // With two code units to a cluster, an odd length would mean that the line also ends
        // inside one.
        EXPECT_EQ(line.size() % 2, 0u);
        joined += line;
    }
    EXPECT_EQ(joined, text);
    // The last line is left out of the width check. Writing i + 1 < size() keeps the unsigned
    // arithmetic from wrapping, which size() - 1 would do for an empty list.
    for (size_t i = 0; i + 1 < layout.paragraphs[0]->lines.size(); ++i)
        EXPECT_LE(layout.paragraphs[0]->lines[i]->width, width);
}

// At a width of 10 not even one W fits. Each line must still take one cluster, because a search
// that accepted only fitting text would never get past the first letter.
TEST_F(LayoutLines, AClusterWiderThanTheLineStillFormsALine)
{
    paragraph(u"WWW");
    std::vector<std::u16string> lines = lineTexts(layOut(10), 0);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"W", u"W", u"W"}));
}

// The width ends inside the second word, after "wo", so the cut goes back to the chance after the
// space. The space stays in the first line's text but does not count towards its width.
TEST_F(LayoutLines, ASpaceHangsPastTheWidth)
{
    paragraph(u"hello world");
    const int32_t width = widthOf(u"hello wo");
    RDUniscribeTextLayout& layout = layOut(width);
    EXPECT_EQ(lineTexts(layout, 0), (std::vector<std::u16string>{u"hello ", u"world"}));
    const RDUniscribeLineInfo& first = *layout.paragraphs[0]->lines[0];
    EXPECT_EQ(first.width, widthOf(u"hello")) << "the hanging space is not counted";
    // The tab unit keeps both measures: fullWidth includes the hanging space, visibleWidth stops
    // at the last visible character.
    EXPECT_GT(first.tabUnits[0]->fullWidth, first.tabUnits[0]->visibleWidth);
}

// Passing true to layOut() turns on character wrap. A line then breaks after the character that
// crosses the width, not before it: with room for "abcd" and two units more, the "e" still belongs
// to the first line, which becomes wider than the width.
TEST_F(LayoutLines, CharacterWrapKeepsTheOverflowingCharacter)
{
    paragraph(u"abcdefghijkl");
    const int32_t width = widthOf(u"abcd") + 2;
    RDUniscribeTextLayout& layout = layOut(width, true);
    std::vector<std::u16string> lines = lineTexts(layout, 0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"abcde");
    EXPECT_GT(layout.paragraphs[0]->lines[0]->width, width);
}

// U+10400 takes two UTF-16 code units, 0xD801 and 0xDC00, so the twelve characters are 24 units. A
// wrap that counted units instead of characters could cut between the two halves.
TEST_F(LayoutLines, CharacterWrapNeverSplitsASurrogatePair)
{
    std::u16string text;
    for (int i = 0; i < 12; ++i)
        text += u"\U00010400";
    paragraph(text);
    RDUniscribeTextLayout& layout = layOut(200, true);
    std::vector<std::u16string> lines = lineTexts(layout, 0);
    ASSERT_GT(lines.size(), 1u);
    std::u16string joined;
    for (const std::u16string& line : lines) {
        // This has to be a fatal check, since front() and back() are undefined on an empty string.
        ASSERT_FALSE(line.empty());
        EXPECT_FALSE(line.front() >= 0xDC00 && line.front() <= 0xDFFF) << "no line starts with a low surrogate";
        EXPECT_FALSE(line.back() >= 0xD800 && line.back() <= 0xDBFF) << "no line ends with a high surrogate";
        joined += line;
    }
    EXPECT_EQ(joined, text);
}

// The first default stop is at 360 and the line is only 300 wide, so the tab has nowhere to go. It
// takes the first line by itself without forming a tab unit, and the text moves on to the second
// line.
TEST_F(LayoutLines, AnUnreachableTabAtTheLineStartIsDropped)
{
    paragraph(u"\tabc");
    RDUniscribeTextLayout& layout = layOut(300);
    const RDUniscribeParagraphLayout& p = *layout.paragraphs[0];
    ASSERT_GE(p.lines.size(), 2u);
    // firstRun and lastRun are both inclusive, so 0 and 0 mean exactly one run.
    EXPECT_EQ(p.lines[0]->firstRun, 0);
    EXPECT_EQ(p.lines[0]->lastRun, 0) << "the tab alone";
    EXPECT_TRUE(p.lines[0]->tabUnits.empty());
    // Run numbers on a line index the paragraph's run list and do not start again at zero for each
    // line.
    EXPECT_TRUE(p.runs[p.lines[1]->firstRun]->isText()) << "the next line starts with the text";
}

// One default-stop case: an indent and a text that together set the pen, and the stop the tab must
// reach from there.
struct StopCase {
    const char* name;
    int32_t leftIndent;
    std::u16string before; // text before the tab
    // Measured from the same origin as the indent, not from the indent itself: an indent of 300
    // leads to 360, only 60 further on.
    int32_t expectedAnchor;
};

class DefaultStops : public LayoutTest, public ::testing::WithParamInterface<StopCase> {};

// No tab stops are inserted in the paragraph, so the default ones apply. The "x" after the tab
// gives the unit behind the tab some text to place.
TEST_P(DefaultStops, AdvanceToTheNextMultipleOf360)
{
    const StopCase& c = GetParam();
    RDParagraph& p = paragraph(c.before + u"\tx");
    p.setLeftIndent(c.leftIndent);
    // Wide enough to keep the paragraph on one line, so wrapping cannot affect the stops.
    RDUniscribeTextLayout& layout = layOut(14400);
    const RDUniscribeLineInfo& line = *layout.paragraphs[0]->lines[0];
    ASSERT_FALSE(line.tabUnits.empty());
    // The last unit is the one behind the tab, whether or not there is text before the tab.
    const RDUniscribeTabUnitInfo& unit = *line.tabUnits.back();
    EXPECT_EQ(unit.alignment, RDUniscribeTabUnitInfo::ModeLeft);
    EXPECT_EQ(unit.anchor, c.expectedAnchor);
}

// The stop must lie strictly beyond the pen. From 300 the next multiple is 360, but a pen exactly
// at 360 goes on to 720, otherwise the tab would have no width.
INSTANTIATE_TEST_SUITE_P(Tabs, DefaultStops,
                         ::testing::Values(StopCase{"FromTheStart", 0, u"", 360},
                                           StopCase{"ExactlyOnAStopMovesOn", 360, u"", 720},
                                           StopCase{"AfterText", 0, u"ab", 360},
                                           StopCase{"FromAnIndent", 300, u"", 360}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A right tab ends its text at the stop, which works only if the text fits between the pen and the
// stop. Twenty m's do not fit before 500, so that unit becomes a left one starting at the pen,
// while "ab" fits easily before 3000.
TEST_F(LayoutLines, RightTabFallsBackToLeftWhenTheTextIsWider)
{
    RDParagraph& wide = paragraph(u"\tmmmmmmmmmmmmmmmmmmmm");
    ASSERT_TRUE(wide.insertTabStop(RDParagraph::AlignRight, 500));
    RDParagraph& fits = paragraph(u"\tab");
    ASSERT_TRUE(fits.insertTabStop(RDParagraph::AlignRight, 3000));
    RDUniscribeTextLayout& layout = layOut(14400);
    const RDUniscribeTabUnitInfo& fallback = *layout.paragraphs[0]->lines[0]->tabUnits.back();
    EXPECT_EQ(fallback.alignment, RDUniscribeTabUnitInfo::ModeLeft);
    EXPECT_EQ(fallback.anchor, 0) << "placed at the pen";
    const RDUniscribeTabUnitInfo& right = *layout.paragraphs[1]->lines[0]->tabUnits.back();
    EXPECT_EQ(right.alignment, RDUniscribeTabUnitInfo::ModeRight);
    EXPECT_EQ(right.anchor, 3000);
    EXPECT_EQ(layout.paragraphs[1]->lines[0]->width, 3000) << "the text ends at the stop";
}

// A decimal tab shifts its text so that the part before the point ends at the stop; here the
// number starts at 4000 minus the width of "1,234". Text without a number counts entirely as the
// part before the point, so it behaves like a right tab.
TEST_F(LayoutLines, DecimalTabPutsThePointUnderTheStop)
{
    RDParagraph& number = paragraph(u"\t1,234.50");
    // The alignment value 5 is the one laid out as ModeDecimal, as the checks below show.
    ASSERT_TRUE(number.insertTabStop(5, 4000));
    RDParagraph& letters = paragraph(u"\tabc");
    ASSERT_TRUE(letters.insertTabStop(5, 4000));
    RDUniscribeTextLayout& layout = layOut(14400);
    const RDUniscribeTabUnitInfo& unit = *layout.paragraphs[0]->lines[0]->tabUnits.back();
    EXPECT_EQ(unit.alignment, RDUniscribeTabUnitInfo::ModeDecimal);
    EXPECT_EQ(unit.anchor, 4000);
    // Counted within the unit, not the paragraph, whose run 0 is the tab itself.
    EXPECT_EQ(unit.decimalRun, 0);
    // The offset is the index of the point: "1,234" fills 0 to 4, the thousands comma included.
    EXPECT_EQ(unit.decimalOffset, 5) << "after 1,234";
    EXPECT_EQ(unit.widthBeforeDecimal, widthOf(u"1,234"));
    const RDUniscribeTabUnitInfo& plain = *layout.paragraphs[1]->lines[0]->tabUnits.back();
    EXPECT_EQ(plain.alignment, RDUniscribeTabUnitInfo::ModeDecimal);
    EXPECT_EQ(plain.widthBeforeDecimal, plain.visibleWidth) << "no number: the point is at the end";
    EXPECT_EQ(layout.paragraphs[1]->lines[0]->width, 4000) << "the segment ends at the stop";
}

// Input and result for lineHeightOf(): a spacing rule with its value, and the ascent and descent
// of a line.
struct HeightCase {
    const char* name;
    int32_t kind;
    // The kind decides how this is read. For MultipleSpacing it is a factor with 16 fraction bits,
    // so 0x10000 is 1 and 0x18000 is 1.5; for ExactSpacing it is the line height itself.
    uint32_t spacing;
    int32_t ascent;
    int32_t descent;
    int32_t height;
};

// A plain parameterised fixture is enough, because lineHeightOf() works on numbers and needs
// neither a font nor a layout.
class LineHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(LineHeights, FollowTheParagraphsSpacing)
{
    const HeightCase& c = GetParam();
    RDParagraph paragraph;
    paragraph.setLineSpacing(c.spacing, c.kind);
    EXPECT_EQ(uniscribe::lineHeightOf(paragraph, c.ascent, c.descent), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Spacing, LineHeights,
    ::testing::Values(HeightCase{"OneAndAHalf", RDParagraph::MultipleSpacing, 0x18000, 180, 60, 360},
                      HeightCase{"OneAndAHalfTruncates", RDParagraph::MultipleSpacing, 0x18000, 181, 60, 361},
                      HeightCase{"Single", RDParagraph::MultipleSpacing, 0x10000, 181, 60, 241},
                      HeightCase{"Double", RDParagraph::MultipleSpacing, 0x20000, 100, 20, 240},
                      HeightCase{"Exact", RDParagraph::ExactSpacing, 240, 400, 100, 240}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

// The first paragraph uses a much larger font, yet its lines keep the exact 240, so the font must
// not push the following lines down.
TEST_F(LayoutLines, ExactSpacingStacksLinesOfThatHeightAcrossParagraphs)
{
    LogicalFont* big = font(u"DejaVu Sans", 480);
    paragraph(std::vector<Piece>{{u"one two three", big, 0}}).setLineSpacing(240, RDParagraph::ExactSpacing);
    paragraph(u"four").setLineSpacing(240, RDParagraph::ExactSpacing);
    RDUniscribeTextLayout& layout = layOut(widthOf(u"mmmmm"));
    // This is never reset between paragraphs: a line's top counts from the start of the whole
    // layout, not of its paragraph.
    int32_t top = 0;
    for (const auto& p : layout.paragraphs)
        for (const auto& line : p->lines) {
            EXPECT_EQ(line->height, 240);
            EXPECT_EQ(line->top, top);
            top += 240;
        }
    // Two lines would give exactly 480, so more than that proves that the first paragraph wrapped
    // and stacking was tested inside a paragraph as well.
    EXPECT_GT(top, 480);
}

// Five paragraphs of one line each, 240 twips high.
class LayoutQueries : public LayoutTest {
protected:
    // Exact spacing makes the total 1200 whatever the font, and the large width keeps each
    // paragraph on one line, so line n is also paragraph n.
    RDUniscribeTextLayout& fiveLines()
    {
        for (int i = 0; i < 5; ++i)
            paragraph(u"line").setLineSpacing(240, RDParagraph::ExactSpacing);
        return layOut(14400);
    }
};

// One call of fitLines() on the five lines: the height on offer, how to count, and the three
// results.
struct FitCase {
    const char* name;
    int32_t height;
    // By the cases below, 0 also counts a last line that fits only in part, 1 counts whole lines
    // only, and 2 takes all lines whatever the height.
    int32_t mode;
    uint32_t start;
    // 0 sets no limit; 3 stops after three lines even if more would fit.
    int32_t endLineNumber;
    int32_t count;
    // Never more than the height on offer in modes 0 and 1: two lines counted in 312 use 312, not
    // 480, and a line placed in too little room uses 0.
    int32_t used;
    // Not the same as a count of one: in mode 1 a height of 312 also gives one line, but the flag
    // stays false.
    bool single;
};

class FitLines : public LayoutQueries, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitLines, CountTheLinesThatFit)
{
    const FitCase& c = GetParam();
    RDUniscribeTextLayout& layout = fiveLines();
    // The start values of -1 cannot pass for results, so an output that is not written fails the
    // checks.
    int32_t count = -1;
    int32_t used = -1;
    bool single = false;
    layout.fitLines(c.height, c.mode, c.start, c.endLineNumber, count, used, single);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(single, c.single);
}

// With lines of 240, a height of 312 leaves 72 after the first line, 0.3 of a line, and mode 0
// counts the second. A height of 288 leaves 48, 0.2 of a line, which is not enough. At least one
// line is placed even in a height of 100.
INSTANTIATE_TEST_SUITE_P(
    Heights, FitLines,
    ::testing::Values(FitCase{"OnePointThreeLinesCountTwo", 312, 0, 0, 0, 2, 312, false},
                      FitCase{"OnePointTwoLinesCountOne", 288, 0, 0, 0, 1, 240, true},
                      FitCase{"WholeLinesOnly", 312, 1, 0, 0, 1, 240, false},
                      FitCase{"NotEvenOneStillPlacesOne", 100, 0, 0, 0, 1, 0, true},
                      FitCase{"AllFit", 5000, 0, 0, 0, 5, 1200, false},
                      FitCase{"ModeTwoTakesAll", 100, 2, 0, 0, 5, 1200, false},
                      FitCase{"UpToAnEndLine", 5000, 0, 0, 3, 3, 720, false},
                      FitCase{"FromALaterParagraph", 500, 1, 2, 0, 2, 480, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutQueries, PositionsAndLineNumbersMapBothWays)
{
    RDUniscribeTextLayout& layout = fiveLines();
    EXPECT_EQ(layout.getTotalLineCount(), 5);
    for (int32_t n = 0; n < 5; ++n) {
        uint32_t position = 0;
        ASSERT_EQ(layout.lineNumberToPosition(n, position), 0u);
        EXPECT_EQ(position, MakeTextPosition(static_cast<uint32_t>(n), 0));
        int32_t back = -1;
        ASSERT_EQ(layout.positionToLineNumber(position, back), 0u);
        EXPECT_EQ(back, n);
        // false asks for the top of the line and true for its bottom: for n = 2 these are 480 and
        // 720.
        EXPECT_EQ(layout.getLineOffset(position, false), 240 * n);
        EXPECT_EQ(layout.getLineOffset(position, true), 240 * (n + 1));
    }
    uint32_t past = 0;
    // Numbers past the end are not an error: 9 becomes the last line, and the call still reports
    // success. The reverse query treats a paragraph that does not exist in the same way.
    ASSERT_EQ(layout.lineNumberToPosition(9, past), 0u);
    EXPECT_EQ(past, MakeTextPosition(4, 0)) << "the last line";
    int32_t clamped = -1;
    ASSERT_EQ(layout.positionToLineNumber(MakeTextPosition(7, 3), clamped), 0u);
    EXPECT_EQ(clamped, 4);
    int32_t height = 0;
    const uint32_t from = MakeTextPosition(1, 0);
    const uint32_t to = MakeTextPosition(3, 0);
    // With true as the last argument the end line is included, so paragraphs 1 to 3 give three
    // lines, 720. Null for both ends means the whole layout.
    layout.getHeightBetween(height, &from, &to, true);
    EXPECT_EQ(height, 720);
    layout.getHeightBetween(height, nullptr, nullptr, true);
    EXPECT_EQ(height, 1200);
    // The limit agrees with mode 0 of fitLines(): 288 holds one line, 312 already counts two.
    EXPECT_TRUE(layout.fitsAtMostOneLine(288));
    EXPECT_FALSE(layout.fitsAtMostOneLine(312));
}

// The bounds enclose both lines, and each line supplies one edge. The centred one reaches further
// left and the right-to-left one further right, as long as "mm" is narrower than 4000. The bottom
// shrinks from 9000 to the height of the lines.
TEST_F(LayoutQueries, BoundsFollowTheAlignmentAndClipToTheLines)
{
    RDParagraph& centred = paragraph(u"mm");
    centred.setHorAlignment(RDParagraph::AlignCentre);
    RDParagraph& rightToLeft = paragraph(u"mm");
    rightToLeft.setReadingOrder(1);
    // Equal to the width of the rectangle passed below, 5000 - 1000, so positions in the layout
    // need only an offset of 1000.
    RDUniscribeTextLayout& layout = layOut(4000);
    const int32_t w = widthOf(u"mm");
    RECT bounds{};
    layout.getBounds(1000, 0, 5000, 9000, bounds, true, true, 0);
    // The centred paragraph sits in the middle, the right-to-left one with
    // left alignment flush right.
    EXPECT_EQ(bounds.left, 1000 + (4000 - w) / 2);
    EXPECT_EQ(bounds.right, 5000);
    int32_t all = 0;
    layout.getHeightBetween(all, nullptr, nullptr, true);
    EXPECT_EQ(bounds.bottom, all);
    EXPECT_EQ(bounds.top, 0);
}

// One rotation in degrees and the side of the rectangle from which the lines then stack.
struct TurnCase {
    const char* name;
    int32_t rotation;
    bool textAlongLeft; // the lines stack from the rectangle's left edge
};

class TurnedBounds : public LayoutQueries, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedBounds, ClipAcrossTheTurnedLines)
{
    const TurnCase& c = GetParam();
    RDUniscribeTextLayout& layout = fiveLines();
    int32_t height = 0;
    layout.getHeightBetween(height, nullptr, nullptr, true);
    RECT bounds{};
    // The first flag is false here, so the extent along the lines is not trimmed and stays 0 to
    // 9000. The second is true and trims across the lines to the height of the text.
    layout.getBounds(1000, 0, 5000, 9000, bounds, false, true, c.rotation);
    // The text's lines run along the rectangle's height; its five lines
    // take `height` across it, from the left (90) or the right (270).
    const RECT expected = c.textAlongLeft ? RECT{1000, 0, 1000 + height, 9000} : RECT{5000 - height, 0, 5000, 9000};
    EXPECT_EQ(bounds.left, expected.left);
    EXPECT_EQ(bounds.top, expected.top);
    EXPECT_EQ(bounds.right, expected.right);
    EXPECT_EQ(bounds.bottom, expected.bottom);
}

// The five lines are 1200 high, so 90 degrees gives 1000 to 2200 from left to right, and 270 gives
// 3800 to 5000.
INSTANTIATE_TEST_SUITE_P(Rotations, TurnedBounds,
                         ::testing::Values(TurnCase{"Ninety", 90, true}, TurnCase{"TwoSeventy", 270, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// Two pieces in the same font still count as plain, so the query returns 1 and hands out that
// font. A second paragraph makes two lines and the answer becomes 0.
TEST_F(LayoutQueries, APlainSingleLineHasItsFont)
{
    LogicalFont* one = font();
    paragraph(std::vector<Piece>{{u"plain", one, 0}, {u" text", one, 0}});
    LogicalFont* found = nullptr;
    EXPECT_EQ(layOut(14400).getPlainSingleLineFont(found), 1);
    EXPECT_EQ(found, one);
    paragraph(u"second");
    EXPECT_EQ(layOut(14400).getPlainSingleLineFont(found), 0);
}

// Fixture for the tests that write a layout into a record archive and check the bytes or records.
class StoredLayout : public LayoutTest {};

// Bytes written by `write` into a plain archive.
template <typename Write>
std::vector<uint8_t> recordBytes(Write write)
{
    auto* file = new CSMemFile(1 << 16);
    CSRecordArchive archive(file, 0x300, 0);
    EXPECT_EQ(write(archive), 0u);
    // Flushing has to come before the file is read, or bytes still held by the archive would be
    // absent from the result.
    EXPECT_EQ(archive.flush(), 0u);
    return std::vector<uint8_t>(file->data(), file->data() + file->getLength());
}

// Gives every font and colour the index 3 and reports success, so a test can store a layout
// without a real font table.
class CountingIndexer : public PFFontColourIndexer {
public:
    uint32_t getFontColourIndex(const RDFontColour&, uint16_t& index) override
    {
        index = 3;
        return 0;
    }
};

// Bitmaps hold one bit per character with the lowest bit first, so nine characters need two bytes.
// All nine set give 0xFF 0x01; bits 3 and 7 give 0x08 + 0x80 = 0x88, then 0x00.
TEST_F(StoredLayout, ANineCharacterRunHasTwoByteBitmaps)
{
    paragraph(u"abc def g");
    RDUniscribeTextLayout& layout = layOut(14400);
    RDUniscribeParagraphLayout& p = *layout.paragraphs[0];
    ASSERT_EQ(p.runs.size(), 1u);
    std::vector<uint8_t> bytes = recordBytes([&](CSRecordArchive& archive) {
        // The run is stored directly, without its line or paragraph. The 3 is the font-and-colour
        // index that comes back as the first byte of the body.
        return p.runs[0]->store(archive, *p.paragraph, *p.paragraph->getElement(0), 3);
    });
    const std::vector<uint8_t> body = {0x03, // font-and-colour index
                                       'a',  'b', 'c', ' ', 'd', 'e', 'f', ' ', 'g', 0x00,
                                       0x00, 0x00, // no character spacing
                                       0x00,       // left to right
                                       0x09,       // nine characters
                                       0xFF, 0x01, // every character has a cluster
                                       0x88, 0x00}; // white space at 3 and 7
    // Must be fatal: the iterator arithmetic below would otherwise step in front of the first
    // byte.
    ASSERT_GT(bytes.size(), body.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(body.size()), bytes.end()), body);
    // The four-byte length before the body counts the body.
    const size_t length = bytes.size() - body.size() - 4;
    // The length is stored with its highest byte first. The body has 19 bytes, so the four bytes
    // are 0, 0, 0, 19.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(length),
                                   bytes.end() - static_cast<std::ptrdiff_t>(body.size())),
              (std::vector<uint8_t>{0, 0, 0, static_cast<uint8_t>(body.size())}));
}

// A range may start in the middle of a paragraph. One line is left in paragraph 1, so the other
// two of the three come from paragraph 2, and paragraph 0 is not stored.
TEST_F(StoredLayout, ABudgetOfThreeLinesFromParagraphOneLineTwoCrossesIntoTheNext)
{
    paragraph(u"a");
    RDParagraph& second = paragraph(u"aaaa bbbb cccc");
    paragraph(u"one two three four five");
    static_cast<void>(second);
    // Narrow enough that each four-letter word gets a line of its own, which gives paragraph 1 the
    // three lines that the start position needs.
    RDUniscribeTextLayout& layout = layOut(widthOf(u"mmmm"));
    ASSERT_EQ(layout.paragraphs[1]->lines.size(), 3u);
    ASSERT_GE(layout.paragraphs[2]->lines.size(), 2u);
    const uint32_t start = MakeTextPosition(1, 2);
    RDUniscribeRenderer renderer(&layout, &start, 3, 0xFFFFFFFF);
    // The pairs are paragraph and line, both counted from zero.
    EXPECT_EQ(renderer.linesInRange(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 0}, {2, 1}}));
    CountingIndexer indexer;
    std::vector<uint8_t> stored = recordBytes([&](CSRecordArchive& archive) { return renderer.store(archive, indexer); });
    // Reading the records back: two paragraph groups with three lines.
    auto* file = new CSMemFile(1 << 16);
    ASSERT_EQ(file->write(stored.data(), static_cast<uint32_t>(stored.size())), 0u);
    // Writing leaves the position behind the last byte, so without the seek there would be nothing
    // to read.
    ASSERT_EQ(file->seekToBegin(), 0u);
    CSRecordArchive reader(file, 0x300, 0);
    std::vector<uint16_t> tags;
    // Collects the tags in file order until no further header can be read.
    for (;;) {
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        if (reader.readRecordHeader(tag, version, length) != 0)
            break;
        tags.push_back(tag);
        EXPECT_EQ(version, 0x550) << "record " << tag;
        // Moves on to the next header; otherwise the record's contents would be read as one.
        if (reader.skipRestOfRecord() != 0)
            break;
    }
    // Lists all tags for the failure message only.
    std::string seen;
    for (uint16_t tag : tags)
        seen += std::to_string(tag) + " ";
    EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{32}), 3) << "three line records: " << seen;
    EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{30}), 2) << "two paragraphs";
    // Tag 33 comes once for each line, like 32, and tag 31 once for each paragraph, like 30.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{33}), 3);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{31}), 2);
}

} // namespace

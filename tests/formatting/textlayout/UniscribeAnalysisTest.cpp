// Runs of a paragraph: element, tab, script and direction boundaries, the
// glyph-index decisions, the run cap, shaping results and their slices.
#include "tests/formatting/textlayout/TextLayoutTestSupport.h"

using namespace layouttest;

namespace {

enum class Kind { text, tab, empty };

// The tab test comes first, so a tab run is reported as a tab whatever isEmpty says about it.
Kind kindOf(const RDUniscribeRunInfo& run)
{
    if (run.isTab())
        return Kind::tab;
    return run.isEmpty() ? Kind::empty : Kind::text;
}

// kinds and lengths run in parallel, one entry for each expected run in the order of the
// paragraph's runs.
struct RunCase {
    const char* name;
    std::u16string text;
    std::vector<Kind> kinds;
    std::vector<int32_t> lengths;
};

class RunKinds : public LayoutTest, public ::testing::WithParamInterface<RunCase> {};

// The width of 14400 twips is ten inches, so none of the short texts has to wrap and the
// boundaries come from the content alone.
TEST_P(RunKinds, SplitAtTabsScriptsAndDirections)
{
    const RunCase& c = GetParam();
    paragraph(c.text);
    RDUniscribeTextLayout& layout = layOut(14400);
    const RDUniscribeParagraphLayout& paragraph = *layout.paragraphs[0];
    std::vector<Kind> kinds;
    std::vector<int32_t> lengths;
    for (const auto& run : paragraph.runs) {
        kinds.push_back(kindOf(*run));
        lengths.push_back(run->length);
        // Tab runs carry code 36 and all others 35, the empty run included.
        EXPECT_EQ(run->recordCode, run->isTab() ? 36 : 35);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(lengths, c.lengths);
}

// The space in "abc " stays with the Latin letters, hence lengths 4 and 5. An empty paragraph
// still has one run, of length 0, and neighbouring tabs are not merged. The last argument builds
// the test names, so a case name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, RunKinds,
    ::testing::Values(RunCase{"TabBetweenLetters", u"a\tb", {Kind::text, Kind::tab, Kind::text}, {1, 1, 1}},
                      RunCase{"Empty", u"", {Kind::empty}, {0}},
                      RunCase{"TwoTabs", u"\t\tx", {Kind::tab, Kind::tab, Kind::text}, {1, 1, 1}},
                      RunCase{"LatinThenArabic", u"abc \u0645\u0631\u062D\u0628\u0627", {Kind::text, Kind::text},
                              {4, 5}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });


} // namespace

namespace {

class LayoutAnalysis : public LayoutTest {};

// The split into two runs is asserted first because the checks below index both. The logical order
// flag asks Uniscribe for glyphs in the order of the characters instead of reversed for display.
TEST_F(LayoutAnalysis, ArabicKeepsGlyphIndicesAndLatinDrawsFromCharacterCodes)
{
    paragraph(u"abc \u0645\u0631\u062D\u0628\u0627");
    const RDUniscribeParagraphLayout& p = *layOut(14400).paragraphs[0];
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_FALSE(p.runs[0]->analysis.fRTL);
    EXPECT_TRUE(p.runs[0]->analysis.fNoGlyphIndex) << "a simple left-to-right script";
    EXPECT_TRUE(p.runs[1]->analysis.fRTL);
    EXPECT_FALSE(p.runs[1]->analysis.fNoGlyphIndex) << "Arabic is shaped";
    EXPECT_TRUE(p.runs[1]->analysis.fLogicalOrder);
}

// The same text as in the test above, with shaping turned off: now the Arabic run has to carry the
// flag as well.
TEST_F(LayoutAnalysis, ComplexScriptSupportOffDrawsEveryRunFromCharacterCodes)
{
    paragraph(u"abc \u0645\u0631\u062D\u0628\u0627");
    const RDUniscribeParagraphLayout& p = *layOut(14400, false, false).paragraphs[0];
    for (const auto& run : p.runs)
        EXPECT_TRUE(run->analysis.fNoGlyphIndex);
}

// U+E000 is the first private use character, set here between two Hebrew letters. How the three
// are divided into runs is left open; one run with the flag is enough.
TEST_F(LayoutAnalysis, PrivateUseCharactersDrawFromCharacterCodes)
{
    paragraph(u"\u05D0\uE000\u05D1");
    const RDUniscribeParagraphLayout& p = *layOut(14400).paragraphs[0];
    ASSERT_FALSE(p.runs.empty());
    bool any = false;
    for (const auto& run : p.runs)
        any = any || run->analysis.fNoGlyphIndex;
    EXPECT_TRUE(any);
}

// Runs are capped at 128 characters. The 300 letters without a break give 128 + 128 + 44. The
// second paragraph is 60 times "word ", where the last space within 128 characters is the 125th,
// so the cut falls there. The huge width keeps line breaks from adding cuts of their own.
TEST_F(LayoutAnalysis, LongRunsAreCutAtTheCapOrBeforeTheLastSoftBreak)
{
    paragraph(std::u16string(300, u'x'));
    std::u16string words;
    while (words.size() < 300)
        words += u"word ";
    paragraph(words);
    RDUniscribeTextLayout& layout = layOut(10000000);
    std::vector<int32_t> lengths;
    for (const auto& run : layout.paragraphs[0]->runs)
        lengths.push_back(run->length);
    EXPECT_EQ(lengths, (std::vector<int32_t>{128, 128, 44}));
    const RDUniscribeParagraphLayout& spaced = *layout.paragraphs[1];
    ASSERT_GE(spaced.runs.size(), 3u);
    int32_t covered = 0;
    for (size_t r = 0; r < spaced.runs.size(); ++r) {
        EXPECT_LE(spaced.runs[r]->length, 128);
        // Each run has to begin where the one before ended; together with the final sum this shows
        // that no character is lost or taken twice.
        EXPECT_EQ(spaced.runs[r]->offset, covered);
        covered += spaced.runs[r]->length;
        if (r + 1 < spaced.runs.size()) {
            EXPECT_EQ(words[static_cast<size_t>(covered) - 1], u' ') << "cut after a space, run " << r;
            // A cut one word too early, at 120, would fail here, as 120 is not above 123.
            EXPECT_GT(spaced.runs[r]->length, 128 - 5) << "the last soft break within the cap";
        }
    }
    EXPECT_EQ(covered, static_cast<int32_t>(words.size()));
}

// A piece without text still brings its font, and that font decides the height. External leading
// is counted in the descent, so ascent and descent add up to the line height.
TEST_F(LayoutAnalysis, EmptyParagraphHasOneLineOfItsFontsHeight)
{
    LogicalFont* big = font(u"DejaVu Sans", 480);
    paragraph(std::vector<Piece>{{u"", big, 0}});
    RDUniscribeTextLayout& layout = layOut(14400);
    ASSERT_EQ(layout.paragraphs[0]->lines.size(), 1u);
    const RDUniscribeLineInfo& line = *layout.paragraphs[0]->lines[0];
    EXPECT_EQ(line.ascent, big->getAscent());
    EXPECT_EQ(line.descent, big->getDescent() + big->getExternalLeading());
    EXPECT_EQ(line.height, big->getAscent() + big->getDescent() + big->getExternalLeading());
    EXPECT_GT(line.height, 400);
}

// Two equal paragraphs, the second with 30 twips of spacing. Four clusters add 120 to the width,
// and glyphs 0 to 3 move by 0, 30, 60 and 90: the space is added after each cluster, so the first
// one stays put.
TEST_F(LayoutAnalysis, CharacterSpacingWidensEveryCluster)
{
    paragraph(std::vector<Piece>{{u"abcd", nullptr, 0}});
    paragraph(std::vector<Piece>{{u"abcd", nullptr, 30}});
    RDUniscribeTextLayout& layout = layOut(14400);
    const auto& plain = static_cast<const RDUniscribeTextRunInfo&>(*layout.paragraphs[0]->runs[0]);
    const auto& spaced = static_cast<const RDUniscribeTextRunInfo&>(*layout.paragraphs[1]->runs[0]);
    EXPECT_EQ(spaced.width, plain.width + 4 * 30) << "one device unit per twip";
    for (int32_t g = 0; g < 4; ++g)
        EXPECT_EQ(spaced.positions[g], plain.positions[g] + g * 30) << "glyph " << g;
}

// splitAt shortens the run in place and returns the remainder as a new object, which the caller
// has to own. Cutting 40 letters at 15 leaves 15 here and 25 in the remainder, whose glyph
// numbering starts at 0 again.
TEST_F(LayoutAnalysis, SplittingARunSharesItsBuffers)
{
    std::u16string text(40, u'm');
    paragraph(text);
    RDUniscribeTextLayout& layout = layOut(10000000);
    auto& run = static_cast<RDUniscribeTextRunInfo&>(*layout.paragraphs[0]->runs[0]);
    const int32_t width = run.width;
    // Has to be read before the split, while character 15 still belongs to this run.
    const int32_t firstGlyphs = run.glyphOfCharacter(15);
    std::unique_ptr<RDUniscribeTextRunInfo> rest(run.splitAt(15));
    ASSERT_TRUE(rest);
    EXPECT_EQ(run.length, 15);
    EXPECT_EQ(rest->length, 25);
    EXPECT_EQ(rest->offset, 15);
    EXPECT_EQ(run.glyphCount, firstGlyphs);
    EXPECT_EQ(run.width + rest->width, width);
    EXPECT_TRUE(rest->glyphs.isShared()) << "the rest views the same block";
    EXPECT_EQ(rest->glyphOfCharacter(0), 0);
    EXPECT_EQ(rest->glyphs[0], run.glyphs[0]) << "the same letter, the same glyph";
    // A cut that would leave one side empty gives null: at 0, and at 15, which is by now the run's
    // whole length.
    EXPECT_EQ(run.splitAt(0), nullptr);
    EXPECT_EQ(run.splitAt(15), nullptr);
}

} // namespace

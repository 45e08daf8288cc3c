// The item-level measuring calls: logical widths of shaped clusters,
// justification of advances, the script property table and the logical
// order of right-to-left glyphs.
#include "platform/uniscribe/ScriptBreak.h"

#include "platform/uniscribe/ScriptCache.h"
#include "platform/uniscribe/ScriptIds.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "platform/uniscribe/ScriptShape.h"
#include "tests/platform/uniscribe/TextCanvas.h"

#include <gtest/gtest.h>

#include <unicode/uscript.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// The defaults describe a base glyph that opens its own cluster; only marks need the last two
// arguments.
SCRIPT_VISATTR visual(WORD justification, bool clusterStart = true, bool diacritic = false)
{
    SCRIPT_VISATTR attribute;
    attribute.uJustification = justification;
    attribute.fClusterStart = clusterStart;
    attribute.fDiacritic = diacritic;
    return attribute;
}

// Clusters and widths have one entry per character, advances one per glyph, so the lists of a case
// may differ in length.
struct WidthCase {
    const char* name;
    bool rtl;
    bool logicalOrder;
    std::vector<WORD> clusters;
    std::vector<int32_t> advances;
    std::vector<int32_t> widths;
};

class LogicalWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LogicalWidths, ShareEachClustersAdvancesOverItsCharacters)
{
    const WidthCase& c = GetParam();
    SCRIPT_ANALYSIS analysis;
    analysis.fRTL = c.rtl;
    analysis.fLogicalOrder = c.logicalOrder;
    // Each glyph is marked as a cluster start, also the second glyph of a two-glyph cluster. The
    // expected widths therefore have to follow from the cluster map and the advances.
    std::vector<SCRIPT_VISATTR> attributes(c.advances.size(), visual(SCRIPT_JUSTIFY_CHARACTER));
    // Widths start at -1, which no case expects, so a character the call passes over is noticed.
    std::vector<int32_t> widths(c.clusters.size(), -1);
    ASSERT_EQ(ScriptGetLogicalWidths(&analysis, static_cast<int32_t>(c.clusters.size()),
                                     static_cast<int32_t>(c.advances.size()), c.advances.data(), c.clusters.data(),
                                     attributes.data(), widths.data()),
              S_OK);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0),
              std::accumulate(c.advances.begin(), c.advances.end(), 0))
        << "nothing is lost or counted twice";
}

// A cluster's width is split evenly and the odd unit goes to its first character: 21 over two
// characters gives 11 and 10. In the visual right-to-left ligature, characters 0 and 1 share glyph
// 1 (21 wide) and character 2 has glyph 0 (7 wide). The logical case lists the same glyphs from
// the other end, with its map counting upwards, and must give the same widths.
INSTANTIATE_TEST_SUITE_P(
    Clusters, LogicalWidths,
    ::testing::Values(WidthCase{"OneGlyphEach", false, false, {0, 1, 2}, {10, 20, 30}, {10, 20, 30}},
                      WidthCase{"TwoCharactersOneGlyph", false, false, {0, 0, 1}, {21, 30}, {11, 10, 30}},
                      WidthCase{"OneCharacterTwoGlyphs", false, false, {0, 2}, {10, 5, 30}, {15, 30}},
                      WidthCase{"RightToLeftVisual", true, false, {2, 1, 0}, {30, 20, 10}, {10, 20, 30}},
                      WidthCase{"RightToLeftLigatureVisual", true, false, {1, 1, 0}, {7, 21}, {11, 10, 7}},
                      WidthCase{"RightToLeftLogical", true, true, {0, 0, 1}, {21, 7}, {11, 10, 7}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// Here dx is the wanted change of the total width, negative to narrow the text. The justified list
// holds the complete new advances, not the amounts added.
struct JustifyCase {
    const char* name;
    std::vector<SCRIPT_VISATTR> attributes;
    std::vector<int32_t> advances;
    int32_t dx;
    std::vector<int32_t> justified;
};

class Justify : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(Justify, SpreadsTheDifference)
{
    const JustifyCase& c = GetParam();
    // The output starts at -1, so an advance that is not written fails the comparison even where
    // justification changes nothing.
    std::vector<int32_t> justified(c.advances.size(), -1);
    ASSERT_EQ(ScriptJustify(c.attributes.data(), c.advances.data(), static_cast<int32_t>(c.advances.size()), c.dx, 0,
                            justified.data()),
              S_OK);
    EXPECT_EQ(justified, c.justified);
}

const SCRIPT_VISATTR letter = visual(SCRIPT_JUSTIFY_CHARACTER);
const SCRIPT_VISATTR blank = visual(SCRIPT_JUSTIFY_BLANK);
const SCRIPT_VISATTR arabicBlank = visual(SCRIPT_JUSTIFY_ARABIC_BLANK);
// A glyph of another glyph's cluster that must not be stretched: neither a cluster start nor open
// to justification.
const SCRIPT_VISATTR mark = visual(SCRIPT_JUSTIFY_NONE, false, true);

// Blanks share the difference, with the larger parts first: 5 over two blanks adds 3 and 2, and -3
// takes 2 and 1. Without blanks the letters take it, so 3 becomes 2 and 1 and the mark between
// them stays at 0. A blank of 2 asked to give up 5 stops at 0 and the other 3 are not taken from
// the letters. If there are only marks, the last glyph gets the whole 4.
INSTANTIATE_TEST_SUITE_P(
    Classes, Justify,
    ::testing::Values(
        JustifyCase{"BlanksTakeItAll", {letter, blank, letter, blank, letter}, {10, 5, 10, 5, 10}, 5, {10, 8, 10, 7, 10}},
        JustifyCase{"ArabicBlanksToo", {letter, arabicBlank, letter}, {10, 5, 10}, 4, {10, 9, 10}},
        JustifyCase{"WithoutBlanksBetweenLetters", {letter, mark, letter}, {10, 0, 10}, 3, {12, 0, 11}},
        JustifyCase{"NarrowingTakesFromBlanks", {letter, blank, letter, blank}, {10, 6, 10, 6}, -3, {10, 4, 10, 5}},
        JustifyCase{"NeverBelowZero", {letter, blank, letter}, {10, 2, 10}, -5, {10, 0, 10}},
        JustifyCase{"OnlyMarksWidenTheLast", {mark, mark}, {0, 0}, 4, {0, 4}}),
    [](const ::testing::TestParamInfo<JustifyCase>& info) { return std::string(info.param.name); });

TEST(ScriptProperties, ComplexScriptsAndDigitSetsAreMarked)
{
    // The call hands out a table of pointers indexed by script id, the same number an item carries
    // in eScript.
    const SCRIPT_PROPERTIES** table = nullptr;
    int32_t count = 0;
    ASSERT_EQ(ScriptGetProperties(&table, &count), S_OK);
    // The ids are looked up from ICU script codes and a digit, so the test does not depend on how
    // the scripts are numbered.
    const WORD arabic = usp::scriptIdOfUnicodeScript(USCRIPT_ARABIC);
    const WORD latin = usp::scriptIdOfUnicodeScript(USCRIPT_LATIN);
    const WORD thai = usp::scriptIdOfUnicodeScript(USCRIPT_THAI);
    const WORD arabicDigits = usp::digitScriptId(0x0660);
    // Checked before the table is indexed with it below; a larger id would read past the end.
    ASSERT_LT(arabicDigits, count);
    EXPECT_TRUE(table[arabic]->fComplex);
    EXPECT_EQ(table[arabic]->bCharSet, 178u);
    EXPECT_FALSE(table[latin]->fComplex);
    EXPECT_TRUE(table[thai]->fNeedsWordBreaking);
    EXPECT_TRUE(table[arabicDigits]->fNumeric);
    // A digit set is a script entry of its own: the Arabic digits are numeric and not complex,
    // although the Arabic script is complex.
    EXPECT_FALSE(table[arabicDigits]->fComplex);
    EXPECT_FALSE(table[SCRIPT_UNDEFINED]->fComplex);
    EXPECT_EQ(ScriptGetProperties(nullptr, &count), E_INVALIDARG);
}

TEST(ScriptBreakCall, RefusesEmptyInput)
{
    SCRIPT_ANALYSIS analysis;
    SCRIPT_LOGATTR attribute;
    // Each call has exactly one bad argument. A length of zero is refused as well, not treated as
    // text with nothing to do.
    EXPECT_EQ(ScriptBreak(u"a", 0, &analysis, &attribute), E_INVALIDARG);
    EXPECT_EQ(ScriptBreak(nullptr, 1, &analysis, &attribute), E_INVALIDARG);
    EXPECT_EQ(ScriptBreak(u"a", 1, nullptr, &attribute), E_INVALIDARG);
}

TEST(ScriptShapeOrder, LogicalOrderReversesRightToLeftGlyphsAndKeepsThemDrawable)
{
    TextCanvas canvas(400, 60);
    canvas.selectFont(u"DejaVu Sans", 30);
    const std::u16string text = u"\u05E9\u05DC\u05D5\u05DD";
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    int32_t itemCount = 0;
    // The capacity of 5 covers four letters, at most one item each, and the closing item.
    ASSERT_EQ(ScriptItemize(text.data(), 4, 5, nullptr, nullptr, items.data(), &itemCount), S_OK);
    ASSERT_EQ(itemCount, 1);
    ASSERT_TRUE(items[0].a.fRTL);
    // Each run uses a new cache and its own copy of the item's analysis, so the two differ in
    // nothing but the order flag and the second cannot reuse results of the first.
    auto shapeIn = [&](bool logical, std::vector<WORD>& glyphs, std::vector<WORD>& clusters) {
        SCRIPT_CACHE cache = nullptr;
        SCRIPT_ANALYSIS analysis = items[0].a;
        analysis.fLogicalOrder = logical;
        // The 22 entries come from 4 * 3 / 2 + 16 and match the maximum passed to ScriptShape; the
        // list is cut to the real count afterwards.
        glyphs.assign(22, 0);
        clusters.assign(4, 0);
        int32_t count = 0;
        EXPECT_EQ(ScriptShape(canvas.dc(), &cache, text.data(), 4, 22, &analysis, glyphs.data(), clusters.data(),
                              nullptr, &count),
                  S_OK);
        glyphs.resize(static_cast<size_t>(count));
        EXPECT_EQ(ScriptFreeCache(&cache), S_OK);
    };
    std::vector<WORD> visualGlyphs, visualClusters, logicalGlyphs, logicalClusters;
    shapeIn(false, visualGlyphs, visualClusters);
    shapeIn(true, logicalGlyphs, logicalClusters);
    // Four letters give four glyphs, so nothing was joined and the cluster maps below are plain
    // one-to-one lists.
    ASSERT_EQ(visualGlyphs.size(), 4u);
    EXPECT_EQ(std::vector<WORD>(visualGlyphs.rbegin(), visualGlyphs.rend()), logicalGlyphs);
    // In visual order the first character is drawn rightmost and so owns the last glyph, 3.
    // Logical order counts from the first character, and the map rises from 0.
    EXPECT_EQ(visualClusters, (std::vector<WORD>{3, 2, 1, 0}));
    EXPECT_EQ(logicalClusters, (std::vector<WORD>{0, 1, 2, 3}));
}

} // namespace

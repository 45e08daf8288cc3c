// The paragraph attribute set that the text commands apply: four groups
// behind a mask, each group's words back at their unset values whenever
// its bit goes, compared and intersected group by group.
#include "objects/text/FormatAttributeSet.h"

#include "objects/text/RDParagraph.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using AttrWords = std::array<int32_t, 8>;

// The words run in this order: mask, alignment, spacing kind, spacing amount, left, first-line and
// right indent, reading order. They are copied unchecked, so a test can build a set whose words
// disagree with its mask, such as mask 0 with sevens behind it.
FormatAttributeSet attrSetOf(const AttrWords& words)
{
    FormatAttributeSet set;
    for (int i = 0; i < 8; ++i)
        set.words[i] = words[i];
    return set;
}

// Returns all eight words as one array, so a single EXPECT_EQ compares the whole set, including
// words whose group is unset.
AttrWords attrWordsOf(const FormatAttributeSet& set)
{
    AttrWords words{};
    for (int i = 0; i < 8; ++i)
        words[i] = set.words[i];
    return words;
}

// Every group set: centred, exact 300, indents 100/-50/200, right to left.
constexpr AttrWords AttrFullSet{15, 2, 1, 300, 100, -50, 200, 1};
// An unset alignment, spacing kind and reading order are -1, because 0 is a usable value for the
// latter two; the spacing amount and the indents fall back to 0.
constexpr AttrWords AttrUnset{0, -1, -1, 0, 0, 0, 0, -1};

TEST(FormatAttributeSetTest, StartsWithEveryGroupUnset)
{
    EXPECT_EQ(attrWordsOf(FormatAttributeSet()), AttrUnset);
}

TEST(FormatAttributeSetTest, IntersectKeepsOnlyTheGroupsBothHoldAlike)
{
    struct Case {
        const char* name;
        AttrWords own;
        AttrWords other;
        AttrWords expected;
    };
    // The group bits are 1, 2, 4 and 8. With a right indent of 201 against 200, the indents group
    // goes as a whole: 15 - 4 = 11, and all three indents become 0. Words are reset only when
    // their bit is taken away, so the set with mask 0 keeps its sevens.
    const std::vector<Case> cases{
        {"with itself nothing changes", AttrFullSet, AttrFullSet, AttrFullSet},
        {"a set lacking group 2 leaves it unset at -1 and 0", AttrFullSet, {13, 2, -1, 0, 100, -50, 200, 1},
            {13, 2, -1, 0, 100, -50, 200, 1}},
        {"another alignment clears group 1 to -1", AttrFullSet, {15, 3, 1, 300, 100, -50, 200, 1},
            {14, -1, 1, 300, 100, -50, 200, 1}},
        {"one other indent clears all three", AttrFullSet, {15, 2, 1, 300, 100, -50, 201, 1},
            {11, 2, 1, 300, 0, 0, 0, 1}},
        {"another spacing kind clears both spacing words", AttrFullSet, {15, 2, 0, 300, 100, -50, 200, 1},
            {13, 2, -1, 0, 100, -50, 200, 1}},
        {"another reading order clears group 8 to -1", AttrFullSet, {15, 2, 1, 300, 100, -50, 200, 0},
            {7, 2, 1, 300, 100, -50, 200, -1}},
        {"an empty other set clears every group", AttrFullSet, AttrUnset, AttrUnset},
        {"an empty set stays as it is", {0, 7, 7, 7, 7, 7, 7, 7}, AttrFullSet, {0, 7, 7, 7, 7, 7, 7, 7}},
        {"a group only the other has is not taken", {1, 2, -1, 0, 0, 0, 0, -1}, AttrFullSet,
            {1, 2, -1, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatAttributeSet set = attrSetOf(c.own);
        set.intersect(attrSetOf(c.other));
        EXPECT_EQ(attrWordsOf(set), c.expected);
    }
}

TEST(FormatAttributeSetTest, AnyDifferentAsksOnlyAboutTheGroupsTheOtherSetHas)
{
    struct Case {
        const char* name;
        AttrWords own;
        AttrWords other;
        bool different;
    };
    // The question is not symmetric. Own mask 5 with alignment 2 against mask 4 with alignment 3
    // is not different, since the other set does not claim the alignment and the indents agree. A
    // group that only the other set has does count as different.
    const std::vector<Case> cases{
        {"equal sets", AttrFullSet, AttrFullSet, false},
        {"the other set's mask is 0", AttrFullSet, {0, 3, 0, 1, 1, 1, 1, 0}, false},
        {"the other's alignment differs", AttrFullSet, {1, 3, -1, 0, 0, 0, 0, -1}, true},
        {"only the line spacing differs", AttrFullSet, {2, -1, 1, 301, 0, 0, 0, -1}, true},
        {"only the reading order differs", AttrFullSet, {8, -1, -1, 0, 0, 0, 0, 0}, true},
        {"this set lacks a group the other has", {1, 2, -1, 0, 0, 0, 0, -1}, {4, -1, -1, 0, 100, -50, 200, -1}, true},
        {"an alignment the other does not set", {5, 2, -1, 0, 0, 0, 0, -1}, {4, 3, -1, 0, 0, 0, 0, -1}, false},
        {"the other holds a subset, alike", AttrFullSet, {4, -1, -1, 0, 100, -50, 200, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(attrSetOf(c.own).anyDifferent(attrSetOf(c.other)), c.different);
    }
}

TEST(FormatAttributeSetTest, MergeTakesTheOtherSetsGroupsAndAssignCopiesEveryWord)
{
    FormatAttributeSet set = attrSetOf({1, 3, -1, 0, 0, 0, 0, -1});
    // The masks join to 1 | 6 = 7. The other set's alignment word 9 is ignored because bit 1 is
    // missing from its mask 6, so alignment 3 stays.
    set.merge(attrSetOf({6, 9, 0, 0x18000, 10, 20, 30, -1}));
    EXPECT_EQ(attrWordsOf(set), (AttrWords{7, 3, 0, 0x18000, 10, 20, 30, -1}));

    FormatAttributeSet copy;
    // Assign does not look at the mask: even with mask 0 the fives arrive, where a merge would
    // take nothing.
    copy.assign(attrSetOf({0, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(attrWordsOf(copy), (AttrWords{0, 5, 5, 5, 5, 5, 5, 5}));
}

TEST(FormatAttributeSetTest, ParagraphRoundTripsThroughTheSetOnlyInTheGroupsItHas)
{
    RDParagraph paragraph;
    paragraph.setHorAlignment(RDParagraph::AlignRight);
    paragraph.setLineSpacing(240, RDParagraph::ExactSpacing);
    paragraph.setLeftIndent(360);
    paragraph.setFirstLineIndent(-180);
    paragraph.setRightIndent(90);
    paragraph.setReadingOrder(1);
    EXPECT_EQ(attrWordsOf(FormatAttributeSet::of(paragraph)), (AttrWords{15, 3, 1, 240, 360, -180, 90, 1}));

    // Mask 5 applies alignment and indents. The spacing words 0 and 0x10000 and the reading order
    // 0 are present but unmasked, so the paragraph keeps 1, 240 and reading order 1, while its
    // indents are overwritten with 0.
    attrSetOf({5, 2, 0, 0x10000, 0, 0, 0, 0}).applyTo(paragraph);
    EXPECT_EQ(attrWordsOf(FormatAttributeSet::of(paragraph)), (AttrWords{15, 2, 1, 240, 0, 0, 0, 1}));
}

} // namespace

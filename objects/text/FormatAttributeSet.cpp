/*
 * Compares, combines and transfers paragraph attributes group by group, driven by one table that
 * maps each mask bit to its range of words. A set is usually filled from a paragraph by `of`,
 * narrowed by `intersect` or extended by `merge`, and written back by `applyTo`. All of these go
 * by the mask, so the words of a group count only while its bit is set. Clearing a group also
 * resets its words.
 */
#include "objects/text/FormatAttributeSet.h"

#include "objects/text/RDParagraph.h"

namespace {

// One mask bit and the run of `count` words from `first` that belongs to it. The words of a group
// must therefore lie side by side.
struct Group {
    int32_t bit;
    int first;
    int count;
};

// The groups in the order in which the set compares them.
constexpr Group comparisonOrder[] = {
    {FormatAttributeSet::AlignmentGroup, FormatAttributeSet::AlignmentWord, 1},
    {FormatAttributeSet::IndentsGroup, FormatAttributeSet::LeftIndentWord, 3},
    {FormatAttributeSet::ReadingOrderGroup, FormatAttributeSet::ReadingOrderWord, 1},
    {FormatAttributeSet::LineSpacingGroup, FormatAttributeSet::LineSpacingKindWord, 2},
};

// Finds single bits only: a combination such as 3 matches no group, so differsIn answers false for
// it and clearGroup does nothing.
const Group* findGroup(int32_t bit)
{
    for (const Group& group : comparisonOrder)
        if (group.bit == bit)
            return &group;
    return nullptr;
}

bool sameValues(const Group& group, const FormatAttributeSet& a, const FormatAttributeSet& b)
{
    for (int i = group.first; i < group.first + group.count; ++i)
        if (a.words[i] != b.words[i])
            return false;
    return true;
}

} // namespace

void FormatAttributeSet::assign(const FormatAttributeSet& other)
{
    for (int i = 0; i < 8; ++i)
        words[i] = other.words[i];
}

void FormatAttributeSet::merge(const FormatAttributeSet& other)
{
    for (const Group& group : comparisonOrder) {
        // A group the other set lacks stays as it is here, so merging never clears anything.
        if (!other.has(group.bit))
            continue;
        for (int i = group.first; i < group.first + group.count; ++i)
            words[i] = other.words[i];
        words[MaskWord] |= group.bit;
    }
}

bool FormatAttributeSet::differsIn(int32_t bit, const FormatAttributeSet& other) const
{
    const Group* group = findGroup(bit);
    if (group == nullptr || !other.has(bit))
        return false;
    // The bit is tested before the values: indents of 0, 0, 0 that are set differ from indents
    // that are not set, although the words are equal.
    return !has(bit) || !sameValues(*group, *this, other);
}

bool FormatAttributeSet::anyDifferent(const FormatAttributeSet& other) const
{
    // The test is one-sided: a group that only this set has does not count as a difference.
    for (const Group& group : comparisonOrder)
        if (differsIn(group.bit, other))
            return true;
    return false;
}

void FormatAttributeSet::intersect(const FormatAttributeSet& other)
{
    if (words[MaskWord] == 0)
        return;
    // A group is kept or dropped as a whole: if only the left indents differ, 720 against 360, all
    // three indents are cleared. Groups are never added, so intersecting one paragraph after
    // another leaves what all have in common.
    for (const Group& group : comparisonOrder)
        if (has(group.bit) && (!other.has(group.bit) || !sameValues(group, *this, other)))
            clearGroup(group.bit);
}

void FormatAttributeSet::clearGroup(int32_t bit)
{
    const Group* group = findGroup(bit);
    if (group == nullptr)
        return;
    // A default-constructed set supplies the unset values, so they are defined only in the
    // struct's initialiser.
    const FormatAttributeSet unset;
    for (int i = group->first; i < group->first + group->count; ++i)
        words[i] = unset.words[i];
    words[MaskWord] &= ~bit;
}

FormatAttributeSet FormatAttributeSet::of(const RDParagraph& paragraph)
{
    FormatAttributeSet set;
    set.words[MaskWord] = AllGroups;
    set.words[AlignmentWord] = paragraph.getHorAlignment();
    set.words[LineSpacingKindWord] = paragraph.getLineSpacingKind();
    // The spacing is held in a signed word; applyTo casts it back to uint32_t.
    set.words[LineSpacingWord] = static_cast<int32_t>(paragraph.getLineSpacing());
    set.words[LeftIndentWord] = paragraph.getLeftIndent();
    set.words[FirstLineIndentWord] = paragraph.getFirstLineIndent();
    set.words[RightIndentWord] = paragraph.getRightIndent();
    set.words[ReadingOrderWord] = paragraph.getReadingOrder();
    return set;
}

void FormatAttributeSet::applyTo(RDParagraph& paragraph) const
{
    if (has(AlignmentGroup))
        paragraph.setHorAlignment(words[AlignmentWord]);
    // Spacing and kind go to the paragraph in one call, which needs both words; they share one
    // mask bit.
    if (has(LineSpacingGroup))
        paragraph.setLineSpacing(static_cast<uint32_t>(words[LineSpacingWord]), words[LineSpacingKindWord]);
    if (has(IndentsGroup)) {
        paragraph.setLeftIndent(words[LeftIndentWord]);
        paragraph.setFirstLineIndent(words[FirstLineIndentWord]);
        paragraph.setRightIndent(words[RightIndentWord]);
    }
    if (has(ReadingOrderGroup))
        paragraph.setReadingOrder(words[ReadingOrderWord]);
}

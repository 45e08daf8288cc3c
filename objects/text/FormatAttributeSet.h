#pragma once
// The paragraph attributes that one or several paragraphs have in common,
// as the text commands and the paragraph dialogs exchange them: eight
// 32-bit words, a mask and four attribute groups, each valid only while
// its mask bit is set. A group that is not set holds its unset values.
#include <cstdint>

class RDParagraph;

struct FormatAttributeSet {
    // Mask bits of the four groups.
    static constexpr int32_t AlignmentGroup = 1;     // word 1
    static constexpr int32_t LineSpacingGroup = 2;   // words 2 (kind) and 3 (spacing)
    static constexpr int32_t IndentsGroup = 4;       // words 4 to 6: left, first-line, right
    static constexpr int32_t ReadingOrderGroup = 8;  // word 7
    static constexpr int32_t AllGroups = 15;

    // Indexes of the words.
    static constexpr int MaskWord = 0;
    static constexpr int AlignmentWord = 1;
    static constexpr int LineSpacingKindWord = 2;
    static constexpr int LineSpacingWord = 3;
    static constexpr int LeftIndentWord = 4;
    static constexpr int FirstLineIndentWord = 5;
    static constexpr int RightIndentWord = 6;
    static constexpr int ReadingOrderWord = 7;

    // Mask 0, every group at its unset values.
    int32_t words[8] = {0, -1, -1, 0, 0, 0, 0, -1};

    bool has(int32_t group) const { return (words[MaskWord] & group) != 0; }

    // Copies all eight words.
    void assign(const FormatAttributeSet& other);
    // Takes over every group that `other` has, and its bit.
    void merge(const FormatAttributeSet& other);
    // True when `other` has the group and this set lacks it or holds other
    // values in it; false when `other` lacks it.
    bool differsIn(int32_t group, const FormatAttributeSet& other) const;
    // differsIn for any group, tested in the order 1, 4, 8, 2.
    bool anyDifferent(const FormatAttributeSet& other) const;
    // Keeps the groups both sets hold alike: each group this set has that
    // `other` lacks or holds otherwise loses its bit and takes its unset
    // values. Nothing while this set's mask is 0.
    void intersect(const FormatAttributeSet& other);
    // Clears the group's bit and gives it its unset values.
    void clearGroup(int32_t group);

    // Every group of `paragraph`, mask 15.
    static FormatAttributeSet of(const RDParagraph& paragraph);
    // Gives `paragraph` every group this set has.
    void applyTo(RDParagraph& paragraph) const;
};

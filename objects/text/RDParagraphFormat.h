#pragma once
// The paragraph format as editing commands and dialogs exchange it: a mask
// of the parts present and their values.
#include <cstdint>
#include <utility>
#include <vector>

class RDParagraph;

struct RDParagraphFormat {
    static constexpr uint32_t AlignmentPart = 1;
    static constexpr uint32_t LineSpacingPart = 2;
    static constexpr uint32_t IndentsPart = 4;
    static constexpr uint32_t TabStopsPart = 8;
    static constexpr uint32_t AllParts = AlignmentPart | LineSpacingPart | IndentsPart | TabStopsPart;

    uint32_t mask = 0;
    int32_t alignment = 1;
    uint32_t lineSpacing = 0x10000;
    int32_t lineSpacingKind = 0;
    int32_t firstLineIndent = 0;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    // (alignment, position) in position order.
    std::vector<std::pair<int32_t, int32_t>> tabStops;

    // Every part of `paragraph`, mask AllParts.
    static RDParagraphFormat of(const RDParagraph& paragraph);
    // Clears the bits of the parts `other` holds differently (or lacks).
    void intersectWith(const RDParagraphFormat& other);
    // Whether applying the masked parts would change `paragraph`.
    bool differsFrom(const RDParagraph& paragraph) const;
    // Applies the masked parts; false when a tab stop cannot be made.
    bool applyTo(RDParagraph& paragraph) const;
};

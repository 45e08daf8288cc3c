/*
 * Takes the layout settings of a paragraph out into a masked value, compares such values and
 * writes them back. A bit in the mask says whether the matching part counts, and the table of bits
 * and comparison functions drives both merging and difference testing, so those two cannot
 * disagree about what "same" means. Reading a paragraph fills all parts; merging then clears bits,
 * and applying touches the parts still marked.
 */
#include "objects/text/RDParagraphFormat.h"

#include "objects/text/RDParagraph.h"

namespace {

bool sameAlignment(const RDParagraphFormat& a, const RDParagraphFormat& b)
{
    return a.alignment == b.alignment;
}

bool sameLineSpacing(const RDParagraphFormat& a, const RDParagraphFormat& b)
{
    return a.lineSpacing == b.lineSpacing && a.lineSpacingKind == b.lineSpacingKind;
}

// The three indents stand or fall together: one differing value makes the whole part differ.
bool sameIndents(const RDParagraphFormat& a, const RDParagraphFormat& b)
{
    return a.firstLineIndent == b.firstLineIndent && a.leftIndent == b.leftIndent && a.rightIndent == b.rightIndent;
}

// Compares count, alignment and position pairwise in list order, so both lists must be in position
// order for equal stops to match.
bool sameTabStops(const RDParagraphFormat& a, const RDParagraphFormat& b)
{
    return a.tabStops == b.tabStops;
}

struct Part {
    uint32_t bit;
    bool (*same)(const RDParagraphFormat&, const RDParagraphFormat&);
};

// A new part needs a row here as well as its handling in of() and applyTo(); without the row,
// merging and difference tests pass over it.
constexpr Part parts[] = {
    {RDParagraphFormat::AlignmentPart, sameAlignment},
    {RDParagraphFormat::LineSpacingPart, sameLineSpacing},
    {RDParagraphFormat::IndentsPart, sameIndents},
    {RDParagraphFormat::TabStopsPart, sameTabStops},
};

} // namespace

RDParagraphFormat RDParagraphFormat::of(const RDParagraph& paragraph)
{
    RDParagraphFormat format;
    format.mask = AllParts;
    format.alignment = paragraph.getHorAlignment();
    format.lineSpacing = paragraph.getLineSpacing();
    format.lineSpacingKind = paragraph.getLineSpacingKind();
    format.firstLineIndent = paragraph.getFirstLineIndent();
    format.leftIndent = paragraph.getLeftIndent();
    format.rightIndent = paragraph.getRightIndent();
    // Pairs are (alignment, position), the reverse of the RDTabStop constructor's order.
    for (int32_t i = 0; i < paragraph.getTabStopCount(); ++i)
        format.tabStops.emplace_back(paragraph.getTabStop(i)->getAlignment(), paragraph.getTabStop(i)->getPosition());
    return format;
}

// Bits are only ever cleared, so formats of several paragraphs can be folded in one after another.
// With mask 15 here, and an other of mask 7 whose alignment differs, bit 1 goes for the difference
// and bit 8 for the absence, leaving 6. Values of cleared parts stay behind but no longer mean
// anything.
void RDParagraphFormat::intersectWith(const RDParagraphFormat& other)
{
    for (const Part& part : parts)
        if ((mask & part.bit) && (!(other.mask & part.bit) || !part.same(*this, other)))
            mask &= ~part.bit;
}

bool RDParagraphFormat::differsFrom(const RDParagraph& paragraph) const
{
    const RDParagraphFormat current = of(paragraph);
    for (const Part& part : parts)
        if ((mask & part.bit) && !part.same(*this, current))
            return true;
    return false;
}

bool RDParagraphFormat::applyTo(RDParagraph& paragraph) const
{
    if (mask & AlignmentPart)
        paragraph.setHorAlignment(alignment);
    if (mask & LineSpacingPart)
        paragraph.setLineSpacing(lineSpacing, lineSpacingKind);
    if (mask & IndentsPart) {
        paragraph.setFirstLineIndent(firstLineIndent);
        paragraph.setLeftIndent(leftIndent);
        paragraph.setRightIndent(rightIndent);
    }
    if (mask & TabStopsPart) {
        // Inserting adds to the stops already there, so the old ones go first; a marked part with
        // an empty list therefore clears the paragraph's stops. When an insertion fails, the
        // earlier parts and stops remain applied.
        paragraph.removeAllTabStops();
        for (const auto& [stopAlignment, position] : tabStops)
            if (!paragraph.insertTabStop(stopAlignment, position))
                return false;
    }
    return true;
}

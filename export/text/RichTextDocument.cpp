/*
 * Merges and compares character and paragraph formats attribute by attribute, as their masks
 * direct. A merge copies the attributes the other format names and adds their bits to its own
 * mask, so in a series of merges the later value wins. A comparison looks only at attributes named
 * in both masks, so formats with none in common count as alike.
 */
#include "export/text/RichTextDocument.h"

void RichCharFormat::apply(const RichCharFormat& other)
{
    // Pitch and family have no mask bit of their own and travel with the face; sameAs does not
    // compare them.
    if (other.has(Face)) {
        face = other.face;
        pitchAndFamily = other.pitchAndFamily;
    }
    if (other.has(Size))
        size = other.size;
    if (other.has(Weight))
        weight = other.weight;
    if (other.has(Italic))
        italic = other.italic;
    if (other.has(Underline))
        underline = other.underline;
    if (other.has(StrikeOut))
        strikeOut = other.strikeOut;
    if (other.has(Colour)) {
        autoColour = other.autoColour;
        colour = other.colour;
    }
    if (other.has(Hidden))
        hidden = other.hidden;
    if (other.has(Style))
        style = other.style;
    if (other.has(CharSet))
        charSet = other.charSet;
    mask |= other.mask;
}

// Being alike does not carry over: a format with an empty mask is alike to a bold one and to a
// light one, which differ from each other.
bool RichCharFormat::sameAs(const RichCharFormat& other) const
{
    const uint32_t both = mask & other.mask;
    auto differs = [both](uint32_t bit, bool unlike) { return (both & bit) != 0 && unlike; };
    // Two automatic colours are alike whatever colour number each still holds.
    return !(differs(Face, face != other.face) || differs(Size, size != other.size)
        || differs(Weight, weight != other.weight) || differs(Italic, italic != other.italic)
        || differs(Underline, underline != other.underline) || differs(StrikeOut, strikeOut != other.strikeOut)
        || differs(Colour, autoColour != other.autoColour || (!autoColour && colour != other.colour))
        || differs(Hidden, hidden != other.hidden) || differs(Style, style != other.style)
        || differs(CharSet, charSet != other.charSet));
}

void RichParaFormat::apply(const RichParaFormat& other)
{
    if (other.has(Alignment))
        alignment = other.alignment;
    // The three indents share one bit, so a format that sets one of them sets all three.
    if (other.has(Indents)) {
        firstIndent = other.firstIndent;
        leftIndent = other.leftIndent;
        rightIndent = other.rightIndent;
    }
    // Rule and value go together because the rule decides whether the value is in points or lines.
    if (other.has(LineSpacing)) {
        lineSpacingRule = other.lineSpacingRule;
        lineSpacing = other.lineSpacing;
    }
    // The list is replaced, not merged: Tabs set with an empty list removes the stops.
    if (other.has(Tabs))
        tabs = other.tabs;
    if (other.has(ReadingOrder))
        rightToLeft = other.rightToLeft;
    if (other.has(Hyphenation))
        hyphenation = other.hyphenation;
    mask |= other.mask;
}

bool RichParaFormat::sameAs(const RichParaFormat& other) const
{
    const uint32_t both = mask & other.mask;
    auto differs = [both](uint32_t bit, bool unlike) { return (both & bit) != 0 && unlike; };
    auto sameTabs = [this, &other] {
        // Tabs are compared pairwise, so the same stops in another order count as different.
        if (tabs.size() != other.tabs.size())
            return false;
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].position != other.tabs[i].position || tabs[i].alignment != other.tabs[i].alignment
                || tabs[i].leader != other.tabs[i].leader)
                return false;
        }
        return true;
    };
    return !(differs(Alignment, alignment != other.alignment)
        || differs(Indents, firstIndent != other.firstIndent || leftIndent != other.leftIndent
                                || rightIndent != other.rightIndent)
        || differs(LineSpacing, lineSpacingRule != other.lineSpacingRule || lineSpacing != other.lineSpacing)
        || differs(Tabs, !sameTabs()) || differs(ReadingOrder, rightToLeft != other.rightToLeft)
        || differs(Hyphenation, hyphenation != other.hyphenation));
}

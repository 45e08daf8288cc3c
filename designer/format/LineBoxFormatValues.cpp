/*
 * Holds the editable state of the line and box pages between loading and writing back. Loading
 * turns format options into plain values, with a cleared set bit becoming Indeterminate, -1 or a
 * not-set constant; the control methods then keep dependent values in step, and applyTo turns
 * those markers back into cleared bits. The extend and close-border flags come from the drawing
 * objects instead and leave through output parameters. The loaded... fields keep the starting
 * state for a later comparison, so loading must come before any control method.
 */
#include "designer/format/LineBoxFormatValues.h"

#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

namespace {

using Border = RDAdornmentTypeInstance;
using ObjectFormat = RDReportObjectFormatInstance;

// A box has one style for all its sides, so these bits are set or cleared together.
constexpr uint32_t lineBoxSideBits =
    Border::LeftLineStyleBit | Border::RightLineStyleBit | Border::TopLineStyleBit | Border::BottomLineStyleBit;

uint16_t lineBoxState(bool value)
{
    return value ? LineBoxFormatValues::Set : LineBoxFormatValues::Clear;
}

// The state every object shares, or indeterminate.
template <typename Flag>
uint16_t lineBoxSharedState(const std::vector<RDReportObject*>& objects, Flag flag)
{
    // An empty list also ends as Indeterminate, since no object supplies a state. With states 1,
    // 1, 0 the third object ends the search.
    uint16_t state = LineBoxFormatValues::Indeterminate;
    for (size_t n = 0; n < objects.size(); ++n) {
        const uint16_t own = flag(*objects[n]);
        if (n == 0)
            state = own;
        else if (own != state)
            return LineBoxFormatValues::Indeterminate;
    }
    return state;
}

// A check box's state written into a flag option: indeterminate leaves the
// option unset.
template <typename Setter>
void lineBoxApplyFlag(RDFormatOptionsBase& format, uint32_t bit, uint16_t state, Setter set)
{
    // Only the set bit is cleared; the stored value stays but no longer counts as specified.
    if (state == LineBoxFormatValues::Indeterminate) {
        format.setSetMask(format.getSetMask() & ~bit);
        return;
    }
    set(static_cast<uint16_t>(state == LineBoxFormatValues::Set ? 1 : 0));
    // The mask is read again after the setter has run, so a change the setter makes to it is not
    // lost.
    format.setSetMask(format.getSetMask() | bit);
}

// Gives null when the object has no adornment or one of another type; callers must test for it.
const RDAdornmentType* lineBoxBorderOf(const RDReportObject& object)
{
    return dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
}

// A line draws a single side of its border: the top when horizontal, the left when vertical.
// Without a border the result is -1.
int32_t lineStyleOfLine(const RDLineObject& line)
{
    const RDAdornmentType* border = lineBoxBorderOf(line);
    if (!border)
        return -1;
    return line.isHorizontal() ? border->getTopLineStyle() : border->getLeftLineStyle();
}

} // namespace

int32_t LineBoxFormatValues::styleIndexOf(int32_t lineStyle)
{
    switch (lineStyle) {
    case Border::NoLine:
        return StyleNone;
    // Two styles share one position, so the mapping does not reverse exactly: DoubleLine becomes
    // StyleSingle, and lineStyleOf turns that into SingleLine.
    case Border::SingleLine:
    case Border::DoubleLine:
        return StyleSingle;
    case Border::DashLine:
        return StyleDashed;
    case Border::DotLine:
        return StyleDotted;
    default:
        return -1;
    }
}

int32_t LineBoxFormatValues::lineStyleOf(int32_t styleIndex)
{
    switch (styleIndex) {
    case StyleNone:
        return Border::NoLine;
    case StyleDashed:
        return Border::DashLine;
    case StyleDotted:
        return Border::DotLine;
    // An index outside the list, -1 included, also comes out as SingleLine, so applyTo tests for a
    // negative index before calling this.
    default:
        return Border::SingleLine;
    }
}

void LineBoxFormatValues::loadShared(const RDReportObjectFormat& format, const RDAdornmentType& border)
{
    const uint32_t formatBits = format.getSetMask();
    const uint32_t borderBits = border.getSetMask();
    // The check box is the opposite of the stored option: visible 0 loads as suppress Set.
    suppress = formatBits & ObjectFormat::VisibleBit ? lineBoxState(format.getVisible() == 0) : Indeterminate;
    lock = formatBits & ObjectFormat::SizeLockedBit ? lineBoxState(format.getSizeLocked() != 0) : Indeterminate;
    readOnly = formatBits & ObjectFormat::RepositoryLockedBit ? lineBoxState(format.getRepositoryLocked() != 0)
                                                               : Indeterminate;
    repeat = formatBits & ObjectFormat::SpareFlagCBit ? lineBoxState(format.getRepeatOnHorizontalPages() != 0)
                                                       : Indeterminate;
    lineWidth = borderBits & Border::LineWidthBit ? border.getLineWidth() : WidthNotSet;
    lineColour = borderBits & Border::BorderColorBit ? border.getBorderColor() : ColourNotSet;
    // Lines stop here: their style depends on orientation and is settled by the line loaders, and
    // they have no fill or shadow to load.
    if (!m_box)
        return;
    // The left side stands for all four sides of a box.
    styleIndex = borderBits & Border::LeftLineStyleBit ? styleIndexOf(border.getLeftLineStyle()) : -1;
    dropShadow = borderBits & Border::DropShadowBit ? lineBoxState(border.getHasDropShadow() != 0) : Indeterminate;
    if (borderBits & Border::BackColorBit) {
        fillColour = border.getBackColor();
        // No fill is a stored colour, not an unset option: a set bit with NoFill loads as Clear,
        // while a cleared bit loads as Indeterminate.
        fill = lineBoxState(fillColour != NoFill);
    } else {
        fillColour = ColourNotSet;
        fill = Indeterminate;
    }
}

void LineBoxFormatValues::loadOwn(const RDReportObject& object)
{
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    const RDAdornmentType* border = lineBoxBorderOf(object);
    // If either format is missing, the values it would have supplied keep their member defaults.
    if (format && border)
        loadShared(*format, *border);
    // Extend is a flag of the object, so it is read even when the formats are missing.
    loadedExtend = extend = lineBoxState(object.extendsToBottomOfSection());
}

void LineBoxFormatValues::loadFromLine(const RDLineObject& line)
{
    loadOwn(line);
    orientation = line.isHorizontal() ? Horizontal : Vertical;
    loadedStyleIndex = styleIndex = styleIndexOf(lineStyleOfLine(line));
}

void LineBoxFormatValues::loadFromLines(const std::vector<RDReportObject*>& lines, const RDReportObjectFormat& format,
    const RDAdornmentType& border)
{
    loadShared(format, border);
    loadedExtend = extend =
        lineBoxSharedState(lines, [](const RDReportObject& o) { return lineBoxState(o.extendsToBottomOfSection()); });
    // The shared-state helper's Indeterminate has the same value, 2, as MixedOrientation, so one
    // result serves both meanings. An object that is not a line counts as Vertical.
    orientation = lineBoxSharedState(lines, [](const RDReportObject& o) {
        const auto* line = dynamic_cast<const RDLineObject*>(&o);
        return line && line->isHorizontal() ? Horizontal : Vertical;
    });
    // Each line's style comes from its own drawn side, because the shared border cannot tell which
    // side a line uses. An object that is not a line gives -1, so a selection of lines and boxes
    // ends at -1 in whichever order they come.
    styleIndex = -1;
    for (size_t n = 0; n < lines.size(); ++n) {
        const auto* line = dynamic_cast<const RDLineObject*>(lines[n]);
        const int32_t own = line ? styleIndexOf(lineStyleOfLine(*line)) : -1;
        if (n == 0) {
            styleIndex = own;
        } else if (own != styleIndex) {
            styleIndex = -1;
            break;
        }
    }
    loadedStyleIndex = styleIndex;
}

void LineBoxFormatValues::loadFromBox(const RDBoxObject& box)
{
    loadOwn(box);
    loadedCloseBorder = closeBorder = lineBoxState(box.closesAtPageBreak());
}

void LineBoxFormatValues::loadFromBoxes(const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format,
    const RDAdornmentType& border)
{
    loadShared(format, border);
    loadedExtend = extend =
        lineBoxSharedState(boxes, [](const RDReportObject& o) { return lineBoxState(o.extendsToBottomOfSection()); });
    loadedCloseBorder = closeBorder = lineBoxSharedState(boxes, [](const RDReportObject& o) {
        const auto* box = dynamic_cast<const RDBoxObject*>(&o);
        // An object that is not a box counts as not closing its border.
        return lineBoxState(box && box->closesAtPageBreak());
    });
}

void LineBoxFormatValues::clickWidth(int32_t button)
{
    if (button < 0 || button >= WidthButtonCount)
        return;
    // Button 3 gives 30 twips. Button 0 gives the hairline, the one width that leaves a dashed or
    // dotted style standing.
    lineWidth = button * WidthStep;
    if (lineWidth != 0 && (styleIndex == StyleDashed || styleIndex == StyleDotted))
        styleIndex = StyleSingle;
}

void LineBoxFormatValues::chooseStyle(int32_t index)
{
    styleIndex = index;
    // The counterpart of the rule in clickWidth; together they keep a dashed or dotted style from
    // being paired with a nonzero width.
    if (index == StyleDashed || index == StyleDotted)
        lineWidth = 0;
}

void LineBoxFormatValues::clickFill(uint16_t state, uint32_t windowColour)
{
    fill = state;
    if (state == Set) {
        // A colour already chosen is kept; only the two markers for no colour are replaced.
        if (fillColour == NoFill || fillColour == ColourNotSet)
            fillColour = windowColour;
    } else if (state == Indeterminate) {
        // Either way of leaving Set discards the colour, so setting the check box again starts
        // from the window colour.
        fillColour = NoFill;
    } else {
        fillColour = ColourNotSet;
    }
}

void LineBoxFormatValues::followRounding(bool rounded, bool mixed)
{
    if (mixed) {
        m_shadowAndCloseEnabled = false;
        return;
    }
    if (rounded) {
        // The states are saved only while the controls are still free. A second call for a rounded
        // box would otherwise save the forced Set and Clear over the user's choices.
        if (m_shadowAndCloseEnabled) {
            m_savedDropShadow = dropShadow;
            m_savedCloseBorder = closeBorder;
        }
        closeBorder = Set;
        dropShadow = Clear;
        m_shadowAndCloseEnabled = false;
        return;
    }
    if (!m_shadowAndCloseEnabled) {
        dropShadow = m_savedDropShadow;
        closeBorder = m_savedCloseBorder;
    }
    // Ending the rounding does not free the controls of a read-only object.
    m_shadowAndCloseEnabled = readOnly != Set;
}

bool LineBoxFormatValues::widthButtonsEnabled() const
{
    // An indeterminate read-only state disables the buttons just as Set does, and so does a style
    // of -1.
    return (styleIndex == StyleNone || styleIndex == StyleSingle) && readOnly == Clear;
}

int32_t LineBoxFormatValues::pressedWidthButton() const
{
    // Only exact steps press a button: 30 gives 3, while 35 and 80 give -1. WidthNotSet is
    // negative and is caught by the first test.
    if (lineWidth < 0 || lineWidth % WidthStep != 0 || lineWidth / WidthStep >= WidthButtonCount)
        return -1;
    return lineWidth / WidthStep;
}

uint32_t LineBoxFormatValues::widthTextId() const
{
    // Unlike the pressed button, the text rounds down: 35 gives button 3 and string 21003, while
    // 80 gives 0.
    const int32_t button = lineWidth < 0 ? -1 : lineWidth / WidthStep;
    return button >= 0 && button < WidthButtonCount ? FirstWidthTextId + static_cast<uint32_t>(button) : 0;
}

void LineBoxFormatValues::applyTo(RDReportObjectFormat& format, RDAdornmentType& border, uint16_t& extendOut) const
{
    extendOut = extend;
    // The set bits are gathered in a local copy and written once after the setters, so this mask
    // is the one that stands.
    uint32_t borderBits = border.getSetMask();
    if (styleIndex < 0) {
        // An undecided style leaves all four sides unset, so the loaded side values are not
        // claimed as chosen.
        borderBits &= ~lineBoxSideBits;
    } else {
        const int32_t style = lineStyleOf(styleIndex);
        border.setLeftLineStyle(style);
        border.setRightLineStyle(style);
        border.setTopLineStyle(style);
        border.setBottomLineStyle(style);
        borderBits |= lineBoxSideBits;
    }
    if (lineWidth == WidthNotSet) {
        borderBits &= ~Border::LineWidthBit;
    } else {
        border.setLineWidth(lineWidth);
        borderBits |= Border::LineWidthBit;
    }
    if (lineColour == ColourNotSet) {
        borderBits &= ~Border::BorderColorBit;
    } else {
        border.setBorderColor(lineColour);
        borderBits |= Border::BorderColorBit;
    }
    border.setSetMask(borderBits);
    if (suppress == Indeterminate) {
        format.setSetMask(format.getSetMask() & ~ObjectFormat::VisibleBit);
    } else {
        // Turned round again as in loading: suppress Set stores visible 0.
        format.setVisible(suppress == Set ? 0 : 1);
        format.setSetMask(format.getSetMask() | ObjectFormat::VisibleBit);
    }
    lineBoxApplyFlag(format, ObjectFormat::SizeLockedBit, lock, [&](uint16_t v) { format.setSizeLocked(v); });
    lineBoxApplyFlag(format, ObjectFormat::RepositoryLockedBit, readOnly,
        [&](uint16_t v) { format.setRepositoryLockedFlag(v); });
    lineBoxApplyFlag(format, ObjectFormat::SpareFlagCBit, repeat,
        [&](uint16_t v) { (void)format.setRepeatOnHorizontalPages(v); });
}

void LineBoxFormatValues::applyTo(RDReportObjectFormat& format, RDAdornmentType& border, uint16_t& extendOut,
    uint16_t& closeBorderOut) const
{
    // The common part goes first because it replaces the border's whole set mask; the shadow and
    // fill bits are then changed on top of it.
    applyTo(format, border, extendOut);
    closeBorderOut = closeBorder;
    lineBoxApplyFlag(border, Border::DropShadowBit, dropShadow, [&](uint16_t v) { border.setHasDropShadow(v); });
    // A fill that is Set but has no colour offers nothing to write, so the option is left unset as
    // for Indeterminate.
    if (fill == Indeterminate || (fill == Set && fillColour == ColourNotSet)) {
        border.setSetMask(border.getSetMask() & ~Border::BackColorBit);
        return;
    }
    // Clear writes NoFill with its bit set, whatever fillColour holds, so it loads back as Clear
    // and not as Indeterminate.
    border.setBackColor(fill == Clear ? NoFill : fillColour);
    border.setSetMask(border.getSetMask() | Border::BackColorBit);
}

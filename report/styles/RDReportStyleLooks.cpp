/*
 * Turns a style number and an object's placement into the text colour, border lines, shadow and
 * colours the object is to get. Each lookup starts from an empty ObjectLook and fills in what the
 * style rules on; applyLook skips the optional parts left unset, but the text colour is applied
 * even at its default. Within a style the rules run in order and later ones overwrite earlier
 * ones, so their sequence matters. Nothing is stored between calls.
 */
#include "report/styles/RDReportStyleLooks.h"

#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/styles/RDReportStyle.h"

namespace RDReportStyle {
namespace {

using Side = RDAdornmentTypeInterface::Side;
// None is a real value that clears a line, unlike an unset entry, which keeps the line the object
// has.
constexpr uint32_t None = RDAdornmentTypeInterface::NoLine;
constexpr uint32_t Single = RDAdornmentTypeInterface::SingleLine;
constexpr uint32_t Double = RDAdornmentTypeInterface::DoubleLine;

void box(ObjectLook& look, uint32_t line)
{
    look.lines.fill(line);
    look.dropShadow = true;
}

// The lines stay unset, so shading leaves existing border lines alone.
void shade(ObjectLook& look)
{
    look.background = Silver;
    look.dropShadow = true;
}

// Leading breaks: a line over the summaries of the inner groups, one under
// the first group's summaries and under the inner groups' headers, and a
// double one under the report's totals.
void leadingBreakLines(ObjectLook& look, const Placement& at)
{
    if (at.summary && !at.firstGroup)
        look.lines[Side::Top] = Single;
    if ((at.summary && at.firstGroup) || (at.header && !at.firstGroup))
        look.lines[Side::Bottom] = Single;
    // Must come last: a summary in the report footer takes Single on top from the first rule and
    // ends with Double at the bottom.
    if (at.summary && at.reportFooter && !at.firstGroup)
        look.lines[Side::Bottom] = Double;
}

} // namespace

ObjectLook sectionObjectLook(int32_t style, const Placement& at)
{
    ObjectLook look;
    switch (style) {
    case Standard:
        if (at.summary && !at.header && !at.reportFooter)
            look.lines[Side::Top] = Single;
        // For the group layout wizard None is set outright, which removes a bottom line left from
        // before.
        if ((at.header || (at.summary && at.firstGroup)) && !at.reportFooter)
            look.lines[Side::Bottom] = at.groupLayoutWizard ? None : Single;
        if (at.summary && at.reportFooter)
            look.lines[Side::Bottom] = Double;
        break;
    case LeadingBreak:
        leadingBreakLines(look, at);
        break;
    case TrailingBreak:
        // This applies to plain fields and texts too, not just to summaries.
        if (!at.firstGroup && !at.reportFooter)
            look.lines[Side::Top] = Single;
        if (!at.firstGroup && at.summary && at.reportFooter)
            look.lines[Side::Bottom] = Double;
        if (at.firstGroup && at.summary)
            look.lines[Side::Bottom] = Single;
        break;
    case ExecutiveLeadingBreak:
    case ExecutiveTrailingBreak:
        // In the leading variant a plain object in a group footer matches nothing here and keeps
        // its border.
        if (at.summary || at.header || at.reportFooter || style == ExecutiveTrailingBreak)
            box(look, at.reportFooter ? Double : Single);
        break;
    case Shading:
        shade(look);
        break;
    case RedBlueBorder:
        leadingBreakLines(look, at);
        if (at.firstGroup && !at.reportFooter) {
            look.borderColour = Navy;
            look.textColour = Navy;
        }
        break;
    case MaroonTealBox:
        if (at.reportFooter) {
            look.borderColour = Maroon;
            look.textColour = Navy;
        } else if (at.firstGroup) {
            look.borderColour = Teal;
            look.textColour = Navy;
        } else {
            look.borderColour = Navy;
            look.textColour = Teal;
        }
        if (at.summary || at.header || at.reportFooter)
            box(look, at.reportFooter ? Double : Single);
        break;
    default:
        break;
    }
    return look;
}

ObjectLook reportTitleLook(int32_t style)
{
    ObjectLook look;
    switch (style) {
    case ExecutiveLeadingBreak:
    case ExecutiveTrailingBreak:
        box(look, Single);
        break;
    case Shading:
        shade(look);
        break;
    case RedBlueBorder:
        look.textColour = Navy;
        break;
    case MaroonTealBox:
        look.textColour = Navy;
        look.borderColour = Teal;
        box(look, Single);
        break;
    default:
        // Clearing explicitly takes away a box or shadow that an earlier style gave the title.
        look.lines.fill(None);
        look.dropShadow = false;
        break;
    }
    return look;
}

// Styles without a case, such as LeadingBreak, leave the label's border as it is.
ObjectLook totalLabelLook(int32_t style)
{
    ObjectLook look;
    switch (style) {
    case Standard:
        look.lines[Side::Bottom] = Double;
        break;
    case ExecutiveLeadingBreak:
        box(look, Double);
        break;
    case Shading:
        shade(look);
        break;
    case RedBlueBorder:
        look.textColour = Navy;
        break;
    case MaroonTealBox:
        look.textColour = Navy;
        look.borderColour = Maroon;
        box(look, Double);
        break;
    default:
        break;
    }
    return look;
}

} // namespace RDReportStyle

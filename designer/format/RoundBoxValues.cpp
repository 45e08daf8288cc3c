/*
 * Converts a box's corner rounding between twips, preview pixels and a percentage. Loading fills
 * width and height, the user's edits replace both, and applyTo writes them back to a border. The
 * not-set flag guards each conversion, because the NotSet marker would overflow the arithmetic.
 */
#include "designer/format/RoundBoxValues.h"

#include "objects/drawing/RDBoxObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"

#include <algorithm>

void RoundBoxValues::loadFromBox(const RDBoxObject& box)
{
    if (const auto* border = dynamic_cast<const RDAdornmentType*>(box.getAdornmentType())) {
        width = border->getCornerWidth();
        height = border->getCornerHeight();
        m_notSet = false;
    }
}

void RoundBoxValues::loadFromBoxes(const RDAdornmentType& border)
{
    m_notSet = (border.getSetMask() & RDAdornmentTypeInstance::CornersBit) == 0;
    width = m_notSet ? NotSet : border.getCornerWidth();
    height = m_notSet ? NotSet : border.getCornerHeight();
}

int32_t RoundBoxValues::percent() const
{
    if (m_notSet)
        return 0;
    // A corner of more than 250 pixels still shows as 100.
    return std::clamp(pixelsOf(std::max(width, height)) * GreatestPercent / PreviewExtent, 0, GreatestPercent);
}

bool RoundBoxValues::setPercent(int32_t value)
{
    if (value < 0 || value > GreatestPercent)
        return false;
    // At 96 dpi, 50 gives 125 pixels and 1875 twips.
    width = height = twipsOf(value * PreviewExtent / GreatestPercent);
    m_notSet = false;
    return true;
}

void RoundBoxValues::clear()
{
    m_notSet = true;
    width = height = NotSet;
}

int32_t RoundBoxValues::previewPixels() const
{
    return m_notSet ? 0 : percent() * PreviewExtent / GreatestPercent;
}

void RoundBoxValues::applyTo(RDAdornmentType& border, bool& rounding) const
{
    rounding = hasRounding();
    if (m_notSet) {
        // Just the mask bit is cleared; the border keeps its old corner values.
        border.setSetMask(border.getSetMask() & ~RDAdornmentTypeInstance::CornersBit);
        return;
    }
    border.setCorners(width, height);
    border.setSetMask(border.getSetMask() | RDAdornmentTypeInstance::CornersBit);
}

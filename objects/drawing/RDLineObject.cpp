/*
 * Builds a line from its two anchors and keeps it straight. The direction has to be settled first,
 * by the constructor or by the stored flag, because the style accessors choose the border side by
 * it and normaliseAnchors chooses by it which end coordinate to overwrite.
 */
#include "objects/drawing/RDLineObject.h"

#include "objects/formats/objectformats/RDAdornmentType.h"

#include <new>

IMPLEMENT_SERIAL(RDLineObject, RDDrawingObject, 0)

RDLineObject::RDLineObject(RDSection* section, int32_t left, int32_t top, RDSection* endSection, int32_t endX,
    int32_t endY, int32_t style, int32_t lineThickness, uint32_t lineColour, bool extendToBottomOfSection)
    : RDDrawingObject(section, left, top, endSection, endX, endY, lineThickness, lineColour, extendToBottomOfSection),
      m_horizontal(endSection == section && endY == top ? 1 : 0)
{
    setLineStyle(style);
    if (RDAdornmentType* border = getBorder())
        border->setBorderMode(BorderMode);
    if (section)
        static_cast<void>(getName());
}

int32_t RDLineObject::getLineStyle() const
{
    const RDAdornmentType* border = getBorder();
    if (!border)
        return 0;
    return m_horizontal ? border->getTopLineStyle() : border->getLeftLineStyle();
}

void RDLineObject::setLineStyle(int32_t style)
{
    RDAdornmentType* border = getBorder();
    if (!border)
        return;
    if (m_horizontal)
        border->setTopLineStyle(style);
    else
        border->setLeftLineStyle(style);
}

void RDLineObject::normaliseAnchors(bool clampToSections)
{
    if (m_horizontal) {
        // A horizontal line at y 300 whose end was read as y 310 ends at 300.
        setEndY(getTopLeft().y);
        setEndSection(getSection());
        swapHorizontalAnchors();
        return;
    }
    // The end x gives way to the left one, so the line cannot slant; clamping follows the swap and
    // works on ordered anchors.
    setEndX(getTopLeft().x);
    swapVerticalAnchorsInOwnSection();
    if (clampToSections)
        clampToSectionHeights();
}

RDReportObject* RDLineObject::make()
{
    return new (std::nothrow) RDLineObject;
}

/*
 * Keeps a box's line style, fill and shadow in the border object that getBorder finds, so the
 * setters here do nothing when there is no such border. The page-break flag is the box's own, and
 * the base class stores and reads it as the kind flag.
 */
#include "objects/drawing/RDBoxObject.h"

#include "objects/formats/objectformats/RDAdornmentType.h"

#include <new>

IMPLEMENT_SERIAL(RDBoxObject, RDDrawingObject, 0)

RDBoxObject::RDBoxObject(RDSection* section, int32_t left, int32_t top, RDSection* endSection, int32_t endX,
    int32_t endY, int32_t style, int32_t lineThickness, uint32_t lineColour, bool dropShadow, uint32_t fillColour,
    bool closeAtPageBreak, bool extendToBottomOfSection)
    : RDDrawingObject(section, left, top, endSection, endX, endY, lineThickness, lineColour, extendToBottomOfSection),
      m_closeAtPageBreak(closeAtPageBreak ? 1 : 0)
{
    setLineStyle(style);
    if (RDAdornmentType* border = getBorder())
        border->setBorderMode(BorderMode);
    setDropShadow(dropShadow);
    setFillStyle(RDAdornmentTypeInstance::SolidFill);
    setFillColour(fillColour);
    // getName is called for its side effect, which is to name an object that has no name yet.
    if (section)
        static_cast<void>(getName());
}

int32_t RDBoxObject::getLineStyle() const
{
    const RDAdornmentType* border = getBorder();
    return border ? border->getLeftLineStyle() : 0;
}

void RDBoxObject::setLineStyle(int32_t style)
{
    RDAdornmentType* border = getBorder();
    if (!border)
        return;
    border->setLeftLineStyle(style);
    border->setRightLineStyle(style);
    border->setTopLineStyle(style);
    border->setBottomLineStyle(style);
}

void RDBoxObject::setFillColour(uint32_t colour)
{
    if (RDAdornmentType* border = getBorder())
        border->setBackColor(colour);
}

void RDBoxObject::setFillStyle(int32_t style)
{
    if (RDAdornmentType* border = getBorder())
        border->setFillStyle(style);
}

void RDBoxObject::setDropShadow(bool shadow)
{
    if (RDAdornmentType* border = getBorder())
        border->setHasDropShadow(shadow ? 1 : 0);
}

void RDBoxObject::normaliseAnchors(bool clampToSections)
{
    // Swapping must come before clamping. In a section 300 high, top 500 and end 100 become 100
    // and 500, then 100 and 300; clamping first would leave the end at 500.
    swapHorizontalAnchors();
    swapVerticalAnchorsInOwnSection();
    if (clampToSections)
        clampToSectionHeights();
}

RDReportObject* RDBoxObject::make()
{
    // A failed allocation gives null instead of an exception.
    return new (std::nothrow) RDBoxObject;
}

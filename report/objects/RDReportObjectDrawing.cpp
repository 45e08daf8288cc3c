// What the designer draws of every object on its own: the corner marks
// that show where an object without border lines ends.
#include "report/objects/RDReportObject.h"

#include "foundation/drawing/CSPort.h"
#include "platform/mfc/CDC.h"
#include "report/objects/RDAdornmentTypeInterface.h"

void RDReportObject::drawCornerMarks(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const
{
    CDC* dc = port.getDC();
    if (!dc)
        return;
    RECT outer = getOuterBounds();
    RECT moved{outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
    RECT device = port.mapRect(moved, true);
    auto open = [this](RDAdornmentTypeInterface::Side side) {
        return !m_border || m_border->getLineStyle(side) == RDAdornmentTypeInterface::NoLine;
    };
    bool leftOpen = open(RDAdornmentTypeInterface::Left);
    bool rightOpen = open(RDAdornmentTypeInterface::Right);
    bool topOpen = open(RDAdornmentTypeInterface::Top);
    bool bottomOpen = open(RDAdornmentTypeInterface::Bottom);
    // Each corner pixel with two more along each side, pointing inwards.
    auto mark = [&](int32_t x, int32_t y, int32_t stepX, int32_t stepY) {
        dc->SetPixel(x, y, colour);
        dc->SetPixel(x + stepX, y, colour);
        dc->SetPixel(x + 2 * stepX, y, colour);
        dc->SetPixel(x, y + stepY, colour);
        dc->SetPixel(x, y + 2 * stepY, colour);
    };
    int32_t lastX = device.right - 1;
    int32_t lastY = device.bottom - 1;
    if (leftOpen && topOpen)
        mark(device.left, device.top, 1, 1);
    if (rightOpen && topOpen)
        mark(lastX, device.top, -1, 1);
    if (leftOpen && bottomOpen)
        mark(device.left, lastY, 1, -1);
    if (rightOpen && bottomOpen)
        mark(lastX, lastY, -1, -1);
}

/*
 * Chooses the colour and pen for a grid's lines in the design view and draws one such line on a
 * port.
 */
#include "analysis/grid/GridDesignDrawing.h"

#include "foundation/drawing/CSPort.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "report/definition/RDDesignerOptions.h"

uint32_t GridViewColour()
{
    return GetDesignerOptions().suppressedFieldTextColour;
}

int GridLinePenStyle(uint32_t lineStyle)
{
    switch (lineStyle) {
    case 3:
        return PS_DASH;
    case 4:
        return PS_DOT;
    default:
        return PS_SOLID;
    }
}

void DrawStyledGridLine(CSPort& port, uint32_t lineStyle, uint32_t colour, POINT from, POINT to)
{
    CPen pen(GridLinePenStyle(lineStyle), 1, colour);
    CGdiObject* old = port.selectObject(&pen);
    port.moveTo(from);
    port.lineTo(to);
    // The pen is a local, so the former object goes back into the port before the pen is
    // destroyed.
    if (old)
        port.selectObject(old);
}

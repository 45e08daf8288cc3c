#pragma once
// What the design-view sketch of a grid draws its lines with: the view
// colour (the designer's suppressed-field text colour) and a one-pixel pen
// whose style follows the grid line's (1 single: solid, 3 dashed, 4 dotted,
// any other solid).
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class CSPort;

uint32_t GridViewColour();
int GridLinePenStyle(uint32_t lineStyle);
// A one-pixel line of the grid line's style and `colour`.
void DrawStyledGridLine(CSPort& port, uint32_t lineStyle, uint32_t colour, POINT from, POINT to);

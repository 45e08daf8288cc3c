#pragma once
// The texts the map control draws: the map's title over its regions and
// the legend's titles and range texts beside their swatches, each one line
// in a box, its font 0.6 of the box's height, cut at the box.
#include <string>

typedef struct _cairo cairo_t;

namespace mapcontrol {

// Draws `text` in the box, centred or from its left edge, in black.
void DrawTextLine(cairo_t* cr, const std::u16string& text, double left, double top, double width, double height,
    bool centred);

// The text of a range of values from `low` to `high`: whole numbers with
// thousands separators, "12,345 - 24,690".
std::u16string RangeText(double low, double high);

// The height of a title band over a picture `height` high: a tenth, so
// that the map's regions stand alike at every size it is drawn at.
double TitleBandHeight(double height);

} // namespace mapcontrol

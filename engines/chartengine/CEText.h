#pragma once
// How a chart's texts are measured and placed: one routine for the axis
// titles, the category names, the value axis's numbers and the data labels,
// so that each box is as long as its text and the font is 0.6 of its
// thickness wherever it stands.
#include "engines/chartengine/CELayout.h"

#include <string>

namespace chartengine {

// A text's box is this many times its font size thick.
constexpr double TextBoxPerFont = 1.0 / 0.6;

// Which side of a text's box stands at the point it is placed at.
enum class TextAnchor : uint8_t { Centre, Top, Bottom, Left, Right };

// The length along its baseline a text takes at `fontSize`, a little room
// at its ends included.
double TextLength(const std::u16string& text, double fontSize);

// `text` cut with "…" so that it takes no more than `room` at `fontSize`;
// empty when not even one character and the ellipsis fit.
std::u16string FittedText(const std::u16string& text, double fontSize, double room);

// Adds a text node measured at `fontSize`, across or (vertical) reading
// upwards, whose `anchor` side's middle stands at (x, y).
DetailNode& PlaceText(GraphLayout& layout, int16_t object, int16_t series, int16_t group, std::u16string text,
    double fontSize, bool vertical, TextAnchor anchor, double x, double y);

} // namespace chartengine

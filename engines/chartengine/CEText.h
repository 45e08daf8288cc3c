#pragma once
// How a chart's texts are measured and placed: one routine for the axis
// titles, the category names, the value axis's numbers and the data labels,
// so that each box is as long as its text and the font is 0.6 of its
// thickness wherever it stands.
#include "engines/chartengine/CELayout.h"

#include <cstdint>
#include <string>

typedef struct _cairo cairo_t;

namespace chartengine {

// Shaped text the host lends the engine (the host's own text drawing: any
// script, the face the style names, fallback faces for what it lacks).
// Without it the engine measures by an estimate and draws with cairo's
// simple text in one face.
struct ChartTextFunctions {
    // The advance of `text` in `face` (the default face when empty) at an em
    // height of `pixels`.
    double (*width)(const char16_t* face, double pixels, const char16_t* text, uint32_t count);
    // Draws it in cr's source with its baseline starting at (x, y) of cr's
    // user space; false when it could not.
    bool (*draw)(cairo_t* cr, const char16_t* face, double pixels, const char16_t* text, uint32_t count, double x,
        double y);
};

// Installs (null: removes) the host's text functions; they must stay valid
// while installed.
void SetChartTextFunctions(const ChartTextFunctions* functions);
const ChartTextFunctions* InstalledChartTextFunctions();

// The face the graph's font record for `object` names; empty for none.
std::u16string TextFace(const CEGraph& graph, int16_t object);

// A text's box is this many times its font size thick.
constexpr double TextBoxPerFont = 1.0 / 0.6;

// Which side of a text's box stands at the point it is placed at.
enum class TextAnchor : uint8_t { Centre, Top, Bottom, Left, Right };

// The length along its baseline a text takes at `fontSize`, a little room
// at its ends included.
double TextLength(const std::u16string& text, double fontSize, const std::u16string& face = std::u16string());

// `text` cut with "…" so that it takes no more than `room` at `fontSize`;
// empty when not even one character and the ellipsis fit.
std::u16string FittedText(
    const std::u16string& text, double fontSize, double room, const std::u16string& face = std::u16string());

// Adds a text node measured at `fontSize` in the face of `object`, across
// or (vertical) reading upwards, whose `anchor` side's middle stands at
// (x, y).
DetailNode& PlaceText(const CEGraph& graph, GraphLayout& layout, int16_t object, int16_t series, int16_t group,
    std::u16string text, double fontSize, bool vertical, TextAnchor anchor, double x, double y);

} // namespace chartengine

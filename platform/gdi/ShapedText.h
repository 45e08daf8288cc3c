#pragma once
// Text drawn straight on a cairo context, outside any device context:
// shaped (HarfBuzz over the face fontconfig matches for the family, complex
// runs joined), with the fallback faces of characters the face lacks, as
// ExtTextOut draws it. For drawing code that has a cairo context of its own.
#include "platform/gdi/TextLayout.h"

#include <cstdint>

typedef struct _cairo cairo_t;

namespace gdi {

// Paints the glyph runs of a laid-out text, each in its face, from the pen
// position `start` along `baseline`, in cr's source; `antialias` off draws
// them hard-edged.
void ShowGlyphRuns(cairo_t* cr, const TextLayout& layout, double start, double baseline, bool antialias);

// The advance in pixels of `text` in `family` (the default face when empty)
// at an em height of `pixels`.
double ShapedTextWidth(const char16_t* family, double pixels, const char16_t* text, uint32_t count);

// Draws `text` with its baseline starting at (x, y) in cr's user space and
// source; false when no font could be made.
bool DrawShapedText(cairo_t* cr, const char16_t* family, double pixels, const char16_t* text, uint32_t count, double x,
                    double y);

} // namespace gdi

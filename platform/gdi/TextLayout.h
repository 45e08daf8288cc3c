#pragma once
// Characters of a text laid out with a context's font: the face and glyph
// of each character and its advance in whole device pixels, as measuring
// and drawing both use them.
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/FontCatalog.h"

#include <vector>

namespace gdi {

struct LaidGlyph {
    SizedFace* face;
    uint32_t glyph;
    int32_t advance; // device pixels to the next glyph, character extra and justification included
    double dy;       // device pixels up from the baseline (ETO_PDY)
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    // Per UTF-16 unit: its advance (the second unit of a pair measures 0).
    std::vector<int32_t> unitAdvances;
    int32_t width = 0;
};

// glyphIndexes: the text holds glyph indices of the font's own face.
TextLayout LayoutText(DeviceContext& dc, const RealizedFont& font, const char16_t* text, uint32_t count,
                      bool glyphIndexes);

// The layout for measuring text: as LayoutText, but runs of complex scripts
// take the advances of their shaped clusters, each cluster's on its first
// unit (the other units measure 0), with the character extra once per
// cluster. The glyphs stay the unshaped ones and are not for drawing.
TextLayout MeasureText(DeviceContext& dc, const RealizedFont& font, const char16_t* text, uint32_t count);

// Device advances from logical distances (rounded cumulatively so that
// their sum is the distance of the whole run).
std::vector<int32_t> DeviceAdvances(const DeviceContext& dc, const INT* dx, uint32_t count, size_t step);

} // namespace gdi

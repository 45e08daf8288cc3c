#pragma once
// Plays a page's enhanced metafile onto cairo in a picture's frame: the
// mapping records (map mode, window and viewport, world transform, saved
// states), pens, brushes and fonts, lines, rectangles, ellipses, arcs,
// chords and pies, polygons
// and poly-polygons, clip rectangles, texts, stretched bitmaps and bitmap
// transfers (with no bitmap, fills by their raster operation). The
// picture's frame from the header is placed over the target as the
// engine's own player places it; records of any other kind are passed by.
// Every field is read inside its record, and object tables, saved states
// and bitmaps are bounded.
#include "engines/exportlibs/pdf/EpfPage.h"

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace lmxfpdf {

struct PdfMetafileLimits {
    // Handles of the object table and states saved at once.
    uint32_t maxObjects = 4096;
    uint32_t maxSavedStates = 256;
    // Pixels of one bitmap record.
    uint64_t maxBitmapPixels = uint64_t(1) << 24;
};

class PdfMetafilePlayer {
public:
    using FaceFor = std::function<cairo_font_face_t*(const EpfFont&)>;
    PdfMetafilePlayer(FaceFor faceFor, PdfMetafileLimits limits = PdfMetafileLimits())
        : m_faceFor(std::move(faceFor))
        , m_limits(limits)
    {
    }

    // Draws `metafile` over the rectangle (x, y, width, height) of `cr`'s
    // user space; false when its header gives no frame to place.
    bool play(cairo_t* cr, const EpfMetafile& metafile, double x, double y, double width, double height);

private:
    FaceFor m_faceFor;
    PdfMetafileLimits m_limits;
};

} // namespace lmxfpdf

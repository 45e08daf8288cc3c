#pragma once
// Runs of complex scripts (Arabic, Hebrew, the Indic scripts, Thai...)
// shaped with HarfBuzz over the file of the face that draws them, so that
// such text measures as it is drawn: joined forms, ligatures and marks of
// no width instead of the advances of isolated letters.
#include "platform/gdi/FontCatalog.h"

#include <cstdint>
#include <vector>

namespace gdi {

enum class ShapedUnit : uint8_t {
    Plain,        // not in a complex run: measured by its own glyph
    ClusterStart, // first unit of a shaped cluster: carries the cluster's advance
    ClusterPart,  // further unit of a cluster: no advance of its own
};

struct ShapedAdvances {
    std::vector<ShapedUnit> kinds; // per UTF-16 unit; empty when the text has no complex run
    std::vector<int32_t> advances; // per unit, whole device pixels, 0 unless ClusterStart
};

// Shapes the complex runs of text[0, count) with the faces of font that draw
// them; every glyph advance is rounded to whole device pixels.
ShapedAdvances ShapeComplexRuns(const RealizedFont& font, const char16_t* text, uint32_t count);

} // namespace gdi

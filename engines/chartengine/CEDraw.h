#pragma once
// Drawing a laid-out graph on a cairo context, and a graph drawn to a PNG
// file. Every data element is painted in its element colour exactly over the
// area its detail node gives.
#include "engines/chartengine/CELayout.h"

#include <string>

typedef struct _cairo cairo_t;

namespace chartengine {

void DrawGraph(cairo_t* cr, const CEGraph& graph, const GraphLayout& layout);
// Draws the graph at width by height pixels into a PNG file; false on failure.
[[nodiscard]] bool DrawGraphToPng(const CEGraph& graph, int32_t width, int32_t height, const std::string& path);

} // namespace chartengine

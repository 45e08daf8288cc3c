#pragma once
// Drawing a geoset's regions onto a cairo context: the geoset's bounds are
// fitted into the target rectangle keeping the map's aspect, north up, and
// centred. A region with a value is filled with the colour of its range
// (from the first colour to the last, in as many ranges as asked); a
// region without one is grey. Every region is outlined in black.
#include "engines/mapcontrol/MCGeoset.h"

#include <map>
#include <string>

typedef struct _cairo cairo_t;

namespace mapcontrol {

struct MapTheme {
    uint16_t rangeCount = 5;
    uint32_t startColour = 0x00000000; // 0x00BBGGRR
    uint32_t endColour = 0x00FFFFFF;
};

struct MapView {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Where a map point lands in the view.
void MapToView(const MapBounds& bounds, const MapView& view, const MapPoint& point, double& x, double& y);
// The colour of `value` within [low, high] in the theme's ranges.
uint32_t RangeColour(const MapTheme& theme, double value, double low, double high);

void DrawGeoset(cairo_t* cr, const MCGeoset& geoset, const MapView& view, const std::map<std::string, double>& values,
    const MapTheme& theme);
// Draws at width by height pixels on white into a PNG file; false on failure.
[[nodiscard]] bool DrawGeosetToPng(const MCGeoset& geoset, int32_t width, int32_t height,
    const std::map<std::string, double>& values, const MapTheme& theme, const std::string& path);

} // namespace mapcontrol

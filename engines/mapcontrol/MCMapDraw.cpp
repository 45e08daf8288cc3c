/*
 * Paints a geoset in two passes: one over the values to find their lowest and highest, one over
 * the regions to fill and outline them. DrawGeosetToPng loads cairo, makes a surface and hands its
 * whole area to DrawGeoset. That projects every ring point with MapToView and takes the fill of a
 * region with a value from RangeColour. DrawGeoset does not load cairo itself.
 */
#include "engines/mapcontrol/MCMapDraw.h"

#include "platform/gdi/CairoLibrary.h"

#include <algorithm>
#include <cmath>

namespace mapcontrol {

namespace {

// Red is the lowest byte, so 0x000000FF is pure red; cairo takes each channel as 0 to 1.
void setColour(cairo_t* cr, uint32_t colour)
{
    Cairo().cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

constexpr uint32_t NoValueColour = 0x00C0C0C0;

} // namespace

void MapToView(const MapBounds& bounds, const MapView& view, const MapPoint& point, double& x, double& y)
{
    // Coordinates span the whole 32-bit range, so differences are taken in
    // doubles.
    const double spanX = std::max(1.0, static_cast<double>(bounds.maxX) - bounds.minX);
    // At least 1, so bounds of a single point or a flat line do not divide by zero below.
    const double spanY = std::max(1.0, static_cast<double>(bounds.maxY) - bounds.minY);
    // The smaller ratio fits both ways: bounds 200 by 100 in a 400 by 400 view give scale 2, and
    // the 200 units left over in height become a 100 margin above and below.
    const double scale = std::min(view.width / spanX, view.height / spanY);
    const double offsetX = view.left + (view.width - spanX * scale) / 2;
    const double offsetY = view.top + (view.height - spanY * scale) / 2;
    x = offsetX + (static_cast<double>(point.x) - bounds.minX) * scale;
    // Measured down from maxY because map y grows north while view y grows downward.
    y = offsetY + (static_cast<double>(bounds.maxY) - point.y) * scale;
}

uint32_t RangeColour(const MapTheme& theme, double value, double low, double high)
{
    const int32_t ranges = std::max<int32_t>(1, theme.rangeCount);
    int32_t range = 0;
    // Equal ends or a non-finite value stay in range 0. The clamp is for value == high: with 5
    // ranges over 0 to 100, 100 gives 5 and is brought back to 4, while 50 gives 2.
    if (high > low && std::isfinite(value))
        range = std::clamp(static_cast<int32_t>((value - low) / (high - low) * ranges), 0, ranges - 1);
    // The first range gets exactly the start colour and the last the end colour; a single range
    // has only the start colour.
    const double t = ranges > 1 ? static_cast<double>(range) / (ranges - 1) : 0.0;
    uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double from = (theme.startColour >> shift) & 0xFF;
        const double to = (theme.endColour >> shift) & 0xFF;
        colour |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return colour;
}

void DrawGeoset(cairo_t* cr, const MCGeoset& geoset, const MapView& view, const std::map<std::string, double>& values,
    const MapTheme& theme)
{
    const MapBounds bounds = geoset.bounds();
    if (bounds.empty || view.width <= 0 || view.height <= 0)
        return;
    double low = 0;
    double high = 0;
    bool first = true;
    for (const auto& [name, value] : values) {
        // Names outside this geoset must not stretch the scale of the regions that are drawn.
        if (!geoset.find(name) || !std::isfinite(value))
            continue;
        low = first ? value : std::min(low, value);
        high = first ? value : std::max(high, value);
        first = false;
    }
    Cairo().cairo_save(cr);
    Cairo().cairo_rectangle(cr, view.left, view.top, view.width, view.height);
    Cairo().cairo_clip(cr);
    Cairo().cairo_set_line_width(cr, 1.0);
    for (const MapRegion& region : geoset.regions()) {
        Cairo().cairo_new_path(cr);
        for (const std::vector<MapPoint>& ring : region.rings) {
            for (size_t n = 0; n < ring.size(); ++n) {
                double x = 0;
                double y = 0;
                MapToView(bounds, view, ring[n], x, y);
                if (n == 0)
                    Cairo().cairo_move_to(cr, x, y);
                else
                    Cairo().cairo_line_to(cr, x, y);
            }
            Cairo().cairo_close_path(cr);
        }
        const auto found = values.find(region.name);
        setColour(cr, found != values.end() ? RangeColour(theme, found->second, low, high) : NoValueColour);
        // Even-odd leaves a ring inside another ring unfilled, as a hole.
        Cairo().cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Keeps the path, which the stroke then outlines and uses up.
        Cairo().cairo_fill_preserve(cr);
        setColour(cr, 0);
        Cairo().cairo_stroke(cr);
    }
    Cairo().cairo_restore(cr);
}

bool DrawGeosetToPng(const MCGeoset& geoset, int32_t width, int32_t height, const std::map<std::string, double>& values,
    const MapTheme& theme, const std::string& path)
{
    // cairo is opened on the first drawing, not at every start.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !LoadCairoLibrary())
        return false;
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (Cairo().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // cairo returns an error surface rather than null, and that too has to be destroyed.
        Cairo().cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = Cairo().cairo_create(surface);
    Cairo().cairo_set_source_rgb(cr, 1, 1, 1);
    Cairo().cairo_paint(cr);
    DrawGeoset(cr, geoset, MapView{0, 0, static_cast<double>(width), static_cast<double>(height)}, values, theme);
    // The context holds its own reference to the surface, so both are let go.
    Cairo().cairo_destroy(cr);
    const bool written = Cairo().cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    Cairo().cairo_surface_destroy(surface);
    return written;
}

} // namespace mapcontrol

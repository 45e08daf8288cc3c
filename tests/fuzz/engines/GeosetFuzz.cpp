// Loads arbitrary bytes as a geoset of our map engine. What loads must
// write to bytes that load to the same regions and must draw without
// fault; what does not load must say why and keep no region.
#include "engines/mapcontrol/MCGeoset.h"
#include "engines/mapcontrol/MCMapDraw.h"

#include "platform/gdi/CairoLibrary.h"

#include <cstdint>
#include <cstdlib>

using namespace mapcontrol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GeosetLimits limits;
    // Small geosets keep each run quick; the limits themselves are checked.
    limits.maxRegions = 256;
    limits.maxPoints = 20000;
    MCGeoset geoset;
    if (geoset.read(data, size, limits) != GeosetStatus::Ok) {
        if (!geoset.regions().empty())
            std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = geoset.write();
    MCGeoset again;
    if (again.read(written.data(), written.size(), limits) != GeosetStatus::Ok
        || again.regions().size() != geoset.regions().size() || again.write() != written)
        std::abort();
    if (!LoadCairoLibrary())
        return 0;
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 48);
    cairo_t* cr = Cairo().cairo_create(surface);
    std::map<std::string, double> values;
    for (const MapRegion& region : geoset.regions())
        values[region.name] = static_cast<double>(region.bounds.maxX) - region.bounds.minX;
    DrawGeoset(cr, geoset, MapView{0, 0, 64, 48}, values, MapTheme());
    Cairo().cairo_destroy(cr);
    Cairo().cairo_surface_destroy(surface);
    return 0;
}

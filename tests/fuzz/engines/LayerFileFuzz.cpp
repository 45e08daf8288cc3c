// Loads arbitrary bytes as a layer file of a map, as a report's layer is
// loaded: the file lies in a map-data folder and is added by its name to
// the control's layers. A file that loads must give a layer whose regions
// answer point searches and bounds; one that does not adds no layer. The
// engine's own search of the folders for a geography must survive it too.
#include "engines/mapcontrol/MCControl.h"
#include "engines/mapcontrol/MCGeoset.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace mapcontrol;

namespace {

// Made once for the run and removed at its end.
const std::filesystem::path& folder()
{
    static const TemporaryFolder made;
    static const bool named = [] {
        if (made.path().empty())
            std::abort();
        SetMapDataFolders({made.path().u16string()});
        return true;
    }();
    (void)named;
    return made.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(folder() / "layer.gst", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    IDispatch* object = nullptr;
    if (CreateMapObject(CLSID_MapControl, &object) != S_OK)
        std::abort();
    auto* control = static_cast<MCControl*>(object);
    MCLayers& layers = *control->layers();
    const bool added = layers.addFromFile(u"layer.gst");
    if (added != (layers.items().size() == 1))
        std::abort();
    if (added) {
        const MCLayer& layer = *layers.items().front();
        const MapBounds bounds = layer.bounds();
        std::vector<std::u16string> names;
        for (const MCFeature* feature : layer.features()) {
            if (!feature->rings().empty() && !feature->rings().front().empty()) {
                const MapPoint& point = feature->rings().front().front();
                static_cast<void>(layer.featuresAt(point.x, point.y));
            }
        }
        if (!bounds.empty)
            static_cast<void>(layer.featuresAt((static_cast<double>(bounds.minX) + bounds.maxX) / 2,
                (static_cast<double>(bounds.minY) + bounds.maxY) / 2));
    }
    layers.removeAll();
    static_cast<void>(layers.addBestGeoset({u"France", u"Island"}));
    object->Release();
    return 0;
}

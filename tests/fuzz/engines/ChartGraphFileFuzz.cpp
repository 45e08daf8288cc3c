// Loads arbitrary bytes as a graph file of our chart engine. What loads must
// save to bytes that load to the same graph, and must lay out and draw
// without fault; what does not load must say why.
#include "engines/chartengine/CEDraw.h"
#include "engines/chartengine/CEGraphFile.h"
#include "platform/base/AddressSanitizer.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>

using namespace chartengine;

#if defined(LUMORA_ADDRESS_SANITIZER)
// Titles are drawn with cairo's text, through fontconfig, which keeps a few
// blocks of its configuration for the process's life (as the drawing layer
// tells the leak checker too).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GraphFileLimits limits;
    // Small sheets and texts keep each run quick; the limits themselves are
    // what is checked here.
    limits.maxCells = 4096;
    limits.maxTextUnits = 512;
    limits.maxLabels = 256;
    limits.maxAttributes = 1024;
    GraphFileStatus status = GraphFileStatus::Ok;
    auto graph = LoadGraphFile(data, size, status, limits);
    if (!graph) {
        if (status == GraphFileStatus::Ok)
            std::abort();
        return 0;
    }
    if (status != GraphFileStatus::Ok)
        std::abort();
    const std::vector<uint8_t> saved = SaveGraphFile(*graph);
    GraphFileStatus again = GraphFileStatus::Truncated;
    auto reloaded = LoadGraphFile(saved.data(), saved.size(), again, limits);
    if (!reloaded || again != GraphFileStatus::Ok || !(*reloaded == *graph))
        std::abort();

    const GraphLayout layout = LayoutGraph(*graph, ChartRect{0, 0, 96, 64});
    for (const DetailNode& node : layout.nodes) {
        if (layout.hitTest(node.probeX, node.probeY) == nullptr && node.shape != NodeShape::Slice)
            std::abort();
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 96, 64);
    cairo_t* cr = cairo_create(surface);
    DrawGraph(cr, *graph, layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}

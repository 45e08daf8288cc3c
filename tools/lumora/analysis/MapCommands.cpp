/*
 * Writes a sample geoset, lists the regions of a geoset file, or draws one into a PNG picture.
 * Listing and drawing both load their input through readGeoset, which reports its own failure, so
 * they only return 1 after it. The two commands that create a file go through WriteBeside, whose
 * callback gets the path to write to and answers whether the writing worked.
 */
#include "tools/lumora/analysis/MapCommands.h"

#include "engines/mapcontrol/MCGeoset.h"
#include "engines/mapcontrol/MCMapDraw.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace mapcontrol;

// The geoset of a file; false (reported) when it cannot be read.
bool readGeoset(const std::string& file, MCGeoset& geoset)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ReportCommandError("cannot open %s", TerminalSafe(file).c_str());
        return false;
    }
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function instead of a vector. An empty file yields size 0, and geoset.read decides what that
    // means.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const GeosetStatus status = geoset.read(bytes.data(), bytes.size());
    if (status != GeosetStatus::Ok) {
        ReportCommandError("cannot read %s: %s", TerminalSafe(file).c_str(), GeosetStatusText(status));
        return false;
    }
    return true;
}

int runMapSample(const CommandArguments& arguments)
{
    const std::vector<uint8_t> bytes = SampleGeoset().write();
    const bool written = WriteBeside(arguments.operand(0), false, [&](const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out write errors that would otherwise stay hidden in the
        // stream's buffer. A file that could not be opened gives false here too.
        return static_cast<bool>(out.flush());
    });
    return written ? 0 : 1;
}

int runMapInfo(const CommandArguments& arguments)
{
    MCGeoset geoset;
    if (!readGeoset(arguments.operand(0), geoset))
        return 1;
    const MapBounds all = geoset.bounds();
    std::printf("regions: %zu\n", geoset.regions().size());
    // A geoset with empty bounds has no corners worth printing, so the line is left out and the
    // command still succeeds.
    if (!all.empty)
        std::printf("bounds: %d %d to %d %d\n", all.minX, all.minY, all.maxX, all.maxY);
    for (const MapRegion& region : geoset.regions()) {
        // Points are summed over all rings of the region: rings of 4 and 5 points are shown as 2
        // polygons, 9 points.
        size_t points = 0;
        for (const std::vector<MapPoint>& ring : region.rings)
            points += ring.size();
        std::printf("  %s: %zu polygons, %zu points, %d %d to %d %d\n", TerminalSafe(region.name).c_str(),
            region.rings.size(), points, region.bounds.minX, region.bounds.minY, region.bounds.maxX,
            region.bounds.maxY);
    }
    return 0;
}

int runMapDraw(const CommandArguments& arguments)
{
    int32_t width = 640;
    int32_t height = 480;
    // The pairs hold pointers, so storing through value changes width and height themselves even
    // though the pairs are copies.
    for (auto [option, value] : {std::pair{"--width", &width}, std::pair{"--height", &height}}) {
        if (!arguments.has(option))
            continue;
        // Unusable text becomes 0, which the range check below rejects. "640px" converts only 3 of
        // its 5 characters and gives 0; "abc" or a number too large for int makes stoi throw and
        // gives 0 as well.
        try {
            size_t used = 0;
            const std::string text = arguments.value(option);
            *value = std::stoi(text, &used);
            if (used != text.size())
                *value = 0;
        } catch (const std::exception&) {
            *value = 0;
        }
    }
    // Checked before the geoset is read, so a bad size is a usage error even when the file is also
    // unreadable. Both 1 and 8192 are accepted.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return ReportUsageError("the width and height are pixels from 1 to 8192");
    MCGeoset geoset;
    if (!readGeoset(arguments.operand(0), geoset))
        return 1;
    const bool written = WriteBeside(arguments.operand(1), true, [&](const std::string& path) {
        return DrawGeosetToPng(geoset, width, height, {}, MapTheme(), path);
    });
    return written ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& MapCommands()
{
    // CommandOutput refers to operands by their index from 0: for the drawing command the picture
    // is operand 1 and the geoset it reads is operand 0. The info command creates no file and
    // gives none.
    static const std::vector<HostCommand> commands = {
        {"map sample", "FILE", {},
            "Writes the map engine's sample geoset into FILE (never over an existing file): one square region for "
            "each country of the sample database.",
            runMapSample, CommandOutput{.operand = 0}},
        {"map info", "GEOSET", {},
            "Prints the regions of the geoset file GEOSET: their names, polygons, points and bounds, and the bounds of "
            "the whole geoset.",
            runMapInfo},
        {"map draw", "GEOSET PNG", {{"--width", "PIXELS"}, {"--height", "PIXELS"}},
            "Draws the regions of the geoset file GEOSET with the map engine into the picture PNG, 640 by 480 pixels "
            "unless given.",
            runMapDraw, CommandOutput{.operand = 1, .inputs = {0}}},
    };
    return commands;
}

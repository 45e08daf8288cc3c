#pragma once
// A geoset of our map engine: named regions, each one or more polygons
// (rings) of points in whole map units (x grows east, y grows north). The
// file format is ours (docs/maps.md): little-endian, a magic, a version,
// the regions with their names and rings. Reading never trusts a count: each
// is checked against the bytes that remain and against the limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mapcontrol {

struct MapPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct MapBounds {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    bool empty = true;
    void add(const MapPoint& point);
};

struct MapRegion {
    std::string name; // UTF-8
    std::vector<std::vector<MapPoint>> rings;
    MapBounds bounds;
};

struct GeosetLimits {
    uint32_t maxRegions = 4096;
    uint32_t maxRingsPerRegion = 256;
    uint32_t maxPoints = 1000000;
    uint32_t maxNameBytes = 255;
};

enum class GeosetStatus : uint8_t { Ok, Truncated, BadMagic, BadVersion, TooLarge, BadRing, MemoryFull, Refused };

class MCGeoset {
public:
    static constexpr char Magic[4] = {'L', 'G', 'E', 'O'};
    static constexpr uint16_t Version = 1;

    // Replaces the regions by those of `bytes`; on a failure the geoset is
    // left empty.
    [[nodiscard]] GeosetStatus read(const uint8_t* data, size_t size, const GeosetLimits& limits = GeosetLimits());
    std::vector<uint8_t> write() const;

    const std::vector<MapRegion>& regions() const { return m_regions; }
    void addRegion(MapRegion region);
    // The region of that name, or none.
    const MapRegion* find(const std::string& name) const;
    MapBounds bounds() const;

private:
    std::vector<MapRegion> m_regions;
};

// What a status means, for messages.
const char* GeosetStatusText(GeosetStatus status);

// The geoset that stands for the engine's sample: one square region per
// country of the sample database, four across and three down.
MCGeoset SampleGeoset();
// The side of a sample square and the gap between squares, in map units.
constexpr int32_t SampleSquare = 100;
constexpr int32_t SampleGap = 20;
// The sample's countries, west to east and north to south.
const std::vector<std::string>& SampleCountries();

} // namespace mapcontrol

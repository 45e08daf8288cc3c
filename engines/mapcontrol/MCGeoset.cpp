/*
 * Turns geosets into bytes and back, looks up regions and builds the sample. MCGeoset::read checks
 * the header, then has readRegion take one region after another from a shared Reader, and replaces
 * the regions once the last has been read. Bounds are not part of the bytes: readRegion gathers
 * them point by point, and addRegion works them out from the rings.
 */
#include "engines/mapcontrol/MCGeoset.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace mapcontrol {

// The first point sets all four sides. Without that step the zeros of an empty box would count as
// a point: (50, 60) alone must give 50 to 50 and 60 to 60, not 0 to 50 and 0 to 60.
void MapBounds::add(const MapPoint& point)
{
    if (empty) {
        minX = maxX = point.x;
        minY = maxY = point.y;
        empty = false;
        return;
    }
    minX = std::min(minX, point.x);
    minY = std::min(minY, point.y);
    maxX = std::max(maxX, point.x);
    maxY = std::max(maxY, point.y);
}

namespace {

// A cursor over bytes the caller owns, which must outlive it. The integer reads go through
// bytes(), so the check against what is left stands in one place.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    bool bytes(void* out, size_t count)
    {
        // A read that does not fit copies nothing and moves nothing.
        if (count > m_left)
            return false;
        std::memcpy(out, m_data, count);
        m_data += count;
        m_left -= count;
        return true;
    }
    bool u16(uint16_t& value)
    {
        uint8_t raw[2];
        if (!bytes(raw, 2))
            return false;
        value = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
        return true;
    }
    bool u32(uint32_t& value)
    {
        uint8_t raw[4];
        if (!bytes(raw, 4))
            return false;
        // Each byte is widened before its shift: a byte of 0x80 or more moved up by 24 would not
        // fit the int it is otherwise promoted to.
        value = static_cast<uint32_t>(raw[0]) | (static_cast<uint32_t>(raw[1]) << 8)
            | (static_cast<uint32_t>(raw[2]) << 16) | (static_cast<uint32_t>(raw[3]) << 24);
        return true;
    }
    size_t left() const { return m_left; }

private:
    const uint8_t* m_data;
    size_t m_left;
};

void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads one region at the cursor. `points` runs on across the regions, so the point limit holds
// for the whole geoset, while the ring and name limits hold for each region.
GeosetStatus readRegion(Reader& in, const GeosetLimits& limits, uint32_t& points, MapRegion& region)
{
    uint16_t nameBytes = 0;
    if (!in.u16(nameBytes))
        return GeosetStatus::Truncated;
    if (nameBytes > limits.maxNameBytes)
        return GeosetStatus::TooLarge;
    region.name.resize(nameBytes);
    if (!in.bytes(region.name.data(), nameBytes))
        return GeosetStatus::Truncated;
    uint16_t rings = 0;
    if (!in.u16(rings))
        return GeosetStatus::Truncated;
    if (rings > limits.maxRingsPerRegion)
        return GeosetStatus::TooLarge;
    for (uint16_t r = 0; r < rings; ++r) {
        uint32_t count = 0;
        if (!in.u32(count))
            return GeosetStatus::Truncated;
        if (count < 3)
            return GeosetStatus::BadRing;
        // Written as a subtraction because points + count could wrap in 32 bits. `points` never
        // passes the limit, so the difference cannot wrap: with 999990 of 1000000 used, a ring of
        // 10 passes and one of 11 is refused.
        if (count > limits.maxPoints - points)
            return GeosetStatus::TooLarge;
        // Each point takes eight bytes: a count the bytes cannot hold is cut short.
        if (count > in.left() / 8)
            return GeosetStatus::Truncated;
        points += count;
        std::vector<MapPoint> ring(count);
        for (MapPoint& point : ring) {
            uint32_t x = 0;
            uint32_t y = 0;
            if (!in.u32(x) || !in.u32(y))
                return GeosetStatus::Truncated;
            // The casts bring back the sign that write() stored as plain bits: 0xFFFFFFFF is -1.
            point = MapPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
            region.bounds.add(point);
        }
        region.rings.push_back(std::move(ring));
    }
    return GeosetStatus::Ok;
}

} // namespace

GeosetStatus MCGeoset::read(const uint8_t* data, size_t size, const GeosetLimits& limits)
{
    // Cleared before the first check, so each early return below leaves the geoset empty.
    m_regions.clear();
    Reader in(data, size);
    char magic[4] = {};
    if (!in.bytes(magic, 4))
        return GeosetStatus::Truncated;
    if (std::memcmp(magic, Magic, 4) != 0)
        return GeosetStatus::BadMagic;
    uint16_t version = 0;
    if (!in.u16(version))
        return GeosetStatus::Truncated;
    if (version != Version)
        return GeosetStatus::BadVersion;
    uint32_t count = 0;
    if (!in.u32(count))
        return GeosetStatus::Truncated;
    if (count > limits.maxRegions)
        return GeosetStatus::TooLarge;
    try {
        // Collected apart from m_regions, so the regions read before a failure are dropped with
        // this list.
        std::vector<MapRegion> regions;
        uint32_t points = 0;
        for (uint32_t n = 0; n < count; ++n) {
            MapRegion region;
            const GeosetStatus status = readRegion(in, limits, points, region);
            if (status != GeosetStatus::Ok)
                return status;
            regions.push_back(std::move(region));
        }
        m_regions = std::move(regions);
    } catch (const std::bad_alloc&) {
        return GeosetStatus::MemoryFull;
    }
    return GeosetStatus::Ok;
}

// Writes the layout read() expects, in the same order. A region named "Italy" with one ring of
// four points takes 2 + 5 + 2 + 4 + 32 = 45 bytes.
std::vector<uint8_t> MCGeoset::write() const
{
    std::vector<uint8_t> out(Magic, Magic + 4);
    putU16(out, Version);
    putU32(out, static_cast<uint32_t>(m_regions.size()));
    for (const MapRegion& region : m_regions) {
        putU16(out, static_cast<uint16_t>(region.name.size()));
        out.insert(out.end(), region.name.begin(), region.name.end());
        putU16(out, static_cast<uint16_t>(region.rings.size()));
        for (const std::vector<MapPoint>& ring : region.rings) {
            putU32(out, static_cast<uint32_t>(ring.size()));
            for (const MapPoint& point : ring) {
                putU32(out, static_cast<uint32_t>(point.x));
                putU32(out, static_cast<uint32_t>(point.y));
            }
        }
    }
    return out;
}

void MCGeoset::addRegion(MapRegion region)
{
    // Bounds the caller filled in are dropped; they are worked out from the points.
    region.bounds = MapBounds();
    for (const std::vector<MapPoint>& ring : region.rings)
        for (const MapPoint& point : ring)
            region.bounds.add(point);
    m_regions.push_back(std::move(region));
}

// Compares the UTF-8 bytes exactly, and the first of several regions with one name wins. The
// pointer leads into m_regions, so do not keep it across addRegion or read.
const MapRegion* MCGeoset::find(const std::string& name) const
{
    for (const MapRegion& region : m_regions)
        if (region.name == name)
            return &region;
    return nullptr;
}

MapBounds MCGeoset::bounds() const
{
    MapBounds all;
    for (const MapRegion& region : m_regions) {
        // A region without points has zeros for bounds, which would pull the origin into the
        // result.
        if (region.bounds.empty)
            continue;
        all.add(MapPoint{region.bounds.minX, region.bounds.minY});
        all.add(MapPoint{region.bounds.maxX, region.bounds.maxY});
    }
    return all;
}

const char* GeosetStatusText(GeosetStatus status)
{
    switch (status) {
    case GeosetStatus::Ok:
        return "ok";
    case GeosetStatus::Truncated:
        return "the geoset ends early";
    case GeosetStatus::BadMagic:
        return "not a geoset";
    case GeosetStatus::BadVersion:
        return "a geoset of another version";
    case GeosetStatus::TooLarge:
        return "the geoset is larger than the limits allow";
    case GeosetStatus::BadRing:
        return "a polygon has fewer than three points";
    case GeosetStatus::MemoryFull:
        return "Memory full.";
    case GeosetStatus::Refused:
        return "the layer file is not a name inside the map-data folders";
    }
    return "unknown";
}

// The order matters: SampleGeoset places each country by its index here.
const std::vector<std::string>& SampleCountries()
{
    static const std::vector<std::string> countries = {"Portugal", "France", "Germany", "Netherlands", "Italy",
        "Sweden", "Ireland", "Poland", "Spain", "Austria", "Finland", "Belgium"};
    return countries;
}

MCGeoset SampleGeoset()
{
    MCGeoset geoset;
    const std::vector<std::string>& countries = SampleCountries();
    for (size_t n = 0; n < countries.size(); ++n) {
        const int32_t column = static_cast<int32_t>(n % 4);
        const int32_t row = static_cast<int32_t>(n / 4);
        const int32_t left = column * (SampleSquare + SampleGap);
        // Row 0 is the northernmost.
        const int32_t top = (2 - row) * (SampleSquare + SampleGap) + SampleSquare;
        MapRegion region;
        region.name = countries[n];
        region.rings.push_back({{left, top}, {left + SampleSquare, top}, {left + SampleSquare, top - SampleSquare},
            {left, top - SampleSquare}});
        geoset.addRegion(std::move(region));
    }
    return geoset;
}

} // namespace mapcontrol

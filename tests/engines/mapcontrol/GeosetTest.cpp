/*
 * Checks the geoset's byte form and the drawing made from its regions, with the built-in sample as
 * the common input. The sample is written, read back and compared; then copies of the same bytes
 * are damaged, or read under tight limits, to bring out the failure statuses. The drawing tests
 * first pin down how a value becomes a range colour, then draw the sample to a PNG and look at the
 * middle of each region. They use RangeColour and MapToView to work out what to expect and where,
 * so a fault in those shows in both places.
 */
#include "engines/mapcontrol/MCGeoset.h"
#include "engines/mapcontrol/MCMapDraw.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace mapcontrol;

TEST(GeosetFile, TheSampleWritesAndReadsBackRegionByRegion)
{
    const MCGeoset sample = SampleGeoset();
    ASSERT_EQ(sample.regions().size(), SampleCountries().size());
    const std::vector<uint8_t> bytes = sample.write();
    MCGeoset read;
    ASSERT_EQ(read.read(bytes.data(), bytes.size()), GeosetStatus::Ok);
    ASSERT_EQ(read.regions().size(), sample.regions().size());
    for (size_t n = 0; n < sample.regions().size(); ++n) {
        const MapRegion& expected = sample.regions()[n];
        const MapRegion& got = read.regions()[n];
        // Names are compared with the country list and not with the written sample, which also
        // ties the order of the regions to the order of that list.
        EXPECT_EQ(got.name, SampleCountries()[n]);
        ASSERT_EQ(got.rings.size(), 1u);
        ASSERT_EQ(got.rings[0].size(), expected.rings[0].size());
        for (size_t p = 0; p < got.rings[0].size(); ++p) {
            // Compared without a tolerance: a coordinate must survive writing and reading
            // unchanged.
            EXPECT_EQ(got.rings[0][p].x, expected.rings[0][p].x);
            EXPECT_EQ(got.rings[0][p].y, expected.rings[0][p].y);
        }
        EXPECT_EQ(got.bounds.maxX - got.bounds.minX, SampleSquare);
    }
    const MapBounds all = read.bounds();
    EXPECT_EQ(all.minX, 0);
    // Four squares across with three gaps between them, and none at the outer edges; the height
    // below is three squares and two gaps.
    EXPECT_EQ(all.maxX, 4 * SampleSquare + 3 * SampleGap);
    EXPECT_EQ(all.maxY - all.minY, 3 * SampleSquare + 2 * SampleGap);
}

TEST(GeosetFile, BadBytesAreToldAndLeaveNoRegions)
{
    const std::vector<uint8_t> good = SampleGeoset().write();
    std::vector<uint8_t> otherMagic = good;
    otherMagic[0] = 'X';
    std::vector<uint8_t> otherVersion = good;
    // The version follows the four magic bytes, so its low byte is at 4 and the region count
    // starts at 6.
    otherVersion[4] = 2;
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<uint8_t> hugeCount = good;
    // Numbers are stored low byte first, so these two bytes make the region count 65,535. That is
    // refused as over the limit before the reader runs out of bytes.
    hugeCount[6] = 0xFF;
    hugeCount[7] = 0xFF;
    // The first ring's point count (after magic, version, count, the name
    // "Portugal" and the ring count) made 2, then made far too many.
    const size_t ringCount = 4 + 2 + 4 + 2 + 8 + 2;
    std::vector<uint8_t> shortRing = good;
    shortRing[ringCount] = 2;
    std::vector<uint8_t> manyPoints = good;
    // The second byte makes the count at least 0x7F00, or 32,512 points: within the default limit,
    // but more than the bytes hold, hence Truncated and not TooLarge.
    manyPoints[ringCount + 1] = 0x7F;
    struct Row {
        const std::vector<uint8_t>* bytes;
        GeosetLimits limits;
        GeosetStatus status;
    };
    GeosetLimits fewRegions;
    fewRegions.maxRegions = 5;
    GeosetLimits fewPoints;
    fewPoints.maxPoints = 20;
    GeosetLimits shortNames;
    // One byte short of "Portugal", which takes 8.
    shortNames.maxNameBytes = 7;
    const Row table[] = {{&otherMagic, {}, GeosetStatus::BadMagic}, {&otherVersion, {}, GeosetStatus::BadVersion},
        {&cut, {}, GeosetStatus::Truncated}, {&hugeCount, {}, GeosetStatus::TooLarge},
        {&shortRing, {}, GeosetStatus::BadRing}, {&manyPoints, {}, GeosetStatus::Truncated},
        {&good, fewRegions, GeosetStatus::TooLarge}, {&good, fewPoints, GeosetStatus::TooLarge},
        {&good, shortNames, GeosetStatus::TooLarge}};
    for (const Row& row : table) {
        // Starts filled, so finding no regions afterwards shows that a failed read drops the old
        // ones too.
        MCGeoset geoset = SampleGeoset();
        EXPECT_EQ(geoset.read(row.bytes->data(), row.bytes->size(), row.limits), row.status);
        EXPECT_TRUE(geoset.regions().empty());
        EXPECT_NE(std::strlen(GeosetStatusText(row.status)), 0u);
    }
    MCGeoset empty;
    EXPECT_EQ(empty.read(nullptr, 0), GeosetStatus::Truncated);
}

TEST(GeosetDrawing, RangeColoursRunFromTheFirstToTheLast)
{
    MapTheme theme;
    theme.rangeCount = 3;
    theme.startColour = 0x00000000;
    // Halfway to this colour, 0xFF gives 127.5, which rounds up to 0x80, and 0xFE gives exactly
    // 0x7F. That is the middle range's 0x0080007F below.
    theme.endColour = 0x00FF00FE;
    struct Row {
        double value;
        uint32_t colour;
    };
    // Three ranges over 0 to 100 meet near 33.3 and 66.7, so 10, 50 and 99 fall in the first,
    // second and third. The top value 100 belongs to the last range, and values outside take the
    // nearest end.
    const Row table[] = {{0, 0x00000000}, {10, 0x00000000}, {50, 0x0080007F}, {99, 0x00FF00FE}, {100, 0x00FF00FE},
        {-5, 0x00000000}, {500, 0x00FF00FE}};
    for (const Row& row : table)
        EXPECT_EQ(RangeColour(theme, row.value, 0, 100), row.colour) << row.value;
    // With equal ends the span is zero and there is nothing to divide by; the first colour is the
    // answer.
    EXPECT_EQ(RangeColour(theme, 7, 7, 7), 0x00000000u);
}

uint32_t pixelAt(cairo_surface_t* image, double x, double y)
{
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The stride counts bytes, so the row is found on the byte pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<int>(y) * stride);
    // 0x00RRGGBB in the image; our colours are 0x00BBGGRR.
    const uint32_t pixel = row[static_cast<int>(x)] & 0x00FFFFFF;
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

TEST(GeosetDrawing, EachRegionIsDrawnWhereTheGeosetPutsIt)
{
    TemporaryFolder folder;
    const std::string path = (folder.path() / "sample.png").string();
    const MCGeoset sample = SampleGeoset();
    std::map<std::string, double> values;
    const std::vector<std::string>& countries = SampleCountries();
    // Every other country has a value: the ones without stay grey.
    for (size_t n = 0; n < countries.size(); n += 2)
        values[countries[n]] = static_cast<double>(n);
    MapTheme theme;
    theme.rangeCount = 6;
    theme.startColour = 0x000000FF;
    theme.endColour = 0x00FF0000;
    const int32_t width = 500;
    const int32_t height = 400;
    ASSERT_TRUE(DrawGeosetToPng(sample, width, height, values, theme, path));
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(image), width);
    const MapBounds bounds = sample.bounds();
    const MapView view{0, 0, static_cast<double>(width), static_cast<double>(height)};
    for (size_t n = 0; n < countries.size(); ++n) {
        const MapRegion& region = *sample.find(countries[n]);
        double x = 0;
        double y = 0;
        MapToView(bounds, view, MapPoint{(region.bounds.minX + region.bounds.maxX) / 2,
                                   (region.bounds.minY + region.bounds.maxY) / 2},
            x, y);
        const auto value = values.find(countries[n]);
        // DrawGeosetToPng is given no range, so 0 and 10 must match the span it takes from the
        // values put in above, which are the even places in the country list. Change them together
        // with the list.
        const uint32_t expected = value != values.end() ? RangeColour(theme, value->second, 0, 10) : 0x00C0C0C0;
        EXPECT_EQ(pixelAt(image, x, y), expected) << countries[n];
    }
    // The gap between the first two squares of the top row is left white.
    double x = 0;
    double y = 0;
    MapToView(bounds, view, MapPoint{SampleSquare + SampleGap / 2, bounds.maxY - SampleSquare / 2}, x, y);
    EXPECT_EQ(pixelAt(image, x, y), 0x00FFFFFFu);
    cairo_surface_destroy(image);
    // A picture without width is refused by the return value.
    EXPECT_FALSE(DrawGeosetToPng(sample, 0, 10, values, theme, path));
}

} // namespace

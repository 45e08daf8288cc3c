// The texts the map control draws: the map's title over its regions and
// the legend's titles and range values.
#include "engines/mapcontrol/MCControl.h"
#include "engines/mapcontrol/MCText.h"
#include "platform/com/Bstr.h"
#include "tests/engines/mapcontrol/MapCoordinates.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace maptexts {

using namespace mapcontrol;

constexpr int Side = 460;

// Near-black pixels of a box of the surface: how many, and how wide and
// tall their run is.
struct Ink {
    int count = 0;
    int width = 0;
    int height = 0;
};

Ink inkIn(cairo_surface_t* surface, int left, int top, int right, int bottom)
{
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    Ink ink;
    int minX = right, maxX = left - 1, minY = bottom, maxY = top - 1;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t pixel = data[y * stride + x];
            if ((pixel & 0xFF) >= 0x40 || ((pixel >> 8) & 0xFF) >= 0x40 || ((pixel >> 16) & 0xFF) >= 0x40)
                continue;
            ++ink.count;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    ink.width = maxX - minX + 1;
    ink.height = maxY - minY + 1;
    return ink;
}

uint32_t pixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    return data[y * (cairo_image_surface_get_stride(surface) / 4) + x] & 0x00FFFFFF;
}

class TitledMap : public ::testing::Test {
public:
    void SetUp() override
    {
        IDispatch* made = nullptr;
        ASSERT_EQ(CreateMapObject(CLSID_MapControl, &made), S_OK);
        control = dynamic_cast<MCControl*>(made);
        ASSERT_NE(control, nullptr);
        put(10, u"Sample.gst");
        control->setViewSize(Side, Side);
    }
    void TearDown() override
    {
        if (control)
            control->Release();
    }
    void put(DISPID member, const char16_t* value)
    {
        VARIANT given;
        VariantInit(&given);
        given.vt = VT_BSTR;
        given.bstrVal = SysAllocString(value);
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&given, &named, 1, 1};
        EXPECT_EQ(control->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr),
            S_OK);
        VariantClear(&given);
    }
    // Where a map point lands on the control's view.
    void toScreen(double mapX, double mapY, float& x, float& y)
    {
        EXPECT_EQ(maptest::ConvertCoordinates(control, x, y, mapX, mapY, 2), S_OK);
    }
    cairo_surface_t* drawn()
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Side, Side);
        cairo_t* cr = cairo_create(surface);
        control->draw(cr, 0, 0, Side, Side);
        cairo_destroy(cr);
        return surface;
    }
    MCControl* control = nullptr;
};

// The title's text runs across a band at the top, and the regions stand
// below it where the view's conversion says they do, so that points and
// clicks still find them.
TEST_F(TitledMap, TheTitleTakesABandOverTheRegionsWhichConversionFollows)
{
    float plainX = 0, plainY = 0;
    toScreen(50, 290, plainX, plainY);
    put(24, u"Amount by country");
    cairo_surface_t* surface = drawn();
    const int band = static_cast<int>(TitleBandHeight(Side));
    const Ink title = inkIn(surface, 0, 0, Side, band);
    EXPECT_GT(title.count, 100);
    EXPECT_GT(title.width, 4 * title.height);
    // Regions are drawn in black outlines: none stand in the band.
    EXPECT_EQ(inkIn(surface, 0, band, Side, band + 1).count, 0);
    const struct {
        double x, y;
        uint32_t colour;
    } points[] = {{50, 290, 0x00C0C0C0u}, {170, 290, 0x00C0C0C0u}, {410, 50, 0x00C0C0C0u}, {110, 290, 0x00FFFFFFu}};
    for (const auto& point : points) {
        float x = -1, y = -1;
        toScreen(point.x, point.y, x, y);
        EXPECT_GE(y, band);
        EXPECT_EQ(pixelAt(surface, static_cast<int>(x), static_cast<int>(y)), point.colour) << point.x << "," << point.y;
    }
    float x = 0, y = 0;
    toScreen(50, 290, x, y);
    EXPECT_GT(y, plainY);
    cairo_surface_destroy(surface);
}

TEST_F(TitledMap, WithoutATitleTheRegionsTakeTheWholeView)
{
    cairo_surface_t* surface = drawn();
    float x = 0, y = 0;
    toScreen(50, 290, x, y);
    EXPECT_NEAR(y, 110, 1e-3);
    EXPECT_EQ(pixelAt(surface, static_cast<int>(x), static_cast<int>(y)), 0x00C0C0C0u);
    EXPECT_EQ(inkIn(surface, 0, 0, Side, static_cast<int>(TitleBandHeight(Side))).count, 0);
    cairo_surface_destroy(surface);
}

// The legend: its title and subtitle on top, each range's values beside
// its swatch once a dataset gave the values the ranges divide.
TEST(MapLegend, DrawsItsTitlesAndEachRangesValues)
{
    for (const bool withValues : {true, false}) {
        auto* properties = new MCThemeProperties();
        if (withValues)
            properties->setValueRange(21045.2, 30201.7);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        DrawLegend(cr, *properties, u"Amount", u"Order lines by country", 0, 0, 200, 200);
        cairo_destroy(cr);
        // 24 rows of titles, then five ranges 35 rows each; swatches 50 wide.
        const Ink title = inkIn(surface, 0, 0, 200, 24);
        const Ink subtitle = inkIn(surface, 0, 24, 200, 44);
        EXPECT_GT(title.count, 20);
        EXPECT_GT(subtitle.count, 40);
        EXPECT_GT(subtitle.width, title.width);
        for (int range = 0; range < 5; ++range) {
            const int top = 44 + range * 156 / 5;
            const Ink values = inkIn(surface, 56, top + 3, 200, top + 156 / 5 - 3);
            if (withValues) {
                EXPECT_GT(values.count, 40) << range;
                EXPECT_GT(values.width, 3 * values.height) << range;
            } else {
                EXPECT_EQ(values.count, 0) << range;
            }
        }
        cairo_surface_destroy(surface);
        properties->Release();
    }
}

TEST(MapLegend, RangeTextsAreWholeNumbersWithSeparators)
{
    const struct {
        double low, high;
        const char16_t* text;
    } cases[] = {{21045.2, 22876.9, u"21,045 - 22,877"}, {0, 999.4, u"0 - 999"}, {-1500, 12, u"-1,500 - 12"},
        {1234567, 9876543.6, u"1,234,567 - 9,876,544"}, {-0.2, 0.2, u"0 - 0"}};
    for (const auto& c : cases)
        EXPECT_EQ(RangeText(c.low, c.high), c.text);
}

} // namespace maptexts

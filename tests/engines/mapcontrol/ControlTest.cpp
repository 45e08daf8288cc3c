/*
 * Drives the map control and its helper objects through IDispatch, by member number, and reads the
 * answers back from VARIANTs. The fixture makes a control per test and loads the sample geoset
 * through member 10 before the body runs, so the tests start from the same map. From there they
 * walk from the layers to the region under a point, convert coordinates both ways, and print into
 * a cairo image whose pixels are read. Ownership runs through the helpers: text and number make
 * arguments, call consumes them, and the test clears what call returns.
 */
#include "engines/mapcontrol/MCControl.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "tests/engines/mapcontrol/MapCoordinates.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mapcontrol;

// One call by member number; the result is the caller's to clear.
VARIANT call(IDispatch* object, DISPID member, WORD kind, std::vector<VARIANT> arguments, HRESULT expected = S_OK)
{
    // Invoke wants the arguments last first; turning them here lets the tests list them in the
    // member's own order.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters;
    parameters.rgvarg = reversed.data();
    parameters.cArgs = static_cast<UINT>(reversed.size());
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(object->Invoke(member, IID_NULL, 0, kind, &parameters, &result, nullptr, nullptr), expected) << member;
    // The arguments are used up by the call: a string or object in them is released here, so the
    // caller must not clear it again. By-reference ones point at the caller's storage and are left
    // alone.
    for (VARIANT& argument : reversed)
        if (!(argument.vt & VT_BYREF))
            VariantClear(&argument);
    return result;
}

// The string made here is freed by call, so the result can go straight into an argument list.
VARIANT text(const char16_t* value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(value);
    return variant;
}

VARIANT number(VARTYPE type, double value)
{
    VARIANT variant;
    VariantInit(&variant);
    SetNumberVariant(variant, type, value);
    return variant;
}

// Holds the reference that CreateMapObject gave, from SetUp until TearDown releases it; tests
// borrow the pointer.
class EngineControl : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_EQ(CreateMapObject(CLSID_MapControl, &control), S_OK);
        VARIANT none = call(control, 10, DISPATCH_PROPERTYPUT, {text(u"Sample.gst")});
        VariantClear(&none);
    }
    void TearDown() override { control->Release(); }
    IDispatch* control = nullptr;
};

TEST_F(EngineControl, AGeosetGivesALayerWhoseFeaturesAreItsRegions)
{
    VARIANT layers = call(control, 5, DISPATCH_PROPERTYGET, {});
    ASSERT_EQ(layers.vt, VT_DISPATCH);
    VARIANT count = call(layers.pdispVal, 1, DISPATCH_PROPERTYGET, {});
    EXPECT_EQ(VariantNumber(&count), 1.0);
    VARIANT layer = call(layers.pdispVal, 6, DISPATCH_METHOD, {number(VT_I4, 1)});
    ASSERT_EQ(layer.vt, VT_DISPATCH);
    // Each square's middle finds its own region, a gap none.
    struct Row {
        double x;
        double y;
        const char16_t* key;
    };
    // The squares are 100 wide with gaps of 20, so x = 170 is the middle of the second column (120
    // to 220), while x = 110 falls in the gap from 100 to 120.
    const Row table[] = {{50, 290, u"Portugal"}, {170, 290, u"France"}, {410, 50, u"Belgium"}, {110, 290, nullptr},
        {-5, -5, nullptr}};
    for (const Row& row : table) {
        IDispatch* point = nullptr;
        ASSERT_EQ(CreateMapObject(CLSID_MapPoint, &point), S_OK);
        VARIANT set = call(point, 3, DISPATCH_METHOD, {number(VT_R8, row.x), number(VT_R8, row.y)});
        VariantClear(&set);
        VARIANT pointArgument;
        VariantInit(&pointArgument);
        pointArgument.vt = VT_DISPATCH;
        // The variant takes over the point's reference without adding one, and call releases it
        // with the other arguments; point must not be used or released after that.
        pointArgument.pdispVal = point;
        VARIANT found = call(layer.pdispVal, 29, DISPATCH_METHOD, {pointArgument});
        // A miss still gives a collection, with a count of 0, so the result can be asked for its
        // count on both paths.
        VARIANT foundCount = call(found.pdispVal, 1, DISPATCH_PROPERTYGET, {});
        EXPECT_EQ(VariantNumber(&foundCount), row.key ? 1.0 : 0.0) << row.x << "," << row.y;
        if (row.key) {
            VARIANT feature = call(found.pdispVal, 2, DISPATCH_METHOD, {number(VT_I4, 1)});
            VARIANT key = call(feature.pdispVal, 17, DISPATCH_PROPERTYGET, {});
            EXPECT_EQ(VariantText(&key), std::u16string(row.key));
            VariantClear(&key);
            VariantClear(&feature);
        }
        VariantClear(&found);
    }
    // The bad index is refused.
    VARIANT missing = call(layers.pdispVal, 6, DISPATCH_METHOD, {number(VT_I4, 2)}, DISP_E_BADINDEX);
    VariantClear(&missing);
    VariantClear(&layer);
    VariantClear(&layers);
}

TEST_F(EngineControl, ScreenAndMapCoordinatesConvertBothWays)
{
    auto* engine = dynamic_cast<MCControl*>(control);
    ASSERT_NE(engine, nullptr);
    // The view is as many pixels wide as the map has units, 460, so a pixel is one unit and map y
    // is 400 minus screen y: 230 gives 170.
    engine->setViewSize(460, 460);
    struct Row {
        float screenX;
        float screenY;
        double mapX;
        double mapY;
    };
    // The view is the geoset's width square about its middle: y runs from
    // -60 at the bottom to 400 at the top.
    const Row table[] = {{0, 0, 0, 400}, {460, 460, 460, -60}, {230, 230, 230, 170}};
    for (const Row& row : table) {
        float x = row.screenX;
        float y = row.screenY;
        double mapX = 0;
        double mapY = 0;
        EXPECT_EQ(maptest::ConvertCoordinates(control, x, y, mapX, mapY, 1), S_OK);
        EXPECT_NEAR(mapX, row.mapX, 1e-6);
        EXPECT_NEAR(mapY, row.mapY, 1e-6);
        // The screen values are spoiled first, so a conversion that wrote nothing would fail. The
        // map values are kept from direction 1, which makes this a round trip.
        x = -1;
        y = -1;
        EXPECT_EQ(maptest::ConvertCoordinates(control, x, y, mapX, mapY, 2), S_OK);
        EXPECT_NEAR(x, row.screenX, 1e-3);
        EXPECT_NEAR(y, row.screenY, 1e-3);
    }
}

TEST_F(EngineControl, ThePrintDrawsOnlyThroughAGivenSurface)
{
    VARIANT refused = call(control, 38, DISPATCH_METHOD,
        {number(VT_I4, 0), number(VT_R8, 0), number(VT_R8, 0), number(VT_R8, 10), number(VT_R8, 10)}, E_INVALIDARG);
    VariantClear(&refused);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 460, 460);
    cairo_t* cr = cairo_create(surface);
    VARIANT handle;
    VariantInit(&handle);
    // The drawing context travels as a 64-bit integer, wide enough for a pointer; a zero handle
    // was refused above.
    handle.vt = VT_I8;
    handle.llVal = reinterpret_cast<intptr_t>(cr);
    VARIANT none = call(control, 38, DISPATCH_METHOD,
        {handle, number(VT_R8, 0), number(VT_R8, 0), number(VT_R8, 460), number(VT_R8, 460)});
    cairo_destroy(cr);
    // Cairo asks for a flush before the pixels are read directly, or drawing still pending could
    // be missed.
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    // Portugal's middle (50, 290) lands at (50, 110); the background is white.
    EXPECT_EQ(data[110 * stride + 50] & 0x00FFFFFF, 0x00C0C0C0u);
    // Pixel (5, 5) is map point (5, 395), above the top row of squares, which ends at 340.
    EXPECT_EQ(data[5 * stride + 5] & 0x00FFFFFF, 0x00FFFFFFu);
    cairo_surface_destroy(surface);
    VariantClear(&none);
}

} // namespace

/*
 * Checks how a device context converts between logical and device coordinates, and the state that
 * conversion rests on: mapping mode, extents, origins and saved states. Each test gets a new
 * display context at 96 dpi, sets its state, and converts single points through toDevice and
 * toLogical. The display geometry is shared by the whole process and not held by the context, so
 * it is set before the context is made.
 */
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

namespace {

// A display information context at 96 pixels per inch, deleted with the test.
class MappingModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDisplayGeometry(1920, 1080, 96);
        dc = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override { DeleteDC(dc); }
    POINT toDevice(LONG x, LONG y)
    {
        POINT point{x, y};
        EXPECT_TRUE(LPtoDP(dc, &point, 1));
        return point;
    }
    POINT toLogical(LONG x, LONG y)
    {
        POINT point{x, y};
        EXPECT_TRUE(DPtoLP(dc, &point, 1));
        return point;
    }
    HDC dc = nullptr;
};

struct FixedModeCase {
    int mode;
    POINT logical;
    POINT device;
};

TEST_F(MappingModeTest, FixedModesScaleByTheResolutionWithYUpwards)
{
    const FixedModeCase cases[] = {
        {MM_TEXT, {37, -5}, {37, -5}},
        {MM_TWIPS, {1440, 1440}, {96, -96}},
        {MM_TWIPS, {7, 0}, {0, 0}},          // 0.47 px rounds down
        {MM_TWIPS, {8, -8}, {1, 1}},         // 0.53 px rounds up
        {MM_TWIPS, {-8, 8}, {-1, -1}},       // and away from zero below it
        {MM_LOMETRIC, {254, 127}, {96, -48}},
        {MM_HIMETRIC, {2540, 0}, {96, 0}},
        {MM_LOENGLISH, {100, 50}, {96, -48}},
        {MM_HIENGLISH, {1000, 1000}, {96, -96}},
    };
    // 1440 twips, 254 tenths of a millimetre and 1000 thousandths of an inch are all one inch,
    // hence 96 pixels. The y sign flips in every mode here but MM_TEXT.
    for (const FixedModeCase& c : cases) {
        SetMapMode(dc, c.mode);
        EXPECT_EQ(toDevice(c.logical.x, c.logical.y), c.device) << "mode " << c.mode;
    }
}

TEST_F(MappingModeTest, HalvesRoundAwayFromZeroBothWays)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    // Two logical units make one device unit, so odd values land on a half: 1 is 0.5 and gives 1,
    // -3 is -1.5 and gives -2.
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    struct Case {
        LONG logical;
        LONG device;
    } cases[] = {{1, 1}, {-1, -1}, {3, 2}, {-3, -2}, {2, 1}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(toDevice(c.logical, 0).x, c.device) << c.logical;
    // Back: device 1 is logical 2 exactly.
    EXPECT_EQ(toLogical(1, -3), (POINT{2, -6}));
}

TEST_F(MappingModeTest, OriginsShiftBeforeAndAfterTheScale)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1440, 1440, nullptr);
    SetViewportExtEx(dc, 96, 96, nullptr);
    SetWindowOrgEx(dc, 1440, 0, nullptr);
    SetViewportOrgEx(dc, 10, 20, nullptr);
    // The window origin is subtracted before scaling and the viewport origin added after: (2880 -
    // 1440) * 96 / 1440 + 10 = 106, and 720 / 15 + 20 = 68.
    EXPECT_EQ(toDevice(1440, 0), (POINT{10, 20}));
    EXPECT_EQ(toDevice(2880, 720), (POINT{106, 68}));
    EXPECT_EQ(toLogical(106, 68), (POINT{2880, 720}));
    POINT previous{};
    // The offset is added to the origin in force, and the old origin is returned.
    OffsetViewportOrgEx(dc, 5, 5, &previous);
    EXPECT_EQ(previous, (POINT{10, 20}));
    EXPECT_EQ(toDevice(1440, 0), (POINT{15, 25}));
}

TEST_F(MappingModeTest, ExtentsChangeOnlyInTheScalableModes)
{
    SIZE extent{};
    SetMapMode(dc, MM_TWIPS);
    // In a fixed mode the call reports success but changes nothing.
    EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, nullptr));
    GetWindowExtEx(dc, &extent);
    EXPECT_EQ(extent, (SIZE{1440, 1440}));
    // Anisotropic keeps the extents the previous mode left.
    SetMapMode(dc, MM_ANISOTROPIC);
    GetViewportExtEx(dc, &extent);
    EXPECT_EQ(extent, (SIZE{96, -96}));
    // A zero extent would make the scale undefined and is refused.
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
    SetMapMode(dc, MM_TEXT);
    GetWindowExtEx(dc, &extent);
    EXPECT_EQ(extent, (SIZE{1, 1}));
}

TEST_F(MappingModeTest, IsotropicModeKeepsTheSmallerScaleOnBothAxes)
{
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 400, -200, nullptr);
    SIZE viewport{};
    GetViewportExtEx(dc, &viewport);
    // The viewport asks for scales of 4 and 2. The smaller one wins on both axes, so 400 shrinks
    // to 200, and the negative sign of y is kept.
    EXPECT_EQ(viewport, (SIZE{200, -200}));
    EXPECT_EQ(toDevice(50, 50), (POINT{100, -100}));
}

TEST_F(MappingModeTest, SavedStatesComeBackByNumberOrCount)
{
    SetMapMode(dc, MM_TWIPS);
    int first = SaveDC(dc);
    SetMapMode(dc, MM_LOMETRIC);
    int second = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // -1 restores the latest state and discards it, so number 2 no longer exists afterwards.
    // Restoring number 1 empties the stack and the last call has nothing left.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
    EXPECT_FALSE(RestoreDC(dc, 2)); // already gone
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetMapMode(dc), MM_TWIPS);
    EXPECT_FALSE(RestoreDC(dc, -1));
}

TEST_F(MappingModeTest, DisplayCapabilitiesDescribeTheScreen)
{
    // The sizes in millimetres follow from the resolution: 1920 * 25.4 / 96 = 508, and 1080 * 25.4
    // / 96 = 285.75, rounded to 286.
    struct Case {
        int index;
        int value;
    } cases[] = {{TECHNOLOGY, DT_RASDISPLAY}, {HORZRES, 1920}, {VERTRES, 1080}, {LOGPIXELSX, 96},
                 {LOGPIXELSY, 96},            {BITSPIXEL, 32},  {PLANES, 1},     {HORZSIZE, 508},
                 {VERTSIZE, 286},             {NUMCOLORS, -1},  {SIZEPALETTE, 0}, {PHYSICALWIDTH, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << "index " << c.index;
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB);
}

// The resolution asked without a context is the one a display context made
// at the same time reports, whatever geometry the host set.
TEST_F(MappingModeTest, SystemResolutionIsTheDisplayContextsOne)
{
    EXPECT_EQ(GetDpiForSystem(), 96u);
    SetDisplayGeometry(1280, 720, 144);
    // Obtained after the geometry changed; the fixture's own context was made before.
    HDC later = GetDC(nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(GetDpiForSystem(), 144u);
    EXPECT_EQ(GetDeviceCaps(later, LOGPIXELSX), 144);
    EXPECT_EQ(GetDeviceCaps(later, LOGPIXELSY), 144);
    ReleaseDC(nullptr, later);
    // A geometry refused leaves the resolution as it was.
    SetDisplayGeometry(1280, 720, 0);
    EXPECT_EQ(GetDpiForSystem(), 144u);
    // Puts back the shared geometry, which would otherwise outlive the test.
    SetDisplayGeometry(1920, 1080, 96);
}

TEST_F(MappingModeTest, CallsOnDeletedContextsFail)
{
    HDC gone = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    // The handle value is kept on purpose: every call below receives a context that has been
    // deleted and must answer with its failure value.
    ASSERT_TRUE(DeleteDC(gone));
    POINT point{1, 1};
    EXPECT_FALSE(LPtoDP(gone, &point, 1));
    EXPECT_EQ(SetMapMode(gone, MM_TWIPS), 0);
    EXPECT_EQ(GetDeviceCaps(gone, LOGPIXELSX), 0);
    EXPECT_FALSE(DeleteDC(gone));
}

} // namespace

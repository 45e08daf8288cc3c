/*
 * Checks the arithmetic that turns twips into device units and back, through a CSPort over a
 * display context, a bare CSPortMapping, and CSPortRotation for quarter turns. A port's scale is
 * one fraction per axis: zoom numerator times the context's units per inch, over zoom denominator
 * times 1440. Its origin goes through the same fraction and becomes an offset. The toDevice and
 * toLogical calls use scale and offset, the scale and unscale calls the scale alone.
 */
#include "foundation/drawing/CSPortMapping.h"
#include "foundation/drawing/GdiHelpers.h"
#include "tests/foundation/drawing/PortTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using porttest::displayIC;

// At dpi and zoom zoomNum/zoomDen, twips must become device. For {300, 3, 2, 100, 31} the fraction
// is 3 * 300 over 2 * 1440, so 100 * 900 / 2880 = 31.25, which rounds to 31.
struct ScaleCase {
    int32_t dpi;
    uint16_t zoomNum;
    uint16_t zoomDen;
    int32_t twips;
    int32_t device;
};

class PortScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Halves round away from zero: 8 twips at 300 dpi and zoom 3/2 are 2.5
// units.
INSTANTIATE_TEST_SUITE_P(Resolutions, PortScaleTest,
                         ::testing::Values(ScaleCase{96, 1, 1, 1440, 96}, ScaleCase{96, 1, 1, 720, 48},
                                           ScaleCase{96, 1, 1, 7, 0}, ScaleCase{96, 1, 1, 8, 1},
                                           ScaleCase{96, 1, 1, -8, -1}, ScaleCase{96, 2, 1, 1440, 192},
                                           ScaleCase{96, 3, 2, 1440, 144}, ScaleCase{96, 1, 4, 1440, 24},
                                           ScaleCase{300, 1, 1, 1440, 300}, ScaleCase{300, 3, 2, 1440, 450},
                                           ScaleCase{300, 3, 2, 100, 31}, ScaleCase{300, 3, 2, 8, 3},
                                           ScaleCase{300, 3, 2, -8, -3}, ScaleCase{300, 1, 4, 1440, 75},
                                           ScaleCase{600, 1, 1, 1440, 600}, ScaleCase{600, 3, 2, 1440, 900},
                                           ScaleCase{600, 1, 4, 1440, 150}, ScaleCase{600, 1, 4, 10, 1},
                                           ScaleCase{600, 1, 4, 48, 5}));

TEST_P(PortScaleTest, TwipsBecomeDeviceUnitsOfTheContext)
{
    const ScaleCase& c = GetParam();
    auto dc = displayIC(c.dpi);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), c.zoomNum, c.zoomDen);
    const CSPortMapping& mapping = port.getMapping();
    // The fraction is kept unreduced: zoom 3/2 at 96 dpi is 288 over 2880, not 1 over 10.
    EXPECT_EQ(mapping.xNum, c.zoomNum * c.dpi);
    EXPECT_EQ(mapping.xDen, c.zoomDen * 1440);
    EXPECT_EQ(mapping.yNum, c.zoomNum * c.dpi);
    // This port has no origin, so converting a position and converting a distance must agree.
    EXPECT_EQ(port.toDeviceX(c.twips), c.device);
    EXPECT_EQ(port.toDeviceY(c.twips), c.device);
    EXPECT_EQ(port.scaleX(c.twips), c.device);
    POINT point = port.toDevicePoint({c.twips, c.twips}, false);
    EXPECT_EQ(point, (POINT{c.device, c.device}));
}

TEST(PortMappingTest, ZoomThreeQuartersKeepsNumeratorAndDenominatorApart)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), 3, 4);
    EXPECT_EQ(port.getMapping().xNum, 288);
    EXPECT_EQ(port.getMapping().xDen, 5760);
    uint16_t num = 0;
    uint16_t den = 0;
    // The zoom comes back as it was given, and the zeros set before the call show that both
    // outputs are written.
    port.getZoom(num, den);
    EXPECT_EQ(num, 3);
    EXPECT_EQ(den, 4);
}

TEST(PortMappingTest, AContextMappingTwipsHasFourteenHundredFortyUnitsPerInch)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    // The mapping is in place before the port is built over the context. The port then counts 1440
    // units to the inch instead of 96, so zoom 2/1 doubles 1000 twips to 2000.
    setTwipsMapping(dc->m_hDC, 100);
    CSPort port(dc.get(), 2, 1);
    EXPECT_EQ(port.getMapping().xNum, 2 * 1440);
    EXPECT_EQ(port.toDeviceX(1000), 2000);
    // Ordinary conversion of the sentinel back to twips: 0x7FFFFFFF / 2,
    // the half rounded up.
    EXPECT_EQ(port.toLogicalX(CSPortMapping::Unbounded), 1073741824);
}

// The origin is in twips and is scaled like a point. With {600, 1, 4} an origin of 2880 gives an
// offset of 2880 * 600 / 5760 = 300; 100 twips scale to 10.4, rounded to 10, and land on 310.
struct OriginCase {
    int32_t dpi;
    uint16_t zoomNum;
    uint16_t zoomDen;
    POINT origin;
    POINT twips;
    POINT device;
};

class PortOriginTest : public ::testing::TestWithParam<OriginCase> {};

INSTANTIATE_TEST_SUITE_P(
    Origins, PortOriginTest,
    ::testing::Values(OriginCase{96, 1, 1, {1440, 0}, {0, 0}, {96, 0}},
                      OriginCase{96, 1, 1, {1440, 0}, {-1440, 15}, {0, 1}},
                      OriginCase{300, 3, 2, {-720, 1440}, {0, 0}, {-225, 450}},
                      OriginCase{300, 3, 2, {-720, 1440}, {1440, 1440}, {225, 900}},
                      OriginCase{600, 1, 4, {2880, 2880}, {100, -100}, {310, 290}}));

TEST_P(PortOriginTest, TheOriginIsAddedInDeviceUnitsAndTakenOffOnTheWayBack)
{
    const OriginCase& c = GetParam();
    auto dc = displayIC(c.dpi);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), c.zoomNum, c.zoomDen, c.origin.x, c.origin.y);
    EXPECT_EQ(port.getMapping().offsetX, port.scaleX(c.origin.x));
    EXPECT_EQ(port.getMapping().offsetY, port.scaleY(c.origin.y));
    EXPECT_EQ(port.toDevicePoint(c.twips, false), c.device);
    // A port without the origin draws the point shifted by it.
    CSPort plain(dc.get(), c.zoomNum, c.zoomDen);
    // Here origin and point are added in twips and rounded together, while the port above rounds
    // them apart. The two ways can differ by a unit, so a new row needs values where they agree,
    // such as 2780 * 600 / 5760 = 289.6, giving 290.
    EXPECT_EQ(plain.toDevicePoint({c.twips.x + c.origin.x, c.twips.y + c.origin.y}, false), c.device);
    POINT back = port.toLogicalPoint(c.device, false);
    // Twips lost in rounding cannot come back, so the tolerance is one device unit in twips, plus
    // one. At 600 dpi and zoom 1/4 that is 1440 / 150 + 1 = 10; 310 returns as 10 * 5760 / 600 =
    // 96 where the row has 100.
    EXPECT_NEAR(back.x, c.twips.x, 1440 / (c.dpi * c.zoomNum / c.zoomDen) + 1);
    EXPECT_NEAR(back.y, c.twips.y, 1440 / (c.dpi * c.zoomNum / c.zoomDen) + 1);
}

TEST(PortMappingTest, DeviceNinetySixMapsBackToZeroWithAnInchOfOrigin)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), 1, 1, 1440, 0);
    EXPECT_EQ(port.toDeviceX(0), 96);
    // The offset must come off before unscaling. Unscaling 96 first would give 1440 twips, and
    // taking off 96 would leave 1344.
    EXPECT_EQ(port.toLogicalX(96), 0);
}

TEST(PortMappingTest, MovingTheOriginRecomputesTheOffsetsAndReinitKeepsThemInStep)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), 1, 1, 1440, 720);
    // Both axes must be recomputed: x goes from 96 to 2880 * 96 / 1440 = 192, and y from 48 to 0.
    port.setOrigin({2880, 0});
    EXPECT_EQ(port.getMapping().offsetX, 192);
    EXPECT_EQ(port.getMapping().offsetY, 0);
    EXPECT_EQ(port.getOrigin(), (POINT{2880, 0}));
    // A new zoom with the same origin must not leave the old offsets behind.
    port.init(dc.get(), 2, 1, 2880, 0);
    EXPECT_EQ(port.getMapping().offsetX, 384);
    EXPECT_EQ(port.toDeviceX(0), 384);
}

TEST(PortMappingTest, TheSentinelPassesThroughTheScalings)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), 3, 2, 1440, 1440);
    constexpr int32_t sentinel = CSPortMapping::Unbounded;
    // The sentinel is neither scaled nor shifted, although this port has an offset of 144 on both
    // axes. Treated as a number it would shrink to a tenth, and the edge would no longer be
    // recognisable as unbounded.
    EXPECT_EQ(port.toDeviceX(sentinel), sentinel);
    EXPECT_EQ(port.toDeviceY(sentinel), sentinel);
    EXPECT_EQ(port.scaleX(sentinel), sentinel);
    EXPECT_EQ(port.scaleY(sentinel), sentinel);
    // The exemption is per edge: left is an ordinary 0 and still receives the offset of 1440 * 288
    // / 2880 = 144.
    RECT open = port.mapRect({0, 0, sentinel, sentinel}, false);
    EXPECT_EQ(open.right, sentinel);
    EXPECT_EQ(open.bottom, sentinel);
    EXPECT_EQ(open.left, 144);
    // Back to twips it is an ordinary number: 0x7FFFFFFF * 2880 / 288 does
    // not fit, which MulDiv reports as -1.
    EXPECT_EQ(port.unscaleX(sentinel), -1);
}

TEST(PortMappingTest, RectanglesAndSizesMapPerAxis)
{
    auto dc = displayIC(300);
    ASSERT_NE(dc, nullptr);
    CSPort port(dc.get(), 1, 1, 1440, 0);
    RECT device = port.mapRect({0, 144, 1440, 2880}, false);
    EXPECT_EQ(device, (RECT{300, 30, 600, 600}));
    EXPECT_EQ(port.unmapRect(device, false), (RECT{0, 144, 1440, 2880}));
    // Sizes take the scale without the offset, so 1440 becomes 300 here, not the 600 that the
    // right edge above became.
    EXPECT_EQ(port.scalePoint({1440, 48}), (SIZE{300, 10}));
    EXPECT_EQ(port.unscaleSize({300, 10}), (SIZE{1440, 48}));
}

TEST(PortMappingTest, PixelsFlagAppliesTheContextsOwnMapping)
{
    auto dc = displayIC(96);
    ASSERT_NE(dc, nullptr);
    setTwipsMapping(dc->m_hDC, 100);
    // The port maps twips to the context's twips; LPtoDP then gives pixels.
    CSPort port(dc.get());
    // The port's own fraction is 1440 over 1440, so without the flag the values pass unchanged.
    // With it the context's mapping follows, and 1440 twips at 96 dpi become 96 pixels.
    EXPECT_EQ(port.toDevicePoint({1440, 720}, false), (POINT{1440, 720}));
    EXPECT_EQ(port.toDevicePoint({1440, 720}, true), (POINT{96, 48}));
    EXPECT_EQ(port.toLogicalPoint({96, 48}, true), (POINT{1440, 720}));
    EXPECT_EQ(port.mapRect({0, 0, 2880, 1440}, true), (RECT{0, 0, 192, 96}));
    EXPECT_EQ(port.unmapRect({0, 0, 192, 96}, true), (RECT{0, 0, 2880, 1440}));
}

// In the cumulative form a device width is the difference of two rounded running sums that begin
// at start. Five times 8 twips from 7 give 7, 15, 23, 31, 39, 47, rounded to 0, 1, 2, 2, 3, 3, so
// the widths are 1, 1, 0, 1, 0.
struct WidthCase {
    std::vector<int32_t> twips;
    bool cumulative;
    int32_t start;
    std::vector<int32_t> device;
};

class PortWidthTest : public ::testing::TestWithParam<WidthCase> {};

// Widths at 96 dpi; the cumulative form rounds running sums, so the device
// widths add up to the scaled total.
INSTANTIATE_TEST_SUITE_P(NinetySixDpi, PortWidthTest,
                         ::testing::Values(WidthCase{{1, 1, 1, 1, 1}, true, 0, {0, 0, 0, 0, 0}},
                                           WidthCase{{8, 8, 8, 8, 8}, false, 0, {1, 1, 1, 1, 1}},
                                           WidthCase{{8, 8, 8, 8, 8}, true, 0, {1, 0, 1, 0, 1}},
                                           WidthCase{{8, 8, 8, 8, 8}, true, 7, {1, 1, 0, 1, 0}},
                                           WidthCase{{-8, 30}, true, 0, {-1, 2}}));

TEST_P(PortWidthTest, WidthsScaleAlongEitherAxis)
{
    const WidthCase& c = GetParam();
    CSPortMapping mapping;
    mapping.setScale(96, 1440, 96, 1440);
    auto count = static_cast<uint32_t>(c.twips.size());
    std::vector<int32_t> x(count);
    std::vector<int32_t> y(count);
    mapping.scaleWidthsX(c.twips.data(), x.data(), count, c.cumulative, c.start);
    mapping.scaleWidthsY(c.twips.data(), y.data(), count, c.cumulative, c.start);
    EXPECT_EQ(x, c.device);
    EXPECT_EQ(y, c.device);
}

TEST(PortMappingTest, WidthsUnscaleEachOnTheirOwn)
{
    CSPortMapping mapping;
    // Unequal axes show which fraction each call uses; x has 1440 / 96 = 15 twips per unit.
    mapping.setScale(96, 1440, 300, 1440);
    std::vector<int32_t> device{1, 2, 3};
    std::vector<int32_t> x(3);
    std::vector<int32_t> y(3);
    mapping.unscaleWidthsX(device.data(), x.data(), 3);
    mapping.unscaleWidthsY(device.data(), y.data(), 3);
    EXPECT_EQ(x, (std::vector<int32_t>{15, 30, 45}));
    // 1440/300 = 4.8 twips per unit: 4.8, 9.6 and 14.4 rounded.
    EXPECT_EQ(y, (std::vector<int32_t>{5, 10, 14}));
}

// The page supplies the pivot. At 90 degrees (x, y) goes to (left + y, bottom - x), so (100, 50)
// becomes (1050, 2900) in the first page. At 270 it goes to (right - y, top + x), giving (4950,
// 2100).
struct RotationCase {
    uint16_t angle;
    RECT page;
    POINT point;
    POINT rotated;
};

class PortRotationTest : public ::testing::TestWithParam<RotationCase> {};

INSTANTIATE_TEST_SUITE_P(QuarterTurns, PortRotationTest,
                         ::testing::Values(RotationCase{90, {1000, 2000, 5000, 3000}, {0, 0}, {1000, 3000}},
                                           RotationCase{90, {1000, 2000, 5000, 3000}, {100, 50}, {1050, 2900}},
                                           RotationCase{90, {-500, -500, 0, 0}, {-20, 30}, {-470, 20}},
                                           RotationCase{270, {1000, 2000, 5000, 3000}, {0, 0}, {5000, 2000}},
                                           RotationCase{270, {1000, 2000, 5000, 3000}, {100, 50}, {4950, 2100}},
                                           RotationCase{270, {-500, -500, 0, 0}, {-20, 30}, {-30, -520}}));

TEST_P(PortRotationTest, PointsTurnAroundThePivotAndBack)
{
    const RotationCase& c = GetParam();
    CSPortRotation rotation = CSPortRotation::forObject(c.page, c.angle);
    EXPECT_TRUE(rotation.isRotation());
    EXPECT_EQ(rotation.rotate(c.point), c.rotated);
    EXPECT_EQ(rotation.unrotate(c.rotated), c.point);
    // The inverse must hold from the other side too, so here unrotate runs first.
    EXPECT_EQ(rotation.rotate(rotation.unrotate(c.point)), c.point);
}

TEST_P(PortRotationTest, RectanglesStayNormalisedWithWidthAndHeightSwapped)
{
    const RotationCase& c = GetParam();
    CSPortRotation rotation = CSPortRotation::forObject(c.page, c.angle);
    // A turn changes which corner is top left, so the edges need reordering. At 90 degrees the
    // rectangle from (100, 50) to (400, 170) has its corners at y 2900 and 2600, and 2600 must
    // become the top.
    const RECT rect{c.point.x, c.point.y, c.point.x + 300, c.point.y + 120};
    RECT turned = rotation.rotateRect(rect);
    EXPECT_LT(turned.left, turned.right);
    EXPECT_LT(turned.top, turned.bottom);
    EXPECT_EQ(turned.right - turned.left, 120);
    EXPECT_EQ(turned.bottom - turned.top, 300);
    EXPECT_EQ(rotation.unrotateRect(turned), rect);
}

TEST(PortRotationTest, OtherAnglesLeaveCoordinatesAlone)
{
    // A half turn counts as no rotation here, just like 0 and 45.
    for (uint16_t angle : {0, 45, 180}) {
        CSPortRotation rotation = CSPortRotation::forObject({10, 20, 30, 40}, angle);
        EXPECT_FALSE(rotation.isRotation());
        EXPECT_EQ(rotation.rotate({7, 9}), (POINT{7, 9}));
        EXPECT_EQ(rotation.rotateRect({1, 2, 3, 4}), (RECT{1, 2, 3, 4}));
    }
}

} // namespace

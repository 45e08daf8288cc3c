/*
 * Checks the map's pictures from rectangle arithmetic to pixels. The geometry is tested on its
 * own, then pictures of one colour are drawn through a port onto a bitmap in memory and single
 * pixels are read back. Further tests turn map points into object points to ask for tooltips, and
 * check when a stored picture is rendered again. The bitmap tests need no prepared map; the
 * tooltip and rendering tests do.
 */
#include "tests/chartbridge/map/MapInstanceDoubles.h"

#include "foundation/drawing/CSPort.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"

#include <gtest/gtest.h>

namespace {

using maptest::FillGrid;
using maptest::MapInstanceTest;

TEST(MapPictureRectangles, FitTopLeftAndCoverCentredKeepTheAspect)
{
    struct Case {
        RECT rect;
        double aspect;
        RECT fitted;
        RECT covered;
    };
    // The aspect is width over height. At 400 by 100 and aspect 2 the fit is 100 * 2 = 200 wide,
    // while the cover needs 400 / 2 = 200 of height, 100 too many, so 50 go to each side. For 100
    // by 101 the cover is 1 wider; half of that is 0, so the left edge stays and the right one
    // takes it. Aspect 0 leaves the rectangle alone.
    const Case cases[] = {
        // Wider than the aspect: the fit narrows, the cover grows down.
        {{0, 0, 400, 100}, 2.0, {0, 0, 200, 100}, {0, -50, 400, 150}},
        // Taller: the fit shortens, the cover grows sideways.
        {{10, 10, 110, 310}, 1.0, {10, 10, 110, 110}, {-90, 10, 210, 310}},
        // Exactly the aspect: both unchanged.
        {{0, 0, 300, 100}, 3.0, {0, 0, 300, 100}, {0, 0, 300, 100}},
        // Odd differences are halved toward zero.
        {{0, 0, 100, 101}, 1.0, {0, 0, 100, 100}, {0, 0, 101, 101}},
        {{0, 0, 5, 5}, 0.0, {0, 0, 5, 5}, {0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DSMapXControl::fitTopLeft(c.rect, c.aspect), c.fitted) << c.rect.right << "x" << c.rect.bottom;
        EXPECT_EQ(DSMapXControl::coverCentred(c.rect, c.aspect), c.covered) << c.rect.right << "x" << c.rect.bottom;
    }
}

// A white 400 × 300 bitmap in a memory context.
class Canvas {
public:
    Canvas()
    {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        // The bitmap is made for the screen and not for the new memory context, which starts with
        // a monochrome bitmap and would give another monochrome one.
        bitmap = CreateCompatibleBitmap(screen, 400, 300);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        fill(RECT{0, 0, 400, 300}, 0xFFFFFF);
    }
    ~Canvas()
    {
        // A bitmap can't be deleted while it is selected, so the old one goes back in first; the
        // context is deleted last.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void fill(const RECT& rect, uint32_t colour) const
    {
        // Colours have blue in the high byte and red in the low one: 0x0000FF is red, 0xFF0000
        // blue.
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

// A picture filled with one colour.
HENHMETAFILE SolidPicture(uint32_t colour)
{
    // Without a file name the picture is kept in memory, and without a frame its bounds follow
    // from what is drawn.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Closing ends the context and returns the picture, which the caller must delete.
    return CloseEnhMetaFile(dc);
}

TEST(MapPictureDrawing, AQuarterLegendTakesTheRightQuarter)
{
    Canvas canvas;
    // Green is used by neither picture, so a green pixel would be one that the drawing left out.
    canvas.fill(RECT{0, 0, 400, 300}, 0x00FF00);
    CSPort port(CDC::FromHandle(canvas.dc));
    // The rectangle is given in pixels and converted to the port's units, which the drawing
    // expects.
    const RECT object = port.unmapRect(RECT{0, 0, 400, 300}, false);
    HENHMETAFILE map = SolidPicture(0x0000FF);
    HENHMETAFILE legend = SolidPicture(0xFF0000);
    // The map covers its 300 × 300 part; the legend (aspect 0.5) fits the
    // top left of the last 100 × 300: 100 × 200, white below it.
    DSMapXControl::drawPictures(port, object, 1.0, 0.25, 0.5, map, legend);
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), 0x0000FFu);
    EXPECT_EQ(GetPixel(canvas.dc, 295, 290), 0x0000FFu);
    EXPECT_EQ(GetPixel(canvas.dc, 305, 10), 0xFF0000u);
    EXPECT_EQ(GetPixel(canvas.dc, 395, 190), 0xFF0000u);
    EXPECT_EQ(GetPixel(canvas.dc, 350, 250), 0xFFFFFFu);
    // Without a legend aspect the map takes everything.
    canvas.fill(RECT{0, 0, 400, 300}, 0x00FF00);
    // With aspect 0 the legend gets no space, so its share of 0.25 has no effect and a null legend
    // is accepted. Pixel 395, legend before, now belongs to the map.
    DSMapXControl::drawPictures(port, object, 1.0, 0.25, 0.0, map, nullptr);
    EXPECT_EQ(GetPixel(canvas.dc, 395, 150), 0x0000FFu);
    DeleteEnhMetaFile(map);
    DeleteEnhMetaFile(legend);
}

TEST_F(MapInstanceTest, AMapThatIsNotValidDrawsTheSampleInsetByThree)
{
    Canvas canvas;
    canvas.fill(RECT{0, 0, 400, 300}, 0x00FF00);
    CSPort port(CDC::FromHandle(canvas.dc));
    const RECT object = port.unmapRect(RECT{100, 100, 200, 200}, false);
    // With no view taken the map doesn't count as valid, and the sample is drawn in its place.
    instance.viewTaken = 0;
    control.drawMapAndLegend(port, object, &instance);
    // The sample picture's background is white; its edge lies 3 inside.
    EXPECT_EQ(GetPixel(canvas.dc, 101, 150), 0x00FF00u);
    EXPECT_EQ(GetPixel(canvas.dc, 102, 150), 0x00FF00u);
    EXPECT_EQ(GetPixel(canvas.dc, 198, 150), 0x00FF00u);
    EXPECT_EQ(GetPixel(canvas.dc, 150, 101), 0x00FF00u);
    EXPECT_EQ(GetPixel(canvas.dc, 150, 198), 0x00FF00u);
    EXPECT_NE(GetPixel(canvas.dc, 104, 104), 0x00FF00u);
}

TEST_F(MapInstanceTest, TooltipsNameTheRegionAndItsValueWithoutTrailingZeros)
{
    FillGrid(grid, {u"Sum"}, {{u"Portugal", {1234.5}}, {u"Austria", {12}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    // The object shows the map part (three quarters of 2000 wide) over the
    // control's view; points at the middle of two squares.
    const RECT object{1000, 1000, 1000 + 4 * 460, 1000 + 4 * 340};
    style.band = false;
    double x = 0;
    double y = 0;
    struct Case {
        mapcontrol::MapPoint at;
        int16_t found;
        const char16_t* text;
    };
    // Squares are 100 wide with gaps of 20. x = 50 and x = 170 are the middles of the first two
    // columns, and x = 110 falls in the gap between them, where there is no region and so no text.
    const Case cases[] = {
        {{50, 290}, 1, u"Portugal : 1234.5"},
        {{170, 50}, 1, u"Austria : 12"},
        {{110, 290}, 0, u""},
    };
    for (const Case& c : cases) {
        // From map units to the object by the control's own conversion.
        float sx = 0;
        float sy = 0;
        double mx = c.at.x;
        double my = c.at.y;
        // The last argument, 2, chooses the direction from map to screen: mx and my go in, sx and
        // sy come out.
        control.control().ConvertCoord(sx, sy, mx, my, 2);
        control.objectPointToControl(POINT{0, 0}, object, x, y);
        const double scale = (control.controlRect().bottom) / static_cast<double>(object.bottom - object.top);
        // x and y are where the control puts the point (0, 0). Taking them off and dividing by the
        // scale undoes the conversion that the tooltip call will make from the object's point.
        const auto px = static_cast<int32_t>((sx - x) / scale) + object.left;
        const auto py = static_cast<int32_t>((sy - y) / scale) + object.top;
        CString text;
        EXPECT_EQ(control.getTooltipText(px, py, object, text), c.found) << c.at.x;
        EXPECT_EQ(text, CString(c.text)) << c.at.x;
        CString name;
        EXPECT_EQ(control.hitTestRegion(px, py, object, name), c.found) << c.at.x;
    }
    // Pie and bar maps have no tooltips.
    style.settings.themeCode = 3;
    // Two conditions are needed here: with one, a pie map would show ranges. The theme is then
    // rebuilt so that the new style takes effect.
    definition->conditions = 2;
    control.buildTheme();
    CString text;
    EXPECT_EQ(control.getTooltipText(object.left + 10, object.top + 10, object, text), 0);
}

TEST_F(MapInstanceTest, PicturesAreRenderedOnceForSizesNotLarger)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    control.renderPictures(2880, 1440);
    HENHMETAFILE first = instance.getFirstMetafile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(instance.wrapperValues, (std::array<int32_t, 2>{2880, 1440}));
    // Smaller in width and equal in height, so the stored picture is still large enough; the same
    // handle shows that it was kept.
    control.renderPictures(1440, 1440);
    EXPECT_EQ(instance.getFirstMetafile(), first);
    // Only the width has grown, and that is enough to render again. The recorded size proves it;
    // the handles aren't compared, since a new picture may get the old one's value.
    control.renderPictures(4000, 1440);
    EXPECT_NE(instance.getFirstMetafile(), nullptr);
    EXPECT_EQ(instance.wrapperValues, (std::array<int32_t, 2>{4000, 1440}));
}

} // namespace

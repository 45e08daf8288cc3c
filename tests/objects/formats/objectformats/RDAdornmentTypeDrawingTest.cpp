// Borders drawn onto a 96-dpi memory canvas (15 twips a pixel) compared
// pixel for pixel with the reference pictures in tests/fixtures/borders,
// plus the edges each picture must have, worked out by hand. With
// LUMORA_WRITE_BORDER_REFERENCES set the test writes the pictures there
// instead (see the README there).
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"

#include "platform/gdi/Drawing.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/objects/DrawingColours.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using porttest::Canvas;
using porttest::White;


// The object rectangle: pixels 20 to 80 across and 20 to 60 down.
constexpr RECT Object{300, 300, 1200, 900};

class AdornmentTypeDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(canvas.ready()); }

    // The canvas against the reference picture `name`, or the picture
    // written when references are being made.
    void compareWithReference(const std::string& name) { compareWithReference(canvas, name); }
    // Static and given its canvas, so that the hatch test can compare a canvas of another size
    // than the fixture's.
    static void compareWithReference(Canvas& canvas, const std::string& name)
    {
        const std::string path = std::string(LUMORA_BORDER_REFERENCES) + "/" + name + ".png";
        // When pictures are being made nothing is compared: the file is written and the helper
        // returns.
        if (std::getenv("LUMORA_WRITE_BORDER_REFERENCES")) {
            ASSERT_TRUE(WriteDCToPng(canvas.dc().m_hDC, path.c_str()));
            return;
        }
        cairo_surface_t* reference = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(reference), CAIRO_STATUS_SUCCESS) << path;
        ASSERT_EQ(cairo_image_surface_get_width(reference), canvas.width());
        ASSERT_EQ(cairo_image_surface_get_height(reference), canvas.height());
        // Cairo wants a flush before the pixels are read directly, so that pending drawing has
        // reached the memory.
        cairo_surface_flush(reference);
        const unsigned char* data = cairo_image_surface_get_data(reference);
        // Rows are stepped by the stride, since cairo may pad a row beyond four bytes a pixel.
        const int stride = cairo_image_surface_get_stride(reference);
        int32_t differing = 0;
        for (int32_t y = 0; y < canvas.height(); ++y)
            for (int32_t x = 0; x < canvas.width(); ++x) {
                // Cairo keeps a pixel as one 32-bit number with red in bits 16 to 23, while RGB
                // puts red in the low byte: 0x00FF0000 read here becomes the COLORREF 0x000000FF.
                // The alpha byte is ignored.
                const uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                const COLORREF expected = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
                // The counter moves only for a differing pixel, because && stops early on a match.
                // All differences are counted, but just the first five are reported one by one.
                if (canvas.pixel(x, y) != expected && differing++ < 5)
                    ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") differs";
            }
        EXPECT_EQ(differing, 0) << name;
        cairo_surface_destroy(reference);
    }

    // Right and bottom are exclusive, as in a RECT, so {16, 16, 84, 18} is two rows of 68 pixels.
    // An empty area counts as inked.
    bool allInk(const RECT& area, COLORREF colour) const
    {
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (canvas.pixel(x, y) != colour)
                    return false;
        return true;
    }

    static void setAllSides(RDAdornmentTypeInstance& border, int32_t style)
    {
        border.setLeftLineStyle(style);
        border.setRightLineStyle(style);
        border.setTopLineStyle(style);
        border.setBottomLineStyle(style);
    }

    // The object leaves 20 pixels free on all four sides, room for the widest border and shadow
    // drawn here. The canvas stands before the port because the port is built from its device
    // context.
    Canvas canvas{100, 80};
    CSPort port{&canvas.dc()};
};

TEST_F(AdornmentTypeDrawingTest, ASingleBoxIsFourBandsOutsideTheGap)
{
    // 30 twips are 2 pixels, and the gap equals the line width. The outer edge is therefore 20 - 2
    // - 2 = 16 at the left and top, 80 + 4 = 84 at the right and 60 + 4 = 64 at the bottom.
    RDAdornmentTypeInstance border;
    setAllSides(border, RDAdornmentTypeInstance::SingleLine);
    border.setLineWidth(30);
    border.drawBorder(Object, port);
    // The gap of 2 pixels, then bands of 2 pixels.
    const RECT ink = canvas.inkBounds({0, 0, 100, 80});
    EXPECT_EQ(ink.left, 16);
    EXPECT_EQ(ink.top, 16);
    EXPECT_EQ(ink.right, 84);
    EXPECT_EQ(ink.bottom, 64);
    EXPECT_TRUE(allInk({16, 16, 84, 18}, DrawingBlack));
    EXPECT_TRUE(allInk({82, 16, 84, 64}, DrawingBlack));
    EXPECT_TRUE(allInk({18, 18, 82, 62}, White));
    // The outer box of 68 by 48 less the hollow of 64 by 44 is 3264 - 2816 = 448 pixels; the
    // equality also rules out stray ink elsewhere on the canvas.
    EXPECT_EQ(canvas.inkCount({0, 0, 100, 80}), 68 * 48 - 64 * 44);
    compareWithReference("single");
}

TEST_F(AdornmentTypeDrawingTest, ADoubleBoxHasTwoBandsWithTheGapBetween)
{
    RDAdornmentTypeInstance border;
    setAllSides(border, RDAdornmentTypeInstance::DoubleLine);
    border.setLineWidth(30);
    border.setBorderColor(DrawingBlue);
    // Going outwards from 20 come the gap, the inner band, the space and the outer band, 2 pixels
    // each: the inner band starts at 16 and the outer one at 12. On the far sides the outer band
    // ends at 88 and 68.
    border.drawBorder(Object, port);
    // Outer band from 12 (6 pixels out of the gap), inner band from 16.
    EXPECT_TRUE(allInk({12, 12, 88, 14}, DrawingBlue));
    EXPECT_EQ(canvas.inkCount({14, 14, 86, 15}), 0) << "the gap between the bands";
    EXPECT_TRUE(allInk({16, 16, 84, 18}, DrawingBlue));
    EXPECT_TRUE(allInk({18, 18, 82, 62}, White));
    EXPECT_TRUE(allInk({86, 12, 88, 68}, DrawingBlue));
    compareWithReference("double");
}

TEST_F(AdornmentTypeDrawingTest, ThinDashesAndDotsAreOnePixelLinesAndWideOnesAreBands)
{
    RDAdornmentTypeInstance border;
    border.setTopLineStyle(RDAdornmentTypeInstance::DashLine);
    border.setBottomLineStyle(RDAdornmentTypeInstance::DashLine);
    border.setLeftLineStyle(RDAdornmentTypeInstance::DotLine);
    border.setRightLineStyle(RDAdornmentTypeInstance::DotLine);
    // 15 twips are one pixel, narrow enough for a real dashed or dotted line.
    border.setLineWidth(15);
    border.setBorderColor(DrawingRed);
    border.drawBorder(Object, port);
    // The gap and the line are one pixel each: the lines lie on row 18
    // and column 18, broken.
    const RECT ink = canvas.inkBounds({0, 0, 100, 80});
    EXPECT_EQ(ink.left, 18);
    EXPECT_EQ(ink.top, 18);
    EXPECT_EQ(ink.right, 82);
    EXPECT_EQ(ink.bottom, 62);
    // Row 18 is 64 pixels long between the corners. The bounds allow for the exact dash pattern,
    // which the reference picture pins down.
    const int32_t topInk = canvas.inkCount({18, 18, 82, 19});
    EXPECT_GT(topInk, 10);
    EXPECT_LT(topInk, 64) << "a dashed line is broken";
    EXPECT_EQ(canvas.inkCount({19, 19, 81, 61}), 0);
    compareWithReference("dashed");

    canvas.clear();
    // 21 twips still cover one pixel row, so the only visible change is that row 18 has no breaks
    // although the style is still a dash.
    border.setLineWidth(21);
    border.drawBorder(Object, port);
    EXPECT_TRUE(allInk({18, 18, 82, 19}, DrawingRed)) << "wider than 20 twips: a solid band";
}

TEST_F(AdornmentTypeDrawingTest, ARoundedBoxIsOneRoundRectWithItsFillAndNoShadow)
{
    RDAdornmentTypeInstance border;
    setAllSides(border, RDAdornmentTypeInstance::SingleLine);
    border.setLineWidth(30);
    // 450 twips are 30 pixels, enough to clear the outer corner pixel at (16, 16).
    border.setCorners(450, 450);
    border.setBackColor(DrawingYellow);
    // Set on purpose: the rounded box has to ignore the flag, so nothing may appear from column 84
    // on, where a square box has its shadow.
    border.setHasDropShadow(1);
    border.drawBorder(Object, port);
    EXPECT_EQ(canvas.pixel(50, 40), DrawingYellow) << "filled inside";
    EXPECT_EQ(canvas.pixel(16, 16), White) << "the corner is rounded off";
    EXPECT_EQ(canvas.pixel(50, 17), DrawingBlack) << "the top line";
    EXPECT_EQ(canvas.inkCount({84, 0, 100, 80}), 0) << "no drop shadow on a rounded box";
    compareWithReference("rounded");
}

TEST_F(AdornmentTypeDrawingTest, EachHatchStyleFillsTheBackground)
{
    Canvas wide{240, 40};
    ASSERT_TRUE(wide.ready());
    CSPort widePort{&wide.dc()};
    // Six fill styles, one to a cell of 40 pixels, fill the width of 240. With fill 3 the cell
    // starts at 600 twips, and the rectangle from 675 to 1125 covers pixels 45 to 75.
    for (int32_t fill = 2; fill <= 7; ++fill) {
        RDAdornmentTypeInstance border;
        border.setBackColor(DrawingBlue);
        border.setFillStyle(fill);
        const int32_t left = (fill - 2) * 40 * 15;
        border.drawBorder({left + 75, 75, left + 525, 525}, widePort);
        const int32_t x = (fill - 2) * 40;
        // A hatch must put down some ink but not all 900 pixels; all of them would mean a solid
        // fill.
        const int32_t inked = wide.inkCount({x + 5, 5, x + 35, 35});
        EXPECT_GT(inked, 0) << fill;
        EXPECT_LT(inked, 30 * 30) << "a hatch leaves the background between its lines, " << fill;
        EXPECT_EQ(wide.inkCount({x, 0, x + 5, 40}), 0) << "only the object rectangle, " << fill;
    }
    // Horizontal hatch: whole rows; vertical: whole columns.
    int32_t fullRows = 0;
    // The first cell holds fill 2. A row counts when all its 30 pixels are inked, which a vertical
    // or slanted hatch would not give.
    for (int32_t y = 5; y < 35; ++y)
        fullRows += wide.inkCount({5, y, 35, y + 1}) == 30 ? 1 : 0;
    EXPECT_GT(fullRows, 0);
    int32_t fullColumns = 0;
    // The second cell, fill 3, spans columns 45 to 75 and is tested the same way by columns.
    for (int32_t x = 45; x < 75; ++x)
        fullColumns += wide.inkCount({x, 5, x + 1, 35}) == 30 ? 1 : 0;
    EXPECT_GT(fullColumns, 0);
    compareWithReference(wide, "hatches");
}

TEST_F(AdornmentTypeDrawingTest, TheDropShadowRunsAlongTheRightAndBottomAndThroughAnOpenSide)
{
    RDAdornmentTypeInstance border;
    setAllSides(border, RDAdornmentTypeInstance::SingleLine);
    border.setLineWidth(30);
    border.setHasDropShadow(1);
    border.drawBorder(Object, port);
    // The border ends at 84 and 64; the shadow is 4 pixels, offset by 4.
    EXPECT_TRUE(allInk({84, 20, 88, 68}, DrawingBlack));
    EXPECT_TRUE(allInk({20, 64, 88, 68}, DrawingBlack));
    // The shadow starts 4 pixels below the border's top at 16 and 4 pixels right of its left edge,
    // so both end corners stay blank.
    EXPECT_EQ(canvas.inkCount({84, 16, 88, 20}), 0);
    EXPECT_EQ(canvas.inkCount({16, 64, 20, 68}), 0);
    compareWithReference("shadow");

    // A fragment continued from the previous page: the top is open and the
    // shadow starts at the border's top.
    canvas.clear();
    border.setTopLineStyle(RDAdornmentTypeInstance::OpenSide);
    border.drawBorder(Object, port);
    EXPECT_EQ(canvas.inkCount({0, 0, 100, 20}), 0) << "no top line";
    // The numbers match the closed box for another reason: an open top has no extent, so the
    // border starts at 20 itself and the shadow starts there without an offset.
    EXPECT_TRUE(allInk({84, 20, 88, 68}, DrawingBlack));
    compareWithReference("shadow-open-top");
}

TEST_F(AdornmentTypeDrawingTest, InsideTheObjectTheLinesLieWithinTheGap)
{
    RDAdornmentTypeInstance border;
    setAllSides(border, RDAdornmentTypeInstance::SingleLine);
    border.setLineWidth(30);
    border.setBorderMode(RDAdornmentTypeInstance::InsideMode);
    border.drawBorder(Object, port);
    // The gap moves the lines 2 pixels into the object.
    const RECT ink = canvas.inkBounds({0, 0, 100, 80});
    // The gap now counts inwards: 20 + 2 = 22 at the left and top, 80 - 2 = 78 and 60 - 2 = 58 at
    // the far sides.
    EXPECT_EQ(ink.left, 22);
    EXPECT_EQ(ink.top, 22);
    EXPECT_EQ(ink.right, 78);
    EXPECT_EQ(ink.bottom, 58);
    EXPECT_TRUE(allInk({22, 22, 78, 24}, DrawingBlack));
    EXPECT_TRUE(allInk({24, 24, 76, 56}, White));

    // An object smaller than the line is filled with the line colour.
    canvas.clear();
    // The line is 4 pixels wide and the object 3 pixels square, from 20 to 23, so no band fits.
    // The ink is clipped to the object: 3 by 3 gives 9 pixels.
    border.setLineWidth(60);
    border.setGapEnabled(0);
    border.drawBorder({300, 300, 345, 345}, port);
    EXPECT_EQ(canvas.inkBounds({0, 0, 100, 80}).right, 23);
    EXPECT_TRUE(allInk({20, 20, 23, 23}, DrawingBlack));
    EXPECT_EQ(canvas.inkCount({0, 0, 100, 80}), 9);
}

TEST_F(AdornmentTypeDrawingTest, APortWithoutAContextDrawsNothing)
{
    RDAdornmentTypeInstance border;
    setAllSides(border, RDAdornmentTypeInstance::SingleLine);
    // This port has no device context and is not joined to the canvas; the call has to return
    // without drawing.
    CSPort empty;
    border.drawBorder(Object, empty);
    EXPECT_EQ(canvas.inkCount({0, 0, 100, 80}), 0);
}

} // namespace

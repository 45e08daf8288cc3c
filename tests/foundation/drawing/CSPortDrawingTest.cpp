#include "foundation/drawing/CSPort.h"
#include "tests/foundation/drawing/PortTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using porttest::Canvas;
using porttest::White;

constexpr COLORREF DrawnRed = RGB(220, 30, 30);
constexpr COLORREF DrawnBlue = RGB(20, 40, 200);
constexpr COLORREF Black = RGB(0, 0, 0);

// A page drawn through a screen port at 96 dpi whose text is measured on a
// 300-dpi reference, as a report page is laid out for its printer. The
// picture is kept as an artefact of the build.
class PortDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(referenceDC, nullptr);
        ASSERT_TRUE(canvas.ready());
        reference.setReference(1);
        screen.setParentPort(&reference);
        font = porttest::realizedFont(face, reference, 280);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(screen.selectFont(font, 0), 1);
        SetBkMode(canvas.dc().m_hDC, TRANSPARENT);
    }

    // The device rectangle of a text drawn from its top-left corner at
    // (x, y) twips, as the reference device measures it.
    RECT measuredBox(int32_t x, int32_t y, const std::u16string& text)
    {
        SIZE extent = screen.getTextExtent(text.c_str(), static_cast<uint32_t>(text.size()));
        return screen.mapRect({x, y, x + extent.cx, y + extent.cy}, false);
    }

    static RECT grown(RECT rect, int32_t by)
    {
        return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
    }

    static bool inside(const RECT& inner, const RECT& outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    std::unique_ptr<CDC> referenceDC = porttest::displayIC(300);
    TypeFace face{u"DejaVu Sans", FF_SWISS, VARIABLE_PITCH, 0};
    CSPort reference{referenceDC.get()};
    Canvas canvas{640, 320};
    CSPort screen{&canvas.dc(), 1, 1, 150, 150};
    LogicalFont* font = nullptr;
};

TEST_F(PortDrawingTest, BoxesLinesAndTextLandWhereTheirTwipsSay)
{
    // A filled box: twips (1290, 0)-(2730, 1290) plus the origin of 150.
    CBrush redBrush(DrawnRed);
    screen.fillRect({1290, 0, 2730, 1290}, &redBrush);

    // A framed box with a blue pen and no fill.
    CPen bluePen(PS_SOLID, 1, DrawnBlue);
    CGdiObject* oldPen = screen.selectObject(&bluePen);
    CGdiObject* oldBrush = screen.selectObject(CGdiObject::FromHandle(GetStockObject(NULL_BRUSH)));
    EXPECT_TRUE(screen.drawRectangle(3450, 0, 4890, 1290));

    // A black line across the page.
    CPen blackPen(PS_SOLID, 1, Black);
    screen.selectObject(&blackPen);
    screen.moveTo(0, 2100);
    POINT previous = screen.moveTo(150, 2100);
    EXPECT_EQ(previous, (POINT{0, 2100}));
    EXPECT_TRUE(screen.lineTo(6750, 2100));
    screen.selectObject(oldBrush);
    screen.selectObject(oldPen);

    // Latin, Arabic and Hebrew text.
    const std::u16string latin = u"Lumora Reports 2024";
    const std::u16string arabic = u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
    ASSERT_EQ(screen.drawTextPositioned(0, 2400, 0, nullptr, latin.c_str(), static_cast<uint32_t>(latin.size()),
                                        TA_TOP | TA_LEFT, nullptr, nullptr),
              1);
    ASSERT_EQ(screen.drawTextPositioned(0, 3000, 0, nullptr, arabic.c_str(), static_cast<uint32_t>(arabic.size()),
                                        TA_TOP | TA_LEFT, nullptr, nullptr),
              1);
    ASSERT_EQ(screen.drawTextPositioned(4500, 3000, 0, nullptr, hebrew.c_str(), static_cast<uint32_t>(hebrew.size()),
                                        TA_TOP | TA_LEFT, nullptr, nullptr),
              1);

    // Text turned by 90 degrees reads upwards from the object's bottom-left
    // corner.
    const std::u16string turned = u"Vertical";
    RECT object{7200, 150, 7500, 2250};
    CSPortRotation rotation = CSPortRotation::forObject(object, 90);
    ASSERT_EQ(screen.selectFont(font, 90), 1);
    ASSERT_EQ(screen.drawText(0, 0, 0, nullptr, turned.c_str(), CSPort::ToTerminator, nullptr, TA_TOP | TA_LEFT,
                              &rotation),
              1);
    ASSERT_EQ(screen.selectFont(font, 0), 1);

    ASSERT_TRUE(WriteDCToPng(canvas.dc().m_hDC, porttest::artifactPath("port-drawing.png").c_str()));

    // The filled box: pixels (96, 10)-(192, 96) exactly.
    EXPECT_EQ(canvas.inkBounds({80, 0, 200, 120}), (RECT{96, 10, 192, 96}));
    for (POINT p : {POINT{96, 10}, POINT{191, 95}, POINT{140, 50}})
        EXPECT_EQ(canvas.pixel(p.x, p.y), DrawnRed) << p.x << "," << p.y;

    // The frame: blue edges, white inside.
    EXPECT_EQ(canvas.pixel(240, 50), DrawnBlue);
    EXPECT_EQ(canvas.pixel(335, 50), DrawnBlue);
    EXPECT_EQ(canvas.pixel(280, 10), DrawnBlue);
    EXPECT_EQ(canvas.pixel(280, 50), White);

    // The line: y = 150, from x = 20 up to, not including, 460.
    EXPECT_EQ(canvas.pixel(20, 150), Black);
    EXPECT_EQ(canvas.pixel(459, 150), Black);
    EXPECT_EQ(canvas.pixel(460, 150), White);
    EXPECT_EQ(canvas.pixel(19, 150), White);

    // Each text has ink, all of it within its measured box (a pixel of
    // rounding on every side).
    struct Text {
        int32_t x;
        int32_t y;
        const std::u16string* text;
    } texts[] = {{0, 2400, &latin}, {0, 3000, &arabic}, {4500, 3000, &hebrew}};
    for (const Text& t : texts) {
        RECT box = measuredBox(t.x, t.y, *t.text);
        RECT search = grown(box, 12);
        search.top = std::max<LONG>(search.top, 152);
        RECT ink = canvas.inkBounds(search);
        EXPECT_GT(ink.right - ink.left, (box.right - box.left) / 2) << t.x << "," << t.y;
        EXPECT_TRUE(inside(ink, grown(box, 2))) << t.x << "," << t.y << " ink " << ink.left << "," << ink.top << "-"
                                                 << ink.right << "," << ink.bottom << " box " << box.left << ","
                                                 << box.top << "-" << box.right << "," << box.bottom;
    }

    // The turned text stands in the object's place, taller than wide, and
    // rises from the corner (490, 160).
    RECT ink = canvas.inkBounds({470, 0, canvas.width(), 168});
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    EXPECT_GE(ink.left, 488);
    EXPECT_LE(ink.bottom, 162);
}

TEST_F(PortDrawingTest, PixelsAreTurnedWithTheObject)
{
    CSPortRotation rotation = CSPortRotation::forObject({1440, 1440, 2880, 2880}, 270);
    // (0, 0) of the object is its top-right corner at 270 degrees.
    screen.setPixel(0, 0, DrawnRed, &rotation);
    POINT corner = screen.toDevicePoint({2880, 1440}, false);
    EXPECT_EQ(canvas.pixel(corner.x, corner.y), DrawnRed);
    screen.setPixel(0, 0, DrawnBlue, nullptr);
    POINT origin = screen.toDevicePoint({0, 0}, false);
    EXPECT_EQ(canvas.pixel(origin.x, origin.y), DrawnBlue);
    EXPECT_EQ(origin, (POINT{10, 10}));
}

} // namespace

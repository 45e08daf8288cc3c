// A page with a number field, a string field and a text object drawn to a
// PNG at 96 dpi (15 twips a pixel), laid out on a port of one device unit a
// twip, and probed where each layout puts its text.
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "tests/formatting/objects/FieldObjectPageSupport.h"

#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/gdi/Drawing.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>

using namespace fieldpagetest;

namespace {

// Lays out a number field, a string field and a text object against the measuring port, draws them
// on a small canvas and checks where the ink lands. The first test sends the picture through a PNG
// and reads it back with cairo, so its probes are in pixels while the layouts are in twips. The
// second draws one formatted number on two canvases that start with different fonts and compares
// them pixel by pixel. In both, an object is formatted before it is drawn, and the number comes
// from a shared helper that also records its report object in the fixture.
class PageDrawingTest : public FieldPageTest {
protected:
    // A number field at (150, 150) twips, 1440 by 240, showing `amount`
    // (stored a hundred times its value).
    std::unique_ptr<PFFormattedOtherFieldObject> numberField(double amount)
    {
        m_numberObject = fieldObject(6, SIZE{1440, 240});
        m_numberObject->setTopLeft(POINT{150, 150});
        auto number = std::make_unique<PFFormattedOtherFieldObject>(m_numberObject, nullptr);
        number->setEffectiveFormat(&fieldFormatOf(*m_numberObject));
        number->setValue(6, &amount);
        return number;
    }

    // Null until numberField runs, and replaced by each call; the font test reads the field's own
    // font through it.
    RDFieldObject* m_numberObject = nullptr;
};

TEST_F(PageDrawingTest, EachKindPutsItsTextWhereItsLayoutSays)
{
    // A number, right-aligned in pixels (10, 10)-(106, 26).
    const auto numberHeld = numberField(4200.0);
    PFFormattedOtherFieldObject& number = *numberHeld;

    // A string that grows to two lines, left-aligned from pixel (10, 40),
    // 1200 twips (80 pixels) wide.
    RDFieldObject* stringObject = fieldObject(11, SIZE{1200, 240});
    stringObject->setTopLeft(POINT{150, 600});
    // Lets the layout exceed the 240 twips given above, so later probes use the formatted height
    // instead of 16 pixels.
    objectFormatOf(*stringObject).setCanGrowFlag(1);
    objectFormatOf(*stringObject).setHorAlignment(1);
    PFFormattedStringFieldObject text(stringObject, nullptr);
    text.setEffectiveFormat(&fieldFormatOf(*stringObject));
    text.setValue(11, u"wide words wrap");

    // A text object at pixel (10, 100), centred.
    auto* textReport = new RDTextObject(m_detail);
    auto* definition = new RDTextDefinition;
    auto* paragraph = new RDParagraph;
    LogicalFont* shown = font(240);
    // A height of zero means the font still has to be realized on the measuring port; otherwise
    // the call is skipped.
    ASSERT_TRUE(shown->getHeight() != 0 || shown->realize(*m_measuring));
    EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                  new RDTextElement(CString(u"middle"), shown, 0, 0))),
        0u);
    paragraph->setHorAlignment(RDParagraph::AlignCentre);
    ASSERT_TRUE(definition->insertParagraph(paragraph, 0));
    textReport->setTextDefinition(definition);
    textReport->setTopLeft(POINT{150, 1500});
    textReport->setSize(SIZE{2400, 300});
    m_detail->addObject(textReport);
    PFFormattedTextObject textObject(textReport, nullptr);

    uint16_t discard = 0;
    for (PFFormattedReportObjectBase* object : std::initializer_list<PFFormattedReportObjectBase*>{
             &number, &text, &textObject})
        ASSERT_EQ(object->format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0,
                      0),
            0u);
    // Besides proving the wrap, this keeps the later division by charCount, used there as the
    // number of lines, from dividing by zero.
    ASSERT_GE(text.charCount, 2) << "the string wraps";

    porttest::Canvas canvas(200, 140);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    for (PFFormattedReportObjectBase* object : std::initializer_list<PFFormattedReportObjectBase*>{
             &number, &text, &textObject})
        ASSERT_EQ(object->draw(port, nullptr, 0, 0, 0, 0), 0u);
    TemporaryFolder folder;
    const std::string path = (folder.path() / "fields.png").string();
    ASSERT_TRUE(WriteDCToPng(canvas.dc().m_hDC, path.c_str()));
    // cairo reports a failed load through the surface's status, not a null pointer, so the status
    // is checked before the pixels are touched.
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const auto inked = [&](int x, int y) {
        const uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        // The mask drops the top byte, so every pixel that is not pure white counts as ink,
        // including the pale edges of smoothed glyphs.
        return (value & 0xFFFFFF) != 0xFFFFFF;
    };
    // The ink inside a pixel rectangle.
    const auto inkIn = [&](RECT area) {
        // Starts inside out so the first inked pixel sets all four sides. Without ink it stays
        // that way, with left at area.right and right at area.left, which is why left < right
        // means something was drawn.
        RECT ink{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (inked(x, y)) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    // Right and bottom are exclusive: a single inked pixel at x = 50 gives left 50
                    // and right 51.
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    };
    const RECT all = inkIn(RECT{0, 0, 200, 140});
    const RECT numberInk = inkIn(RECT{10, 10, 106, 26});
    ASSERT_LT(numberInk.left, numberInk.right) << "the number is drawn";
    EXPECT_GT(numberInk.left, 50) << "right-aligned";
    EXPECT_GE(numberInk.right, 100);
    // Drawn in the field's colour (0x000080): its darkest pixel is red.
    int32_t reddest = 0;
    for (int y = numberInk.top; y < numberInk.bottom; ++y)
        for (int x = numberInk.left; x < numberInk.right; ++x) {
            const uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const int32_t red = static_cast<int32_t>((value >> 16) & 0xFF);
            const int32_t blue = static_cast<int32_t>(value & 0xFF);
            // White and grey have equal red and blue and give 0, while the full field colour gives
            // 128, so black text would fail the check below.
            reddest = std::max(reddest, red - blue);
        }
    EXPECT_GT(reddest, 60);

    // Twips to whole pixels, rounded down; the extra pixel in the rectangle below covers the
    // remainder.
    const int32_t lines = text.height / 15;
    const RECT stringInk = inkIn(RECT{10, 40, 90, 40 + lines + 1});
    ASSERT_LT(stringInk.left, stringInk.right) << "the string is drawn";
    EXPECT_LE(stringInk.left, 12) << "left-aligned";
    // The quotient is the height of one line. With a height of 480 twips and two lines, 32 / 2 =
    // 16, so ink must reach below pixel 57.
    EXPECT_GT(stringInk.bottom, 40 + lines / text.charCount + 1) << "its second line is drawn below the first";

    const RECT textInk = inkIn(RECT{10, 100, 170, 121});
    ASSERT_LT(textInk.left, textInk.right) << "the text is drawn";
    // The object is 2400 / 15 = 160 pixels wide from 10, so its middle is 10 + 80 = 90.
    EXPECT_NEAR((textInk.left + textInk.right) / 2, 90, 4) << "centred in the object";

    // Nothing lies outside the three objects.
    EXPECT_GE(all.left, 10);
    EXPECT_LE(all.right, 170);
    EXPECT_GE(all.top, 10);
    EXPECT_LE(all.bottom, 121);
    // An empty strip returns its own left side, 0, as right; any ink would make it at least 1.
    EXPECT_EQ(inkIn(RECT{0, 27, 200, 39}).right, 0) << "between the number and the string";
    cairo_surface_destroy(picture);
}

// A number draws in its own font whatever font the object before it left
// in the context (a text, a picture, the stock font of a new page).
TEST_F(PageDrawingTest, ANumberDrawsInItsOwnFontWhateverTheContextHolds)
{
    const auto numberHeld = numberField(123456.0);
    PFFormattedOtherFieldObject& number = *numberHeld;
    uint16_t discard = 0;
    // Formatted once and drawn twice, so the two pictures can differ only through the font
    // selected beforehand.
    ASSERT_EQ(number.format(discard, 20000, 20000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
        0u);

    const auto drawnAfter = [&](LogicalFont* before) {
        auto canvas = std::make_unique<porttest::Canvas>(200, 40);
        EXPECT_TRUE(canvas->ready());
        CSPort port(&canvas->dc());
        // EXPECT is used here because a fatal ASSERT returns no value and cannot compile in a
        // lambda that returns the canvas.
        EXPECT_EQ(port.selectFont(before, 0), 1);
        EXPECT_EQ(number.draw(port, nullptr, 0, 0, 0, 0), 0u);
        return canvas;
    };
    const auto own = drawnAfter(m_numberObject->getFieldFont());
    const auto stock = drawnAfter(nullptr);
    const RECT all{0, 0, 200, 40};
    // Two blank canvases would also match, so ink is required first.
    ASSERT_GT(own->inkCount(all), 0);
    EXPECT_EQ(stock->inkCount(all), own->inkCount(all));
    // Equal ink counts could still hide shifted glyphs, so each pixel is compared, stopping at the
    // first difference.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(stock->pixel(x, y), own->pixel(x, y)) << x << "," << y;
}

} // namespace

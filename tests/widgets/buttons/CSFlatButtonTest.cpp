#include "widgets/buttons/CSFlatButton.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"
#include "tests/widgets/buttons/MenuSampleFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF flatButtonTestNavy = RGB(0, 0, 128);
constexpr COLORREF flatButtonTestBlack = RGB(0, 0, 0);
// The move-up glyph: 19 by 19 on magenta, a black outline from its tip at (9, 3), navy inside.
constexpr LONG flatButtonTestGlyph = 19;

class CSFlatButtonTest : public MenuSampleFixture {
protected:
    void SetUp() override
    {
        MenuSampleFixture::SetUp();
        ASSERT_TRUE(button.SubclassDlgItem(1202, &dialogObject));
        button.setBitmap(19111);
        place = placeOf(1202);
        glyph = POINT{place.left + (place.right - place.left - flatButtonTestGlyph) / 2,
                      place.top + (place.bottom - place.top - flatButtonTestGlyph) / 2};
        redraw();
    }
    void redraw()
    {
        button.Invalidate(TRUE);
        pump();
    }
    COLORREF at(LONG x, LONG y) { return GetPixel(renderer.imageOf(dialog), x, y); }
    COLORREF ofGlyph(LONG x, LONG y) { return at(glyph.x + x, glyph.y + y); }
    POINT middle() const { return POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2}; }

    CSFlatButton button;
    RECT place;
    POINT glyph;
};

TEST_F(CSFlatButtonTest, AMagentaFirstPixelMakesEveryMagentaPixelTransparent)
{
    // The image keeps the glyph and has its transparent pixels black; the mask is set there.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, button.m_image);
    EXPECT_EQ(GetPixel(memory, 0, 0), flatButtonTestBlack);
    EXPECT_EQ(GetPixel(memory, 9, 8), flatButtonTestNavy);
    SelectObject(memory, button.m_mask);
    EXPECT_EQ(GetPixel(memory, 0, 18), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 9, 8), flatButtonTestBlack);
    SelectObject(memory, previous);
    DeleteDC(memory);
    // Drawn flat: the face shows through every magenta pixel, the glyph is as it is.
    EXPECT_EQ(ofGlyph(0, 0), button.m_faceColour);
    EXPECT_EQ(ofGlyph(18, 18), button.m_faceColour);
    EXPECT_EQ(ofGlyph(9, 2), button.m_faceColour);
    EXPECT_EQ(ofGlyph(9, 3), flatButtonTestBlack);
    EXPECT_EQ(ofGlyph(9, 8), flatButtonTestNavy);
    // No edge while the mouse is away.
    EXPECT_EQ(at(place.left, place.top), button.m_faceColour);
}

TEST_F(CSFlatButtonTest, HoveringRaisesTheButtonAndLeavingFlattensIt)
{
    driver.moveTo(middle());
    pump();
    EXPECT_TRUE(button.m_hot);
    EXPECT_EQ(at(place.left, place.top), button.m_lightColour);
    EXPECT_EQ(at(place.right - 1, place.bottom - 1), button.m_darkColour);
    driver.moveTo(POINT{1, 1});
    pump();
    EXPECT_FALSE(button.m_hot);
    EXPECT_EQ(at(place.left, place.top), button.m_faceColour);
}

TEST_F(CSFlatButtonTest, PressingSinksTheButtonAndMovesTheGlyphOnePixel)
{
    driver.moveTo(middle());
    driver.pressAt(middle());
    pump();
    EXPECT_EQ(at(place.left, place.top), button.m_darkColour);
    EXPECT_EQ(at(place.right - 1, place.bottom - 1), button.m_lightColour);
    EXPECT_EQ(ofGlyph(9, 3), button.m_faceColour);
    EXPECT_EQ(ofGlyph(10, 4), flatButtonTestBlack);
    driver.releaseAt(middle());
    pump();
    EXPECT_EQ(menuSampleHeard().commands, (std::vector<std::pair<WORD, WORD>>{{1202, BN_CLICKED}}));
}

TEST_F(CSFlatButtonTest, ADisabledButtonEmbossesItsGlyphAndNeverTurnsHot)
{
    button.EnableWindow(FALSE);
    redraw();
    // The glyph's pixels in shadow, with the highlight one pixel right and down where the shadow does not lie.
    EXPECT_EQ(ofGlyph(9, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ofGlyph(9, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ofGlyph(12, 16), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ofGlyph(9, 2), button.m_faceColour);
    button.m_hot = TRUE;
    redraw();
    EXPECT_FALSE(button.m_hot);
    EXPECT_EQ(at(place.left, place.top), button.m_faceColour);
}

TEST_F(CSFlatButtonTest, AMissingBitmapIsReportedAndTheButtonShowsItsText)
{
    HeadlessMessageSink& sink = GetHeadlessMessageSink();
    sink.clear();
    button.setBitmap(4242);
    ASSERT_EQ(sink.shown().size(), 1u);
    EXPECT_EQ(sink.shown()[0].text, u"#4242");
    EXPECT_EQ(sink.shown()[0].caption, u"Could not load bitmap");
    EXPECT_EQ(button.m_image, nullptr);
    redraw();
    // "Up" in the button text colour somewhere in its middle row of text.
    bool textShown = false;
    for (LONG y = place.top + 2; y < place.bottom - 2; ++y)
        for (LONG x = place.left + 2; x < place.right - 2; ++x)
            textShown = textShown || at(x, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_TRUE(textShown);
}

} // namespace

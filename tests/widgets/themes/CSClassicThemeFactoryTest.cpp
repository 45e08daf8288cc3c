// The classic theme objects drawn into a memory context over a DIB
// section, checked pixel by pixel.
#include "widgets/themes/CSClassicThemeFactory.h"

#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "widgets/themes/UxThemeTable.h"

#include <memory>
#include <set>

namespace {

// Lends the canvas's device context to an MFC CDC, because the theme objects take a CDC pointer
// while the pixel checks read the canvas.
class ClassicThemeTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        cdc.Attach(dc);
    }
    void TearDown() override
    {
        // A CDC that is still attached deletes its handle when destroyed. The handle came from
        // CanvasFixture, so it has to be released before the base tears down.
        cdc.Detach();
        CanvasFixture::TearDown();
    }
    // The right and bottom edges are exclusive. Comparing the resulting set for equality shows
    // both that each expected colour occurs and that no other one does.
    std::set<COLORREF> coloursIn(const RECT& rect) const
    {
        std::set<COLORREF> found;
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                found.insert(pixel(x, y));
        return found;
    }
    // Says nothing about the inside of the rectangle, so tests pair it with a colour check there.
    bool allWhiteOutside(const RECT& rect) const
    {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                if (!inside && pixel(x, y) != kWhite)
                    return false;
            }
        return true;
    }

    CDC cdc;
};

TEST_F(ClassicThemeTest, FactoryIsClassicAndTheStylesAreOff)
{
    CSThemeFactory& factory = getThemeFactory();
    EXPECT_EQ(&factory, &getThemeFactory());
    EXPECT_NE(dynamic_cast<CSClassicThemeFactory*>(&factory), nullptr);
    const std::unique_ptr<CSThemeGuideline> guideline(factory.createGuideline());
    EXPECT_EQ(guideline->getLineColour(), 0xC0C0C0u);
    EXPECT_EQ(guideline->getBackColour(), 0xFFFFFFu);

    UxThemeTable& table = getUxTheme();
    // The order matters: unload resets the attempt flag, and the isThemed call between the two
    // loadAttempted checks is what triggers the attempt.
    table.unload();
    EXPECT_FALSE(table.loadAttempted());
    EXPECT_FALSE(table.isThemed());
    EXPECT_TRUE(table.loadAttempted());
    EXPECT_EQ(table.openThemeData(nullptr, u"BUTTON"), nullptr);
    const RECT all{0, 0, kWidth, kHeight};
    EXPECT_EQ(table.drawThemeBackground(nullptr, dc, 1, 1, &all, nullptr), UxThemeTable::NothingDone);
    EXPECT_EQ(table.closeThemeData(nullptr), UxThemeTable::NothingDone);
    // The refused background call must not have painted anything either.
    EXPECT_EQ(coloursIn(all), std::set<COLORREF>{kWhite});
}

TEST_F(ClassicThemeTest, HatchedFrameMasksTheHatchIntoItsRectangle)
{
    const std::unique_ptr<CSThemeSelect> select(
        getThemeFactory().createSelect(&cdc, CSThemeFactory::DefaultColour, CSThemeFactory::DefaultColour));
    const RECT rect{10, 10, 60, 40};
    select->drawHatchedFrame(&rect);
    // White masked with the inverse of the pattern: the default back colour
    // 0x888888 leaves 0x777777, the black text colour leaves white.
    const RECT inside{12, 12, 58, 38};
    EXPECT_EQ(coloursIn(inside), (std::set<COLORREF>{kWhite, RGB(0x77, 0x77, 0x77)}));
    // This rectangle starts at 11, 11, not at the frame's 10, 10, so row 10 and column 10 are
    // required to stay white.
    EXPECT_TRUE(allWhiteOutside(RECT{11, 11, 60, 40}));
}

TEST_F(ClassicThemeTest, FillFrameIsTheHatchedFrameInTheGivenColours)
{
    const std::unique_ptr<CSThemeSelect> select(getThemeFactory().createSelect(&cdc, RGB(0, 0xFF, 0), 0));
    const RECT rect{0, 0, 40, 40};
    select->fillFrame(&rect);
    // Green inverted is 0xFF00FF, and white masked with it gives magenta. The second colour is 0,
    // whose inverse leaves white unchanged.
    EXPECT_EQ(coloursIn(RECT{2, 2, 38, 38}), (std::set<COLORREF>{kWhite, RGB(0xFF, 0, 0xFF)}));
}

TEST_F(ClassicThemeTest, HatchedBandFillsOnlyTheFourStrips)
{
    const std::unique_ptr<CSThemeSelect> select(
        getThemeFactory().createSelect(&cdc, CSThemeFactory::DefaultColour, CSThemeFactory::DefaultColour));
    const RECT outer{10, 10, 90, 70};
    const RECT inner{20, 20, 80, 60};
    select->fillBand(&outer, &inner);
    // With both colours left at their defaults, the band is made of the system's window and
    // highlight colours.
    const std::set<COLORREF> band{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT)};
    EXPECT_EQ(coloursIn(RECT{10, 10, 90, 20}), band);
    EXPECT_EQ(coloursIn(RECT{10, 60, 90, 70}), band);
    // The side strips run only from 20 to 60, since the top and bottom strips already cover the
    // corners.
    EXPECT_EQ(coloursIn(RECT{10, 20, 20, 60}), band);
    EXPECT_EQ(coloursIn(RECT{80, 20, 90, 60}), band);
    EXPECT_EQ(coloursIn(inner), std::set<COLORREF>{kWhite});
    EXPECT_TRUE(allWhiteOutside(outer));
}

TEST_F(ClassicThemeTest, OutlineIsOnePixelOutsideAndHighlightFills)
{
    const std::unique_ptr<CSThemeSelect> select(
        getThemeFactory().createSelect(&cdc, CSThemeFactory::DefaultColour, CSThemeFactory::DefaultColour));
    const RECT rect{20, 20, 50, 40};
    select->drawOutline(&rect, 0);
    EXPECT_EQ(pixel(19, 19), kBlack);
    // Right and bottom are exclusive, so 50 is already the first column outside the rectangle. The
    // line therefore lies within 19, 19 to 51, 41.
    EXPECT_EQ(pixel(50, 39), kBlack);
    EXPECT_EQ(pixel(35, 19), kBlack);
    EXPECT_EQ(coloursIn(rect), std::set<COLORREF>{kWhite});
    EXPECT_TRUE(allWhiteOutside(RECT{19, 19, 51, 41}));

    // The classic versions of these three leave the interior as it was. They have to be checked
    // before fillHighlight, which colours all of it.
    select->drawOverlay(&rect);
    select->drawButtonOverlay(&rect);
    select->drawOverlayAt(&rect, 3);
    EXPECT_EQ(coloursIn(rect), std::set<COLORREF>{kWhite});

    select->fillHighlight(&rect);
    EXPECT_EQ(coloursIn(rect), std::set<COLORREF>{GetSysColor(COLOR_HIGHLIGHT)});
}

TEST_F(ClassicThemeTest, DottedOutlineLeavesGaps)
{
    const std::unique_ptr<CSThemeSelect> select(
        getThemeFactory().createSelect(&cdc, CSThemeFactory::DefaultColour, CSThemeFactory::DefaultColour));
    const RECT rect{20, 20, 80, 40};
    select->drawOutline(&rect, 1);
    // Only the top row, y = 19, is read. Style 1 must leave both colours on it, unlike the solid
    // line of style 0.
    EXPECT_EQ(coloursIn(RECT{19, 19, 81, 20}), (std::set<COLORREF>{kWhite, kBlack}));
}

// Inverting twice restores a pixel, so the old highlight is removed by inverting it again. The
// caller has to pass the rectangle that was drawn last; any other would leave inverted remains.
TEST_F(ClassicThemeTest, RulerHighlightMovesByInversion)
{
    const RECT none{0, 0, 0, 0};
    const RECT first{10, 10, 50, 30};
    const RECT second{30, 10, 70, 30};
    const COLORREF inverted = RGB(0, 0, 0);
    // An empty old rectangle means there is nothing to remove yet.
    CSClassicRulerHilite::moveHighlightIn(dc, &first, &none);
    EXPECT_EQ(coloursIn(first), std::set<COLORREF>{inverted});
    EXPECT_TRUE(allWhiteOutside(first));
    // The same rectangle as new and old changes nothing.
    CSClassicRulerHilite::moveHighlightIn(dc, &first, &first);
    EXPECT_EQ(coloursIn(first), std::set<COLORREF>{inverted});
    // The rectangles overlap from x = 30 to 50. That part must stay inverted, while 10 to 30
    // returns to white and 50 to 70 is newly inverted.
    CSClassicRulerHilite::moveHighlightIn(dc, &second, &first);
    EXPECT_EQ(coloursIn(second), std::set<COLORREF>{inverted});
    EXPECT_TRUE(allWhiteOutside(second));
    // An empty new rectangle only removes the old highlight, which leaves the whole canvas white.
    CSClassicRulerHilite::moveHighlightIn(dc, &none, &second);
    EXPECT_EQ(coloursIn(RECT{0, 0, kWidth, kHeight}), std::set<COLORREF>{kWhite});
}

} // namespace

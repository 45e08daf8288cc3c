/*
 * Checks how DrawTextW measures, aligns and underlines text, and what SystemParametersInfoW
 * reports for the menu and caption fonts. The fixture gets the menu font from those same metrics
 * and keeps it selected for the whole test. Expected widths come from measuring plain strings with
 * that font, and expected positions from scanning the canvas for pixels that aren't white, so few
 * numbers are tied to the font.
 */
#include "platform/gdi/SystemParameters.h"
#include "platform/gdi/TextDrawing.h"
#include "tests/platform/gdi/GdiTestSupport.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Text drawn in the menu font, black on the white canvas.
class DrawTextTest : public CanvasFixture {
protected:
    // The base must run first, as it provides the context that the font is selected into.
    void SetUp() override
    {
        CanvasFixture::SetUp();
        NONCLIENTMETRICSW metrics;
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
        font = CreateFontIndirectW(&metrics.lfMenuFont);
        previous = SelectObject(dc, font);
        SetTextColor(dc, kBlack);
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override
    {
        // The font is put back before it is deleted, and the base comes last because this step
        // still needs the context.
        SelectObject(dc, previous);
        DeleteObject(font);
        CanvasFixture::TearDown();
    }
    // An ampersand counts here as an ordinary character, so callers pass the text as it should
    // appear, such as "Save" for "&Save".
    SIZE extent(std::u16string_view text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &size);
        return size;
    }
    // The leftmost and rightmost columns with ink in the rows given; (-1, -1) for none.
    std::pair<int, int> inkColumns(int top, int bottom) const
    {
        // -1 means no ink yet. The first inked pixel replaces it in left, since std::min alone
        // would keep -1.
        int left = -1;
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixel(x, y) != kWhite) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }

    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(DrawTextTest, MeasuringLeavesTheAmpersandOutUnlessToldNotTo)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT rect{10, 20, 10, 20};
    // The return value is the text height. DT_CALCRECT keeps the left and top corner and moves
    // right and bottom to fit the text.
    EXPECT_EQ(DrawTextW(dc, u"&Save", -1, &rect, DT_CALCRECT | DT_SINGLELINE), metrics.tmHeight);
    EXPECT_EQ(rect, (RECT{10, 20, 10 + extent(u"Save").cx, 20 + metrics.tmHeight}));
    rect = RECT{};
    DrawTextW(dc, u"&Save", -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(rect.right, extent(u"&Save").cx);
    // "&&" is one ampersand.
    rect = RECT{};
    DrawTextW(dc, u"R&&D", -1, &rect, DT_CALCRECT);
    EXPECT_EQ(rect.right, extent(u"R&D").cx);
    EXPECT_EQ(DrawTextW(nullptr, u"x", -1, &rect, 0), 0);
}

TEST_F(DrawTextTest, ALineIsAlignedLeftOrRightAndTheMnemonicUnderlined)
{
    RECT all{0, 0, kWidth, kHeight};
    DrawTextW(dc, u"Ctrl+S", -1, &all, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const auto [left, right] = inkColumns(0, kHeight);
    // A glyph's ink doesn't quite fill its measured width, so both ends are given a few columns of
    // slack.
    EXPECT_GT(left, kWidth - extent(u"Ctrl+S").cx - 2);
    EXPECT_GE(right, kWidth - 3);
    // Centred down the rectangle: nothing in the top third.
    EXPECT_EQ(inkColumns(0, kHeight / 3).first, -1);

    RECT clear{0, 0, kWidth, kHeight};
    // Without this the "Ctrl+S" ink would still be there for the second scan.
    FillRect(dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextW(dc, u"&Hill", -1, &all, DT_LEFT | DT_SINGLELINE);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The underline runs under the H alone, one pixel below the baseline (no letter comes down that far).
    const int underline = metrics.tmAscent + 1;
    const auto [lineLeft, lineRight] = inkColumns(underline, underline + 1);
    EXPECT_EQ(lineLeft, 0);
    // Ending before the width of "H" shows that the line stops at the mnemonic, and passing column
    // 2 that it is more than a dot.
    EXPECT_LT(lineRight, extent(u"H").cx);
    EXPECT_GT(lineRight, 2);
}

TEST(SystemParametersTest, TheMenuFontIsTheDialogFaceAtItsSizeOnTheDisplay)
{
    NONCLIENTMETRICSW metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // A negative lfHeight asks for a character height, not a cell height.
    EXPECT_EQ(metrics.lfMenuFont.lfHeight, -11);
    EXPECT_EQ(std::u16string(metrics.lfMenuFont.lfFaceName), u"Liberation Sans");
    EXPECT_EQ(metrics.iMenuHeight, 19);
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, 700);
    NONCLIENTMETRICSW wrong;
    // A cbSize that doesn't match the structure must make the call fail.
    wrong.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof wrong, &wrong, 0));
    EXPECT_FALSE(SystemParametersInfoW(0x0030, sizeof metrics, &metrics, 0));
}

} // namespace

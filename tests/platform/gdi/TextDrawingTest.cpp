/*
 * Draws text on the canvas of the base fixture and compares the pixels that changed with what the
 * measuring calls reported. Each test selects a font, measures, draws and then scans for pixels
 * that are not white. The checks are mostly bounds with a little slack, since exact glyph shapes
 * depend on the rasteriser; the exact comparison is between two ways of drawing the same text.
 * Tests that draw more than once wipe the canvas to white in between, as old ink would widen the
 * measured box.
 */
#include "platform/gdi/FontFaces.h"
#include "tests/platform/gdi/GdiTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace {

// A negative height asks for a character height in pixels. The escapement is in tenths of a
// degree, so 900 turns the text by 90 degrees, and the orientation is kept equal to it.
LOGFONTW sans(LONG height, LONG escapement = 0)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    const char16_t face[] = u"Liberation Sans";
    // The range runs to the end of the array and so includes the terminator.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

class TextDrawingTest : public CanvasFixture {
protected:
    // Drops the font of an earlier call first, so a test may select several in turn and previous
    // holds the object the context had before any of them.
    void select(const LOGFONTW& description)
    {
        release();
        font = CreateFontIndirectW(&description);
        previous = SelectObject(dc, font);
    }
    // Puts the old object back before deleting the font, so the font is not in use when it goes.
    // Clearing both handles makes a second call do nothing.
    void release()
    {
        if (previous)
            SelectObject(dc, previous);
        if (font)
            DeleteObject(font);
        font = nullptr;
        previous = nullptr;
    }
    void TearDown() override
    {
        // Has to come before the base class teardown, because it still uses the context.
        release();
        CanvasFixture::TearDown();
    }
    // The smallest box around pixels that are not white, or an empty one.
    RECT inked(RECT within = {0, 0, kWidth, kHeight}) const
    {
        // Starts inside out, so the first inked pixel sets all four edges. Right and bottom are
        // exclusive: a lone pixel at (3,4) gives {3, 4, 4, 5}.
        RECT box{kWidth, kHeight, 0, 0};
        for (int32_t y = within.top; y < within.bottom; ++y)
            for (int32_t x = within.left; x < within.right; ++x)
                if (pixel(x, y) != kWhite) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        // Without ink the box is still inside out, with right at 0, and an all-zero rectangle is
        // returned instead.
        return box.right > box.left ? box : RECT{};
    }
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(TextDrawingTest, TextLinesAndBoxesLandWhereTheyWereMeasured)
{
    select(sans(-16));
    // No background is painted behind the glyphs, so the ink found later belongs to the letters.
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text = u"Sales 2024";
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ASSERT_TRUE(TextOutW(dc, 10, 10, text.data(), static_cast<int32_t>(text.size())));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 220));
    RECT box{120, 20, 180, 60};
    FillRect(dc, &box, blue);
    DeleteObject(blue);
    MoveToEx(dc, 10, 80, nullptr);
    LineTo(dc, 190, 80);
    ASSERT_TRUE(WriteDCToPng(dc, artifactPath("gdi-text-lines-boxes.png").c_str()));

    // The searched area ends at x 110 and y 70, which leaves out the blue box starting at x 120
    // and the line at y 80.
    RECT ink = inked({0, 0, 110, 70});
    ASSERT_LT(ink.left, ink.right) << "the text left no pixels";
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + size.cx);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + metrics.tmHeight);
    // Capitals reach from the ascent line down to the baseline.
    EXPECT_LE(ink.top, 10 + metrics.tmInternalLeading + 2);
    EXPECT_GE(ink.bottom, 10 + metrics.tmAscent - 1);
    // The upper bounds alone would also accept text drawn far too small. With a measured width of
    // 80, the ink has to be wider than 60.
    EXPECT_GT(ink.right - ink.left, size.cx * 3 / 4);
    EXPECT_EQ(pixel(150, 40), RGB(0, 0, 220));
    EXPECT_EQ(pixel(100, 80), kBlack);
    EXPECT_EQ(std::filesystem::exists(artifactPath("gdi-text-lines-boxes.png")), true);
}

TEST_F(TextDrawingTest, AlignmentPlacesTheReferencePoint)
{
    select(sans(-20));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text = u"Total";
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // Each cell is derived from the measured extent and font metrics. The centred case has a pixel
    // of slack on both sides because halving drops a remainder: a width of 41 gives 20, and so a
    // cell from 79 to 121.
    struct Case {
        UINT align;
        RECT cell; // where the text cell lies around the point (100, 50)
    } cases[] = {
        {TA_LEFT | TA_TOP, {100, 50, 100 + size.cx, 50 + metrics.tmHeight}},
        {TA_RIGHT | TA_TOP, {100 - size.cx, 50, 100, 50 + metrics.tmHeight}},
        {TA_LEFT | TA_BASELINE, {100, 50 - metrics.tmAscent, 100 + size.cx, 50 + metrics.tmDescent}},
        {TA_CENTER | TA_BOTTOM, {100 - size.cx / 2 - 1, 50 - metrics.tmHeight, 100 + size.cx / 2 + 1, 50}},
    };
    for (const Case& c : cases) {
        // Wiped for each case, or ink from the previous alignment would be measured too.
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        SetTextAlign(dc, c.align);
        TextOutW(dc, 100, 50, text.data(), static_cast<int32_t>(text.size()));
        RECT ink = inked();
        ASSERT_LT(ink.left, ink.right) << c.align;
        EXPECT_GE(ink.left, c.cell.left) << c.align;
        EXPECT_LE(ink.right, c.cell.right) << c.align;
        EXPECT_GE(ink.top, c.cell.top) << c.align;
        EXPECT_LE(ink.bottom, c.cell.bottom) << c.align;
    }
}

TEST_F(TextDrawingTest, UpdatingTheCurrentPositionMovesItByTheExtent)
{
    select(sans(-14));
    // Text now starts at the current position and moves it on by its width. With a width of 23 the
    // position goes from (5,5) to (28,5), with y unchanged.
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 5, 5, nullptr);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"Net", 3, &size);
    TextOutW(dc, 999, 999, u"Net", 3); // the coordinates are ignored
    POINT position{};
    GetCurrentPositionEx(dc, &position);
    EXPECT_EQ(position, (POINT{5 + size.cx, 5}));
    EXPECT_LT(inked().right, 5 + size.cx + 1);
}

TEST_F(TextDrawingTest, OpaqueBackgroundsAndClippingRectangles)
{
    select(sans(-16));
    SetBkColor(dc, RGB(255, 255, 0));
    RECT rect{20, 20, 60, 50};
    // Ten wide letters are far longer than the 40 pixel rectangle, so the clipping is put to use.
    // The opaque flag fills the whole rectangle, as its first and last pixels show below.
    ASSERT_TRUE(ExtTextOutW(dc, 22, 22, ETO_OPAQUE | ETO_CLIPPED, &rect, u"WWWWWWWWWW", 10, nullptr));
    EXPECT_EQ(pixel(20, 20), RGB(255, 255, 0));
    EXPECT_EQ(pixel(59, 49), RGB(255, 255, 0));
    EXPECT_EQ(pixel(60, 30), kWhite); // clipped at the rectangle although the text runs on
    // A right edge of 0 is the empty result of inked: nothing was painted from x 60 onwards.
    EXPECT_EQ(inked({60, 0, kWidth, kHeight}).right, 0);
    // Opaque mode alone fills the text cell.
    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, 100, 10, u"i", 1);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    EXPECT_EQ(pixel(100, 10), RGB(255, 255, 0));
    // The cell covers tmHeight rows starting at y 10, so this is its last row and the next one
    // must still be white.
    EXPECT_EQ(pixel(100, 10 + metrics.tmHeight - 1), RGB(255, 255, 0));
    EXPECT_EQ(pixel(100, 10 + metrics.tmHeight), kWhite);
}

TEST_F(TextDrawingTest, DistancesGivenForEachCharacterPlaceThem)
{
    select(sans(-16));
    SetBkMode(dc, TRANSPARENT);
    // Each distance replaces the natural width of its letter, which puts the three origins at x
    // 10, 50 and 90.
    INT spaced[] = {40, 40, 40};
    ExtTextOutW(dc, 10, 10, 0, nullptr, u"III", 3, spaced);
    // Each capital I is a thin bar; three bars 40 pixels apart.
    int bars = 0;
    bool inBar = false;
    // Walks along one row that crosses the capitals and counts the changes from white to ink, so a
    // bar several pixels wide counts once.
    for (int32_t x = 0; x < kWidth; ++x) {
        bool ink = pixel(x, 18) != kWhite;
        if (ink && !inBar)
            ++bars;
        inBar = ink;
    }
    EXPECT_EQ(bars, 3);
    // The second letter starts at x 50, and two pixels further on allow for the blank space at its
    // left side.
    EXPECT_NE(pixel(10 + 40 + 2, 18), kWhite);
}

TEST_F(TextDrawingTest, EscapementTurnsTheBaseline)
{
    select(sans(-16, 900));
    SetBkMode(dc, TRANSPARENT);
    SIZE size{};
    // The extent is measured along the text, so width and height change places in the checks
    // below: the ink must be nearly size.cx tall and at most size.cy wide.
    GetTextExtentPoint32W(dc, u"Quarter", 7, &size);
    TextOutW(dc, 50, 90, u"Quarter", 7);
    RECT ink = inked();
    ASSERT_LT(ink.left, ink.right);
    // Upwards from the reference point, the cell to its right.
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.bottom, 90 + 1);
    EXPECT_GT(ink.bottom - ink.top, size.cx * 3 / 4);
    EXPECT_LT(ink.right - ink.left, size.cy + 1);
}

TEST_F(TextDrawingTest, GlyphRunsDrawLikeTheTextTheyCameFrom)
{
    select(sans(-18));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text = u"Budget";
    TextOutW(dc, 10, 10, text.data(), static_cast<int32_t>(text.size()));
    // Keeps a copy of the pixels, since the canvas is wiped and drawn again below.
    std::vector<uint32_t> direct(bits, bits + kWidth * kHeight);

    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    std::vector<WORD> indices(text.size());
    ASSERT_EQ(GetGlyphIndicesW(dc, text.data(), static_cast<int32_t>(text.size()), indices.data(), 0), text.size());
    // Glyph indices come back as 16-bit values and are widened to the 32 bits that DrawGlyphRun
    // takes.
    std::vector<uint32_t> glyphs(indices.begin(), indices.end());
    // The natural width of each character serves as its advance, so the run should place its
    // glyphs just as TextOutW did.
    std::vector<int32_t> advances;
    for (char16_t c : text) {
        INT width = 0;
        GetCharWidth32W(dc, c, c, &width);
        advances.push_back(width);
    }
    ASSERT_TRUE(DrawGlyphRun(dc, 10, 10, 0, nullptr, glyphs.data(), advances.data(), nullptr,
                             static_cast<int32_t>(glyphs.size())));
    int differing = 0;
    // The top byte of each pixel is masked off, so the comparison covers the colour alone.
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        differing += (direct[static_cast<size_t>(i)] & 0x00FFFFFF) != (bits[i] & 0x00FFFFFF);
    EXPECT_EQ(differing, 0);

    // An offset moves one glyph and not the ones after it.
    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    std::vector<GdiGlyphOffset> offsets(glyphs.size(), GdiGlyphOffset{0, 0});
    // A positive vertical offset raises the glyph. The run itself is drawn at y 40 to leave room
    // above it.
    offsets[0] = {0, 30};
    DrawGlyphRun(dc, 10, 40, 0, nullptr, glyphs.data(), advances.data(), offsets.data(),
                 static_cast<int32_t>(glyphs.size()));
    // The canvas is split where the first glyph's advance ends, so the raised letter and the
    // remaining ones are measured separately.
    RECT first = inked({0, 0, 10 + advances[0], kHeight});
    RECT rest = inked({10 + advances[0], 0, kWidth, kHeight});
    EXPECT_LT(first.bottom, rest.top + 10); // raised by 30 pixels
}

TEST_F(TextDrawingTest, GlyphRunsOfAFallbackFaceDrawWithThatFace)
{
    select(sans(-24));
    SetBkMode(dc, TRANSPARENT);
    const char16_t arabic[] = u"\u0628";
    const GdiFontFace* fallback = GetGdiFallbackFace(dc, arabic, 1);
    ASSERT_NE(fallback, nullptr);
    // Glyph indices are valid within one face, so the index is looked up in the fallback face and
    // that face is passed along when drawing. FreeType returns 0 for a character the face lacks.
    uint32_t glyph = FT_Get_Char_Index(fallback->face, 0x0628);
    ASSERT_NE(glyph, 0u);
    int32_t advance = 20;
    ASSERT_TRUE(DrawGlyphRun(dc, 50, 20, 0, nullptr, &glyph, &advance, nullptr, 1, fallback));
    RECT ink = inked();
    ASSERT_LT(ink.left, ink.right);
    // The bounds are loose around the start at x 50 and the advance of 20, since the shape may
    // reach past its advance.
    EXPECT_GE(ink.left, 45);
    EXPECT_LE(ink.right, 80);
    // The context's own font is selected again afterwards.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(font));
}

} // namespace

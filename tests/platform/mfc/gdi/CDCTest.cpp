/*
 * Checks the CDC and CGdiObject wrappers for who owns a handle, what selecting gives back, and how
 * drawing, units, saved states and metafiles behave. The fixture sets the display to 96 dots an
 * inch and selects a white 64 by 32 canvas into a memory context. Drawing tests read their pixels
 * back from that canvas, while unit tests work on the display context. Raw handles are compared
 * wherever a wrapper may be temporary or already gone.
 */
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/gdi/CMetaFileDC.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CDCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected font heights and unit conversions below all rest on these 96 dots an inch.
        SetDisplayGeometry(1920, 1080, 96);
        ASSERT_TRUE(display.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr));
        ASSERT_TRUE(memory.CreateCompatibleDC(&display));
        ASSERT_TRUE(canvas.CreateCompatibleBitmap(&display, 64, 32));
        // The stock bitmap's wrapper is temporary: keep its handle.
        previousBitmap = memory.SelectObject(&canvas)->m_hObject;
        // Pixels that a test leaves alone therefore read as RGB(255, 255, 255).
        memory.PatBlt(0, 0, 64, 32, WHITENESS);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, canvas before memory, so the canvas must be out
        // of the context by then.
        memory.SelectObject(previousBitmap);
        CGdiObject::DeleteTempMap();
        CDC::DeleteTempMap();
    }
    CDC display;
    CDC memory;
    CBitmap canvas;
    HGDIOBJ previousBitmap = nullptr;
};

TEST_F(CDCTest, WrappersDeleteTheirHandlesUnlessDetached)
{
    HPEN kept = nullptr;
    HPEN deleted = nullptr;
    {
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        CPen other(PS_DOT, 1, RGB(4, 5, 6));
        // The conversion only lends the handle, so `other` still deletes it at the end of the
        // scope; Detach takes the handle away from `pen` for good.
        deleted = other;
        kept = static_cast<HPEN>(pen.Detach());
        EXPECT_EQ(pen.m_hObject, nullptr);
    }
    EXPECT_TRUE(IsGdiObject(kept));
    EXPECT_FALSE(IsGdiObject(deleted));
    LOGPEN logPen{};
    EXPECT_EQ(GetObjectW(kept, sizeof logPen, &logPen), static_cast<int32_t>(sizeof logPen));
    EXPECT_EQ(logPen.lopnColor, RGB(1, 2, 3));
    DeleteObject(kept);
    CBrush brush;
    // A failed create leaves the object empty, so the next create on the same object can succeed.
    EXPECT_FALSE(brush.CreateHatchBrush(99, 0));
    EXPECT_EQ(brush.m_hObject, nullptr);
    EXPECT_TRUE(brush.CreateSolidBrush(RGB(7, 8, 9)));
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(7, 8, 9))); // holds one already
}

TEST_F(CDCTest, FromHandleFindsTheOwnerOrMakesATemporaryWrapperOfTheRightKind)
{
    CFont font;
    LOGFONTW logFont{};
    logFont.lfHeight = -12;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    EXPECT_EQ(CFont::FromHandle(font), &font);
    HBRUSH loose = CreateSolidBrush(RGB(0, 0, 1));
    // Called on the base class, so the wrapper's class has to come from the kind of the handle
    // itself.
    CGdiObject* wrapper = CGdiObject::FromHandle(loose);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->IsKindOf(RUNTIME_CLASS(CBrush)));
    // Until the temporary map is cleared, the same handle gives the same wrapper.
    EXPECT_EQ(CGdiObject::FromHandle(loose), wrapper);
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(IsGdiObject(loose)); // temporary wrappers never delete
    DeleteObject(loose);
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    CDC* temporary = CDC::FromHandle(memory.m_hDC);
    EXPECT_EQ(temporary, &memory);
}

TEST_F(CDCTest, SelectingGivesBackThePreviousObjects)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* previous = memory.SelectObject(&red);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(memory.GetCurrentPen(), &red);
    memory.MoveTo(0, 5);
    memory.LineTo(10, 5);
    EXPECT_EQ(memory.GetPixel(5, 5), RGB(255, 0, 0));
    // Also takes the red pen out of the context before its destructor deletes it.
    CGdiObject* replaced = memory.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(replaced, &red);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 10, 10);
    // Selecting a region returns the kind of the clip area, not a previous object.
    EXPECT_EQ(memory.SelectObject(&clip), SIMPLEREGION);
    RECT box{};
    memory.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
}

// A restored state can hold a font its owner deleted in the meantime; the
// next selection still gives it back as a font.
TEST_F(CDCTest, AFontDeletedWhileASavedStateHeldItComesBackAsAFont)
{
    auto first = std::make_unique<CFont>();
    ASSERT_TRUE(first->CreatePointFont(100, u"Liberation Sans", &memory));
    const HGDIOBJ firstHandle = first->m_hObject;
    ASSERT_NE(memory.SelectObject(first.get()), nullptr);
    // From here the saved state refers to the first font, although `second` is about to replace it
    // in the context.
    const int saved = memory.SaveDC();
    ASSERT_NE(saved, 0);
    CFont second;
    ASSERT_TRUE(second.CreatePointFont(120, u"Liberation Sans", &memory));
    ASSERT_NE(memory.SelectObject(&second), nullptr);
    // Deletes the first font while only the saved state holds it; RestoreDC then makes that handle
    // current again.
    first.reset();
    ASSERT_TRUE(memory.RestoreDC(saved));
    CFont third;
    ASSERT_TRUE(third.CreatePointFont(140, u"Liberation Sans", &memory));
    CFont* previous = memory.SelectObject(&third);
    ASSERT_NE(previous, nullptr);
    // The CFont object is gone, so only the handle value noted earlier can be compared.
    EXPECT_EQ(previous->m_hObject, firstHandle);
    EXPECT_TRUE(previous->IsKindOf(RUNTIME_CLASS(CFont)));
    memory.SelectStockObject(SYSTEM_FONT);
}

TEST_F(CDCTest, SolidAndThreeDimensionalRectangles)
{
    memory.FillSolidRect(2, 2, 10, 10, RGB(0, 0, 255));
    // The arguments are position and size: 2 + 10 = 12 is the first pixel outside, so 11 is the
    // last one filled.
    EXPECT_EQ(memory.GetPixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(memory.GetPixel(11, 11), RGB(0, 0, 255));
    EXPECT_EQ(memory.GetPixel(12, 12), RGB(255, 255, 255));
    memory.Draw3dRect(20, 2, 10, 10, RGB(255, 255, 255), RGB(0, 0, 0));
    memory.Draw3dRect(40, 2, 10, 10, RGB(0, 255, 0), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(40, 2), RGB(0, 255, 0));  // top-left corner
    EXPECT_EQ(memory.GetPixel(40, 10), RGB(0, 255, 0)); // left edge
    // The last column is 40 + 10 - 1 = 49. The top right corner belongs to the second colour, not
    // to the top edge.
    EXPECT_EQ(memory.GetPixel(49, 2), RGB(255, 0, 0));  // right edge
    EXPECT_EQ(memory.GetPixel(45, 11), RGB(255, 0, 0)); // bottom edge
    EXPECT_EQ(memory.GetPixel(45, 6), RGB(255, 255, 255));
}

TEST_F(CDCTest, PointFontsAreTenthsOfAPointInTheContextsUnits)
{
    struct Case {
        int mapMode;
        // 120 tenths are 12 points, a sixth of an inch: 96 / 6 = 16 pixels, 1440 / 6 = 240 twips,
        // and 254 / 6 = 42.3, rounded to 42 tenths of a millimetre. A negative height asks for the
        // character height without internal leading.
        LONG height;
    } cases[] = {{MM_TEXT, -16}, {MM_TWIPS, -240}, {MM_LOMETRIC, -42}};
    for (const Case& c : cases) {
        display.SetMapMode(c.mapMode);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(120, u"Liberation Sans", &display));
        LOGFONTW logFont{};
        font.GetLogFont(&logFont);
        EXPECT_EQ(logFont.lfHeight, c.height) << c.mapMode;
        EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Liberation Sans");
    }
    CFont onScreen;
    // With no context given the screen's resolution applies: 9 points are an eighth of an inch, 96
    // / 8 = 12 pixels.
    ASSERT_TRUE(onScreen.CreatePointFont(90, u"Liberation Serif"));
    LOGFONTW logFont{};
    onScreen.GetLogFont(&logFont);
    EXPECT_EQ(logFont.lfHeight, -12);
}

TEST_F(CDCTest, StateGoesToBothHandlesAndMeasuringToTheAttributeHandle)
{
    CDC split;
    // The two handles differ here: drawing goes to the memory context and queries go to the
    // information context.
    split.SetOutputDC(memory.m_hDC);
    HDC attribute = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    split.SetAttribDC(attribute);
    EXPECT_EQ(split.SetMapMode(MM_TWIPS), MM_TEXT);
    EXPECT_EQ(GetMapMode(memory.m_hDC), MM_TWIPS);
    EXPECT_EQ(GetMapMode(attribute), MM_TWIPS);
    // 1440 twips are one inch, so 96 pixels. The y axis points up in MM_TWIPS, which turns -1440
    // into +96.
    POINT point{1440, -1440};
    split.LPtoDP(&point);
    EXPECT_EQ(point, (POINT{96, 96}));
    SIZE size{96, 96};
    split.DPtoLP(&size);
    EXPECT_EQ(size, (SIZE{1440, 1440})); // sizes keep their sign
    EXPECT_EQ(split.SaveDC(), -1);        // two states: only the latest can come back
    split.SetMapMode(MM_TEXT);
    EXPECT_TRUE(split.RestoreDC(-1));
    EXPECT_EQ(GetMapMode(memory.m_hDC), MM_TWIPS);
    split.SetMapMode(MM_TEXT);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, u"Liberation Sans", &split));
    split.SelectObject(&font);
    SIZE measured = split.GetTextExtent(u"Measure", 7);
    SIZE direct{};
    GetTextExtentPoint32W(attribute, u"Measure", 7, &direct);
    EXPECT_EQ(measured, direct);
    split.SelectStockObject(SYSTEM_FONT);
    // Both handles are let go of undeleted, as `memory` still owns the first and the second is
    // deleted by hand below.
    split.ReleaseOutputDC();
    split.ReleaseAttribDC();
    DeleteDC(attribute);
}

TEST_F(CDCTest, HimetricSizesFollowTheResolutionOrTheFixedMode)
{
    // 96 pixels are one inch, or 2540 hundredths of a millimetre; 48 pixels give half of that.
    SIZE size{96, 48};
    display.DPtoHIMETRIC(&size);
    EXPECT_EQ(size, (SIZE{2540, 1270}));
    display.HIMETRICtoDP(&size);
    EXPECT_EQ(size, (SIZE{96, 48}));
    display.SetMapMode(MM_LOMETRIC);
    // In MM_LOMETRIC 254 units are one inch. The result must follow that mode, and the mode must
    // still be set afterwards.
    SIZE logical{254, 254};
    display.LPtoHIMETRIC(&logical);
    EXPECT_EQ(logical, (SIZE{2540, 2540}));
    EXPECT_EQ(display.GetMapMode(), MM_LOMETRIC);
}

TEST_F(CDCTest, MetafileContextsRecordWhatTheyDraw)
{
    CMetaFileDC recorder;
    // The frame is in hundredths of a millimetre and covers the same 64 by 32 pixels as the
    // playback target, so the picture plays at its own size and the square still ends at pixel 7.
    RECT frame{0, 0, 64 * 2540 / 96, 32 * 2540 / 96};
    ASSERT_TRUE(recorder.CreateEnhanced(&display, nullptr, &frame, nullptr));
    recorder.FillSolidRect(0, 0, 8, 8, RGB(10, 20, 30));
    TEXTMETRICW metrics{};
    EXPECT_TRUE(recorder.GetTextMetrics(&metrics)); // measured like the reference
    HENHMETAFILE picture = recorder.CloseEnhanced();
    ASSERT_NE(picture, nullptr);
    // Closing ends the recording context; the picture it returns belongs to the caller.
    EXPECT_EQ(recorder.m_hDC, nullptr);
    RECT target{0, 0, 64, 32};
    EXPECT_TRUE(memory.PlayMetaFile(picture, &target));
    EXPECT_EQ(memory.GetPixel(7, 7), RGB(10, 20, 30));
    EXPECT_EQ(memory.GetPixel(8, 8), RGB(255, 255, 255));
    DeleteEnhMetaFile(picture);
}

TEST_F(CDCTest, ContextsAreDeletedWithTheirObjects)
{
    HDC handle = nullptr;
    {
        CDC scratch;
        ASSERT_TRUE(scratch.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr));
        handle = scratch;
        EXPECT_EQ(scratch.GetDeviceCaps(LOGPIXELSX), 96);
    }
    // A deleted handle answers 0, while the living context gave 96.
    EXPECT_EQ(GetDeviceCaps(handle, LOGPIXELSX), 0);
    CDC kept;
    kept.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    HDC detached = kept.Detach();
    // Detach clears the attribute handle too, so nothing is left for the DeleteDC call on the
    // object, which returns false.
    EXPECT_EQ(kept.m_hAttribDC, nullptr);
    EXPECT_TRUE(DeleteDC(detached));
    EXPECT_FALSE(kept.DeleteDC());
}

} // namespace

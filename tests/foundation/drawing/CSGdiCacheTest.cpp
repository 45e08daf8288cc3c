/*
 * Checks that a cache of pens, brushes, a font and bitmaps hands out shared objects, makes them
 * again after they are deleted, and gives them the current system colours. Pens, brushes and the
 * font are made on request and dropped together, by releaseObjects or by the registered shutdown
 * step. Bitmaps are counted instead: each successful getBitmap has to be matched by one
 * releaseBitmap. The bitmap tests draw on a small picture built in memory and registered under a
 * module of their own, so they depend on no real resource file. Most tests use a cache of their
 * own; the shutdown test has to use the shared instance.
 */
#include "foundation/drawing/CSGdiCache.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct PenCase {
    // A pointer to a member function, so one test body can call each getter on its own cache
    // through (cache.*c.getter)().
    CPen& (CSGdiCache::*getter)();
    UINT style;
    int systemColour;
};

class GdiCachePenTest : public ::testing::TestWithParam<PenCase> {};

// The two window text pens share a colour and differ only in style, so a getter returning the
// wrong one of them is caught by the style check alone.
INSTANTIATE_TEST_SUITE_P(
    Pens, GdiCachePenTest,
    ::testing::Values(PenCase{&CSGdiCache::get3DFacePen, PS_SOLID, COLOR_3DFACE},
                      PenCase{&CSGdiCache::getHighlightPen, PS_SOLID, COLOR_BTNHIGHLIGHT},
                      PenCase{&CSGdiCache::getShadowPen, PS_SOLID, COLOR_BTNSHADOW},
                      PenCase{&CSGdiCache::getButtonTextPen, PS_SOLID, COLOR_BTNTEXT},
                      PenCase{&CSGdiCache::getWindowFramePen, PS_SOLID, COLOR_WINDOWFRAME},
                      PenCase{&CSGdiCache::getWindowTextPen, PS_SOLID, COLOR_WINDOWTEXT},
                      PenCase{&CSGdiCache::getDottedWindowTextPen, PS_DOT, COLOR_WINDOWTEXT}));

TEST_P(GdiCachePenTest, EachPenIsOnePixelOfItsSystemColourAndShared)
{
    const PenCase& c = GetParam();
    CSGdiCache cache;
    CPen& pen = (cache.*c.getter)();
    LOGPEN logPen{};
    ASSERT_GT(pen.GetLogPen(&logPen), 0);
    EXPECT_EQ(logPen.lopnStyle, c.style);
    EXPECT_EQ(logPen.lopnWidth.x, 1);
    EXPECT_EQ(logPen.lopnColor, GetSysColor(c.systemColour));
    HGDIOBJ handle = pen.GetSafeHandle();
    // A second request must give the same CPen object, and the next line the same handle, so a
    // cache that quietly rebuilt the pen inside the same object would still fail.
    EXPECT_EQ(&(cache.*c.getter)(), &pen);
    EXPECT_EQ((cache.*c.getter)().GetSafeHandle(), handle);
}

TEST(GdiCacheTest, BrushesAreSolidSystemColours)
{
    CSGdiCache cache;
    struct Case {
        // A reference to the cache's own brush, not a copy, so the cases are valid only while the
        // cache lives.
        CBrush& brush;
        int systemColour;
    } cases[] = {{cache.get3DFaceBrush(), COLOR_3DFACE}, {cache.getWindowBrush(), COLOR_WINDOW}};
    for (const Case& c : cases) {
        LOGBRUSH logBrush{};
        ASSERT_GT(c.brush.GetLogBrush(&logBrush), 0);
        EXPECT_EQ(logBrush.lbStyle, BS_SOLID);
        EXPECT_EQ(logBrush.lbColor, GetSysColor(c.systemColour));
    }
    EXPECT_NE(cache.get3DFaceBrush().GetSafeHandle(), cache.getWindowBrush().GetSafeHandle());
}

TEST(GdiCacheTest, ReleasingDeletesTheHandlesAndTheNextRequestMakesThemAgain)
{
    CSGdiCache cache;
    HGDIOBJ brush = cache.get3DFaceBrush().GetSafeHandle();
    HGDIOBJ pen = cache.getShadowPen().GetSafeHandle();
    // Requested before the release so that the font too is held when everything is dropped. Its
    // handle is a stock object, which the last check expects to get back unchanged.
    cache.getGuiFont();
    cache.releaseObjects();
    EXPECT_FALSE(IsGdiObject(brush));
    EXPECT_FALSE(IsGdiObject(pen));
    EXPECT_TRUE(IsGdiObject(cache.get3DFaceBrush().GetSafeHandle()));
    EXPECT_TRUE(IsGdiObject(cache.getShadowPen().GetSafeHandle()));
    EXPECT_EQ(cache.getGuiFont().GetSafeHandle(), GetStockObject(DEFAULT_GUI_FONT));
}

TEST(GdiCacheTest, AnObjectDeletedBehindTheCachesBackIsMadeAgain)
{
    CSGdiCache cache;
    HGDIOBJ first = cache.getWindowBrush().GetSafeHandle();
    // Deletes the handle directly, without telling the CBrush that wraps it. The next request
    // therefore has to test whether the handle is still alive, not merely whether one was stored.
    DeleteObject(first);
    CBrush& brush = cache.getWindowBrush();
    // The new handle is not compared with the first, since a freed handle value may be given out
    // again.
    EXPECT_TRUE(IsGdiObject(brush.GetSafeHandle()));
    LOGBRUSH logBrush{};
    ASSERT_GT(brush.GetLogBrush(&logBrush), 0);
    EXPECT_EQ(logBrush.lbColor, GetSysColor(COLOR_WINDOW));
}

TEST(GdiCacheTest, TheShutDownStepReleasesTheSharedCache)
{
    HGDIOBJ pen = CSGdiCache::instance().getHighlightPen().GetSafeHandle();
    ASSERT_TRUE(IsGdiObject(pen));
    // Only this step runs: the others belong to other subsystems.
    ShutdownFunction step = registerShutdownStep(ShutdownStep::ReleaseGdiCache, nullptr);
    // Registering returns the step held before, so passing null above fetched the function and
    // this call puts it back. Without it the step would stay unregistered for whatever runs later
    // in the process.
    registerShutdownStep(ShutdownStep::ReleaseGdiCache, step);
    ASSERT_NE(step, nullptr);
    step();
    EXPECT_FALSE(IsGdiObject(pen));
    EXPECT_TRUE(IsGdiObject(CSGdiCache::instance().getHighlightPen().GetSafeHandle()));
}

TEST(GdiCacheTest, TheGuiFontsMetricsAreThoseOfTheDisplay)
{
    CSGdiCache cache;
    const TEXTMETRICW& metrics = cache.getGuiFontMetrics();
    EXPECT_EQ(cache.getGuiFont().GetSafeHandle(), GetStockObject(DEFAULT_GUI_FONT));
    HDC display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    // Metrics are read from the font selected in the context, so the expected values come from the
    // same stock font on a display context made independently of the cache.
    HGDIOBJ previous = SelectObject(display, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW expected{};
    ASSERT_TRUE(GetTextMetricsW(display, &expected));
    SelectObject(display, previous);
    DeleteDC(display);
    EXPECT_GT(metrics.tmHeight, 0);
    EXPECT_EQ(metrics.tmHeight, expected.tmHeight);
    EXPECT_EQ(metrics.tmAveCharWidth, expected.tmAveCharWidth);
    // The same address on a second call shows that the metrics are kept in one place and handed
    // out by reference.
    EXPECT_EQ(&cache.getGuiFontMetrics(), &metrics);
}

// A 4 x 1 bitmap of 4 bits whose colour table holds the four greys of
// button pictures and a fifth colour that no mapping touches.
std::vector<BYTE> buttonDib()
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    // Five pixels of 4 bits take 20 bits, which is 3 bytes, and rows are padded to a multiple of
    // four, hence the 4-byte row below.
    header.biWidth = 5;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 4;
    header.biCompression = BI_RGB;
    header.biClrUsed = 5;
    // RGBQUAD stores blue first, so the last entry {0, 128, 255, 0} is RGB(255, 128, 0), the
    // colour the tests below call other.
    const RGBQUAD table[5] = {{0, 0, 0, 0}, {128, 128, 128, 0}, {192, 192, 192, 0}, {255, 255, 255, 0},
                              {0, 128, 255, 0}};
    // Pixels 0 1 2 3 4 in one row of four bytes.
    const BYTE row[4] = {0x01, 0x23, 0x40, 0x00};
    std::vector<BYTE> bytes(sizeof header + sizeof table + sizeof row);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, table, sizeof table);
    std::memcpy(bytes.data() + sizeof header + sizeof table, row, sizeof row);
    return bytes;
}

std::vector<COLORREF> pixelsOf(HBITMAP bitmap)
{
    std::vector<COLORREF> pixels;
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return pixels;
    HGDIOBJ previous = SelectObject(memory.m_hDC, bitmap);
    for (int x = 0; x < 5; ++x)
        pixels.push_back(memory.GetPixel(x, 0));
    // A bitmap can be selected into only one device context at a time and cannot be deleted while
    // selected, so it is taken out before the caller uses it again.
    SelectObject(memory.m_hDC, previous);
    return pixels;
}

// Bitmap resources of a module of the test's own, made the current
// resource module while the test runs.
class GdiCacheBitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<BYTE> dib = buttonDib();
        // Both ids and the name below carry the same bytes, so differences between the loaded
        // bitmaps come from how they were requested.
        for (WORD id : {201, 202})
            ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, MAKEINTRESOURCEW(id), dib.data(),
                                               static_cast<DWORD>(dib.size())));
        ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, u"BUTTONS", dib.data(), static_cast<DWORD>(dib.size())));
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
    }
    void TearDown() override
    {
        // The former resource module is put back first, so the current handle never refers to a
        // module whose resources have gone.
        AfxSetResourceHandle(previous);
        UnregisterBinaryResources(module);
    }

    HMODULE module = RegisterModuleImage(u"/gdi-cache-test-image", nullptr);
    HINSTANCE previous = nullptr;
    CSGdiCache cache;
};

TEST_F(GdiCacheBitmapTest, ABitmapIsSharedUntilItsLastRelease)
{
    CBitmap* first = cache.getBitmap(201, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.getBitmap(201, false), first);
    HGDIOBJ handle = first->GetSafeHandle();
    // Two requests were made, so the first release leaves one holder and the bitmap alive, and the
    // second deletes it. The return value reports that the bitmap was found, not how many holders
    // remain: a third release gives 0, while null is accepted and gives 1.
    EXPECT_EQ(cache.releaseBitmap(first), 1);
    EXPECT_TRUE(IsGdiObject(handle));
    EXPECT_EQ(cache.releaseBitmap(first), 1);
    EXPECT_FALSE(IsGdiObject(handle));
    EXPECT_EQ(cache.releaseBitmap(first), 0);
    EXPECT_EQ(cache.releaseBitmap(nullptr), 1);
}

TEST_F(GdiCacheBitmapTest, NamesAndIdsAreSeparateHolders)
{
    CBitmap* byId = cache.getBitmap(202, false);
    CBitmap* byName = cache.getBitmap(CString(u"BUTTONS"), false);
    CBitmap* otherId = cache.getBitmap(201, false);
    ASSERT_NE(byId, nullptr);
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(byId, byName);
    EXPECT_NE(byId, otherId);
    // The colour mapping flag differs from the first request, yet the bitmap already held under
    // that name is returned. This also raises its count to two, which is why two releases succeed
    // and the third gives 0.
    EXPECT_EQ(cache.getBitmap(CString(u"BUTTONS"), true), byName);
    EXPECT_EQ(cache.releaseBitmap(byName), 1);
    EXPECT_EQ(cache.releaseBitmap(byName), 1);
    EXPECT_EQ(cache.releaseBitmap(byName), 0);
    EXPECT_EQ(cache.releaseBitmap(byId), 1);
    EXPECT_EQ(cache.releaseBitmap(otherId), 1);
}

TEST_F(GdiCacheBitmapTest, AMissingResourceGivesNothingAndIsNotKept)
{
    EXPECT_EQ(cache.getBitmap(299, false), nullptr);
    EXPECT_EQ(cache.getBitmap(CString(u"NOTHERE"), true), nullptr);
    // Registered afterwards, the resource is found: nothing was cached.
    std::vector<BYTE> dib = buttonDib();
    ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, MAKEINTRESOURCEW(299), dib.data(),
                                       static_cast<DWORD>(dib.size())));
    CBitmap* late = cache.getBitmap(299, false);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(cache.releaseBitmap(late), 1);
}

TEST_F(GdiCacheBitmapTest, SystemColoursReplaceTheButtonGreysWhenAsked)
{
    // Two ids are used because a bitmap already held is returned whatever flag is passed, so one
    // id could not give both a plain and a mapped picture.
    CBitmap* plain = cache.getBitmap(201, false);
    CBitmap* mapped = cache.getBitmap(202, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mapped, nullptr);
    const COLORREF other = RGB(255, 128, 0);
    EXPECT_EQ(pixelsOf(*plain), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192),
                                                        RGB(255, 255, 255), other}));
    EXPECT_EQ(pixelsOf(*mapped),
              (std::vector<COLORREF>{GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                                     GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT), other}));
}

TEST_F(GdiCacheBitmapTest, ADisabledButtonKeepsBlackAndTurnsTheGreysWhite)
{
    // Called directly rather than through the cache, so the test owns the bitmap and deletes it
    // itself.
    HBITMAP disabled = LoadSysColorBitmap(module, MAKEINTRESOURCEW(201), true);
    ASSERT_NE(disabled, nullptr);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(pixelsOf(disabled), (std::vector<COLORREF>{RGB(0, 0, 0), white, white, white, RGB(255, 128, 0)}));
    DeleteObject(disabled);
    EXPECT_EQ(LoadSysColorBitmap(module, MAKEINTRESOURCEW(299), false), nullptr);
}

TEST_F(GdiCacheBitmapTest, ReloadingMakesANewBitmapOfTheSameResource)
{
    CSBitmapHolder holder(201, true);
    ASSERT_TRUE(holder.load());
    HGDIOBJ first = holder.getBitmap().GetSafeHandle();
    // Painted over, so that only a bitmap loaded again shows the resource.
    {
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        HGDIOBJ previous = SelectObject(memory.m_hDC, first);
        SetPixel(memory.m_hDC, 2, 0, RGB(1, 2, 3));
        // The bitmap must be out of the context before reload, because a selected bitmap cannot be
        // deleted.
        SelectObject(memory.m_hDC, previous);
    }
    ASSERT_EQ(pixelsOf(holder.getBitmap())[2], RGB(1, 2, 3));
    ASSERT_TRUE(holder.reload());
    // Pixel 2 is the 192 grey, which the holder maps to the button face colour because it was made
    // with true. Seeing that colour instead of RGB(1, 2, 3) proves a fresh load.
    EXPECT_EQ(pixelsOf(holder.getBitmap())[2], GetSysColor(COLOR_BTNFACE));
    // The old bitmap is deleted; the new one may be given its freed handle.
    HGDIOBJ second = holder.getBitmap().GetSafeHandle();
    EXPECT_TRUE(second == first || !IsGdiObject(first));

    // The resource was registered as BUTTONS, so loading it in lower case shows that names are
    // matched without regard to case.
    CSBitmapHolder named(CString(u"buttons"), false);
    EXPECT_EQ(named.getResourceId(), CSBitmapHolder::NamedById);
    EXPECT_TRUE(named.load());
}

} // namespace

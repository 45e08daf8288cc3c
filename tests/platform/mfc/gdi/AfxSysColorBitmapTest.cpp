/*
 * Loads bitmap resources through AfxLoadSysColorBitmap and checks their sizes, the greys replaced
 * by system colours, the mask variant, and the null result for resources that give no picture.
 * Each test looks up the HRSRC first and hands it to the loader. Two helpers read pixels and sizes
 * back from the returned bitmap, which the test itself must delete.
 */
#include "platform/mfc/gdi/AfxSysColorBitmap.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

COLORREF sysColorBitmapPixel(HBITMAP bitmap, int x, int y)
{
    // Pixels can be read only through a context that holds the bitmap. It is selected out again
    // before the context goes, so that the caller can delete it.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colour;
}

SIZE sysColorBitmapSize(HBITMAP bitmap)
{
    // Zeroed, so a failed query gives a size of 0 by 0, which matches none of the expected ones.
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

struct SysColorShippedBitmap {
    LPCWSTR name;
    int32_t width;
    int32_t height;
};

TEST(AfxSysColorBitmapTest, TheModulesPicturesLoadInTheirCellSizes)
{
    HINSTANCE module = ModuleInstanceHandle();
    // Widths written as products are strips of equal cells: 3 * 54 gives 162 pixels for three
    // cells of 54.
    const SysColorShippedBitmap shipped[] = {
        {u"FFNEWFORMULA", 16, 15}, {u"FFEDITFORMULA", 16, 15}, {u"FFEDITFORMULAEXPERT", 16, 15},
        {u"FFMIXEDFORMULA", 16, 15}, {u"PASTE", 16, 15}, {u"CHARTLAYOUT", 4 * 40, 32},
        {u"CHARTSUBTYPE5BUTTONS", 3 * 54, 48}, {u"DROPDOWNARROW", 9, 19}, {MAKEINTRESOURCEW(19111), 19, 19},
        {MAKEINTRESOURCEW(19112), 19, 19}, {MAKEINTRESOURCEW(16916), 3 * 16, 15},
    };
    for (const SysColorShippedBitmap& bitmap : shipped) {
        HRSRC found = FindResourceW(module, bitmap.name, RT_BITMAP);
        ASSERT_NE(found, nullptr);
        HBITMAP loaded = AfxLoadSysColorBitmap(module, found);
        ASSERT_NE(loaded, nullptr);
        SIZE size = sysColorBitmapSize(loaded);
        EXPECT_EQ(size.cx, bitmap.width);
        EXPECT_EQ(size.cy, bitmap.height);
        DeleteObject(loaded);
    }
}

TEST(AfxSysColorBitmapTest, TheStandardGreysTakeTheSystemColoursOrBecomeAMask)
{
    HINSTANCE module = ModuleInstanceHandle();
    HRSRC found = FindResourceW(module, u"PASTE", RT_BITMAP);
    ASSERT_NE(found, nullptr);
    // All three bitmaps come from the same resource, so one pixel position can be compared across
    // the stored, system and mask versions.
    HBITMAP stored = LoadBitmapResourceColours(module, found, BitmapResourceColours::AsStored);
    HBITMAP system = AfxLoadSysColorBitmap(module, found);
    HBITMAP mono = AfxLoadSysColorBitmap(module, found, TRUE);
    ASSERT_TRUE(stored && system && mono);
    // The corner is the face grey, the page white, its frame black, the clip board olive.
    EXPECT_EQ(sysColorBitmapPixel(stored, 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(sysColorBitmapPixel(system, 0, 0), GetSysColor(COLOR_BTNFACE));
    // In the mask the face grey turns white while the black frame stays black.
    EXPECT_EQ(sysColorBitmapPixel(mono, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(sysColorBitmapPixel(stored, 8, 7), RGB(255, 255, 255));
    EXPECT_EQ(sysColorBitmapPixel(system, 8, 7), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(sysColorBitmapPixel(system, 6, 6), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(sysColorBitmapPixel(mono, 6, 6), RGB(0, 0, 0));
    // Olive is not one of the replaced colours, so it comes through unchanged in both versions.
    EXPECT_EQ(sysColorBitmapPixel(system, 2, 8), RGB(128, 128, 0));
    EXPECT_EQ(sysColorBitmapPixel(mono, 2, 8), RGB(128, 128, 0));
    DeleteObject(stored);
    DeleteObject(system);
    DeleteObject(mono);
}

TEST(AfxSysColorBitmapTest, AMissingOrDamagedResourceGivesNoBitmap)
{
    HINSTANCE module = ModuleInstanceHandle();
    // A failed lookup gives a null HRSRC, which the loader must accept and answer with null.
    EXPECT_EQ(AfxLoadSysColorBitmap(module, nullptr), nullptr);
    EXPECT_EQ(FindResourceW(module, u"NOSUCHBITMAP", RT_BITMAP), nullptr);
    // A PNG signature before damaged data.
    static const unsigned char damaged[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H'};
    // This handle serves only as the key under which the resource is registered and found;
    // unregistering at the end keeps the entry from later tests.
    const auto fake = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5150));
    ASSERT_TRUE(RegisterBinaryResource(fake, RT_BITMAP, u"DAMAGED", damaged, sizeof damaged));
    EXPECT_EQ(AfxLoadSysColorBitmap(fake, FindResourceW(fake, u"DAMAGED", RT_BITMAP)), nullptr);
    UnregisterBinaryResources(fake);
}

} // namespace

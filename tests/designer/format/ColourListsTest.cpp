/*
 * Runs the colour combo box and colour list box on real child windows and checks their entries,
 * searching, selection, item height, drawing and sorting. Both are filled with the same standard
 * entries, and searching compares the whole value with its marks while drawing and sorting ignore
 * the default mark. Drawing is tested apart from the windows: an entry is painted into a small
 * bitmap and single pixels are read back. Each such picture must be released before the next one
 * is drawn.
 */
#include "designer/format/ColourListItems.h"
#include "designer/format/VColorCombo.h"
#include "designer/format/VColorList.h"

#include "foundation/drawing/ColorBlend.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

namespace {

// Owns the parent window, the two subclassed controls and the current test picture. The picture's
// handles are shared between drawn() and releaseDrawn().
class ColourListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The control classes have to be installed before windows are created from them by name
        // below.
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        // The resource handle is shared module state, so the old one is kept and put back in
        // TearDown.
        AfxSetResourceHandle(ModuleInstanceHandle());
        parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        // Owner-drawn items keep their text in the control only with CBS_HASSTRINGS, which reading
        // an item back through GetLBText relies on.
        HWND comboWindow = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE |
                                           CBS_HASSTRINGS, 10, 10, 120, 100, parent,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(41)), nullptr, nullptr);
        HWND listWindow = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | LBS_OWNERDRAWVARIABLE, 10, 40, 120, 100,
                                          parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(42)), nullptr, nullptr);
        ASSERT_TRUE(combo.SubclassWindow(comboWindow));
        ASSERT_TRUE(list.SubclassWindow(listWindow));
    }
    void TearDown() override
    {
        // Destroying the parent destroys the combo box and list box with it.
        DestroyWindow(parent);
        AfxSetResourceHandle(previousResources);
    }
    // The item drawn on a 100 x 16 picture on the window colour; the picture's context.
    HDC drawn(const ColourListEntry& entry, UINT state)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and a bitmap compatible with it would have no colours.
        bitmap = CreateCompatibleBitmap(screen, 100, 16);
        ReleaseDC(nullptr, screen);
        previousBitmap = SelectObject(dc, bitmap);
        const RECT all{0, 0, 100, 16};
        HBRUSH window = CreateSolidBrush(0x00F0F0F0);
        FillRect(dc, &all, window);
        DeleteObject(window);
        SetBkColor(dc, 0x00F0F0F0);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.itemState = state;
        item.hDC = dc;
        item.rcItem = all;
        DrawColourListItem(item, &entry);
        return dc;
    }
    // Ends a picture begun by drawn(). The original bitmap is selected back first, since a bitmap
    // cannot be deleted while it is selected into a context. A second drawn() without this call
    // would overwrite the handles and leak them.
    void releaseDrawn()
    {
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HWND parent = nullptr;
    VColorCombo combo;
    VColorList list;
    HINSTANCE previousResources = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
};

} // namespace

TEST_F(ColourListsTest, TheStandardEntriesFindWhiteBeforeCustomAndMarksCount)
{
    combo.addStandardColours();
    list.addStandardColours();
    ASSERT_EQ(combo.GetCount(), 17);
    ASSERT_EQ(list.GetCount(), 17);
    // White at 15 and Custom at 16 both hold 0xFFFFFF; the search returns the first match.
    EXPECT_EQ(combo.findColour(0xFFFFFF), 15);
    EXPECT_EQ(list.findColour(0xFFFFFF), 15);
    EXPECT_EQ(combo.entryAt(16)->name(), CString(u"Custom"));
    EXPECT_EQ(combo.entryAt(16)->colour(), 0xFFFFFFu);
    CString text;
    combo.GetLBText(9, text);
    EXPECT_EQ(text, CString(u"Red"));
    // A default entry of Silver's colour is no Silver, and Silver no default entry.
    const uint32_t defaultSilver = 0xC0C0C0 | ColourListEntry::DefaultColourMark;
    // The mark is part of the value searched for, so plain Silver at 8 does not match and the
    // result is -1 until the marked entry is added at 17.
    EXPECT_EQ(combo.findColour(defaultSilver), -1);
    const int added = combo.addEntry(ColourListEntry(defaultSilver, CString(u"Default color")));
    EXPECT_EQ(added, 17);
    EXPECT_EQ(combo.findColour(defaultSilver), 17);
    EXPECT_EQ(combo.findColour(0xC0C0C0), 8);
    // A colour no item holds leaves the selection; a found one is selected.
    EXPECT_EQ(combo.selectColour(0x008080), 3);
    EXPECT_EQ(combo.selectColour(0x123456), -1);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(list.selectColour(0xFF0000), 12);
    EXPECT_EQ(list.GetCurSel(), 12);
    // This combo box has no window and no items; searching it still answers -1.
    VColorCombo empty;
    EXPECT_EQ(empty.findColour(0), -1);
}

TEST_F(ColourListsTest, WithoutDialogFontSubstitutionItemsAre16PixelsHigh)
{
    MEASUREITEMSTRUCT measure;
    combo.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 16u);
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 16u);
}

TEST_F(ColourListsTest, TheSwatchSpansLeftPlus2ToLeftPlus20AndShowsTheColourWithoutItsMark)
{
    // The width is fixed at 18 and does not follow the item: left 5 gives 7 to 25. The height does
    // follow it, 2 pixels in from top and bottom, so 10 to 26 gives 12 to 24.
    const RECT swatch = ColourListSwatchRect(RECT{5, 10, 105, 26});
    EXPECT_EQ(swatch.left, 7);
    EXPECT_EQ(swatch.right, 25);
    EXPECT_EQ(swatch.top, 12);
    EXPECT_EQ(swatch.bottom, 24);
    // Blue with the default mark is drawn plain blue, framed in the window text colour.
    HDC picture = drawn(ColourListEntry(0xFF0000 | ColourListEntry::DefaultColourMark, CString(u"Default color")), 0);
    // With the item at 0 the swatch covers x from 2 to 19, as its right edge of 20 is exclusive.
    // Pixel 10 is inside, 2 and 19 are the frame, and 1 and 20 are still background.
    EXPECT_EQ(GetPixel(picture, 10, 8), 0xFF0000u);
    EXPECT_EQ(GetPixel(picture, 2, 8), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetPixel(picture, 19, 8), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetPixel(picture, 20, 8), 0x00F0F0F0u);
    EXPECT_EQ(GetPixel(picture, 1, 8), 0x00F0F0F0u);
    releaseDrawn();
    // No colour is drawn in the window colour; a selected item on the highlight.
    picture = drawn(ColourListEntry(0xFFFFFFFF, CString(u"No color")), ODS_SELECTED);
    EXPECT_EQ(GetPixel(picture, 10, 8), GetSysColor(COLOR_WINDOW));
    // The highlight fills the item around the swatch, while the swatch keeps its own colour.
    EXPECT_EQ(GetPixel(picture, 1, 8), GetSysColor(COLOR_HIGHLIGHT));
    releaseDrawn();
    // Disabled, every swatch is the same light grey.
    const COLORREF grey = BlendColors(GetSysColor(COLOR_GRAYTEXT), 0.3f, 0xFFFFFF);
    // Red and a dark green must give the same pixel, and the frame changes to the grey text
    // colour.
    for (const uint32_t colour : {0x0000FFu, 0x008000u}) {
        picture = drawn(ColourListEntry(colour, CString(u"Colour")), ODS_DISABLED);
        EXPECT_EQ(GetPixel(picture, 10, 8), grey);
        EXPECT_EQ(GetPixel(picture, 2, 8), GetSysColor(COLOR_GRAYTEXT));
        releaseDrawn();
    }
}

TEST_F(ColourListsTest, DarkerEntriesCompareFirst)
{
    combo.addStandardColours();
    // CompareItem receives the entries' addresses as item data, the form in which an owner-drawn
    // control passes its items.
    const auto data = [&](int index) { return reinterpret_cast<ULONG_PTR>(combo.entryAt(index)); };
    EXPECT_LT(combo.CompareItem(data(0), data(15)), 0);
    EXPECT_GT(combo.CompareItem(data(15), data(0)), 0);
    // White and Custom differ in name but share a colour, so neither sorts before the other.
    EXPECT_EQ(combo.CompareItem(data(15), data(16)), 0);
}

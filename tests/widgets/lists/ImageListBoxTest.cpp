// The image list box: its layout counts, each item drawn as its picture
// and its text on a background as wide as the text, and the in-place tip
// of an item whose text the list cannot show whole.
#include "widgets/lists/ImageListBox.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ImageLists.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF imageListBoxRed = RGB(255, 0, 0);
constexpr COLORREF imageListBoxBlue = RGB(0, 0, 255);

// Two 16 x 16 pictures, a red and a blue square, each with a green (transparent) border.
HIMAGELIST imageListBoxPictures()
{
    // The mask lets the border colour become transparent when the strip is added.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 2, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(32, 16, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, strip);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // Taking x modulo 16 draws the same border in both halves: columns 2 to 13 are
            // coloured in the first picture, 18 to 29 in the second.
            const bool border = x % 16 < 2 || x % 16 > 13 || y < 2 || y > 13;
            SetPixelV(dc, x, y, border ? RGB(0, 255, 0) : x < 16 ? imageListBoxRed : imageListBoxBlue);
        }
    // The strip has to be out of the device context before the image list can use it. The list
    // copies the pixels, so the strip can be deleted right after.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ImageList_AddMasked(list, strip, RGB(0, 255, 0));
    DeleteObject(strip);
    return list;
}

class ImageListBoxTestParent : public CWnd {};

class ImageListBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previousSource = SetEventSource(&m_driver);
        m_previousRenderer = SetWindowRenderer(&m_renderer);
        // An owner-drawn list sends its drawing requests to its parent, so the parent is a wrapped
        // window too.
        m_parent.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                                nullptr, nullptr, nullptr, nullptr));
        SetFocus(m_parent.m_hWnd);
        m_pictures = imageListBoxPictures();
    }
    void TearDown() override
    {
        // The windows go first, while the pictures they draw from still exist. The renderer and
        // the input driver are members of this fixture, so the previous ones are put back before
        // it is destroyed.
        DestroyWindow(m_parent.m_hWnd);
        ImageList_Destroy(m_pictures);
        SetWindowRenderer(m_previousRenderer);
        SetEventSource(m_previousSource);
    }
    // An owner-drawn list at (10, 10) of the width, taken over by `box`, with a red, a plain and a blue item.
    void makeList(ImageListBox& box, int width, const CString& firstText = u"Red")
    {
        // LBS_HASSTRINGS makes the owner-drawn list keep its texts, and LBS_NOINTEGRALHEIGHT keeps
        // the height at 96 instead of rounding it to whole rows.
        HWND window = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                      LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 10, 10, width, 96, m_parent.m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(31)), nullptr, nullptr);
        ASSERT_TRUE(box.SubclassWindow(window));
        box.setImageList(m_pictures);
        EXPECT_EQ(box.addItem(firstText, 1, 0), 0);
        // Picture index -1 gives an item without a picture; its text still starts at the same
        // offset as the others.
        EXPECT_EQ(box.addItem(u"None", 2, -1), 1);
        EXPECT_EQ(box.addItem(u"Blue", 3, 1), 2);
        EXPECT_EQ(box.GetCount(), 3);
    }
    void pump()
    {
        MSG msg;
        // A message that a filter hook claims is not dispatched again.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    // The colour at the point of the list's client area.
    COLORREF pixel(HWND list, int x, int y)
    {
        // The image read is that of the parent, so the point is shifted by the list's position:
        // (8, 8) in a list at (10, 10) is read at (18, 18).
        POINT at{x, y};
        MapWindowPoints(list, m_parent.m_hWnd, &at, 1);
        return GetPixel(m_renderer.imageOf(m_parent.m_hWnd), at.x, at.y);
    }
    // Measures with the font the window itself uses, so the expected widths follow the drawing and
    // no pixel count is fixed here. A window that reports no font is measured with the device
    // context's default.
    static int textWidth(HWND window, const std::u16string& text)
    {
        HDC dc = GetDC(window);
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))
            SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int32_t>(text.size()), &extent);
        ReleaseDC(window, dc);
        return extent.cx;
    }

    InputDriver m_driver;
    HeadlessRenderer m_renderer;
    EventSource* m_previousSource = nullptr;
    WindowRenderer* m_previousRenderer = nullptr;
    ImageListBoxTestParent m_parent;
    HIMAGELIST m_pictures = nullptr;
};

TEST_F(ImageListBoxWindowTest, EachItemShowsItsPictureAndItsTextOnABackgroundAsWideAsTheText)
{
    const struct {
        int image, space, gap;
    } layouts[] = {{16, 4, 4}, {20, 2, 6}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.image);
        ImageListBox box;
        makeList(box, 200);
        // The counts change while the items are already in the list. The result is the sum of the
        // first three: 16 + 4 + 4 = 24 for the first layout, 20 + 2 + 6 = 28 for the second.
        const int offset = box.setItemCounts(layout.image, layout.space, layout.gap, 16);
        box.SetCurSel(2);
        // The pixels are read from the rendered image, so the list has to be repainted with the
        // new counts and the selection before any check.
        box.Invalidate();
        pump();
        const HWND list = box.m_hWnd;
        const int height = box.GetItemHeight(0);
        // The top of each row is worked out below as row times height, which holds only while the
        // list and the box agree on the height.
        ASSERT_EQ(height, box.getRowHeight());
        const struct {
            int row;
            COLORREF picture;
            bool selected;
            std::u16string text;
        } rows[] = {
            {0, imageListBoxRed, false, u"Red"},
            {1, GetSysColor(COLOR_WINDOW), false, u"None"},
            {2, imageListBoxBlue, true, u"Blue"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.row);
            const int top = row.row * height;
            // Column 8 falls in the coloured square and column 1 in its two-pixel border, where
            // the window colour shows through. The item without a picture shows the window colour
            // at both.
            EXPECT_EQ(pixel(list, 8, top + 8), row.picture) << "the picture at the left edge, centred";
            EXPECT_EQ(pixel(list, 1, top + 8), GetSysColor(COLOR_WINDOW)) << "its transparent border";
            // Inked columns and highlighted columns of the row's text band.
            int firstInk = -1;
            int lastHighlight = -1;
            int firstHighlight = -1;
            // Columns are the outer loop, so x only grows: the first highlighted pixel found gives
            // the left edge, and the last one found gives the right edge.
            for (int x = 1; x < 198; ++x)
                for (int y = top + 2; y < top + height - 1; ++y) {
                    const COLORREF colour = pixel(list, x, y);
                    if (colour == GetSysColor(COLOR_HIGHLIGHT)) {
                        firstHighlight = firstHighlight < 0 ? x : firstHighlight;
                        lastHighlight = x;
                    } else if (x >= layout.image && colour != GetSysColor(COLOR_WINDOW) && firstInk < 0) {
                        // Pixels left of the picture width are not counted, or the picture's own
                        // colours would pass for text. Any colour but the window's counts as ink,
                        // so smoothed glyph edges do too.
                        firstInk = x;
                    }
                }
            const int width = textWidth(list, row.text);
            if (row.selected) {
                EXPECT_EQ(firstHighlight, offset);
                // The last column is inclusive: with offset 24 and a text 30 wide the highlight
                // covers columns 24 to 53.
                EXPECT_EQ(lastHighlight, offset + width - 1);
            } else {
                EXPECT_EQ(firstHighlight, -1);
                EXPECT_GE(firstInk, offset) << "the text after the picture and both gaps";
                // A glyph's ink can begin slightly right of where its cell starts, so up to three
                // columns are allowed: 24 to 27 for an offset of 24.
                EXPECT_LT(firstInk, offset + 4);
            }
        }
        // The next layout puts its list in the same place, so this one has to go first.
        DestroyWindow(list);
    }
}

TEST_F(ImageListBoxWindowTest, AnItemTooWideShowsItsWholeTextInATipOverItsText)
{
    const std::u16string text = u"A rather long item";
    // Tests both sides of the limit: at 0 the list is just wide enough and no tip shows, at 1 it
    // is a single pixel too narrow and the tip appears.
    for (int tooWide : {0, 1}) {
        SCOPED_TRACE(tooWide);
        ImageListBox box;
        HWND probe = CreateWindowExW(0, u"ListBox", u"", WS_CHILD, 0, 0, 10, 10, m_parent.m_hWnd, nullptr, nullptr,
                                     nullptr);
        // The list's width depends on the text's, which must be known before the list exists, so a
        // throwaway list box is measured. The offset is the default 24, as no counts are set in
        // this test.
        const int width = box.getTextOffset() + textWidth(probe, text) + 4 - tooWide;
        DestroyWindow(probe);
        makeList(box, width, text.c_str());
        SetFocus(box.m_hWnd);
        m_driver.moveTo(POINT{15, 15});
        pump();
        HWND tip = box.tipControl().m_hWnd;
        // The tip window exists in both passes; only its visibility tells whether the text fits.
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, tooWide == 1);
        if (tooWide) {
            RECT item{};
            box.GetItemRect(0, &item);
            // The tip's rectangle is in screen coordinates, so the item's is converted before they
            // are compared.
            box.ClientToScreen(&item);
            RECT shown{};
            GetWindowRect(tip, &shown);
            EXPECT_EQ(shown.left, item.left + box.getTextOffset() - 1) << "over the text, not the picture";
            EXPECT_EQ(shown.top, item.top - 2);
            EXPECT_EQ(shown.right - shown.left, textWidth(box.m_hWnd, text) + 4);
        }
        DestroyWindow(box.m_hWnd);
    }
}

TEST(ImageListBoxTest, ItemCountsSetTheTextOffsetAndLeaveTheRowHeight)
{
    const struct {
        int32_t image, space, gap;
        int32_t sum;
        // Kept apart from the sum because the two differ once a metric overflows: 65536 + 10 is
        // stored as 10, so the offset is 10 + 1 + 1 = 12, while the call returns the full 65548.
        uint16_t offset;
    } cases[] = {
        {16, 4, 4, 24, 24},
        {20, 2, 6, 28, 28},
        {0, 0, 0, 0, 0},
        // Only the low 16 bits of each metric are kept.
        {65536 + 10, 1, 1, 65548, 65548 & 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        ImageListBox box;
        // The last argument does not reach the row height: 99 is passed, and 16 is still reported
        // below.
        EXPECT_EQ(box.setItemCounts(c.image, c.space, c.gap, 99), c.sum);
        EXPECT_EQ(box.getImageWidth(), static_cast<uint16_t>(c.image));
        EXPECT_EQ(box.getSpaceAfterImage(), static_cast<uint16_t>(c.space));
        EXPECT_EQ(box.getGapBeforeText(), static_cast<uint16_t>(c.gap));
        EXPECT_EQ(box.getTextOffset(), c.offset);
        EXPECT_EQ(box.getRowHeight(), 16);
    }
}

TEST(ImageListBoxTest, TheDefaultCountsLeaveANewBoxAsItWas)
{
    // The tip test relies on these defaults, since it reads the text offset without setting any
    // counts.
    ImageListBox box;
    EXPECT_EQ(box.getTextOffset(), 24);
    EXPECT_EQ(box.setItemCounts(16, 4, 4, 16), 24);
    EXPECT_EQ(box.getImageWidth(), 16);
    EXPECT_EQ(box.getSpaceAfterImage(), 4);
    EXPECT_EQ(box.getGapBeforeText(), 4);
    EXPECT_EQ(box.getRowHeight(), 16);
    EXPECT_EQ(box.getTextOffset(), 24);
}

} // namespace

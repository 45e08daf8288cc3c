/*
 * Checks an image button against real windows whose drawing goes to a headless renderer and whose
 * input comes from a simulated driver. A button is described by its window text, a style string of
 * letters, bitmap name and caption split by semicolons; attach() creates the window with that text
 * and hands it to a CSImageButton, which parses it and lays itself out. The tests then compare
 * flags, rectangles and single pixels, the latter through settle(), which must run after each
 * change before the picture is read. Commands and mouse releases that reach the dialog are
 * collected by the parent class.
 */
#include "widgets/buttons/CSImageButton.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The dialog the buttons sit on; it keeps the commands it is sent.
class CSImageButtonTestParent : public CWnd {
public:
    // One WM_COMMAND taken apart: the low word of wParam is the control's id, the high word its
    // notification code, and lParam the control's window.
    struct Command {
        WORD id;
        WORD code;
        HWND control;
    };
    std::vector<Command> commands;
    // Where the releases handed up from a latched button came.
    std::vector<POINT> releases;

protected:
    // Notes the message and then passes it on unchanged, so recording does not alter how the
    // dialog behaves. The mouse position goes through SHORT to keep its sign: a low word of 0xFFFF
    // is -1, left of the client area, and not 65535.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_COMMAND)
            commands.push_back({LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                                reinterpret_cast<HWND>(lParam)});
        if (message == WM_LBUTTONUP)
            releases.push_back(POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                                     static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))});
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

constexpr int csImageButtonTestId = 1200;
constexpr POINT csImageButtonTestPlace{10, 10};

// Renderer, event source and resource handle are process-wide settings. The fixture keeps the
// previous value of each and puts it back, so that one test's objects are not used by the next.
class CSImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousRenderer = SetWindowRenderer(&renderer);
        previousSource = SetEventSource(&driver);
        GetHeadlessMessageSink().clear();
        // A pop-up without a border at 0, 0 makes screen and client coordinates of the dialog the
        // same, so one pair of numbers serves both for the driver and for reading pixels.
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(parent.SubclassWindow(window));
    }
    void TearDown() override
    {
        // The button goes before the dialog that holds its window, and both go while the renderer
        // and the driver are still installed. Only then are the old settings restored, since the
        // installed ones point at members of this fixture.
        button.reset();
        parent.DestroyWindow();
        SetEventSource(previousSource);
        SetWindowRenderer(previousRenderer);
        AfxSetResourceHandle(previousResources);
        CWnd::DeleteTempMap();
    }
    // The dialog item with the style string, made `size` large, attached to a new image button.
    BOOL attach(const char16_t* text, SIZE size = SIZE{100, 40})
    {
        // The id is the same on each call, so a test that attaches several buttons destroys the
        // old window first; with two children of one id, the lookup in subclassDlgItem would be
        // ambiguous.
        HWND item = CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, csImageButtonTestPlace.x,
                                    csImageButtonTestPlace.y, size.cx, size.cy, parent.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(csImageButtonTestId)), nullptr,
                                    nullptr);
        EXPECT_NE(item, nullptr);
        button = std::make_unique<CSImageButton>();
        // FALSE does not mean that there is no window: the tests go on to use a button whose
        // bitmap could not be loaded.
        return button->subclassDlgItem(csImageButtonTestId, &parent);
    }
    SIZE windowSize() const
    {
        RECT rect;
        GetWindowRect(button->m_hWnd, &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    // Handles what waits, paints included, and gives the dialog's picture.
    HDC settle()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        // Paints whatever is still marked invalid after the queue has run empty, so the picture
        // returned is up to date. The device context stays the renderer's; callers only read from
        // it and fetch it again after each change.
        UpdateWindow(parent.m_hWnd);
        return renderer.imageOf(parent.m_hWnd);
    }
    // The caption's size in the button's font, as the layout measures it.
    SIZE captionSize(const char16_t* text) const
    {
        HDC dc = CreateCompatibleDC(nullptr);
        // Without a font of its own the button measures in the device context's default font, so
        // nothing is selected then.
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(button->m_hWnd, WM_GETFONT, 0, 0)))
            SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text, static_cast<int32_t>(std::u16string(text).size()), &size);
        DeleteDC(dc);
        return size;
    }

    // Members are destroyed in reverse order, so the renderer and the driver, declared first,
    // outlive the dialog and the button.
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
    InputDriver driver;
    EventSource* previousSource = nullptr;
    HINSTANCE previousResources = nullptr;
    CSImageButtonTestParent parent;
    std::unique_ptr<CSImageButton> button;
};

// The bitmap's pixels as the button maps them: its cell, with the colour it shows in the system colours.
struct CSImageButtonTestCell {
    // Stored row by row: in a cell 40 wide, the pixel at x 3, y 2 has index 2 * 40 + 3 = 83.
    std::vector<COLORREF> pixels;
    int32_t width = 0;
    int32_t height = 0;
    COLORREF transparent = 0;
    COLORREF at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Loads the bitmap independently of the button but with the same mapping to system colours, so the
// expected pixels follow the current colour scheme. The cell is given in bitmap coordinates: 80,
// 0, 120, 32 yields 40 by 32 pixels, and pixel 0, 0 of the result is bitmap pixel 80, 0.
CSImageButtonTestCell csImageButtonTestCell(LPCWSTR name, RECT cell)
{
    HINSTANCE module = ModuleInstanceHandle();
    HBITMAP bitmap = AfxLoadSysColorBitmap(module, FindResourceW(module, name, RT_BITMAP));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    CSImageButtonTestCell result;
    result.width = cell.right - cell.left;
    result.height = cell.bottom - cell.top;
    for (int32_t y = 0; y < result.height; ++y)
        for (int32_t x = 0; x < result.width; ++x)
            result.pixels.push_back(GetPixel(dc, cell.left + x, cell.top + y));
    // The cell's own top left pixel names the colour that counts as transparent, not that of the
    // whole bitmap.
    result.transparent = result.at(0, 0);
    // The bitmap must be out of the device context before it is deleted, since GDI does not delete
    // a bitmap that is still selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return result;
}

// What one style string must give. flagsSet must all be present and flagsClear all absent; a flag
// named in neither is not checked. An image of 0 by 0 stands for no bitmap.
struct CSImageButtonStyleCase {
    const char16_t* text;
    BOOL loaded;
    const char16_t* windowText;
    CSImageGeometry geometry;
    SIZE image;
    DWORD flagsSet;
    DWORD flagsClear;
};

TEST_F(CSImageButtonTest, TheStyleStringGivesTheFlagsTheBitmapTheCellAndTheCaption)
{
    // In "IAP1,40,32,2;CHARTLAYOUT" A makes the button latching, and the numbers after P are mode
    // 1, a cell of 40 by 32 and index 2, with -1 for the absent fifth. Small letters work as well.
    // With no third part the window text stays the whole string; with one it becomes the caption.
    // Blanks round the letters and the name are dropped, while the caption " Keep " keeps its own
    // under CSImageButtonKeepBlanks. Z takes away the fixed size.
    const CSImageButtonStyleCase cases[] = {
        {u"IZ;FFNEWFORMULA", TRUE, u"IZ;FFNEWFORMULA", {}, {16, 15}, 1, CSImageButtonFixedSize},
        {u"IL;PASTE;&Paste Link", TRUE, u"&Paste Link", {}, {16, 15}, CSImageButtonFixedSize | CSImageButtonImageLeft,
            0},
        {u"IAP1,40,32,2;CHARTLAYOUT", TRUE, u"IAP1,40,32,2;CHARTLAYOUT", {1, 40, 32, 2, -1}, {40, 32},
            CSImageButtonLatching | CSImageButtonFixedSize, 0},
        {u"iap1,54,48,0,7;CHARTSUBTYPE5BUTTONS", TRUE, u"iap1,54,48,0,7;CHARTSUBTYPE5BUTTONS", {1, 54, 48, 0, 7},
            {54, 48}, CSImageButtonLatching, 0},
        // Only two numbers: the geometry stays as it was, the whole bitmap shows.
        {u"IP1,40;CHARTLAYOUT", TRUE, u"IP1,40;CHARTLAYOUT", {}, {160, 32}, CSImageButtonFixedSize, 0},
        {u" XCOWNFSUD ; PASTE ;  Keep  ", TRUE, u"  Keep  ", {}, {16, 15},
            CSImageButtonPlain | CSImageButtonNoCorners | CSImageButtonDarkFrame | CSImageButtonWiden |
                CSImageButtonNoEdge | CSImageButtonNoFace | CSImageButtonS | CSImageButtonHugImage |
                CSImageButtonKeepBlanks,
            0},
        // No ';': style letters alone.
        {u"IZ", FALSE, u"IZ", {}, {0, 0}, 1, CSImageButtonFixedSize},
    };
    for (const CSImageButtonStyleCase& styleCase : cases) {
        SCOPED_TRACE(std::string(CString(styleCase.text).ToUtf8()));
        EXPECT_EQ(attach(styleCase.text), styleCase.loaded);
        EXPECT_EQ(button->GetWindowText(), CString(styleCase.windowText));
        const CSImageGeometry& geometry = button->getImageGeometry();
        EXPECT_EQ(geometry.mode, styleCase.geometry.mode);
        EXPECT_EQ(geometry.cellWidth, styleCase.geometry.cellWidth);
        EXPECT_EQ(geometry.cellHeight, styleCase.geometry.cellHeight);
        EXPECT_EQ(geometry.index, styleCase.geometry.index);
        EXPECT_EQ(geometry.extra, styleCase.geometry.extra);
        const RECT& image = button->getImageRect();
        EXPECT_EQ(image.right - image.left, styleCase.image.cx);
        EXPECT_EQ(image.bottom - image.top, styleCase.image.cy);
        EXPECT_EQ(button->getStyle() & styleCase.flagsSet, styleCase.flagsSet);
        EXPECT_EQ(button->getStyle() & styleCase.flagsClear, 0u);
        // Removes the window so that the next case's item is the only child with this id.
        button->DestroyWindow();
    }
    // Nothing was missing: no report.
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

TEST_F(CSImageButtonTest, SizedToItsContentsTheButtonIsTheBitmapAndItsEdge)
{
    ASSERT_TRUE(attach(u"IZ;FFNEWFORMULA"));
    const SIZE size = windowSize();
    // The edge takes two pixels on each side, so a 16 by 15 bitmap gives a window of 20 by 19.
    EXPECT_EQ(size.cx, 16 + 4);
    EXPECT_EQ(size.cy, 15 + 4);
    EXPECT_EQ(button->getImageRect().left, 2);
    EXPECT_EQ(button->getImageRect().top, 2);
    const RECT& focus = button->getFocusRect();
    // The focus rectangle lies one pixel inside the image, which runs from 2 to 18: hence 3 to 17.
    EXPECT_EQ(focus.left, 3);
    EXPECT_EQ(focus.right, 17);
}

// The expected places are functions because the caption's size depends on the font, which is known
// only once the button is attached.
struct CSImageButtonLayoutCase {
    const char16_t* text;
    // Expected from the image's size (16 x 15) and the caption's (tw x th).
    std::function<RECT(LONG tw, LONG th)> image;
    std::function<RECT(LONG tw, LONG th)> caption;
    std::function<SIZE(LONG tw, LONG th)> window;
};

TEST_F(CSImageButtonTest, TheCaptionSitsWhereTheLetterSaysWithAndWithoutTheFixedSize)
{
    // The size of the PASTE bitmap. In the cases below 6 is the margin at the outer sides, 2 the
    // gap between image and caption, and in windows sized by Z another 2 the edge on each side.
    const LONG w = 16;
    const LONG h = 15;
    auto fixedWindow = [](LONG, LONG) { return SIZE{100, 40}; };
    const CSImageButtonLayoutCase cases[] = {
        {u"IL;PASTE;Go", [&](LONG, LONG) { return RECT{6, (40 - h) / 2, 6 + w, (40 - h) / 2 + h}; },
            [&](LONG tw, LONG th) {
                // The caption is centred in the space right of the image, moved on by the gap. For
                // a caption 14 wide: 24 + 78 / 2 - 7 = 56. Down the button it is centred and then
                // set one pixel lower.
                const LONG left = 6 + w + 2 + (100 - (6 + w)) / 2 - tw / 2;
                return RECT{left, (40 - th) / 2 + 1, left + tw, (40 - th) / 2 + 1 + th};
            },
            fixedWindow},
        {u"ILZ;PASTE;Go",
            [&](LONG, LONG th) {
                // The lower of image and caption is centred against the higher one, so at most one
                // of the two moves down. With a caption 19 high the image, 15 high, moves down by
                // 2 and the caption stays.
                const LONG down = th > h ? (th - h) / 2 : 0;
                return RECT{8, 2 + down, 8 + w, 2 + down + h};
            },
            [&](LONG tw, LONG th) {
                const LONG down = h > th ? (h - th) / 2 : 0;
                return RECT{2 + 6 + w + 2, 2 + down + 1, 2 + 6 + w + 2 + tw, 2 + down + 1 + th};
            },
            [&](LONG tw, LONG th) { return SIZE{6 + w + 2 + tw + 6 + 4, std::max(h, th) + 4}; }},
        {u"IR;PASTE;Go", [&](LONG, LONG) { return RECT{100 - 6 - w, (40 - h) / 2, 100 - 6, (40 - h) / 2 + h}; },
            [&](LONG tw, LONG th) {
                // With the image at the right the caption is centred in the 84 pixels that the
                // image's width leaves; the margin is not taken off. A caption 14 wide starts at
                // 42 - 7 = 35.
                const LONG left = (100 - w) / 2 - tw / 2;
                return RECT{left, (40 - th) / 2 + 1, left + tw, (40 - th) / 2 + 1 + th};
            },
            fixedWindow},
        {u"IRZ;PASTE;Go",
            [&](LONG tw, LONG th) {
                // The order is turned round: edge, margin, caption, gap, image. A caption 14 wide
                // puts the image at 2 + 6 + 14 + 2 = 24 and makes the window 44 + 4 = 48 wide.
                const LONG down = th > h ? (th - h) / 2 : 0;
                return RECT{2 + 6 + tw + 2, 2 + down, 2 + 6 + tw + 2 + w, 2 + down + h};
            },
            [&](LONG tw, LONG th) {
                const LONG down = h > th ? (h - th) / 2 : 0;
                return RECT{8, 2 + down + 1, 8 + tw, 2 + down + 1 + th};
            },
            [&](LONG tw, LONG th) { return SIZE{6 + tw + 2 + w + 6 + 4, std::max(h, th) + 4}; }},
        {u"IT;PASTE;Go", [&](LONG, LONG) { return RECT{(100 - w) / 2, 0, (100 - w) / 2 + w, h}; },
            [&](LONG tw, LONG th) { return RECT{(100 - tw) / 2, h, (100 - tw) / 2 + tw, h + th}; }, fixedWindow},
        {u"ITZ;PASTE;Go",
            [&](LONG tw, LONG) {
                // With image and caption one above the other, the wider one sets the window's
                // width and the narrower is centred on it. A caption 14 wide under the image of 16
                // moves right by 1 in a window 20 wide; no gap or margin is added.
                const LONG right = tw > w ? (tw - w) / 2 : 0;
                return RECT{2 + right, 2, 2 + right + w, 2 + h};
            },
            [&](LONG tw, LONG th) {
                const LONG right = w > tw ? (w - tw) / 2 : 0;
                return RECT{2 + right, 2 + h, 2 + right + tw, 2 + h + th};
            },
            [&](LONG tw, LONG th) { return SIZE{std::max(w, tw) + 4, h + th + 4}; }},
        {u"IB;PASTE;Go", [&](LONG, LONG th) { return RECT{(100 - w) / 2, th, (100 - w) / 2 + w, th + h}; },
            [&](LONG tw, LONG th) { return RECT{(100 - tw) / 2, 0, (100 - tw) / 2 + tw, th}; }, fixedWindow},
        {u"IBZ;PASTE;Go",
            [&](LONG tw, LONG th) {
                // The same as for T with the two swapped: the caption starts at the edge and the
                // image directly below it, at 2 + th.
                const LONG right = tw > w ? (tw - w) / 2 : 0;
                return RECT{2 + right, 2 + th, 2 + right + w, 2 + th + h};
            },
            [&](LONG tw, LONG th) {
                const LONG right = w > tw ? (w - tw) / 2 : 0;
                return RECT{2 + right, 2, 2 + right + tw, 2 + th};
            },
            [&](LONG tw, LONG th) { return SIZE{std::max(w, tw) + 4, h + th + 4}; }},
    };
    for (const CSImageButtonLayoutCase& layoutCase : cases) {
        SCOPED_TRACE(std::string(CString(layoutCase.text).ToUtf8()));
        ASSERT_TRUE(attach(layoutCase.text));
        const SIZE text = captionSize(u"Go");
        // An unmeasured caption of width 0 would satisfy many of the formulas without proving
        // anything.
        ASSERT_GT(text.cx, 0);
        const RECT image = layoutCase.image(text.cx, text.cy);
        const RECT caption = layoutCase.caption(text.cx, text.cy);
        const SIZE window = layoutCase.window(text.cx, text.cy);
        EXPECT_TRUE(EqualRect(&button->getImageRect(), &image))
            << button->getImageRect().left << "," << button->getImageRect().top << " not " << image.left << ","
            << image.top;
        EXPECT_TRUE(EqualRect(&button->getTextRect(), &caption))
            << button->getTextRect().left << "," << button->getTextRect().top << " not " << caption.left << ","
            << caption.top;
        EXPECT_EQ(windowSize().cx, window.cx);
        EXPECT_EQ(windowSize().cy, window.cy);
        button->DestroyWindow();
    }
}

// Every pixel of the picture's cell shows at `origin` in the dialog's picture, in its mapped colour.
void csImageButtonTestExpectCell(HDC image, const CSImageButtonTestCell& cell, POINT origin)
{
    // Counts the pixels compared, so that a cell that is wholly transparent cannot pass.
    int shown = 0;
    for (int32_t y = 0; y < cell.height; ++y)
        for (int32_t x = 0; x < cell.width; ++x) {
            const COLORREF source = cell.at(x, y);
            if (source == cell.transparent)
                continue;
            ++shown;
            // A fatal failure leaves only this helper, at the first wrong pixel; the test that
            // called it carries on.
            ASSERT_EQ(GetPixel(image, origin.x + x, origin.y + y), source) << x << "," << y;
        }
    EXPECT_GT(shown, 0);
}

TEST_F(CSImageButtonTest, UpPushedAndPlainButtonsDrawTheBitmapInPlaceOrOnePixelOn)
{
    ASSERT_TRUE(attach(u"IZ;FFNEWFORMULA"));
    const CSImageButtonTestCell cell = csImageButtonTestCell(u"FFNEWFORMULA", RECT{0, 0, 16, 15});
    // The button's place plus its two-pixel edge, so the bitmap's first pixel is expected at 12,
    // 12.
    const POINT up{csImageButtonTestPlace.x + 2, csImageButtonTestPlace.y + 2};
    HDC image = settle();
    csImageButtonTestExpectCell(image, cell, up);
    // Raised: the outer light edge one pixel in at the left and top, the outer dark one at the right.
    EXPECT_EQ(GetPixel(image, csImageButtonTestPlace.x + 1, csImageButtonTestPlace.y + 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The button is 20 wide, so 18 is the last column but one, just as 1 is the second.
    EXPECT_EQ(GetPixel(image, csImageButtonTestPlace.x + 18, csImageButtonTestPlace.y + 5), RGB(0, 0, 0));

    button->SetState(TRUE);
    image = settle();
    // A pushed button shows its picture one pixel to the right and down, from 13, 13.
    csImageButtonTestExpectCell(image, cell, POINT{up.x + 1, up.y + 1});
    // Sunken: dark at the left, light at the right.
    EXPECT_EQ(GetPixel(image, csImageButtonTestPlace.x + 1, csImageButtonTestPlace.y + 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(image, csImageButtonTestPlace.x + 18, csImageButtonTestPlace.y + 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    button->DestroyWindow();

    // A plain picture never looks pushed.
    ASSERT_TRUE(attach(u"IXZ;FFNEWFORMULA"));
    button->SetState(TRUE);
    image = settle();
    csImageButtonTestExpectCell(image, cell, up);
    EXPECT_EQ(GetPixel(image, csImageButtonTestPlace.x + 1, csImageButtonTestPlace.y + 5), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(CSImageButtonTest, ADisabledButtonEmbossesItsBitmapInShadowAndHighlight)
{
    // This bitmap has coloured pixels, so the test can tell an embossed picture from one merely
    // drawn in its own colours.
    ASSERT_TRUE(attach(u"IZ;FFEDITFORMULA"));
    button->EnableWindow(FALSE);
    HDC image = settle();
    const CSImageButtonTestCell cell = csImageButtonTestCell(u"FFEDITFORMULA", RECT{0, 0, 16, 15});
    const POINT at{csImageButtonTestPlace.x + 2, csImageButtonTestPlace.y + 2};
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    int lit = 0;
    // The outermost pixels of the picture lie under the inner edge.
    for (int32_t y = 1; y < cell.height - 1; ++y)
        for (int32_t x = 1; x < cell.width - 1; ++x) {
            const COLORREF source = cell.at(x, y);
            // Pixels that already have the highlight colour count as background: they cast no
            // shadow.
            const bool inked = source != cell.transparent && source != light;
            if (inked) {
                ASSERT_EQ(GetPixel(image, at.x + x, at.y + y), shadow) << x << "," << y;
            }
            // The highlight is the inked shape moved one pixel right and down, with the shadow on
            // top. If 4, 4 is ink and 5, 5 is not, then 4, 4 shows shadow and 5, 5 highlight; if
            // both are ink, both show shadow.
            const bool belowRightOfInk = x > 0 && y > 0 && cell.at(x - 1, y - 1) != cell.transparent &&
                                         cell.at(x - 1, y - 1) != light;
            if (belowRightOfInk && !inked) {
                ASSERT_EQ(GetPixel(image, at.x + x, at.y + y), light) << x << "," << y;
                ++lit;
            }
        }
    EXPECT_GT(lit, 0);
    // No colour of the picture is left: the red and yellow are gone.
    for (int32_t y = 1; y < cell.height - 1; ++y)
        for (int32_t x = 1; x < cell.width - 1; ++x) {
            const COLORREF drawn = GetPixel(image, at.x + x, at.y + y);
            EXPECT_TRUE(drawn == shadow || drawn == light || drawn == GetSysColor(COLOR_BTNFACE)) << x << "," << y;
        }
}

TEST_F(CSImageButtonTest, ALatchingButtonShowsItsCellGoesDownOnPressAndSendsTheCommandOnRelease)
{
    // Index 2 counts from zero: the cell starts at 2 * 40 = 80 in the bitmap. In the fixed window
    // it lies at (60 - 40) / 2 = 10 and (50 - 32) / 2 = 9.
    ASSERT_TRUE(attach(u"IAP1,40,32,2;CHARTLAYOUT", SIZE{60, 50}));
    HDC image = settle();
    // The third 40 x 32 cell, centred in the fixed 60 x 50 button.
    const CSImageButtonTestCell third = csImageButtonTestCell(u"CHARTLAYOUT", RECT{80, 0, 120, 32});
    csImageButtonTestExpectCell(image, third, POINT{csImageButtonTestPlace.x + 10, csImageButtonTestPlace.y + 9});

    driver.pressAt(POINT{csImageButtonTestPlace.x + 30, csImageButtonTestPlace.y + 25});
    settle();
    // The press alone changes only how the button looks; the command waits for the release.
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_EQ(button->GetState() & BST_PUSHED, BST_PUSHED);
    driver.releaseAt(POINT{csImageButtonTestPlace.x + 30, csImageButtonTestPlace.y + 25});
    settle();
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].id, csImageButtonTestId);
    // Code 0 is BN_CLICKED, so the dialog hears an ordinary button click.
    EXPECT_EQ(parent.commands[0].code, 0);
    EXPECT_EQ(parent.commands[0].control, button->m_hWnd);
    // Down until the owner lets it up.
    EXPECT_EQ(button->GetState() & BST_PUSHED, BST_PUSHED);
    image = settle();
    csImageButtonTestExpectCell(image, third, POINT{csImageButtonTestPlace.x + 11, csImageButtonTestPlace.y + 10});
}

TEST_F(CSImageButtonTest, EnterOnTheButtonSendsItsCommand)
{
    ASSERT_TRUE(attach(u"I;PASTE"));
    MSG enter;
    enter.hwnd = button->m_hWnd;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // The message is offered to the translation step directly, without a message loop. TRUE means
    // that it was used up there and needs no further dispatch.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(enter));
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].id, csImageButtonTestId);
    MSG other = enter;
    other.wParam = VK_SPACE;
    // Space is left to the button's normal key handling.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(other));
    button->setLatchMode(1);
    // In latch mode the button no longer takes Enter, so the same message now passes through.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(enter));
}

TEST_F(CSImageButtonTest, AMissingBitmapIsReportedAndTheCaptionDrawnAlone)
{
    // The result is FALSE, yet the button is attached and has laid out its caption, which the rest
    // of this part relies on.
    EXPECT_FALSE(attach(u"IL;NOSUCHPICTURE;&Open"));
    const auto& shown = GetHeadlessMessageSink().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"NOSUCHPICTURE");
    EXPECT_EQ(shown[0].caption, u"Could not load bitmap");
    EXPECT_FALSE(button->hasBitmap());
    HDC image = settle();
    const RECT& text = button->getTextRect();
    ASSERT_FALSE(IsRectEmpty(&text));
    // Which pixels of the rectangle are inked depends on the font, so finding some in the text
    // colour is enough. The rectangle counts from the button's corner, hence the button's place is
    // added to each point.
    int inked = 0;
    for (LONG y = text.top; y < text.bottom; ++y)
        for (LONG x = text.left; x < text.right; ++x)
            inked += GetPixel(image, csImageButtonTestPlace.x + x, csImageButtonTestPlace.y + y) ==
                             GetSysColor(COLOR_BTNTEXT) ? 1 : 0;
    EXPECT_GT(inked, 0);
    button->DestroyWindow();

    // Style letters alone: nothing is drawn over the dialog and nothing reported.
    GetHeadlessMessageSink().clear();
    EXPECT_FALSE(attach(u"IZ"));
    image = settle();
    // The button covers 10 to 110 across and 10 to 50 down, so 200, 150 is bare dialog and gives
    // the colour that must show through everywhere.
    const COLORREF beside = GetPixel(image, 200, 150);
    for (LONG y = 0; y < 40; ++y)
        for (LONG x = 0; x < 100; ++x)
            ASSERT_EQ(GetPixel(image, csImageButtonTestPlace.x + x, csImageButtonTestPlace.y + y), beside);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

} // namespace

namespace {

// Visual styles of the test: every background drawn is remembered.
class CSImageButtonTestThemes : public UxThemeProvider {
public:
    // In the order drawn, so the last entry is the state of the latest paint.
    std::vector<int> states;
    int opened = 0;
    int closed = 0;
    HTHEME openThemeData(HWND, LPCWSTR classList) override
    {
        EXPECT_EQ(std::u16string(classList), u"Button");
        ++opened;
        // The handle has to be something other than null, which would mean that there is no theme;
        // the object's own address serves, and nothing here looks into it.
        return reinterpret_cast<HTHEME>(this);
    }
    HRESULT closeThemeData(HTHEME) override
    {
        ++closed;
        return 0;
    }
    // Draws nothing and only records the state, so this test is about the states asked for and not
    // about pixels.
    HRESULT drawThemeBackground(HTHEME, HDC, int part, int state, const RECT*, const RECT*) override
    {
        EXPECT_EQ(part, 1);
        states.push_back(state);
        return 0;
    }
};

TEST_F(CSImageButtonTest, UnderVisualStylesTheStateFollowsTheButtonAndTheMouse)
{
    CSImageButtonTestThemes themes;
    // Set before the button is attached, so that its theme is opened through this provider from
    // the start.
    UxThemeProvider* previousThemes = getUxTheme().setProvider(&themes);
    ASSERT_TRUE(attach(u"IZ;FFNEWFORMULA"));
    settle();
    ASSERT_FALSE(themes.states.empty());
    EXPECT_EQ(themes.states.back(), 1); // normal
    button->SetState(TRUE);
    settle();
    EXPECT_EQ(themes.states.back(), 3); // pressed
    button->SetState(FALSE);
    button->SetFocus();
    settle();
    EXPECT_EQ(themes.states.back(), 5); // default, for the focus
    // The mouse comes over the button: hot; it goes elsewhere: normal again.
    driver.moveTo(POINT{csImageButtonTestPlace.x + 5, csImageButtonTestPlace.y + 5});
    settle();
    // Hot wins over the state for the focus, which the button still has.
    EXPECT_EQ(themes.states.back(), 2);
    driver.moveTo(POINT{250, 150});
    settle();
    // The focus has stayed on the button, so without the mouse it returns to 5 and not to 1.
    EXPECT_EQ(themes.states.back(), 5);
    button->EnableWindow(FALSE);
    settle();
    EXPECT_EQ(themes.states.back(), 4); // disabled
    // One handle served all the paints above; it is kept between them and not opened anew for
    // each.
    EXPECT_EQ(themes.opened, 1);
    button->SendMessage(WM_THEMECHANGED);
    // A theme change makes the held handle stale, so the button has to give it back.
    EXPECT_EQ(themes.closed, 1);
    // The provider is a local of this test. Button and dialog go first, while it is still
    // installed, so that closing them cannot reach a provider that no longer exists.
    button.reset();
    parent.DestroyWindow();
    getUxTheme().setProvider(previousThemes);
}

TEST_F(CSImageButtonTest, SpaceWorksALatchingButtonAndALatchedReleaseOutsideGoesToTheParent)
{
    ASSERT_TRUE(attach(u"IAP1,40,32,0;CHARTLAYOUT", SIZE{60, 50}));
    button->SetFocus();
    driver.key(VK_SPACE);
    settle();
    ASSERT_EQ(parent.commands.size(), 1u);
    // The key sends one command and leaves the button down, as a press and release of the mouse
    // does.
    EXPECT_EQ(button->GetState() & BST_PUSHED, BST_PUSHED);

    // In latch mode the press holds the mouse; a release off the button is the parent's.
    button->SetState(FALSE);
    button->setLatchMode(1);
    button->setLatched(1);
    EXPECT_EQ(button->isLatched(), 1);
    EXPECT_EQ(button->GetState() & BST_PUSHED, BST_PUSHED);
    driver.pressAt(POINT{csImageButtonTestPlace.x + 20, csImageButtonTestPlace.y + 20});
    driver.releaseAt(POINT{200, 150});
    settle();
    // Still the one command from the space key: a release off the button is no click.
    EXPECT_EQ(parent.commands.size(), 1u);
    ASSERT_EQ(parent.releases.size(), 1u);
    // The parent gets the point in its own client coordinates, not in those of the button, which
    // would be 190, 140.
    EXPECT_EQ(parent.releases[0].x, 200);
    EXPECT_EQ(parent.releases[0].y, 150);
    // The mouse must be free again after the release, or later input would still go to the button.
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace

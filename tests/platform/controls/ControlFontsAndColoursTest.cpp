/*
 * Paints the standard controls without a screen and reads the pixels back, to pin how fonts,
 * colours answered by the parent, dialog backgrounds and mnemonics show. The fixture sets a
 * renderer and makes one parent window for each test; the parent's procedure notes the colour
 * messages and answers them from a shared global that a test fills before painting. A control test
 * creates children, changes a font or the answer, and samples the image that the paint helper
 * returns. Dialog tests encode a template in memory and look at the font or the background the
 * dialog gives itself.
 */
#include "platform/controls/StandardControls.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

HFONT controlFontsFontOf(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The negative height asks for a character height rather than a cell height. The structure is
// zeroed first because the copied face name brings no terminator of its own.
HFONT controlFontsMake(int height)
{
    LOGFONTW description{};
    description.lfHeight = height;
    std::u16string_view face = u"Liberation Sans";
    std::copy(face.begin(), face.end(), description.lfFaceName);
    return CreateFontIndirectW(&description);
}

// What the parent of the painted controls answers to their colour messages.
struct ControlFontsParent {
    std::vector<UINT> asked;
    // While this is null the parent answers zero, which leaves a control its own colours; the text
    // colour and mode below then go unused.
    HBRUSH brush = nullptr;
    COLORREF text = 0;
    int mode = OPAQUE;
};
// Shared between the tests and the window procedure, which has no other way to reach a test's
// state. SetUp resets it, so no answer carries over to the next test.
ControlFontsParent controlFontsParent;

// The colour messages have consecutive numbers, so one range check takes them all. wParam is the
// control's device context: the colour and mode set on it hold for the text that the control draws
// next, while the returned brush is for its background.
LRESULT controlFontsParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC)
        return DefWindowProcW(window, message, wParam, lParam);
    controlFontsParent.asked.push_back(message);
    if (controlFontsParent.brush) {
        SetTextColor(reinterpret_cast<HDC>(wParam), controlFontsParent.text);
        SetBkMode(reinterpret_cast<HDC>(wParam), controlFontsParent.mode);
    }
    return reinterpret_cast<LRESULT>(controlFontsParent.brush);
}

// The window class is registered once for the whole suite, while the parent window and the
// renderer are new for each test. Tests find the parent's client area, 200 by 120, as the image
// that paint() returns.
class ControlFontsAndColoursTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = controlFontsParentProcedure;
        windowClass.lpszClassName = u"ControlFontsAndColoursParent";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }
    static void TearDownTestSuite() { UnregisterClassW(u"ControlFontsAndColoursParent", nullptr); }
    void SetUp() override
    {
        InstallStandardControls();
        // Set before the parent is created, so that the window lives under this renderer from its
        // start; TearDown destroys the window first and only then puts the previous renderer back.
        previous = SetWindowRenderer(&renderer);
        controlFontsParent = ControlFontsParent{};
        parent = CreateWindowExW(0, u"ControlFontsAndColoursParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 120,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        SetWindowRenderer(previous);
    }
    HWND child(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height)
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                               nullptr, nullptr, nullptr);
    }
    // Paints what is due and answers the image of the parent.
    HDC paint()
    {
        // The file is only a by-product of painting and is removed at once; the tests read the
        // renderer's image. That image keeps its pixels between calls, so a control that is not
        // due keeps what it drew last. The context belongs to the renderer and is not released by
        // the tests.
        std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-control-fonts.png";
        EXPECT_TRUE(renderer.paintToPng(parent, png.string().c_str()));
        std::filesystem::remove(png);
        return renderer.imageOf(parent);
    }
    // The rows of the rectangle holding a pixel that passes the test.
    template <typename Test>
    int rowsOf(HDC image, const RECT& rect, Test test)
    {
        int rows = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            bool found = false;
            // The scan of a row stops at its first match, so a row counts once however much ink it
            // holds. The right and bottom edges are exclusive, as usual for a RECT.
            for (LONG x = rect.left; x < rect.right && !found; ++x)
                found = test(GetPixel(image, x, y));
            rows += found ? 1 : 0;
        }
        return rows;
    }
    static auto notColour(COLORREF background)
    {
        // The colour is captured by value, since the returned test outlives this call's parameter.
        return [background](COLORREF pixel) { return pixel != background; };
    }
    // Text drawn in blue, smoothed on any background: more blue than red and green.
    static bool bluish(COLORREF pixel)
    {
        // A COLORREF holds red in its lowest byte. Smoothing mixes blue with the background, hence
        // a margin instead of an exact match: half blue on white gives 128, 128, 255 and passes,
        // while a grey with three equal channels never does.
        const int red = pixel & 0xFF;
        const int green = (pixel >> 8) & 0xFF;
        const int blue = (pixel >> 16) & 0xFF;
        return blue > red + 60 && blue > green + 60;
    }
    static bool dark(COLORREF pixel)
    {
        // All three channels have to be low, so neither pure red nor pure blue counts as dark:
        // each has one channel at 255.
        return (pixel & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && ((pixel >> 16) & 0xFF) < 100;
    }

    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND parent = nullptr;
};

} // namespace

TEST_F(ControlFontsAndColoursTest, EveryControlKeepsTheFontItIsGiven)
{
    HFONT font = controlFontsMake(-20);
    for (LPCWSTR className : {u"Button", u"Edit", u"Static", u"ListBox", u"ComboBox"}) {
        HWND control = child(className, u"", 0, 0, 0, 40, 20);
        EXPECT_EQ(controlFontsFontOf(control), nullptr) << "none until one is set";
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(controlFontsFontOf(control), font);
        DestroyWindow(control);
    }
    // Checked after the last control is gone: a control only remembers the handle from WM_SETFONT,
    // so the test still has to delete the font.
    EXPECT_TRUE(IsGdiObject(font)) << "the controls do not own it";
    DeleteObject(font);
}

TEST_F(ControlFontsAndColoursTest, ADialogMakesItsTemplatesFontAndGivesItToEveryControl)
{
    dialogbytes::Dialog dialog = dialogbytes::sample(true, true);
    dialog.face = u"Liberation Serif";
    dialog.pointSize = 12;
    // Keeps only the first item, which is looked up by id 1 below, and adds a label with id 1002,
    // so that two controls are asked for the font.
    dialog.items.resize(1);
    dialog.items.push_back(dialogbytes::Item{0x50000000, 7, 40, 80, 8, 1002, 0x0082, {}, u"Label", {}});
    std::vector<uint8_t> bytes = dialogbytes::encode(dialog);
    HWND made = CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, nullptr, 0);
    ASSERT_NE(made, nullptr);
    HFONT font = controlFontsFontOf(made);
    ASSERT_NE(font, nullptr);
    LOGFONTW description{};
    ASSERT_GT(GetObjectW(font, sizeof description, &description), 0);
    EXPECT_EQ(std::u16string(description.lfFaceName), u"Liberation Serif");
    HDC display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    // Points become pixels at the display's resolution, 72 points to the inch: at 96 pixels per
    // inch, 12 points give 12 * 96 / 72 = 16, and so a height of -16.
    EXPECT_EQ(description.lfHeight, -MulDiv(12, GetDeviceCaps(display, LOGPIXELSY), 72));
    DeleteDC(display);
    EXPECT_EQ(description.lfWeight, 700) << "the extended block's weight and italic";
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(controlFontsFontOf(GetDlgItem(made, 1)), font);
    EXPECT_EQ(controlFontsFontOf(GetDlgItem(made, 1002)), font);
    // This font was made by the dialog and not handed in through WM_SETFONT, so it dies with the
    // dialog and the test must not delete it.
    DestroyWindow(made);
    EXPECT_FALSE(IsGdiObject(font)) << "deleted with the dialog";

    dialog.hasFont = false;
    // The encoded bytes are a snapshot, so the changed description has to be encoded again.
    bytes = dialogbytes::encode(dialog);
    made = CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(controlFontsFontOf(made), nullptr) << "a template without a font block";
    DestroyWindow(made);
}

TEST_F(ControlFontsAndColoursTest, ControlsDrawTheirTextInTheFontSet)
{
    HWND small = child(u"Static", u"MMMM", 0, 0, 0, 100, 50);
    HWND large = child(u"Static", u"MMMM", 0, 100, 0, 100, 50);
    HFONT smallFont = controlFontsMake(-10);
    HFONT largeFont = controlFontsMake(-30);
    SendMessageW(small, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont), TRUE);
    SendMessageW(large, WM_SETFONT, reinterpret_cast<WPARAM>(largeFont), TRUE);
    HDC image = paint();
    // The two labels lie side by side, each counted in its own half of the image. Any pixel other
    // than the face colour counts, smoothed edges included.
    const int smallRows = rowsOf(image, RECT{0, 0, 100, 50}, notColour(GetSysColor(COLOR_3DFACE)));
    const int largeRows = rowsOf(image, RECT{100, 0, 200, 50}, notColour(GetSysColor(COLOR_3DFACE)));
    EXPECT_GT(smallRows, 3);
    EXPECT_GT(largeRows, 2 * smallRows) << "the large font's letters are taller";
    // The controls go first, as they still hold the font handles deleted next.
    DestroyWindow(small);
    DestroyWindow(large);
    DeleteObject(smallFont);
    DeleteObject(largeFont);
}

TEST_F(ControlFontsAndColoursTest, ThePaintedControlsAskTheirParentForTheirColours)
{
    struct Case {
        LPCWSTR className;
        DWORD style;
        UINT asked;
    };
    // The message depends on the style as well as the class: a button and an edit field each
    // appear twice, and with the second style they ask as a static does.
    const Case cases[] = {
        {u"Static", 0, WM_CTLCOLORSTATIC},       {u"Button", 0, WM_CTLCOLORBTN},
        {u"Button", 0x3, WM_CTLCOLORSTATIC},     {u"Edit", 0, WM_CTLCOLOREDIT},
        {u"Edit", 0x0800, WM_CTLCOLORSTATIC},    {u"ListBox", 0, WM_CTLCOLORLISTBOX},
        {u"ComboBox", 0, WM_CTLCOLOREDIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        HWND control = child(c.className, u"", c.style, 10, 10, 60, 30);
        // Uses up the paint due from creation, so that after the clearing only the InvalidateRect
        // can cause a question. The comparison with a one-element list also fails if the control
        // asks twice in one paint.
        paint();
        controlFontsParent.asked.clear();
        InvalidateRect(control, nullptr, TRUE);
        paint();
        EXPECT_EQ(controlFontsParent.asked, std::vector<UINT>{c.asked});
        DestroyWindow(control);
    }
}

TEST_F(ControlFontsAndColoursTest, ABrushAnsweredFillsTheControlAndItsTextTakesTheColourSet)
{
    const COLORREF red = 0x000000FF;
    const COLORREF blue = 0x00FF0000;
    HWND label = child(u"Static", u"MMMM", 0, 10, 10, 80, 30);
    HDC image = paint();
    // The label covers 10 to 90 across and 10 to 40 down, so this pixel lies just inside its lower
    // right corner, away from the text.
    EXPECT_EQ(GetPixel(image, 88, 38), GetSysColor(COLOR_3DFACE)) << "no brush: the control's own colours";
    EXPECT_GT(rowsOf(image, RECT{10, 10, 90, 40}, dark), 3);
    EXPECT_EQ(rowsOf(image, RECT{10, 10, 90, 40}, bluish), 0);

    HBRUSH redBrush = CreateSolidBrush(red);
    controlFontsParent.brush = redBrush;
    controlFontsParent.text = blue;
    // In transparent mode the letters leave their cells unfilled, so the brush shows around them.
    controlFontsParent.mode = TRANSPARENT;
    // A new answer from the parent does not make the label due for painting; without this the old
    // pixels would stay.
    InvalidateRect(label, nullptr, TRUE);
    image = paint();
    EXPECT_EQ(GetPixel(image, 88, 38), red);
    EXPECT_GT(rowsOf(image, RECT{10, 10, 90, 40}, bluish), 3);
    EXPECT_EQ(rowsOf(image, RECT{10, 10, 90, 40}, dark), 0);

    // The stock null brush leaves what lies under the control.
    HBRUSH green = CreateSolidBrush(0x0000FF00);
    RECT under{10, 10, 90, 40};
    // Drawn straight into the image and not through any window. The green can only survive the
    // next paint if the label fills nothing itself.
    FillRect(image, &under, green);
    controlFontsParent.brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    InvalidateRect(label, nullptr, FALSE);
    image = paint();
    EXPECT_EQ(GetPixel(image, 88, 38), 0x0000FF00u);
    DeleteObject(green);
    DeleteObject(redBrush);
    DestroyWindow(label);
}

namespace {

HBRUSH controlFontsDialogBrush = nullptr;

// For a colour message a dialog procedure returns the brush directly as its result. A null brush
// is the same value as FALSE, which means not handled, so the dialog falls back to its default
// background.
INT_PTR controlFontsDialogProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    return message == WM_CTLCOLORDLG ? reinterpret_cast<INT_PTR>(controlFontsDialogBrush) : FALSE;
}

} // namespace

TEST_F(ControlFontsAndColoursTest, ADialogErasesItsBackgroundWithTheBrushItAnswers)
{
    dialogbytes::Dialog layout;
    layout.style |= WS_VISIBLE;
    std::vector<uint8_t> bytes = dialogbytes::encode(layout);
    struct Case {
        COLORREF brush; // 0: none answered
        COLORREF expected;
    };
    const Case cases[] = {{0, GetSysColor(COLOR_3DFACE)}, {RGB(0, 128, 255), RGB(0, 128, 255)}};
    for (const Case& c : cases) {
        // Zero stands for no brush, so black itself cannot be one of the cases.
        controlFontsDialogBrush = c.brush ? CreateSolidBrush(c.brush) : nullptr;
        HWND made = CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr,
                                               controlFontsDialogProcedure, 0);
        ASSERT_NE(made, nullptr);
        std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-dialog-background.png";
        ASSERT_TRUE(renderer.paintToPng(made, png.string().c_str()));
        std::filesystem::remove(png);
        EXPECT_EQ(GetPixel(renderer.imageOf(made), 5, 5), c.expected);
        // The dialog goes before its brush, which its procedure would answer for as long as the
        // window exists.
        DestroyWindow(made);
        if (controlFontsDialogBrush)
            DeleteObject(controlFontsDialogBrush);
    }
}

TEST_F(ControlFontsAndColoursTest, TheMnemonicsAmpersandIsNotDrawnAndItsLetterIsUnderlined)
{
    HWND marked = child(u"Static", u"&MM", 0, 0, 0, 100, 40);
    HWND plain = child(u"Static", u"MM", 0, 100, 0, 100, 40);
    HWND raw = child(u"Static", u"&MM", SS_NOPREFIX, 0, 50, 100, 40);
    HDC image = paint();
    // The counterpart of rowsOf turned on its side: it counts columns holding dark ink, and so
    // measures how wide a text is. The captured image is the one painted above, so the labels must
    // not change in between.
    auto columns = [image](const RECT& rect) {
        int found = 0;
        for (LONG x = rect.left; x < rect.right; ++x) {
            bool inked = false;
            for (LONG y = rect.top; y < rect.bottom && !inked; ++y)
                inked = dark(GetPixel(image, x, y));
            found += inked ? 1 : 0;
        }
        return found;
    };
    const RECT markedArea{0, 0, 100, 40};
    const RECT plainArea{100, 0, 200, 40};
    // The underline spans the letter's advance, a pixel or two beyond its ink; an ampersand is far wider.
    EXPECT_LE(columns(markedArea), columns(plainArea) + 3) << "no ampersand drawn";
    // Both labels show the same letters, so additional inked rows can only come from the line
    // under the marked one.
    EXPECT_GT(rowsOf(image, markedArea, dark), rowsOf(image, plainArea, dark)) << "the underline";
    EXPECT_GT(columns(RECT{0, 50, 100, 90}), columns(plainArea) + 4) << "SS_NOPREFIX shows the ampersand";
    DestroyWindow(marked);
    DestroyWindow(plain);
    DestroyWindow(raw);
}

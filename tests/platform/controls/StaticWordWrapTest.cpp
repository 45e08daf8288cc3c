// A static's text drawn through the headless renderer and read back by
// pixel rows and columns: the aligned kinds wrap at words inside the
// control, the others keep one line cut at the edge.
#include "platform/controls/ControlPainting.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// The size has to suit the text below: at 120 pixels it must need at least three lines, and four
// line heights leave room for them.
constexpr int staticWrapWidth = 120;
constexpr int staticWrapHeight = 4 * ControlLineHeight;
constexpr const char16_t* staticWrapText = u"Long descriptions are cut at the right edge of their control";

// The ink (pixels not of the face colour) of one line's band of a static.
struct StaticWrapInk {
    // -1 means that the band has no ink, which the tests check as first < 0.
    int first = -1; // first and last inked column, client coordinates
    int last = -1;
    // Holds the whole band row by row, face-coloured pixels included, so two bands of equal width
    // can be compared directly and one row found by its offset.
    std::vector<COLORREF> pixels;
};

class StaticWordWrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // The renderer is a member that dies with the fixture, so the one it replaces is kept and
        // put back in TearDown.
        previous = SetWindowRenderer(&renderer);
        dialog = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 200, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(dialog, nullptr);
        // A negative height asks for a character height of 11 pixels rather than a cell height.
        // With a fixed font, the places where the text wraps do not depend on the default one.
        font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, DEFAULT_PITCH, u"Liberation Sans");
    }
    void TearDown() override
    {
        // The windows go first, because the statics still refer to the font until they are
        // destroyed with their dialog.
        DestroyWindow(dialog);
        DeleteObject(font);
        SetWindowRenderer(previous);
    }
    // Controls stand side by side by index, 130 pixels apart: index 0 starts at 10, index 4 at 530
    // and ends at 650, inside the 700-pixel dialog. Two controls with the same index would draw
    // over each other.
    HWND addStatic(const char16_t* text, DWORD style, int index)
    {
        const int left = 10 + index * (staticWrapWidth + 10);
        HWND made = CreateWindowExW(0, u"Static", text, WS_CHILD | WS_VISIBLE | style, left, 10, staticWrapWidth,
                                    staticWrapHeight, dialog, nullptr, nullptr, nullptr);
        // FALSE asks for no redraw here; paint() draws everything once the test has finished its
        // changes.
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return made;
    }
    // The drawing matters here, not the file: ink() reads the renderer's image afterwards, so the
    // PNG is removed at once. It returns void because ASSERT_TRUE can stand only in such a
    // function.
    void paint()
    {
        const std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-static-word-wrap.png";
        ASSERT_TRUE(renderer.paintToPng(dialog, png.string().c_str()));
        std::filesystem::remove(png);
    }
    // Needs a paint() after the last change to the control. The band is one ControlLineHeight
    // high, counted from the control's top, even when the control itself is lower than that.
    StaticWrapInk ink(HWND control, int line)
    {
        RECT rect;
        GetWindowRect(control, &rect);
        // The RECT is converted as two points, from the screen to the dialog, whose client
        // coordinates are used to address the image.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        HDC image = renderer.imageOf(dialog);
        StaticWrapInk found;
        for (int y = line * ControlLineHeight; y < (line + 1) * ControlLineHeight; ++y)
            for (int x = 0; x < rect.right - rect.left; ++x) {
                const COLORREF colour = GetPixel(image, rect.left + x, rect.top + y);
                found.pixels.push_back(colour);
                if (colour == GetSysColor(COLOR_3DFACE))
                    continue;
                // The start value -1 would win every std::min, so the first inked column is taken
                // as it is. For last, -1 is a fitting start for std::max. Ink at column 5 and then
                // at column 3 of the next row gives first 3 and last 5.
                found.first = found.first < 0 ? x : std::min(found.first, x);
                found.last = std::max(found.last, x);
            }
        return found;
    }

    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND dialog = nullptr;
    HFONT font = nullptr;
};

TEST_F(StaticWordWrapTest, TheAlignedKindsWrapInsideTheControlAndTheOthersKeepOneLine)
{
    struct Case {
        const char* name;
        DWORD style;
        bool wraps;
    };
    const Case cases[] = {
        {"left", SS_LEFT, true},
        {"centred", SS_CENTER, true},
        {"right", SS_RIGHT, true},
        {"left without word wrap", SS_LEFTNOWORDWRAP, false},
        {"simple", SS_SIMPLE, false},
    };
    std::vector<HWND> statics;
    for (const Case& c : cases)
        statics.push_back(addStatic(staticWrapText, c.style, static_cast<int>(statics.size())));
    paint();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const StaticWrapInk first = ink(statics[i], 0);
        const StaticWrapInk second = ink(statics[i], 1);
        ASSERT_GE(first.first, 0);
        if (!cases[i].wraps) {
            EXPECT_LT(second.first, 0) << "one line only";
            // Ink must reach column 112 of 0 to 119. The slack of 8 allows for a gap between
            // letters falling at the cut.
            EXPECT_GE(first.last, staticWrapWidth - 8) << "the line runs on to the edge";
            continue;
        }
        ASSERT_GE(second.first, 0) << "the text goes on on line 2";
        EXPECT_GE(ink(statics[i], 2).first, 0) << "and on line 3";
        for (const StaticWrapInk& line : {first, second}) {
            // Column 119 must stay free, so a line that was merely cut at the edge would be
            // noticed.
            EXPECT_LT(line.last, staticWrapWidth - 1) << "nothing past the right edge";
            if (cases[i].style == SS_LEFT) {
                EXPECT_LE(line.first, ControlTextInset + 1);
            } else if (cases[i].style == SS_RIGHT) {
                EXPECT_GE(line.last, staticWrapWidth - ControlTextInset - 4);
            } else {
                // Compares the free columns on both sides: ink from 20 to 98 leaves 20 on the left
                // and 119 - 98 = 21 on the right.
                EXPECT_NEAR(line.first, staticWrapWidth - 1 - line.last, 4) << "as much room left as right";
            }
        }
    }
}

TEST_F(StaticWordWrapTest, TheMnemonicIsUnderlinedOnTheLineThatShowsIt)
{
    // "folder" wraps onto line 2 in a control that narrow.
    HWND withMnemonic = addStatic(u"Open the &folder", SS_LEFT, 0);
    HWND without = addStatic(u"Open the folder", SS_LEFT, 1);
    HWND shown = addStatic(u"Open the &folder", SS_LEFT | SS_NOPREFIX, 2);
    for (HWND control : {withMnemonic, without, shown})
        SetWindowPos(control, nullptr, 0, 0, 70, staticWrapHeight, SWP_NOMOVE | SWP_NOZORDER);
    paint();
    // An underline drawn on the wrong line, or an & that took up room, would make the first lines
    // differ.
    EXPECT_EQ(ink(withMnemonic, 0).pixels, ink(without, 0).pixels);
    const StaticWrapInk plainLine = ink(without, 1);
    ASSERT_GE(plainLine.first, 0);
    // The underline is the one row of line 2 that differs.
    const StaticWrapInk markedLine = ink(withMnemonic, 1);
    // The pixels are stored row by row, so this gives the 70 columns of a row; row 3 is then the
    // elements 210 to 279.
    const size_t width = plainLine.pixels.size() / ControlLineHeight;
    int differingRows = 0;
    for (size_t row = 0; row < static_cast<size_t>(ControlLineHeight); ++row)
        differingRows += !std::equal(markedLine.pixels.begin() + static_cast<std::ptrdiff_t>(row * width),
                                     markedLine.pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * width),
                                     plainLine.pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    // Exactly one row also shows that the letters themselves stand in the same place with and
    // without the mnemonic.
    EXPECT_EQ(differingRows, 1);
    // Shown as it is, the & is drawn before the word: the line is longer.
    EXPECT_GT(ink(shown, 1).last, plainLine.last);
}

TEST_F(StaticWordWrapTest, AStaticOfOneRowKeepsItsWordsOnItAsAnUnwrappedOneDoes)
{
    // A label a little narrow for its font: wrapping would hide its second
    // half below the bottom, so the row shows what an unwrapped one shows.
    HWND wrapping = addStatic(staticWrapText, SS_LEFT, 0);
    HWND unwrapped = addStatic(staticWrapText, SS_LEFTNOWORDWRAP, 1);
    for (HWND control : {wrapping, unwrapped})
        SetWindowPos(control, nullptr, 0, 0, staticWrapWidth, 13, SWP_NOMOVE | SWP_NOZORDER);
    paint();
    const StaticWrapInk row = ink(wrapping, 0);
    // The row has to be filled up to the edge; the comparison below then holds it pixel for pixel
    // to the static that cannot wrap.
    EXPECT_GE(row.last, staticWrapWidth - 8);
    EXPECT_EQ(row.pixels, ink(unwrapped, 0).pixels);
}

} // namespace

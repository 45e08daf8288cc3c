/*
 * Paints dialogs and their controls into an in-memory image and checks single pixels, the extent
 * of the ink, or whole rectangles before and after a change. Each test sets a renderer of its own
 * and puts the previous one back once its dialog is destroyed. Writing the PNG is what makes the
 * paint happen, so texts and states have to be set before it; the file is discarded and the image
 * read instead. The helpers turn a control's screen rectangle into the dialog's client
 * coordinates, which are also those of the image.
 */
#include "platform/controls/ControlPainting.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

namespace {

TEST(ControlPaintingTest, TheSampleDialogsControlsArePaintedIntoTheHeadlessImage)
{
    InstallStandardControls();
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    HINSTANCE instance = ModuleInstanceHandle();
    HRSRC found = FindResourceW(instance, u"SampleDialog", RT_DIALOG);
    ASSERT_NE(found, nullptr);
    HWND dialog = CreateDialogIndirectParamW(instance, LockResource(LoadResource(instance, found)),
                                             SizeofResource(instance, found), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, 1000);
    // Set before the painting, which draws the text as it stands at that moment.
    SetWindowTextW(edit, u"Ann");
    std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-control-painting.png";
    ASSERT_TRUE(renderer.paintToPng(dialog, png.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);

    HDC image = renderer.imageOf(dialog);
    RECT rect;
    GetWindowRect(edit, &rect);
    // A RECT is laid out as two points, so a count of 2 converts both corners from screen to
    // client coordinates in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    // Right and bottom are exclusive, so the last column is right - 1; three pixels in lies past
    // the frame and, with so short a text, clear of the letters.
    EXPECT_EQ(GetPixel(image, rect.right - 3, rect.bottom - 3), GetSysColor(COLOR_WINDOW)); // the edit's inside
    EXPECT_EQ(GetPixel(image, rect.left, rect.top), GetSysColor(COLOR_WINDOWTEXT));          // its frame
    EXPECT_EQ(GetPixel(image, 2, 2), GetSysColor(COLOR_3DFACE));                            // the dialog's face
    // The text is drawn: some pixel of the edit's first line is not its background.
    bool inked = false;
    // The scan starts two pixels in, so that the frame is not taken for text, and ends at the
    // first inked pixel in either loop.
    for (LONG x = rect.left + 2; x < rect.left + 30 && !inked; ++x)
        for (LONG y = rect.top + 2; y < rect.top + ControlLineHeight - 2 && !inked; ++y)
            inked = GetPixel(image, x, y) != GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(inked);
    DestroyWindow(dialog);
    SetWindowRenderer(previous);
}

// The first and last columns inside `window` (in `image`) where a pixel is not the face colour: its text.
std::pair<LONG, LONG> controlPaintingTestInkColumns(HDC image, HWND dialog, HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    // Stays -1 when nothing is inked, which callers have to rule out before using the columns.
    LONG first = -1;
    LONG last = -1;
    // The inset of two pixels on each side keeps a push button's border out of the count.
    for (LONG x = rect.left + 2; x < rect.right - 2; ++x)
        for (LONG y = rect.top + 2; y < rect.bottom - 2; ++y)
            if (GetPixel(image, x, y) != GetSysColor(COLOR_3DFACE)) {
                // Columns are visited from left to right, so the first is set once while the last
                // is overwritten by each later hit. Both are relative to the window's left edge,
                // which makes controls at different places comparable.
                if (first < 0)
                    first = x - rect.left;
                last = x - rect.left;
                break;
            }
    return {first, last};
}

TEST(ControlPaintingTest, PushButtonsAndCentredStaticsDrawTheirTextInTheMiddle)
{
    InstallStandardControls();
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    // The dialog class is used directly, without a template, so the children can be placed in
    // plain pixels.
    HWND dialog = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND button = CreateWindowExW(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 120, 30, dialog,
                                  nullptr, nullptr, nullptr);
    HWND centred = CreateWindowExW(0, u"Static", u"OK", WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 50, 120, 20, dialog,
                                   nullptr, nullptr, nullptr);
    HWND plain = CreateWindowExW(0, u"Static", u"OK", WS_CHILD | WS_VISIBLE, 150, 50, 120, 20, dialog, nullptr,
                                 nullptr, nullptr);
    std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-control-centring.png";
    ASSERT_TRUE(renderer.paintToPng(dialog, png.string().c_str())); // paints what waits
    std::filesystem::remove(png);
    HDC image = renderer.imageOf(dialog);
    for (HWND middle : {button, centred}) {
        auto [first, last] = controlPaintingTestInkColumns(image, dialog, middle);
        ASSERT_GE(first, 0);
        // Ink from column 50 to 69 gives 119 / 2 = 59, within 3 of the middle. The tolerance
        // covers the rounding and the uneven space around the letters.
        EXPECT_NEAR((first + last) / 2, 60, 3); // the middle of 120
    }
    auto [first, last] = controlPaintingTestInkColumns(image, dialog, plain);
    ASSERT_GE(first, 0);
    // The control case: the same text without SS_CENTER begins near the left edge, so the centring
    // above comes from the style.
    EXPECT_LT(first, 6); // left-aligned
    DestroyWindow(dialog);
    SetWindowRenderer(previous);
}

// The rows inside `window` (in `image`) holding a pixel that is not the face colour.
std::vector<LONG> controlPaintingTestInkRows(HDC image, HWND dialog, HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    std::vector<LONG> rows;
    // There is no inset here, unlike in the column scan, so a control with a frame would report
    // its border as ink. Rows are collected in rising order, which is why the last element is the
    // lowest inked row.
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
            if (GetPixel(image, x, y) != GetSysColor(COLOR_3DFACE)) {
                rows.push_back(y - rect.top);
                break;
            }
    return rows;
}

TEST(ControlPaintingTest, AStaticStartsALineAtEachLineBreak)
{
    InstallStandardControls();
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    HWND dialog = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    struct Case {
        const char16_t* text;
        size_t lines;
    };
    const Case cases[] = {{u"One", 1}, {u"One\rTwo", 2}, {u"One\nTwo", 2}, {u"One\r\nTwo", 2}, {u"A\r\rB", 3}};
    std::vector<HWND> statics;
    // Each label is 50 wide and they start 55 apart, so the fifth spans 220 to 270 and still fits
    // the dialog. Five lines of height leave room for a break counted once too often to show up as
    // a lower row instead of being clipped.
    for (size_t i = 0; i < std::size(cases); ++i)
        statics.push_back(CreateWindowExW(0, u"Static", cases[i].text, WS_CHILD | WS_VISIBLE, static_cast<int>(i) * 55,
                                          0, 50, 5 * ControlLineHeight, dialog, nullptr, nullptr, nullptr));
    std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-static-lines.png";
    ASSERT_TRUE(renderer.paintToPng(dialog, png.string().c_str()));
    std::filesystem::remove(png);
    HDC image = renderer.imageOf(dialog);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const std::vector<LONG> rows = controlPaintingTestInkRows(image, dialog, statics[i]);
        ASSERT_FALSE(rows.empty());
        // The last inked row lies in the band of the last line (an empty line between has no ink).
        EXPECT_EQ(static_cast<size_t>(rows.back() / ControlLineHeight) + 1, cases[i].lines);
    }
    DestroyWindow(dialog);
    SetWindowRenderer(previous);
}


// The pixels inside `window` after what is due of its dialog is painted, row by row.
std::vector<COLORREF> controlPaintingTestPixels(HeadlessRenderer& renderer, HWND dialog, HWND window)
{
    std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-button-enabling.png";
    EXPECT_TRUE(renderer.paintToPng(dialog, png.string().c_str()));
    std::filesystem::remove(png);
    HDC image = renderer.imageOf(dialog);
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    std::vector<COLORREF> pixels;
    // The fixed order makes two results for the same window comparable element by element.
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
            pixels.push_back(GetPixel(image, x, y));
    return pixels;
}

// Finds a button that changes its state without asking to be repainted: its pixels would then
// differ from those of a forced repaint.
TEST(ControlPaintingTest, EveryButtonKindRepaintsWhenEnabledOrDisabled)
{
    InstallStandardControls();
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    HWND dialog = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    const DWORD kinds[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_GROUPBOX};
    for (DWORD kind : kinds) {
        SCOPED_TRACE(testing::Message() << "style " << kind);
        HWND button = CreateWindowExW(0, u"Button", u"Add", WS_CHILD | WS_VISIBLE | kind, 10, 10, 120, 30, dialog,
                                      nullptr, nullptr, nullptr);
        // The enabled look, taken before any change, is the reference for both rounds below.
        const std::vector<COLORREF> enabled = controlPaintingTestPixels(renderer, dialog, button);
        // Disabling comes first, since the button starts enabled; the second round then has a real
        // change to undo.
        for (bool enable : {false, true}) {
            // No InvalidateRect follows at this point, so the next paint shows only what
            // EnableWindow itself made due.
            EnableWindow(button, enable ? TRUE : FALSE);
            const std::vector<COLORREF> shown = controlPaintingTestPixels(renderer, dialog, button);
            // What is shown is what a full repaint in the new state draws.
            InvalidateRect(button, nullptr, TRUE);
            EXPECT_EQ(shown, controlPaintingTestPixels(renderer, dialog, button)) << "enabled " << enable;
            // Holds in both directions: disabled, the pixels must differ from the reference, and
            // enabled again, they must match it exactly.
            EXPECT_EQ(shown == enabled, enable) << "enabled " << enable;
        }
        // Every kind is created at the same place, so the old button has to go before the next is
        // painted there.
        DestroyWindow(button);
    }
    DestroyWindow(dialog);
    SetWindowRenderer(previous);
}

} // namespace

// List boxes with LBS_USETABSTOPS: a tab in an item's text moves the rest
// of the text on to the next tab stop, every 32 dialog units until
// LB_SETTABSTOPS sets others; stops that are not positive and increasing,
// or a list without the style, are refused and change nothing.
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabbedText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Eight rows of 16 pixels. rightmostInk uses the same 16 to find a row, so the two have to change
// together.
constexpr int tabStopsListHeight = 16 * 8;

void tabStopsPump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

int tabStopsDialogX(int dialogUnits)
{
    const SystemDialogFont system = GetSystemDialogFont();
    // A horizontal dialog unit is a quarter of the font's base width, rounded to the nearest pixel
    // by MulDiv: at a base width of 6, 32 units are 32 * 6 / 4 = 48 pixels and 10 units are 15.
    return MulDiv(dialogUnits, GetDialogFontBaseUnits(system.face, system.pointSize).cx, 4);
}

int tabStopsTextWidth(HWND list, const std::u16string& text)
{
    HDC dc = GetDC(list);
    // A DC from GetDC starts with the system font, so the list's own has to be selected before
    // measuring. A null answer means the list uses the system font, and nothing needs selecting.
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)))
        SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int32_t>(text.size()), &extent);
    ReleaseDC(list, dc);
    return extent.cx;
}

class ListBoxTabStopsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previous = SetWindowRenderer(&m_renderer);
        m_parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_parent);
        SetWindowRenderer(m_previous);
    }
    HWND list(DWORD style)
    {
        // LBS_NOINTEGRALHEIGHT keeps the height at exactly what was asked for, with no rounding to
        // whole rows.
        return CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | style, 10, 10, 380,
                               tabStopsListHeight, m_parent, nullptr, nullptr, nullptr);
    }
    // The rightmost inked column of the list's row inside its frame, in the list's client coordinates; -1
    // for none.
    int rightmostInk(HWND window, int row)
    {
        // Paints that still wait are delivered first; otherwise the image would show the rows as
        // they were before the last change.
        tabStopsPump();
        HDC image = m_renderer.imageOf(window);
        POINT origin{0, 0};
        // Pixels are looked up from the parent's origin, so the list's own client origin is added
        // to each point.
        MapWindowPoints(window, m_parent, &origin, 1);
        // Going from right to left, the first pixel that differs from the window colour is the
        // answer. Columns 378, 379 and 0 are left out for the frame. A highlighted row would count
        // as ink over its whole width, so the rows measured must not be selected.
        for (int x = 377; x > 0; --x)
            for (int y = row * 16; y < row * 16 + 16; ++y)
                if (GetPixel(image, origin.x + x, origin.y + y) != GetSysColor(COLOR_WINDOW))
                    return x;
        return -1;
    }
    // How far right of a lone "B" the "B" ending `text` is drawn.
    int shiftOf(HWND window, const std::u16string& text)
    {
        // One list serves many cases, so the rows start afresh each time. The callers set their
        // stops before this and rely on the reset keeping them.
        SendMessageW(window, LB_RESETCONTENT, 0, 0);
        // Row 0 holds the frame's top line.
        SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
        // Rows 1 and 2 end in the same letter, so the margin and the letter's own width cancel out
        // in the difference, and what is left is how far the text before it moved the letter.
        SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"B"));
        SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((text + u"B").c_str()));
        const int alone = rightmostInk(window, 1);
        // Without this check two blank rows would give -1 - -1 = 0, which looks like a tab that
        // moved nothing.
        EXPECT_GT(alone, 0);
        return rightmostInk(window, 2) - alone;
    }

    HeadlessRenderer m_renderer;
    WindowRenderer* m_previous = nullptr;
    HWND m_parent = nullptr;
};

TEST_F(ListBoxTabStopsTest, TabsMoveTheTextOnToTheStopsInDialogUnits)
{
    HWND window = list(LBS_USETABSTOPS);
    const int space = tabStopsTextWidth(window, u" ");
    // Text before a tab goes on to the next multiple of the spacing. With stops 12 pixels apart
    // and text 30 wide, that is (30 / 12 + 1) * 12 = 36.
    const int wide = tabStopsTextWidth(window, u"WWWW");
    const struct {
        const char* name;
        std::vector<INT> stops; // dialog units; empty: left as made
        // Tells the two kinds of empty stops apart: false sends nothing, true sends a count of 0,
        // which puts the default back.
        bool set;
        std::u16string text;
        int shift;
    } cases[] = {
        {"the default, one stop", {}, false, u"\t", tabStopsDialogX(32)},
        {"the default, two stops", {}, false, u"\t\t", tabStopsDialogX(64)},
        {"one stop is a spacing", {8}, true, u"\t", tabStopsDialogX(8)},
        {"one stop again after text", {8}, true, u"WWWW\t",
         (wide / tabStopsDialogX(8) + 1) * tabStopsDialogX(8)},
        {"the first of two stops", {10, 40}, true, u"\t", tabStopsDialogX(10)},
        {"the second of two stops", {10, 40}, true, u"\t\t", tabStopsDialogX(40)},
        {"past the last stop a space", {10, 40}, true, u"\t\t\t", tabStopsDialogX(40) + space},
        {"no count puts back the default", {}, true, u"\t", tabStopsDialogX(32)},
    };
    // The order of the cases matters, as they share one list: the default ones must run before any
    // stops are set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.set) {
            EXPECT_TRUE(SendMessageW(window, LB_SETTABSTOPS, c.stops.size(),
                                     reinterpret_cast<LPARAM>(c.stops.empty() ? nullptr : c.stops.data())));
        }
        EXPECT_EQ(shiftOf(window, c.text), c.shift);
    }
}

TEST_F(ListBoxTabStopsTest, StopsThatCannotBeTakenChangeNothing)
{
    HWND window = list(LBS_USETABSTOPS);
    const INT spacing = 12;
    // A spacing of 12 differs from the default of 32, so a shift of 12 after a refusal shows that
    // the old stops were kept and not reset.
    ASSERT_TRUE(SendMessageW(window, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&spacing)));
    // In turn: falling, equal, zero, negative, and a good stop followed by zero. The pairs show
    // that a valid first stop does not save the rest.
    const std::vector<std::vector<INT>> refused = {{40, 10}, {10, 10}, {0}, {-8}, {8, 0}};
    for (const std::vector<INT>& stops : refused) {
        SCOPED_TRACE(stops.size() == 1 ? stops[0] : stops[1]);
        EXPECT_FALSE(SendMessageW(window, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data())));
        EXPECT_EQ(shiftOf(window, u"\t"), tabStopsDialogX(12));
    }
    // A null pointer is accepted only with a count of 0.
    EXPECT_FALSE(SendMessageW(window, LB_SETTABSTOPS, 2, 0)) << "a count without stops";

    HWND plain = list(0);
    EXPECT_FALSE(SendMessageW(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&spacing)))
        << "a list without LBS_USETABSTOPS";
}

TEST(TabbedTextTest, TheExtentCountsEachTabToItsStop)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE a{};
    GetTextExtentPoint32W(dc, u"a", 1, &a);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const INT every20 = 20;
    const INT stops[] = {5, 30};
    // Stops here are pixels, not dialog units. With one stop of 20 and an "a" narrower than that,
    // two tabs go to 20 and then 40. With stops 5 and 30, the tab after "a" goes to 5 only if the
    // letter is narrower than 5, else to 30.
    const struct {
        const char16_t* text;
        int count;
        const INT* stops;
        LONG width;
    } cases[] = {
        {u"a", 0, nullptr, a.cx},
        {u"\ta", 0, nullptr, 8 * metrics.tmAveCharWidth + a.cx},
        {u"\ta", 1, &every20, 20 + a.cx},
        {u"a\t\ta", 1, &every20, 40 + a.cx},
        {u"\ta", 2, stops, 5 + a.cx},
        {u"a\ta", 2, stops, (a.cx < 5 ? 5 : 30) + a.cx},
        {u"", 2, stops, 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        // A length of -1 measures up to the terminating null. Width and height come packed in the
        // low and high word, and even the empty text has the font's height.
        const DWORD extent = GetTabbedTextExtentW(dc, c.text, -1, c.count, c.stops);
        EXPECT_EQ(static_cast<LONG>(LOWORD(extent)), c.width);
        EXPECT_EQ(static_cast<LONG>(HIWORD(extent)), metrics.tmHeight);
    }
    EXPECT_EQ(GetTabbedTextExtentW(nullptr, u"\ta", -1, 0, nullptr), 0u);
    DeleteDC(dc);
}

} // namespace

#include "platform/controls/StandardControls.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An edit at (20, 10) in a parent window, clicked and dragged through the driver.
class EditControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetEventSource(&driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = u"LumoraEditControlTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraEditControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        SetEventSource(previous);
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraEditControlTestParent", nullptr));
    }
    HWND make(LPCWSTR text, DWORD style = 0)
    {
        return CreateWindowExW(0, u"Edit", text, WS_CHILD | WS_VISIBLE | style, 20, 10, 300, 20, parent, nullptr,
                               nullptr, nullptr);
    }
    // The parent's x of the caret place before unit `place` of the text as the edit draws it.
    static int xOfPlace(std::u16string_view text, size_t place)
    {
        if (place == 0)
            return 20 + 2;
        HDC dc = CreateCompatibleDC(nullptr);
        SIZE size;
        GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(place), &size);
        DeleteDC(dc);
        return 20 + 2 + size.cx;
    }
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    static std::pair<DWORD, DWORD> selection(HWND edit)
    {
        DWORD start = 99;
        DWORD end = 99;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HWND parent = nullptr;
};

TEST_F(EditControlTest, AClickPutsTheCaretAtTheNearestPlaceAndTakesTheFocus)
{
    const std::u16string text = u"Hello world";
    HWND edit = make(text.c_str());
    struct Case {
        int x;
        DWORD caret;
    };
    int between = (xOfPlace(text, 4) + xOfPlace(text, 5)) / 2;
    const Case cases[] = {
        {xOfPlace(text, 3), 3},   // on the place itself
        {between - 1, 4},         // the left half of "o" goes before it
        {between + 2, 5},         // its right half after it
        {21, 0},                  // left of the text
        {315, 11},                // right of its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        driver.clickAt(POINT{c.x, 15});
        pump();
        EXPECT_EQ(selection(edit), std::make_pair(c.caret, c.caret));
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(GetCapture(), nullptr); // the release let the mouse go
    }
}

TEST_F(EditControlTest, ADragSelectsAndShiftClickExtendsFromTheAnchor)
{
    const std::u16string text = u"abcdefghij";
    HWND edit = make(text.c_str());
    driver.pressAt(POINT{xOfPlace(text, 2), 15});
    driver.moveTo(POINT{xOfPlace(text, 6), 15});
    pump();
    EXPECT_EQ(GetCapture(), edit);
    driver.moveTo(POINT{xOfPlace(text, 7), 40}); // below the edit: still its drag
    driver.releaseAt(POINT{xOfPlace(text, 7), 40});
    pump();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{2}, DWORD{7}));
    // A move without the button down changes nothing.
    driver.moveTo(POINT{xOfPlace(text, 9), 15});
    pump();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{2}, DWORD{7}));
    // Shift+click moves the caret and keeps the anchor, before it too (Shift held as the message says).
    SendMessageW(edit, EM_SETSEL, 4, 4);
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELONG(xOfPlace(text, 8) - 20, 5));
    SendMessageW(edit, WM_LBUTTONUP, MK_SHIFT, MAKELONG(xOfPlace(text, 8) - 20, 5));
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{4}, DWORD{8}));
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELONG(xOfPlace(text, 1) - 20, 5));
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{1}, DWORD{4}));
    SendMessageW(edit, WM_LBUTTONUP, 0, 0);
}

TEST_F(EditControlTest, TheCaretNeverLandsInsideASurrogatePairNorShowsAPasswordsPlaces)
{
    // "a", a pair (one character), "b": the places are 0, 1, 3 and 4.
    const std::u16string text = u"a\U0001F600b";
    HWND edit = make(text.c_str());
    for (size_t unit = 0; unit <= text.size(); ++unit) {
        SCOPED_TRACE(unit);
        driver.clickAt(POINT{xOfPlace(text, unit), 15});
        pump();
        DWORD caret = selection(edit).first;
        EXPECT_NE(caret, 2u);
        // The pair's width counts at its first unit: its middle measures as its end.
        EXPECT_EQ(caret, unit == 2 ? 3u : unit);
    }
    // A password is measured as its marks.
    DestroyWindow(edit);
    HWND password = make(u"secret", ES_PASSWORD);
    driver.clickAt(POINT{xOfPlace(u"******", 4), 15});
    pump();
    EXPECT_EQ(selection(password), std::make_pair(DWORD{4}, DWORD{4}));
}

} // namespace

/*
 * Checks how focus, visibility and the enabled state change, by return values and by the messages
 * the windows get. The class procedure records focus, enable, show and cancel messages in one
 * static list and passes everything on to the default handling. A test acts on a popup and its two
 * children, then compares the list, order included, through expectSeen. That call also empties the
 * list, so the next comparison starts afresh.
 */
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StateSeen {
    HWND window;
    UINT message;
    // For the focus messages this is the other window's handle, or 0 when there is none. For
    // WM_ENABLE and WM_SHOWWINDOW it is the new state.
    WPARAM wParam;
};

std::vector<StateSeen>& stateSeen()
{
    static std::vector<StateSeen> messages;
    return messages;
}

LRESULT stateProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_ENABLE || message == WM_SHOWWINDOW ||
        message == WM_CANCELMODE)
        stateSeen().push_back({window, message, wParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = stateProcedure;
        windowClass.lpszClassName = u"LumoraStateWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        top = make(nullptr, WS_POPUP | WS_VISIBLE);
        first = make(top, WS_CHILD | WS_VISIBLE);
        second = make(top, WS_CHILD | WS_VISIBLE);
        // Cleared last, so nothing recorded while the three windows were made counts in a test.
        stateSeen().clear();
    }
    void TearDown() override
    {
        DestroyWindow(top);
        // Focus must not outlive the windows, wherever the test left it.
        // FocusMovesWithKillBeforeSet relies on starting with no focus.
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_TRUE(UnregisterClassW(u"LumoraStateWindow", nullptr));
    }
    static HWND make(HWND parent, DWORD style)
    {
        return CreateWindowExW(0, u"LumoraStateWindow", u"", style, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    }
    void expectSeen(const std::vector<StateSeen>& expected)
    {
        // A wrong count returns at once, before the loop could index past the end of the shorter
        // list.
        ASSERT_EQ(stateSeen().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stateSeen()[i].window, expected[i].window);
            EXPECT_EQ(stateSeen()[i].message, expected[i].message);
            EXPECT_EQ(stateSeen()[i].wParam, expected[i].wParam);
        }
        stateSeen().clear();
    }
    static WPARAM handle(HWND window) { return reinterpret_cast<WPARAM>(window); }
    HWND top = nullptr;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(WindowStateTest, FocusMovesWithKillBeforeSet)
{
    // The return value is the window that had the focus before, here none.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(SetFocus(second), second); // no second notice
    EXPECT_EQ(GetFocus(), second);
    expectSeen({{first, WM_SETFOCUS, 0},
                {first, WM_KILLFOCUS, handle(second)},
                {second, WM_SETFOCUS, handle(first)}});
    // Null is also the normal answer when nothing had the focus, so the error code is what shows
    // the failure.
    SetLastError(0);
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x99)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(GetFocus(), second);
    ASSERT_TRUE(DestroyWindow(second));
    EXPECT_EQ(GetFocus(), nullptr); // a destroyed window keeps no focus
}

TEST_F(WindowStateTest, HidingTheFocusGivesItToTheParent)
{
    SetFocus(first);
    stateSeen().clear();
    // ShowWindow answers whether the window was visible before, so the second call gives FALSE,
    // and it adds no message.
    EXPECT_TRUE(ShowWindow(first, SW_HIDE));
    EXPECT_FALSE(ShowWindow(first, SW_HIDE));
    EXPECT_EQ(GetFocus(), top);
    EXPECT_FALSE(IsWindowVisible(first));
    // The focus has moved to the parent before the child is told that it is being hidden.
    expectSeen({{first, WM_KILLFOCUS, handle(top)}, {top, WM_SETFOCUS, handle(first)}, {first, WM_SHOWWINDOW, FALSE}});

    EXPECT_FALSE(ShowWindow(first, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(first));
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(first)); // hidden with its parent
    // The child's own style bit stays set, so IsWindowVisible has to look at the parent as well.
    EXPECT_TRUE(GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowStateTest, DisablingTheFocusTakesItAway)
{
    SetFocus(second);
    stateSeen().clear();
    // EnableWindow answers whether the window was disabled before: FALSE at first, then TRUE.
    EXPECT_FALSE(EnableWindow(second, FALSE));
    EXPECT_TRUE(EnableWindow(second, FALSE));
    EXPECT_FALSE(IsWindowEnabled(second));
    EXPECT_EQ(GetFocus(), nullptr);
    // Unlike hiding, disabling hands the focus to no window, so WM_KILLFOCUS carries 0. The second
    // call sent nothing.
    expectSeen({{second, WM_CANCELMODE, 0}, {second, WM_KILLFOCUS, 0}, {second, WM_ENABLE, FALSE}});
    EXPECT_TRUE(EnableWindow(second, TRUE));
    EXPECT_TRUE(IsWindowEnabled(second));
    expectSeen({{second, WM_ENABLE, TRUE}});
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(0x99)));
}

} // namespace

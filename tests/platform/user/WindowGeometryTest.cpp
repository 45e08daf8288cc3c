/*
 * Checks where windows are, how they learn of changes, and in which order siblings lie. The
 * fixture's borderless top window at 100, 50 is the parent that child() uses unless told
 * otherwise, so screen positions follow by adding offsets. The window procedure records moves and
 * sizes in a shared list, which a test clears after creating its windows to see only its own
 * changes.
 */
#include "platform/user/WindowGeometry.h"

#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct GeometrySeen {
    HWND window;
    UINT message;
    LPARAM lParam;
};

// A static local is built on first use, and the same vector serves the window procedure and the
// tests.
std::vector<GeometrySeen>& geometrySeen()
{
    static std::vector<GeometrySeen> messages;
    return messages;
}

LRESULT geometryProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOVE || message == WM_SIZE)
        geometrySeen().push_back({window, message, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        geometrySeen().clear();
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = geometryProcedure;
        windowClass.lpszClassName = u"LumoraGeometryWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        top = CreateWindowExW(0, u"LumoraGeometryWindow", u"", WS_POPUP, 100, 50, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override
    {
        // Children go with the top window, so no window of the class is left when it is
        // unregistered.
        DestroyWindow(top);
        EXPECT_TRUE(UnregisterClassW(u"LumoraGeometryWindow", nullptr));
    }
    // Takes edges, not sizes, so {10, 20, 110, 80} becomes a window of 100 by 60. For a child
    // window the menu argument carries the control ID.
    HWND child(int id, RECT rect, HWND parent = nullptr)
    {
        return CreateWindowExW(0, u"LumoraGeometryWindow", u"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent ? parent : top,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    HWND top = nullptr;
};

TEST_F(WindowGeometryTest, RectanglesAreKeptInTheParentsClientCoordinates)
{
    HWND panel = child(1, {10, 20, 110, 80});
    HWND button = child(2, {5, 6, 45, 26}, panel);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(button, &rect));
    // The offsets of both parents add up: 100 + 10 + 5 and 50 + 20 + 6, then the button's 40 by
    // 20.
    EXPECT_EQ(rect, (RECT{115, 76, 155, 96}));
    ASSERT_TRUE(GetClientRect(button, &rect));
    EXPECT_EQ(rect, (RECT{0, 0, 40, 20}));

    POINT point{1, 2};
    ASSERT_TRUE(ClientToScreen(button, &point));
    EXPECT_EQ(point, (POINT{116, 78}));
    ASSERT_TRUE(ScreenToClient(panel, &point));
    // The panel's origin on the screen is 110, 70, so 116, 78 becomes 6, 8.
    EXPECT_EQ(point, (POINT{6, 8}));

    POINT points[2] = {{0, 0}, {3, 4}};
    // The button lies 10 + 5 and 20 + 6 from the top window, and each point moves by that. The
    // return value packs the same offset, with x in the low word and y in the high word.
    int offset = MapWindowPoints(button, top, points, 2);
    EXPECT_EQ(points[0], (POINT{15, 26}));
    EXPECT_EQ(points[1], (POINT{18, 30}));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(offset)), 15);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(offset)), 26);
}

TEST_F(WindowGeometryTest, MovingAndSizingTellTheWindowWhatChanged)
{
    HWND button = child(1, {0, 0, 40, 20});
    // Drops whatever creation itself sent, so the count below covers only the three calls that
    // follow.
    geometrySeen().clear();
    ASSERT_TRUE(MoveWindow(button, 7, 9, 40, 20, TRUE));
    ASSERT_TRUE(SetWindowPos(button, nullptr, 0, 0, 50, 30, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(SetWindowPos(button, nullptr, 7, 9, 50, 30, SWP_NOZORDER)); // nothing changes
    ASSERT_EQ(geometrySeen().size(), 2u);
    EXPECT_EQ(geometrySeen()[0].message, static_cast<UINT>(WM_MOVE));
    // The position is relative to the parent's client area, not to the screen: 7, 9 and not 107,
    // 59.
    EXPECT_EQ(geometrySeen()[0].lParam, static_cast<LPARAM>(MAKELONG(7, 9)));
    EXPECT_EQ(geometrySeen()[1].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(geometrySeen()[1].lParam, static_cast<LPARAM>(MAKELONG(50, 30)));
    RECT rect;
    ASSERT_TRUE(GetWindowRect(button, &rect));
    EXPECT_EQ(rect, (RECT{107, 59, 157, 89}));

    ASSERT_TRUE(SetWindowPos(button, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW));
    EXPECT_FALSE(IsWindowVisible(button));
    // A handle that belongs to no window is refused.
    EXPECT_FALSE(SetWindowPos(reinterpret_cast<HWND>(0x77), nullptr, 0, 0, 1, 1, 0));
}

TEST_F(WindowGeometryTest, ChildrenFollowTheOrderOfCreationDownTheZOrder)
{
    HWND first = child(1, {0, 0, 50, 50});
    HWND second = child(2, {25, 25, 75, 75});
    HWND third = child(3, {60, 60, 90, 90});
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
    // The point lies in both first and second. The one higher in the z-order wins, and among these
    // children that is the one created first.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{30, 30}), first);

    // The order is now second, third, first, so the same point finds second.
    ASSERT_TRUE(SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), first);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{30, 30}), second);
    // The second argument is the window to lie directly below, giving second, first, third.
    ASSERT_TRUE(SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);
    ASSERT_TRUE(SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(top, GW_CHILD), third);
    // Only a sibling can be the window to follow.
    EXPECT_FALSE(SetWindowPos(first, top, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));

    // Inside the parent but on none of its children, so the parent itself is the answer. In the
    // next call x = 300 is one past the last column of a window 300 wide, so there is no window at
    // all.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{95, 95}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{300, 10}), nullptr);
    ASSERT_TRUE(DestroyWindow(second));
    // Removing the middle window joins its neighbours: third, second, first becomes third, first.
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), first);
}

TEST_F(WindowGeometryTest, ControlsAreFoundByTheirId)
{
    HWND ok = child(1, {0, 0, 10, 10});
    HWND cancel = child(2, {0, 0, 10, 10});
    EXPECT_EQ(GetDlgItem(top, 2), cancel);
    EXPECT_EQ(GetDlgCtrlID(ok), 1);
    // Cleared first, so the error read below must come from the failed lookup.
    SetLastError(0);
    EXPECT_EQ(GetDlgItem(top, 3), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
    // The menu argument of a top-level window is no id.
    EXPECT_EQ(GetDlgCtrlID(top), 0);
}

} // namespace

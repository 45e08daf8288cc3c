/*
 * Exercises the layout engine by itself, on bare windows of a class registered for the purpose,
 * without a dialog. A fixture makes one owner window and attaches it to the layout; tests add
 * children, register them with four shares, apply a change in size and compare the windows and the
 * records with expected rectangles. The change passed in is the total difference from the base,
 * not a step from the last call. A counter in the window procedure tells whether a window was
 * really moved, which its final place alone cannot show.
 */
#include "widgets/resize/CSResizeLayout.h"

#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

// How often each test window was moved or sized.
int csResizeLayoutChanges = 0;

LRESULT csResizeLayoutProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The counter is shared by the owner and all children. Each message is still passed on,
    // because the default procedure is what sends WM_MOVE and WM_SIZE, while it handles
    // WM_WINDOWPOSCHANGED.
    if (message == WM_MOVE || message == WM_SIZE)
        ++csResizeLayoutChanges;
    return DefWindowProcW(window, message, wParam, lParam);
}

class CSResizeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        csResizeLayoutChanges = 0;
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = csResizeLayoutProcedure;
        windowClass.lpszClassName = u"LumoraResizeLayoutWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // Placed at 200, 100 on purpose to differ from the screen origin: mixing up screen and
        // client coordinates would show as an offset of that size. A popup without a border has
        // its client area start at its own corner.
        HWND window = CreateWindowExW(0, u"LumoraResizeLayoutWindow", u"", WS_POPUP | WS_VISIBLE, 200, 100, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner.SubclassWindow(window));
        // Controls given by id are looked up among the children of this owner, so it is set before
        // any test registers one.
        layout.setOwner(&owner);
    }
    // The records go first, then the owner together with its children, and the class last, since a
    // class cannot be unregistered while one of its windows exists.
    void TearDown() override
    {
        layout.clear();
        ::DestroyWindow(owner.m_hWnd);
        EXPECT_TRUE(UnregisterClassW(u"LumoraResizeLayoutWindow", nullptr));
    }
    // Takes the place in the owner's client coordinates. For a child window the menu argument
    // carries the id, which is how the layout finds it later.
    HWND child(int id, RECT rect)
    {
        return CreateWindowExW(0, u"LumoraResizeLayoutWindow", u"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, owner.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    static RECT placeOf(HWND control)
    {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    CWnd owner;
    CSResizeLayout layout;
};

TEST_F(CSResizeLayoutTest, EachEdgeTakesItsShareOfTheChangeTruncatedTowardsZero)
{
    struct Case {
        const char* what;
        // Shares of the change, in the order addControl takes them: growth in width and height,
        // then movement across and down.
        double width, height, moveX, moveY;
        int dx, dy;
        RECT expected;
    };
    const RECT base{10, 20, 60, 40};
    // The left edge takes moveX times dx, the right edge moveX plus width times dx, and top and
    // bottom likewise. In the first row 10 and 60 become 110 and 160, 20 and 40 become 60 and 80.
    // The shares of an edge are added before truncation: cutting 50.5 twice would give 100 where
    // the fifth row has 101. In the sixth, 3.5 and 4.5 give 3 and 4.
    const Case cases[] = {
        {"a button at the bottom right", 0, 0, 1, 1, 100, 40, {110, 60, 160, 80}},
        {"a list filling the dialog", 1, 1, 0, 0, 100, 40, {10, 20, 160, 80}},
        {"a divider that stretches at the bottom", 1, 0, 0, 1, 100, 40, {10, 60, 160, 80}},
        {"a control that stays", 0, 0, 0, 0, 100, 40, {10, 20, 60, 40}},
        // 0.5 * 101 = 50.5 moves the left edge by 50; the right edge takes 0.5 * 101 + 0.5 * 101 = 101.
        {"half a move and half a growth of an odd change", 0.5, 0, 0.5, 0, 101, 0, {60, 20, 161, 40}},
        {"half a growth of an odd change", 0.5, 0.5, 0, 0, 7, 9, {10, 20, 63, 44}},
        // Towards zero, not downwards: -1.5 is -1.
        {"half a move of a shrinking", 0, 0, 0.5, 0.5, -3, -5, {9, 18, 59, 38}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        HWND control = child(7, base);
        CSCtrlItemState* record = layout.addControl(7, item.width, item.height, item.moveX, item.moveY, FALSE);
        ASSERT_NE(record, nullptr);
        layout.moveControls(item.dx, item.dy, FALSE);
        EXPECT_EQ(placeOf(control), item.expected);
        // The record follows the window, while the base stays as registered because the last
        // argument of moveControls was FALSE.
        EXPECT_EQ(record->m_currentRect, item.expected);
        EXPECT_EQ(record->m_baseRect, base);
        // Each pass uses id 7 again, so the old record has to go before the next one is added.
        layout.clear();
        ::DestroyWindow(control);
    }
}

TEST_F(CSResizeLayoutTest, LayoutsAreMeasuredFromTheInitialSizeSoShrinkingBackRestoresTheBase)
{
    HWND list = child(1000, {7, 7, 193, 87});
    HWND ok = child(1, {89, 99, 139, 113});
    layout.addControl(1000, 1, 1, 0, 0, TRUE);
    layout.addControl(1, 0, 0, 1, 1, TRUE);
    // The steps pass 33, 66 and 99 across. Since each is measured from the base, the list's right
    // edge ends at 193 + 99 = 292; adding the steps up would have given 193 + 198 = 391.
    for (int step = 1; step <= 3; ++step)
        layout.moveControls(33 * step, 11 * step, FALSE);
    EXPECT_EQ(placeOf(list), (RECT{7, 7, 292, 120}));
    EXPECT_EQ(placeOf(ok), (RECT{188, 132, 238, 146}));
    // A change of nothing is the way back to the base places.
    layout.moveControls(0, 0, FALSE);
    EXPECT_EQ(placeOf(list), (RECT{7, 7, 193, 87}));
    EXPECT_EQ(placeOf(ok), (RECT{89, 99, 139, 113}));
}

TEST_F(CSResizeLayoutTest, AnUnchangedControlIsNotTouchedAndRebasingMakesTheNewPlaceTheBase)
{
    HWND still = child(1, {0, 0, 10, 10});
    HWND moving = child(2, {0, 0, 10, 10});
    layout.addControl(1, 0, 0, 0, 0, FALSE);
    CSCtrlItemState* record = layout.addControl(2, 0, 0, 1, 0, FALSE);
    // Reset here because creating the windows has already sent them WM_MOVE and WM_SIZE.
    csResizeLayoutChanges = 0;
    layout.moveControls(5, 5, FALSE);
    EXPECT_EQ(csResizeLayoutChanges, 1); // only the moving control's WM_MOVE
    // The same change again computes the place the control already has, so no window is touched
    // and the count stays at 1.
    layout.moveControls(5, 5, FALSE);
    EXPECT_EQ(csResizeLayoutChanges, 1);
    // With TRUE the control goes to 20 and that place becomes its base, so the next change of 20
    // counts from there and ends at 40 instead of staying at 20.
    layout.moveControls(20, 0, TRUE);
    EXPECT_EQ(record->m_baseRect, (RECT{20, 0, 30, 10}));
    layout.moveControls(20, 0, FALSE);
    EXPECT_EQ(placeOf(moving), (RECT{40, 0, 50, 10}));
    EXPECT_EQ(placeOf(still), (RECT{0, 0, 10, 10}));
}

TEST_F(CSResizeLayoutTest, AMissingControlIsNotRegisteredAndOneThatWentIsPassedOver)
{
    // Registering something that does not exist answers with null and adds no record, whether it
    // is named by id or by a null window object.
    EXPECT_EQ(layout.addControl(99, 1, 1, 0, 0, FALSE), nullptr);
    EXPECT_EQ(layout.addControl(static_cast<CWnd*>(nullptr), 1, 1, 0, 0, FALSE), nullptr);
    EXPECT_EQ(layout.getCount(), 0u);

    HWND going = child(1, {0, 0, 10, 10});
    HWND staying = child(2, {0, 0, 10, 10});
    CWnd goingObject;
    ASSERT_TRUE(goingObject.SubclassWindow(going));
    // Registered through its window object, so the record can still be named after the window is
    // gone; removing it below leaves the one for id 2.
    layout.addControl(&goingObject, 0, 0, 1, 1, FALSE);
    layout.addControl(2, 0, 0, 1, 1, FALSE);
    layout.addControl(3, 0, 0, 1, 1, FALSE); // no such child
    ::DestroyWindow(going);
    layout.moveControls(10, 10, FALSE);
    EXPECT_EQ(placeOf(staying), (RECT{10, 10, 20, 20}));
    layout.removeControl(&goingObject);
    EXPECT_EQ(layout.getCount(), 1u);
}

TEST_F(CSResizeLayoutTest, RecordsCanBeFoundUpdatedAndRecordedAgain)
{
    HWND control = child(5, {10, 10, 30, 20});
    CWnd byWindow;
    ASSERT_TRUE(byWindow.SubclassWindow(child(6, {0, 50, 40, 60})));
    // Deliberately not where the window is, which is {0, 50, 40, 60}, to show that a base handed
    // in is used in place of a measurement.
    const RECT givenBase{0, 40, 40, 50};
    CSCtrlItemState* windowRecord = layout.addControl(&byWindow, 1, 0, 0, 0, FALSE, &givenBase);
    ASSERT_NE(windowRecord, nullptr);
    EXPECT_EQ(windowRecord->m_baseRect, givenBase);
    EXPECT_EQ(layout.findControl(6), nullptr); // registered by window, not by id
    layout.addControl(5, 0, 0, 1, 0, TRUE);
    RECT rect;
    ASSERT_TRUE(layout.getOriginalRect(5, &rect));
    EXPECT_EQ(rect, (RECT{10, 10, 30, 20}));
    EXPECT_FALSE(layout.getOriginalRect(4, &rect));

    SetWindowPos(control, nullptr, 12, 12, 20, 10, SWP_NOZORDER);
    // The two rectangles have different sources: the base is the one passed in, the current one is
    // read from the window, which has just been put at 12, 12 with a size of 20 by 10.
    CSCtrlItemState* updated = layout.updateControl(5, RECT{0, 0, 20, 10}, 0, 0, 0, 1, FALSE);
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->m_baseRect, (RECT{0, 0, 20, 10}));
    EXPECT_EQ(updated->m_currentRect, (RECT{12, 12, 32, 22}));
    EXPECT_EQ(updated->m_moveYFactor, 1.0);
    EXPECT_FALSE(updated->m_excludeFromErase);
    EXPECT_EQ(layout.updateControl(8, RECT{}, 0, 0, 0, 0, FALSE), nullptr);

    SetWindowPos(control, nullptr, 1, 2, 3, 4, SWP_NOZORDER);
    // Measures every registered control again and makes the result its base. The window at 1, 2
    // sized 3 by 4 gives {1, 2, 4, 6}, and the base handed in earlier is replaced by the real
    // place. The record pointer from the first addControl is still valid after another record was
    // added.
    layout.recordLayout();
    EXPECT_EQ(layout.findControl(5)->m_baseRect, (RECT{1, 2, 4, 6}));
    EXPECT_EQ(windowRecord->m_baseRect, (RECT{0, 50, 40, 60}));
}

} // namespace

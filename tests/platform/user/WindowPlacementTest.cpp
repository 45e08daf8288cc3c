/*
 * Checks where windows end up and how large they are after batched moves, single moves, a user's
 * size step and a restored placement. The tests share a visible 300 by 200 popup, with children of
 * the same class where needed. That class's procedure answers WM_GETMINMAXINFO from one static
 * record, which also counts how often it was asked. A test fills in the record first, then changes
 * a size, and reads back rectangles or counts. SetUp empties the record before it creates the
 * popup, so nothing carries over between tests.
 */
#include "platform/user/WindowPlacement.h"

#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the top-level test window answers to WM_GETMINMAXINFO, and what it was told.
struct WindowPlacementLimits {
    // While this is false the procedure changes nothing in the structure it is handed, and
    // minTrack and maxTrack are not read.
    bool answer = false;
    POINT minTrack;
    POINT maxTrack;
    int asked = 0;
    int childAsked = 0;
    // The rectangles of the children, as each WM_SIZE of the top window found them.
    std::vector<RECT> childrenAtSize;
};

WindowPlacementLimits& windowPlacementLimits()
{
    // A window procedure is a plain function that gets no test object, so it and the tests meet in
    // this one static record.
    static WindowPlacementLimits limits;
    return limits;
}

LRESULT windowPlacementProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPlacementLimits& limits = windowPlacementLimits();
    if (message == WM_GETMINMAXINFO) {
        // Children are counted apart from the popup, so a test can show that resizing a child asks
        // nothing.
        if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) {
            ++limits.childAsked;
            return 0;
        }
        ++limits.asked;
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The default maximum has to be in place before the window sees the structure, so a window
        // that leaves it alone keeps that default. The check runs each time a top-level window is
        // asked.
        EXPECT_EQ(info->ptMaxTrackSize.x, DefaultMaxTrackSize);
        if (limits.answer) {
            info->ptMinTrackSize = limits.minTrack;
            info->ptMaxTrackSize = limits.maxTrack;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windowPlacementLimits() = WindowPlacementLimits{};
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = windowPlacementProcedure;
        windowClass.lpszClassName = u"LumoraPlacementWindow";
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        top = CreateWindowExW(0, u"LumoraPlacementWindow", u"", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override
    {
        // The popup takes its children with it. This has to come before unregistering, because a
        // class that still has windows is refused.
        DestroyWindow(top);
        EXPECT_TRUE(UnregisterClassW(u"LumoraPlacementWindow", nullptr));
    }
    // Takes edges in the popup's coordinates and turns them into a position and a size: {20, 0,
    // 30, 10} is created at 20, 0 as 10 by 10.
    HWND child(RECT rect)
    {
        return CreateWindowExW(0, u"LumoraPlacementWindow", u"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, top, nullptr, nullptr, nullptr);
    }
    static RECT placeOf(HWND window)
    {
        // The length is not set here, so the structure's own default has to be one
        // GetWindowPlacement accepts.
        WINDOWPLACEMENT placement;
        EXPECT_TRUE(GetWindowPlacement(window, &placement));
        return placement.rcNormalPosition;
    }
    HWND top = nullptr;
};

TEST_F(WindowPlacementTest, ABatchMovesItsWindowsOnlyWhenItEndsAndPassesOverANullWindow)
{
    HWND first = child({0, 0, 10, 10});
    HWND second = child({20, 0, 30, 10});
    // Room for one window is asked for and three calls follow, so the count must not act as a
    // limit.
    HDWP batch = BeginDeferWindowPos(1);
    ASSERT_NE(batch, nullptr);
    // Each call's result replaces the handle, since the batch goes on under the handle returned
    // and null means it was refused.
    batch = DeferWindowPos(batch, first, nullptr, 5, 6, 40, 30, SWP_NOZORDER);
    batch = DeferWindowPos(batch, nullptr, nullptr, 0, 0, 1, 1, SWP_NOZORDER);
    // SWP_NOSIZE makes the two zeros count for nothing: the window keeps its 10 by 10 and ends at
    // {50, 60, 60, 70}.
    batch = DeferWindowPos(batch, second, nullptr, 50, 60, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    ASSERT_NE(batch, nullptr);
    // Nothing may have moved yet, because the batch has only been collected.
    EXPECT_EQ(placeOf(first), (RECT{0, 0, 10, 10}));
    EXPECT_EQ(placeOf(second), (RECT{20, 0, 30, 10}));
    EXPECT_TRUE(EndDeferWindowPos(batch));
    EXPECT_EQ(placeOf(first), (RECT{5, 6, 45, 36}));
    EXPECT_EQ(placeOf(second), (RECT{50, 60, 60, 70}));
}

TEST_F(WindowPlacementTest, ABatchRefusesAHandleThatIsNoWindowAndOneThatWentIsSkipped)
{
    HWND first = child({0, 0, 10, 10});
    HWND gone = child({0, 0, 10, 10});
    HWND stale = child({0, 0, 10, 10});
    // Destroyed before it is added, so adding it is refused with null. The window called gone is
    // destroyed only after it was added, which is the other case.
    DestroyWindow(stale);
    EXPECT_EQ(DeferWindowPos(BeginDeferWindowPos(2), stale, nullptr, 1, 1, 1, 1, SWP_NOZORDER), nullptr);
    EXPECT_EQ(DeferWindowPos(nullptr, first, nullptr, 1, 1, 1, 1, SWP_NOZORDER), nullptr);
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(nullptr));

    HDWP batch = BeginDeferWindowPos(2);
    batch = DeferWindowPos(batch, gone, nullptr, 1, 1, 1, 1, SWP_NOZORDER);
    batch = DeferWindowPos(batch, first, nullptr, 7, 7, 3, 3, SWP_NOZORDER);
    DestroyWindow(gone);
    // The result reports the lost window, yet the rest of the batch is carried out: the other
    // child lands at 7, 7 with size 3 by 3, so its far corner is 10, 10.
    EXPECT_FALSE(EndDeferWindowPos(batch));
    EXPECT_EQ(placeOf(first), (RECT{7, 7, 10, 10}));
}

TEST_F(WindowPlacementTest, TheTrackingSizesBoundEverySizeChangeOfATopLevelWindow)
{
    WindowPlacementLimits& limits = windowPlacementLimits();
    limits.answer = true;
    limits.minTrack = POINT{200, 150};
    // The minimum and maximum height are both 150, which fixes the height, while the width may run
    // from 200 to 400.
    limits.maxTrack = POINT{400, 150};
    struct Case {
        const char* how;
        SIZE asked;
        SIZE expected;
    };
    const Case cases[] = {
        {"smaller than the minimum", {50, 20}, {200, 150}},
        {"wider than the maximum", {900, 150}, {400, 150}},
        {"within both", {250, 150}, {250, 150}},
        {"taller than the fixed height", {300, 300}, {300, 150}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.how);
        // The cases run on one window, each from the size the last one left. Each request differs
        // from the current size, which matters because an unchanged size does not ask for limits.
        ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, item.asked.cx, item.asked.cy, SWP_NOMOVE | SWP_NOZORDER));
        RECT rect;
        GetWindowRect(top, &rect);
        EXPECT_EQ(rect.right - rect.left, item.expected.cx);
        EXPECT_EQ(rect.bottom - rect.top, item.expected.cy);
    }
    // The position is taken as given and only the size is held: 10 by 10 becomes 200 by 150, so
    // the far corner is 210, 160.
    MoveWindow(top, 10, 10, 10, 10, TRUE);
    EXPECT_EQ(placeOf(top), (RECT{10, 10, 210, 160}));

    // A size step as a user drags the frame is held the same way.
    InputDriver driver;
    driver.size(SIZE{1000, 40});
    // The driver is a local object, so the previous source is put back before the test ends and no
    // pointer to it stays behind. The loop runs until no input event is left.
    EventSource* previous = SetEventSource(&driver);
    while (DeliverNextInputEvent()) {}
    SetEventSource(previous);
    // The 1000 by 40 asked for is held to 400 by 150, from the corner at 10, 10.
    EXPECT_EQ(placeOf(top), (RECT{10, 10, 410, 160}));
}

TEST_F(WindowPlacementTest, OnlyASizeChangeOfATopLevelWindowAsksForItsLimits)
{
    WindowPlacementLimits& limits = windowPlacementLimits();
    HWND control = child({0, 0, 10, 10});
    SetWindowPos(top, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(top, nullptr, 6, 6, 300, 200, SWP_NOZORDER); // the same size
    EXPECT_EQ(limits.asked, 0);
    SetWindowPos(control, nullptr, 0, 0, 1, 1, SWP_NOZORDER);
    EXPECT_EQ(limits.childAsked, 0);
    EXPECT_EQ(placeOf(control), (RECT{0, 0, 1, 1})); // below any tracking size
    // One more pixel of width is enough to count as a size change, and it asks exactly once.
    SetWindowPos(top, nullptr, 0, 0, 301, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(limits.asked, 1);
}

TEST_F(WindowPlacementTest, APlacementIsTheRectangleInTheParentsCoordinatesAndSettingItMovesAndShows)
{
    HWND control = child({4, 5, 24, 15});
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(control, &placement));
    EXPECT_EQ(placement.rcNormalPosition, (RECT{4, 5, 24, 15}));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(placeOf(top), (RECT{100, 50, 400, 250}));

    ShowWindow(control, SW_HIDE);
    ASSERT_TRUE(GetWindowPlacement(control, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_HIDE));
    // The structure filled by the last read is reused, so its length is still valid and only the
    // rectangle and the show command change.
    placement.rcNormalPosition = RECT{10, 10, 110, 60};
    placement.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(SetWindowPlacement(control, &placement));
    EXPECT_EQ(placeOf(control), (RECT{10, 10, 110, 60}));
    EXPECT_TRUE(IsWindowVisible(control));

    WINDOWPLACEMENT unset;
    // A length of 0 is refused for reading as well as for setting.
    unset.length = 0;
    EXPECT_FALSE(GetWindowPlacement(control, &unset));
    EXPECT_FALSE(SetWindowPlacement(control, &unset));
    EXPECT_FALSE(GetWindowPlacement(nullptr, &placement));
}

} // namespace

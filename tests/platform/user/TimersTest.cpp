/*
 * Drives window and thread timers from a clock that the tests move by hand, so nothing sleeps. A
 * due timer shows up as WM_TIMER when the queue is read, and dispatching that reaches either the
 * window procedure or the timer's callback. Both write to one shared list, which the tests compare
 * with the expected order.
 */
#include "platform/user/Timers.h"

#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DWORD timersTestNow = 0;
std::vector<UINT_PTR> timersTestFired;

LRESULT timersTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        timersTestFired.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void timersTestCallback(HWND, UINT, UINT_PTR id, DWORD)
{
    // The added 1000 tells a timer that came through the callback from one that came through the
    // window procedure.
    timersTestFired.push_back(id + 1000);
}

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 256 ticks before the 32-bit counter returns to 0. The step of 500 in the first test
        // crosses that point, so due times must be compared in a way that survives the wrap.
        timersTestNow = 0xFFFFFF00; // the clock wraps around during the tests
        timersTestFired.clear();
        previous = SetTimerClock([] { return timersTestNow; });
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = timersTestProcedure;
        windowClass.lpszClassName = u"LumoraTimersWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window = CreateWindowExW(0, u"LumoraTimersWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, so the result is not checked. The real
        // clock comes back last, after the queue has been emptied.
        DestroyWindow(window);
        dispatchWaiting();
        EXPECT_TRUE(UnregisterClassW(u"LumoraTimersWindow", nullptr));
        SetTimerClock(previous);
    }
    static void dispatchWaiting()
    {
        MSG msg;
        // The loop ends because the clock stands still meanwhile: a timer that has fired is not
        // due again until a test moves the time on.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    TimerClock previous;
    HWND window = nullptr;
};

TEST_F(TimersTest, TimersFireOnTheClockOncePerDueTime)
{
    EXPECT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
    // The requested period of 1 is raised to 10, so nothing fires at 9 and timer 8 fires at 10.
    EXPECT_EQ(SetTimer(window, 8, 1, nullptr), 8u); // at least the minimum
    timersTestNow += 9;
    dispatchWaiting();
    EXPECT_TRUE(timersTestFired.empty());
    timersTestNow += 1;
    dispatchWaiting();
    EXPECT_EQ(timersTestFired, (std::vector<UINT_PTR>{8}));
    timersTestFired.clear();
    // Far behind, each timer still gives one message, the one due first (8, at 20) first.
    timersTestNow += 500;
    dispatchWaiting();
    EXPECT_EQ(timersTestFired, (std::vector<UINT_PTR>{8, 7}));
    ASSERT_TRUE(KillTimer(window, 8));
    EXPECT_FALSE(KillTimer(window, 8));
    timersTestFired.clear();
    // Timer 8 is gone, so only 7 fires, once, at 610 ticks after the start.
    timersTestNow += 100;
    dispatchWaiting();
    EXPECT_EQ(timersTestFired, (std::vector<UINT_PTR>{7}));
}

TEST_F(TimersTest, PostedMessagesComeBeforeTimers)
{
    SetTimer(window, 1, 10, nullptr);
    timersTestNow += 10;
    // Posted when the timer is already due, and still taken first. The timer is not lost: the next
    // read gives its WM_TIMER.
    PostMessageW(window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.hwnd, window);
}

TEST_F(TimersTest, ThreadTimersCallTheirProcedureAndGoneWindowsLoseTheirs)
{
    UINT_PTR id = SetTimer(nullptr, 3, 20, timersTestCallback);
    ASSERT_NE(id, 0u);
    // Without a window the requested ID 3 is not used to find an existing timer. The second call
    // makes another timer with an ID of its own, and so two callbacks arrive below.
    EXPECT_NE(SetTimer(nullptr, 3, 20, timersTestCallback), id);
    timersTestNow += 20;
    dispatchWaiting();
    ASSERT_EQ(timersTestFired.size(), 2u);
    EXPECT_EQ(timersTestFired[0], id + 1000);
    KillTimer(nullptr, id);
    KillTimer(nullptr, id + 1);

    SetTimer(window, 4, 10, nullptr);
    ASSERT_TRUE(DestroyWindow(window));
    timersTestNow += 10;
    // The destroyed window's timer would be due by now, so finding nothing shows that it went with
    // the window.
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(SetTimer(window, 4, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

} // namespace

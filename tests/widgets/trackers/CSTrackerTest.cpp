/*
 * Runs rectangle trackers against simulated mouse and keyboard input and checks the rectangle,
 * flags and cursor they leave behind. A tracking call runs its own message loop and returns when
 * the drag ends, so each test queues the whole gesture on the driver first, including the event
 * that ends it. The fixture gives every test a 300 by 200 window at the screen origin, where
 * screen and client coordinates agree. The last test stands apart: it tracks on a second thread
 * with no simulated source and measures the processor time used while waiting.
 */
#include "widgets/trackers/CSTracker.h"
#include "widgets/trackers/CSTwoPhaseTracker.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/Threads.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

namespace {

// 100 wide and 70 high, so (100, 85) is its centre: a drag from there takes the whole object
// instead of a handle.
constexpr RECT csTrackerTestStart{50, 50, 150, 120};

class CSTrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // Tracking loops take their input from this driver; the earlier source is put back before
        // the driver is destroyed with the fixture.
        previousSource = SetEventSource(&driver);
        HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(view.SubclassWindow(window));
        SetFocus(window);
        tracker.m_rect = csTrackerTestStart;
        tracker.m_nStyle = CRectTracker::resizeInside | CRectTracker::solidLine;
    }
    void TearDown() override
    {
        view.DestroyWindow();
        SetEventSource(previousSource);
        // Frees the temporary CWnd wrappers made during the test, since no MFC idle loop runs here
        // to do it.
        CWnd::DeleteTempMap();
    }
    // Handles what waits, so that the delivered input has happened.
    void settle()
    {
        // Needed where a test reads the cursor position without tracking, as no other loop would
        // take the queued move.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    InputDriver driver;
    EventSource* previousSource = nullptr;
    CWnd view;
    CSTracker tracker;
};

struct CSTrackerMaskCase {
    LONG width;
    LONG height;
    UINT mask;
};

TEST_F(CSTrackerTest, SmallObjectsShowOnlyTheirSideHandles)
{
    // With handles of 4 pixels an object needs 24 pixels each way for its corner handles.
    const CSTrackerMaskCase cases[] = {
        {20, 20, 0xF0}, {23, 100, 0xF0}, {100, 23, 0xF0}, {24, 24, 0xFF}, {100, 70, 0xFF}, {-30, -40, 0xFF},
        {-23, 40, 0xF0},
    };
    tracker.m_nHandleSize = 4;
    for (const CSTrackerMaskCase& maskCase : cases) {
        tracker.m_rect = RECT{10, 10, 10 + maskCase.width, 10 + maskCase.height};
        EXPECT_EQ(tracker.GetHandleMask(), maskCase.mask) << maskCase.width << " x " << maskCase.height;
    }
}

TEST_F(CSTrackerTest, ATwentyPixelObjectIsDrawnAndHitWithItsFourSideHandlesAlone)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, canvas);
    PatBlt(memory, 0, 0, 100, 100, WHITENESS);
    // Without solidLine no outline is asked for, which leaves the handles as the part to look for.
    tracker.m_nStyle = CRectTracker::resizeInside;
    tracker.m_nHandleSize = 4;
    // A 4 pixel handle centred on a 20 pixel side starts 8 pixels in, so the top one covers 48 to
    // 52 across and 40 to 44 down. The points tested below lie inside such squares.
    tracker.m_rect = RECT{40, 40, 60, 60};
    tracker.draw(CDC::FromHandle(memory));
    const COLORREF handle = GetSysColor(COLOR_HIGHLIGHT);
    // Side handles in the middle of each side, inside the object.
    EXPECT_EQ(GetPixel(memory, 49, 41), handle);
    EXPECT_EQ(GetPixel(memory, 58, 49), handle);
    EXPECT_EQ(GetPixel(memory, 49, 58), handle);
    EXPECT_EQ(GetPixel(memory, 41, 49), handle);
    // No corner handles.
    EXPECT_NE(GetPixel(memory, 41, 41), handle);
    EXPECT_NE(GetPixel(memory, 58, 58), handle);
    // Where a larger object has its corner handle, this one answers as its middle, so a drag from
    // there moves it instead of resizing it.
    EXPECT_EQ(tracker.HitTest(POINT{41, 41}), CRectTracker::hitMiddle);
    EXPECT_EQ(tracker.HitTest(POINT{49, 41}), CRectTracker::hitTop);

    PatBlt(memory, 0, 0, 100, 100, WHITENESS);
    // At 80 pixels each way the corner handles are back, and the first covers 10 to 14.
    tracker.m_rect = RECT{10, 10, 90, 90};
    tracker.draw(CDC::FromHandle(memory));
    EXPECT_EQ(GetPixel(memory, 11, 11), handle);
    EXPECT_EQ(tracker.HitTest(POINT{11, 11}), CRectTracker::hitTopLeft);
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
    CWnd::DeleteTempMap();
}

TEST_F(CSTrackerTest, ArrowKeysMoveByTenPixelsAndByOneWithShift)
{
    // Right moves by 10. With Shift held, one Down and two Ups come to 1 - 2 = -1, so the top goes
    // from 50 to 49. Return ends the loop.
    driver.key(VK_RIGHT);
    driver.key(VK_DOWN, true);
    driver.key(VK_UP, true);
    driver.key(VK_UP, true);
    driver.key(VK_RETURN);
    EXPECT_TRUE(tracker.track(&view, 100, 85));
    EXPECT_EQ(tracker.m_rect.left, csTrackerTestStart.left + 10);
    EXPECT_EQ(tracker.m_rect.right, csTrackerTestStart.right + 10);
    EXPECT_EQ(tracker.m_rect.top, csTrackerTestStart.top - 1);
    EXPECT_EQ(tracker.m_rect.bottom, csTrackerTestStart.bottom - 1);
    // The direction flags describe the last step, not the sum: the object also went right by 10,
    // yet up is the one flag left set.
    EXPECT_EQ(tracker.m_movedUp, 1);
    EXPECT_EQ(tracker.m_movedRight + tracker.m_movedDown + tracker.m_movedLeft, 0);
    // The capture taken for tracking has to be given back when track returns.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CSTrackerTest, TheRightButtonRestoresTheRectangleAndEscapeChangesNothing)
{
    // The moves shift the object before the right button comes, so the restored rectangle shows a
    // real undo.
    driver.moveTo(POINT{120, 95});
    driver.moveTo(POINT{130, 105});
    driver.rightClickAt(POINT{130, 105});
    EXPECT_FALSE(tracker.track(&view, 100, 85));
    EXPECT_TRUE(EqualRect(&tracker.m_rect, &csTrackerTestStart));
    EXPECT_EQ(tracker.m_cancelled, 1);
    EXPECT_EQ(GetCapture(), nullptr);

    driver.key(VK_ESCAPE);
    // Return waits behind Escape so that the call has an end whatever Escape does.
    driver.key(VK_RETURN);
    EXPECT_FALSE(tracker.track(&view, 100, 85));
    EXPECT_TRUE(EqualRect(&tracker.m_rect, &csTrackerTestStart));
    // This was 1 after the first call, so tracking again clears it.
    EXPECT_EQ(tracker.m_cancelled, 0);
}

TEST_F(CSTrackerTest, AMoveOfTwoPixelsSetsNoDirectionAndOfThreeItsDirection)
{
    // A drag of the whole object: press in it, move, release.
    driver.moveTo(POINT{105, 85});
    // The last step is two pixels left, below the three that set a direction. The whole drag still
    // moves the object by 103 - 100 = 3.
    driver.moveTo(POINT{103, 85});
    driver.releaseAt(POINT{103, 85});
    EXPECT_TRUE(tracker.track(&view, 100, 85));
    EXPECT_EQ(tracker.m_rect.left, csTrackerTestStart.left + 3);
    EXPECT_EQ(tracker.m_movedUp + tracker.m_movedLeft + tracker.m_movedDown + tracker.m_movedRight, 0);
    EXPECT_EQ(tracker.m_changed, 1);

    // Tracking leaves the moved rectangle in place, so the second drag needs its start restored.
    tracker.m_rect = csTrackerTestStart;
    driver.moveTo(POINT{105, 85});
    // The last step is three left and three down. The drag as a whole goes two right, yet left is
    // what gets set, again because the flags follow the last step.
    driver.moveTo(POINT{102, 88});
    driver.releaseAt(POINT{102, 88});
    EXPECT_TRUE(tracker.track(&view, 100, 85));
    EXPECT_EQ(tracker.m_movedLeft, 1);
    EXPECT_EQ(tracker.m_movedDown, 1);
    EXPECT_EQ(tracker.m_movedUp + tracker.m_movedRight, 0);
    // The middle handle keeps the size.
    EXPECT_EQ(tracker.m_rect.right - tracker.m_rect.left, csTrackerTestStart.right - csTrackerTestStart.left);
}

TEST_F(CSTrackerTest, AResizeHandleMovesItsEdgesAndASkippedReleaseDoesNotEndIt)
{
    // The next release is swallowed and clears this flag. The first release below would otherwise
    // end the drag before any movement.
    tracker.m_skipNextButtonUp = 1;
    // The bottom-right handle, 4 pixels inside the corner.
    driver.releaseAt(POINT{147, 117});
    driver.moveTo(POINT{177, 137});
    driver.releaseAt(POINT{177, 137});
    // The drag covers 30 across and 20 down. It started on the corner handle, so the right and
    // bottom edges follow while left and top stay.
    EXPECT_TRUE(tracker.track(&view, 147, 117));
    EXPECT_EQ(tracker.m_skipNextButtonUp, 0);
    EXPECT_EQ(tracker.m_rect.left, csTrackerTestStart.left);
    EXPECT_EQ(tracker.m_rect.top, csTrackerTestStart.top);
    EXPECT_EQ(tracker.m_rect.right, csTrackerTestStart.right + 30);
    EXPECT_EQ(tracker.m_rect.bottom, csTrackerTestStart.bottom + 20);
    // Nowhere near the object: no tracking.
    EXPECT_FALSE(tracker.track(&view, 5, 5));
}

TEST_F(CSTrackerTest, TrackingDoesNotStartWhileAWindowHoldsTheCapture)
{
    SetCapture(view.m_hWnd);
    // No input is queued: the call has to refuse before it begins to wait.
    EXPECT_FALSE(tracker.track(&view, 100, 85));
    ReleaseCapture();
}

TEST_F(CSTrackerTest, TheCursorShowsTheHandleUnderTheMouse)
{
    driver.moveTo(POINT{52, 52});
    settle();
    // The position is not passed in but taken from the current cursor, which is why the move is
    // settled first. (52, 52) lies on the top-left handle.
    EXPECT_TRUE(tracker.setCursor(&view, HTCLIENT, TRUE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZENWSE));
    // With the last argument FALSE the handles are disregarded, and the same point gives the
    // cursor for moving.
    EXPECT_TRUE(tracker.setCursor(&view, HTCLIENT, FALSE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEALL));
    // Any hit code other than the client area is turned down, so the caller can choose the cursor
    // itself.
    EXPECT_FALSE(tracker.setCursor(&view, HTCLIENT + 1, TRUE));
    driver.moveTo(POINT{100, 52});
    settle();
    EXPECT_TRUE(tracker.setCursor(&view, HTCLIENT, TRUE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZENS));
    driver.moveTo(POINT{5, 5});
    settle();
    EXPECT_FALSE(tracker.setCursor(&view, HTCLIENT, TRUE));
}

// Remembers when the second phase began.
class CSTrackerTestTwoPhases : public CSTwoPhaseTracker {
public:
    RECT secondPhaseRect{0, 0, 0, 0};
    int secondPhases = 0;
    // The rectangle is copied because tracking goes on changing it after this call.
    void onSecondPhase(int, RECT* rect) override
    {
        ++secondPhases;
        secondPhaseRect = *rect;
    }
};

TEST_F(CSTrackerTest, TheTwoPhaseTrackerFollowsUnseenThenDrawsFromTheClick)
{
    CSTrackerTestTwoPhases twoPhases;
    // In the first phase the band follows the mouse with no button down, from (30, 40) to (60,
    // 70). The press starts the second phase, the drag takes the corner to (90, 100) and the
    // release ends it.
    driver.moveTo(POINT{60, 70});
    driver.rightClickAt(POINT{60, 70}); // no cancel in this tracker
    driver.pressAt(POINT{60, 70});
    driver.moveTo(POINT{90, 100});
    driver.releaseAt(POINT{90, 100});
    EXPECT_TRUE(twoPhases.trackRubberBand(&view, 30, 40));
    EXPECT_EQ(twoPhases.secondPhases, 1);
    EXPECT_EQ(twoPhases.secondPhaseRect.right, 60);
    EXPECT_EQ(twoPhases.m_firstPhase, 0);
    const RECT expected{30, 40, 90, 100};
    EXPECT_TRUE(EqualRect(&twoPhases.m_rect, &expected));

    // Enter on an empty rectangle places the default size at the cursor, which the arrows moved.
    CSTrackerTestTwoPhases placing;
    placing.m_defaultRect = RECT{0, 0, 40, 20};
    // The cursor starts from the point given to the call, not from where the last drag ended: 30 +
    // 10 + 1 = 41. The arrows went sideways alone, so the band has no height and counts as empty.
    // The 40 by 20 default is then placed at (41, 40).
    driver.key(VK_RIGHT);
    driver.key(VK_RIGHT, true);
    driver.key(VK_RETURN);
    EXPECT_TRUE(placing.trackRubberBand(&view, 30, 40));
    const RECT placed{41, 40, 81, 60};
    EXPECT_TRUE(EqualRect(&placing.m_rect, &placed))
        << placing.m_rect.left << "," << placing.m_rect.top << "," << placing.m_rect.right;
    EXPECT_EQ(placing.secondPhases, 0);
}

// Reads the processor time charged to a clock, not the time that has passed, so a sleeping thread
// adds nothing.
int64_t csTrackerTestCpuNanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

TEST(CSTrackerIdleTest, AnIdleDragWaitsOnTheQueueWithoutUsingTheProcessor)
{
    // With no simulated source, the key posted further down is what ends the wait.
    EventSource* previous = SetEventSource(nullptr);
    InstallStandardControls();
    std::atomic<bool> tracking{false};
    std::atomic<DWORD> threadId{0};
    // Not atomic itself: the worker writes it before setting tracking, and this thread reads it
    // after seeing that flag. changed and ended are read after join for the same reason.
    clockid_t clock{};
    BOOL changed = TRUE;
    RECT ended{};
    std::thread worker([&] {
        CWnd view;
        // The window is made on the worker because its messages go to the queue of the thread that
        // created it.
        HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        EXPECT_TRUE(view.SubclassWindow(window));
        pthread_getcpuclockid(pthread_self(), &clock);
        threadId = GetCurrentThreadId();
        // Set before trackMove, which blocks until the drag ends. The 100 ms pause below gives the
        // worker time to get from here into its wait.
        tracking = true;
        CSTracker tracker;
        tracker.m_rect = RECT{10, 10, 60, 60};
        changed = tracker.trackMove(&view);
        ended = tracker.m_rect;
        view.DestroyWindow();
        CWnd::DeleteTempMap();
    });
    while (!tracking)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int64_t before = csTrackerTestCpuNanoseconds(clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Both readings come before join, since the clock belongs to a thread that must still exist.
    const int64_t after = csTrackerTestCpuNanoseconds(clock);
    // A key posted to the thread wakes the loop, which it ends.
    PostThreadMessageW(threadId, WM_KEYDOWN, VK_RETURN, 0);
    worker.join();
    SetEventSource(previous);
    // The limit is 20 ms of processor time in a 400 ms pause, 5 percent. A loop that kept polling
    // would use far more.
    EXPECT_LT(after - before, 20'000'000) << "the waiting thread used " << (after - before) / 1000 << " us";
    // The key ended the drag without any movement, so no change is reported and the rectangle is
    // as it was.
    EXPECT_FALSE(changed);
    EXPECT_EQ(ended.left, 10);
}

} // namespace

// A window's scroller link: each message reaches the scroller in its order,
// a minimised window and a window without a scroller change nothing, and
// the auto-scroll drag pumps the queue until the left button comes up.
#include "formula/scrolling/SCROLLER.h"

#include "formula/scrolling/TScroller.h"
#include "platform/kernel/Threads.h"
#include "platform/user/Messages.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// WM_LBUTTONUP and WM_MOUSEMOVE by their Windows numbers; a mouse move serves as a message that
// must not end the drag.
constexpr UINT LeftButtonUp = 514;
constexpr UINT MouseMove = 512;

// Writes the calls it gets as text into one vector, so that a single expectation covers their
// order across methods and their arguments. The vector belongs to the test and is held by
// reference, so it must outlive the scroller.
class RecordingScroller : public TScroller {
public:
    explicit RecordingScroller(std::vector<std::string>& calls, bool* destroyed = nullptr)
        : m_calls(calls), m_destroyed(destroyed)
    {
    }
    ~RecordingScroller() override
    {
        // The flag lives outside the object because it is read after the scroller is gone; tests
        // that keep the scroller on the stack pass none.
        if (m_destroyed)
            *m_destroyed = true;
    }
    void setPageSizeFromClient() override { m_calls.push_back("page"); }
    void setScrollBarRanges() override { m_calls.push_back("ranges"); }
    void horizontalScroll(uint32_t code, uint32_t position) override
    {
        m_calls.push_back("horizontal " + std::to_string(code) + " " + std::to_string(position));
    }
    void verticalScroll(uint32_t code, uint32_t position) override
    {
        m_calls.push_back("vertical " + std::to_string(code) + " " + std::to_string(position));
    }
    void autoScroll() override
    {
        m_calls.push_back("auto");
        // The capture has to be read during the call: the drag gives it up before trackAutoScroll
        // returns, and a look afterwards finds null.
        captureSeen = GetCapture();
    }
    void updateScrollBarPresence() override { m_calls.push_back("presence"); }

    HWND captureSeen = nullptr;

private:
    std::vector<std::string>& m_calls;
    bool* m_destroyed;
};

TEST(SCROLLERTest, AWindowWithoutAScrollerLeavesEveryMessageToItsDefaultHandling)
{
    SCROLLER window;
    window.releaseScroller();
    window.setUpScrollBars();
    window.resizeScroller(0);
    // Zero tells the caller that no scroller took the message; with a scroller the forwarding
    // calls give 1.
    EXPECT_EQ(window.forwardHorizontalScroll(1, 2), 0);
    EXPECT_EQ(window.forwardVerticalScroll(1, 2), 0);
    window.trackAutoScroll(nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(SCROLLERTest, MessagesReachTheScrollerInTheirOrder)
{
    std::vector<std::string> calls;
    bool destroyed = false;
    SCROLLER window;
    // On the heap because releaseScroller deletes it, which the flag shows at the end.
    window.scroller = new RecordingScroller(calls, &destroyed);
    window.setUpScrollBars();
    // The sizes are restored, minimised and maximised. Set-up gives presence and ranges, 0 and 2
    // give page and ranges each, and 1 adds nothing: six entries before the two scrolls.
    for (uint32_t sizeType : {0u, 1u, 2u})
        window.resizeScroller(sizeType);
    EXPECT_EQ(window.forwardHorizontalScroll(5, 120), 1);
    EXPECT_EQ(window.forwardVerticalScroll(1, 0), 1);
    const std::vector<std::string> expected{"presence", "ranges", "page", "ranges", "page", "ranges",
                                            "horizontal 5 120", "vertical 1 0"};
    EXPECT_EQ(calls, expected) << "a minimised window changes neither page sizes nor ranges";
    window.releaseScroller();
    EXPECT_TRUE(destroyed);
}

TEST(SCROLLERTest, ADragWithoutAutoScrollNeitherCapturesNorPumps)
{
    std::vector<std::string> calls;
    RecordingScroller scroller(calls);
    SCROLLER window;
    window.scroller = &scroller;
    // Had the drag pumped, it would have taken this message and the look at the queue below would
    // find nothing. That look also removes it, so it does not reach a later test on this thread.
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), LeftButtonUp, 0, 0));
    window.trackAutoScroll(nullptr);
    EXPECT_TRUE(calls.empty());
    MSG left;
    EXPECT_TRUE(PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) << "the queue was not pumped";
    EXPECT_EQ(left.message, LeftButtonUp);
}

TEST(SCROLLERTest, TheDragScrollsAfterEachLookAtTheQueueUntilTheButtonComesUp)
{
    std::vector<std::string> calls;
    RecordingScroller scroller(calls);
    scroller.autoScrollMode = 1;
    SCROLLER window;
    window.scroller = &scroller;
    std::vector<UINT> dispatched;
    // The handler captures locals by reference, so the previous one must be back in place before
    // the test ends.
    MessageDispatchHandler previous = SetThreadDispatchHandler([&](const MSG& message) -> LRESULT {
        dispatched.push_back(message.message);
        return 0;
    });
    const DWORD thread = GetCurrentThreadId();
    ASSERT_TRUE(PostThreadMessageW(thread, MouseMove, 0, 0));
    ASSERT_TRUE(PostThreadMessageW(thread, MouseMove, 0, 0));
    ASSERT_TRUE(PostThreadMessageW(thread, LeftButtonUp, 0, 0));
    // This move lies behind the button-up and shows that the pump stops there instead of draining
    // the queue.
    ASSERT_TRUE(PostThreadMessageW(thread, MouseMove, 0, 0));
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    windowClass.lpszClassName = u"LumoraScrollingWindow";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND view = CreateWindowExW(0, u"LumoraScrollingWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    window.trackAutoScroll(view);
    SetThreadDispatchHandler(previous);
    DestroyWindow(view);
    UnregisterClassW(u"LumoraScrollingWindow", nullptr);

    EXPECT_EQ(scroller.captureSeen, view) << "the window holds the mouse while it drags";
    EXPECT_EQ(dispatched, (std::vector<UINT>{MouseMove, MouseMove, LeftButtonUp})) << "the button-up is dispatched too";
    // One scroll for each of the three dispatched messages, so the round that takes the button-up
    // still scrolls.
    EXPECT_EQ(calls, (std::vector<std::string>{"auto", "auto", "auto"}));
    EXPECT_EQ(GetCapture(), nullptr) << "released at the end";
    MSG after;
    EXPECT_TRUE(PeekMessageW(&after, nullptr, 0, 0, PM_REMOVE)) << "messages after the button-up stay queued";
    EXPECT_EQ(after.message, MouseMove);
}

} // namespace

/*
 * Follows update areas from invalidation to painting, with a recording renderer in place of a real
 * one. Windows note each WM_PAINT they get, and DefWindowProcW turns it into begin, erase and end
 * calls on the renderer. The fixture creates a parent and a child but leaves their first painting
 * pending, so a test that wants a clean start pumps first and then clears the records. Painting
 * happens when the queue is pumped, or at once through UpdateWindow or RedrawWindow.
 */
#include "platform/user/Painting.h"

#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A renderer that hands out made-up contexts and records every call.
class PaintingTestRenderer : public WindowRenderer {
public:
    struct Call {
        std::string what;
        HWND window;
        RECT area;
    };
    HDC beginPaint(HWND window, const RECT& update) override
    {
        calls.push_back({"begin", window, update});
        // The handle points to nothing and is good only for being passed back. The other methods
        // of this class ignore it.
        return reinterpret_cast<HDC>(0x1000);
    }
    void endPaint(HWND window, HDC) override { calls.push_back({"end", window, {}}); }
    void eraseBackground(HWND window, HDC, const RECT& update) override { calls.push_back({"erase", window, update}); }
    void windowChanged(HWND window) override { calls.push_back({"changed", window, {}}); }
    void windowDestroyed(HWND window) override { calls.push_back({"destroyed", window, {}}); }
    std::vector<Call> calls;
};

std::vector<HWND> paintingTestPainted;

// Passing WM_PAINT on matters: the default handling validates the window. Without that the area
// would stay due and the pump would get WM_PAINT again and again.
LRESULT paintingTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        paintingTestPainted.push_back(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the windows are created, so that their "changed" calls are recorded as
        // well.
        previous = SetWindowRenderer(&renderer);
        paintingTestPainted.clear();
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = paintingTestProcedure;
        windowClass.lpszClassName = u"LumoraPaintingWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        top = CreateWindowExW(0, u"LumoraPaintingWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, u"LumoraPaintingWindow", u"", WS_CHILD | WS_VISIBLE, 50, 20, 40, 30, top, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(child, nullptr);
    }
    void TearDown() override
    {
        // Destroying the parent takes the child with it. The class can be unregistered only once
        // its windows are gone, and the renderer, a member of the fixture, is uninstalled before
        // it ceases to exist.
        DestroyWindow(top);
        pump();
        EXPECT_TRUE(UnregisterClassW(u"LumoraPaintingWindow", nullptr));
        SetWindowRenderer(previous);
    }
    // Ends when neither messages nor visible windows with an area due are left, since WM_PAINT
    // comes from the pending areas.
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    PaintingTestRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(PaintingTest, NewWindowsArePaintedParentsFirstThroughTheRenderer)
{
    pump();
    EXPECT_EQ(paintingTestPainted, (std::vector<HWND>{top, child}));
    std::vector<std::string> order;
    for (const auto& call : renderer.calls)
        order.push_back(call.what);
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "changed", "begin", "erase", "end", "begin", "erase", "end"}));
    // Calls 0 and 1 are the "changed" calls from creation, 2 to 4 paint the parent and 5 to 7 the
    // child. Each area is in the window's own client coordinates, so the child's begins at 0, 0.
    EXPECT_EQ(renderer.calls[2].area, (RECT{0, 0, 200, 100}));
    EXPECT_EQ(renderer.calls[5].area, (RECT{0, 0, 40, 30}));
    RECT due;
    EXPECT_FALSE(GetUpdateRect(top, &due, FALSE));
}

TEST_F(PaintingTest, InvalidatedAreasAreJoinedClippedAndReachTheChildren)
{
    pump();
    paintingTestPainted.clear();
    renderer.calls.clear();
    RECT left{0, 0, 10, 10};
    RECT inChild{60, 30, 70, 300};
    ASSERT_TRUE(InvalidateRect(top, &left, FALSE));
    ASSERT_TRUE(InvalidateRect(top, &inChild, FALSE));
    RECT due;
    ASSERT_TRUE(GetUpdateRect(top, &due, FALSE));
    // The two rectangles join to 0, 0, 70, 300, and the client height of 100 cuts off the bottom.
    EXPECT_EQ(due, (RECT{0, 0, 70, 100}));
    ASSERT_TRUE(GetUpdateRect(child, &due, FALSE));
    EXPECT_EQ(due, (RECT{10, 10, 20, 30})); // moved into the child's coordinates and cut to it
    // Paints the child inside the call, without the pump, and leaves the parent's own area
    // waiting.
    ASSERT_TRUE(UpdateWindow(child));
    EXPECT_EQ(paintingTestPainted, (std::vector<HWND>{child}));
    ASSERT_EQ(renderer.calls.size(), 2u); // no erase was asked for
    EXPECT_EQ(renderer.calls[0].area, (RECT{10, 10, 20, 30}));
    pump();
    // The pump adds only the parent, because the child's area was used up by UpdateWindow.
    EXPECT_EQ(paintingTestPainted, (std::vector<HWND>{child, top}));
}

TEST_F(PaintingTest, PostedMessagesComeBeforePaintAndHiddenWindowsAreNotPainted)
{
    ShowWindow(child, SW_HIDE);
    paintingTestPainted.clear();
    // The parent has been due for painting since SetUp, yet the message posted now is taken first:
    // WM_PAINT waits until no posted message is left.
    PostMessageW(top, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    pump();
    EXPECT_EQ(paintingTestPainted, (std::vector<HWND>{top}));
    RECT due;
    EXPECT_TRUE(GetUpdateRect(child, &due, FALSE)); // waits until shown
    ShowWindow(child, SW_SHOW);
    pump();
    // Only the last entry is compared, so the parent may be painted again before the child without
    // failing the test.
    EXPECT_EQ(paintingTestPainted.back(), child);
}

TEST_F(PaintingTest, RedrawingPaintsAtOnceAndDestroyingTellsTheRenderer)
{
    pump();
    paintingTestPainted.clear();
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes the child, so no
    // pump is needed.
    ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN));
    EXPECT_EQ(paintingTestPainted, (std::vector<HWND>{top, child}));
    ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE));
    // A null rectangle means the whole window, so this takes back the invalidation just made and
    // nothing stays due.
    ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE));
    RECT due;
    EXPECT_FALSE(GetUpdateRect(top, &due, FALSE));
    // Cleared so that entry 0 is the first call made by the destruction itself.
    renderer.calls.clear();
    ASSERT_TRUE(DestroyWindow(child));
    ASSERT_FALSE(renderer.calls.empty());
    EXPECT_EQ(renderer.calls[0].what, "destroyed");
    EXPECT_TRUE(GetUpdateRect(top, &due, FALSE));
    // The uncovered area is in the parent's coordinates: from 50, 20 to 50 + 40, 20 + 30.
    EXPECT_EQ(due, (RECT{50, 20, 90, 50})); // where the child was
}

TEST_F(PaintingTest, WithoutARendererPaintingValidatesAndDrawsNothing)
{
    SetWindowRenderer(nullptr);
    InvalidateRect(top, nullptr, TRUE);
    PAINTSTRUCT paint;
    // The context is null, but the area is still reported and validated. If it stayed due, a
    // window without a renderer would be sent WM_PAINT without end.
    EXPECT_EQ(BeginPaint(top, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint, (RECT{0, 0, 200, 100}));
    EXPECT_TRUE(EndPaint(top, &paint));
    RECT due;
    EXPECT_FALSE(GetUpdateRect(top, &due, FALSE));
    SetWindowRenderer(&renderer);
}

} // namespace

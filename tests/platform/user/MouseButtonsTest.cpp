/*
 * Delivers a button press to a window and asks for the buttons' state before, during and after a
 * swap. GetAsyncKeyState answers for the button on the device and so follows the swap, while
 * GetKeyState keeps to what the messages said.
 */
#include "platform/user/MouseButtons.h"

#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseButtonsTest, SwappedButtonsAreAskedByTheirPlaceOnTheDevice)
{
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 30, 40, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    InputEvent press;
    press.kind = InputEventKind::ButtonDown;
    press.window = window;
    press.point = POINT{5, 6};
    DeliverInputEvent(press);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    // The event's point is relative to the window, which stands at 30, 40. The cursor is reported
    // in screen coordinates: 30 + 5 and 40 + 6.
    EXPECT_EQ(at.x, 35);
    EXPECT_EQ(at.y, 46);
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    // The answer is the earlier setting, so the first swap gives FALSE and the call that undoes it
    // gives TRUE.
    EXPECT_FALSE(SwapMouseButton(TRUE));
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_RBUTTON) & 0x8000) << "the left-button messages' button is the right one";
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000) << "the messages' own state is as delivered";
    EXPECT_TRUE(SwapMouseButton(FALSE));
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    // The release copies the press, so window and point agree, and it comes after the swap is
    // undone. VK_LBUTTON is then again the button being let go.
    InputEvent release = press;
    release.kind = InputEventKind::ButtonUp;
    DeliverInputEvent(release);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_FALSE(GetCursorPos(nullptr));
    // The press and release wait in the queue as messages; left there, the
    // next test's menu loop would take them for its own click.
    MSG message;
    while (PeekMessageW(&message, window, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
    DestroyWindow(window);
}

} // namespace

// Double clicks: the second of two presses close in time and place, on the
// same window with the same button, is WM_LBUTTONDBLCLK (RBUTTON, MBUTTON)
// for a class with CS_DBLCLKS; the script's double-click step makes one and
// a list box tells its parent of it.
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// One recorded message. For a press, window is the window that received it; for WM_COMMAND it is
// the list box that sent it, not the parent that got it.
struct DoubleClickTestMessage {
    HWND window;
    UINT message;
};

std::vector<DoubleClickTestMessage> doubleClickTestSeen;

// Serves both window classes, so presses on either kind of window land in the same list. Releases
// and moves are not recorded, which lets a test compare one message for each press.
LRESULT doubleClickTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
                       message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
    if (press)
        doubleClickTestSeen.push_back({window, message});
    // The high word of wParam is the notification code and lParam the control's handle. Other
    // notifications, such as a changed selection, are not recorded.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == LBN_DBLCLK)
        doubleClickTestSeen.push_back({reinterpret_cast<HWND>(lParam), WM_COMMAND});
    return DefWindowProcW(window, message, wParam, lParam);
}

// Sets up a top-level window with two children that differ only in whether their class has
// CS_DBLCLKS. The top window sits at 0, 0, so a point given to press() has the same numbers on the
// screen and inside it.
class DoubleClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doubleClickTestSeen.clear();
        WNDCLASSEXW windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = doubleClickTestProcedure;
        windowClass.lpszClassName = u"LumoraDoubleClickWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // The structure can be used again because registering a class copies what it says.
        windowClass.style = 0;
        windowClass.lpszClassName = u"LumoraSingleClickWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        top = CreateWindowExW(0, u"LumoraDoubleClickWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        // Left half: a window that asks for double clicks; right half: one that does not.
        wants = CreateWindowExW(0, u"LumoraDoubleClickWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top,
                                nullptr, nullptr, nullptr);
        // Covers x from 150 to 249. The strip from 100 to 149 stays free, and one test puts a
        // third window there.
        plain = CreateWindowExW(0, u"LumoraSingleClickWindow", u"", WS_CHILD | WS_VISIBLE, 150, 0, 100, 100, top,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(plain, nullptr);
    }
    void TearDown() override
    {
        // The time holds for the whole program, not for one window, so it goes back to its default
        // of 500 for the next test.
        SetDoubleClickTime(0);
        DestroyWindow(top);
        // Empties the queue after the windows are gone, so no message is left for the next test.
        handle();
        EXPECT_TRUE(UnregisterClassW(u"LumoraDoubleClickWindow", nullptr));
        EXPECT_TRUE(UnregisterClassW(u"LumoraSingleClickWindow", nullptr));
    }
    static void handle()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // Sends a full click and handles its messages before returning, so the list is up to date
    // after each call. The event names the top window; the point decides which child gets it.
    // Press and release carry the same time.
    void press(POINT point, DWORD time, MouseButton button = MouseButton::Left)
    {
        InputEvent event;
        event.window = top;
        event.point = point;
        event.button = button;
        event.time = time;
        event.kind = InputEventKind::ButtonDown;
        DeliverInputEvent(event);
        event.kind = InputEventKind::ButtonUp;
        DeliverInputEvent(event);
        handle();
    }
    HWND top = nullptr;
    HWND wants = nullptr;
    HWND plain = nullptr;
};

TEST_F(DoubleClickTest, ASecondPressCloseInTimeAndPlaceIsADoubleClick)
{
    struct Press {
        POINT point;
        // After the case's first press.
        DWORD after;
        MouseButton button = MouseButton::Left;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::vector<UINT> messages;
        // SetDoubleClickTime's value for the case; 0 keeps 500.
        UINT doubleClickTime = 0;
        // The clock at the first press; 0: long after the case before. The
        // presses of "untimed" carry no time.
        DWORD start = 0;
        bool untimed = false;
    };
    const POINT at{50, 50};
    // The limits are inclusive: 500 apart still counts, 501 does not, and two units off in both
    // directions counts while three in one does not. A double click uses up its pair, so the press
    // at 1200 is a plain one though it follows by only 100. In the wrapping case 0xFFFFFF00 +
    // 0x140 overflows to 0x40, and the unsigned difference is still 0x140, or 320.
    const Case cases[] = {
        {"twice within the time", {{at, 1000}, {at, 1400}}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"at the time's limit", {{at, 1000}, {at, 1500}}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"too late", {{at, 1000}, {at, 1501}}, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"two units away", {{at, 1000}, {{52, 48}, 1100}}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"three units away", {{at, 1000}, {{53, 50}, 1100}}, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"a third press starts afresh", {{at, 1000}, {at, 1100}, {at, 1200}, {at, 1300}},
            {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"another button", {{at, 1000}, {at, 1100, MouseButton::Right}}, {WM_LBUTTONDOWN, WM_RBUTTONDOWN}},
        {"the right button twice", {{at, 1000, MouseButton::Right}, {at, 1100, MouseButton::Right}},
            {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}},
        {"the middle button twice", {{at, 1000, MouseButton::Middle}, {at, 1100, MouseButton::Middle}},
            {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK}},
        {"a class without double clicks", {{{170, 50}, 1000}, {{170, 50}, 1100}}, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"presses without times", {{at, 0}, {at, 0}}, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}, 0, 0, true},
        {"a shorter time set", {{at, 1000}, {at, 1300}}, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}, 200},
        {"the clock wrapping round between them", {{at, 0}, {at, 0x140}}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}, 0,
            0xFFFFFF00u},
    };
    DWORD later = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDoubleClickTime(c.doubleClickTime);
        // Moves the clock on by far more than the double click time, so the last press of one case
        // cannot pair with the first of the next.
        later += 100000;
        const DWORD start = c.start ? c.start : later;
        doubleClickTestSeen.clear();
        // Time 0 stands for an unknown time. Taken as a real one, two such presses would be 0
        // apart and make a double click.
        for (const Press& made : c.presses)
            press(made.point, c.untimed ? 0 : start + made.after, made.button);
        std::vector<UINT> messages;
        for (const DoubleClickTestMessage& seen : doubleClickTestSeen)
            messages.push_back(seen.message);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(DoubleClickTest, TwoPressesOnDifferentWindowsAreNoDoubleClick)
{
    // Both windows ask for double clicks; the press moves from one to the other within the distance.
    HWND beside = CreateWindowExW(0, u"LumoraDoubleClickWindow", u"", WS_CHILD | WS_VISIBLE, 100, 0, 50, 100, top,
                                  nullptr, nullptr, nullptr);
    // x = 99 is the last column of the left window and x = 100 the first of the one beside it. One
    // unit and 100 in time are both within the limits, so the change of window alone prevents the
    // double click.
    press(POINT{99, 50}, 7000);
    press(POINT{100, 50}, 7100);
    ASSERT_EQ(doubleClickTestSeen.size(), 2u);
    EXPECT_EQ(doubleClickTestSeen[0].window, wants);
    EXPECT_EQ(doubleClickTestSeen[1].window, beside);
    EXPECT_EQ(doubleClickTestSeen[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(DoubleClickTest, TheClassStyleIsKeptAndAListBoxAsksForDoubleClicks)
{
    EXPECT_EQ(GetClassLongW(wants, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
    EXPECT_EQ(GetClassLongW(plain, GCL_STYLE), 0u);
    // A result of 0 is ambiguous, since the plain class has the style 0 too; only the last error
    // tells a refused index or window from a real value.
    EXPECT_EQ(GetClassLongW(wants, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetClassLongW(nullptr, GCL_STYLE), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The area is 4 wide and centred on the first press, which leaves the two units to each side
    // that the cases above rely on.
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST_F(DoubleClickTest, TheScriptsDoubleClickOnAListItemTellsTheParentAndTwoClicksDoNot)
{
    // Registers the ListBox class, which has to exist before the next line creates one.
    InstallStandardControls();
    // LBS_NOTIFY is needed for the list to report double clicks to its parent. For a child window
    // the menu argument carries the control id, here the 300 that the script names.
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 110, 120, 80, top,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(300)), nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    for (const char16_t* item : {u"Customer", u"Orders", u"Products"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    InputDriver driver;
    EventSource* previous = SetEventSource(&driver);
    // The two single clicks hit the same spot one after the other, and still must not pair up as a
    // double click.
    std::istringstream script("click 300\nclick 300\ndouble-click 300\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    // Events are delivered one by one and handled in between, until the script has none left.
    while (DeliverNextInputEvent())
        handle();
    SetEventSource(previous);
    // The clicks land on the row in the list's middle, the third item; only the double click tells of it.
    std::vector<UINT> toParent;
    // Presses on the list go to the list's own procedure, not the recording one, so entries with
    // this window come from WM_COMMAND alone.
    for (const DoubleClickTestMessage& seen : doubleClickTestSeen)
        if (seen.window == list)
            toParent.push_back(seen.message);
    EXPECT_EQ(toParent, std::vector<UINT>{WM_COMMAND});
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);

    // The target must be a number or a pair of coordinates; a word is refused with the number of
    // its line.
    std::istringstream wrong("double-click here\n");
    EXPECT_FALSE(driver.readScript(wrong, error));
    EXPECT_EQ(error, "line 1: \"double-click\" needs a control id or X,Y");
}

} // namespace

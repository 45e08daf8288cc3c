/*
 * Checks how input events turn into window messages: which window gets them, in what coordinates
 * and order, and with which key state. The windows form a small tree, top holding panel and edit
 * and panel holding button, and they share one procedure that logs to two global lists. Most tests
 * queue steps on the driver, call pump() to play them and then read the lists; a few hand an event
 * straight to DeliverInputEvent. SetUp clears the lists and installs the driver as the event
 * source, and TearDown puts the earlier source back.
 */
#include "platform/user/InputEvents.h"

#include "platform/user/InputDriver.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct InputSeen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Sampled while the message is being handled, so it shows whether key state keeps step with
    // the messages.
    bool shiftDown;
};

std::vector<InputSeen> inputSeen;
// The WM_PARENTNOTIFY each window heard, and where in the order of the
// other input.
struct ParentNoticeSeen {
    HWND window;
    WPARAM wParam;
    POINT point;
    // How many entries inputSeen had when the notice came. 0 means that it arrived ahead of the
    // press it tells of.
    size_t inputBefore;
};
std::vector<ParentNoticeSeen> parentNoticesSeen;

LRESULT inputTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PARENTNOTIFY)
        parentNoticesSeen.push_back({window, wParam,
            POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))},
            inputSeen.size()});
    // The two ranges cover key down, key up and character, and the mouse messages from move to
    // wheel. Focus, size and paint messages stay out of the log, which lets the tests expect exact
    // counts.
    if ((message >= WM_KEYDOWN && message <= WM_CHAR) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) ||
        message == WM_CLOSE)
        inputSeen.push_back({window, message, wParam, lParam, (GetKeyState(VK_SHIFT) & 0x8000) != 0});
    return DefWindowProcW(window, message, wParam, lParam);
}

class InputEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inputSeen.clear();
        parentNoticesSeen.clear();
        previous = SetEventSource(&driver);
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = inputTestProcedure;
        windowClass.lpszClassName = u"LumoraInputWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // Each rectangle gives left, top, right and bottom in the parent's coordinates. The button
        // therefore starts at 30,30 within top, and the edit spans 130,20 to 190,40.
        top = make(nullptr, WS_POPUP | WS_VISIBLE, 0, {200, 100, 400, 250});
        panel = make(top, WS_CHILD | WS_VISIBLE, 10, {20, 20, 120, 120});
        button = make(panel, WS_CHILD | WS_VISIBLE, 11, {10, 10, 50, 30});
        edit = make(top, WS_CHILD | WS_VISIBLE, 12, {130, 20, 190, 40});
    }
    void TearDown() override
    {
        SetEventSource(previous);
        // The test that closes the window has already destroyed it by now.
        if (IsWindow(top))
            DestroyWindow(top);
        EXPECT_TRUE(UnregisterClassW(u"LumoraInputWindow", nullptr));
    }
    // Takes edges where CreateWindowExW wants a size: {20, 20, 120, 120} makes a window 100 by
    // 100. The id travels in the menu argument, as for any child window.
    static HWND make(HWND parent, DWORD style, int id, RECT rect)
    {
        return CreateWindowExW(0, u"LumoraInputWindow", u"", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                               nullptr, nullptr);
    }
    // There is no TranslateMessage here; the WM_CHAR messages that the tests expect come from the
    // driver's own events.
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HWND top = nullptr;
    HWND panel = nullptr;
    HWND button = nullptr;
    HWND edit = nullptr;
};

TEST_F(InputEventsTest, APressIsToldUpTheParentsUntilAWindowThatTellsNothing)
{
    driver.clickAt(POINT{35, 35}); // 5,5 inside the button, 15,15 inside the panel
    pump();
    ASSERT_EQ(parentNoticesSeen.size(), 2u);
    EXPECT_EQ(parentNoticesSeen[0].window, panel);
    EXPECT_EQ(parentNoticesSeen[0].point.x, 15);
    EXPECT_EQ(parentNoticesSeen[0].point.y, 15);
    // The notice climbs one parent at a time, each hearing the point in its own coordinates, and
    // ends at top, which has no parent.
    EXPECT_EQ(parentNoticesSeen[1].window, top);
    EXPECT_EQ(parentNoticesSeen[1].point.x, 35);
    for (const ParentNoticeSeen& notice : parentNoticesSeen) {
        EXPECT_EQ(notice.wParam, static_cast<WPARAM>(WM_LBUTTONDOWN));
        EXPECT_EQ(notice.inputBefore, 0u) << "before the button hears the press";
    }
    // The panel tells its parent nothing; the button still tells the panel.
    SetWindowLongPtrW(panel, GWL_EXSTYLE, WS_EX_NOPARENTNOTIFY);
    parentNoticesSeen.clear();
    driver.clickAt(POINT{35, 35});
    pump();
    ASSERT_EQ(parentNoticesSeen.size(), 1u);
    EXPECT_EQ(parentNoticesSeen[0].window, panel);
    // A press on the top-level window itself tells no one.
    parentNoticesSeen.clear();
    // The point is right of the panel and below the edit, so no child covers it.
    driver.clickAt(POINT{150, 100});
    pump();
    EXPECT_TRUE(parentNoticesSeen.empty());
}

TEST_F(InputEventsTest, ClicksReachTheDeepestShownControlInItsCoordinates)
{
    driver.clickAt(POINT{35, 35}); // 5,5 inside the button
    driver.click(12);              // the middle of the edit
    driver.clickAt(POINT{150, 100}); // the top-level window itself
    pump();
    // Three clicks, each a press and a release.
    ASSERT_EQ(inputSeen.size(), 6u);
    EXPECT_EQ(inputSeen[0].window, button);
    EXPECT_EQ(inputSeen[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(inputSeen[0].lParam, static_cast<LPARAM>(MAKELONG(5, 5)));
    EXPECT_EQ(inputSeen[0].wParam, MK_LBUTTON);
    EXPECT_EQ(inputSeen[1].message, WM_LBUTTONUP);
    // The release no longer carries MK_LBUTTON, because the button is already up when it is
    // reported.
    EXPECT_EQ(inputSeen[1].wParam, 0u);
    EXPECT_EQ(inputSeen[2].window, edit);
    // The edit is 60 by 20, so its middle is 30,10 in its own coordinates.
    EXPECT_EQ(inputSeen[2].lParam, static_cast<LPARAM>(MAKELONG(30, 10)));
    EXPECT_EQ(inputSeen[4].window, top);
    EXPECT_TRUE(driver.exhausted());
}

TEST_F(InputEventsTest, DisabledAndHiddenControlsTakeNoClicksAndTheCaptureTakesThemAll)
{
    // The two states differ: a disabled control swallows the click, and the panel behind it hears
    // nothing, while a hidden one lets it through to the window below.
    EnableWindow(button, FALSE);
    ShowWindow(edit, SW_HIDE);
    driver.clickAt(POINT{35, 35});
    driver.clickAt(POINT{140, 25});
    pump();
    ASSERT_EQ(inputSeen.size(), 2u); // the click on the disabled button is dropped
    EXPECT_EQ(inputSeen[0].window, top);
    EXPECT_EQ(inputSeen[0].lParam, static_cast<LPARAM>(MAKELONG(140, 25)));
    inputSeen.clear();
    SetCapture(panel);
    driver.clickAt(POINT{150, 100});
    pump();
    ReleaseCapture();
    ASSERT_EQ(inputSeen.size(), 2u);
    EXPECT_EQ(inputSeen[0].window, panel);
    // 150,100 less the panel's origin 20,20 gives 130,80. That lies outside its 100 by 100 area,
    // so only the capture can have sent it there.
    EXPECT_EQ(inputSeen[0].lParam, static_cast<LPARAM>(MAKELONG(130, 80)));
}

TEST_F(InputEventsTest, KeysAndCharactersGoToTheFocusWithTheKeyStateOfTheirTime)
{
    SetFocus(edit);
    driver.type(u"h\u00e9");
    driver.tab(true);
    pump();
    // Typed text arrives as WM_CHAR alone, while a key step brings its press and release. Tab has
    // a character of its own, which comes between the two, and Shift is pressed first and released
    // last.
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_CHAR, u'h'},         {WM_CHAR, u'\u00e9'},
                                                           {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_TAB},
                                                           {WM_CHAR, u'\t'},      {WM_KEYUP, VK_TAB},
                                                           {WM_KEYUP, VK_SHIFT}};
    // An ASSERT, because the loop and the fixed indexes below would read past the end of a shorter
    // log.
    ASSERT_EQ(inputSeen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inputSeen[i].window, edit);
        EXPECT_EQ(inputSeen[i].message, expected[i].first);
        EXPECT_EQ(inputSeen[i].wParam, expected[i].second);
    }
    EXPECT_TRUE(inputSeen[3].shiftDown);  // Tab comes while Shift is held
    EXPECT_FALSE(inputSeen[6].shiftDown); // and Shift is up when its release is handled
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(InputEventsTest, FocusSizeAndCloseEventsChangeTheWindow)
{
    // Delivered directly, with no pump: the focus has already moved when the call returns.
    DeliverInputEvent(InputEvent{InputEventKind::Focus, edit});
    EXPECT_EQ(GetFocus(), edit);
    InputEvent sized{InputEventKind::Size, top};
    // The size is that of the client area, as the check with GetClientRect shows.
    sized.size = SIZE{300, 120};
    DeliverInputEvent(sized);
    RECT rect;
    GetClientRect(top, &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 300, 120}));
    driver.close();
    pump();
    ASSERT_EQ(inputSeen.size(), 1u);
    EXPECT_EQ(inputSeen[0].message, WM_CLOSE);
    EXPECT_FALSE(IsWindow(top)); // the default handling of WM_CLOSE
}

TEST_F(InputEventsTest, ScriptsAreReadWholeOrNotAtAll)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"type a\nkey Hyper\n", "line 2: unknown key \"Hyper\""},
        {"\n# note\nclick one\n", "line 3: \"click\" needs a control id or X,Y"},
        {"size 10\n", "line 1: \"size\" needs W,H"},
        {"tab 3\n", "line 1: unknown step \"tab\""},
        {"jump\n", "line 1: unknown step \"jump\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::istringstream script(c.script);
        std::string error;
        EXPECT_FALSE(driver.readScript(script, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(driver.exhausted());
    }
    SetFocus(edit);
    // The carriage return after "ok" belongs to the line end; taken as text it would add a third
    // WM_CHAR. The steps give 2, 6, 2 and 5 messages, 15 in all.
    std::istringstream script("# a session\ntype ok\r\nkey Control+Shift+F2\nclick 10\nshift-tab\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    pump();
    std::vector<UINT> messages;
    for (const InputSeen& seen : inputSeen)
        messages.push_back(seen.message);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_CHAR, WM_CHAR, WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP,
                                           WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYDOWN, WM_CHAR,
                                           WM_KEYUP, WM_KEYUP}));
    // Entry 4 is the third press of the chord, after the two modifiers, and F2 is the code next to
    // VK_F1.
    EXPECT_EQ(inputSeen[4].wParam, static_cast<WPARAM>(VK_F1 + 1));
    // The panel's middle is 50,50 in its own coordinates, below the button's lower edge at 30, so
    // the panel itself takes the click.
    EXPECT_EQ(inputSeen[8].window, panel);
}

} // namespace

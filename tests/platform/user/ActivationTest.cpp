// Which top-level window is active and whether the application is: the
// activation messages as windows are shown, focused and hidden, and the
// application's loss and return of the activation, also from the driver.
#include "platform/user/Activation.h"

#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One recorded message. The defaulted comparison covers all four members, so whole vectors can be
// compared and a difference in order or in one parameter fails the test.
struct ActivationSeen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const ActivationSeen&) const = default;
};

std::vector<ActivationSeen>& activationSeen()
{
    static std::vector<ActivationSeen> messages;
    return messages;
}

LRESULT activationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_ACTIVATE keeps its lParam, the other window involved; for the rest it is recorded as
    // 0, so the expected lists need not know it.
    if (message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_SETFOCUS || message == WM_KILLFOCUS)
        activationSeen().push_back({window, message, wParam, message == WM_ACTIVATE ? lParam : 0});
    return DefWindowProcW(window, message, wParam, lParam);
}

LPARAM activationOther(HWND window)
{
    return reinterpret_cast<LPARAM>(window);
}

class ActivationTest : public ::testing::Test {
protected:
    // Both top-level windows are made without WS_VISIBLE, so neither is active when a test starts.
    // Messages from making them are cleared at the end.
    void SetUp() override
    {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = activationProcedure;
        windowClass.lpszClassName = u"LumoraActivationWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        ASSERT_TRUE(IsApplicationActive());
        first = make(nullptr, WS_POPUP);
        firstChild = make(first, WS_CHILD | WS_VISIBLE);
        second = make(nullptr, WS_POPUP);
        activationSeen().clear();
    }
    void TearDown() override
    {
        // The activation state outlives a test, and the next SetUp requires an active application.
        SetApplicationActive(true);
        DestroyWindow(first);
        DestroyWindow(second);
        EXPECT_EQ(GetActiveWindow(), nullptr);
        EXPECT_TRUE(UnregisterClassW(u"LumoraActivationWindow", nullptr));
    }
    static HWND make(HWND parent, DWORD style)
    {
        return CreateWindowExW(0, u"LumoraActivationWindow", u"", style, 0, 0, 10, 10, parent, nullptr, nullptr,
            nullptr);
    }
    HWND first = nullptr;
    HWND firstChild = nullptr;
    HWND second = nullptr;
};

TEST_F(ActivationTest, ShowingAndFocusingMoveTheActivationBetweenTopLevelWindows)
{
    ShowWindow(first, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), first);
    ShowWindow(second, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), second);
    SetFocus(firstChild);
    EXPECT_EQ(GetActiveWindow(), first);
    // The window losing the activation is told first, then the one gaining it, and each is given
    // the other: moving from first to second gives first WA_INACTIVE with second, then second
    // WA_ACTIVE with first. The opening entry has 0 because no window was active before.
    // WM_SETFOCUS comes once, for the child: showing a window moves the activation but not the
    // focus.
    const std::vector<ActivationSeen> expected = {
        {first, WM_ACTIVATE, WA_ACTIVE, 0},
        {first, WM_ACTIVATE, WA_INACTIVE, activationOther(second)},
        {second, WM_ACTIVATE, WA_ACTIVE, activationOther(first)},
        {second, WM_ACTIVATE, WA_INACTIVE, activationOther(first)},
        {first, WM_ACTIVATE, WA_ACTIVE, activationOther(second)},
        {firstChild, WM_SETFOCUS, 0, 0},
    };
    EXPECT_EQ(activationSeen(), expected);

    // Shown without activation, and hidden while active: the other one is
    // active after it.
    activationSeen().clear();
    // The activation is with first here, so hiding second moves nothing, and SW_SHOWNA brings it
    // back without activating it. That leaves second visible to take over when first is hidden.
    ShowWindow(second, SW_HIDE);
    ShowWindow(second, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_TRUE(activationSeen().empty());
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(ActivationTest, TheApplicationLosesTheActivationAndTheFocusAndGetsBothBack)
{
    ShowWindow(first, SW_SHOW);
    ShowWindow(second, SW_SHOW);
    SetFocus(firstChild);
    activationSeen().clear();

    // The active window and the focus both read as null while the application is inactive, yet
    // first and firstChild are remembered and return.
    SetApplicationActive(false);
    EXPECT_FALSE(IsApplicationActive());
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    SetApplicationActive(true);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), firstChild);

    // Top-level windows are told in their z-order; which one is first is
    // the table's, so only each window's own messages are compared in order.
    std::vector<ActivationSeen> ofFirst;
    for (const ActivationSeen& seen : activationSeen())
        if (seen.window != second)
            ofFirst.push_back(seen);
    // On the loss WM_ACTIVATE comes before WM_ACTIVATEAPP, on the return after it; the focus
    // changes last both times.
    const std::vector<ActivationSeen> expected = {
        {first, WM_ACTIVATE, WA_INACTIVE, 0},
        {first, WM_ACTIVATEAPP, FALSE, 0},
        {firstChild, WM_KILLFOCUS, 0, 0},
        {first, WM_ACTIVATEAPP, TRUE, 0},
        {first, WM_ACTIVATE, WA_ACTIVE, 0},
        {firstChild, WM_SETFOCUS, 0, 0},
    };
    EXPECT_EQ(ofFirst, expected);
    // The active window was first, so second hears only of the application's change and gets no
    // WM_ACTIVATE.
    const std::vector<ActivationSeen> ofSecond = {{second, WM_ACTIVATEAPP, FALSE, 0}, {second, WM_ACTIVATEAPP, TRUE, 0}};
    std::vector<ActivationSeen> seenBySecond;
    for (const ActivationSeen& seen : activationSeen())
        if (seen.window == second)
            seenBySecond.push_back(seen);
    EXPECT_EQ(seenBySecond, ofSecond);
}

TEST_F(ActivationTest, TheDriversStepsDeactivateAndActivateTheApplication)
{
    ShowWindow(first, SW_SHOW);
    SetFocus(firstChild);
    InputDriver driver;
    std::istringstream script("deactivate\nactivate\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    SetEventSource(&driver);
    // One call delivers one step of the script, so the state between the two steps can be checked.
    ASSERT_TRUE(DeliverNextInputEvent());
    EXPECT_FALSE(IsApplicationActive());
    EXPECT_EQ(GetFocus(), nullptr);
    ASSERT_TRUE(DeliverNextInputEvent());
    SetEventSource(nullptr);
    EXPECT_TRUE(IsApplicationActive());
    EXPECT_EQ(GetFocus(), firstChild);
    EXPECT_EQ(GetActiveWindow(), first);
}

} // namespace

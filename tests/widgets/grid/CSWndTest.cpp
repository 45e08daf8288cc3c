/*
 * Checks a window wrapper against a registered test class whose procedure logs the messages it
 * gets. One test follows a window the object created itself, which must go when the object does;
 * the other attaches a second object to an existing window, which must survive that object. The
 * log is shared by the tests and emptied before each.
 */
#include "widgets/grid/CSWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A private message of the window class (the WM_USER range).
constexpr UINT CSWndTestMessage = 0x0401;

std::vector<UINT> csWndMessages;

LRESULT csWndProcedure(HWND, UINT message, WPARAM wParam, LPARAM)
{
    csWndMessages.push_back(message);
    // Doubling wParam shows that the argument got in and the result came back: 21 gives 42.
    return message == CSWndTestMessage ? static_cast<LRESULT>(wParam * 2) : 0;
}

class CSWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = csWndProcedure;
        windowClass.lpszClassName = u"CSWndTestClass";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }
    static void TearDownTestSuite() { UnregisterClassW(u"CSWndTestClass", nullptr); }
    void SetUp() override { csWndMessages.clear(); }
};

TEST_F(CSWndTest, MessagesReachTheClassProcedureAndTheWindowGoesWithTheObject)
{
    HWND made = nullptr;
    {
        CSWnd window;
        EXPECT_TRUE(window.IsKindOf(RUNTIME_CLASS(CSWnd)));
        ASSERT_TRUE(window.CreateEx(0, u"CSWndTestClass", u"plain", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
        // The handle is kept outside the scope, since it is checked after the object has gone.
        made = window.GetSafeHwnd();
        ASSERT_TRUE(IsWindow(made));
        EXPECT_EQ(window.SendMessage(CSWndTestMessage, 21), 42);
        // An object that already has a window refuses to create another.
        EXPECT_FALSE(window.CreateEx(0, u"CSWndTestClass", u"again", WS_POPUP, RECT{}, nullptr, 0));
    }
    EXPECT_FALSE(IsWindow(made));
    // Stops the test here if the log is empty, because front() and back() need an element.
    ASSERT_FALSE(csWndMessages.empty());
    EXPECT_EQ(csWndMessages.front(), WM_CREATE);
    EXPECT_EQ(csWndMessages.back(), WM_NCDESTROY);
}

TEST_F(CSWndTest, AttachedWindowsStayAndUnknownClassesFail)
{
    CSWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, u"CSWndTestClass", u"owner", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    {
        CSWnd view;
        ASSERT_TRUE(view.Attach(owner.GetSafeHwnd()));
        EXPECT_FALSE(view.Attach(owner.GetSafeHwnd()));
    }
    EXPECT_TRUE(IsWindow(owner.GetSafeHwnd()));
    EXPECT_TRUE(owner.DestroyWindow());
    EXPECT_EQ(owner.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(owner.DestroyWindow());
    // With a window the answer would be 2; without one the call yields 0.
    EXPECT_EQ(owner.SendMessage(CSWndTestMessage, 1), 0);

    CSWnd missing;
    EXPECT_FALSE(missing.CreateEx(0, u"CSWndNoSuchClass", u"x", WS_POPUP, RECT{}, nullptr, 0));
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
    EXPECT_EQ(missing.Detach(), nullptr);
}

} // namespace

#include "widgets/menus/CSubclassWnd.h"

#include "platform/mfc/windows/CWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> subclassWndTestHeard;

LRESULT subclassWndTestOwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER || message == WM_NCDESTROY)
        subclassWndTestHeard.push_back(message == WM_USER ? "window" : "window destroyed");
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hook that notes its name for every WM_USER and WM_NCDESTROY it sees, then passes it on.
class SubclassWndTestHook : public CSubclassWnd {
public:
    explicit SubclassWndTestHook(std::string name) : m_name(std::move(name)) {}
    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_USER || msg == WM_NCDESTROY)
            subclassWndTestHeard.push_back(m_name);
        return CSubclassWnd::handleMessage(msg, wParam, lParam);
    }

private:
    std::string m_name;
};

class CSubclassWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        subclassWndTestHeard.clear();
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = subclassWndTestOwnProcedure;
        windowClass.lpszClassName = u"LumoraSubclassWndTestWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window = CreateWindowExW(0, u"LumoraSubclassWndTestWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(object.SubclassWindow(window));
    }
    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
        UnregisterClassW(u"LumoraSubclassWndTestWindow", nullptr);
    }
    std::vector<std::string> send()
    {
        subclassWndTestHeard.clear();
        SendMessageW(window, WM_USER, 0, 0);
        return subclassWndTestHeard;
    }
    HWND window = nullptr;
    CWnd object;
};

TEST_F(CSubclassWndTest, TheHookInstalledLastSeesMessagesFirst)
{
    SubclassWndTestHook earlier("earlier");
    SubclassWndTestHook later("later");
    const LONG_PTR ownProcedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
    ASSERT_TRUE(earlier.hook(&object));
    ASSERT_TRUE(later.hook(&object));
    EXPECT_EQ(send(), (std::vector<std::string>{"later", "earlier", "window"}));
    EXPECT_EQ(CSubclassWndMap::instance().lookup(window), &later);

    // Taking the earlier one out keeps the later one in front of the window's procedure.
    earlier.hook(nullptr);
    EXPECT_FALSE(earlier.isHooked());
    EXPECT_EQ(send(), (std::vector<std::string>{"later", "window"}));
    later.hook(nullptr);
    EXPECT_EQ(send(), (std::vector<std::string>{"window"}));
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), ownProcedure);
    EXPECT_EQ(CSubclassWndMap::instance().lookup(window), nullptr);
}

TEST_F(CSubclassWndTest, TakingTheFirstHookOutLeavesTheRestInOrder)
{
    SubclassWndTestHook first("first");
    SubclassWndTestHook second("second");
    SubclassWndTestHook third("third");
    first.hook(&object);
    second.hook(&object);
    third.hook(&object);
    third.hook(nullptr);
    EXPECT_EQ(send(), (std::vector<std::string>{"second", "first", "window"}));
    second.hook(nullptr);
    second.hook(&object); // in front again
    EXPECT_EQ(send(), (std::vector<std::string>{"second", "first", "window"}));
    first.hook(nullptr);
    second.hook(nullptr);
}

TEST_F(CSubclassWndTest, DestroyingTheWindowUnhooksEveryHookBeforeItsOwnProcedureHearsIt)
{
    SubclassWndTestHook earlier("earlier");
    SubclassWndTestHook later("later");
    earlier.hook(&object);
    later.hook(&object);
    subclassWndTestHeard.clear();
    DestroyWindow(window);
    // No hook sees WM_NCDESTROY: the window's own procedure gets it once they are gone.
    EXPECT_EQ(subclassWndTestHeard, (std::vector<std::string>{"window destroyed"}));
    EXPECT_FALSE(earlier.isHooked());
    EXPECT_FALSE(later.isHooked());
    EXPECT_EQ(CSubclassWndMap::instance().lookup(window), nullptr);
}

} // namespace

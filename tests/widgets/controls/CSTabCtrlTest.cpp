/*
 * Checks the geometry a tab control reports: the height its rows of tabs take up and the rectangle
 * left for a page. Each test creates the control under a plain popup parent, sets the item size,
 * inserts tabs and then asks.
 */
#include "widgets/controls/CSTabCtrl.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

class CSTabCtrlTestParent : public CWnd {};

class CSTabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(parent.SubclassWindow(window));
    }
    void TearDown() override { parent.DestroyWindow(); }
    CSTabCtrlTestParent parent;
};

TEST_F(CSTabCtrlTest, TheTabAreaCountsTheRowsOfTheFirstTabsHeight)
{
    struct Case {
        int tabs;
        DWORD style;
        // Each row adds 20 pixels to a fixed 3. Three tabs need two rows with TCS_MULTILINE, 2 *
        // 20 + 3 = 43, but stay on one without it, 23. With no tabs the answer is 21.
        int expected;
    };
    // 20-pixel tabs of 90 pixels in a control 200 wide: two fit a row.
    const Case cases[] = {{0, TCS_MULTILINE, 21}, {1, 0, 23}, {3, TCS_MULTILINE, 43}, {3, 0, 23}};
    for (const Case& c : cases) {
        CSTabCtrl tab;
        ASSERT_TRUE(tab.Create(WS_VISIBLE | TCS_FIXEDWIDTH | c.style, RECT{10, 10, 210, 110}, &parent, 5));
        tab.SetItemSize(SIZE{90, 20});
        for (int i = 0; i < c.tabs; ++i)
            tab.InsertItem(i, u"Tab");
        EXPECT_EQ(tab.getTabAreaHeight(), c.expected) << c.tabs << " tabs, style " << c.style;
        tab.DestroyWindow();
    }
}

TEST_F(CSTabCtrlTest, ThePageRectangleLiesBelowTheTabArea)
{
    // The parent is at the screen's origin, so the control is at (10, 10) on the screen.
    CSTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, RECT{10, 10, 210, 110}, &parent, 5));
    tab.SetItemSize(SIZE{0, 20});
    tab.InsertItem(0, u"One");
    tab.InsertItem(1, u"Two");
    RECT page;
    tab.getPageRect(&page);
    // Against the control at 10, 10, 210, 110 the page is inset by 2 on the left, 24 at the top
    // and 4 at the right and bottom.
    EXPECT_EQ(page.left, 12);
    EXPECT_EQ(page.top, 34);
    EXPECT_EQ(page.right, 206);
    EXPECT_EQ(page.bottom, 106);
    // A null pointer is accepted; the call only has to return.
    tab.getPageRect(nullptr);
}

} // namespace

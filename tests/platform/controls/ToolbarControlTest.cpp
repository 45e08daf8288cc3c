#include "platform/controls/ToolbarControl.h"

#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WPARAM> toolbarControlTestCommands;

LRESULT toolbarControlTestParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        toolbarControlTestCommands.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

class ToolbarControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        toolbarControlTestCommands.clear();
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = toolbarControlTestParentProcedure;
        parentClass.lpszClassName = u"LumoraToolbarControlTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraToolbarControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 400, 30, parent,
                              nullptr, nullptr, nullptr);
        std::vector<TBBUTTON> buttons(4);
        buttons[0].idCommand = 10;
        buttons[1].fsStyle = TBSTYLE_SEP;
        buttons[2].idCommand = 20;
        buttons[2].fsStyle = TBSTYLE_DROPDOWN;
        buttons[3].idCommand = 30;
        ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraToolbarControlTestParent", nullptr));
    }
    RECT itemRect(int index)
    {
        RECT rect{};
        EXPECT_TRUE(SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    HWND parent = nullptr;
    HWND bar = nullptr;
};

TEST_F(ToolbarControlTest, ButtonsRunLeftToRightWithSeparatorsArrowsAndSetWidths)
{
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
    struct Place {
        LONG left;
        LONG right;
    };
    auto places = [&] {
        std::vector<Place> found;
        for (int i = 0; i < 4; ++i)
            found.push_back(Place{itemRect(i).left, itemRect(i).right});
        return found;
    };
    std::vector<Place> plain = places();
    EXPECT_EQ(plain[0].right - plain[0].left, 23);
    EXPECT_EQ(plain[1].right - plain[1].left, 8);
    EXPECT_EQ(plain[2].right - plain[2].left, 23) << "no arrow part without TBSTYLE_EX_DRAWDDARROWS";
    EXPECT_EQ(plain[3].left, plain[2].right);

    EXPECT_EQ(SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS), 0);
    EXPECT_EQ(itemRect(2).right - itemRect(2).left, 37);

    TBBUTTONINFOW info;
    info.dwMask = TBIF_SIZE | TBIF_COMMAND | TBIF_STYLE;
    info.idCommand = 15;
    info.fsStyle = TBSTYLE_SEP;
    info.cx = 120;
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 10, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 15, 0), 0);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 10, 0), -1);
    EXPECT_EQ(itemRect(0).right, 120);
    EXPECT_EQ(itemRect(1).left, 120);
    TBBUTTONINFOW read;
    read.dwMask = TBIF_SIZE | TBIF_STYLE;
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 15, reinterpret_cast<LPARAM>(&read)), 0);
    EXPECT_EQ(read.cx, 120);
    EXPECT_EQ(read.fsStyle, TBSTYLE_SEP);
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 99, reinterpret_cast<LPARAM>(&read)), -1);

    EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELONG(30, 28)));
    EXPECT_EQ(itemRect(3).right - itemRect(3).left, 30);
    EXPECT_EQ(itemRect(3).bottom, 28);
}

TEST_F(ToolbarControlTest, AClickOnAButtonSendsItsCommandAndOnASeparatorNothing)
{
    for (int index : {0, 1, 3}) {
        const RECT rect = itemRect(index);
        const LPARAM point = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(rect.left + 3), static_cast<WORD>(rect.top + 3)));
        SendMessageW(bar, WM_LBUTTONUP, 0, point);
    }
    EXPECT_EQ(toolbarControlTestCommands, (std::vector<WPARAM>{10, 30}));
}

TEST_F(ToolbarControlTest, ADisabledButtonSendsNothingAndKeepsItsCheckApart)
{
    const RECT rect = itemRect(3);
    const auto point = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(rect.left + 3), static_cast<WORD>(rect.top + 3)));
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 30, 0), TRUE) << "a new button is enabled";
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, 30, 0), FALSE);
    ASSERT_TRUE(SendMessageW(bar, TB_CHECKBUTTON, 30, TRUE));
    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 30, FALSE));
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 30, 0), FALSE);
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, 30, 0), TRUE) << "the check outlives the disabling";
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 10, 0), TRUE) << "the other buttons keep their state";
    SendMessageW(bar, WM_LBUTTONUP, 0, point);
    EXPECT_TRUE(toolbarControlTestCommands.empty());
    ASSERT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 30, TRUE));
    SendMessageW(bar, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(toolbarControlTestCommands, (std::vector<WPARAM>{30}));
    EXPECT_FALSE(SendMessageW(bar, TB_ENABLEBUTTON, 99, FALSE)) << "no button of that command";
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 99, 0), -1);
}

// The combo box's item data and item heights are its list's.
TEST(ComboBoxItemData, FollowsTheItemsAndTypingEndsTheClosedListsSelection)
{
    InstallStandardControls();
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_POPUP | CBS_DROPDOWN, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"b"));
    SendMessageW(combo, CB_SETITEMDATA, 0, 200);
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 200);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMHEIGHT, 0, 21), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 21);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    HWND edit = ComboBoxEditOf(combo);
    ASSERT_TRUE(edit);
    SendMessageW(edit, WM_CHAR, u'x', 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    DestroyWindow(combo);
}

} // namespace

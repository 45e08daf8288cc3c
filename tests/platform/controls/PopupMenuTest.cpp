#include "platform/controls/PopupMenuControl.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct PopupMenuTestHeard {
    std::vector<UINT> messages;
    std::vector<std::pair<WORD, WORD>> selections;
    std::vector<WPARAM> commands;
    std::vector<UINT> drawnItems;
    std::vector<RECT> popupRects;
    // What the owner answers to WM_MENUCHAR.
    LRESULT menuCharAnswer = 0;
    // Run while the menu is open, at each owner-drawn item drawn.
    std::function<void()> whileOpen;
};

PopupMenuTestHeard popupMenuTestHeard;

LRESULT popupMenuTestOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PopupMenuTestHeard& heard = popupMenuTestHeard;
    switch (message) {
    case WM_ENTERMENULOOP:
    case WM_INITMENUPOPUP:
    case WM_EXITMENULOOP:
        heard.messages.push_back(message);
        return 0;
    case WM_MENUSELECT:
        heard.selections.push_back({LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam))});
        return 0;
    case WM_MENUCHAR:
        heard.messages.push_back(message);
        return heard.menuCharAnswer;
    case WM_COMMAND:
        heard.commands.push_back(wParam);
        return 0;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = 40;
        measure->itemHeight = 30;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        heard.drawnItems.push_back(draw->itemID);
        heard.popupRects.push_back(draw->rcItem);
        if (heard.whileOpen)
            heard.whileOpen();
        return TRUE;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// An owner window at (100, 50) with the focus and a menu of six: Open, a
// separator, Outline and Options (both marking O), a disabled Print, Close.
class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        popupMenuTestHeard = PopupMenuTestHeard{};
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        WNDCLASSEXW ownerClass;
        ownerClass.lpfnWndProc = popupMenuTestOwner;
        ownerClass.lpszClassName = u"LumoraPopupMenuTestOwner";
        ASSERT_NE(RegisterClassExW(&ownerClass), 0);
        owner = CreateWindowExW(0, u"LumoraPopupMenuTestOwner", u"", WS_POPUP | WS_VISIBLE, 100, 50, 300, 300,
                                nullptr, nullptr, nullptr, nullptr);
        SetFocus(owner);
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 11, u"&Open\tCtrl+O");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, 12, u"O&utline");
        AppendMenuW(menu, MF_STRING | MF_CHECKED, 13, u"&Options");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 14, u"&Print");
        AppendMenuW(menu, MF_STRING, 15, u"&Close");
    }
    void TearDown() override
    {
        // The key releases a chosen item left waiting are delivered, so that
        // no key stays down for the tests after this one.
        while (DeliverNextInputEvent()) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        DestroyMenu(menu);
        DestroyWindow(owner);
        UnregisterClassW(u"LumoraPopupMenuTestOwner", nullptr);
        SetWindowRenderer(previousRenderer);
        SetEventSource(previousSource);
    }
    // The menu opened at (110, 60) on the screen, answering its command.
    UINT track(UINT flags = TPM_RETURNCMD)
    {
        return static_cast<UINT>(TrackPopupMenuEx(menu, flags, 110, 60, owner, nullptr));
    }
    // A point of the popup's item, in the owner's client coordinates, as the driver's clicks take them.
    static POINT ownerPointOfItem(int item)
    {
        const int height = GetSystemMetrics(SM_CYMENU);
        // The popup lies 10 right and down of the owner; a separator is half an item high.
        const int top = PopupMenuBorder + item * height - (item > 1 ? height - height / 2 : 0);
        return POINT{10 + 20, 10 + top + height / 2};
    }

    InputDriver driver;
    HeadlessRenderer renderer;
    EventSource* previousSource = nullptr;
    WindowRenderer* previousRenderer = nullptr;
    HWND owner = nullptr;
    HMENU menu = nullptr;
};

TEST_F(PopupMenuTest, ArrowsPassOverSeparatorsAndEnterChooses)
{
    for (int i = 0; i < 2; ++i)
        driver.key(VK_DOWN);
    driver.key(VK_RETURN);
    EXPECT_EQ(track(), 12u);
    // The owner heard the loop start, each highlight, and the loop end (flags 0xFFFF, no menu).
    EXPECT_EQ(popupMenuTestHeard.messages, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
    EXPECT_EQ(popupMenuTestHeard.selections,
              (std::vector<std::pair<WORD, WORD>>{{11, MF_HILITE}, {12, MF_HILITE}, {0, 0xFFFF}}));
    EXPECT_EQ(GetTrackedPopupMenu(), nullptr);
}

TEST_F(PopupMenuTest, UpFromTheTopGoesRoundAndEscapeLeaves)
{
    driver.key(VK_UP);
    driver.key(VK_RETURN);
    EXPECT_EQ(track(), 15u);
    driver.key(VK_DOWN);
    driver.key(VK_ESCAPE);
    EXPECT_EQ(track(), 0u);
    // An event source that runs out closes the menu with nothing chosen.
    EXPECT_EQ(track(), 0u);
}

TEST_F(PopupMenuTest, ALetterOfOneItemChoosesItAndOfTwoHighlightsTheNextOne)
{
    driver.type(u"c");
    EXPECT_EQ(track(), 15u);
    // O marks Open and Options: each o highlights the next of them after the highlight.
    driver.type(u"o");
    driver.type(u"o");
    driver.key(VK_RETURN);
    EXPECT_EQ(track(), 13u);
    // A letter no item marks is the owner's; it may choose by position.
    popupMenuTestHeard.menuCharAnswer = MAKELONG(5, MNC_EXECUTE);
    driver.type(u"z");
    EXPECT_EQ(track(), 15u);
    const std::vector<UINT>& messages = popupMenuTestHeard.messages;
    EXPECT_NE(std::find(messages.begin(), messages.end(), WM_MENUCHAR), messages.end());
}

TEST_F(PopupMenuTest, AltAloneLeavesAndAltWithALetterChooses)
{
    driver.key(VK_MENU);
    EXPECT_EQ(track(), 0u);
    EXPECT_TRUE(driver.exhausted());
    driver.key('C', false, false, true);
    EXPECT_EQ(track(), 15u);
}

TEST_F(PopupMenuTest, AClickChoosesAnEnabledItemAndAClickOutsideLeaves)
{
    driver.clickAt(ownerPointOfItem(4)); // Print, disabled: the menu stays open
    driver.clickAt(ownerPointOfItem(2));
    EXPECT_EQ(track(), 12u);
    driver.clickAt(POINT{250, 250});
    EXPECT_EQ(track(), 0u);
}

TEST_F(PopupMenuTest, WithoutReturnCommandTheChoiceIsPostedToTheOwner)
{
    driver.key(VK_DOWN);
    driver.key(VK_RETURN);
    EXPECT_EQ(track(TPM_LEFTALIGN), TRUE);
    EXPECT_TRUE(popupMenuTestHeard.commands.empty());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
        DispatchMessageW(&msg);
    EXPECT_EQ(popupMenuTestHeard.commands, (std::vector<WPARAM>{11}));
}

TEST_F(PopupMenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW;
    info.dwItemData = 77;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 15, FALSE, &info));
    popupMenuTestHeard.whileOpen = [] {
        HWND popup = GetTrackedPopupMenu();
        ASSERT_NE(popup, nullptr);
        RECT rect;
        GetWindowRect(popup, &rect);
        popupMenuTestHeard.popupRects.push_back(rect);
    };
    driver.key(VK_ESCAPE);
    EXPECT_EQ(track(), 0u);
    ASSERT_FALSE(popupMenuTestHeard.drawnItems.empty());
    EXPECT_EQ(popupMenuTestHeard.drawnItems.front(), 15u);
    // The owner's 30 pixels high; its width and the check box's at least.
    const RECT item = popupMenuTestHeard.popupRects[0];
    EXPECT_EQ(item.bottom - item.top, 30);
    EXPECT_GE(item.right - item.left, 40 + GetSystemMetrics(SM_CXMENUCHECK));
    EXPECT_EQ(popupMenuTestHeard.popupRects[1].left, 110);
    EXPECT_EQ(popupMenuTestHeard.popupRects[1].top, 60);
}

TEST_F(PopupMenuTest, TheHighlightedItemIsDrawnOnTheHighlightColour)
{
    COLORREF highlighted = CLR_INVALID;
    COLORREF plain = CLR_INVALID;
    // Read at the first item's left while the second is highlighted, through an owner-drawn last item.
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_OWNERDRAW;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 15, FALSE, &info));
    popupMenuTestHeard.whileOpen = [&] {
        HWND popup = GetTrackedPopupMenu();
        HDC image = renderer.imageOf(popup);
        const int height = GetSystemMetrics(SM_CYMENU);
        plain = GetPixel(image, PopupMenuBorder + 2, PopupMenuBorder + height / 2);
        highlighted = GetPixel(image, PopupMenuBorder + 2, PopupMenuBorder + height + height / 2 + height / 2);
    };
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    driver.key(VK_ESCAPE);
    track();
    EXPECT_EQ(highlighted, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(plain, GetSysColor(COLOR_MENU));
}

TEST_F(PopupMenuTest, OnlyOneMenuIsTrackedAtATime)
{
    popupMenuTestHeard.whileOpen = [this] {
        EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, owner, nullptr));
        EndMenu();
    };
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_OWNERDRAW;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 11, FALSE, &info));
    driver.key(VK_DOWN);
    EXPECT_EQ(track(), 0u);
    EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 0, 0, owner, nullptr));
}

} // namespace

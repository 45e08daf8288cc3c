// List box rows beyond plain text: rows the parent measures and draws,
// item data, and the extent the lines scroll sideways over.
#include "platform/controls/ListBoxOwnerDraw.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Painting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One WM_DRAWITEM as the parent got it. The fields are copied out because the structure behind
// lParam is good only while that message is being handled.
struct ListBoxRowsDrawn {
    UINT itemId;
    LONG top;
    LONG bottom;
    DWORD_PTR data;
    bool selected;
};

// Global because the window procedure is a plain function that is handed no fixture; SetUp empties
// it, so no test sees the rows of the one before.
std::vector<ListBoxRowsDrawn> listBoxRowsDrawn;

LRESULT listBoxRowsParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        // Only the height is answered. The 48 pixel window and the row from 24 to 48 in the first
        // test follow from this 24.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 24;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(item->CtlType, ODT_LISTBOX);
        EXPECT_NE(item->hDC, nullptr);
        listBoxRowsDrawn.push_back({item->itemID, item->rcItem.top, item->rcItem.bottom, item->itemData,
                                    (item->itemState & ODS_SELECTED) != 0});
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ListBoxRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        listBoxRowsDrawn.clear();
        previous = SetWindowRenderer(&renderer);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = listBoxRowsParent;
        parentClass.lpszClassName = u"LumoraListBoxRowsParent";
        RegisterClassExW(&parentClass);
        parent = CreateWindowExW(0, u"LumoraListBoxRowsParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The parent, and the lists with it, goes while the test's renderer is still set; the
        // renderer is a member and dies with the fixture, so the earlier one must be put back
        // here.
        DestroyWindow(parent);
        SetWindowRenderer(previous);
    }
    HWND list(DWORD style, int height)
    {
        return CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(40)), nullptr, nullptr);
    }
    static void paint()
    {
        MSG msg;
        // WM_PAINT is handed out only when no other message waits, so the loop has to run until
        // the queue is empty for the rows to be drawn.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND parent = nullptr;
};

TEST_F(ListBoxRowsTest, AnOwnerDrawnListHasItsRowsMeasuredAndDrawnByItsParent)
{
    HWND rows = list(LBS_OWNERDRAWFIXED, 60);
    // Asked while the list is still empty: with LBS_OWNERDRAWFIXED one height serves all rows, and
    // index 0 needs no item.
    EXPECT_EQ(SendMessageW(rows, LB_GETITEMHEIGHT, 0, 0), 24);
    RECT window{};
    GetWindowRect(rows, &window);
    // Of the 60 pixels asked for, 60 / 24 gives 2 whole rows, so 2 * 24 = 48 remain.
    EXPECT_EQ(window.bottom - window.top, 48) << "whole rows of the measured height";
    for (DWORD_PTR data : {0x11u, 0x22u, 0x33u})
        SendMessageW(rows, LB_ADDSTRING, 0, static_cast<LPARAM>(data)); // no strings: the value is the data
    EXPECT_EQ(SendMessageW(rows, LB_GETITEMDATA, 2, 0), 0x33);
    SendMessageW(rows, LB_SETCURSEL, 1, 0);
    // Drops whatever was drawn during filling and selecting, so that the count below is that of
    // paint() alone.
    listBoxRowsDrawn.clear();
    paint();
    // Three items were added, but the third would lie from 48 to 72, below the window.
    ASSERT_EQ(listBoxRowsDrawn.size(), 2u) << "the rows shown";
    EXPECT_EQ(listBoxRowsDrawn[1].itemId, 1u);
    EXPECT_EQ(listBoxRowsDrawn[1].top, 24);
    EXPECT_EQ(listBoxRowsDrawn[1].bottom, 48);
    EXPECT_EQ(listBoxRowsDrawn[1].data, 0x22u);
    EXPECT_TRUE(listBoxRowsDrawn[1].selected);
    EXPECT_FALSE(listBoxRowsDrawn[0].selected);
    // A y of 30 falls in row 30 / 24 = 1. The low word holds the index; the high word only tells
    // whether the point was outside.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessageW(rows, LB_ITEMFROMPOINT, 0, MAKELONG(5, 30)))), 1);
}

TEST_F(ListBoxRowsTest, AnExtentWiderThanTheListShowsTheHorizontalBarBelowTheRows)
{
    HWND plain = list(0, 64);
    HWND scrolling = list(WS_HSCROLL, 64);
    for (HWND each : {plain, scrolling})
        SendMessageW(each, LB_SETHORIZONTALEXTENT, 300, 0);
    EXPECT_EQ(SendMessageW(scrolling, LB_GETHORIZONTALEXTENT, 0, 0), 300);
    EXPECT_FALSE(IsScrollBarShown(plain, SB_HORZ)) << "no WS_HSCROLL, no bar";
    ASSERT_TRUE(IsScrollBarShown(scrolling, SB_HORZ));
    RECT client{};
    GetClientRect(scrolling, &client);
    EXPECT_EQ(client.bottom, 64 - GetSystemMetrics(SM_CYHSCROLL));
    int minimum = -1;
    int maximum = -1;
    GetScrollRange(scrolling, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    // The range counts both ends, so an extent of 300 pixels runs from 0 to 299.
    EXPECT_EQ(maximum, 299);
    // Scrolled to the right end: the last column of the extent at the right edge.
    SendMessageW(scrolling, WM_HSCROLL, SB_RIGHT, 0);
    // The last position leaves one client width in view: were the client 120 wide, it would be 300
    // - 120 = 180, and one line left of that 172.
    EXPECT_EQ(GetScrollPos(scrolling, SB_HORZ), 300 - client.right);
    SendMessageW(scrolling, WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(GetScrollPos(scrolling, SB_HORZ), 300 - client.right - 8);
    // An extent that fits hides the bar again.
    SendMessageW(scrolling, LB_SETHORIZONTALEXTENT, 50, 0);
    EXPECT_FALSE(IsScrollBarShown(scrolling, SB_HORZ));
    // The rectangle is a copy, so it has to be read again after the bar has gone.
    GetClientRect(scrolling, &client);
    EXPECT_EQ(client.bottom, 64);
}

} // namespace

/*
 * Sends messages to list boxes and checks their selection marks, the item found under a point,
 * scrolling, the notices the parent gets and the height a list settles on. The requests go through
 * SendMessageW, which returns when the list has handled them, so nothing is pumped. Positions are
 * worked out from ControlLineHeight and the top index, so a test that scrolls shifts which item a
 * point means. Notices collect in a list at file scope that SetUp empties.
 */
#include "platform/controls/ControlPainting.h"
#include "platform/controls/StandardControls.h"

#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<WORD> listBoxControlTestNotices;

LRESULT listBoxControlTestParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The notice code is in the high word of wParam; the low word carries the control's id.
    if (message == WM_COMMAND)
        listBoxControlTestNotices.push_back(HIWORD(static_cast<DWORD>(wParam)));
    return DefWindowProcW(window, message, wParam, lParam);
}

// A parent and a list of several selections, five lines high, holding "item 0" ... "item 9".
class ListBoxControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        listBoxControlTestNotices.clear();
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = listBoxControlTestParent;
        parentClass.lpszClassName = u"LumoraListBoxControlTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraListBoxControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        // LBS_NOTIFY is what makes the list send LBN_SELCHANGE, and the height is exactly five
        // rows, so the ten items overflow it and can be scrolled.
        list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL | LBS_NOTIFY, 10, 10, 100,
                               5 * ControlLineHeight, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(7)),
                               nullptr, nullptr);
        for (int i = 0; i < 10; ++i) {
            // Adding to u'0' gives a digit for 0 to 9 only, which is enough for these ten items.
            std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i));
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraListBoxControlTestParent", nullptr));
    }
    std::vector<int> selectedItems() const
    {
        // Twenty places are more than the eleven items a test has at most.
        std::vector<INT> items(20, -1);
        LRESULT count = SendMessageW(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
        // LB_ERR is negative and would turn into a huge size, so a refusal is read as no items.
        items.resize(static_cast<size_t>(count < 0 ? 0 : count));
        return std::vector<int>(items.begin(), items.end());
    }
    LRESULT range(bool select, int first, int last) const
    {
        // First and last travel as the two 16-bit words of lParam.
        return SendMessageW(list, LB_SELITEMRANGE, select ? 1 : 0,
                            static_cast<LPARAM>(MAKELONG(static_cast<WORD>(first), static_cast<WORD>(last))));
    }
    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST_F(ListBoxControlTest, RangesAndSingleItemsSelectAndTheMarksFollowInsertsAndDeletes)
{
    EXPECT_EQ(range(true, 0, 3), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 4);
    // Items 0 to 3 are marked; clearing 3 down to 1 leaves only 0.
    EXPECT_EQ(range(false, 3, 1), 0); // either order
    EXPECT_EQ(selectedItems(), (std::vector<int>{0}));
    // A range reaching past the last item stops at it; one wholly past it is refused.
    EXPECT_EQ(range(true, 8, 12), 0);
    // Item 9 is the last, so a range that starts at 10 has nothing to mark.
    EXPECT_EQ(range(true, 10, 12), LB_ERR);
    EXPECT_EQ(selectedItems(), (std::vector<int>{0, 8, 9}));
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, FALSE, 8), 0);
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 4), 0);
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 10), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETSEL, 4, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETSEL, 5, 0), 0);
    // Inserting before a selected item moves its mark with it, deleting one drops its mark.
    SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"new"));
    // The marks stood on 0, 4 and 9. The new item at 0 is unmarked and pushes each of them up by
    // one.
    EXPECT_EQ(selectedItems(), (std::vector<int>{1, 5, 10}));
    // Item 5 is a marked one: its mark goes with it, and the mark on 10 moves down to 9.
    SendMessageW(list, LB_DELETESTRING, 5, 0);
    EXPECT_EQ(selectedItems(), (std::vector<int>{1, 9}));
    // An index of -1 stands for all items.
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, FALSE, -1), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // In an empty list even item 0 lies past the end.
    EXPECT_EQ(range(true, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListBoxControlTest, AListOfOneSelectionRefusesTheRequestsOfSeveral)
{
    HWND single = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, nullptr, nullptr,
                                  nullptr);
    SendMessageW(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
    SendMessageW(single, LB_SETCURSEL, 0, 0);
    // Counting and setting marks are refused without LBS_MULTIPLESEL, while LB_GETSEL answers for
    // either kind of list.
    EXPECT_EQ(SendMessageW(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(single, LB_SETSEL, TRUE, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(single, LB_GETSEL, 0, 0), 1);
}

TEST_F(ListBoxControlTest, TheItemFromAPointCountsFromTheTopIndexAndTellsAPointOutside)
{
    struct Case {
        POINT point;
        WORD item;
        WORD outside;
    };
    // A point outside still gets the nearest line shown, with the high word set to 1. The x of 200
    // is outside because the list is 100 wide.
    const Case cases[] = {
        {{5, 0}, 0, 0},
        {{5, ControlLineHeight * 2 + 3}, 2, 0},
        {{5, ControlLineHeight * 5}, 4, 1},   // just below the client area: the last line shown
        {{5, -4}, 0, 1},                       // above it: the top line
        {{200, ControlLineHeight}, 1, 1},      // right of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.y);
        // Each coordinate is packed into 16 bits, so a y of -4 travels as 65532 and has to be read
        // as signed to fall above the list.
        auto answer = static_cast<DWORD>(SendMessageW(list, LB_ITEMFROMPOINT, 0, static_cast<LPARAM>(MAKELONG(
            static_cast<WORD>(c.point.x), static_cast<WORD>(c.point.y)))));
        EXPECT_EQ(LOWORD(answer), c.item);
        EXPECT_EQ(HIWORD(answer), c.outside);
    }
    // Scrolled down by a line, every point is one item further on, up to the last page.
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELONG(5, 1)))), 1);
    RECT rect;
    EXPECT_EQ(SendMessageW(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect)), 0);
    // The rectangle counts from the top index: with item 1 on top, item 3 is the third row.
    EXPECT_EQ(rect, (RECT{0, 2 * ControlLineHeight, 100, 3 * ControlLineHeight}));
    // Asks for more lines than are left. The top index stops at 10 items less 5 rows, which is 5.
    for (int i = 0; i < 10; ++i)
        SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 5); // items 5 to 9 fill the list
    SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 4);
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 0, 0), 0);
    // Already at the top, so scrolling up has to leave the index at 0.
    SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 10, 0), LB_ERR);
}

TEST_F(ListBoxControlTest, AClickTurnsTheMarkOfTheItemUnderItOverAndTellsTheParent)
{
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    // After the scroll item 1 is on top, so the second line is item 2.
    LPARAM onSecondLine = MAKELONG(5, ControlLineHeight + 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onSecondLine);
    EXPECT_EQ(selectedItems(), (std::vector<int>{2}));
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 2));
    // The second click on item 2 takes its mark off, and item 1 keeps its own.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onSecondLine);
    EXPECT_EQ(selectedItems(), (std::vector<int>{1}));
    // Taking a mark off is told to the parent as well, hence three notices for three clicks.
    EXPECT_EQ(listBoxControlTestNotices, (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
    // The caret stays on the item clicked last, even though that item is no longer marked.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2); // the caret item
}

} // namespace

namespace {

int listBoxControlTestHeight(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

} // namespace

TEST_F(ListBoxControlTest, AListIsAsHighAsItsWholeRowsUnlessItsStyleSaysOtherwise)
{
    EXPECT_EQ(listBoxControlTestHeight(list), 5 * ControlLineHeight); // whole rows already
    HWND cut = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 5 * ControlLineHeight + 9, parent,
                               nullptr, nullptr, nullptr);
    // The 9 left over don't make a whole row and are cut off.
    EXPECT_EQ(listBoxControlTestHeight(cut), 5 * ControlLineHeight);
    // The height is fitted again on a resize, not just at creation: two rows and 15 become two
    // rows.
    MoveWindow(cut, 0, 0, 100, 2 * ControlLineHeight + 15, TRUE);
    EXPECT_EQ(listBoxControlTestHeight(cut), 2 * ControlLineHeight);
    MoveWindow(cut, 0, 0, 100, 4, TRUE);
    EXPECT_EQ(listBoxControlTestHeight(cut), 4); // lower than a row: left as it is
    // LBS_NOINTEGRALHEIGHT keeps the height exactly as asked for, part of a row included.
    HWND free = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0, 100,
                                5 * ControlLineHeight + 9, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(listBoxControlTestHeight(free), 5 * ControlLineHeight + 9);
}

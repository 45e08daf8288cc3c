/*
 * Drives a tab control with window messages and checks its answers, the notifications its parent
 * receives and the pixels it paints. Every test gets a fresh parent window, whose procedure writes
 * the WM_NOTIFY codes into a global record, as a plain window procedure cannot reach the fixture.
 * SetUp empties that record, so a test sees only its own notifications. Tabs are made through
 * makeTabs and insert; itemRect and at then turn a tab's index into the point for a click. The
 * layout numbers expected throughout are a margin of 2 pixels before the first tab and a default
 * tab height of 20.
 */
#include "platform/controls/TabControl.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TabControlTestRecord {
    std::vector<UINT> codes;
    // While set, the parent answers TCN_SELCHANGING with a nonzero result, which forbids the
    // change of selection.
    bool refuse = false;
};
TabControlTestRecord tabControlTestRecord;

LRESULT tabControlTestParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        // Every WM_NOTIFY structure begins with an NMHDR, so the code can be read without knowing
        // which notification it is.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code is recorded before the answer is chosen, so refused attempts are listed too.
        tabControlTestRecord.codes.push_back(header->code);
        return header->code == TCN_SELCHANGING && tabControlTestRecord.refuse;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        tabControlTestRecord = TabControlTestRecord{};
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = tabControlTestParentProcedure;
        parentClass.lpszClassName = u"LumoraTabControlTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraTabControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The parent has to go before its class, which cannot be unregistered while a window of it
        // exists. Its child tab controls go with it, so a test may leave its own undestroyed.
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraTabControlTestParent", nullptr));
    }
    // Appends the texts in order by inserting each at the current item count. The control stands
    // at (10, 10) in the parent, an offset the painting test has to add.
    HWND makeTabs(DWORD style, int width, int height, std::vector<std::u16string> texts)
    {
        HWND tab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                                   parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(77)), nullptr, nullptr);
        for (std::u16string& text : texts)
            insert(tab, SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), text);
        return tab;
    }
    // Returns the control's answer, the index the tab really got. The text is taken by value
    // because pszText needs a writable pointer, and the copy lives until the message has returned.
    static LRESULT insert(HWND tab, LRESULT index, std::u16string text, LPARAM param = 0)
    {
        TCITEMW item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = text.data();
        item.lParam = param;
        return SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    static std::u16string textOf(HWND tab, int index)
    {
        char16_t buffer[64] = {};
        TCITEMW item;
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        if (!SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
            return u"<none>";
        return buffer;
    }
    // The rectangle is in the tab control's own client coordinates, the ones mouse messages to it
    // use.
    static RECT itemRect(HWND tab, int index)
    {
        RECT rect;
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // Packs a point 3 pixels inside the top left corner as a mouse message carries it, x in the
    // low word and y in the high one: a tab at (2, 2) gives (5, 5).
    static LPARAM at(const RECT& rect)
    {
        return MAKELONG(static_cast<WORD>(rect.left + 3), static_cast<WORD>(rect.top + 3));
    }
    HWND parent = nullptr;
};

TEST_F(TabControlTest, InsertingAndDeletingKeepsTheSelectionOnItsTab)
{
    HWND tab = makeTabs(0, 300, 100, {});
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(insert(tab, 0, u"B", 2), 0);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0); // the first tab is selected
    EXPECT_EQ(insert(tab, 0, u"A", 1), 0);                 // before the selected one, which moves along
    EXPECT_EQ(insert(tab, 99, u"C", 3), 2);                // past the end: appended
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURFOCUS, 0, 0), 1);
    // The tabs were inserted as B, A, C, so this order shows that the indices were respected.
    EXPECT_EQ(textOf(tab, 0) + textOf(tab, 1) + textOf(tab, 2), u"ABC");
    EXPECT_EQ(textOf(tab, 3), u"<none>");

    TCITEMW item;
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item)));
    // The parameter 3 was given along with C, so it must have stayed with its tab.
    EXPECT_EQ(item.lParam, 3);
    std::u16string renamed = u"Changed";
    item.mask = TCIF_TEXT;
    item.pszText = renamed.data();
    ASSERT_TRUE(SendMessageW(tab, TCM_SETITEMW, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(textOf(tab, 2), u"Changed");
    // A short buffer gets a cut, terminated text.
    char16_t shortBuffer[4] = {u'x', u'x', u'x', u'x'};
    // The mask still asks for the text only. Four units hold three characters and the terminator,
    // and the x filling would show through if the terminator were not written.
    item.pszText = shortBuffer;
    item.cchTextMax = 4;
    SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(shortBuffer), u"Cha");

    EXPECT_TRUE(SendMessageW(tab, TCM_DELETEITEM, 0, 0)); // before the selection
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(SendMessageW(tab, TCM_DELETEITEM, 0, 0)); // the selected one
    // Deleting the selected tab leaves none selected, although C is still there; no neighbour
    // takes over.
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_FALSE(SendMessageW(tab, TCM_DELETEITEM, 5, 0));
    // Returns -1 because nothing was selected, and selects tab 0.
    EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 0, 0), -1); // the previous selection
    EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 4, 0), -1); // no such tab: nothing changes
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0), 0); // no tab selected
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_TRUE(SendMessageW(tab, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(tabControlTestRecord.codes.empty()); // messages never notify
}

TEST_F(TabControlTest, TabsWrapIntoRowsOnlyWhenMultiline)
{
    // A tab is as wide as its text is drawn plus 6 pixels each side, 20 high;
    // the control is made wide enough for two of them in a row, not three.
    HDC measure = CreateCompatibleDC(nullptr);
    ASSERT_NE(measure, nullptr);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(measure, u"Abcd", 4, &extent));
    DeleteDC(measure);
    // For a text 30 pixels wide a tab is 42 and the control 90 wide. Two tabs end at 2 + 84 = 86,
    // and a third would end at 128.
    const int tabWidth = extent.cx + 12;
    ASSERT_GT(extent.cx, 0);
    for (DWORD style : {DWORD{0}, TCS_MULTILINE}) {
        HWND tab = makeTabs(style, 2 * tabWidth + 6, 120, {u"Abcd", u"Abcd", u"Abcd"});
        RECT first = itemRect(tab, 0);
        EXPECT_EQ(first.left, 2);
        EXPECT_EQ(first.top, 2);
        EXPECT_EQ(first.right - first.left, tabWidth);
        EXPECT_EQ(first.bottom - first.top, 20);
        RECT third = itemRect(tab, 2);
        if (style & TCS_MULTILINE) {
            EXPECT_EQ(SendMessageW(tab, TCM_GETROWCOUNT, 0, 0), 2);
            EXPECT_EQ(third.left, 2);
            EXPECT_EQ(third.top, 22);
        } else {
            EXPECT_EQ(SendMessageW(tab, TCM_GETROWCOUNT, 0, 0), 1);
            // On a single row the third tab simply goes on past the control's right edge. It
            // starts 4 pixels before that edge, so the hit test below still finds a visible part
            // of it.
            EXPECT_EQ(third.left, 2 + 2 * tabWidth);
            EXPECT_EQ(third.top, 2);
        }
        TCHITTESTINFO hit;
        hit.pt = POINT{third.left + 1, third.top + 1};
        EXPECT_EQ(SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
        EXPECT_EQ(hit.flags, TCHT_ONITEM);
        // 90 is below even the second row, which ends at 42, but still inside the control's height
        // of 120.
        hit.pt = POINT{tabWidth, 90};
        EXPECT_EQ(SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
        EXPECT_EQ(hit.flags, TCHT_NOWHERE);
        DestroyWindow(tab);
    }
}

TEST_F(TabControlTest, AWiderCaptionMakesAWiderTab)
{
    HWND tab = makeTabs(0, 400, 60, {u"Genera", u"Genera and more"});
    RECT narrow = itemRect(tab, 0);
    RECT wide = itemRect(tab, 1);
    EXPECT_GT(wide.right - wide.left, narrow.right - narrow.left);
    EXPECT_EQ(wide.left, narrow.right);
    DestroyWindow(tab);
}

TEST_F(TabControlTest, AdjustRectGoesBothWaysAndFollowsTheItemSize)
{
    HWND tab = makeTabs(TCS_MULTILINE | TCS_FIXEDWIDTH, 200, 100, {u"One", u"Two", u"Three"});
    LRESULT old = SendMessageW(tab, TCM_SETITEMSIZE, 0, MAKELONG(80, 25));
    // The answer is the size before the change, with the height in the high word.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(old)), 20);
    // Two tabs end at 2 + 160 = 162 of 200 pixels; a third would need 242 and starts the second
    // row.
    EXPECT_EQ(SendMessageW(tab, TCM_GETROWCOUNT, 0, 0), 2); // 80-pixel tabs: two fit a row
    RECT display = {0, 0, 200, 100};
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.left, 4);
    // The tabs take the margin of 2 and two rows of 25, and the display area lies 4 below them, at
    // 56. On the other sides it is 4 in from the edge.
    EXPECT_EQ(display.top, 2 + 2 * 25 + 4);
    EXPECT_EQ(display.right, 196);
    EXPECT_EQ(display.bottom, 96);
    // TRUE goes from a display area to the window rectangle around it, so the same distances are
    // added back and the starting rectangle returns.
    SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.left, 0);
    EXPECT_EQ(display.top, 0);
    EXPECT_EQ(display.right, 200);
    EXPECT_EQ(display.bottom, 100);
}

TEST_F(TabControlTest, AClickOrAKeyChangesTheSelectionUnlessTheParentRefuses)
{
    HWND tab = makeTabs(0, 300, 100, {u"One", u"Two", u"Three"});
    // The press alone changes the selection; no button release is sent.
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at(itemRect(tab, 2)));
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), tab);
    // The parent is asked first and told afterwards, so the order of the two codes matters.
    EXPECT_EQ(tabControlTestRecord.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

    tabControlTestRecord.codes.clear();
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at(itemRect(tab, 2))); // already selected: nothing said
    SendMessageW(tab, WM_KEYDOWN, VK_RIGHT, 0);                         // at the last tab: no wrapping
    EXPECT_TRUE(tabControlTestRecord.codes.empty());
    SendMessageW(tab, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    // From tab 1 two steps on is past the last of three tabs, which comes round to tab 0. The
    // arrow keys above stop at the end instead.
    EXPECT_TRUE(StepTabSelection(tab, 2)); // Control+Tab goes round
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(StepTabSelection(tab, -1));
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_FALSE(StepTabSelection(parent, 1)); // no tab control

    tabControlTestRecord = TabControlTestRecord{};
    tabControlTestRecord.refuse = true;
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at(itemRect(tab, 0)));
    SendMessageW(tab, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
    // Each refused attempt asks once and is never followed by TCN_SELCHANGE.
    EXPECT_EQ(tabControlTestRecord.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING}));
}

TEST_F(TabControlTest, TheSelectedTabIsPaintedRaisedAboveTheOthers)
{
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    HWND tab = makeTabs(0, 300, 100, {u"One", u"Two"});
    // Inserting had selected tab 0, so this leaves it as the plain tab and makes tab 1 the raised
    // one.
    SendMessageW(tab, TCM_SETCURSEL, 1, 0);
    // The parent is painted before its child, so that its background does not cover the tabs. Both
    // end up in the parent's image.
    UpdateWindow(parent);
    UpdateWindow(tab);
    HDC image = renderer.imageOf(parent);
    RECT first = itemRect(tab, 0);
    RECT second = itemRect(tab, 1);
    DWORD face = GetSysColor(COLOR_3DFACE);
    DWORD frame = GetSysColor(COLOR_3DSHADOW);
    // In the parent's coordinates: the control is at (10, 10).
    EXPECT_EQ(GetPixel(image, 10 + first.left + 5, 10 + first.top), frame); // a plain tab's top edge
    EXPECT_EQ(GetPixel(image, 10 + first.left + 5, 10 + first.top - 1), face);
    // The raised tab begins at row 10, the very top of the control, and so uses up the 2-pixel
    // margin.
    EXPECT_EQ(GetPixel(image, 10 + second.left + 5, 10 + second.top - 2), frame); // the raised one's, 2 higher
    EXPECT_EQ(GetPixel(image, 10 + 150, 10 + first.bottom), frame);               // the display area's frame
    EXPECT_EQ(GetPixel(image, 10 + second.left + 5, 10 + second.bottom), face);    // open below the selected tab
    DestroyWindow(tab);
    // The renderer is local to the test, so the previous one must be back before it goes out of
    // scope.
    SetWindowRenderer(previous);
}

} // namespace

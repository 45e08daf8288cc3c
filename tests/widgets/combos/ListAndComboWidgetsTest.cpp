/*
 * Drives list boxes, combo boxes and the list/add group with simulated keys and mouse steps and
 * checks selections, texts, tips and notifications. The fixture makes a pop-up parent whose object
 * records the WM_COMMAND codes; each test adds its child controls and binds objects to them.
 * Driver steps only queue up: nothing happens until pump() runs them, so a check comes after a
 * pump. A derived fixture adds a combo box, a list box and two buttons that work as one group.
 */
#include "platform/controls/ControlPainting.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/combos/CSComboBox.h"
#include "widgets/combos/TAddComboBox.h"
#include "widgets/lists/CSDDListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The parent of the controls: a pop-up whose object hears their notifications
// and may answer the auto-complete Enter.
class ListAndComboTestParent : public CWnd {
public:
    std::vector<WORD> codes;
    // The result given for the auto-complete Enter; 0 leaves it unanswered.
    int enterAnswer = 0;
    int enterCount = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Returns TRUE even when the answer is 0: the message is counted here and goes no further
        // in this object, but the sender sees the 0 and may ask another window.
        if (message == WM_AUTOCOMPLETE_ENTER) {
            ++enterCount;
            *result = enterAnswer;
            return TRUE;
        }
        if (message == WM_COMMAND)
            codes.push_back(HIWORD(static_cast<DWORD>(wParam)));
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class ListAndComboTestDragList : public CSDDListBox {
public:
    // Counts the drags instead of running one, so the tests see just when a press turns into a
    // drag.
    int drags = 0;
    void startDrag() override { ++drags; }
    CWnd* getDragOwner() override { return GetParent(); }
};

class ListAndComboWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                      nullptr, nullptr);
        parent.SubclassWindow(window);
        // The driver's steps go to the window of the focus.
        SetFocus(window);
    }
    // Destroying the parent takes the child controls along; the renderer stays until that is done.
    void TearDown() override
    {
        SetEventSource(previous);
        DestroyWindow(parent.m_hWnd);
        SetWindowRenderer(previousRenderer);
    }
    HWND child(LPCWSTR className, DWORD style, int id, RECT place)
    {
        // The place is given by its edges and turned into a size: {10, 10, 110, 106} makes a
        // control 100 wide and 96 high.
        return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, parent.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // The modal loop's way: the objects' PreTranslateMessage first.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    static int textWidth(HWND window, std::u16string_view text)
    {
        // Measures in the font that a device context fresh from GetDC holds, so the tests build on
        // real widths, not fixed numbers.
        HDC dc = GetDC(window);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &extent);
        ReleaseDC(window, dc);
        return extent.cx;
    }
    static RECT windowRect(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
    ListAndComboTestParent parent;
};

TEST_F(ListAndComboWidgetsTest, ATipShowsOnlyForAnItemTooWideAndLiesExactlyOverIt)
{
    const std::u16string text = u"A rather long item";
    for (int tooWide : {0, 1}) {
        SCOPED_TRACE(tooWide);
        CSListBox list;
        // Made with no width, because the text can only be measured once the window exists; the
        // right width is set below.
        HWND window = child(u"ListBox", LBS_NOTIFY, 20, RECT{10, 10, 10, 110});
        // An item needs its text's width plus 4. The first round gives it exactly that and must
        // show no tip; the second is one pixel short and must show one.
        const int width = textWidth(window, text) + 4 - tooWide;
        SetWindowPos(window, nullptr, 0, 0, width, 96, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE(list.SubclassWindow(window));
        list.AddString(text.c_str());
        SetFocus(window);
        // The list starts at 10,10, so this point lies 5 pixels inside the first item.
        driver.moveTo(POINT{15, 15});
        pump();
        HWND tip = list.tipControl().m_hWnd;
        // The tip control exists in both rounds; only its visibility tells them apart.
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, tooWide == 1);
        if (tooWide) {
            RECT item{};
            list.GetItemRect(0, &item);
            list.ClientToScreen(&item);
            const RECT shown = windowRect(tip);
            EXPECT_EQ(shown.left, item.left - 1);
            EXPECT_EQ(shown.top, item.top - 2);
            EXPECT_EQ(shown.right - shown.left, textWidth(window, text) + 4);
            EXPECT_EQ(shown.bottom - shown.top, ControlLineHeight + 4);
            // A key hides it.
            driver.key(VK_HOME);
            pump();
            EXPECT_FALSE(IsWindowVisible(tip));
        }
        DestroyWindow(window);
    }
}

TEST_F(ListAndComboWidgetsTest, ATipNearTheScreensRightEdgeStaysOnTheScreen)
{
    // Leaves 60 pixels between the parent's left edge and the screen's right one, so a tip lying
    // exactly over the wide item would run off the screen.
    SetWindowPos(parent.m_hWnd, nullptr, GetSystemMetrics(SM_CXFULLSCREEN) - 60, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CSListBox list;
    HWND window = child(u"ListBox", LBS_NOTIFY, 20, RECT{10, 10, 50, 106});
    ASSERT_TRUE(list.SubclassWindow(window));
    list.AddString(u"An item far wider than the list at the edge");
    SetFocus(window);
    driver.moveTo(POINT{15, 15});
    pump();
    ASSERT_TRUE(IsWindowVisible(list.tipControl().m_hWnd));
    EXPECT_LE(windowRect(list.tipControl().m_hWnd).right, GetSystemMetrics(SM_CXFULLSCREEN));
}

TEST_F(ListAndComboWidgetsTest, TheExtentFollowsTheWidestStringOnceItGrew)
{
    CSHSLBox list;
    ASSERT_TRUE(list.SubclassWindow(child(u"ListBox", WS_HSCROLL, 21, RECT{10, 10, 60, 106})));
    list.AddString(u"abc");
    const LRESULT abc = list.SendMessage(LB_GETHORIZONTALEXTENT);
    // The extent is the text's width with something added, so it is compared with itself later and
    // not with a measured number.
    EXPECT_GT(abc, textWidth(list.m_hWnd, u"abc"));
    list.AddString(u"a much longer string than abc");
    EXPECT_GT(list.SendMessage(LB_GETHORIZONTALEXTENT), abc);
    EXPECT_TRUE(IsScrollBarShown(list.m_hWnd, SB_HORZ));
    // Index 1 is the widest string, so the extent must shrink back to what "abc" alone gave.
    list.DeleteString(1);
    EXPECT_EQ(list.SendMessage(LB_GETHORIZONTALEXTENT), abc);
    // Never grown: deleting the first string keeps the extent.
    CSHSLBox single;
    ASSERT_TRUE(single.SubclassWindow(child(u"ListBox", 0, 22, RECT{100, 10, 160, 106})));
    single.AddString(u"only");
    const LRESULT only = single.SendMessage(LB_GETHORIZONTALEXTENT);
    single.DeleteString(0);
    EXPECT_EQ(single.SendMessage(LB_GETHORIZONTALEXTENT), only);
}

TEST_F(ListAndComboWidgetsTest, APressOnASelectedItemAndAMoveOfFourPixelsDragsTheWholeSelection)
{
    ListAndComboTestDragList list;
    ASSERT_TRUE(list.SubclassWindow(child(u"ListBox", LBS_EXTENDEDSEL, 23, RECT{10, 10, 110, 106})));
    for (LPCWSTR item : {u"one", u"two", u"three", u"four"})
        list.AddString(item);
    list.SetSel(1, TRUE);
    list.SetSel(2, TRUE);
    // Four pixels into the second item, which starts one line below the list's top at 10.
    const POINT onTwo{20, 10 + ControlLineHeight + 4};
    // The press falls on an item that is already selected. It must not reduce the selection at
    // once, or the drag would carry one item instead of two.
    driver.pressAt(onTwo);
    driver.moveTo(POINT{onTwo.x, onTwo.y + 3});
    pump();
    EXPECT_EQ(list.drags, 0) << "three pixels are not yet a drag";
    driver.moveTo(POINT{onTwo.x, onTwo.y + 4});
    driver.releaseAt(POINT{onTwo.x, onTwo.y + 4});
    pump();
    EXPECT_EQ(list.drags, 1);
    // The release after a drag leaves both items selected; only a release without a drag reduces
    // the selection.
    EXPECT_EQ(list.GetSelCount(), 2);
    // Pressed and released in place: only that item.
    driver.clickAt(onTwo);
    pump();
    EXPECT_EQ(list.GetSelCount(), 1);
    EXPECT_GT(list.GetSel(1), 0);
    // Below the last item nothing happens.
    driver.clickAt(POINT{20, 10 + 5 * ControlLineHeight});
    pump();
    EXPECT_GT(list.GetSel(1), 0);
}

TEST_F(ListAndComboWidgetsTest, KeysMoveTheSelectionOfASingleSelectionDragList)
{
    ListAndComboTestDragList list;
    ASSERT_TRUE(list.SubclassWindow(child(u"ListBox", LBS_NOTIFY, 24, RECT{10, 10, 110, 106})));
    for (int i = 0; i < 12; ++i)
        list.AddString((u"item " + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str());
    SetFocus(list.m_hWnd);
    struct Case {
        int from;
        int key;
        int to;
    };
    // Up and Down wrap around the ends. The page keys move five rows, as in 8 to 3 and 2 to 7, but
    // stop at the ends: 3 goes to 0 and 9 to 11.
    const Case cases[] = {{0, VK_UP, 11}, {11, VK_DOWN, 0}, {4, VK_HOME, 0}, {4, VK_END, 11},
                          {3, VK_PRIOR, 0}, {8, VK_PRIOR, 3}, {9, VK_NEXT, 11}, {2, VK_NEXT, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.key);
        list.SetCurSel(c.from);
        // Cleared after SetCurSel, so only what the key causes is counted.
        parent.codes.clear();
        driver.key(c.key);
        pump();
        EXPECT_EQ(list.GetCurSel(), c.to);
        // One notification for each key, with no other code beside it.
        EXPECT_EQ(parent.codes, std::vector<WORD>{LBN_SELCHANGE});
    }
}

TEST_F(ListAndComboWidgetsTest, ShiftedKeysExtendTheSelectionOfADragListOfSeveralFromTheCaret)
{
    ListAndComboTestDragList list;
    ASSERT_TRUE(list.SubclassWindow(child(u"ListBox", LBS_EXTENDEDSEL | LBS_NOTIFY, 28, RECT{10, 10, 110, 106})));
    for (int i = 0; i < 12; ++i)
        list.AddString((u"row " + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str());
    SetFocus(list.m_hWnd);
    // Reads the selection anew at each call. GetSel answers a negative number on an error, hence
    // the test for more than 0.
    auto selected = [&] {
        std::vector<int> rows;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i) > 0)
                rows.push_back(i);
        return rows;
    };
    struct Case {
        int key;
        bool shift;
        std::vector<int> rows;
        // The number of notifications the key must cause, 0 when it changes nothing.
        size_t notices;
    };
    // From a click on row 3: each step of the table after the one before.
    const Case cases[] = {
        {VK_DOWN, true, {3, 4}, 1},           {VK_DOWN, true, {3, 4, 5}, 1},
        {VK_UP, true, {3, 4}, 1},             {VK_NEXT, true, {3, 4, 5, 6, 7, 8, 9}, 1},
        {VK_HOME, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1}, {VK_DOWN, false, {10}, 1},
        {VK_END, false, {11}, 1},             {VK_DOWN, true, {11}, 0}, // nothing changed at the end
        {VK_HOME, false, {0}, 1},             {VK_UP, false, {}, 1},
    };
    // The click selects row 3 and makes it the start for the keys. The cases build on one another,
    // so a row added or moved changes what the later ones must expect.
    driver.clickAt(POINT{20, 10 + 3 * ControlLineHeight + 4});
    pump();
    ASSERT_EQ(selected(), std::vector<int>{3});
    // Shift with Up gives back the row it leaves, but Shift with Home keeps rows 4 to 9 and adds
    // those above. Down without Shift then goes to row 10, just past the last selected one. Up
    // from row 0 does not wrap as in the single-selection list: it leaves nothing selected and
    // still notifies.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.shift ? " with Shift" : ""));
        parent.codes.clear();
        driver.key(c.key, c.shift);
        pump();
        EXPECT_EQ(selected(), c.rows);
        EXPECT_EQ(parent.codes.size(), c.notices);
    }
}

TEST_F(ListAndComboWidgetsTest, TypingCompletesWithTheFirstMatchingItemAndBackspaceNeverCompletes)
{
    CSAutoCompleteCombo combo;
    ASSERT_TRUE(combo.SubclassWindow(child(u"ComboBox", CBS_DROPDOWN, 25, RECT{10, 10, 150, 110})));
    for (LPCWSTR item : {u"Banana", u"Abacus", u"abbey"})
        combo.AddString(item);
    SetFocus(combo.m_hWnd);
    // Both "Abacus" and "abbey" match without regard to case; "Abacus" wins because it was added
    // first.
    driver.type(u"ab");
    pump();
    EXPECT_EQ(std::u16string(combo.GetWindowText().GetString()), u"Abacus");
    // The completed part is selected, from the 2 typed characters to the length 6, so the next
    // character typed replaces it.
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(2, 6)));
    // Backspace's key, then its character, as the keyboard gives them.
    driver.key(VK_BACK);
    pump();
    // Backspace removes only the selected "acus". The capital stays from the item, and "Ab" is not
    // completed again although it still matches.
    EXPECT_EQ(std::u16string(combo.GetWindowText().GetString()), u"Ab");
}

TEST_F(ListAndComboWidgetsTest, EnterWalksTheOwnerChainWithTheAutoCompleteMessage)
{
    // The dialog (ignoring the message) is owned by a window that answers it.
    class Outer : public CWnd {
    public:
        // Holds the wParam of the message, which is the id of the combo box asking.
        int asked = 0;

    protected:
        BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override
        {
            // FALSE leaves any other message to the window's default handling.
            if (message != WM_AUTOCOMPLETE_ENTER)
                return FALSE;
            asked = static_cast<int>(wParam);
            *result = 1;
            return TRUE;
        }
    } answering;
    ASSERT_TRUE(answering.SubclassWindow(
        CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)));
    // Its answer stays 0, which the combo box must take as a refusal although the dialog handled
    // the message.
    ListAndComboTestParent dialog;
    // For a pop-up the parent argument names the owner, which is the link the combo box follows.
    ASSERT_TRUE(dialog.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                                      answering.m_hWnd, nullptr, nullptr, nullptr)));
    CSAutoCompleteCombo combo;
    ASSERT_TRUE(combo.SubclassWindow(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10,
                                                     150, 100, dialog.m_hWnd,
                                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(26)), nullptr,
                                                     nullptr)));
    SetFocus(combo.m_hWnd);
    driver.key(VK_RETURN);
    pump();
    EXPECT_EQ(dialog.enterCount, 1) << "the dialog ignores it";
    EXPECT_EQ(answering.asked, 26) << "its owner is asked next, with the combo box's id";
    HWND owner = answering.m_hWnd;
    // The dialog goes first, since destroying the owner would destroy the window it owns as well.
    DestroyWindow(dialog.m_hWnd);
    DestroyWindow(owner);
}

// F4 drops the list, Down highlights the next item, Enter takes it: the
// parent hears the choice, and no owner is asked about an Enter.
TEST_F(ListAndComboWidgetsTest, EnterOnADroppedListTakesTheHighlightedItem)
{
    ListAndComboTestParent dialog;
    ASSERT_TRUE(dialog.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                                      nullptr, nullptr, nullptr, nullptr)));
    CSAutoCompleteCombo combo;
    ASSERT_TRUE(combo.SubclassWindow(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                                     10, 10, 150, 100, dialog.m_hWnd,
                                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(27)), nullptr,
                                                     nullptr)));
    (void)combo.AddString(u"Lumora Syntax");
    (void)combo.AddString(u"Basic Syntax");
    (void)combo.SetCurSel(0);
    SetFocus(combo.m_hWnd);
    driver.key(VK_F4);
    driver.key(VK_DOWN);
    driver.key(VK_RETURN);
    pump();
    // The items stay in the order they were added, so Down from item 0 highlights item 1.
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_FALSE(combo.SendMessage(CB_GETDROPPEDSTATE)) << "the list closed";
    // Searched for among the codes, as opening and closing the list may send others around it.
    EXPECT_NE(std::find(dialog.codes.begin(), dialog.codes.end(), CBN_SELENDOK), dialog.codes.end());
    // The open list used up the Enter, so the auto-complete message was not sent.
    EXPECT_EQ(dialog.enterCount, 0);
    DestroyWindow(dialog.m_hWnd);
}

TEST_F(ListAndComboWidgetsTest, ADroppedListOfWideItemsGrowsByTheScrollBarsHeight)
{
    CSCustomWidthComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(child(u"ComboBox", CBS_DROPDOWNLIST | WS_HSCROLL, 27, RECT{10, 10, 70, 210})));
    // Lets the dropped list take its height from its items, which the heights below rely on.
    combo.m_autoHeight = 1;
    for (LPCWSTR item : {u"A first item far wider than the list", u"A second item far wider than the list",
                         u"A third item far wider than the list"})
        combo.AddString(item);
    combo.SendMessage(CB_SHOWDROPDOWN, TRUE);
    HWND list = nullptr;
    // The combo box attaches its list object only while messages are handled, so its window is
    // read after the turns and not before.
    for (int turn = 0; turn < 3; ++turn)
        pump();
    list = combo.m_listBox.m_hWnd;
    ASSERT_NE(list, nullptr) << "attached when it first asked for its colours";
    const RECT rect = windowRect(list);
    // The items are wider than the 60 pixels of the control, so a horizontal scroll bar shows. Its
    // height is added to the three lines; otherwise it would cover part of the last item.
    EXPECT_EQ(rect.bottom - rect.top, 3 * ControlLineHeight + GetSystemMetrics(SM_CYHSCROLL));
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_GE(client.bottom, 3 * ControlLineHeight) << "the three items stay visible";
}

// The list/add pair: combo 30, list 31, Add 32, Remove 33.
class ListAndComboAddTest : public ListAndComboWidgetsTest {
protected:
    void SetUp() override
    {
        // Comes first, because child() needs the parent's window.
        ListAndComboWidgetsTest::SetUp();
        child(u"ComboBox", CBS_DROPDOWN, 30, RECT{10, 10, 150, 110});
        child(u"ListBox", LBS_NOTIFY, 31, RECT{10, 40, 150, 120});
        child(u"Button", BS_PUSHBUTTON, 32, RECT{160, 10, 220, 30});
        child(u"Button", BS_PUSHBUTTON, 33, RECT{160, 40, 220, 60});
        // The objects know only their parent and id until now; attaching finds the windows just
        // made, so it cannot come earlier.
        for (QuintorControl* control : std::vector<QuintorControl*>{&combo, &list, &add, &remove})
            ASSERT_TRUE(control->attachToDialog());
        // The combo box acts on the other three only through these links, so they are set before
        // any test types or clicks.
        combo.setListBox(&list);
        combo.setAddButton(&add);
        combo.setRemoveButton(&remove);
    }
    // Types into the combo box and presses Add by its id. The edit must be empty beforehand, or
    // the new text joins what is there.
    void addTyped(const std::u16string& text)
    {
        SetFocus(combo.m_hWnd);
        driver.type(text);
        driver.click(32);
        pump();
    }
    std::vector<std::u16string> items()
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }
    // These hold the address of the base fixture's parent, which is constructed before them and
    // destroyed after them.
    TAddComboBox combo{&parent, 30, 64};
    TLBCBListBox list{&parent, 31};
    TLBCBButton add{&parent, 32};
    TLBCBButton remove{&parent, 33};
};

TEST_F(ListAndComboAddTest, WithoutAUsableListBoxTheListOperationsAnswerTheirRefusals)
{
    TAddComboBox detached{&parent, 40, 64};
    TLBCBListBox windowless{&parent, 41};
    char16_t buffer[8] = u"kept";
    INT selected[2] = {};
    // Two ways of having no usable list: none set at all, and an object that was never attached to
    // a window.
    for (TLBCBListBox* attached : {static_cast<TLBCBListBox*>(nullptr), &windowless}) {
        detached.setListBox(attached);
        SCOPED_TRACE(attached ? "a list box without a window" : "no list box");
        // Each of these must answer -1, while the count of selected items is 0 and the item text
        // is null.
        const int answers[] = {detached.getListCount(), detached.addListItem(u"x"), detached.deleteListItem(0),
            detached.findListItemExact(u"x", -1), detached.findListItem(u"x", -1), detached.getListCurSel(),
            detached.getListSelectedItems(selected, 2), detached.getListCurSelText(buffer, 8),
            detached.getListItemTextInto(buffer, 0), detached.getListItemTextLength(0),
            detached.insertListItem(u"x", 0), detached.setListCurSel(0), detached.selectListItem(u"x", -1),
            detached.getListTopIndex(), detached.setListTopIndex(0)};
        for (int answer : answers)
            EXPECT_EQ(answer, -1);
        EXPECT_EQ(detached.getListSelectedCount(), 0);
        EXPECT_EQ(detached.getListItemText(0), nullptr);
        // A refused call must leave the caller's buffer as it was.
        EXPECT_EQ(std::u16string(buffer), u"kept");
        // Both buttons have windows but were set on the fixture's combo box, not on this one.
        EXPECT_FALSE(detached.isAddButton(add.m_hWnd));
        EXPECT_FALSE(detached.isRemoveButton(remove.m_hWnd));
    }
    // The windowless list is declared later and so destroyed first; the link is cut before that.
    detached.setListBox(nullptr);
}

TEST_F(ListAndComboAddTest, TheListTextFitsOnlyABufferWithRoomForItsEndAndTheComboTextIsFetchedAnew)
{
    addTyped(u"four");
    list.SetCurSel(0);
    // Filled to the last place without a closing null, so a single character written would show.
    // "four" needs 5 places, and 4 are refused.
    char16_t exact[4] = {u'k', u'e', u'p', u't'};
    EXPECT_EQ(combo.getListCurSelText(exact, 4), -1);
    EXPECT_EQ(std::u16string(exact, 4), u"kept");
    char16_t roomy[5] = {};
    // The answer is the text's length, without the closing null that was also written.
    EXPECT_EQ(combo.getListCurSelText(roomy, 5), 4);
    EXPECT_EQ(std::u16string(roomy), u"four");
    EXPECT_EQ(combo.getListSelectedCount(), 1);
    combo.AddString(u"drop-down");
    ASSERT_NE(combo.getComboItemText(0), nullptr);
    EXPECT_EQ(std::u16string(combo.getComboItemText(0)), u"drop-down");
    EXPECT_EQ(combo.getComboItemText(-1), nullptr);
    // A refused index clears the kept text too, so a pointer from an earlier call must not be
    // relied on after the next one.
    EXPECT_EQ(combo.m_comboItemText, nullptr);
    // An exact match means the whole text, still without regard to case.
    EXPECT_EQ(combo.findItemExact(u"DROP-DOWN", -1), 0);
    EXPECT_EQ(combo.setAddOptions(TAddRemoveOnDoubleClick), TAddRemoveOnDoubleClick);
    EXPECT_EQ(combo.getAddOptions(), TAddRemoveOnDoubleClick);
    EXPECT_TRUE(combo.isAddButton(add.m_hWnd));
    EXPECT_FALSE(combo.isAddButton(remove.m_hWnd));
}

TEST_F(ListAndComboAddTest, AddingPutsANewTextFirstAndSelectsAnExistingOne)
{
    EXPECT_FALSE(add.IsWindowEnabled()) << "nothing typed";
    addTyped(u"first");
    addTyped(u"second");
    // Each new text goes in at index 0, so the latest stands first.
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"second", u"first"}));
    EXPECT_EQ(GetWindowTextLengthW(combo.m_hWnd), 0);
    addTyped(u"FIRST");
    EXPECT_EQ(items().size(), 2u) << "the list's exact match ignores case";
    // "FIRST" matches "first", which the later "second" had moved to index 1; it is selected and
    // nothing is added.
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_TRUE(remove.IsWindowEnabled());
}

TEST_F(ListAndComboAddTest, ACaseSensitiveListKeepsTextsOfOtherCaseApart)
{
    // Makes the search for an existing text tell "a" from "A", so the second one counts as new and
    // goes in on top.
    list.m_caseSensitive = 1;
    addTyped(u"A");
    addTyped(u"a");
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"a", u"A"}));
}

TEST_F(ListAndComboAddTest, RemovingTheLastOfThreeSelectsTheNewLastAndTheFlagPutsTheTextBack)
{
    for (const char16_t* text : {u"one", u"two", u"three"})
        addTyped(text);
    // The list now reads "three", "two", "one", so index 2 is "one", the text added first.
    list.SetCurSel(2);
    driver.click(33);
    pump();
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"three", u"two"}));
    // Index 2 no longer exists, so the selection falls back to the new last item. The next click
    // relies on this, as it selects nothing itself.
    EXPECT_EQ(list.GetCurSel(), 1);
    combo.setAddOptions(TAddRemoveToEdit);
    driver.click(33);
    pump();
    EXPECT_EQ(items(), std::vector<std::u16string>{u"three"});
    EXPECT_EQ(std::u16string(combo.GetWindowText().GetString()), u"two");
    // The text put back counts as typed, so it can be added again at once.
    EXPECT_TRUE(add.IsWindowEnabled());
}

} // namespace

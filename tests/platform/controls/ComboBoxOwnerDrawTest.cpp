// Owner-drawn combo boxes: the parent measures the rows and draws both the
// selection field and the dropped list's rows, each told as the combo box's.
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int comboOwnerDrawId = 41;

// One record serves both messages: a measurement has no window, state or drawn height to note, so
// those fields stay null or zero for it.
struct ComboOwnerDrawItem {
    UINT type;
    UINT id;
    HWND window;
    UINT itemId;
    UINT state;
    LONG height;
};

std::vector<ComboOwnerDrawItem> comboOwnerDrawMeasured;
std::vector<ComboOwnerDrawItem> comboOwnerDrawDrawn;

// Notes what the combo box asks instead of drawing, and answers TRUE so that both messages count
// as handled. Every other message goes on to DefWindowProcW.
LRESULT comboOwnerDrawParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        comboOwnerDrawMeasured.push_back({measure->CtlType, measure->CtlID, nullptr, measure->itemID, 0, 0});
        // This answer comes back twice below: from CB_GETITEMHEIGHT, and as the height of each
        // rectangle handed over for a dropped row.
        measure->itemHeight = 22;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        EXPECT_NE(item->hDC, nullptr);
        comboOwnerDrawDrawn.push_back({item->CtlType, item->CtlID, item->hwndItem, item->itemID, item->itemState,
                                       item->rcItem.bottom - item->rcItem.top});
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the paints that are due. PeekMessageW returns at once on an empty queue, so the loop ends
// by itself where a blocking read would hang the test.
void comboOwnerDrawPaint()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

TEST(ComboBoxOwnerDrawTest, TheParentDrawsTheFieldAndTheDroppedRowsAsTheComboBoxs)
{
    InstallStandardControls();
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    WNDCLASSEXW parentClass;
    parentClass.lpfnWndProc = comboOwnerDrawParent;
    parentClass.lpszClassName = u"LumoraComboOwnerDrawParent";
    RegisterClassExW(&parentClass);
    HWND parent = CreateWindowExW(0, u"LumoraComboOwnerDrawParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300,
                                  nullptr, nullptr, nullptr, nullptr);
    // Cleared before the combo box is created, since the measuring is expected during
    // CreateWindowExW: no message is pumped between that call and the check after it.
    comboOwnerDrawMeasured.clear();
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                 CBS_HASSTRINGS, 10, 10, 150, 200, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(comboOwnerDrawId)), nullptr, nullptr);
    ASSERT_FALSE(comboOwnerDrawMeasured.empty());
    EXPECT_EQ(comboOwnerDrawMeasured[0].type, ODT_COMBOBOX);
    EXPECT_EQ(comboOwnerDrawMeasured[0].id, static_cast<UINT>(comboOwnerDrawId));
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 22);
    for (const char16_t* text : {u"Red", u"Green", u"Blue", u"Black"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));

    // No selection: the field shows the window's text itself, as a plain combo box does.
    comboOwnerDrawDrawn.clear();
    InvalidateRect(combo, nullptr, TRUE);
    comboOwnerDrawPaint();
    EXPECT_TRUE(comboOwnerDrawDrawn.empty());

    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // Cleared after the selection is made, so that the single record expected below can only come
    // from the paint that the selection made due. No InvalidateRect is called here: the selection
    // must bring the repaint itself.
    comboOwnerDrawDrawn.clear();
    comboOwnerDrawPaint();
    ASSERT_EQ(comboOwnerDrawDrawn.size(), 1u);
    EXPECT_EQ(comboOwnerDrawDrawn[0].type, ODT_COMBOBOX);
    EXPECT_EQ(comboOwnerDrawDrawn[0].window, combo);
    EXPECT_EQ(comboOwnerDrawDrawn[0].itemId, 1u);
    EXPECT_TRUE(comboOwnerDrawDrawn[0].state & ODS_COMBOBOXEDIT);

    // The dropped list is as high as four measured rows, so that each is drawn.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    comboOwnerDrawDrawn.clear();
    comboOwnerDrawPaint();
    std::set<UINT> rows;
    // The field may be painted again along with the list. Its records carry ODS_COMBOBOXEDIT and
    // are skipped, which leaves the rows alone.
    for (const ComboOwnerDrawItem& item : comboOwnerDrawDrawn) {
        if (item.state & ODS_COMBOBOXEDIT)
            continue;
        EXPECT_EQ(item.type, ODT_COMBOBOX);
        EXPECT_EQ(item.id, static_cast<UINT>(comboOwnerDrawId));
        EXPECT_EQ(item.window, combo);
        EXPECT_EQ(item.height, 22);
        // Green, index 1, is the current selection. For row 1 both sides must be true and for rows
        // 0, 2 and 3 both false, so a missing highlight fails as surely as an extra one.
        EXPECT_EQ((item.state & ODS_SELECTED) != 0, item.itemId == 1u);
        // A set, because a row may be drawn more than once; what matters is that all four turn up.
        rows.insert(item.itemId);
    }
    EXPECT_EQ(rows, (std::set<UINT>{0, 1, 2, 3}));
    // Its parts: the dropped list is the shown window whose rows were drawn, and a drop list has no edit.
    COMBOBOXINFO info;
    ASSERT_TRUE(SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwndCombo, combo);
    EXPECT_EQ(info.hwndItem, nullptr);
    ASSERT_NE(info.hwndList, nullptr);
    EXPECT_TRUE(IsWindowVisible(info.hwndList));
    EXPECT_EQ(SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 4);
    // The width cancels out, leaving rcButton.left == rcItem.right: the button starts exactly
    // where the field ends, without gap or overlap.
    EXPECT_EQ(info.rcButton.right, info.rcItem.right + (info.rcButton.right - info.rcButton.left));
    // A structure size of zero must make the query fail, though the same query has just succeeded.
    info.cbSize = 0;
    EXPECT_FALSE(SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

    // The combo box goes with its parent, so no window of the class is left when it is
    // unregistered. The renderer is a local object and has to be replaced before it goes out of
    // scope.
    DestroyWindow(parent);
    UnregisterClassW(u"LumoraComboOwnerDrawParent", nullptr);
    SetWindowRenderer(previous);
}

} // namespace

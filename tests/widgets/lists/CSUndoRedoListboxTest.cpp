/*
 * Drives the undo and redo drop-down list with simulated mouse input inside its real dialog
 * template. Moves go through the input driver and the message queue to the subclassed list, which
 * selects from the first item to the pointer, scrolls, or clears; the dialog procedure counts the
 * change notifications that result. Releases end the dialog with OK or cancel. The fixture first
 * gives the list the mouse capture, without which it ignores moves, and sets the flag that makes
 * it skip one button release.
 */
#include "widgets/lists/CSUndoRedoListbox.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StandardControls.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int undoRedoListboxTestChanges = 0;

// A list box reports to its parent, so the dialog procedure is where selection changes can be
// counted. The notification code is in the high word of wParam.
INT_PTR undoRedoListboxTestProcedure(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == LBN_SELCHANGE)
        ++undoRedoListboxTestChanges;
    return FALSE;
}

// The drop-down's template with twelve names in the list, the list holding
// the capture as the dialog hands it over at its opening.
class CSUndoRedoListboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        undoRedoListboxTestChanges = 0;
        previous = SetEventSource(&driver);
        HINSTANCE instance = ModuleInstanceHandle();
        HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(4101), RT_DIALOG);
        ASSERT_NE(found, nullptr);
        dialog = CreateDialogIndirectParamW(instance, LockResource(LoadResource(instance, found)),
                                            SizeofResource(instance, found), nullptr, undoRedoListboxTestProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        // The twelve items go in after subclassing, through the wrapper; there are more of them
        // than the list can show, which the scrolling test needs.
        ASSERT_TRUE(list.SubclassWindow(GetDlgItem(dialog, 4160)));
        for (int i = 0; i < 12; ++i)
            list.AddString((u"Command " + std::u16string(1, static_cast<char16_t>(u'A' + i))).c_str());
        SetCapture(list.m_hWnd);
        list.m_bSkipButtonUp = 1;
        RECT rect;
        GetWindowRect(list.m_hWnd, &rect);
        // A RECT is passed as two points, so both corners are turned from screen into dialog
        // coordinates, the ones the tests use for the pointer.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        listRect = rect;
        GetClientRect(dialog, &dialogClient);
    }
    void TearDown() override
    {
        // Runs even when an assertion in SetUp failed, so the dialog may still be null; IsWindow
        // then answers false and nothing is destroyed.
        ReleaseCapture();
        SetEventSource(previous);
        if (IsWindow(dialog))
            DestroyWindow(dialog);
    }
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // The dialog's point on row `row` of the list.
    POINT onRow(int row) const { return POINT{listRect.left + 10, listRect.top + row * ControlLineHeight + 3}; }
    void moveTo(POINT point)
    {
        // Pumping after each move delivers both the move and the change notification it posts
        // before the caller looks at the result.
        driver.moveTo(point);
        pump();
    }
    // GetSel answers a negative value on error, so only a result above 0 counts as selected.
    std::vector<int> selected() const
    {
        std::vector<int> items;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i) > 0)
                items.push_back(i);
        return items;
    }
    // The expected sweep, last item included: upTo(3) is 0, 1, 2, 3, and a negative value gives an
    // empty list.
    static std::vector<int> upTo(int last)
    {
        std::vector<int> items;
        for (int i = 0; i <= last; ++i)
            items.push_back(i);
        return items;
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HWND dialog = nullptr;
    CSUndoRedoListbox list;
    RECT listRect;
    RECT dialogClient;
};

TEST_F(CSUndoRedoListboxTest, TheTemplateMakesASunkenPopUpWithAListOfSeveralSelectionsOverACentredLine)
{
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_STYLE) & WS_POPUP);
    auto listStyle = static_cast<DWORD>(GetWindowLongW(list.m_hWnd, GWL_STYLE));
    EXPECT_EQ(listStyle & (LBS_MULTIPLESEL | LBS_NOTIFY), LBS_MULTIPLESEL | LBS_NOTIFY);
    auto labelStyle = static_cast<DWORD>(GetWindowLongW(GetDlgItem(dialog, 2), GWL_STYLE));
    EXPECT_EQ(labelStyle & (SS_CENTER | SS_SUNKEN), SS_CENTER | SS_SUNKEN);
    // Other tests rely on the list starting at the dialog's origin: there a y of -3 is above the
    // list and an x of -5 left of the dialog.
    EXPECT_EQ(listRect.left, 0);
    EXPECT_EQ(listRect.top, 0);
}

TEST_F(CSUndoRedoListboxTest, TheSelectionIsTheSweepFromTheFirstItemToTheOneUnderThePointer)
{
    // The order makes the sweep shrink as well as grow: going from 4 to 2 has to deselect items 3
    // and 4, and going from 0 to 3 has to add three at once.
    for (int row : {4, 2, 0, 3}) {
        SCOPED_TRACE(row);
        moveTo(onRow(row));
        EXPECT_EQ(selected(), upTo(row));
    }
    EXPECT_EQ(undoRedoListboxTestChanges, 4); // one posted change a move
    // Without the capture the list does not follow the mouse.
    ReleaseCapture();
    // The selection stays as the last move of the loop, to row 3, left it.
    moveTo(onRow(1));
    EXPECT_EQ(selected(), upTo(3));
}

TEST_F(CSUndoRedoListboxTest, OutOfTheDialogTheSelectionIsClearedAndAChangePosted)
{
    moveTo(onRow(5));
    undoRedoListboxTestChanges = 0;
    moveTo(POINT{dialogClient.right + 5, listRect.top + 10});
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(undoRedoListboxTestChanges, 1);
    EXPECT_EQ(list.GetTopIndex(), 0); // nothing else happened
}

TEST_F(CSUndoRedoListboxTest, AboveTheListItScrollsUpAndBelowItDownWithoutChangingTheSelection)
{
    int visible = (listRect.bottom - listRect.top) / ControlLineHeight;
    // With all twelve items in view there would be nothing to scroll.
    ASSERT_LT(visible, 12);
    moveTo(onRow(2));
    undoRedoListboxTestChanges = 0;
    // Under the list, over the feedback line: one line down per move.
    POINT below{listRect.left + 10, listRect.bottom + 2};
    // The point must still be inside the dialog, because leaving it would clear the selection
    // instead of scrolling.
    ASSERT_LT(below.y, dialogClient.bottom);
    moveTo(below);
    moveTo(below);
    EXPECT_EQ(list.GetTopIndex(), 2);
    EXPECT_EQ(selected(), upTo(2));
    EXPECT_EQ(undoRedoListboxTestChanges, 0);
    moveTo(onRow(0)); // the first row shown is item 2 now
    EXPECT_EQ(selected(), upTo(2));
    // With item 2 at the top, row 1 is item 3, so the sweep still starts at item 0, now out of
    // view, and ends at 3.
    moveTo(onRow(1));
    EXPECT_EQ(selected(), upTo(3));
    moveTo(POINT{listRect.left + 10, -3});
    EXPECT_EQ(list.GetTopIndex(), 1);
    EXPECT_EQ(selected(), upTo(3));
}

TEST_F(CSUndoRedoListboxTest, APressDoesNothingAndTheFirstReleaseIsIgnored)
{
    moveTo(onRow(1));
    // The flag set in SetUp is used up by this release: the dialog stays open with the capture in
    // place, and row 6 is not selected.
    driver.pressAt(onRow(6));
    driver.releaseAt(onRow(6));
    pump();
    EXPECT_EQ(selected(), upTo(1)); // the list's own click selection is suppressed
    EXPECT_EQ(list.m_bSkipButtonUp, 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetCapture(), list.m_hWnd);
    // This release is left in the queue for the modal loop to find. Two items are selected, so it
    // ends the dialog with IDOK.
    driver.releaseAt(onRow(1));
    EXPECT_EQ(RunModalLoop(dialog), IDOK);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CSUndoRedoListboxTest, AReleaseWithNothingSelectedCancels)
{
    // Clears the flag so that the very first release counts.
    list.m_bSkipButtonUp = 0;
    moveTo(onRow(2));
    moveTo(POINT{-5, listRect.top + 10}); // left of the dialog: cleared
    driver.releaseAt(POINT{-5, listRect.top + 10});
    // A cancelled end: hidden, not merely a loop run out of input.
    EXPECT_EQ(RunModalLoop(dialog), IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace

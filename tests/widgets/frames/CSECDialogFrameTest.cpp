// The editor frame run modally through the input driver: Escape and the
// close box cancel it, Ctrl+F4 is swallowed while its other accelerators
// work, Enter reaches the window inside a tree bar (and only there), the
// idle pass disables a toolbar button whose command's handler says so, and
// the bars are laid out as fixed panes around the pane.
#include "widgets/frames/CSECDialogFrame.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Accelerators.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "widgets/frames/CSECTreeControlBar.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two commands differ in the frame's update handler: it disables this one and does not answer
// for the other, which must stay enabled.
constexpr UINT dialogFrameTestDisabledCommand = 40001;
constexpr UINT dialogFrameTestEnabledCommand = 40002;
// The owner gets this id back with the bar's context menu message, which tells it which bar was
// clicked.
constexpr UINT dialogFrameTestTreeBarId = 5001;
constexpr int dialogFrameTestToolbarHeight = 24;
constexpr LPCWSTR dialogFrameTestWindowClass = u"LumoraDialogFrameTestWindow";

// The Enter keys a recording window was given.
std::vector<UINT>& dialogFrameTestEnterKeys()
{
    // Static because the window procedure is a plain function with no test object to write to. The
    // list outlives a test, so SetUp clears it.
    static std::vector<UINT> keys;
    return keys;
}

LRESULT dialogFrameTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Key down and key up are recorded separately, since the frame may take the first as a dialog
    // key and still let the second through.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_RETURN)
        dialogFrameTestEnterKeys().push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND dialogFrameTestWindow(HWND parent, int id, RECT rect)
{
    return CreateWindowExW(0, dialogFrameTestWindowClass, u"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// A frame with a toolbar of two command buttons docked at the top, a tree
// bar at the left whose child is a recording window, a recording window
// of its own and an edit as its pane. The first idle call gives the focus
// to the window `focusInBar` chooses.
class DialogFrameTestFrame : public CSECDialogFrame {
public:
    using CSECDialogFrame::CSECDialogFrame;

    BOOL onUpdateCmdUI(CCmdUI* cmdUI) override
    {
        // Returning FALSE means the command was not handled here, which leaves its button or menu
        // item enabled.
        if (cmdUI->m_nID != dialogFrameTestDisabledCommand)
            return FALSE;
        cmdUI->Enable(FALSE);
        return TRUE;
    }
    void onCancel() override
    {
        // The states are read before the base class ends the run, because the frame's windows no
        // longer exist once doModal has returned.
        ++cancels;
        disabledAtCancel = !::IsWindowEnabled(toolbar.GetDlgItem(dialogFrameTestDisabledCommand));
        enabledAtCancel = ::IsWindowEnabled(toolbar.GetDlgItem(dialogFrameTestEnabledCommand)) != FALSE;
        // With no owner to watch this becomes false. The member starts as true, so a false value
        // also proves that the cancel handler ran.
        ownerEnabledAtCancel = ownerToWatch && ::IsWindowEnabled(ownerToWatch);
        CSECDialogFrame::onCancel();
    }

    int cancels = 0;
    bool disabledAtCancel = false;
    bool enabledAtCancel = false;
    bool ownerEnabledAtCancel = true;
    HWND ownerToWatch = nullptr;
    // Has to be set before the run, as the first idle call reads it once.
    bool focusInBar = true;
    std::vector<UINT> commands;
    std::vector<WPARAM> contextMenuBars;
    CWnd toolbar;
    CWnd treeChild;
    // The bar takes the address of treeChild, which is declared before it and so is built earlier
    // and destroyed later.
    CSECTreeControlBar treeBar{this, dialogFrameTestTreeBarId, &treeChild};
    HWND ownWindow = nullptr;

protected:
    BOOL onCreateClient() override
    {
        // The width of 100 is provisional, since the layout stretches the toolbar across the
        // frame. Its height of 24 is kept.
        toolbar.SubclassWindow(dialogFrameTestWindow(m_hWnd, 6001, RECT{0, 0, 100, dialogFrameTestToolbarHeight}));
        for (UINT id : {dialogFrameTestDisabledCommand, dialogFrameTestEnabledCommand})
            CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, toolbar.m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        dockControlBar(&toolbar, AFX_IDW_DOCKBAR_TOP);
        if (!treeBar.createBar(u"Fields"))
            return FALSE;
        // The child's window can only be made once the bar has one to be its parent. It starts at
        // 10 by 10 and the layout call then fits it to the bar.
        treeChild.SubclassWindow(dialogFrameTestWindow(treeBar.m_hWnd, 100, RECT{0, 0, 10, 10}));
        treeBar.recalcLayout();
        dockControlBar(&treeBar, AFX_IDW_DOCKBAR_LEFT);
        // A direct child of the frame and not of a bar, so that Enter can be tried with the focus
        // outside the tree bar.
        ownWindow = dialogFrameTestWindow(m_hWnd, 101, RECT{600, 400, 640, 420});
        CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
        return TRUE;
    }
    LRESULT onKickIdle(WPARAM wParam, LPARAM idleCount) override
    {
        // The focus is moved once, on the first idle call, when the windows exist. Repeating it
        // would pull the focus back on later passes.
        if (!focused) {
            focused = true;
            ::SetFocus(focusInBar ? treeChild.m_hWnd : ownWindow);
        }
        return CSECDialogFrame::onKickIdle(wParam, idleCount);
    }
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // The cancel command that ends the runs is left out, so that tests can compare the list
        // with just the commands they caused.
        if (id != IDCANCEL)
            commands.push_back(id);
        return CSECDialogFrame::OnCmdMsg(id, code);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The bar's id is noted and the message still goes on to the base class.
        if (message == CSECTreeControlBarContextMenuMessage)
            contextMenuBars.push_back(wParam);
        return CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
    }

private:
    bool focused = false;
};

// A designer tree that takes every label typed into it.
class DialogFrameTestTree : public CSTreeCtrl {
protected:
    BOOL onEndLabelEdit(HTREEITEM, CString) override { return TRUE; }
};

// A frame whose tree bar holds a designer tree, one item's label being
// edited once the frame runs; the item's text when it was cancelled.
class DialogFrameTestTreeFrame : public CSECDialogFrame {
public:
    using CSECDialogFrame::CSECDialogFrame;

    void onCancel() override
    {
        // Read here because the tree is gone after the run; the text shows whether the label edit
        // had been accepted by then.
        textAtCancel = tree.getItemText(item);
        CSECDialogFrame::onCancel();
    }

    DialogFrameTestTree tree;
    CSECTreeControlBar treeBar{this, dialogFrameTestTreeBarId, &tree};
    HTREEITEM item = nullptr;
    CString textAtCancel;

protected:
    BOOL onCreateClient() override
    {
        // The order counts: the tree needs the bar's window as its parent, and a failed bar skips
        // the tree. Without TVS_EDITLABELS the label could not be edited.
        if (!treeBar.createBar(u"Fields") ||
            !tree.create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, RECT{0, 0, 10, 10}, &treeBar, 100, FALSE))
            return FALSE;
        item = tree.insertItem(u"Vale", 0);
        treeBar.recalcLayout();
        dockControlBar(&treeBar, AFX_IDW_DOCKBAR_LEFT);
        CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
        return TRUE;
    }
    LRESULT onKickIdle(WPARAM wParam, LPARAM idleCount) override
    {
        // Starts the edit once, on the first idle call. The tree must have the focus before
        // EditLabel, and the edit box is emptied so that the typed text replaces the old label
        // instead of mixing with it.
        if (!editing) {
            editing = true;
            tree.SetFocus();
            if (HWND edit = tree.EditLabel(item))
                SetWindowTextW(edit, u"");
        }
        return CSECDialogFrame::onKickIdle(wParam, idleCount);
    }

private:
    bool editing = false;
};

class CSECDialogFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(&driver);
        // The class is registered for each test and removed in TearDown, so a second registration
        // under the same name does not collide.
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = dialogFrameTestProcedure;
        windowClass.lpszClassName = dialogFrameTestWindowClass;
        RegisterClassExW(&windowClass);
        dialogFrameTestEnterKeys().clear();
    }
    void TearDown() override
    {
        SetEventSource(previousSource);
        UnregisterClassW(dialogFrameTestWindowClass, nullptr);
    }

    InputDriver driver;
    EventSource* previousSource = nullptr;
};

TEST_F(CSECDialogFrameTest, EscapeAndTheCloseBoxEndTheRunWithCancel)
{
    DialogFrameTestFrame frame;
    driver.key(VK_ESCAPE);
    // Input queued behind Escape is the proof of what ended the run: if it is still unread, the
    // loop stopped at Escape and not because the driver had nothing more.
    driver.type(u"left over");
    EXPECT_EQ(frame.doModal(), IDCANCEL);
    EXPECT_EQ(frame.cancels, 1);
    EXPECT_FALSE(driver.exhausted()); // ended by Escape, not by input running out
    EXPECT_EQ(frame.m_hWnd, nullptr);

    // The second run gets its own driver, as the first still holds unread text. The cancel count
    // reaches 2 because the frame object keeps it between runs.
    InputDriver closing;
    SetEventSource(&closing);
    closing.close();
    closing.type(u"left over");
    EXPECT_EQ(frame.doModal(), IDCANCEL); // the same object runs again
    EXPECT_EQ(frame.cancels, 2);
    EXPECT_FALSE(closing.exhausted());
}

TEST_F(CSECDialogFrameTest, ControlF4IsSwallowedAndOtherAcceleratorsWork)
{
    // Ctrl+F4 is in the table on purpose: its command 40010 must not arrive although an
    // accelerator exists for it, while Ctrl+G must deliver 40011.
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, VK_F4, 40010}, {FVIRTKEY | FCONTROL, 'G', 40011}};
    HACCEL table = CreateAcceleratorTableW(entries, 2);
    DialogFrameTestFrame frame;
    frame.m_hAccelTable = table;
    driver.key(VK_F4, false, true);
    driver.key('G', false, true);
    driver.key(VK_ESCAPE);
    EXPECT_EQ(frame.doModal(), IDCANCEL);
    EXPECT_EQ(frame.commands, std::vector<UINT>{40011});
    // Destroyed after the run, since the frame uses the handle for as long as it handles keys.
    DestroyAcceleratorTable(table);
}

TEST_F(CSECDialogFrameTest, EnterReachesTheWindowInATreeBarOnly)
{
    DialogFrameTestFrame frame;
    driver.key(VK_RETURN);
    driver.key(VK_ESCAPE);
    EXPECT_EQ(frame.doModal(), IDCANCEL);
    // The first idle call put the focus on the bar's child, so both halves of the key press reach
    // it and no command is raised.
    EXPECT_EQ(dialogFrameTestEnterKeys(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_TRUE(frame.commands.empty());

    // Outside a bar Enter is the frame's dialog key: its default command.
    dialogFrameTestEnterKeys().clear();
    DialogFrameTestFrame other;
    other.focusInBar = false;
    driver.key(VK_RETURN);
    driver.key(VK_ESCAPE);
    EXPECT_EQ(other.doModal(), IDCANCEL);
    // The key down is turned into the IDOK command and never reaches the window; the key up is no
    // dialog key and does. IDOK does not end this run, which goes on to Escape and returns
    // IDCANCEL.
    EXPECT_EQ(dialogFrameTestEnterKeys(), std::vector<UINT>{WM_KEYUP});
    EXPECT_EQ(other.commands, std::vector<UINT>{static_cast<UINT>(IDOK)});
}

TEST_F(CSECDialogFrameTest, EnterEndsTheLabelEditOfTheTreeInATreeBar)
{
    DialogFrameTestTreeFrame frame;
    driver.type(u"Glen");
    driver.key(VK_RETURN);
    driver.key(VK_ESCAPE);
    EXPECT_EQ(frame.doModal(), IDCANCEL);
    // The item starts as Vale, so finding Glen means that Enter committed the edit before Escape
    // cancelled the frame.
    EXPECT_EQ(frame.textAtCancel, CString(u"Glen"));
}

TEST_F(CSECDialogFrameTest, TheIdlePassDisablesAToolbarButtonItsHandlerDisables)
{
    DialogFrameTestFrame frame;
    driver.key(VK_ESCAPE);
    EXPECT_EQ(frame.doModal(), IDCANCEL);
    // Escape is the only input, so the buttons must have been updated by an idle pass before it
    // was handled. The second button shows that the pass does not disable what no handler answers
    // for.
    EXPECT_TRUE(frame.disabledAtCancel);
    EXPECT_TRUE(frame.enabledAtCancel);
}

TEST_F(CSECDialogFrameTest, TheOwnerIsDisabledWhileTheFrameRuns)
{
    HWND ownerWindow = CreateWindowExW(0, dialogFrameTestWindowClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    CWnd owner;
    ASSERT_TRUE(owner.SubclassWindow(ownerWindow));
    DialogFrameTestFrame frame(&owner);
    frame.ownerToWatch = ownerWindow;
    driver.key(VK_ESCAPE);
    EXPECT_EQ(frame.doModal(), IDCANCEL);
    // The owner is off during the run and on again afterwards, and the frame keeps no handle to
    // the window it had disabled.
    EXPECT_FALSE(frame.ownerEnabledAtCancel);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
    EXPECT_EQ(frame.m_hWndTop, nullptr);
    owner.DestroyWindow();
}

// A frame whose client cannot be made for want of memory.
class DialogFrameTestThrowingFrame : public CSECDialogFrame {
public:
    using CSECDialogFrame::CSECDialogFrame;

protected:
    // Needs no return statement, because the call leaves by throwing.
    BOOL onCreateClient() override { AfxThrowMemoryException(); }
};

TEST_F(CSECDialogFrameTest, AnExceptionDuringTheRunGivesMinusOneAndFreesTheOwner)
{
    HWND ownerWindow = CreateWindowExW(0, dialogFrameTestWindowClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    CWnd owner;
    ASSERT_TRUE(owner.SubclassWindow(ownerWindow));
    DialogFrameTestThrowingFrame frame(&owner);
    // Queued so that a run which did start would finish with IDCANCEL instead of waiting for
    // input; -1 can then only stand for the failure.
    driver.key(VK_ESCAPE);
    EXPECT_EQ(frame.doModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
    EXPECT_EQ(frame.m_hWnd, nullptr);
    // The exception must be undone completely: no window, no modal flags left and the owner
    // enabled, or the application would be stuck behind a disabled window.
    EXPECT_EQ(frame.m_nFlags, 0u);
    owner.DestroyWindow();
}

TEST_F(CSECDialogFrameTest, EndModalWithoutARunChangesNothing)
{
    DialogFrameTestFrame frame;
    frame.endModal(IDOK);
    // The result stays at -1 and does not become IDOK, so a call before any run leaves nothing
    // behind for the next one.
    EXPECT_EQ(frame.m_nModalResult, -1);
    EXPECT_EQ(frame.m_nFlags, 0u);
}

TEST_F(CSECDialogFrameTest, BarsAreFixedPanesAroundThePane)
{
    DialogFrameTestFrame frame;
    ASSERT_TRUE(frame.createFrame(FALSE));
    // No modal loop is running here to make idle passes, so one is sent by hand; before it the
    // panes have not been placed.
    frame.SendMessage(WM_KICKIDLE, 0, 0); // the layout waits for the idle pass
    RECT client;
    frame.GetClientRect(&client);
    // A RECT has the layout of two POINTs, so the top left and the bottom right corners are
    // converted from screen to client coordinates one after the other.
    auto placed = [&](HWND window) {
        RECT rect;
        ::GetWindowRect(window, &rect);
        ::ScreenToClient(frame.m_hWnd, reinterpret_cast<POINT*>(&rect));
        ::ScreenToClient(frame.m_hWnd, reinterpret_cast<POINT*>(&rect) + 1);
        return rect;
    };
    const RECT toolbar = placed(frame.toolbar.m_hWnd);
    EXPECT_EQ(toolbar.left, 0);
    EXPECT_EQ(toolbar.top, 0);
    EXPECT_EQ(toolbar.right, client.right);
    EXPECT_EQ(toolbar.bottom, dialogFrameTestToolbarHeight);
    const RECT tree = placed(frame.treeBar.m_hWnd);
    EXPECT_EQ(tree.left, 0);
    // The toolbar takes the full width first, so the tree bar begins below it at 24 and reaches
    // down to the frame's bottom edge. The pane gets what is left to the right.
    EXPECT_EQ(tree.top, dialogFrameTestToolbarHeight);
    EXPECT_EQ(tree.right, CSECTreeControlBarSize.cx);
    EXPECT_EQ(tree.bottom, client.bottom);
    const RECT pane = placed(frame.GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    EXPECT_EQ(pane.left, CSECTreeControlBarSize.cx);
    EXPECT_EQ(pane.top, dialogFrameTestToolbarHeight);
    EXPECT_EQ(pane.right, client.right);
    EXPECT_EQ(pane.bottom, client.bottom);
    RECT inside;
    frame.treeBar.GetClientRect(&inside);
    RECT child;
    frame.treeChild.GetClientRect(&child);
    // A client rectangle starts at 0, 0, so equal right and bottom values mean that the child
    // fills the bar's inside.
    EXPECT_EQ(child.right, inside.right);
    EXPECT_EQ(child.bottom, inside.bottom);
    EXPECT_TRUE(frame.DestroyWindow());
}

TEST_F(CSECDialogFrameTest, ATreeBarsMenusAreTheOwners)
{
    DialogFrameTestFrame frame;
    ASSERT_TRUE(frame.createFrame(FALSE));
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    AppendMenuW(popup, MF_STRING, dialogFrameTestDisabledCommand, u"Off");
    AppendMenuW(popup, MF_STRING, dialogFrameTestEnabledCommand, u"On");
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, dialogFrameTestDisabledCommand, u"Off too");
    // The submenu now belongs to the popup and is destroyed with it, so it is not freed
    // separately.
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"More");
    // Sent to the bar and for the outer popup alone, yet the frame's handler must also reach the
    // item in the submenu: positions 0 of both menus turn grey and On stays enabled.
    frame.treeBar.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(inner, 0, MF_BYPOSITION) & MF_GRAYED);

    frame.treeBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame.treeBar.m_hWnd), MAKELONG(10, 10));
    EXPECT_EQ(frame.contextMenuBars, std::vector<WPARAM>{dialogFrameTestTreeBarId});
    // The child's notifications reach the owner through the bar.
    frame.treeBar.SendMessage(WM_COMMAND, MAKELONG(77, 0), reinterpret_cast<LPARAM>(frame.treeChild.m_hWnd));
    // The low word of the command message is the control id 77 and the high word the code 0. The
    // bar has to pass it on for it to show up in the frame's list.
    EXPECT_EQ(frame.commands, std::vector<UINT>{77});
    EXPECT_TRUE(frame.DestroyWindow());
}

} // namespace

// The plain edit behind the editor interface, driven by keys as a person
// types: text, selection and caret by offsets and lines, the accelerator
// table's commands (Ctrl+Y, redo, doing nothing), the cut-down context menu
// its parent may change, and the command states it gives.
#include "widgets/editor/CSMFCEditCtrlInterface.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Menus.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LPCWSTR plainEditTestParentClass = u"LumoraPlainEditTestParent";

// The parent: what the context menu held when it was announced, and the
// menu and accelerator commands it was sent.
class PlainEditTestParent : public CWnd {
public:
    // An item's state as plain values, copied while the message is handled, so the tests need
    // nothing from the menu afterwards.
    struct MenuItem {
        UINT id;
        bool grayed;
    };
    std::vector<std::vector<MenuItem>> menus;
    std::vector<CWnd*> menuEdits;
    std::vector<UINT> commands;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Sent before the menu is shown, with the edit in wParam and the menu in lParam. Answering
        // with TRUE keeps it from the base class, and the menu is left as it came.
        if (message == CSMFCEditCtrlContextMenuMessage) {
            const auto* menu = reinterpret_cast<const CMenu*>(lParam);
            std::vector<MenuItem> items;
            for (int position = 0; position < menu->GetMenuItemCount(); ++position)
                items.push_back({GetMenuItemID(*menu, position),
                                 (GetMenuState(*menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0});
            menus.push_back(items);
            menuEdits.push_back(reinterpret_cast<CWnd*>(wParam));
            *result = 0;
            return TRUE;
        }
        // Commands of menus and accelerators, not the edit's notifications.
        if (message == WM_COMMAND && lParam == 0)
            commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        // Commands are noted and still passed on, unlike the menu's announcement, which ends
        // above.
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class CSMFCEditCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // Must come before the editor is created, since create needs the accelerator table from
        // this module's resources and fails without it.
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(&driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = plainEditTestParentClass;
        RegisterClassExW(&parentClass);
        ASSERT_TRUE(parent.SubclassWindow(CreateWindowExW(0, plainEditTestParentClass, u"", WS_POPUP | WS_VISIBLE, 0,
                                                          0, 400, 300, nullptr, nullptr, nullptr, nullptr)));
        // An ASSERT in SetUp keeps the test's body from running, so the tests can use the edit's
        // window without checking it again.
        ASSERT_TRUE(editor.create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 310, 210}, &parent, 100));
        editor.getWnd()->SetFocus();
        // The clipboard outlives a single test. It is emptied here and in TearDown, so Paste
        // starts out with nothing to offer.
        EmptyClipboard();
    }
    void TearDown() override
    {
        SetEventSource(previousSource);
        // Destroying the parent also destroys the edit in it. This has to precede the
        // unregistering, because a window class cannot be removed while a window of it exists.
        parent.DestroyWindow();
        UnregisterClassW(plainEditTestParentClass, nullptr);
        EmptyClipboard();
    }
    // Handles what waits, offering each message to the window objects first.
    void pump()
    {
        MSG msg;
        // The window objects see each message before it is dispatched, which is where Ctrl+A or
        // Ctrl+V becomes a command. Dispatching at once would give the edit plain key messages and
        // bypass the accelerator table.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(msg))
                DispatchMessageW(&msg);
    }
    // Queues the key and handles it at once, so its effect can be checked on the next line of a
    // test.
    void key(int virtualKey, bool control = false)
    {
        driver.key(virtualKey, false, control);
        pump();
    }
    void type(const std::u16string& text)
    {
        driver.type(text);
        pump();
    }
    std::u16string text()
    {
        CString whole;
        editor.getText(whole);
        return std::u16string(whole.GetString());
    }
    std::pair<int, int> selection()
    {
        // Starting from -1 makes a getSel that writes nothing visible, because 0 would look like a
        // caret at the start.
        int start = -1;
        int end = -1;
        editor.getSel(&start, &end);
        return {start, end};
    }
    void contextMenuFromKeyboard()
    {
        // Both coordinates are -1, the Windows convention for a menu asked for by the keyboard.
        // SendMessage does not return until the message has been handled, so keys meant for the
        // menu must be queued before this call. The pump afterwards handles what the menu has
        // posted.
        editor.getWnd()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.getWnd()->m_hWnd),
                                     static_cast<LPARAM>(MAKELONG(0xFFFF, 0xFFFF)));
        pump();
    }
    static void putOnClipboard(const std::u16string& value)
    {
        // The terminating zero is part of the data that CF_UNICODETEXT requires, so "x" takes (1 +
        // 1) * 2 = 4 bytes.
        SetClipboardBytes(CF_UNICODETEXT, value.c_str(), (value.size() + 1) * sizeof(char16_t));
    }

    InputDriver driver;
    EventSource* previousSource = nullptr;
    PlainEditTestParent parent;
    CSMFCEditCtrlInterface editor;
};

TEST_F(CSMFCEditCtrlTest, TheEditIsMadeWithTheEditorsStyles)
{
    const DWORD style = editor.getWnd()->GetStyle();
    EXPECT_EQ(style & CSMFCEditCtrlStyle, CSMFCEditCtrlStyle);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_EQ(editor.getWnd()->GetDlgCtrlID(), 100);
    EXPECT_TRUE(editor.setLanguage(u"SQL", u"select from", nullptr));
}

TEST_F(CSMFCEditCtrlTest, MoveToEndPutsTheCaretAfterTheLastLine)
{
    editor.setText(u"ab\r\ncde");
    EXPECT_EQ(editor.moveToEnd(), 0);
    EXPECT_EQ(selection(), std::make_pair(7, 7));
    EXPECT_EQ(editor.moveToStart(), 0);
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    editor.setCaretPos(1, 2); // between the d and the e
    EXPECT_EQ(selection(), std::make_pair(6, 6));
    type(u"X");
    EXPECT_EQ(text(), u"ab\r\ncdXe");
}

TEST_F(CSMFCEditCtrlTest, SelectionsAreOffsetsInEitherOrder)
{
    editor.setText(u"0123456789");
    editor.setSel(5, 5);
    EXPECT_EQ(selection(), std::make_pair(5, 5));
    // Given backwards, the selection is reported with the lower offset first. It covers the five
    // characters 3 to 7, so replacing it with one dash leaves 012-89.
    editor.setSel(8, 3);
    EXPECT_EQ(selection(), std::make_pair(3, 8));
    editor.replaceSel(u"-", TRUE);
    EXPECT_EQ(text(), u"012-89");
    EXPECT_TRUE(editor.isModified());
    editor.setModified(FALSE);
    EXPECT_FALSE(editor.isModified());
}

TEST_F(CSMFCEditCtrlTest, TheAcceleratorsSelectCutPasteUndoAndClear)
{
    // The cut puts abc on the clipboard and two pastes give abcabc. Undo takes back only the
    // second paste, so the text is abc again.
    type(u"abc");
    key('A', true);
    EXPECT_EQ(selection(), std::make_pair(0, 3));
    key('X', true);
    EXPECT_EQ(text(), u"");
    key('V', true);
    key('V', true);
    EXPECT_EQ(text(), u"abcabc");
    key('Z', true);
    EXPECT_EQ(text(), u"abc");
    key('Y', true); // redo is not the plain edit's
    EXPECT_EQ(text(), u"abc");
    // The edit handles its accelerators itself. None of these keys, Ctrl+Y included, reaches the
    // parent as a command.
    EXPECT_TRUE(parent.commands.empty());
    key('A', true);
    key(VK_DELETE);
    EXPECT_EQ(text(), u"");
}

TEST_F(CSMFCEditCtrlTest, AReplacementThatCannotBeUndoneLeavesNothingToUndo)
{
    editor.setText(u"abc");
    editor.setSel(3, 3);
    editor.replaceSel(u"d", TRUE);
    // FALSE does more than keep the e from being undone: it also drops the undo record of the d,
    // so Ctrl+Z changes nothing.
    editor.replaceSel(u"e", FALSE);
    key('Z', true);
    EXPECT_EQ(text(), u"abcde");
}

TEST_F(CSMFCEditCtrlTest, FindAndReplaceAreNotSupported)
{
    editor.setText(u"one two one");
    EXPECT_EQ(editor.findNext(CString(u"one"), 0, 0), 0);
    EXPECT_EQ(editor.markAll(CString(u"one"), 0), 0);
    EXPECT_FALSE(editor.replace(CString(u"one"), CString(u"1"), 0, 0));
    EXPECT_EQ(editor.replaceAll(CString(u"one"), CString(u"1"), 0), 0);
    EXPECT_EQ(text(), u"one two one");
}

TEST_F(CSMFCEditCtrlTest, TheContextMenuHoldsCutCopyAndPasteOnly)
{
    editor.setText(u"abc");
    contextMenuFromKeyboard();
    ASSERT_EQ(parent.menus.size(), 1u);
    EXPECT_EQ(parent.menuEdits[0], editor.getWnd());
    // Refers into the vector and is used only until the next menu is announced, because adding to
    // the vector may move its elements.
    const std::vector<PlainEditTestParent::MenuItem>& empty = parent.menus[0];
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[0].id, ID_EDIT_CUT);
    EXPECT_EQ(empty[1].id, ID_EDIT_COPY);
    EXPECT_EQ(empty[2].id, ID_EDIT_PASTE);
    // Nothing selected, nothing to paste.
    EXPECT_TRUE(empty[0].grayed && empty[1].grayed && empty[2].grayed);

    editor.setSel(0, 2);
    putOnClipboard(u"x");
    contextMenuFromKeyboard();
    ASSERT_EQ(parent.menus.size(), 2u);
    for (const PlainEditTestParent::MenuItem& item : parent.menus[1])
        EXPECT_FALSE(item.grayed) << item.id;
}

TEST_F(CSMFCEditCtrlTest, ACommandChosenFromTheContextMenuGoesToTheParent)
{
    editor.setText(u"abc");
    editor.setSel(0, 3);
    // All three keys wait in the driver before the menu opens. The first Down reaches Cut, the
    // second Copy, and Return chooses it.
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    driver.key(VK_RETURN); // Copy
    contextMenuFromKeyboard();
    EXPECT_EQ(parent.commands, std::vector<UINT>{ID_EDIT_COPY});
}

TEST_F(CSMFCEditCtrlTest, CutAndCopyNeedASelectionAndPasteText)
{
    struct Case {
        bool select;
        bool clipboard;
        UINT id;
        BOOL enabled;
    };
    const Case cases[] = {{false, false, ID_EDIT_CUT, FALSE}, {true, false, ID_EDIT_CUT, TRUE},
                          {true, false, ID_EDIT_COPY, TRUE},  {false, false, ID_EDIT_COPY, FALSE},
                          {false, false, ID_EDIT_PASTE, FALSE}, {false, true, ID_EDIT_PASTE, TRUE}};
    editor.setText(u"abc");
    for (const Case& c : cases) {
        editor.setSel(0, c.select ? 2 : 0);
        // Each case starts with an empty clipboard, so text put there by one case cannot enable
        // Paste in another.
        EmptyClipboard();
        if (c.clipboard)
            putOnClipboard(u"x");
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, c.id, u"item");
        CCmdUI cmdUI;
        cmdUI.m_nID = c.id;
        cmdUI.m_pMenu = menu;
        // TRUE means the edit knows the command, whether it enables or grays it. The outcome is
        // read from the menu item, and for redo below the answer is FALSE.
        EXPECT_TRUE(static_cast<CSMFCEditCtrl*>(editor.getWnd())->OnUpdateCmdUI(&cmdUI));
        EXPECT_EQ((GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED) == 0, c.enabled != FALSE) << c.id;
        DestroyMenu(menu);
    }
    CCmdUI redo;
    redo.m_nID = ID_EDIT_REDO;
    EXPECT_FALSE(static_cast<CSMFCEditCtrl*>(editor.getWnd())->OnUpdateCmdUI(&redo));
}

TEST_F(CSMFCEditCtrlTest, NoEditIsMadeWithoutItsAcceleratorTable)
{
    // Switches to a module image registered without resources, so the accelerator table cannot be
    // found there. The fixture's own editor was created earlier and is not affected.
    AfxSetResourceHandle(RegisterModuleImage(u"/plain-edit-test-empty", nullptr));
    CSMFCEditCtrlInterface other;
    EXPECT_FALSE(other.create(WS_CHILD, RECT{0, 0, 10, 10}, &parent, 101));
    // The window object exists even after a failed create; only its handle is null. The parent
    // must not keep a child with the number 101 either.
    EXPECT_EQ(other.getWnd()->m_hWnd, nullptr);
    EXPECT_EQ(parent.GetDlgItem(101), nullptr);
    // The resource handle is shared state, so it is put back before the test ends.
    AfxSetResourceHandle(ModuleInstanceHandle());
}

} // namespace

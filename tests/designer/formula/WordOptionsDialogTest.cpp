// The completion popup: the selection moved by the keys the editor posts,
// its place kept on the screen, and a word picked and taken through the
// driver telling the editor once.
#include "designer/formula/WordOptionsDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/Activation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace formatdialogtest;

namespace {

TEST(WordOptionsDialog, KeysMoveTheSelectionWithinTheList)
{
    struct Case {
        int selected;
        int count;
        int key;
        int moved;
    };
    const Case cases[] = {
        {0, 5, VK_UP, 0}, {1, 5, VK_UP, 0}, {3, 5, VK_DOWN, 4}, {4, 5, VK_DOWN, 4},
        {12, 30, VK_PRIOR, 2}, {5, 30, VK_PRIOR, 0}, {5, 30, VK_NEXT, 15}, {25, 30, VK_NEXT, 29},
        {2, 5, VK_LEFT, 2}, {0, 0, VK_DOWN, -1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.selected) + " of " + std::to_string(each.count) + " key "
            + std::to_string(each.key));
        EXPECT_EQ(WordOptionsDialog::MoveSelection(each.selected, each.count, each.key), each.moved);
    }
}

TEST(WordOptionsDialog, ThePopupKeepsToTheScreen)
{
    struct Case {
        POINT asked;
        POINT placed;
    };
    const SIZE popup{200, 150};
    const SIZE screen{1920, 1080};
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{1710, 100}, {1710, 100}},
        {{1711, 100}, {1710, 100}},
        {{1800, 1000}, {1710, 910}},
        {{-30, -5}, {0, 0}},
    };
    for (const Case& each : cases) {
        const POINT placed = WordOptionsDialog::KeepOnScreen(each.asked, popup, screen);
        EXPECT_EQ(placed.x, each.placed.x);
        EXPECT_EQ(placed.y, each.placed.y);
    }
    // A popup larger than the screen starts at its corner.
    const POINT corner = WordOptionsDialog::KeepOnScreen(POINT{50, 50}, SIZE{3000, 2000}, screen);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
}

// The editor the popup reports to: counts the words taken.
class WordTestEditor : public CWnd {
public:
    int accepted = 0;
    int focused = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WordOptionsDialog::AcceptWordMessage)
            ++accepted;
        else if (message == WM_SETFOCUS)
            ++focused;
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

// The popup as the driver's active window: the editor that keeps the focus
// in use is not there to hand the keys on.
class ActivePopup : public WordOptionsDialog {
public:
    using WordOptionsDialog::WordOptionsDialog;
    BOOL OnInitDialog() override
    {
        WordOptionsDialog::OnInitDialog();
        ::SetActiveWindow(m_hWnd);
        ::SetFocus(GetDlgItem(WordList));
        return FALSE;
    }
};

TEST(WordOptionsDialog, APickedWordIsTakenAndTheEditorTold)
{
    FormatDialogResources resources;
    WordTestEditor editor;
    ASSERT_TRUE(editor.SubclassWindow(
        CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr)));
    const std::vector<CString> words = {u"Round", u"RoundUp", u"Remainder"};
    struct Case {
        const char* steps;
        INT_PTR result;
        int selected;
        int accepted;
    };
    const Case cases[] = {
        {"pick 45470 RoundUp\nkey Enter\n", IDOK, 1, 1},
        {"pick 45470 Remainder\n", IDCANCEL, 2, 0},
        {"key Escape\n", IDCANCEL, 0, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.steps);
        editor.accepted = 0;
        editor.focused = 0;
        ActivePopup popup(POINT{40, 60}, words, &editor);
        EXPECT_EQ(RunFormatDialog(popup, each.steps), each.result);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        EXPECT_EQ(popup.getSelected(), each.selected);
        EXPECT_EQ(editor.accepted, each.accepted);
        // The list's focus went back to the editor at once.
        EXPECT_GE(editor.focused, 1);
    }
    editor.DestroyWindow();
    CWnd::DeleteTempMap();
}

} // namespace

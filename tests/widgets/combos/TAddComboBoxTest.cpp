// The list/add combo boxes in the list sample's template (value combo box
// 1202, its list 1203, Add 1204, Remove 1205, OK the default button),
// driven as a person would.
#include "widgets/combos/TAddComboBox.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answering FALSE leaves every message to the dialog manager's default handling. For WM_INITDIALOG
// it also keeps the manager from placing the focus itself.
INT_PTR addComboTestProcedure(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The combo class is a parameter, so one dialog serves each variant under test. The control
// objects are built with the dialog's address and their ids first; the constructor then makes the
// window and binds them to it.
template <typename Combo>
class AddComboTestDialog {
public:
    AddComboTestDialog()
    {
        HINSTANCE instance = ModuleInstanceHandle();
        HRSRC found = FindResourceW(instance, u"ListSampleDialog", RT_DIALOG);
        if (!found)
            return;
        HWND made = CreateDialogIndirectParamW(instance, LockResource(LoadResource(instance, found)),
                                               SizeofResource(instance, found), nullptr, addComboTestProcedure, 0);
        ShowWindow(made, SW_SHOW);
        // The controls hold only the CWnd's address, so it needs its handle before they attach.
        dialog.SubclassWindow(made);
        // attachToDialog stands left of the && so that one failure does not keep the later
        // controls from being tried.
        for (QuintorControl* control : std::vector<QuintorControl*>{&combo, &list, &add, &remove})
            attached = control->attachToDialog() && attached;
        combo.setListBox(&list);
        combo.setAddButton(&add);
        combo.setRemoveButton(&remove);
    }
    // The handle is null when the template was not found. Members outlive this body, so the
    // control objects still exist while their windows are destroyed.
    ~AddComboTestDialog()
    {
        HWND made = dialog.m_hWnd;
        if (made)
            DestroyWindow(made);
    }
    CWnd dialog;
    Combo combo{&dialog, 1202, 64};
    TLBCBListBox list{&dialog, 1203};
    TLBCBButton add{&dialog, 1204};
    TLBCBButton remove{&dialog, 1205};
    bool attached = true;
};

class TAddComboBoxTest : public ::testing::Test {
protected:
    // The former event source and renderer are kept for TearDown to put back; otherwise the global
    // settings would still point into a destroyed fixture.
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
    }
    void TearDown() override
    {
        SetEventSource(previous);
        SetWindowRenderer(previousRenderer);
    }
    // Runs until the queue is empty, so results can be checked right after it. IsDialogMessageW
    // turns Enter into a click on the default button and so must see a message before it is
    // dispatched; it gets the root window because msg.hwnd is usually a control.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX) && !IsDialogMessageW(GetAncestor(msg.hwnd, GA_ROOT), &msg))
                DispatchMessageW(&msg);
    }
    static std::vector<std::u16string> items(CListBox& list)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
};

TEST_F(TAddComboBoxTest, WhileTheExtendedComboBoxHasTheFocusAddIsTheDefaultButton)
{
    AddComboTestDialog<TExtAutoAddComboBox> built;
    ASSERT_TRUE(built.attached);
    // The reply carries the id in its low word and a flag in its high word, hence LOWORD.
    auto defaultId = [&] { return LOWORD(static_cast<DWORD>(SendMessageW(built.dialog.m_hWnd, DM_GETDEFID, 0, 0))); };
    ASSERT_EQ(defaultId(), IDOK);
    driver.click(1202);
    pump();
    EXPECT_EQ(defaultId(), 1204);
    EXPECT_TRUE(built.combo.m_hadDefault);
    driver.type(u"Gamma");
    driver.key(VK_RETURN);
    pump();
    EXPECT_EQ(items(built.list), std::vector<std::u16string>{u"Gamma"}) << "Enter clicked Add";
    driver.click(1200);
    pump();
    EXPECT_EQ(defaultId(), IDOK) << "the earlier default back";
}

TEST_F(TAddComboBoxTest, AnItemChosenFromTheDroppedListIsAddedAtOnceAndTheTextEmptied)
{
    AddComboTestDialog<TAutoAddComboBox> built;
    ASSERT_TRUE(built.attached);
    // The order matters: the list keeps it, so South is the second row. Sorted, that row would be
    // North.
    for (LPCWSTR item : {u"North", u"South", u"East"})
        built.combo.AddString(item);
    built.combo.SendMessage(CB_SHOWDROPDOWN, TRUE);
    pump();
    // The dropped list holds the mouse: a click on its second row chooses it.
    RECT combo{};
    GetWindowRect(built.combo.m_hWnd, &combo);
    // Row one covers the first line height below the box and row two the next, so one and a half
    // line heights hit the middle of row two.
    POINT onSouth{combo.left + 10, combo.bottom + ControlLineHeight + ControlLineHeight / 2};
    ScreenToClient(built.dialog.m_hWnd, &onSouth);
    driver.clickAt(onSouth);
    pump();
    EXPECT_EQ(items(built.list), std::vector<std::u16string>{u"South"});
    EXPECT_FALSE(built.combo.SendMessage(CB_GETDROPPEDSTATE));
    EXPECT_EQ(built.combo.GetCurSel(), -1);
    EXPECT_EQ(GetWindowTextLengthW(built.combo.m_hWnd), 0) << "emptied at the next turn of the loop";
}

TEST_F(TAddComboBoxTest, TheDeleteKeyAndADoubleClickRemoveWhenTheirFlagsSaySo)
{
    AddComboTestDialog<TAddComboBox> built;
    ASSERT_TRUE(built.attached);
    for (LPCWSTR text : {u"one", u"two", u"three"})
        built.combo.addText(text);
    built.list.SetCurSel(0);
    built.list.SetFocus();
    driver.key(VK_DELETE);
    pump();
    EXPECT_EQ(items(built.list).size(), 3u) << "without the flag Delete does nothing";
    built.combo.setAddOptions(TAddRemoveOnDeleteKey);
    driver.key(VK_DELETE);
    pump();
    // addText puts each text at the top, so the list stood three, two, one, and Delete on row 0
    // took "three".
    EXPECT_EQ(items(built.list), (std::vector<std::u16string>{u"two", u"one"}));
    EXPECT_EQ(built.list.GetCurSel(), 0);
    EXPECT_TRUE(built.remove.IsWindowEnabled());
    // Removing the only item leaves no selection and disables Remove.
    built.combo.setAddOptions(0);
    // Row 1 is "one", which leaves "two" as the only item.
    built.list.DeleteString(1);
    built.list.SetCurSel(0);
    built.combo.removeSelected(0);
    EXPECT_EQ(built.list.GetCount(), 0);
    EXPECT_EQ(built.list.GetCurSel(), -1);
    EXPECT_FALSE(built.remove.IsWindowEnabled());
}

TEST_F(TAddComboBoxTest, FillingFromTheStringTableStopsAtTheFirstMissingString)
{
    AddComboTestDialog<TAddComboBox> built;
    ASSERT_TRUE(built.attached);
    EXPECT_TRUE(fillComboFromStringTable(&built.dialog, 1202, 32110, 4));
    EXPECT_EQ(built.combo.GetCount(), 4);
    // Strings 32112 and 32113 load and 32114 does not, so the call fails with two items in the
    // box. That the count is 2 and not 6 shows that the four from the first call were cleared
    // before filling.
    EXPECT_FALSE(fillComboFromStringTable(&built.dialog, 1202, 32112, 4)) << "32114 is no string";
    EXPECT_EQ(built.combo.GetCount(), 2) << "the strings before it stay";
    EXPECT_FALSE(fillComboFromStringTable(&built.dialog, 999, 32110, 1)) << "no such control";
}

} // namespace

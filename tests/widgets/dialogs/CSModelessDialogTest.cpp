/*
 * Opens CSModelessDialog objects over a real owner window and checks what the owner is told, when
 * an object deletes itself, and how showing and disabling work. The owner's window procedure and
 * the dialog's destructor write to file-level records, because an auto-deleting dialog is gone
 * once it closes. SetUp empties those records before each test, and a test that loops over cases
 * empties them again where it counts per case.
 */
#include "widgets/dialogs/CSModelessDialog.h"

#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/WindowState.h"
#include "tests/widgets/dialogs/DialogBaseFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace dialogbasetest;

namespace {

// Kept at file level because a plain window procedure has no test object to write to. Each entry
// is the wParam and lParam of one closing notice, in order of arrival.
std::vector<std::pair<WPARAM, LPARAM>> csModelessDialogNotices;

LRESULT csModelessDialogOwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MODELESS_CLOSED)
        csModelessDialogNotices.emplace_back(wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Has to outlive the dialogs it counts. Dialogs on the stack count too, but only at the end of
// their scope, so a check made before that sees only self-deletion.
int csModelessDialogDeletions = 0;

// A modeless dialog of the Help template whose name may have at most three characters.
class CSModelessDialogTestDialog : public CSModelessDialog {
public:
    CSModelessDialogTestDialog(UINT id, CWnd* owner, BOOL showHide, BOOL autoDelete, BOOL modalToParent)
        : CSModelessDialog(id, owner, showHide, autoDelete, modalToParent)
    {
    }
    ~CSModelessDialogTestDialog() override { ++csModelessDialogDeletions; }
    CString m_name;

protected:
    // The length check directly follows the transfer of the same edit, so a refusal refers to that
    // control. "Ann" passes; "Long", with four characters, does not.
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Text(exchange, NameEditId, m_name);
        DDV_MaxChars(exchange, m_name, 3);
    }
};

class CSModelessDialogTest : public DialogBaseFixture {
protected:
    // The window class is registered once for the suite; the owner window is made anew for each
    // test.
    static void SetUpTestSuite()
    {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = csModelessDialogOwnerProcedure;
        windowClass.lpszClassName = u"CSModelessDialogTestOwner";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }
    static void TearDownTestSuite() { UnregisterClassW(u"CSModelessDialogTestOwner", nullptr); }
    void SetUp() override
    {
        DialogBaseFixture::SetUp();
        csModelessDialogNotices.clear();
        csModelessDialogDeletions = 0;
        owner.SubclassWindow(CreateWindowExW(0, u"CSModelessDialogTestOwner", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0,
                                             300, 200, nullptr, nullptr, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Goes before the base's TearDown, the reverse of SetUp, while the fixture's state is
        // still in place.
        owner.DestroyWindow();
        DialogBaseFixture::TearDown();
    }
    // A frame rather than a plain window, so that GetTopLevelFrame finds it from a child.
    CFrameWnd owner;
};

} // namespace

// Several of these routes pass through more than one handler before the window is destroyed, so
// the exact list of notices is compared: a second notice fails as surely as a missing one.
TEST_F(CSModelessDialogTest, TheOwnerIsToldOnceHoweverTheDialogCloses)
{
    struct Case {
        const char* how;
        void (*close)(CSModelessDialog& dialog);
    };
    const Case cases[] = {
        {"close box", [](CSModelessDialog& dialog) { dialog.SendMessage(WM_CLOSE); }},
        {"close command", [](CSModelessDialog& dialog) { dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
        {"OK", [](CSModelessDialog& dialog) { SendMessageW(dialog.GetDlgItem(IDOK), BM_CLICK, 0, 0); }},
        {"Cancel", [](CSModelessDialog& dialog) { SendMessageW(dialog.GetDlgItem(IDCANCEL), BM_CLICK, 0, 0); }},
        {"destroyed", [](CSModelessDialog& dialog) { dialog.DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        csModelessDialogNotices.clear();
        csModelessDialogDeletions = 0;
        // On the heap because auto-delete is on; the object frees itself when its window goes.
        auto* dialog = new CSModelessDialogTestDialog(HelpDialogId, &owner, FALSE, TRUE, FALSE);
        ASSERT_TRUE(dialog->create());
        // Copied now, since the dialog pointer must not be used after the close below.
        HWND window = dialog->m_hWnd;
        EXPECT_EQ(dialog->GetOwner(), &owner);
        c.close(*dialog);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(csModelessDialogDeletions, 1) << "it deleted itself";
        // The template id and no pointer: the object is gone by the time the owner could use one.
        EXPECT_EQ(csModelessDialogNotices, (std::vector<std::pair<WPARAM, LPARAM>>{{HelpDialogId, 0}}));
    }
}

TEST_F(CSModelessDialogTest, OkWithRefusedDataLeavesTheDialogOpen)
{
    // Auto-delete is off, so the object can live on the stack and its members can be read after
    // the window has closed.
    CSModelessDialogTestDialog dialog(HelpDialogId, &owner, FALSE, FALSE, FALSE);
    ASSERT_TRUE(dialog.create());
    HWND made = dialog.m_hWnd;
    EXPECT_FALSE(dialog.create()) << "open already";
    EXPECT_EQ(dialog.m_hWnd, made);
    SetDlgItemTextW(dialog.m_hWnd, NameEditId, u"Long");
    SendMessageW(dialog.GetDlgItem(IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindow(dialog.m_hWnd)) << "the data was refused";
    // One message box was shown for the refusal, and the headless sink recorded it.
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_TRUE(csModelessDialogNotices.empty());

    SetDlgItemTextW(dialog.m_hWnd, NameEditId, u"Ann");
    SendMessageW(dialog.GetDlgItem(IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_name, CString(u"Ann"));
    EXPECT_EQ(csModelessDialogNotices.size(), 1u);
    EXPECT_EQ(csModelessDialogDeletions, 0) << "not an auto-deleting dialog";
}

// The flag alone is not enough: a dialog that is modal to its parent ignores the message even with
// showHide set.
TEST_F(CSModelessDialogTest, ShowAndHideByMessageOnlyWithTheFlag)
{
    struct Case {
        BOOL showHide;
        BOOL modalToParent;
        bool obeys;
    };
    const Case cases[] = {{TRUE, FALSE, true}, {FALSE, FALSE, false}, {TRUE, TRUE, false}};
    for (const Case& c : cases) {
        // Gives each case its own number: 2, 0 and 3.
        SCOPED_TRACE(c.showHide * 2 + c.modalToParent);
        CSModelessDialogTestDialog dialog(PlainDialogId, &owner, c.showHide, FALSE, c.modalToParent);
        ASSERT_TRUE(dialog.create());
        EXPECT_FALSE(dialog.IsWindowVisible()) << "the template is not shown at once";
        EXPECT_EQ(dialog.SendMessage(WM_MODELESS_SHOW, 1), 0);
        EXPECT_EQ(dialog.IsWindowVisible() != FALSE, c.obeys);
        dialog.SendMessage(WM_MODELESS_SHOW, 0);
        EXPECT_FALSE(dialog.IsWindowVisible());
        dialog.DestroyWindow();
    }
}

// The dialog's owner here is a child window, yet the frame above it is what gets disabled,
// together with the popup the frame owns. The dialog has to stay enabled itself, or nothing could
// end the state.
TEST_F(CSModelessDialogTest, AModalToParentDialogHoldsTheFrameDisabledWhileItExists)
{
    HWND tool = CreateWindowExW(0, u"CSModelessDialogTestOwner", u"Tool", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                owner.m_hWnd, nullptr, nullptr, nullptr);
    CWnd child;
    child.SubclassWindow(CreateWindowExW(0, u"CSModelessDialogTestOwner", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                         owner.m_hWnd, nullptr, nullptr, nullptr));
    EXPECT_EQ(child.GetTopLevelFrame(), &owner);

    auto* dialog = new CSModelessDialogTestDialog(PlainDialogId, &child, FALSE, TRUE, TRUE);
    ASSERT_TRUE(dialog->create());
    EXPECT_FALSE(owner.IsWindowEnabled());
    EXPECT_FALSE(IsWindowEnabled(tool)) << "the frame's own windows too";
    EXPECT_TRUE(IsWindowEnabled(dialog->m_hWnd));
    dialog->SendMessage(WM_CLOSE);
    EXPECT_EQ(csModelessDialogDeletions, 1);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(IsWindowEnabled(tool));

    // Creation fails: the frame is enabled again and the object stays.
    CSModelessDialogTestDialog failing(MissingDialogId, &child, FALSE, TRUE, TRUE);
    // An auto-deleting dialog may stand on the stack here only because no window is made, so it
    // never deletes itself.
    EXPECT_FALSE(failing.create());
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(owner.InModalState());
    // The records were not cleared after the first dialog, so the single entry is that dialog's.
    EXPECT_TRUE(csModelessDialogNotices.size() == 1u) << "only the dialog that was made told its owner";
    // The child and the tool window go before TearDown destroys the frame they hang on.
    child.DestroyWindow();
    DestroyWindow(tool);
}

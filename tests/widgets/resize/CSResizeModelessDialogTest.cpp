/*
 * Checks the life of a modeless resizable dialog together with its owner: creation, showing and
 * hiding by message, saving on close, the notice to the owner and deletion of the object. The
 * owner reads the registry at the moment the notice arrives, and a derived dialog counts its
 * destructor calls, so the order and the ownership can be seen from outside. As with the modal
 * kind, the posted messages have to be handled after create() before the dialog is where it
 * belongs.
 */
#include "widgets/resize/CSResizeModelessDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr UINT csResizeModelessTemplate = 4190;
// The last part is the section the dialog uses when it is given none; the entry read below it is
// the caption of the template.
const std::u16string csResizeModelessKey = u"Software\\Lumora Tests\\ModelessTests\\ResizableDialogs";

std::optional<std::u16string> csResizeModelessSaved()
{
    return registrytest::text(HKEY_CURRENT_USER, csResizeModelessKey, u"Resizable Sample");
}

// The owner, which reads the profile when it is told the dialog closed.
class CSResizeModelessOwner : public CFrameWnd {
public:
    int m_notices = 0;
    UINT m_templateId = 0;
    // What the registry held during the notice. Reading it afterwards could not tell a save before
    // the notice from one after it.
    std::optional<std::u16string> m_savedAtNotice;

protected:
    // The notice is answered here and goes no further; wParam carries the template id of the
    // dialog that closed. All other messages take the normal route through the frame.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_MODELESS_CLOSED)
            return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
        ++m_notices;
        m_templateId = static_cast<UINT>(wParam);
        m_savedAtNotice = csResizeModelessSaved();
        *result = 0;
        return TRUE;
    }
};

// Counts its deletions, for the auto-delete flag.
class CSResizeModelessCounted : public CSResizeModelessDialog {
public:
    CSResizeModelessCounted(CWnd* owner, BOOL showHide, BOOL autoDelete, BOOL modalToParent, int& deletions)
        : CSResizeModelessDialog(csResizeModelessTemplate, owner, showHide, autoDelete, modalToParent)
        , m_deletions(deletions)
    {
    }
    ~CSResizeModelessCounted() override { ++m_deletions; }
    // A reference to a counter owned by the test, which therefore has to outlive the dialog: the
    // destructor writes to it when the dialog itself is already going away.
    int& m_deletions;
};

class CSResizeModelessDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(nullptr);
        app.SetRegistryKey(u"Lumora Tests");
        // A plain static window is enough as a frame: subclassing it routes its messages through
        // the owner object, where the notice is caught.
        HWND window = CreateWindowExW(0, u"Static", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(owner.SubclassWindow(window));
    }
    void TearDown() override
    {
        // The owner's window is destroyed while the resource handle and event source of the test
        // are still in force.
        owner.DestroyWindow();
        SetEventSource(previousSource);
        AfxSetResourceHandle(previousResources);
    }
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            DispatchMessageW(&msg);
    }

    ScratchRegistry registry;
    CWinApp app{u"ModelessTests"};
    CSResizeModelessOwner owner;
    HINSTANCE previousResources = nullptr;
    EventSource* previousSource = nullptr;
};

TEST_F(CSResizeModelessDialogTest, TheRectangleIsSavedUnderTheCaptionBeforeTheOwnerIsTold)
{
    int deletions = 0;
    // Auto-delete is on, so the object has to come from new and the test must not delete it.
    auto* dialog = new CSResizeModelessCounted(&owner, FALSE, TRUE, FALSE, deletions);
    ASSERT_TRUE(dialog->create());
    pump();
    EXPECT_TRUE(IsWindowVisible(dialog->m_hWnd));
    EXPECT_EQ(dialog->getProfileSection(), CString(u"ResizableDialogs"));
    EXPECT_EQ(dialog->getProfileEntry(), CString(u"Resizable Sample"));
    ASSERT_NE(::GetDlgItem(dialog->m_hWnd, static_cast<int>(CSResizeGripId)), nullptr);
    // Kept in a local because the window and the object are both gone when the expected text is
    // put together.
    RECT rect;
    ::GetWindowRect(dialog->m_hWnd, &rect);
    ::SetWindowPos(dialog->m_hWnd, nullptr, 20, 10, rect.right - rect.left + 30, rect.bottom - rect.top + 10,
                   SWP_NOZORDER);
    ::GetWindowRect(dialog->m_hWnd, &rect);
    // Cancel destroys the window; the object deletes itself after its last message.
    SendMessageW(dialog->m_hWnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    // SendMessageW returns after the message has been handled, so the window is destroyed and the
    // object deleted by now; the dialog pointer must not be used from here on.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(owner.m_notices, 1);
    EXPECT_EQ(owner.m_templateId, csResizeModelessTemplate);
    const std::string text = std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
        std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    // The text is compared with what the owner saw during the notice, which shows that the
    // rectangle was written first.
    EXPECT_EQ(owner.m_savedAtNotice, std::u16string(text.begin(), text.end()));

    // The next one opens where the last was left.
    CSResizeModelessCounted again(&owner, FALSE, FALSE, FALSE, deletions);
    ASSERT_TRUE(again.create());
    pump();
    RECT reopened;
    ::GetWindowRect(again.m_hWnd, &reopened);
    EXPECT_EQ(reopened, rect);
    again.DestroyWindow();
    // Auto-delete is off for the second dialog: destroying its window leaves the object alone
    // until the end of the scope, so the count is still 1.
    EXPECT_EQ(deletions, 1);
}

TEST_F(CSResizeModelessDialogTest, ModalToParentHoldsTheFrameDisabledWhileTheDialogIsOpen)
{
    int deletions = 0;
    // Both flags are on, to show which one wins: the request to hide below has no effect while the
    // dialog is modal to its parent.
    CSResizeModelessCounted dialog(&owner, TRUE, FALSE, TRUE, deletions);
    ASSERT_TRUE(dialog.create());
    pump();
    EXPECT_FALSE(owner.IsWindowEnabled());
    // Show and hide by message is off with modal-to-parent.
    SendMessageW(dialog.m_hWnd, WM_MODELESS_SHOW, FALSE, 0);
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    dialog.DestroyWindow();
    // Closing the dialog has to give the frame back, or the owner would stay unusable.
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(csResizeModelessSaved(), std::nullopt); // closed where it was made

    CSResizeModelessCounted obeying(&owner, TRUE, FALSE, FALSE, deletions);
    ASSERT_TRUE(obeying.create());
    HWND first = obeying.m_hWnd;
    // A second create() on an object that has a window is refused, and the first window stays
    // attached.
    EXPECT_FALSE(obeying.create()); // one window an object
    EXPECT_EQ(obeying.m_hWnd, first);
    pump();
    // Without modal-to-parent the same message is obeyed; wParam says whether to show or to hide.
    SendMessageW(obeying.m_hWnd, WM_MODELESS_SHOW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(obeying.m_hWnd));
    SendMessageW(obeying.m_hWnd, WM_MODELESS_SHOW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(obeying.m_hWnd));
}

TEST_F(CSResizeModelessDialogTest, AFailedCreationLeavesTheFrameEnabled)
{
    // Template 1 does not exist; the object, on the stack, must not delete itself.
    CSResizeModelessDialog dialog(1, &owner, FALSE, TRUE, TRUE);
    // Auto-delete and modal-to-parent are both on, so a failure has two effects to avoid: a frame
    // left disabled and a delete of an object that did not come from new.
    EXPECT_FALSE(dialog.create());
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

} // namespace

/*
 * Runs modal dialogs from scripted input and checks their result, the values exchanged with their
 * members, the messages shown and the routing of control notifications. runOn turns a text script
 * into an event source, installs it for one DoModal call and restores the previous source. The
 * sample dialog moves its values in DoDataExchange and counts its initialisations and idle calls.
 * The last test uses bare windows instead and shows which object sees a click first.
 */
#include "platform/mfc/windows/CDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The sample dialog with a name of at most five characters and a choice of two.
class CDialogTestSample : public CDialog {
public:
    CDialogTestSample() : CDialog(u"SampleDialog") {}
    CString m_name = CString(u"Zed");
    int m_choice = 0;
    int m_inits = 0;
    int m_idleCalls = 0;

    BOOL OnInitDialog() override
    {
        ++m_inits;
        // The base call fills the controls from the members, so values set before DoModal appear
        // in the dialog.
        return CDialog::OnInitDialog();
    }
    BOOL OnKickIdle(LONG) override
    {
        ++m_idleCalls;
        // FALSE says that no further idle work is waiting.
        return FALSE;
    }

protected:
    // Serves both directions: members to controls on opening, controls to members on OK. The
    // length check follows the text it belongs to, so a refused text has already been stored in
    // m_name.
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Text(exchange, 1000, m_name);
        DDV_MaxChars(exchange, m_name, 5);
        DDX_Radio(exchange, 1001, m_choice);
    }
};

class CDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        // The sink is shared between tests, and one of them expects to find exactly one message.
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override { AfxSetResourceHandle(previousResources); }
    static INT_PTR runOn(CDialog& dialog, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The driver is a local object, so the previous source must be put back before this
        // function returns.
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        return result;
    }
    HINSTANCE previousResources = nullptr;
};

TEST_F(CDialogTest, WithoutADriverDoModalCancelsAtOnce)
{
    CDialogTestSample dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The dialog is cancelled before OnInitDialog runs. A template that cannot be found gives -1
    // instead, so the two cases can be told apart.
    EXPECT_EQ(dialog.m_inits, 0);
    CDialog missing(u"NoSuchDialog");
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(CDialogTest, OkSavesTheControlsIntoTheMembersAndCancelLeavesThem)
{
    struct Case {
        const char* steps;
        INT_PTR expected;
        std::u16string name;
        int choice;
    };
    // In the first row End puts the caret behind "Zed", the typed s makes "Zeds" and Enter
    // confirms. In the second, Tab moves on to the radio buttons and Down picks index 1. The last
    // two leave without saving, so the text typed before Escape is dropped.
    const Case cases[] = {
        {"key End\ntype s\nkey Enter\n", IDOK, u"Zeds", 0},
        {"tab\nkey Down\nkey Enter\n", IDOK, u"Zed", 1},  // the second choice clicked by the arrow
        {"type Ann\nkey Escape\n", IDCANCEL, u"Zed", 0},
        {"close\n", IDCANCEL, u"Zed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        CDialogTestSample dialog;
        EXPECT_EQ(runOn(dialog, c.steps), c.expected);
        EXPECT_EQ(std::u16string(dialog.m_name.GetString()), c.name);
        EXPECT_EQ(dialog.m_choice, c.choice);
        EXPECT_EQ(dialog.m_inits, 1);
        EXPECT_GT(dialog.m_idleCalls, 0);
        EXPECT_EQ(dialog.m_hWnd, nullptr); // let go of with its window
    }
}

TEST_F(CDialogTest, ARefusedValueKeepsTheDialogOpenAndTellsWhy)
{
    CDialogTestSample dialog;
    // Six characters are refused; the dialog stays until the script runs out.
    EXPECT_EQ(runOn(dialog, "key End\ntype abc\nkey Enter\n"), IDCANCEL);
    EXPECT_EQ(std::u16string(dialog.m_name.GetString()), u"Zedabc"); // saved before the check refused it
    // One Enter gives one message; the cancel at the end of the script adds none.
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text, u"Enter no more than 5 characters.");
}

// The sample with its first choice disabled before its values are shown.
class CDialogTestFirstChoiceOff : public CDialogTestSample {
public:
    BOOL OnInitDialog() override
    {
        ::EnableWindow(::GetDlgItem(m_hWnd, 1001), FALSE);
        return CDialogTestSample::OnInitDialog();
    }
};

TEST_F(CDialogTest, RadioButtonsExchangeTheirIndexWhateverIsDisabled)
{
    // Both values are tried, since skipping the disabled button would shift the index of the
    // second choice or lose the first.
    for (int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        CDialogTestFirstChoiceOff dialog;
        dialog.m_choice = choice;
        EXPECT_EQ(runOn(dialog, "key Enter\n"), IDOK);
        EXPECT_EQ(dialog.m_choice, choice) << "the disabled first button still counts as the first";
    }
}

// A button object that handles the clicks it reports to its parent.
class CDialogTestButton : public CWnd {
public:
    int m_clicks = 0;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*) override
    {
        // The high word of wParam carries the notification code. Returning FALSE passes a message
        // on to the parent, while TRUE ends its handling here.
        if (message != WM_COMMAND || HIWORD(static_cast<DWORD>(wParam)) != BN_CLICKED)
            return FALSE;
        ++m_clicks;
        return TRUE;
    }
};

class CDialogTestFrame : public CWnd {
public:
    int m_commands = 0;

protected:
    // Claims every command whatever its arguments, so the count shows how many notifications got
    // past the controls.
    BOOL OnCmdMsg(UINT, int) override
    {
        ++m_commands;
        return TRUE;
    }
};

TEST_F(CDialogTest, AControlsObjectGetsItsNotificationsBeforeTheParent)
{
    // Plain windows stand in for a dialog. For the child windows the menu argument carries the
    // control id, 5 and 6.
    HWND frameWindow = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                       nullptr);
    HWND reflected = CreateWindowExW(0, u"Button", u"A", WS_CHILD, 0, 0, 10, 10, frameWindow,
                                     reinterpret_cast<HMENU>(5), nullptr, nullptr);
    HWND plain = CreateWindowExW(0, u"Button", u"B", WS_CHILD, 0, 0, 10, 10, frameWindow,
                                 reinterpret_cast<HMENU>(6), nullptr, nullptr);
    CDialogTestFrame frame;
    CDialogTestButton button;
    ASSERT_TRUE(frame.SubclassWindow(frameWindow));
    // Finds the child by its id and attaches the object to it; the button with id 6 stays without
    // an object.
    ASSERT_TRUE(button.SubclassDlgItem(5, &frame));
    EXPECT_FALSE(button.SubclassWindow(plain)); // one window an object
    EXPECT_EQ(CWnd::FromHandlePermanent(reflected), &button);
    SendMessageW(reflected, BM_CLICK, 0, 0);
    SendMessageW(plain, BM_CLICK, 0, 0);
    // Each button is clicked once. Had the first click also gone on to the parent, the frame would
    // count 2.
    EXPECT_EQ(button.m_clicks, 1);
    EXPECT_EQ(frame.m_commands, 1);
    EXPECT_EQ(button.GetParent(), &frame);
    // Destroying the parent destroys its children too, and each attached object must then drop its
    // handle and its place in the map.
    ASSERT_TRUE(DestroyWindow(frameWindow));
    EXPECT_EQ(button.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(reflected), nullptr);
}

} // namespace

// The query choice dialog as a person meets it: a disabled path box at the
// start, a query file typed with its extension in capitals, a path that is
// not there, and Esc; and its rules without the window.
#include "designer/database/chooseQueryDialog.h"

#include "database/queryfiles/QueryFileDialogs.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace formatdialogtest;

// What the dialog showed when it opened and when it closed.
class ChooseQueryTestWindow : public chooseQueryDialog {
public:
    using chooseQueryDialog::chooseQueryDialog;
    // Samples the controls after the base class has set them up, so the fields hold the state the
    // dialog opens with.
    BOOL OnInitDialog() override
    {
        const BOOL result = chooseQueryDialog::OnInitDialog();
        pathEnabledAtStart = ::IsWindowEnabled(::GetDlgItem(m_hWnd, PathEdit)) != FALSE;
        message = ControlText(::GetDlgItem(m_hWnd, MessageText));
        return result;
    }
    // Samples the state again after each command the base class has handled. The tests read these
    // fields once run() has returned and the controls can no longer be asked.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        const BOOL result = chooseQueryDialog::OnCmdMsg(id, code);
        // A command may close the dialog. Without a window there is nothing to read, so the values
        // from the command before it stand.
        if (m_hWnd) {
            okEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK)) != FALSE;
            message = ControlText(::GetDlgItem(m_hWnd, MessageText));
        }
        return result;
    }
    // Starts as the opposite of what the first test expects, so that test fails if OnInitDialog
    // never ran.
    bool pathEnabledAtStart = true;
    bool okEnabled = false;
    std::u16string message;
};

class ChooseQueryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_query = m_folder.path().string() + "/Orders.QRY";
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before a dialog looks for it.
        std::ofstream(m_query) << "query";
    }
    // Plays the scripted steps into the dialog and returns its status; path and useCached carry
    // the dialog's answer back to the test.
    uint32_t run(ChooseQueryTestWindow& dialog, const std::string& steps, CString& path, bool& useCached)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The driver is a local object, so the previous source has to be put back before this
        // function returns.
        EventSource* previous = SetEventSource(&driver);
        const uint32_t status = dialog.run(path, useCached);
        SetEventSource(previous);
        return status;
    }

    FormatDialogResources m_resources;
    TemporaryFolder m_folder;
    std::string m_query;
};

TEST_F(ChooseQueryDialogTest, AQueryFileWithACapitalExtensionIsChosenOnceThePathBoxIsEditable)
{
    // The flag starts cleared, yet the path box still opens disabled. Two clicks on 1066 take the
    // flag from false to true and back to false, which leaves the box editable.
    ChooseQueryTestWindow dialog(nullptr, u"C:\\old\\orders.qry", false);
    CString path;
    // Starts true, so the false expected below must have been written by the dialog.
    bool useCached = true;
    // The box ticked and cleared again makes the path editable.
    const std::string steps = "click 1066\nclick 1066\nclick 1064\ntype " + m_query + "\nclick 1\n";
    EXPECT_EQ(run(dialog, steps, path, useCached), Status::Ok);
    EXPECT_FALSE(dialog.pathEnabledAtStart);
    EXPECT_TRUE(dialog.okEnabled);
    EXPECT_EQ(path.ToUtf8(), m_query);
    EXPECT_FALSE(useCached);
}

TEST_F(ChooseQueryDialogTest, AMissingPathKeepsTheDialogOpenAndEscapeCancels)
{
    ChooseQueryTestWindow dialog(nullptr, u"orders.qry", false);
    // Starts with text, so the empty path expected below shows that a cancelled dialog clears it.
    CString path(u"kept?");
    bool useCached = true;
    const std::string missing = m_folder.path().string() + "/none.qry";
    EXPECT_EQ(run(dialog, "click 1066\nclick 1066\nclick 1064\ntype " + missing + "\nclick 1\nkey Escape\n", path,
                  useCached),
        Status::UserCancelled);
    EXPECT_FALSE(dialog.okEnabled) << "no file there: OK stays disabled";
    // The message still names the file given to the constructor, not the path typed later.
    EXPECT_EQ(dialog.message, u"Can't find Queryorders.qry");
    EXPECT_TRUE(path.IsEmpty()) << "Esc never confirms a path";
}

TEST_F(ChooseQueryDialogTest, TheRulesWithoutTheWindow)
{
    // The lambda captures this string by reference, so it must outlive the model. It stands in for
    // the disk: this one path exists and no other does.
    const std::string existing = m_query;
    ChooseQueryModel model(u"old.qry", true, [&](const CString& path) { return path.ToUtf8() == existing; });
    EXPECT_EQ(model.getMessage().ToUtf8(), "Can't find Queryold.qry");
    EXPECT_TRUE(model.getPath().IsEmpty());
    EXPECT_FALSE(model.isPathEnabled());
    EXPECT_TRUE(model.isOkEnabled()) << "the cached query";
    // An existing query file clears the use-cached-query flag.
    model.setPath(CString::FromUtf8(existing));
    EXPECT_FALSE(model.getUseCachedQuery());
    EXPECT_TRUE(model.isOkEnabled());
    // A file that is not there: the message repeats it and the path empties.
    model.setPath(u"gone.qry");
    // The earlier existing file cleared the flag, so no cached query keeps OK enabled here.
    EXPECT_FALSE(model.isOkEnabled());
    EXPECT_FALSE(model.confirm());
    EXPECT_EQ(model.getMessage().ToUtf8(), "Can't find Querygone.qry");
    EXPECT_TRUE(model.getPath().IsEmpty());
    // Any other extension is no query file, existing or not.
    ChooseQueryModel other(u"x", false, [](const CString&) { return true; });
    // The lambda reports every path as existing, so the extension alone is what keeps OK disabled.
    other.setPath(u"orders.txt");
    EXPECT_FALSE(other.isOkEnabled());
    // Setting the flag enables OK without a valid path and disables the path box; the browsed file
    // below reverses both the flag and the box.
    other.toggleUseCachedQuery();
    EXPECT_TRUE(other.isOkEnabled());
    EXPECT_FALSE(other.isPathEnabled());
    other.browsed(u"picked.qry");
    EXPECT_TRUE(other.isPathEnabled());
    EXPECT_FALSE(other.getUseCachedQuery()) << "a browsed query file clears the flag";
}

TEST_F(ChooseQueryDialogTest, InstalledItAnswersTheDatabaseLayersQuestion)
{
    InstallChooseQueryDialog();
    InputDriver driver;
    std::istringstream script("key Escape\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    // Both results start as the opposite of what is expected, so the checks show that the
    // cancelled dialog wrote them.
    CString chosen(u"x");
    bool useSaved = false;
    GetQueryFileDialogs().chooseQueryFile(u"lost.qry", chosen, useSaved);
    SetEventSource(previous);
    // The installed dialogs are global, so they are removed again for the tests that follow.
    InstallQueryFileDialogs(nullptr);
    EXPECT_TRUE(chosen.IsEmpty());
    EXPECT_TRUE(useSaved) << "a cancelled choice keeps the saved query";
}

} // namespace

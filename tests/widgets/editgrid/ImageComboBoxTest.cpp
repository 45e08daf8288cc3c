// The image combo box as a cell's editor: arrows choose an item and Enter
// reports its index and text; Esc, or leaving without a choice, reports
// the initial text with -2; its items keep their values and images.
#include "widgets/editgrid/ImageComboBox.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/editgrid/TovrinGridCtrl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The CSS class dialog's template: its drop-down list (17181) is the editor.
constexpr UINT imageComboTestTemplate = 16626;
constexpr int imageComboTestId = 17181;

class ImageComboTestDialog : public CSDialog {
public:
    explicit ImageComboTestDialog(bool acceptTypedText = true)
        : CSDialog(imageComboTestTemplate, nullptr), m_accept(acceptTypedText)
    {
    }
    BOOL OnInitDialog() override
    {
        CSDialog::OnInitDialog();
        m_combo.SubclassDlgItem(imageComboTestId, this);
        m_combo.setAcceptTypedText(m_accept);
        EXPECT_EQ(m_combo.addItem(u"Number", 10, 0), 0);
        EXPECT_EQ(m_combo.addItem(u"String", 11, 1), 1);
        EXPECT_EQ(m_combo.addItem(u"Date", 9, -1), 2);
        m_combo.beginEdit(u"Number", 3, 1, false, 0);
        m_combo.SetFocus();
        return FALSE;
    }
    void OnOK() override { EndDialog(IDOK); }

    ImageComboBox m_combo;
    std::vector<std::string> m_ends;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_NOTIFY)
            return CSDialog::OnWndMsg(message, wParam, lParam, result);
        const auto* notification = reinterpret_cast<const GridNotification*>(lParam);
        if (notification->header.code == GridNotification::EndEdit)
            m_ends.push_back(std::to_string(notification->row) + "," + std::to_string(notification->column) + " "
                + std::to_string(notification->parameter) + " '" + notification->text.ToUtf8() + "'");
        *result = 0;
        return TRUE;
    }

private:
    bool m_accept;
};

class ImageComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }
    static INT_PTR run(ImageComboTestDialog& dialog, const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = dialog.DoModal();
        SetEventSource(previous);
        return result;
    }
    using Ends = std::vector<std::string>;

    HINSTANCE m_previous = nullptr;
};

TEST_F(ImageComboBoxTest, AnArrowAndEnterReportTheChosenItem)
{
    ImageComboTestDialog dialog;
    ASSERT_EQ(run(dialog, "key Down\nkey Enter\nclose\n"), IDCANCEL);
    EXPECT_EQ(dialog.m_ends, Ends({"3,1 1 'String'"}));
    EXPECT_EQ(dialog.m_combo.getItemValue(1), 11u);
    EXPECT_EQ(dialog.m_combo.getItem(2).imageIndex, -1);
}

TEST_F(ImageComboBoxTest, EscapeAndLeavingWithoutAChoiceReportTheInitialText)
{
    ImageComboTestDialog cancelled;
    ASSERT_EQ(run(cancelled, "key Down\nkey Escape\nclose\n"), IDCANCEL);
    EXPECT_EQ(cancelled.m_ends, Ends({"3,1 -2 'Number'"}));
    ImageComboTestDialog untouched;
    ASSERT_EQ(run(untouched, "tab\nclose\n"), IDCANCEL);
    EXPECT_EQ(untouched.m_ends, Ends({"3,1 -2 'Number'"})) << "the focus left with nothing chosen";
}

TEST_F(ImageComboBoxTest, ItemsOutOfRangeAnswerNothingAndResetEmptiesTheList)
{
    ImageComboBox combo;
    EXPECT_EQ(combo.addItem(u"a", 7, 2), 0);
    EXPECT_EQ(combo.getItemValue(5), 0u);
    EXPECT_EQ(combo.getItemValue(-1), 0u);
    combo.deleteItem(4);
    EXPECT_EQ(combo.getItemCount(), 1);
    combo.setItemMetrics(20, 2, 3);
    EXPECT_EQ(combo.getListBox().getTextOffset(), 25);
    combo.resetContent();
    EXPECT_EQ(combo.getItemCount(), 0);
    CString text;
    combo.beginEdit(u"initial", 0, 0, true, -1);
    EXPECT_EQ(combo.endResult(text), ImageComboBox::NothingChosen);
    EXPECT_EQ(text, CString(u"initial"));
}

} // namespace

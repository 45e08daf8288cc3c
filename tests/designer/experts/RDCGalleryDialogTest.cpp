// The report gallery as a person meets it: the radios, the offered
// experts, the preview and hint that follow the list, and the result OK
// gives; and its model's rules on their own.
#include "designer/experts/RDCGalleryDialog.h"

#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// The gallery as it was when OK ended it: the hint, the shown preview, the
// list's selection and whether it was enabled.
class GalleryTestDialog : public RDCGalleryDialog {
public:
    GalleryTestDialog() : RDCGalleryDialog(nullptr) {}
    // Copies the dialog's state into plain members before the base OnOK runs, so a test can still
    // check it after RunFormatDialog has returned.
    void OnOK() override
    {
        // The zero fill leaves the hint empty if the control gives no text. A hint longer than 255
        // characters would be cut here.
        char16_t text[256] = {};
        ::GetDlgItemTextW(m_hWnd, HintText, text, 256);
        hint = text;
        previewBitmap = getPreview().getBitmap();
        previewDisabled = getPreview().isDisabledLook();
        selection = static_cast<int>(::SendMessageW(GetDlgItem(ExpertList), LB_GETCURSEL, 0, 0));
        listEnabled = ::IsWindowEnabled(GetDlgItem(ExpertList)) != FALSE;
        RDCGalleryDialog::OnOK();
    }
    std::u16string hint;
    HBITMAP previewBitmap = nullptr;
    bool previewDisabled = true;
    // LB_GETCURSEL gives -1 when no row is selected, so the start value -2 tells an OnOK that
    // never ran from an empty selection.
    int selection = -2;
    bool listEnabled = false;
};

// Googletest makes a new fixture for each test, so the resources are set up afresh and outlive the
// dialogs the test body runs.
class GalleryDialogTest : public ::testing::Test {
protected:
    FormatDialogResources m_resources;
};

TEST_F(GalleryDialogTest, OkAtOnceChoosesTheStandardExpert)
{
    GalleryTestDialog dialog;
    ASSERT_EQ(RunFormatDialog(dialog, "key Enter\n"), IDOK);
    EXPECT_EQ(dialog.getResult(), 4);
    EXPECT_EQ(dialog.selection, 0);
    EXPECT_EQ(dialog.hint, u"Guides the creation of a typical report.");
    EXPECT_NE(dialog.previewBitmap, nullptr);
    EXPECT_FALSE(dialog.previewDisabled);
}

TEST_F(GalleryDialogTest, ThreeExpertsAreOfferedWithoutTheImportTool)
{
    GalleryTestDialog dialog;
    ASSERT_EQ(RunFormatDialog(dialog, "key Enter\n"), IDOK);
    EXPECT_EQ(dialog.getOfferedExpertNames(),
        (std::vector<CString>{CString(u"Standard"), CString(u"Cross-Tab"), CString(u"Mail Label")}));
    EXPECT_EQ(dialog.getModel()->getExpertCount(), 3);
}

TEST_F(GalleryDialogTest, TheListChoosesTheExpertAndItsHintAndPreview)
{
    // The list starts on row 0, so one Down reaches row 1 (result 6) and two reach row 2 (result
    // 7). In the last case the third Down has no row to go to, and Up then leads from row 2 to row
    // 1.
    struct Case {
        const char* steps;
        int16_t result;
        const char16_t* hint;
    } const cases[] = {
        {"key Down\nkey Enter\n", 6, u"Guides the creation of a report that contains a summarized grid."},
        {"key Down\nkey Down\nkey Enter\n", 7,
            u"Guides the creation of a report with multiple columns. Commonly used to create a sheet of address "
            u"labels."},
        {"key Down\nkey Down\nkey Down\nkey Up\nkey Enter\n", 6,
            u"Guides the creation of a report that contains a summarized grid."},
    };
    // The standard expert's preview is the baseline. This dialog stays in scope through the loop,
    // so its bitmap is compared while the dialog still exists.
    GalleryTestDialog first;
    ASSERT_EQ(RunFormatDialog(first, "key Enter\n"), IDOK);
    for (const Case& c : cases) {
        GalleryTestDialog dialog;
        ASSERT_EQ(RunFormatDialog(dialog, c.steps), IDOK) << c.steps;
        EXPECT_EQ(dialog.getResult(), c.result) << c.steps;
        EXPECT_EQ(dialog.hint, c.hint) << c.steps;
        EXPECT_NE(dialog.previewBitmap, nullptr) << c.steps;
        EXPECT_NE(dialog.previewBitmap, first.previewBitmap) << "another expert's preview: " << c.steps;
    }
}

TEST_F(GalleryDialogTest, ADoubleClickOnAnExpertActsAsOk)
{
    // The third row of the list, in the dialog's client coordinates.
    GalleryTestDialog dialog;
    // No Enter follows: the double-click itself has to select row 2 and end the dialog with IDOK.
    ASSERT_EQ(RunFormatDialog(dialog, "double-click 40,164\n"), IDOK);
    EXPECT_EQ(dialog.selection, 2);
    EXPECT_EQ(dialog.getResult(), 7);
}

TEST_F(GalleryDialogTest, TheOtherRadiosGiveBlankAndExistingReports)
{
    // The last case goes from one radio to the other while the list is already disabled; the radio
    // clicked last decides the result.
    struct Case {
        const char* steps;
        int16_t result;
        bool listEnabled;
    } const cases[] = {
        {"click 1010\nkey Enter\n", 2, false},
        {"click 17186\nkey Enter\n", 0, false},
        {"click 17186\nclick 1010\nkey Enter\n", 2, false},
    };
    for (const Case& c : cases) {
        GalleryTestDialog dialog;
        ASSERT_EQ(RunFormatDialog(dialog, c.steps), IDOK) << c.steps;
        EXPECT_EQ(dialog.getResult(), c.result) << c.steps;
        EXPECT_EQ(dialog.listEnabled, c.listEnabled) << c.steps;
        EXPECT_EQ(dialog.selection, -1) << "a disabled list shows no selection: " << c.steps;
        EXPECT_TRUE(dialog.previewDisabled) << c.steps;
    }
}

TEST_F(GalleryDialogTest, BackToTheWizardTakesTheFocusedExpertAgain)
{
    GalleryTestDialog dialog;
    // Down puts the selection on row 1, the second click disables the list, and the third brings
    // back both the list and row 1, hence result 6.
    ASSERT_EQ(RunFormatDialog(dialog, "key Down\nclick 1010\nclick 17682\nkey Enter\n"), IDOK);
    EXPECT_EQ(dialog.getResult(), 6) << "the cross-tab expert, not the blank report";
    EXPECT_TRUE(dialog.listEnabled);
    EXPECT_EQ(dialog.selection, 1);
    EXPECT_FALSE(dialog.previewDisabled);
}

TEST_F(GalleryDialogTest, AClickInTheEmptyPartOfTheListKeepsTheSelection)
{
    // The list's centre lies below its three items.
    GalleryTestDialog dialog;
    ASSERT_EQ(RunFormatDialog(dialog, "key Down\nkey Down\nclick 1021\nkey Enter\n"), IDOK);
    EXPECT_EQ(dialog.selection, 2);
    EXPECT_EQ(dialog.getResult(), 7);
}

TEST(ReportGalleryModel, TheRadiosAndTheListFollowTheirRules)
{
    // The numbers are the results of the experts by row: row 0 gives 4, row 1 gives 6, row 2 gives
    // 7.
    ReportGalleryModel model({4, 6, 7});
    EXPECT_TRUE(model.isWizardChosen());
    // Choosing the wizard does not yet give an expert's number. That comes from finish with a row,
    // as the last lines show.
    EXPECT_EQ(model.getResult(), 2);
    EXPECT_TRUE(model.selectExpert(0)) << "the first selection shows its expert";
    EXPECT_FALSE(model.selectExpert(0)) << "the same expert again changes nothing shown";
    // With three experts the valid rows are 0 to 2. Rows 3 and -1 are refused and the selection
    // stays at 0.
    EXPECT_FALSE(model.selectExpert(3));
    EXPECT_FALSE(model.selectExpert(-1));
    EXPECT_EQ(model.getSelectedExpert(), 0);
    EXPECT_FALSE(model.chooseWizard()) << "already chosen: the list stays as it is";
    // The choose methods return true when the list has to change between enabled and disabled, not
    // whenever the radio changes.
    EXPECT_TRUE(model.chooseBlankReport());
    EXPECT_FALSE(model.chooseExistingReport()) << "the list was disabled already";
    EXPECT_EQ(model.getResult(), 0);
    model.finish(2);
    EXPECT_EQ(model.getResult(), 0) << "without the wizard the focused expert does not count";
    EXPECT_TRUE(model.chooseWizard());
    // The wizard is chosen again, so finish(2) now counts and gives the third expert's number, 7.
    model.finish(2);
    EXPECT_EQ(model.getResult(), 7);
}

} // namespace

// The grid lines dialog clicked and picked through as a person would, then
// the lines it gives back and the state its controls were left in.
#include "designer/format/VGridLinesFormatDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <string>

namespace {

using namespace formatdialogtest;

// What the controls showed when OK was pressed.
struct GridLinesShown {
    // The defaults are what a dialog without a selection would give, with -1 for no list entry, so
    // a probe whose OnOK never ran is not mistaken for a filled one where a test expects a true
    // flag or an entry.
    int widthIndex = -1;
    bool widthEnabled = false;
    bool styleEnabled = false;
    bool drawChecked = false;
    bool grandTotalChecked = false;
    bool grandTotalEnabled = false;
};

// Reads the live controls at OK and then lets the base class finish, so the tests can check
// enabled and checked states after the dialog has gone.
class GridLinesProbeDialog : public VGridLinesFormatDialog {
public:
    using VGridLinesFormatDialog::VGridLinesFormatDialog;
    GridLinesShown shown;

protected:
    void OnOK() override
    {
        const auto checked = [this](int id) { return SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0) != 0; };
        const auto enabled = [this](int id) { return ::IsWindowEnabled(GetDlgItem(id)) != FALSE; };
        // CB_GETCURSEL gives the zero-based entry, or -1 when nothing is selected.
        shown.widthIndex = static_cast<int>(SendDlgItemMessageW(m_hWnd, WidthListId, CB_GETCURSEL, 0, 0));
        shown.widthEnabled = enabled(WidthListId);
        shown.styleEnabled = enabled(StyleListId);
        shown.drawChecked = checked(DrawId);
        shown.grandTotalChecked = checked(GrandTotalOnlyId);
        shown.grandTotalEnabled = enabled(GrandTotalOnlyId);
        VGridLinesFormatDialog::OnOK();
    }
};

// `options` is what the dialog starts from, and `edited` and `shownAfter` take what it gives back.
// They are kept apart so that a test can compare the two, and can open a second dialog on the same
// unedited options.
class VGridLinesFormatDialogTest : public ::testing::Test {
protected:
    // Runs the dialog on `options` and answers what OK gave back.
    INT_PTR run(GridLinesProbeDialog& dialog, const std::string& steps)
    {
        // The values are applied on OK alone; after any other result `edited` and `shownAfter`
        // keep what they held.
        const INT_PTR result = RunFormatDialog(dialog, steps);
        if (result == IDOK)
            dialog.values().applyTo(edited, shownAfter);
        return result;
    }

    FormatDialogResources resources;
    RDGridObjectFormattingOptions options;
    RDGridObjectFormattingOptions edited;
    uint16_t shownAfter = 0;
};

TEST_F(VGridLinesFormatDialogTest, OnePointStoresFortyAndAStoredTwoHundredShowsThreeAndAHalf)
{
    // The second argument tells whether the grid lines are shown at all: 1 here, 0 in the test
    // that starts with them off.
    GridLinesProbeDialog dialog(options, 1, nullptr);
    ASSERT_EQ(run(dialog, "pick 17637 Row labels top border\npick 17668 1 pt\nclick 1\n"), IDOK);
    EXPECT_EQ(edited.getWidth(2), 40);
    EXPECT_EQ(edited.getWidth(9), 40) << "the column labels' bottom border continues it";

    // At forty to the point 200 would be 5 pt, yet the list shows entry 7, its 3.5 pt. No width is
    // picked in this run, so the stored 200 comes back unchanged.
    options.setWidth(14, 200);
    GridLinesProbeDialog wide(options, 1, nullptr);
    ASSERT_EQ(run(wide, "pick 17637 Cells bottom border\nclick 1\n"), IDOK);
    EXPECT_EQ(wide.shown.widthIndex, 7);
    CString text;
    // The width names have consecutive string ids, so entry 7 of the list has the first id plus 7.
    text.LoadString(VGridLinesFormatDialog::FirstWidthNameId + 7);
    EXPECT_EQ(text, u"3.5 pt");
    EXPECT_EQ(edited.getWidth(14), 200);
}

TEST_F(VGridLinesFormatDialogTest, DashedAtFortyMakesAHairlineAndDisablesTheWidth)
{
    options.setWidth(2, 40);
    GridLinesProbeDialog dialog(options, 1, nullptr);
    ASSERT_EQ(run(dialog, "pick 17637 Row labels top border\npick 17639 Dashed\nclick 1\n"), IDOK);
    EXPECT_EQ(edited.getStyle(2), 3u);
    EXPECT_EQ(edited.getWidth(2), 0);
    EXPECT_EQ(edited.getWidth(9), 0);
    EXPECT_EQ(dialog.shown.widthIndex, 0) << "Hairline";
    EXPECT_FALSE(dialog.shown.widthEnabled);
    EXPECT_TRUE(dialog.shown.styleEnabled);
}

TEST_F(VGridLinesFormatDialogTest, DrawAndGrandTotalOnlyExcludeEachOther)
{
    GridLinesProbeDialog dialog(options, 1, nullptr);
    // One click on 17675 does two things: it ticks the grand-total box and takes the tick off
    // Draw.
    ASSERT_EQ(run(dialog, "pick 17637 Cells vertical lines\nclick 17675\nclick 1\n"), IDOK);
    EXPECT_FALSE(dialog.shown.drawChecked);
    EXPECT_TRUE(dialog.shown.grandTotalChecked);
    EXPECT_FALSE(edited.isShown(12));
    EXPECT_TRUE(edited.isShown(16)) << "the grand-total-only variant of line 12";

    GridLinesProbeDialog again(options, 1, nullptr);
    // This dialog opens on `options`, which the first run left alone. Clicking Draw after the
    // grand-total box swaps the two back, so the last click decides.
    ASSERT_EQ(run(again, "pick 17637 Cells vertical lines\nclick 17675\nclick 17273\nclick 1\n"), IDOK);
    EXPECT_TRUE(again.shown.drawChecked);
    EXPECT_FALSE(again.shown.grandTotalChecked);
    EXPECT_TRUE(edited.isShown(12));
    EXPECT_FALSE(edited.isShown(16));

    // A border has no grand-total-only variant: the box is off and disabled.
    options.setShown(19, true);
    GridLinesProbeDialog border(options, 1, nullptr);
    ASSERT_EQ(run(border, "pick 17637 Row labels top border\nclick 1\n"), IDOK);
    EXPECT_FALSE(border.shown.grandTotalChecked);
    EXPECT_FALSE(border.shown.grandTotalEnabled);
}

TEST_F(VGridLinesFormatDialogTest, RowLabelVerticalAndHorizontalLinesArePaired)
{
    GridLinesProbeDialog dialog(options, 1, nullptr);
    ASSERT_EQ(run(dialog, "click 17273\nclick 1\n"), IDOK) << "line 0 is selected when the dialog opens";
    EXPECT_FALSE(edited.isShown(0));
    EXPECT_FALSE(edited.isShown(1));
    EXPECT_TRUE(edited.isShown(6));
}

TEST_F(VGridLinesFormatDialogTest, WithGridLinesOffDrawChangesNothingAndTheOptionsAreDisabled)
{
    GridLinesProbeDialog dialog(options, 0, nullptr);
    // With the grid lines off, the click on Draw has no effect, and `edited` comes back equal to
    // the options as a whole.
    ASSERT_EQ(run(dialog, "pick 17637 Cells horizontal lines\nclick 17273\nclick 1\n"), IDOK);
    EXPECT_EQ(shownAfter, 0);
    EXPECT_EQ(edited, options);
    EXPECT_FALSE(dialog.shown.styleEnabled);
    EXPECT_FALSE(dialog.shown.widthEnabled);
    EXPECT_FALSE(dialog.shown.grandTotalEnabled);

    GridLinesProbeDialog turnedOff(options, 1, nullptr);
    // Here the lines start shown, and 17673 is the switch for all of them.
    ASSERT_EQ(run(turnedOff, "click 17673\nclick 1\n"), IDOK);
    EXPECT_EQ(shownAfter, 0);
}

TEST_F(VGridLinesFormatDialogTest, CancelLeavesTheCallersLinesAlone)
{
    options.setWidth(2, 60);
    // The dialog is given `options` itself, so a copy made beforehand is needed to show that it
    // did not change.
    const RDGridObjectFormattingOptions before(options);
    GridLinesProbeDialog dialog(options, 1, nullptr);
    // The width is changed from 60 to Hairline before Cancel, so there is an edit to throw away.
    EXPECT_EQ(RunFormatDialog(dialog, "pick 17637 Row labels top border\npick 17668 Hairline\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(options, before);
}

TEST_F(VGridLinesFormatDialogTest, AStoredStyleTheListLacksBecomesSingle)
{
    // Written straight into the line's data, because 2 is a style that cannot be picked from the
    // list.
    options.getLineInfo(0).style = 2;
    GridLinesProbeDialog dialog(options, 1, nullptr);
    ASSERT_EQ(run(dialog, "click 1\n"), IDOK);
    EXPECT_EQ(edited.getStyle(0), 1u);
}

} // namespace

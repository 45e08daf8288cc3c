// The item-by-item question through the input driver: Enter answers Yes,
// Escape Cancel, each button clicked its own answer, and the one-item form
// offers only Yes and No, Yes standing where No stands in the several-items
// form.
#include "designer/formula/MultipleYesNoDialog.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace formateditortest;

namespace {


// Reads the buttons from inside the dialog, while its windows exist, and keeps what it found in
// plain members. The tests look at those members after the modal run has ended, when the controls
// can no longer be asked.
class ShownQuestion : public MultipleYesNoDialog {
public:
    using MultipleYesNoDialog::MultipleYesNoDialog;
    BOOL OnInitDialog() override
    {
        // The base class goes first, so the styles and positions read below are those left by its
        // own initialisation. Its result is handed back unchanged, because it tells the dialog
        // manager whether to set the default focus.
        const BOOL result = MultipleYesNoDialog::OnInitDialog();
        // The dialog itself is not shown yet: its controls' own style tells.
        yesToAllShown = (::GetWindowLongW(GetDlgItem(YesToAllButton), GWL_STYLE) & WS_VISIBLE) != 0;
        cancelShown = (::GetWindowLongW(GetDlgItem(CancelButton), GWL_STYLE) & WS_VISIBLE) != 0;
        RECT rect;
        ::GetWindowRect(GetDlgItem(YesButton), &rect);
        // GetWindowRect answers in screen coordinates. Converted to client coordinates, the left
        // edges of two separate dialogs can be compared wherever each stands on the screen.
        ScreenToClient(&rect);
        yesLeft = rect.left;
        ::GetWindowRect(GetDlgItem(NoButton), &rect);
        ScreenToClient(&rect);
        noLeft = rect.left;
        return result;
    }
    bool yesToAllShown = false;
    bool cancelShown = false;
    LONG yesLeft = 0;
    LONG noLeft = 0;
};

// The fixture installs the buttons' own procedure, without which a click
// reaches no button at all.
class MultipleYesNoDialogTest : public FormatEditorTest {
protected:
    // Plays the steps against the modal dialog and returns its end code, narrowed to int to match
    // the result columns of the tables.
    static int answer(ShownQuestion& question, const std::string& steps)
    {
        return static_cast<int>(runModal(question, steps.c_str()));
    }
};

TEST_F(MultipleYesNoDialogTest, EnterIsYesAndEscapeIsCancel)
{
    const struct {
        const char* steps;
        int result;
    } cases[] = {
        {"key Escape\n", MultipleYesNoDialog::Cancel},
        {"key Enter\n", MultipleYesNoDialog::Yes},
    };
    // A dialog is built for each row, so no answer or recorded member carries over from the row
    // before.
    for (const auto& c : cases) {
        ShownQuestion question(u"Update custom function \"Tax\"?", u"Are you sure?", 1, nullptr);
        EXPECT_EQ(answer(question, c.steps), c.result) << c.steps;
        EXPECT_TRUE(question.yesToAllShown);
        EXPECT_TRUE(question.cancelShown);
    }
}

TEST_F(MultipleYesNoDialogTest, EachButtonClickedGivesItsAnswer)
{
    // The rows with several at 0 leave out Yes To All and Cancel, which the one-item form does not
    // show.
    const struct {
        uint16_t several;
        int button;
        int result;
    } cases[] = {
        {1, MultipleYesNoDialog::YesButton, MultipleYesNoDialog::Yes},
        {1, MultipleYesNoDialog::YesToAllButton, MultipleYesNoDialog::YesToAll},
        {1, MultipleYesNoDialog::NoButton, MultipleYesNoDialog::No},
        {1, MultipleYesNoDialog::CancelButton, MultipleYesNoDialog::Cancel},
        {0, MultipleYesNoDialog::YesButton, MultipleYesNoDialog::Yes},
        {0, MultipleYesNoDialog::NoButton, MultipleYesNoDialog::No},
    };
    for (const auto& c : cases) {
        ShownQuestion question(u"Update", u"Are you sure?", c.several, nullptr);
        EXPECT_EQ(answer(question, "click " + std::to_string(c.button) + "\n"), c.result)
            << "button " << c.button << ", several " << c.several;
    }
}

TEST_F(MultipleYesNoDialogTest, OneItemIsAskedOnlyYesOrNo)
{
    // The several-items dialog is run first because its recorded noLeft is the yardstick for the
    // one-item dialog's buttons.
    ShownQuestion several(u"Update", u"Are you sure?", 1, nullptr);
    EXPECT_EQ(answer(several, "key Escape\n"), MultipleYesNoDialog::Cancel);
    ShownQuestion one(u"Update", u"Are you sure?", 0, nullptr);
    EXPECT_EQ(answer(one, "key Enter\n"), MultipleYesNoDialog::Yes);
    EXPECT_FALSE(one.yesToAllShown);
    EXPECT_FALSE(one.cancelShown);
    // Equal left edges show that Yes has moved into No's place. For No only the direction is
    // checked: it must lie further right than before.
    EXPECT_EQ(one.yesLeft, several.noLeft) << "Yes stands where No stood";
    EXPECT_GT(one.noLeft, several.noLeft) << "No stands where Cancel stood";
}

} // namespace

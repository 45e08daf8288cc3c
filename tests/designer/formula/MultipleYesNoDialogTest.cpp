// The item-by-item question through the input driver: Enter answers Yes,
// Escape Cancel, each button clicked its own answer, and the one-item form
// offers only Yes and No, Yes standing where No stands in the several-items
// form.
#include "designer/formula/MultipleYesNoDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class ShownQuestion : public MultipleYesNoDialog {
public:
    using MultipleYesNoDialog::MultipleYesNoDialog;
    BOOL OnInitDialog() override
    {
        const BOOL result = MultipleYesNoDialog::OnInitDialog();
        // The dialog itself is not shown yet: its controls' own style tells.
        yesToAllShown = (::GetWindowLongW(GetDlgItem(YesToAllButton), GWL_STYLE) & WS_VISIBLE) != 0;
        cancelShown = (::GetWindowLongW(GetDlgItem(CancelButton), GWL_STYLE) & WS_VISIBLE) != 0;
        RECT rect;
        ::GetWindowRect(GetDlgItem(YesButton), &rect);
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

int answer(ShownQuestion& question, const std::string& steps)
{
    // Without the buttons' own procedure a click reaches no button at all.
    InstallStandardControls();
    InputDriver driver;
    std::istringstream script(steps);
    std::string error;
    EXPECT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const int result = static_cast<int>(question.DoModal());
    SetEventSource(previous);
    return result;
}

TEST(MultipleYesNoDialogTest, EnterIsYesAndEscapeIsCancel)
{
    TestModule module;
    const struct {
        const char* steps;
        int result;
    } cases[] = {
        {"key Escape\n", MultipleYesNoDialog::Cancel},
        {"key Enter\n", MultipleYesNoDialog::Yes},
    };
    for (const auto& c : cases) {
        ShownQuestion question(u"Update custom function \"Tax\"?", u"Are you sure?", 1, nullptr);
        EXPECT_EQ(answer(question, c.steps), c.result) << c.steps;
        EXPECT_TRUE(question.yesToAllShown);
        EXPECT_TRUE(question.cancelShown);
    }
}

TEST(MultipleYesNoDialogTest, EachButtonClickedGivesItsAnswer)
{
    TestModule module;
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

TEST(MultipleYesNoDialogTest, OneItemIsAskedOnlyYesOrNo)
{
    TestModule module;
    ShownQuestion several(u"Update", u"Are you sure?", 1, nullptr);
    EXPECT_EQ(answer(several, "key Escape\n"), MultipleYesNoDialog::Cancel);
    ShownQuestion one(u"Update", u"Are you sure?", 0, nullptr);
    EXPECT_EQ(answer(one, "key Enter\n"), MultipleYesNoDialog::Yes);
    EXPECT_FALSE(one.yesToAllShown);
    EXPECT_FALSE(one.cancelShown);
    EXPECT_EQ(one.yesLeft, several.noLeft) << "Yes stands where No stood";
    EXPECT_GT(one.noLeft, several.noLeft) << "No stands where Cancel stood";
}

} // namespace

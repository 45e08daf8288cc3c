// The modeless dialog over its host: the host is shown the dialog when it
// is created, each text a control takes while it is open and its end, and
// nothing before or after; a host that cannot show it leaves it closed.
#include "foundation/dialogs/CSHostedDialog.h"
#include "foundation/dialogs/ModelessDialogHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t modelessTestTemplateId = 4711;

// Gives the dialog controls 100 and 2. The tests write to 100 and use 101 as an id the template
// does not have.
DialogTemplateDescription modelessTestTemplate()
{
    DialogTemplateDescription description;
    description.title = u"Working";
    DialogItem line;
    line.id = 100;
    line.title = DialogName::fromText(u"first");
    DialogItem button;
    button.id = 2;
    button.title = DialogName::fromText(u"Cancel");
    description.items = {line, button};
    return description;
}

// The using-declaration makes setControlText public here, so a test can change a text directly.
class ModelessTestDialog : public CSHostedDialog {
public:
    ModelessTestDialog() : CSHostedDialog(modelessTestTemplateId, modelessTestTemplate()) {}
    using CSHostedDialog::setControlText;
};

// Each step as "open", "text 100 first" or "close".
std::vector<std::string> modelessTestSteps(const HeadlessModelessDialogHost& host)
{
    std::vector<std::string> steps;
    for (const HeadlessModelessDialogHost::Event& event : host.events()) {
        // EXPECT is used since a fatal assertion cannot stand in a function that returns a value.
        EXPECT_EQ(event.templateId, modelessTestTemplateId);
        switch (event.step) {
        case HeadlessModelessDialogHost::Step::Open:
            steps.push_back("open");
            break;
        case HeadlessModelessDialogHost::Step::Text:
            steps.push_back("text " + std::to_string(event.control) + " " + event.text.ToUtf8());
            break;
        case HeadlessModelessDialogHost::Step::Close:
            steps.push_back("close");
            break;
        }
    }
    return steps;
}

// A host that cannot show dialogs and counts what it is still told.
class RefusingModelessHost : public IModelessDialogHost {
public:
    // Returning false makes create fail. After that the host must hear nothing more of the dialog,
    // so told has to stay at 0.
    bool openDialog(CSHostedDialog&) override
    {
        ++asked;
        return false;
    }
    void controlTextChanged(CSHostedDialog&, int32_t) override { ++told; }
    void closeDialog(CSHostedDialog&) override { ++told; }

    int asked = 0;
    int told = 0;
};

class ModelessDialogTest : public testing::Test {
protected:
    // The headless host is one object shared by the tests, and events left from an earlier one
    // would show up in the next comparison.
    void SetUp() override { GetHeadlessModelessDialogHost().clear(); }
    // Passing null puts the headless host back, so a host living on a test's stack does not stay
    // installed when the test leaves early.
    void TearDown() override
    {
        (void)SetModelessDialogHost(nullptr);
        GetHeadlessModelessDialogHost().clear();
    }
};

TEST_F(ModelessDialogTest, TheHostSeesTheDialogOnlyWhileItIsOpen)
{
    HeadlessModelessDialogHost& host = GetHeadlessModelessDialogHost();
    ModelessTestDialog dialog;
    EXPECT_EQ(dialog.getControlText(100).ToUtf8(), "first");
    // The text is accepted while the dialog is closed, but the host hears nothing of it.
    EXPECT_TRUE(dialog.setControlText(100, u"before"));
    EXPECT_TRUE(host.events().empty());
    ASSERT_TRUE(dialog.create());
    EXPECT_TRUE(dialog.isOpen());
    // Creating an open dialog again succeeds without a second open step, as the expected list
    // below shows.
    EXPECT_TRUE(dialog.create());
    EXPECT_TRUE(dialog.setControlText(100, u"during"));
    // A control the template lacks takes no text.
    EXPECT_FALSE(dialog.setControlText(101, u"nowhere"));
    EXPECT_TRUE(dialog.getControlText(101).IsEmpty());
    dialog.DestroyWindow();
    // The second call finds the dialog closed already and must not add another close step.
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_TRUE(dialog.setControlText(100, u"after"));
    EXPECT_EQ(dialog.getControlText(100).ToUtf8(), "after");
    // Of the three accepted texts, only the one set between create and DestroyWindow reaches the
    // host.
    const std::vector<std::string> expected = {"open", "text 100 during", "close"};
    EXPECT_EQ(modelessTestSteps(host), expected);
}

TEST_F(ModelessDialogTest, CancelAndTheEndOfTheDialogTakeTheWindowAway)
{
    HeadlessModelessDialogHost& host = GetHeadlessModelessDialogHost();
    {
        ModelessTestDialog cancelled;
        ASSERT_TRUE(cancelled.create());
        cancelled.OnCancel();
        EXPECT_FALSE(cancelled.isOpen());
        // Still open when the block ends, so its destructor has to send the last close. The
        // cancelled dialog is closed by then and adds no step.
        ModelessTestDialog left;
        ASSERT_TRUE(left.create());
    }
    const std::vector<std::string> expected = {"open", "close", "open", "close"};
    EXPECT_EQ(modelessTestSteps(host), expected);
}

TEST_F(ModelessDialogTest, AHostThatCannotShowTheDialogLeavesItClosed)
{
    RefusingModelessHost refusing;
    // The setter returns the host it replaces, which also shows that the headless one is the
    // default.
    EXPECT_EQ(SetModelessDialogHost(&refusing), &GetHeadlessModelessDialogHost());
    EXPECT_EQ(GetModelessDialogHost(), &refusing);
    {
        ModelessTestDialog dialog;
        EXPECT_FALSE(dialog.create());
        EXPECT_FALSE(dialog.isOpen());
        // A dialog that could not be shown still keeps its control texts.
        EXPECT_TRUE(dialog.setControlText(100, u"kept"));
        EXPECT_EQ(dialog.getControlText(100).ToUtf8(), "kept");
    }
    // Counted after the dialog is gone, so a close sent by its destructor would be noticed too.
    EXPECT_EQ(refusing.asked, 1);
    EXPECT_EQ(refusing.told, 0);
    EXPECT_EQ(SetModelessDialogHost(nullptr), &refusing);
    EXPECT_EQ(GetModelessDialogHost(), &GetHeadlessModelessDialogHost());
}

} // namespace

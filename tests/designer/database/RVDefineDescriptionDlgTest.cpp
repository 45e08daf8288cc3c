// The description dialog: its value cannot be changed, its description
// can (empty included), and a value that matches no default value asks
// before the description is given up.
#include "designer/database/RVDefineDescriptionDlg.h"

#include "formatting/values/PFDataValueTexts.h"
#include "formatting/values/ValueTextParsing.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

class DefineDescriptionTest : public ::testing::Test {
protected:
    DefineDescriptionTest() { InstallFormattingDataValueTexts(); }
    FormatDialogResources m_resources;
};

TEST_F(DefineDescriptionTest, TheDescriptionChangesAndTheValueStays)
{
    for (const char* description : {"Northern region", ""}) {
        RVDefineDescriptionDlg dialog(nullptr, 11);
        dialog.m_valueTexts = {CString(u"North"), CString(u"South")};
        dialog.m_valueText = u"North";
        dialog.m_description = u"old";
        // An empty description cannot be typed, so that script selects the whole old text with
        // Home and Shift+End and deletes it. The old text would otherwise survive and the case
        // would prove nothing.
        const std::string steps = (*description ? ReplaceEditText(17400, description)
                                                : std::string("click 17400\nkey Home\nkey Shift+End\nkey Delete\n"))
            + "click 1\n";
        ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
        EXPECT_EQ(dialog.m_valueText, CString(u"North"));
        EXPECT_EQ(dialog.m_description, CString::FromUtf8(description));
        EXPECT_TRUE(ShownMessageTexts().empty());
    }
}

TEST_F(DefineDescriptionTest, ValueTextsMatchAfterNormalising)
{
    // The texts are asked for instead of being written out here, so the test holds whatever words
    // are in use for true and false.
    CString trueText;
    CString falseText;
    GetBooleanTexts(trueText, falseText);
    CString lower = trueText;
    lower.MakeLower();
    // A Boolean matches although the list of value texts is empty. The text is passed by reference
    // and comes back in its normal form, which the next check relies on.
    EXPECT_TRUE(RVDefineDescriptionDlg::matchValueText(8, {}, lower));
    EXPECT_EQ(lower, trueText);
    CString other(u"maybe");
    EXPECT_FALSE(RVDefineDescriptionDlg::matchValueText(8, {}, other));
    CString south(u"South");
    EXPECT_TRUE(RVDefineDescriptionDlg::matchValueText(11, {CString(u"South")}, south));
    CString west(u"West");
    // For strings the list decides: the same type with a text that is not in it finds no match.
    EXPECT_FALSE(RVDefineDescriptionDlg::matchValueText(11, {CString(u"South")}, west));
}

// Answers every question with Cancel.
class DefineDescriptionCancelSink : public IHostMessageSink {
public:
    // Installs itself and remembers the sink it replaces, which the destructor puts back. Objects
    // of this class must therefore end in the reverse order of their creation.
    DefineDescriptionCancelSink() : m_previous(SetHostMessageSink(this)) { }
    ~DefineDescriptionCancelSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return IDCANCEL;
    }
    std::vector<std::u16string> texts;

private:
    IHostMessageSink* m_previous;
};

TEST_F(DefineDescriptionTest, AValueOfNoDefaultAsks)
{
    RVDefineDescriptionDlg dialog(nullptr, 11);
    dialog.m_valueTexts = {CString(u"South")};
    dialog.m_valueText = u"Gone";
    // The usual sink answers the question so that the dialog goes on and closes with one press of
    // OK.
    ASSERT_EQ(RunFormatDialog(dialog, "click 1\n"), IDOK) << "OK gives the description up";
    EXPECT_EQ(ShownMessageTexts(),
        std::vector<std::u16string>{
            u"The value does not match with any default value.\nDo you want to continue and lose the description?"});
    // Created only now, because the first half reads its message from the usual sink. It outlives
    // the dialog declared after it.
    DefineDescriptionCancelSink cancel;
    RVDefineDescriptionDlg kept(nullptr, 11);
    kept.m_valueText = u"Gone";
    // The refused question leaves the dialog open, so a second click is needed to end it. This
    // dialog has no value texts at all, so its value cannot match.
    ASSERT_EQ(RunFormatDialog(kept, "click 1\nclick 2\n"), IDCANCEL) << "Cancel keeps the dialog open";
    // One question for the press of OK, and none when the dialog is then cancelled.
    EXPECT_EQ(cancel.texts.size(), 1u);
}

} // namespace

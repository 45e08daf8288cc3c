// The numeric and filtered edits on a window of the layer, typed into as a
// person would, with the user's locale set for the separator.
#include "widgets/edits/CSFilteredEdit.h"
#include "widgets/edits/CSFloatCombo.h"
#include "widgets/edits/CSFloatEdit.h"
#include "widgets/edits/CSIntegerEdit.h"
#include "widgets/edits/CSTwipEdit.h"

#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/InputEvents.h"
#include "tests/widgets/masks/MaskFieldFixture.h"

#include <cstdlib>
#include <optional>

namespace {

// The user's locale for one test, put back after it.
class NumericEditsTestLocale {
public:
    // Tests declare this before the edits that depend on it, so it is destroyed after them.
    explicit NumericEditsTestLocale(const char* name)
    {
        // Copied into a string because the pointer from getenv may no longer hold after setenv.
        if (const char* previous = std::getenv("LC_ALL"))
            m_previous = previous;
        // LC_ALL overrides LANG and the other LC_ variables, so the machine's own settings do not
        // matter.
        setenv("LC_ALL", name, 1);
    }
    // A variable that was not set is removed again, not left as an empty one.
    ~NumericEditsTestLocale()
    {
        if (m_previous)
            setenv("LC_ALL", m_previous->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    // A copy would put the old locale back a second time, possibly in the middle of a test.
    NumericEditsTestLocale(const NumericEditsTestLocale&) = delete;
    NumericEditsTestLocale& operator=(const NumericEditsTestLocale&) = delete;

private:
    std::optional<std::string> m_previous;
};

// All edits of a test take turns on the fixture's one edit window, so one has to be detached
// before the next is attached.
class NumericEditsTest : public MaskFieldFixture {
protected:
    template <typename Edit>
    void attach(Edit& edit)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(edit.SubclassWindow(m_editWindow));
        // Typed keys go to the window with the focus, and the pump lets the focus messages through
        // first.
        SetFocus(m_editWindow);
        pump();
    }
    void detach(CWnd& edit) { edit.UnsubclassWindow(); }
    void typeAfterClearing(const std::u16string& text)
    {
        // The window keeps its text when the edit object changes, so what the edit before left
        // there must go first.
        SetWindowTextW(m_editWindow, u"");
        type(text);
    }
};

// The comma belongs only to what the user sees: getText and setText use a full stop under the
// German locale too. The first constructor argument allows a minus sign, the second takes the
// user's separator.
TEST_F(NumericEditsTest, ACommaSeparatorIsTypedAndShownButTheExchangedTextUsesAFullStop)
{
    NumericEditsTestLocale german("de_DE.UTF-8");
    CSFloatEdit edit(FALSE, TRUE);
    attach(edit);
    type(u"1.,5");
    EXPECT_EQ(textOf(m_editWindow), u"1,5"); // the full stop refused, the comma taken
    double value = 0;
    EXPECT_TRUE(edit.getValue(value));
    EXPECT_EQ(value, 1.5);
    CString text;
    edit.getText(text);
    EXPECT_EQ(text, CString(u"1.5"));
    edit.setText(CString(u"2.25"));
    EXPECT_EQ(textOf(m_editWindow), u"2,25");
    edit.setValue(3.14159, 2);
    EXPECT_EQ(textOf(m_editWindow), u"3,14");
    detach(edit);
    // Without the user's separator a full stop is the one typed.
    CSFloatEdit plain(FALSE, FALSE);
    attach(plain);
    // The locale is still German, yet now the comma is refused and the full stop taken.
    typeAfterClearing(u"1,.5");
    EXPECT_EQ(textOf(m_editWindow), u"1.5");
    detach(plain);
}

// Whether a minus sign is taken depends on the caret: refused after 12, accepted at the start.
TEST_F(NumericEditsTest, AMinusSignOnlyLeadsAndOnlyOnce)
{
    NumericEditsTestLocale english("en_US.UTF-8");
    CSFloatEdit edit(TRUE, TRUE);
    attach(edit);
    type(u"12-");
    EXPECT_EQ(textOf(m_editWindow), u"12");
    key(VK_HOME);
    type(u"-");
    EXPECT_EQ(textOf(m_editWindow), u"-12");
    key(VK_HOME);
    // With the caret in front of the minus sign both characters are refused, the digit as well.
    type(u"-5");
    EXPECT_EQ(textOf(m_editWindow), u"-12"); // nothing in front of a minus sign
    detach(edit);
    CSFloatEdit positive(FALSE, TRUE);
    attach(positive);
    typeAfterClearing(u"-3");
    EXPECT_EQ(textOf(m_editWindow), u"3");
    detach(positive);
}

TEST_F(NumericEditsTest, ALimitOfDecimalsRefusesOneMoreButTakesAReplacement)
{
    NumericEditsTestLocale english("en_US.UTF-8");
    CSFloatEdit edit(FALSE, TRUE);
    // The number of decimals counts only with this switch on.
    edit.m_limitDecimals = TRUE;
    edit.m_decimals = 2;
    attach(edit);
    // The 9 would be a third decimal and is dropped.
    type(u"1.259");
    EXPECT_EQ(textOf(m_editWindow), u"1.25");
    // Shift with the left arrow selects the 5, so the 7 replaces it and the count stays at two.
    key(VK_LEFT, true); // the last decimal selected
    type(u"7");
    EXPECT_EQ(textOf(m_editWindow), u"1.27");
    // Before the separator digits still go in.
    key(VK_HOME);
    // The caret stands before the 1; only digits after the separator count towards the limit.
    type(u"3");
    EXPECT_EQ(textOf(m_editWindow), u"31.27");
    detach(edit);
}

TEST_F(NumericEditsTest, TwipsShowAsInchesOrCentimetresAndReadBack)
{
    NumericEditsTestLocale english("en_US.UTF-8");
    CSTwipEdit edit;
    attach(edit);
    struct Case {
        int unit;
        int twips;
        int decimals;
        const char16_t* shown;
    };
    const Case cases[] = {
        {CSTwipEdit::InchUnit, 1440, 2, u"1.00"},
        {CSTwipEdit::InchUnit, 720, 3, u"0.500"},
        {1, 567, 2, u"1.00"},
        {1, 1134, 1, u"2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        edit.m_unit = c.unit;
        edit.setTwips(c.twips, c.decimals);
        EXPECT_EQ(textOf(m_editWindow), c.shown);
        // Starts at zero in each pass, so a result from the pass before cannot satisfy the check.
        int twips = 0;
        EXPECT_TRUE(edit.getTwips(twips));
        EXPECT_EQ(twips, c.twips);
    }
    // One inch typed is 1440 twips; the centimetre unit reads the same text as 567.
    edit.m_unit = CSTwipEdit::InchUnit;
    typeAfterClearing(u"1");
    int twips = 0;
    EXPECT_TRUE(edit.getTwips(twips));
    EXPECT_EQ(twips, 1440);
    // The unit is applied when the text is read, so changing it leaves the 1 in the window and
    // alters only the answer.
    edit.m_unit = 1;
    EXPECT_TRUE(edit.getTwips(twips));
    EXPECT_EQ(twips, 567);
    detach(edit);
}

TEST_F(NumericEditsTest, IntegerEditsTakeDigitsAndAMinusWhenAllowed)
{
    CSIntegerEdit edit(TRUE);
    attach(edit);
    // Starts at 7 to show that reading an empty edit both fails and writes 0.
    int value = 7;
    EXPECT_FALSE(edit.getValue(value));
    EXPECT_EQ(value, 0);
    type(u"-1x2");
    EXPECT_EQ(textOf(m_editWindow), u"-12");
    EXPECT_TRUE(edit.getValue(value));
    EXPECT_EQ(value, -12);
    edit.setValue(305);
    EXPECT_EQ(textOf(m_editWindow), u"305");
    detach(edit);
    // Built without an argument, the edit takes no minus sign.
    CSIntegerEdit positive;
    attach(positive);
    typeAfterClearing(u"-4");
    EXPECT_EQ(textOf(m_editWindow), u"4");
    // Backspace is a control character and always passes.
    key(VK_END);
    type(u"\b");
    EXPECT_EQ(textOf(m_editWindow), u"");
    detach(positive);
}

// Typing and pasting differ: a typed forbidden character vanishes, while a pasted one becomes an
// underscore, so x|y>z keeps its length as x_y_z.
TEST_F(NumericEditsTest, AFilteredEditDropsForbiddenCharactersAndPastesThemAsUnderscores)
{
    CSFilteredEdit edit;
    edit.setFilter(CString(u"<>|"));
    attach(edit);
    type(u"a<b>c");
    EXPECT_EQ(textOf(m_editWindow), u"abc");
    putOnClipboard(u"x|y>z");
    key('V', false, true);
    EXPECT_EQ(textOf(m_editWindow), u"abcx_y_z");
    CString text(u"<ok>");
    // Changes the string in place by the same rule as a paste.
    edit.filterText(text);
    EXPECT_EQ(text, CString(u"_ok_"));
    detach(edit);
}

TEST_F(NumericEditsTest, AFloatComboShowsItsListWithTheUsersSeparatorAndTypesInItsEditPart)
{
    NumericEditsTestLocale german("de_DE.UTF-8");
    CSFloatCombo combo(FALSE, TRUE);
    ASSERT_TRUE(combo.SubclassWindow(m_comboWindow));
    // The edit part is a window of its own and needs its own subclassing for typed characters to
    // be filtered.
    ASSERT_TRUE(combo.subclassEdit());
    EXPECT_EQ(combo.m_edit.m_hWnd, ComboBoxEditOf(m_comboWindow));
    combo.AddString(u"0.5");
    // Inserted at the front, this moves 0.5 to index 1.
    combo.InsertString(0, u"1.25");
    CString shown;
    // The cast reaches the base class's GetLBText and so the text as listed, with a comma. The
    // combo's own GetLBText gives the full stop back.
    static_cast<CComboBox&>(combo).GetLBText(0, shown);
    EXPECT_EQ(shown, CString(u"1,25"));
    CString canonical;
    EXPECT_GE(combo.GetLBText(1, canonical), 0);
    EXPECT_EQ(canonical, CString(u"0.5"));
    SetFocus(m_comboWindow);
    pump();
    type(u"2.,75");
    EXPECT_EQ(textOf(m_comboWindow), u"2,75");
    CString typed;
    combo.getText(typed);
    EXPECT_EQ(typed, CString(u"2.75"));
    // The edit part is released before the combo that contains it.
    combo.m_edit.UnsubclassWindow();
    combo.UnsubclassWindow();
}

} // namespace

/*
 * Drives the parameter dialog without a window: the tests call the handlers that user actions
 * would trigger, then read back controls, focus and result fields. The usual order is to preset
 * fields, call OnInitDialog, send changes and finally call OnOK, which either fills the result
 * fields or shows a message and stays open. The clock and the headless message sink are shared
 * beyond one dialog, so the fixture sets a fixed clock and empties the sink before a test, then
 * restores the one and empties the other afterwards.
 */
#include "database/dialogs/CSQLParameter.h"

#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

// 29 December 2026, noon UTC: the same day in every time zone but the
// farthest.
std::time_t fixedNoon()
{
    // 1798545600 / 86400 = 20816.5 days since the epoch; the half day is noon.
    return 1798545600;
}

class CSQLParameterTest : public testing::Test {
protected:
    // setClock returns the clock it replaces, which is kept so that the destructor can put it back
    // for later tests.
    CSQLParameterTest() : m_previousClock(CSQLParameter::setClock(&fixedNoon)) { GetHeadlessMessageSink().clear(); }
    ~CSQLParameterTest() override
    {
        CSQLParameter::setClock(m_previousClock);
        GetHeadlessMessageSink().clear();
    }

    TestModule m_module;
    CSQLParameter::Clock m_previousClock;
};

TEST_F(CSQLParameterTest, OkFollowsWhetherThereIsAName)
{
    CSQLParameter dialog;
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.isOkEnabled());
    EXPECT_EQ(dialog.getSelectedValueType(), CSQLParameter::String);
    dialog.onNameChanged(u"C");
    EXPECT_TRUE(dialog.isOkEnabled());
    dialog.onNameChanged(u"");
    EXPECT_FALSE(dialog.isOkEnabled());

    CSQLParameter named;
    // The name has to be set before OnInitDialog, which copies it to the name control and derives
    // the OK state from it.
    named.m_name = u"Country";
    named.OnInitDialog();
    EXPECT_TRUE(named.isOkEnabled());
    EXPECT_EQ(named.getControlText(CSQLParameter::NameControl), u"Country");
}

TEST_F(CSQLParameterTest, TheValueTypeListHoldsItsTextsInOrder)
{
    CSQLParameter dialog;
    // The position of a text is its value type number. The loop runs to ValueTypeCount, so a new
    // value type needs a text here too.
    const char16_t* texts[] = {u"Boolean", u"Currency", u"Date", u"DateTime", u"Number", u"String", u"Time"};
    for (int32_t i = 0; i < CSQLParameter::ValueTypeCount; ++i)
        EXPECT_EQ(dialog.getValueTypeText(i), texts[i]) << i;
}

TEST_F(CSQLParameterTest, ChoosingAValueTypeReplacesTheDefaultValue)
{
    // The date texts depend on the locale, so it is pinned before the dialog is used.
    ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
    CSQLParameter dialog;
    dialog.OnInitDialog();
    dialog.setControlText(CSQLParameter::DefaultValueControl, u"typed");
    dialog.onValueTypeSelected(CSQLParameter::Boolean);
    EXPECT_EQ(dialog.getControlText(CSQLParameter::DefaultValueControl), u"True");
    EXPECT_EQ(dialog.getFocusControl(), CSQLParameter::DefaultValueControl);
    dialog.onValueTypeSelected(CSQLParameter::String);
    EXPECT_EQ(dialog.getControlText(CSQLParameter::DefaultValueControl), u"");
    // The control is filled again on each pass; otherwise the empty text left by the previous
    // choice would let the check succeed without any replacement.
    for (int32_t empty : {CSQLParameter::Currency, CSQLParameter::Number}) {
        dialog.setControlText(CSQLParameter::DefaultValueControl, u"typed");
        dialog.onValueTypeSelected(empty);
        EXPECT_EQ(dialog.getControlText(CSQLParameter::DefaultValueControl), u"") << empty;
    }
    // Choosing "Date" again writes the date again over what was typed.
    for (int round = 0; round < 2; ++round) {
        dialog.setControlText(CSQLParameter::DefaultValueControl, u"typed");
        dialog.onValueTypeSelected(CSQLParameter::Date);
        EXPECT_EQ(dialog.getControlText(CSQLParameter::DefaultValueControl), u"12/29/26");
    }
}

TEST_F(CSQLParameterTest, DatesFollowTheUsersLocale)
{
    struct Case {
        const char* locale;
        const char16_t* date;
    };
    for (const Case& c : {Case{"en_US.UTF-8", u"12/29/26"}, Case{"de_DE.UTF-8", u"29.12.26"}}) {
        ScopedEnvironment locale("LC_ALL", c.locale);
        EXPECT_EQ(CSQLParameter::defaultValueFor(CSQLParameter::Date, fixedNoon()), c.date) << c.locale;
        const CString dateTime = CSQLParameter::defaultValueFor(CSQLParameter::DateTime, fixedNoon());
        // The date must stand at position 0 with something after it. The time part is not compared
        // exactly, because it varies with the time zone.
        EXPECT_EQ(dateTime.Find(c.date), 0) << c.locale;
        EXPECT_GT(dateTime.GetLength(), CString(c.date).GetLength()) << c.locale;
        const CString time = CSQLParameter::defaultValueFor(CSQLParameter::Time, fixedNoon());
        EXPECT_LT(time.Find(c.date), 0) << c.locale;
        EXPECT_GE(time.Find(u':'), 0) << c.locale;
    }
}

TEST_F(CSQLParameterTest, ATakenNameIsRefusedIgnoringCase)
{
    struct Case {
        const char16_t* name;
        bool closes;
    };
    // The comparison ignores case but does not trim: "COUNTRY" clashes with "Country", while
    // "Country " with its trailing space is a different name and is accepted.
    for (const Case& c : {Case{u"COUNTRY", false}, Case{u"country", false}, Case{u"Country ", true},
             Case{u"City", true}}) {
        // Emptied on each pass, so that the message count below belongs to this name alone.
        GetHeadlessMessageSink().clear();
        CSQLParameter dialog;
        dialog.m_takenNames.add(u"Country");
        // A value the dialog merely carries: it must come out unchanged whether OnOK accepts or
        // refuses.
        dialog.m_carried = 7;
        dialog.OnInitDialog();
        dialog.onNameChanged(c.name);
        dialog.onValueTypeSelected(CSQLParameter::Number);
        dialog.setControlText(CSQLParameter::PromptingTextControl, u"Which one?");
        EXPECT_EQ(dialog.OnOK(), c.closes) << CString(c.name).ToUtf8();
        // OnOK returns true when the dialog may close. The name, prompting text and value type are
        // then expected in the fields, and no message may have been shown.
        if (c.closes) {
            EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
            EXPECT_EQ(dialog.m_name, c.name);
            EXPECT_EQ(dialog.m_promptingText, u"Which one?");
            EXPECT_EQ(dialog.m_valueType, CSQLParameter::Number);
        } else {
            ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
            EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text,
                u"The parameter name already exists, please use another name.");
            EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Paramter Warning");
        }
        EXPECT_EQ(dialog.m_carried, 7);
    }
}

} // namespace

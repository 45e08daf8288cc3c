// Validation of finished values by the windowless mask engine: the masked
// text against the mask, strings against their lengths, numbers against
// the number reader and their limits, dates and times against their
// readers and limits; each failure with its position and message.
#include "widgets/masks/VMaskValidate.h"

#include "widgets/masks/CMaskEdit.h"

#include "foundation/calendar/DayNumbers.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a CString into a std::string, so that expected messages can be plain literals and a failed
// comparison prints readable text.
std::string vMaskValidateTestUtf8(const CString& text)
{
    return text.ToUtf8();
}

// Prepares the two globals that messages depend on: the resource handle their strings are loaded
// from and the message table shared through CMaskBase. Both are set before each test and put back
// after it.
class VMaskValidateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        CMaskBase::setMessageIds(StandardMaskMessageIds());
    }
    void TearDown() override
    {
        // A default-made table takes the standard one out again, so other tests in the process
        // don't inherit messages from this suite.
        CMaskBase::setMessageIds(MaskMessageIds());
        AfxSetResourceHandle(m_previousResources);
    }
    HINSTANCE m_previousResources = nullptr;
};

// Runs each mask and text pair through a new engine and checks result, position and message
// together. Positions count from 0 and include the mask's literals.
TEST_F(VMaskValidateTest, MaskedTextsFailAtTheirFirstBadPositionWithItsMessage)
{
    struct Case {
        const char16_t* mask;
        bool strict;
        const char16_t* text;
        bool valid;
        int position;
        const char* message;
    };
    // In "(555) 1  -    " the 1 stands at position 6, so the first missing digit is at 7. In
    // "(555)-123-4567" the dash at 5 stands where the mask has a space, which is refused even when
    // not strict. Case marks such as > take no position: in "Ab" against >LL the small b fails at
    // 1. A backslash makes the next character a literal, so \A\0-A0 wants "A0-" first and "B0-b5"
    // fails at 0.
    const Case cases[] = {
        {u"(000) 000-0000", false, u"(555)    -    ", true, 0, ""},
        {u"(000) 000-0000", true, u"(555) 123-4567", true, 0, ""},
        {u"(000) 000-0000", true, u"(555) 1  -    ", false, 7, "This character should be a digit."},
        {u"(000) 000-0000", false, u"(555)-123-4567", false, 5, "This character should match the mask."},
        // Shorter texts are padded with blanks, which required positions refuse when strict.
        {u"000", true, u"12", false, 2, "This character should be a digit."},
        {u"000", false, u"12", true, 0, ""},
        // Prompts count as empty.
        {u"00", false, u"1_", true, 0, ""},
        {u"99", true, u"1 ", true, 0, ""},
        {u"9", true, u"x", false, 0, "This character should be a digit or space."},
        {u"#", true, u"+", true, 0, ""},
        {u"#", true, u"x", false, 0, "This character should be a digit, space,  plus or minus sign."},
        {u">LL", true, u"Ab", false, 1, "This character should be a letter."},
        {u">LL", true, u"AB", true, 0, ""},
        {u"<?", true, u"Q", false, 0, "This character should be a letter."},
        {u"a", true, u"%", false, 0, "This character should be a letter or digit."},
        {u"&", true, u"_", false, 0, "You must enter a value for this field."},
        {u"&", false, u"_", true, 0, ""},
        {u"&", true, u"\U0001F600", true, 0, ""},
        {u"0", true, u"\U0001F600", false, 0, "This character should be a digit."},
        // Only 0 to 9 are digits, as for typing.
        {u"0", true, u"\u0663", false, 0, "This character should be a digit."},
        // A pair is one character: this text fits the mask of two.
        {u"&&", true, u"\U0001F600x", true, 0, ""},
        {u"00", false, u"123", false, 2, "The maximum length for this field is 2."},
        {u"\\A\\0-A0", true, u"A0-b5", true, 0, ""},
        {u"\\A\\0-A0", true, u"B0-b5", false, 0, "This character should match the mask."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vMaskValidateTestUtf8(CString(c.mask)) + " / " + vMaskValidateTestUtf8(CString(c.text)));
        VMaskValidate engine;
        ASSERT_TRUE(engine.setMask(CString(c.mask)));
        engine.m_strict = c.strict;
        // Neither start value is a possible outcome, so a valid text passes only if validate
        // itself writes position 0 and an empty message.
        int position = -5;
        CString message(u"stale");
        EXPECT_EQ(engine.validate(CString(c.text), &position, &message), c.valid ? TRUE : FALSE);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(vMaskValidateTestUtf8(message), c.message);
    }
}

// Here the minimum and maximum values serve as character counts, and only when m_strict is set:
// "a" fails a minimum of 2 when strict and passes when not.
TEST_F(VMaskValidateTest, StringsAreHeldToTheirLengthLimitsWhenStrict)
{
    struct Case {
        bool strict;
        double minimum;
        double maximum;
        const char16_t* text;
        const char* message;
    };
    const Case cases[] = {
        {true, 2, 3, u"a", "The minimum length for this field is 2."},
        {true, 2, 3, u"abcd", "The maximum length for this field is 3."},
        {true, 2, 3, u"abc", ""},
        {false, 2, 3, u"a", ""},
        // Limits of 0 and 0 mean none.
        {true, 0, 0, u"abcdef", ""},
        // A surrogate pair is one character long.
        {true, 1, 1, u"\U0001F600", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vMaskValidateTestUtf8(CString(c.text)));
        VMaskValidate engine;
        engine.setFieldValueType(11);
        engine.m_strict = c.strict;
        engine.m_minValue = c.minimum;
        engine.m_maxValue = c.maximum;
        CString message;
        // An empty expected message stands for a valid text, so the table needs no separate column
        // for the result.
        EXPECT_EQ(engine.validate(CString(c.text), nullptr, &message), *c.message ? FALSE : TRUE);
        EXPECT_EQ(vMaskValidateTestUtf8(message), c.message);
    }
    // Unset limits are brought into a string's range.
    VMaskValidate engine;
    // The engine's members are changed by validate itself: -4 is raised to 0, and the untouched
    // maximum becomes 4294967295, the largest unsigned 32-bit value. Code that reads the limits
    // after validating sees these adjusted numbers.
    engine.m_minValue = -4;
    EXPECT_TRUE(engine.validate(CString(u"x"), nullptr, nullptr));
    EXPECT_EQ(engine.m_minValue, 0.0);
    EXPECT_EQ(engine.m_maxValue, 4294967295.0);
}

// Reading comes before the limits: "12x" is reported at position 2 as a bad digit, although 12
// would also exceed the maximum of 10. A number that reads well but lies outside is reported at
// position 0. The maximum itself is allowed, as the "10" case shows.
TEST_F(VMaskValidateTest, NumbersAreReadThenHeldToTheirLimits)
{
    struct Case {
        int valueType;
        const char16_t* text;
        bool valid;
        int position;
        const char* message;
    };
    const Case cases[] = {
        {6, u"7.5", true, 0, ""},
        {6, u"", false, 0, "You must enter a value for this field."},
        {6, u"12x", false, 2, "This character should be a digit."},
        {6, u"11", false, 0, "The value must be between 0.00 and 10.00."},
        {6, u"-1", false, 0, "The value must be between 0.00 and 10.00."},
        {7, u"$9.99", true, 0, ""},
        {3, u"10", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vMaskValidateTestUtf8(CString(c.text)));
        VMaskValidate engine;
        engine.setFieldValueType(c.valueType);
        engine.m_strict = TRUE;
        engine.m_minValue = 0;
        engine.m_maxValue = 10;
        int position = -5;
        CString message;
        EXPECT_EQ(engine.validate(CString(c.text), &position, &message), c.valid ? TRUE : FALSE);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(vMaskValidateTestUtf8(message), c.message);
    }
    // Not strict, the limits are not looked at.
    VMaskValidate loose;
    // m_strict is left at its default here, and 11 passes in spite of the maximum of 10.
    loose.setFieldValueType(6);
    loose.m_maxValue = 10;
    EXPECT_TRUE(loose.validate(CString(u"11"), nullptr, nullptr));
}

// An unreadable value fails even when not strict, while limits count only once m_strict is set.
// The same engine is used from step to step, so the order of the settings matters.
TEST_F(VMaskValidateTest, DatesAndTimesAreReadThenHeldToTheirLimits)
{
    VMaskValidate engine;
    engine.setFieldValueType(9);
    CString message;
    EXPECT_FALSE(engine.validate(CString(u"no date"), nullptr, &message));
    const std::string unreadable = vMaskValidateTestUtf8(message);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The rest of the message holds an example whose exact wording is left open.
    EXPECT_EQ(unreadable.rfind("Please enter a date value.\nFor example: \"", 0), 0u) << unreadable;
    EXPECT_NE(unreadable.find("YYYY"), std::string::npos) << unreadable; // the default date picture
    EXPECT_TRUE(engine.validate(CString(u"Date (2001, 3, 15)"), nullptr, &message));
    engine.m_strict = TRUE;
    // Date limits are day numbers, made by the same conversion for both ends: 15 March 2001 lies
    // between them, and the same day in 2002 lies past the upper one.
    engine.m_minDate = DateToDayNumber(2001, 1, 1);
    engine.m_maxDate = DateToDayNumber(2001, 12, 31);
    EXPECT_TRUE(engine.validate(CString(u"Date (2001, 3, 15)"), nullptr, &message));
    EXPECT_FALSE(engine.validate(CString(u"Date (2002, 3, 15)"), nullptr, &message));
    const std::string outside = vMaskValidateTestUtf8(message);
    EXPECT_EQ(outside.rfind("The date must be between ", 0), 0u) << outside;
    EXPECT_NE(outside.find("2001"), std::string::npos) << outside;
    // An empty text under strict gets the message for a required field, not the one for an
    // unreadable date.
    EXPECT_FALSE(engine.validate(CString(), nullptr, &message));
    EXPECT_EQ(vMaskValidateTestUtf8(message), "You must enter a value for this field.");

    VMaskValidate times;
    times.setFieldValueType(10);
    EXPECT_FALSE(times.validate(CString(u"half past"), nullptr, &message));
    EXPECT_EQ(vMaskValidateTestUtf8(message).rfind("Please enter a time value.\nFor example: \"", 0), 0u);
    times.m_strict = TRUE;
    // Time limits are seconds since midnight: 9:00 is 32400 and 17:00 is 61200. Noon, 43200, lies
    // between them; 18:00, 64800, does not.
    times.m_minTime = 9 * 3600;
    times.m_maxTime = 17 * 3600;
    EXPECT_TRUE(times.validate(CString(u"Time (12, 0, 0)"), nullptr, &message));
    EXPECT_FALSE(times.validate(CString(u"Time (18, 0, 0)"), nullptr, &message));
    EXPECT_EQ(vMaskValidateTestUtf8(message).rfind("The time must be between ", 0), 0u);

    VMaskValidate both;
    both.setFieldValueType(15);
    EXPECT_FALSE(both.validate(CString(u"someday"), nullptr, &message));
    EXPECT_EQ(vMaskValidateTestUtf8(message).rfind("Please enter a datetime value.\nFor example: \"", 0), 0u);
}

// Several value types share a check: 0 and 6 are both numbers, 11 and 13 both strings. An unknown
// type such as -1 ends in NoCheck, so its values aren't refused.
TEST_F(VMaskValidateTest, ValueTypesChooseTheirChecksAndOthersAreNotChecked)
{
    struct Case {
        int valueType;
        int32_t kind;
    };
    const Case cases[] = {{0, CMaskBase::NumberCheck}, {6, CMaskBase::NumberCheck},
                          {7, CMaskBase::CurrencyCheck}, {8, CMaskBase::NoCheck},
                          {9, CMaskBase::DateCheck},     {10, CMaskBase::TimeCheck},
                          {11, CMaskBase::StringCheck},  {13, CMaskBase::StringCheck},
                          {14, CMaskBase::NoCheck},      {15, CMaskBase::DateTimeCheck},
                          {-1, CMaskBase::NoCheck}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        VMaskValidate engine;
        engine.setFieldValueType(c.valueType);
        EXPECT_EQ(engine.getCheckKind(), c.kind);
    }
    // The check chosen by the value type goes before the mask: with type 8 a text of letters
    // passes although the mask asks for three digits.
    VMaskValidate unchecked;
    unchecked.setFieldValueType(8);
    ASSERT_TRUE(unchecked.setMask(CString(u"000")));
    EXPECT_TRUE(unchecked.validate(CString(u"not digits at all"), nullptr, nullptr));
}

TEST_F(VMaskValidateTest, WithoutAWindowTheEngineKeepsTheMaskAndAPasswordMaskTurnsMaskingOff)
{
    VMaskValidate engine;
    ASSERT_TRUE(engine.setMask(CString(u"(000) 000-0000")));
    // Literals count towards the length: ten digits, two brackets, a space and a dash make 14.
    EXPECT_EQ(engine.getDisplayLength(), 14);
    EXPECT_TRUE(engine.isMaskActive());
    // This word is taken as a request for password mode, not as a pattern. setMask still succeeds,
    // but the phone mask set before is gone and getMask returns an empty string.
    ASSERT_TRUE(engine.setMask(CString(u"PASSWORD")));
    EXPECT_TRUE(engine.isPasswordMode());
    EXPECT_FALSE(engine.isMaskActive());
    EXPECT_EQ(engine.getMask(), CString());
    // A single asterisk asks for the same mode; two do not, and a null mask is answered with
    // FALSE.
    EXPECT_TRUE(CMaskBase::isPasswordMask(u"*"));
    EXPECT_FALSE(CMaskBase::isPasswordMask(u"**"));
    EXPECT_FALSE(CMaskBase::isPasswordMask(nullptr));
}

TEST_F(VMaskValidateTest, MakingOneInstallsTheMessageTableForEveryMaskedControl)
{
    // SetUp has already installed the standard table, so it is taken out again. No VMaskValidate
    // may be made before the first validate below, because making one would install it.
    CMaskBase::setMessageIds(MaskMessageIds());
    CMaskEdit edit; // no window: validation needs none
    ASSERT_TRUE(edit.setMask(CString(u"000")));
    edit.m_strict = TRUE;
    int position = -1;
    CString message;
    EXPECT_FALSE(edit.validate(CString(u"1x3"), &position, &message));
    EXPECT_EQ(message, CString()) << "no table yet";
    // Made for the effect of its construction: the table is shared, so the edit that existed
    // before it now finds its messages as well.
    VMaskValidate installer;
    EXPECT_FALSE(edit.validate(CString(u"1x3"), &position, &message));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(vMaskValidateTestUtf8(message), "This character should be a digit.");
    // Text past the mask's last position is refused with a real message, not an empty one.
    ASSERT_TRUE(installer.setMask(CString(u"00")));
    EXPECT_FALSE(installer.validate(CString(u"123"), &position, &message));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(vMaskValidateTestUtf8(message), "The maximum length for this field is 2.");
}

// Calls the operations that would normally reach a window, and checks that those with a result
// give a neutral one.
TEST_F(VMaskValidateTest, TheWindowOperationsDoNothingAndNeverFail)
{
    VMaskValidate engine;
    // The text and the selection below start with other values, to show that the engine overwrites
    // them with empty results and doesn't just leave them alone.
    CString text(u"kept");
    engine.getWindowText(text);
    EXPECT_EQ(text, CString());
    int start = 5, end = 7;
    engine.getSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(engine.getPasswordChar(), u'*');
    EXPECT_EQ(engine.sendMessage(0x000C, 0, 0), 0);
    EXPECT_EQ(engine.getWnd(), nullptr);
    EXPECT_EQ(engine.messageBox(u"text", u"caption", 0), 0);
    engine.setWindowText(u"ignored");
    engine.setSel(0, 3, FALSE);
    engine.cut();
    engine.paste();
    engine.setFocus();
    EXPECT_FALSE(engine.openClipboard());
    // Typing into it changes nothing and asks nothing of a window.
    ASSERT_TRUE(engine.setMask(CString(u"000")));
    engine.onChar(u'5', 1, 0);
    engine.onKeyDown(0x2E, 1, 0);
    engine.getText(text);
    EXPECT_EQ(engine.getMask(), CString(u"000"));
}

} // namespace

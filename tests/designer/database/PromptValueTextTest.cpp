// The value texts of the parameter prompt: unfilled optional mask positions
// stripped, texts brought into their canonical form, values written as
// formula literals that read back, and a mask engine configured from a
// parameter.
#include "designer/database/PromptValueText.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/report/ReportTestSupport.h"
#include "widgets/masks/VMaskValidate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PromptValueTextTest : public reporttest::ReportTest {
protected:
    reporttest::TestReport m_report;
};

TEST_F(PromptValueTextTest, TrimMaskPromptStripsOnlyTheOptionalPositions)
{
    struct Case {
        const char16_t* text;
        const char16_t* mask;
        const char16_t* trimmed;
    } const cases[] = {
        {u"__12__", u"999999", u"12"},
        {u"__12__", u"000000", u"__12__"},   // required positions keep their prompts
        {u"__12__", u"990099", u"12"},
        {u"__12__", u"09??00", u"__12__"},   // the first position is required: nothing leaves the front
        {u"_a_", u"?a&", u"a_"},            // the last position is required
        {u"__", u"C#", u""},
        {u"12", u"", u"12"},
        {u"___", u"9", u"__"},              // a text past its mask keeps what has no position
    };
    for (const Case& c : cases) {
        CString text(c.text);
        TrimMaskPrompt(text, CString(c.mask));
        EXPECT_EQ(text, CString(c.trimmed)) << CString(c.text).ToUtf8() << " under " << CString(c.mask).ToUtf8();
    }
}

TEST_F(PromptValueTextTest, TextsAreNormalisedAndLiteralsReadBack)
{
    struct Case {
        int32_t type;
        const char16_t* text;
        bool parses;
        const char16_t* normal;
    } const cases[] = {
        {6, u"12", true, u"12.00"},
        {6, u"1,234.5", true, u"1,234.50"},
        {6, u"twelve", false, u"twelve"},
        {8, u"true", true, u"True"},
        {9, u"Date (2024, 2, 29)", true, u""},
        {9, u"Date (2023, 2, 29)", false, u"Date (2023, 2, 29)"},
        {11, u"as typed", true, u"as typed"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(NormaliseValueText(c.type, text), c.parses) << CString(c.text).ToUtf8();
        if (*c.normal) {
            EXPECT_EQ(text, CString(c.normal)) << CString(c.text).ToUtf8();
        }
    }
    PromptValue moment;
    moment.isNull = false;
    moment.integer = DateToDayNumber(2024, 2, 29);
    moment.timePart = 13 * 3600 + 5;
    PromptValue back;
    ASSERT_TRUE(PromptValueFromText(15, PromptValueLiteral(15, moment), back)) << PromptValueLiteral(15, moment).ToUtf8();
    EXPECT_EQ(back, moment);
    EXPECT_TRUE(PromptValueText(9, PromptValue()).IsEmpty()) << "the null value has no text";
}

// The one normaliser of the prompt and the default values dialogs over
// every value type a parameter takes: a text that parses comes back in the
// type's default form (exactly where that form is the same in every
// locale), reads back as the same value and stays as it is when
// normalised again; a text that does not parse is left alone.
TEST_F(PromptValueTextTest, EveryValueTypeIsNormalisedToATextThatReadsBackAsTheSameValue)
{
    struct Case {
        int32_t type;
        const char16_t* text;
        bool parses;
        const char16_t* normal;
    } const cases[] = {
        {6, u"7", true, u"7.00"},
        {6, u"-1234.567", true, u"-1,234.567"},
        {6, u"7 apples", false, nullptr},
        {7, u"12.5", true, nullptr},
        {7, u"twelve", false, nullptr},
        {8, u"FALSE", true, u"False"},
        {8, u"maybe", false, nullptr},
        {9, u"Date (2024, 2, 29)", true, nullptr},
        {9, u"Date (2024, 13, 1)", false, nullptr},
        {10, u"Time (13, 5, 0)", true, nullptr},
        {10, u"Time (25, 0, 0)", false, nullptr},
        {11, u"North", true, u"North"},
        {15, u"DateTime (2024, 2, 29, 13, 0, 5)", true, nullptr},
        {15, u"DateTime (2024, 2, 30, 13, 0, 5)", false, nullptr},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.type) + " " + CString(c.text).ToUtf8();
        CString text(c.text);
        ASSERT_EQ(NormaliseValueText(c.type, text), c.parses) << label;
        if (!c.parses) {
            EXPECT_EQ(text, CString(c.text)) << label << ": a text that does not parse is left";
            continue;
        }
        if (c.normal) {
            EXPECT_EQ(text.ToUtf8(), CString(c.normal).ToUtf8()) << label;
        }
        PromptValue typed;
        PromptValue normal;
        ASSERT_TRUE(PromptValueFromText(c.type, CString(c.text), typed)) << label;
        ASSERT_TRUE(PromptValueFromText(c.type, text, normal)) << label << " as " << text.ToUtf8();
        EXPECT_EQ(normal, typed) << label << " as " << text.ToUtf8();
        CString again = text;
        ASSERT_TRUE(NormaliseValueText(c.type, again)) << label;
        EXPECT_EQ(again, text) << label << ": the default form is its own normal form";
    }
}

TEST_F(PromptValueTextTest, TheMaskEngineTakesTheParametersMaskAndLimits)
{
    RDPromptingVarFieldDefinition amount(m_report.fields, u"Amount", 1600, 6);
    amount.setRangeLimit(1, 10, 20);
    VMaskValidate validator;
    ConfigureMaskFromParameter(validator, amount);
    int position = -1;
    CString message;
    EXPECT_TRUE(validator.validate(u"15", &position, &message));
    EXPECT_FALSE(validator.validate(u"25", &position, &message));
    EXPECT_FALSE(message.IsEmpty());
    RDPromptingVarFieldDefinition code(m_report.fields, u"Code", 1601, 11);
    ASSERT_TRUE(code.setEditMask(u"LL-00"));
    ConfigureMaskFromParameter(validator, code);
    EXPECT_TRUE(validator.m_strict) << "a mask makes the limits apply";
    EXPECT_FALSE(validator.validate(u"A1-23", &position, &message));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(message.ToUtf8(), "This character should be a letter.");
}

} // namespace

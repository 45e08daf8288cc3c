// The paths and values of lumora automation: steps with their call
// arguments, a put's split at its first free '=', and how values print.
#include "platform/base/Utf.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IDispatch.h"
#include "tools/lumora/automation/AutomationPath.h"
#include "tools/lumora/automation/AutomationValueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step as text: Name, or Name(arg|arg) with each argument's type and
// value, for comparing whole parses in one line.
std::string automationPathShape(const std::vector<AutomationStep>& steps)
{
    std::string shape;
    for (const AutomationStep& step : steps) {
        if (!shape.empty())
            shape += '.';
        shape += ToUtf8(step.name);
        if (!step.call)
            continue;
        shape += '(';
        for (size_t i = 0; i < step.arguments.size(); ++i) {
            const VARIANT& argument = step.arguments[i].get();
            shape += i ? "|" : "";
            shape += std::to_string(argument.vt) + ":" + AutomationValueText(argument);
        }
        shape += ')';
    }
    return shape;
}

struct AutomationPathCase {
    const char* path;
    const char* shape;
};

class AutomationPathParseTest : public ::testing::TestWithParam<AutomationPathCase> {};

TEST_P(AutomationPathParseTest, GivesItsSteps)
{
    std::vector<AutomationStep> steps;
    std::string problem;
    ASSERT_TRUE(ParseAutomationPath(GetParam().path, steps, problem)) << problem;
    EXPECT_EQ(automationPathShape(steps), GetParam().shape);
}

// VT_I4 is 3, VT_R8 5, VT_BSTR 8, VT_BOOL 11.
INSTANTIATE_TEST_SUITE_P(Paths, AutomationPathParseTest,
    ::testing::Values(AutomationPathCase{"Name", "Name"}, AutomationPathCase{"Database.Links.Count",
                                                              "Database.Links.Count"},
        AutomationPathCase{"Refresh()", "Refresh()"},
        AutomationPathCase{"ParameterFields.Item(1).Name", "ParameterFields.Item(3:1).Name"},
        AutomationPathCase{"RecordSortFields.Add(\"{orders.freight}\", 1).Direction",
            "RecordSortFields.Add(8:{orders.freight}|3:1).Direction"},
        AutomationPathCase{"F(-7, +8, TRUE, false)", "F(3:-7|3:8|11:True|11:False)"},
        AutomationPathCase{"F(2.5, 1e3, 4294967296)", "F(5:2.5|5:1000|5:4294967296)"},
        AutomationPathCase{"F(\"a \\\"b\\\" \\\\ c\", \"\")", "F(8:a \"b\" \\ c|8:)"},
        AutomationPathCase{"F(\"x,y)\")", "F(8:x,y))"}, AutomationPathCase{"_a1.b_2", "_a1.b_2"}));

struct AutomationBadPathCase {
    const char* path;
    const char* problem;
};

class AutomationBadPathTest : public ::testing::TestWithParam<AutomationBadPathCase> {};

TEST_P(AutomationBadPathTest, IsRefusedWithItsProblem)
{
    std::vector<AutomationStep> steps;
    std::string problem;
    EXPECT_FALSE(ParseAutomationPath(GetParam().path, steps, problem));
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Paths, AutomationBadPathTest,
    ::testing::Values(AutomationBadPathCase{"", "a step without its name"},
        AutomationBadPathCase{"A.", "a step without its name"}, AutomationBadPathCase{"1A", "a name expected"},
        AutomationBadPathCase{"A..B", "a name expected"}, AutomationBadPathCase{"A B", "unexpected ' '"},
        AutomationBadPathCase{"A(1", "an argument list without its ')'"},
        AutomationBadPathCase{"A(1,)", "an argument is an integer, true, false or a quoted string"},
        AutomationBadPathCase{"A(inf)", "an argument is an integer, true, false or a quoted string"},
        AutomationBadPathCase{"A(0x10)", "an argument is an integer, true, false or a quoted string"},
        AutomationBadPathCase{"A(\"x)", "a string without its closing quote"},
        AutomationBadPathCase{"A(\"\\n\")", "a string escapes only \\\" and \\\\"},
        AutomationBadPathCase{"A(1)x", "unexpected 'x'"}));

struct AutomationPutCase {
    const char* put;
    bool split;
    const char* path;
    const char* value;
};

class AutomationPutSplitTest : public ::testing::TestWithParam<AutomationPutCase> {};

TEST_P(AutomationPutSplitTest, SplitsAtTheFirstFreeEquals)
{
    std::string path;
    std::string value;
    ASSERT_EQ(SplitAutomationPut(GetParam().put, path, value), GetParam().split);
    if (GetParam().split) {
        EXPECT_EQ(path, GetParam().path);
        EXPECT_EQ(value, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Puts, AutomationPutSplitTest,
    ::testing::Values(AutomationPutCase{"A=1", true, "A", "1"}, AutomationPutCase{"A=b=c", true, "A", "b=c"},
        AutomationPutCase{"A(\"x=y\").B=2", true, "A(\"x=y\").B", "2"},
        AutomationPutCase{"A(\"\\\"=\").B=", true, "A(\"\\\"=\").B", ""},
        AutomationPutCase{"A(B=1)", false, "", ""}, AutomationPutCase{"A", false, "", ""}));

struct AutomationValueCase {
    const char* text;
    VARTYPE type;
    const char* shown;
};

class AutomationValueParseTest : public ::testing::TestWithParam<AutomationValueCase> {};

TEST_P(AutomationValueParseTest, TakesItsTypeAndPrintsBack)
{
    AutomationValue value;
    std::string problem;
    ASSERT_TRUE(ParseAutomationValue(GetParam().text, value, problem)) << problem;
    EXPECT_EQ(value.get().vt, GetParam().type);
    EXPECT_EQ(AutomationValueText(value.get()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, AutomationValueParseTest,
    ::testing::Values(AutomationValueCase{"12", VT_I4, "12"}, AutomationValueCase{"-2147483648", VT_I4, "-2147483648"},
        AutomationValueCase{"2147483648", VT_R8, "2147483648"}, AutomationValueCase{"0.25", VT_R8, "0.25"},
        AutomationValueCase{"True", VT_BOOL, "True"}, AutomationValueCase{"false", VT_BOOL, "False"},
        AutomationValueCase{"word", VT_BSTR, "word"}, AutomationValueCase{"", VT_BSTR, ""},
        AutomationValueCase{"12abc", VT_BSTR, "12abc"}, AutomationValueCase{"\"12\"", VT_BSTR, "12"},
        AutomationValueCase{"\"true\"", VT_BSTR, "true"}, AutomationValueCase{"nan", VT_BSTR, "nan"}));

TEST(AutomationValueTextTest, ShowsEachKindOfVariant)
{
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(AutomationValueText(value), "Empty");
    value.vt = VT_NULL;
    EXPECT_EQ(AutomationValueText(value), "Null");
    value.vt = VT_I2;
    value.iVal = -3;
    EXPECT_EQ(AutomationValueText(value), "-3");
    value.vt = VT_DATE;
    value.date = 36526.5;
    EXPECT_EQ(AutomationValueText(value), "1/1/2000 12:00:00 PM");
    value.vt = VT_DISPATCH;
    value.pdispVal = nullptr;
    EXPECT_EQ(AutomationValueText(value), "Nothing");
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    EXPECT_EQ(AutomationValueText(value), "Error 0x80020004");
    LONG held = 41;
    value.vt = VT_I4 | VT_BYREF;
    value.plVal = &held;
    EXPECT_EQ(AutomationValueText(value), "41");
}

TEST(AutomationValueTextTest, AFailureWithoutErrorInfoIsNamedByItsHResult)
{
    (void)SetErrorInfo(0, nullptr);
    EXPECT_EQ(AutomationFailureText(E_ACCESSDENIED), "E_ACCESSDENIED");
    EXPECT_EQ(AutomationFailureText(DISP_E_UNKNOWNNAME), "DISP_E_UNKNOWNNAME");
    EXPECT_EQ(AutomationFailureText(MakeHResult(0x80041234u)), "failed");
}

TEST(AutomationValueTextTest, AFailureWithErrorInfoGivesItsDescriptionOnce)
{
    ICreateErrorInfo* created = nullptr;
    ASSERT_EQ(CreateErrorInfo(&created), S_OK);
    created->SetDescription(u"Not supported.");
    IErrorInfo* info = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    ASSERT_EQ(SetErrorInfo(0, info), S_OK);
    info->Release();
    created->Release();
    EXPECT_EQ(AutomationFailureText(MakeHResult(0x80043B04u)), "Not supported.");
    // Taken: the next failure has none.
    EXPECT_EQ(AutomationFailureText(E_POINTER), "E_POINTER");
}

} // namespace

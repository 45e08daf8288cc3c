// The operator items the condition panels offer by value type, and typed
// values read as a field's condition values: parameter references only of
// the report's parameters, other texts only when they are values of the
// field's type.
#include "designer/experts/ConditionOperatorItems.h"
#include "designer/experts/ConditionValueText.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Reduces the items to their codes in the order offered, so that a test can compare a whole list
// at once and catch a moved item as well as a missing one.
std::vector<int32_t> panelCodesOf(int32_t valueType, bool withFormula)
{
    std::vector<int32_t> codes;
    for (const ConditionOperatorItem& item : ConditionOperatorItems(valueType, withFormula))
        codes.push_back(item.code);
    return codes;
}

TEST(ConditionOperatorItemsTest, EachValueTypeHasItsItemsInOrder)
{
    // The order is that of the list shown and not of the numbers: 9 and 10 come before 3, and 5
    // before 4. Code must therefore not take a code for a position.
    EXPECT_EQ(panelCodesOf(11, true), (std::vector<int32_t>{0, 1, 2, 9, 10, 3, 5, 4, 6, 7, 8, 21, 22, 17, 18, 25}));
    EXPECT_EQ(panelCodesOf(9, true), (std::vector<int32_t>{0, 1, 2, 9, 10, 3, 5, 4, 6, 7, 8, 13, 14, 25}));
    EXPECT_EQ(panelCodesOf(15, true).size(), 14u);
    EXPECT_EQ(panelCodesOf(8, true), (std::vector<int32_t>{0, 15, 16, 25}));
    EXPECT_EQ(panelCodesOf(6, true), (std::vector<int32_t>{0, 1, 2, 9, 10, 3, 5, 4, 6, 7, 8, 25}));
    EXPECT_EQ(panelCodesOf(10, true).size(), 12u);
    // The wizard's page never offers "formula:".
    EXPECT_EQ(panelCodesOf(11, false).size(), 15u);
    const std::vector<ConditionOperatorItem> strings = ConditionOperatorItems(11, true);
    EXPECT_EQ(strings.front().stringId, 20587u);
    // The last item has code 25 in each of these lists, yet its string differs by value type:
    // 20602 here, 20487 for type 8. The text has to be looked up through the item, never from the
    // code alone.
    EXPECT_EQ(strings.back().stringId, 20602u);
    EXPECT_EQ(ConditionOperatorItems(8, true).back().stringId, 20487u);
    EXPECT_EQ(ConditionOperatorItems(9, true).back().stringId, 21454u);
    EXPECT_EQ(ConditionOperatorItems(6, true).back().stringId, 20747u);
    // Positions count from zero, so code 21, the twelfth item of the string list, is at 11. Code
    // 13 is offered for type 9 but not here, which gives -1.
    EXPECT_EQ(OperatorItemIndex(strings, 21), 11);
    EXPECT_EQ(OperatorItemIndex(strings, 13), -1);
}

// The module's string table is read through a test module.
class ConditionOperatorStringsTest : public reporttest::ReportTest {};

TEST_F(ConditionOperatorStringsTest, EveryItemHasItsTextInTheStringTable)
{
    for (int32_t type : {6, 8, 9, 11}) {
        for (const ConditionOperatorItem& item : ConditionOperatorItems(type, true)) {
            CString text;
            EXPECT_TRUE(text.LoadString(item.stringId)) << item.stringId;
            EXPECT_FALSE(text.IsEmpty()) << item.stringId;
        }
    }
}

class ConditionValueTextTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", 11);
        day = m_report.addDatabaseField(u"Orders", u"Date", 9);
        // The one parameter of this report. It makes {?Year} a reference that can be found, while
        // {?Nowhere} has the same form and is refused.
        auto* parameter = new RDPromptingVarFieldDefinition(m_report.fields, u"Year", 1300, 6);
        ASSERT_TRUE(m_report.fields->addField(parameter));
    }

    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* day = nullptr;
};

TEST_F(ConditionValueTextTest, ATypedTextIsAValueOfTheFieldsTypeOrRefused)
{
    using Result = ConditionValueTextResult;
    // A text that opens with {? is judged as a reference and nothing else, so its failures are
    // BadParameter and not NotParsed. The reference must be the whole text: {?Year} followed by
    // more is refused although Year exists. A date must be a real day, which 2021-02-30 is not,
    // and the empty text is a value for a string field.
    const struct {
        const char16_t* text;
        RDDatabaseFieldDefinition* field;
        Result result;
    } cases[] = {
        {u"12.5", amount, Result::Value},
        {u"ten", amount, Result::NotParsed},
        {u"Date (2021, 3, 27)", day, Result::Value},
        {u"2021-02-30", day, Result::NotParsed},
        {u"anything", region, Result::Value},
        {u"", region, Result::Value},
        {u"{?Year}", amount, Result::Value},
        {u"{?}", amount, Result::BadParameter},
        {u"{?", amount, Result::BadParameter},
        {u"{?Nowhere}", amount, Result::BadParameter},
        {u"{?Year} or {Orders.Region}", amount, Result::BadParameter},
        {u"{?Ye{ar}", amount, Result::BadParameter},
    };
    for (const auto& example : cases) {
        FieldRangeValue value;
        EXPECT_EQ(ValueFromControlText(example.text, *example.field, value), example.result)
            << CString(example.text).ToUtf8();
    }
    // The table checks only the answers, so these two reads look at the value itself, once for a
    // plain number and once for a reference.
    FieldRangeValue number;
    ASSERT_EQ(ValueFromControlText(u"12.5", *amount, number), Result::Value);
    EXPECT_EQ(number, FieldRangeValue::ofNumber(12.5));
    FieldRangeValue parameter;
    ASSERT_EQ(ValueFromControlText(u"{?Year}", *amount, parameter), Result::Value);
    // A reference on a number field is not turned into a number. It keeps its text, braces
    // included, and the flag tells it from a value such as 12.5.
    EXPECT_TRUE(parameter.rawText);
    EXPECT_EQ(parameter.text, CString(u"{?Year}"));
}

} // namespace

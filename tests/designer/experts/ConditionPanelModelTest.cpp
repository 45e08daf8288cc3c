// The condition panel's rules without its window: the value controls each
// operator shows, which operator changes clear the values typed, when OK
// may be pressed, and the condition read back from the texts (the entry
// line counted as added, patterns as pairs, refused values with their
// message), also after a condition was shown and read again unchanged.
#include "designer/experts/ConditionPanelModel.h"

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace Op = FieldRangeOperator;
namespace C = ConditionControls;

// Each test works on a fresh report whose Orders table has a number, a string and a date field, so
// a case picks its field for the way that type reads a text. The tests call the model alone: a
// condition goes in through setCondition, a ConditionPanelTexts stands for what the controls hold,
// and readCondition turns those texts back into a condition.
class ConditionPanelModelTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        day = m_report.addDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType);
    }
    ConditionPanelModel modelOf(RDFieldDefinition* field, int32_t code, bool onlyField = true)
    {
        ConditionPanelModel model(field, field->getValueType(), true);
        // The range carries an operator but no values, so what the tests see follows from the
        // operator and the onlyField flag. The same formula text goes in for every operator and
        // must not matter to the others: EqualTo still shows just its first value.
        model.setCondition(FieldRange(field, code), CString(u"{Orders.Amount} > {Orders.Region}"), onlyField);
        return model;
    }

    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* day = nullptr;
};

TEST_F(ConditionPanelModelTest, EachOperatorShowsItsValueControls)
{
    const struct {
        int32_t code;
        bool onlyField;
        // A bit mask compared as a whole, so one control too many fails as surely as one missing.
        uint32_t shown;
    } cases[] = {
        {Op::AnyValue, true, 0},
        {Op::IsTrue, true, 0},
        {Op::IsFalse, true, 0},
        {Op::EqualTo, true, C::FirstValue},
        {Op::GreaterOrEqual, true, C::FirstValue},
        {Op::Between, true, C::FirstValue | C::AndNote | C::SecondValue},
        {Op::NotBetween, true, C::FirstValue | C::AndNote | C::SecondValue},
        {Op::InPeriod, true, C::Period},
        {Op::NotInPeriod, true, C::Period},
        {Op::OneOf, true, C::FirstValue | C::ValueList},
        {Op::NotStartsWith, true, C::FirstValue | C::ValueList},
        {Op::Like, true, C::FirstValue | C::ValueList | C::WildcardNote},
        {Op::NotLike, true, C::FirstValue | C::ValueList | C::WildcardNote},
        {Op::Formula, true, C::FormulaEdit},
        {Op::Formula, false, C::CompositeNote},
    };
    for (const auto& example : cases) {
        // The two Formula rows differ only in onlyField: true gives the edit control, false gives
        // the note in its place and a locked operator.
        const ConditionPanelModel model = modelOf(region, example.code, example.onlyField);
        EXPECT_EQ(model.getShownControls(), example.shown) << example.code;
        // Only a term naming other fields locks the operator.
        EXPECT_EQ(model.isOperatorEnabled(), example.onlyField) << example.code;
    }
}

TEST_F(ConditionPanelModelTest, OnlyAChangeToAnotherGroupOfControlsClearsTheValues)
{
    // The rule has a direction. From AnyValue to EqualTo clears, while from EqualTo to AnyValue
    // does not, although the first value's control disappears in that step.
    const struct {
        int32_t from;
        int32_t to;
        bool clears;
    } cases[] = {
        {Op::EqualTo, Op::Between, true},
        {Op::EqualTo, Op::NotEqualTo, false},
        {Op::Between, Op::NotBetween, false},
        {Op::Between, Op::LessThan, true},
        {Op::OneOf, Op::StartsWith, false},
        {Op::EqualTo, Op::OneOf, true},
        {Op::AnyValue, Op::EqualTo, true},
        {Op::EqualTo, Op::AnyValue, false},
        {Op::OneOf, Op::LikeOneOf, false},
    };
    for (const auto& example : cases) {
        ConditionPanelModel model = modelOf(region, example.from);
        // The assertion comes first because getPreviousCode and clearsValues describe the change
        // just made and would mean nothing after a refused one.
        ASSERT_TRUE(model.chooseOperator(example.to));
        EXPECT_EQ(model.getPreviousCode(), example.from);
        EXPECT_EQ(model.clearsValues(), example.clears) << example.from << " to " << example.to;
    }
    // Choosing the operator already set answers false, which tells a caller that there is no
    // change to act on.
    ConditionPanelModel same = modelOf(region, Op::EqualTo);
    EXPECT_FALSE(same.chooseOperator(Op::EqualTo));
}

TEST_F(ConditionPanelModelTest, OkWaitsForTheValuesTheOperatorNeeds)
{
    // Left as constructed: no texts, no listed values and no period chosen. The InPeriod row below
    // relies on the default period not counting as a choice.
    ConditionPanelTexts empty;
    ConditionPanelTexts first;
    first.first = u"5";
    ConditionPanelTexts both = first;
    both.second = u"9";
    ConditionPanelTexts listed;
    listed.list = {CString(u"a")};
    ConditionPanelTexts period;
    period.period = 3;
    const struct {
        RDFieldDefinition* field;
        int32_t code;
        // A reference, so the texts above must be filled in before the table is built and must
        // live as long as it does.
        const ConditionPanelTexts& texts;
        bool complete;
    } cases[] = {
        // The empty text is a value of a string field, not of a number field.
        {region, Op::EqualTo, empty, true},
        {amount, Op::EqualTo, empty, false},
        {amount, Op::EqualTo, first, true},
        {amount, Op::Between, first, false},
        {amount, Op::Between, both, true},
        {region, Op::OneOf, empty, false},
        {region, Op::OneOf, first, true},
        {region, Op::OneOf, listed, true},
        {day, Op::InPeriod, empty, false},
        {day, Op::InPeriod, period, true},
        {amount, Op::Formula, empty, false},
        {amount, Op::AnyValue, empty, true},
    };
    for (const auto& example : cases) {
        // Built here and not through modelOf, because modelOf always passes a formula text. With
        // an empty one, the Formula row can only be judged by the empty texts handed to
        // isComplete.
        ConditionPanelModel model(example.field, example.field->getValueType(), true);
        model.setCondition(FieldRange(example.field, example.code), CString(), true);
        EXPECT_EQ(model.isComplete(example.texts), example.complete) << example.code;
    }
}

TEST_F(ConditionPanelModelTest, TheTextsGiveTheCondition)
{
    ConditionPanelModel model = modelOf(region, Op::OneOf);
    ConditionPanelTexts texts;
    texts.list = {CString(u"b"), CString(u"a")};
    texts.first = u"c";
    // These four are reused by every read in this test, so each successful read has to replace
    // what the one before it left behind.
    FieldRange condition;
    CString raw;
    CString refused;
    ConditionValueTextResult result = ConditionValueTextResult::Value;
    ASSERT_TRUE(model.readCondition(texts, condition, raw, refused, result));
    EXPECT_EQ(condition.getOperator(), Op::OneOf);
    EXPECT_EQ(condition.getField(), region);
    // Listed values come first in the order of the list, unsorted, and the entry line follows as
    // the last: b, a, then c.
    EXPECT_EQ(condition.getValues(), (FieldValueList{FieldRangeValue::ofString(u"b"), FieldRangeValue::ofString(u"a"),
                                         FieldRangeValue::ofString(u"c")}));
    // Text left in the entry line that the list holds is not added twice.
    texts.first = u"a";
    ASSERT_TRUE(model.readCondition(texts, condition, raw, refused, result));
    // The list still holds b and a, and the entry line now repeats a, so the count stays at 2
    // where c had made it 3.
    EXPECT_EQ(condition.getValues().size(), 2u);

    ConditionPanelModel like = modelOf(region, Op::Like);
    texts = ConditionPanelTexts();
    texts.list = {CString(u"A*")};
    ASSERT_TRUE(like.readCondition(texts, condition, raw, refused, result));
    // One listed pattern gives two values, so for pattern operators the number of values is twice
    // the number of patterns.
    EXPECT_EQ(condition.getValues(), (FieldValueList{FieldRangeValue::ofString(u"A*"), FieldRangeValue::ofString(u"A*")}))
        << "a pattern is held as the pair (pattern, pattern)";

    ConditionPanelModel period = modelOf(day, Op::InPeriod);
    texts = ConditionPanelTexts();
    // A position counted from zero in ConditionPeriodNames, where entry 6 is LastFullMonth. The
    // condition keeps the name as a string value, even though the field is a date.
    texts.period = 6;
    ASSERT_TRUE(period.readCondition(texts, condition, raw, refused, result));
    EXPECT_EQ(condition.getValues(), FieldValueList{FieldRangeValue::ofString(u"LastFullMonth")});

    ConditionPanelModel formula = modelOf(amount, Op::Formula);
    texts = ConditionPanelTexts();
    texts.formula = u"{Orders.Amount} > 3";
    ASSERT_TRUE(formula.readCondition(texts, condition, raw, refused, result));
    EXPECT_EQ(raw, CString(u"{Orders.Amount} > 3"));
    // The formula comes back through the raw text alone. The empty list also shows that the period
    // name from the previous read is gone from the reused condition.
    EXPECT_TRUE(condition.getValues().empty());
}

TEST_F(ConditionPanelModelTest, AValueThatIsNoneOfTheFieldsTypeIsRefusedWithItsMessage)
{
    // The report of this fixture has no parameters, so a reference fails even when it is well
    // formed, as {?Nowhere} is. In the Between row the first value is a good number and the second
    // is not, so the refused text must be x9 and not 1. The OneOf row has its text in the entry
    // line only, which shows that this line is checked like a listed value.
    const struct {
        int32_t code;
        const char16_t* first;
        const char16_t* second;
        ConditionValueTextResult result;
        const char16_t* refused;
        const char16_t* message;
    } cases[] = {
        {Op::EqualTo, u"ten", u"", ConditionValueTextResult::NotParsed, u"ten", u"Please enter a number."},
        {Op::Between, u"1", u"x9", ConditionValueTextResult::NotParsed, u"x9", u"Please enter a number."},
        {Op::OneOf, u"{?", u"", ConditionValueTextResult::BadParameter, u"{?",
            u"The parameter '{?' could not be found."},
        {Op::EqualTo, u"{?Nowhere}", u"", ConditionValueTextResult::BadParameter, u"{?Nowhere}",
            u"The parameter '{?Nowhere}' could not be found."},
    };
    for (const auto& example : cases) {
        ConditionPanelModel model = modelOf(amount, example.code);
        ConditionPanelTexts texts;
        texts.first = example.first;
        texts.second = example.second;
        FieldRange condition;
        CString raw;
        CString refused;
        // Starts as Value, which no row expects, so a match below can only come from the call
        // having set it.
        ConditionValueTextResult result = ConditionValueTextResult::Value;
        EXPECT_FALSE(model.readCondition(texts, condition, raw, refused, result)) << CString(example.first).ToUtf8();
        EXPECT_EQ(result, example.result);
        EXPECT_EQ(refused, CString(example.refused));
        // Wrapped in a std::u16string so that the characters are compared and not two pointers.
        EXPECT_EQ(std::u16string(model.refusalMessage(refused, result).GetString()), example.message);
    }
}

TEST_F(ConditionPanelModelTest, AShownConditionReadsBackAsItWas)
{
    // The values are picked for what their texts must carry unharmed: a fraction, a minus sign, a
    // space inside a string, a date and a period name. StartsWith holds its pattern as a pair, so
    // its two equal values must be shown as one pattern and come back as two.
    const std::vector<FieldRange> conditions = {
        FieldRange(amount, Op::Between, {FieldRangeValue::ofNumber(100), FieldRangeValue::ofNumber(200.5)}),
        FieldRange(amount, Op::LessThan, {FieldRangeValue::ofNumber(-3)}),
        FieldRange(region, Op::NoneOf, {FieldRangeValue::ofString(u"x"), FieldRangeValue::ofString(u"y z")}),
        FieldRange(region, Op::StartsWith, {FieldRangeValue::ofString(u"Ab"), FieldRangeValue::ofString(u"Ab")}),
        FieldRange(day, Op::EqualTo, {FieldRangeValue::ofDate(2459301)}),
        FieldRange(day, Op::NotInPeriod, {FieldRangeValue::ofString(u"Calendar2ndQtr")}),
    };
    for (const FieldRange& shown : conditions) {
        RDFieldDefinition* field = shown.getField()->asFieldDefinition();
        ConditionPanelModel model(field, field->getValueType(), true);
        model.setCondition(shown, CString(), true);
        // A condition that was just shown must count as complete before anything is typed, or OK
        // would be disabled for a condition that needs no change.
        EXPECT_TRUE(model.isComplete(model.getShownTexts())) << shown.getOperator();
        // A new range for each condition, so equal values cannot be left over from the one before.
        FieldRange read;
        CString raw;
        CString refused;
        ConditionValueTextResult result = ConditionValueTextResult::Value;
        ASSERT_TRUE(model.readCondition(model.getShownTexts(), read, raw, refused, result))
            << shown.getOperator() << " " << refused.ToUtf8();
        EXPECT_EQ(read.getOperator(), shown.getOperator());
        EXPECT_EQ(read.getValues(), shown.getValues()) << shown.getOperator();
    }
}

TEST_F(ConditionPanelModelTest, ATextLongerThanTheFieldIsComparedWhole)
{
    // Five characters and the terminator, two bytes each.
    region->setValueLength(12);
    ConditionPanelModel model = modelOf(region, Op::EqualTo);
    ConditionPanelTexts texts;
    // Seven characters, two more than the field can hold.
    texts.first = u"abcdefg";
    FieldRange condition;
    CString raw;
    CString refused;
    ConditionValueTextResult result = ConditionValueTextResult::Value;
    ASSERT_TRUE(model.readCondition(texts, condition, raw, refused, result));
    EXPECT_EQ(condition.getValues(), FieldValueList{FieldRangeValue::ofString(u"abcdefg")})
        << "cut to \"abcde\" it would select a value the field can hold instead";
}

TEST(ConditionPeriodNamesTest, TheTwentySevenPeriodsInTheFormulaLanguagesOrder)
{
    // The order matters as much as the names, because the panel's texts hold a period as a
    // position in this list. An entry put in or moved would make an unchanged position give a
    // different period.
    const std::vector<CString>& names = ConditionPeriodNames();
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names.front(), CString(u"WeekToDateFromSun"));
    EXPECT_EQ(names[6], CString(u"LastFullMonth"));
    EXPECT_EQ(names.back(), CString(u"LastYearYTD"));
}

} // namespace

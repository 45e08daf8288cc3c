// A record selection formula taken apart into per-field conditions and put
// back together with one field's condition changed.
#include "designer/experts/SelectionFormulaContext.h"

#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace Op = FieldRangeOperator;
using V = FieldRangeValue;

// Each test puts a text into the one record selection formula, parses it into a context, and then
// either reads a field's condition from that context or applies a changed one and compares the
// formula's new text. The fields differ in value type, so that number, text, true/false and date
// conditions can all be tried.
class SelectionFormulaContextTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        cost = m_report.addDatabaseField(u"Orders", u"Cost", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", 11);
        shipped = m_report.addDatabaseField(u"Orders", u"Shipped", 8);
        day = m_report.addDatabaseField(u"Orders", u"Date", 9);
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", selection, RDFieldDefinition::RecordSelection),
            0u);
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    }
    void TearDown() override
    {
        // Put back while m_services still exists, since the fixture's members are destroyed after
        // TearDown.
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
        ReportTest::TearDown();
    }
    // The context of the selection formula holding `text`, parsed.
    SelectionFormulaContext contextOf(const char16_t* text)
    {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a context. Each call overwrites the same formula, so a context from an
        // earlier call no longer matches the formula's text.
        EXPECT_EQ(SetFormulaTextAndCompile(selection, text, 0), 0u) << CString(text).ToUtf8();
        SelectionFormulaContext context;
        context.formula = selection;
        context.showErrors = false;
        EXPECT_EQ(ParseSelectionFormula(selection, context.tree), 0u);
        return context;
    }
    // Reads the condition of one field from a fresh context. The outcome comes back in three
    // parts: the condition itself, whether the field's terms concern that field only, and the text
    // of those terms. The last is taken from the context, so it has to be read after
    // ConditionForField.
    FieldRange conditionOf(const char16_t* text, RDFieldDefinitionInterface* field, bool& only, CString& raw)
    {
        SelectionFormulaContext context = contextOf(text);
        FieldRange condition;
        ConditionForField(context, field, condition, only);
        raw = context.rawText;
        return condition;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* cost = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* shipped = nullptr;
    RDDatabaseFieldDefinition* day = nullptr;
    RDFormulaFieldDefinition* selection = nullptr;
};

TEST_F(SelectionFormulaContextTest, AFieldsTermsGiveTheConditionTheExpertShows)
{
    // One pattern comes back as two equal values for Like and StartsWith, hence {a, a} in those
    // rows.
    const V a = V::ofString(u"a*");
    // Terms joined by "and" are folded into one condition where an operator fits: >= 100 and <=
    // 200 become Between 100 and 200. With > 100 and < 200 the bounds are left out, which Between
    // does not express, so the result is Formula with no values; so is = 5 and = 6. A "not" is
    // turned into the opposite operator: not (>= 100) gives LessThan 100. Terms of other fields
    // are passed over, and a field without a term gets AnyValue.
    const struct {
        const char16_t* formula;
        RDFieldDefinitionInterface* field;
        int32_t code;
        FieldValueList values;
    } cases[] = {
        {u"{Orders.Amount} >= 100 and {Orders.Amount} <= 200", amount, Op::Between,
            {V::ofNumber(100), V::ofNumber(200)}},
        {u"{Orders.Amount} > 100 and {Orders.Amount} < 200", amount, Op::Formula, {}},
        {u"not ({Orders.Amount} >= 100)", amount, Op::LessThan,
            {V::ofNumber(100, false)}},
        {u"{Orders.Amount} in 10 to 20", amount, Op::Between,
            {V::ofNumber(10), V::ofNumber(20)}},
        {u"not ({Orders.Amount} in 10 to 20)", amount, Op::NotBetween,
            {V::ofNumber(10), V::ofNumber(20)}},
        {u"{Orders.Amount} = 5 and {Orders.Amount} = 6", amount, Op::Formula, {}},
        {u"{Orders.Amount} in [1, 2, 3]", amount, Op::OneOf,
            {V::ofNumber(1), V::ofNumber(2), V::ofNumber(3)}},
        {u"{Orders.Amount} <> -4", amount, Op::NotEqualTo, {V::ofNumber(-4)}},
        {u"{Orders.Shipped}", shipped, Op::IsTrue, {}},
        {u"not {Orders.Shipped}", shipped, Op::IsFalse, {}},
        {u"{Orders.Shipped} = False", shipped, Op::IsFalse, {}},
        {u"{Orders.Region} like 'a*'", region, Op::Like, {a, a}},
        {u"{Orders.Region} like 'a*' or {Orders.Region} like 'b*'", region,
            Op::Formula, {}},
        {u"{Orders.Region} startsWith ['a*']", region, Op::StartsWith, {a, a}},
        {u"{Orders.Date} in LastFullMonth", day, Op::InPeriod,
            {V::ofString(u"LastFullMonth")}},
        {u"{Orders.Region} = 'x' and {Orders.Amount} > 3", amount, Op::GreaterThan,
            {V::ofNumber(3, false)}},
        {u"{Orders.Region} = 'x'", amount, Op::AnyValue, {}},
        {u"", amount, Op::AnyValue, {}},
    };
    for (const auto& example : cases) {
        // Starts as false, so the true expected below must have been set by the call.
        bool only = false;
        CString raw;
        const FieldRange condition = conditionOf(example.formula, example.field, only, raw);
        EXPECT_EQ(condition.getOperator(), example.code) << CString(example.formula).ToUtf8();
        EXPECT_EQ(condition.getValues(), example.values) << CString(example.formula).ToUtf8();
        // True even in the rows where another field has a term of its own; only a term that mixes
        // fields makes it false, as the next test shows.
        EXPECT_TRUE(only) << CString(example.formula).ToUtf8();
    }
}

TEST_F(SelectionFormulaContextTest, ATermWithAnotherFieldIsFormulaTextAndSurvivesARewrite)
{
    // Starts as true, the opposite of what is expected, so that a value left untouched would fail
    // the test.
    bool only = true;
    CString raw;
    const FieldRange composite = conditionOf(u"{Orders.Amount} > {Orders.Cost} and {Orders.Region} = 'x'", amount,
        only, raw);
    EXPECT_EQ(composite.getOperator(), Op::Formula);
    EXPECT_FALSE(only);
    // The raw text holds just the term that mentions Amount; the Region term beside it is left
    // out.
    EXPECT_EQ(raw, CString(u"{Orders.Amount} > {Orders.Cost}"));

    // The doubled spaces around > are deliberate: they show that a kept term is copied as it was
    // typed and not written anew from the parsed tree.
    SelectionFormulaContext context = contextOf(u"{Orders.Amount}  >  {Orders.Cost} and {Orders.Region} = 'x'");
    // Replaces the term = 'x' of Region. The new values are written in double quotes, whichever
    // quotes the old text had.
    FieldRange changed(region, Op::OneOf, {V::ofString(u"A"), V::ofString(u"B")});
    ASSERT_TRUE(ApplyFieldCondition(context, changed));
    EXPECT_EQ(selection->getFormulaText(),
        CString(u"{Orders.Amount}  >  {Orders.Cost} and\r\n{Orders.Region} in [\"A\", \"B\"]"));
    EXPECT_EQ(selection->getSyntax(), 0u);
}

TEST_F(SelectionFormulaContextTest, ARewriteKeepsTheOtherTermsInOrderAndPutsTheConditionLast)
{
    // The "or" in parentheses counts as one term of Cost and has to keep its parentheses, since
    // "and" binds tighter than "or". The Amount term stands in the middle, so its move to the end
    // can be seen.
    SelectionFormulaContext context
        = contextOf(u"{Orders.Region} = 'x' and {Orders.Amount} < 5 and ({Orders.Cost} = 1 or {Orders.Cost} = 2)");
    // Takes the place of < 5 and is written as a range, in 100 to 200, with both bounds included.
    FieldRange changed(amount, Op::Between, {V::ofNumber(100), V::ofNumber(200)});
    ASSERT_TRUE(ApplyFieldCondition(context, changed));
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Orders.Region} = 'x' and\r\n({Orders.Cost} = 1 or "
                                                   u"{Orders.Cost} = 2) and\r\n{Orders.Amount} in 100 to 200"));
    // "Is any value" takes the field's terms out.
    SelectionFormulaContext again = contextOf(selection->getFormulaText());
    // Needs no values. The Amount term goes together with the "and" that joined it, so the text
    // does not end in a dangling operator.
    FieldRange none(amount, Op::AnyValue);
    ASSERT_TRUE(ApplyFieldCondition(again, none));
    EXPECT_EQ(selection->getFormulaText(),
        CString(u"{Orders.Region} = 'x' and\r\n({Orders.Cost} = 1 or {Orders.Cost} = 2)"));
}

TEST_F(SelectionFormulaContextTest, AConditionThatDoesNotCompileLeavesTheFormulaAsItWas)
{
    SelectionFormulaContext context = contextOf(u"{Orders.Amount} < 5");
    // A typed text that is no number stays text and is written unquoted.
    FieldRange wrong(amount, Op::EqualTo, {V::ofString(u"ten")});
    EXPECT_FALSE(ApplyFieldCondition(context, wrong));
    ClearCurrentError();
    // The old Amount term is still there, so a failed change does not leave the formula with that
    // term already taken out.
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Orders.Amount} < 5"));
}

TEST_F(SelectionFormulaContextTest, OnlyFieldsWithAConditionAreOffered)
{
    SelectionFormulaContext context = contextOf(u"{Orders.Amount} > 3 and {Orders.Region} = 'x'");
    std::vector<RDFieldDefinitionInterface*> fields;
    for (RDFieldDefinitionInterface* field : {static_cast<RDFieldDefinitionInterface*>(amount),
             static_cast<RDFieldDefinitionInterface*>(cost), static_cast<RDFieldDefinitionInterface*>(region)})
        AddFieldTabIfSelectable(context, field, false, fields);
    // Cost has no term in the formula and was not added; the fields found keep the order in which
    // they were offered.
    EXPECT_EQ(fields, (std::vector<RDFieldDefinitionInterface*>{amount, region}));
    // With true as the third argument the field is added even without a condition, so the list now
    // holds three fields.
    EXPECT_TRUE(AddFieldTabIfSelectable(context, cost, true, fields));
    // Each field in the list carries a use that the caller has to release, Cost included.
    for (RDFieldDefinitionInterface* field : fields)
        field->releaseUse();
}

} // namespace

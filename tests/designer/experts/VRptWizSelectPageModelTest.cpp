// The report wizard's record selection as the select page's model keeps
// it: the fields a record selection restricts become the filters with
// their conditions, the conditions stay out of the formula until the
// wizard is finished, a removed filter's condition then leaves the formula,
// and a field is a filter once.
#include "designer/experts/VRptWizSelectPageModel.h"

#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace Op = FieldRangeOperator;
using V = FieldRangeValue;

// The tests need a working formula language, because the model reads its filters out of the
// selection formula and writes them back as formula text. The fixture therefore installs its own
// services for the length of a test and gives the report an empty selection formula for the model
// to work on.
class VRptWizSelectPageModelTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The services must be in place before a test compiles a selection. The earlier ones are
        // kept for TearDown.
        m_previousServices = SetFormulaServices(&m_services);
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        city = m_report.addDatabaseField(u"Customers", u"City", RDFieldDefinition::StringType);
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", selection, RDFieldDefinition::RecordSelection),
            0u);
        // Creating the formula field is not enough: the model is given only the definition, so the
        // definition has to know which formula is its record selection.
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    }
    void TearDown() override
    {
        // The earlier services go back while m_services still exists. The fixture's members are
        // destroyed only after TearDown, so nothing is left pointing at a dead object.
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
        ReportTest::TearDown();
    }
    // Sets the text and compiles it in one step; the text is added to the failure message so that
    // a formula that does not compile can be recognised.
    void setSelection(const char16_t* text)
    {
        ASSERT_EQ(SetFormulaTextAndCompile(selection, text, 0), 0u) << CString(text).ToUtf8();
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* city = nullptr;
    RDFormulaFieldDefinition* selection = nullptr;
};

// The filters come in the order in which the formula names the fields, and getField gives back the
// report's own field objects, which is why plain pointers are compared.
TEST_F(VRptWizSelectPageModelTest, TheRestrictedFieldsOpenAsFiltersWithTheirConditions)
{
    setSelection(u"{Orders.Amount} > 100 and {Orders.Region} = 'West'");
    VRptWizSelectPageModel model(m_report.definition);
    ASSERT_EQ(model.start(), 0u);
    ASSERT_EQ(model.getCount(), 2);
    EXPECT_EQ(model.getField(0), amount);
    EXPECT_EQ(model.getText(0), CString(u"Amount"));
    EXPECT_EQ(*model.getCondition(0), FieldRange(amount, Op::GreaterThan, {V::ofNumber(100, false)}));
    EXPECT_EQ(model.getField(1), region);
    EXPECT_EQ(*model.getCondition(1), FieldRange(region, Op::EqualTo, {V::ofString(u"West")}));
    // A second visit shows the filters as they were left.
    model.removeFilter(0);
    // The formula still holds both conditions, as nothing has been written. A start that read it
    // again would bring the removed filter back and give a count of 2.
    ASSERT_EQ(model.start(), 0u);
    EXPECT_EQ(model.getCount(), 1);
}

TEST_F(VRptWizSelectPageModelTest, ConditionsReachTheFormulaOnlyWhenWritten)
{
    setSelection(u"{Orders.Amount} > 100");
    {
        // A wizard that is cancelled never writes.
        VRptWizSelectPageModel model(m_report.definition);
        ASSERT_EQ(model.start(), 0u);
        ASSERT_TRUE(model.addField(city));
        // Amount is filter 0 from the formula, and the added City goes to the end as filter 1.
        // Removing filter 0 afterwards moves City up to 0 together with its condition.
        model.setCondition(1, FieldRange(city, Op::EqualTo, {V::ofString(u"Oslo")}));
        model.removeFilter(0);
    }
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Orders.Amount} > 100"));
    VRptWizSelectPageModel model(m_report.definition);
    ASSERT_EQ(model.start(), 0u);
    ASSERT_TRUE(model.addField(city));
    model.setCondition(1, FieldRange(city, Op::EqualTo, {V::ofString(u"Oslo")}));
    model.removeFilter(0);
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Orders.Amount} > 100"));
    ASSERT_TRUE(model.writeSelection());
    // The removed Amount condition is gone and the new one is generated text, which puts the
    // string in double quotes.
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Customers.City} = \"Oslo\""));
}

// The quotes show what was rewritten. The formula is typed with single quotes and generated text
// uses double ones, so a condition that was left alone keeps its single quotes.
TEST_F(VRptWizSelectPageModelTest, OnlyChangedConditionsAreRewritten)
{
    setSelection(u"{Orders.Amount} > 100 and {Orders.Region} = 'West'");
    VRptWizSelectPageModel model(m_report.definition);
    ASSERT_EQ(model.start(), 0u);
    // The same condition given back changes nothing.
    model.setCondition(0, *model.getCondition(0));
    ASSERT_TRUE(model.writeSelection());
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Orders.Amount} > 100 and {Orders.Region} = 'West'"));
    model.setCondition(1, FieldRange(region, Op::EqualTo, {V::ofString(u"East")}));
    ASSERT_TRUE(model.writeSelection());
    // Only the Region part is new: it has double quotes and a line break after the "and", while
    // the Amount part keeps its wording. The same model is written twice, so a write does not end
    // its use.
    EXPECT_EQ(selection->getFormulaText(), CString(u"{Orders.Amount} > 100 and\r\n{Orders.Region} = \"East\""));
}

TEST_F(VRptWizSelectPageModelTest, RemovingEveryFilterLeavesNoRecordConditions)
{
    setSelection(u"{Orders.Amount} > 100 and {Orders.Region} = 'West'");
    VRptWizSelectPageModel model(m_report.definition);
    ASSERT_EQ(model.start(), 0u);
    // Removed from the back, because taking out filter 0 first would turn filter 1 into filter 0.
    model.removeFilter(1);
    model.removeFilter(0);
    ASSERT_TRUE(model.writeSelection());
    // Leading blanks are trimmed before the check, so white space left in the formula does not
    // count as a condition.
    EXPECT_TRUE(CString(selection->getFormulaText()).TrimLeft().IsEmpty()) << selection->getFormulaText().ToUtf8();
}

TEST_F(VRptWizSelectPageModelTest, AFieldIsAFilterOnceAndFiltersMoveBeforeAnother)
{
    VRptWizSelectPageModel model(m_report.definition);
    ASSERT_EQ(model.start(), 0u);
    EXPECT_EQ(model.getCount(), 0);
    ASSERT_TRUE(model.addField(amount));
    EXPECT_FALSE(model.canAdd(amount));
    EXPECT_FALSE(model.addField(amount));
    // Position 0 inserts before Amount, and Region without a position goes last, giving City,
    // Amount, Region. Moving filter 2 before 0 then gives Region, City, Amount.
    ASSERT_TRUE(model.addField(city, 0));
    ASSERT_TRUE(model.addField(region));
    EXPECT_EQ(model.getField(0), city);
    // An added field starts with a condition that restricts nothing and holds no values.
    EXPECT_EQ(*model.getCondition(0), FieldRange(city, Op::AnyValue));
    model.moveFilter(2, 0);
    EXPECT_EQ(model.getField(0), region);
    EXPECT_EQ(model.getField(1), city);
    EXPECT_EQ(model.getField(2), amount);
    // Conditions of "any value" write nothing.
    ASSERT_TRUE(model.writeSelection());
    EXPECT_TRUE(CString(selection->getFormulaText()).TrimLeft().IsEmpty()) << selection->getFormulaText().ToUtf8();
}

} // namespace

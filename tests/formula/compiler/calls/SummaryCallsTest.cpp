// The summary functions: over a field they make a summary field of the
// report at the group the condition field names; over an array they stay
// calls.
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Compiles summary, group name and alert functions in a report that has one group, on
// Orders.Region. A summary over a field adds a summary field to the report or reuses an equal one,
// and the formula then refers to that field; a summary over an array adds none. The tests see the
// difference in the referenced fields and in summaryCount taken before and after. GroupName refers
// to a group name field in the same way, while the alert functions keep the alert itself in the
// compilation.
class SummaryCallsTest : public CompilerTest {
protected:
    // The base goes first because the region is looked up in the report's fields, which it
    // prepares.
    void SetUp() override
    {
        CompilerTest::SetUp();
        // One group, on the region.
        addGroupOn(FindFieldByFormulaName(m_report.fields, u"Orders.Region"));
    }

    int32_t summaryCount() const { return m_report.fields->getNFields(RDFieldDefinitionInterface::SummaryKind); }
};

TEST_F(SummaryCallsTest, ASummaryOfAFieldBecomesAReferenceToTheSummaryFieldTheReportMakes)
{
    // Counts are compared with this starting value, so the test does not depend on how many
    // summaries the report begins with.
    const int32_t before = summaryCount();
    RDFormulaFieldDefinition* total = addFormula(u"Total", u"Sum({Orders.Amount})");
    ASSERT_EQ(total->compile(), 0u);
    EXPECT_EQ(total->getValueType(), RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(total->usesSummaries, 1);
    ASSERT_EQ(total->getNReferencedFields(), 1);
    const RDFieldDefinitionInterface* summary = total->getReferencedField(0);
    EXPECT_TRUE(summary->isSummaryField());
    EXPECT_EQ(summaryCount(), before + 1);
    // The same summary again is the same field.
    RDFormulaFieldDefinition* again = addFormula(u"Again", u"Sum({Orders.Amount}) + 1");
    ASSERT_EQ(again->compile(), 0u);
    // Comparing pointers shows that the field is shared: the "+ 1" around the call makes no
    // difference to which summary it is.
    EXPECT_EQ(again->getReferencedField(0), summary);
    EXPECT_EQ(summaryCount(), before + 1);
    // The condition field makes this a different summary, so the count goes from before + 1 to
    // before + 2.
    RDFormulaFieldDefinition* grouped = addFormula(u"Grouped", u"Average({Orders.Amount}, {Orders.Region})");
    ASSERT_EQ(grouped->compile(), 0u);
    ASSERT_EQ(grouped->getNReferencedFields(), 1);
    EXPECT_NE(grouped->getReferencedField(0), summary);
    EXPECT_EQ(summaryCount(), before + 2);
    EXPECT_EQ(compile(u"Maximum({Orders.Region}, {Orders.Region})").fieldType,
        RDFieldDefinitionInterface::StringType);
    // The functions that take a number, such as NthLargest, expect it ahead of the summarized
    // field.
    EXPECT_EQ(compile(u"NthLargest(2, {Orders.Amount})").status, 0u);
    EXPECT_EQ(compile(u"PercentOfSum({Orders.Amount}, {Orders.Region})").status, 0u);
    ClearCurrentError();
}

TEST_F(SummaryCallsTest, SummaryArgumentsAreChecked)
{
    // Sum takes a field, a condition field and a condition, so a fourth argument gives 29216 and
    // none gives 29217. Orders.Packed has no group and gives 29213, while Orders.Notes is refused
    // with a status of its own, 29209. 'daily' does not suit the string field Region.
    // PthPercentile refuses 101 and 0.5 with the same status, and the N of NthSmallest cannot be a
    // field.
    const struct {
        const char16_t* text;
        uint32_t status;
    } rows[] = {
        {u"Sum({Orders.Region})", 29206},
        {u"Sum(1)", 29208},
        {u"Sum({Orders.Amount}, {Orders.Packed})", 29213},
        {u"Sum({Orders.Amount}, 'a')", 29208},
        {u"Sum({Orders.Amount}, {Orders.Region}, 'daily')", 29210},
        {u"Sum({Orders.Amount}, {Orders.Notes})", 29209},
        {u"Sum({Orders.Amount}, {Orders.Region}, 'a', 1)", 29216},
        {u"PthPercentile(101, {Orders.Amount})", 29259},
        {u"PthPercentile(0.5, {Orders.Amount})", 29259},
        {u"NthLargest(0, {Orders.Amount})", 29260},
        {u"NthSmallest({Orders.Amount}, {Orders.Amount})", 29185},
        {u"Correlation({Orders.Amount})", 29217},
        {u"PercentOfSum({Orders.Amount})", 29217},
        {u"Sum()", 29217},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        EXPECT_EQ(compile(row.text).status, row.status);
    }
}

// Sum(1) is refused as no field, but Sum([1, 2]) compiles: the array form follows rules of its
// own.
TEST_F(SummaryCallsTest, ASummaryOfAnArrayStaysACallOfItsElementType)
{
    // The result type depends on the function as well as the elements: over [$1, $2], Sum stays
    // currency but Variance is a number, and Count of booleans is a number. Minimum accepts the
    // range 1 to 5, but Count does not. An array takes no condition argument, hence 29216 for
    // Sum([1, 2], 1). The type 0 in refused rows is not compared.
    const struct {
        const char16_t* text;
        uint32_t status;
        int32_t fieldType;
    } rows[] = {
        {u"Sum([1, 2])", 0, RDFieldDefinitionInterface::NumberType},
        {u"Sum([$1, $2])", 0, RDFieldDefinitionInterface::CurrencyType},
        {u"Variance([$1, $2])", 0, RDFieldDefinitionInterface::NumberType},
        {u"Maximum(['a', 'b'])", 0, RDFieldDefinitionInterface::StringType},
        {u"Minimum(1 to 5)", 0, RDFieldDefinitionInterface::NumberType},
        {u"Count([true])", 0, RDFieldDefinitionInterface::NumberType},
        {u"Sum([1, 2], 1)", 29216, 0},
        {u"Sum(['a'])", 29204, 0},
        {u"Count(1 to 5)", 29263, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text);
        EXPECT_EQ(outcome.status, row.status);
        if (row.status == 0) {
            EXPECT_EQ(outcome.fieldType, row.fieldType);
            // No referenced field means that no summary field stands behind the call.
            EXPECT_TRUE(outcome.compilation.fields.empty());
        }
    }
    EXPECT_EQ(compile(u"Maximum(['a', 'b'])").flags.comparesStrings, 1);
}

TEST_F(SummaryCallsTest, GroupNameNamesTheGroupNameFieldOfTheGroupOfItsField)
{
    RDFormulaFieldDefinition* name = addFormula(u"Name", u"GroupName({Orders.Region}) & '!'");
    ASSERT_EQ(name->compile(), 0u);
    ASSERT_EQ(name->getNReferencedFields(), 1);
    EXPECT_TRUE(name->getReferencedField(0)->isGroupNameField());
    EXPECT_EQ(name->usesPrintTimeData, 1);
    // The report has no group on the amount, so this gives the same 29213 as a Sum whose condition
    // field has no group.
    EXPECT_EQ(compile(u"GroupName({Orders.Amount})").status, 29213u);
    EXPECT_EQ(compile(u"GroupName('a')").status, 29208u);
    EXPECT_EQ(compile(u"GroupName({Orders.Region}, 'daily')").status, 29210u);
    EXPECT_EQ(compile(u"GroupName()").status, 29217u);
    ClearCurrentError();
}

// The alert is found by its name at compile time, so it has to be named and added to the report
// before the first compile.
TEST_F(SummaryCallsTest, AlertFunctionsHoldTheAlertTheyName)
{
    auto* alert = new RDReportAlert(m_report.definition);
    alert->setName(u"Late");
    ASSERT_EQ(m_report.definition->addAlert(alert), 1);
    const Outcome enabled = compile(u"IsAlertEnabled('Late')");
    EXPECT_EQ(enabled.status, 0u);
    EXPECT_EQ(enabled.fieldType, RDFieldDefinitionInterface::BooleanType);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the tree and leaves the rest open.
    EXPECT_EQ(enabled.tree.rfind("(is-alert-enabled IsAlertEnabled", 0), 0u);
    ASSERT_EQ(enabled.compilation.alerts.size(), 1u);
    EXPECT_EQ(enabled.compilation.alerts[0], alert);
    EXPECT_EQ(enabled.flags.printsRecords, 1);
    EXPECT_EQ(compile(u"AlertMessage('Late')").fieldType, RDFieldDefinitionInterface::StringType);
    EXPECT_EQ(compile(u"IsAlertTriggered('Early')").status, 29271u);
    // Orders.Region holds strings, yet it is refused: the name has to be known when the formula is
    // compiled.
    EXPECT_EQ(compile(u"IsAlertTriggered({Orders.Region})").status, 29189u);
}

} // namespace
} // namespace compilertest

/*
 * Checks how summary and running-total fields react to the fields they are built on. One test
 * changes the type of a summarised field and compares the summary's operation, second field,
 * parameter and value type afterwards; the others walk the fields with a collecting visitor and
 * compare the exact order of visits. The fixture supplies a report whose field manager serves both
 * the database fields and the summaries built on the stack.
 */
#include "report/RDFieldReferenceVisitor.h"
#include "report/RDRTotalConditionRef.h"
#include "report/RDRunningTotalFieldDefinition.h"
#include "report/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// Keeps visits in order and keeps repeats, so comparing the vector shows both a wrong order and a
// field visited twice.
class CollectingVisitor : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinition* field) override { visited.push_back(field); }
    std::vector<RDFieldDefinition*> visited;
};

class SummaryReactionsTest : public ReportTest {
protected:
    // Destroyed before the base fixture's module and folders, and after the summaries local to a
    // test body.
    TestReport m_report;
};

TEST_F(SummaryReactionsTest, AFieldThatChangesItsTypeChangesTheSummary)
{
    // keepsSecondField also fixes the expected parameter: the 3 given to setKey stays with the
    // second field or falls to 0 with it.
    struct Case {
        const char* what;
        int32_t operation;
        int32_t newType;
        int32_t operationAfter;
        bool keepsSecondField;
        int32_t typeAfter;
    };
    // In the first row, operation 0 over a number turns into operation 6 once the field is text:
    // weight is dropped, the parameter goes from 3 to 0 and the value type becomes 4. In the
    // second row operation 0 survives and the summary takes the new type.
    const Case cases[] = {
        {"a sum over a field that becomes text", 0, RDFieldDefinition::StringType, 6, false, 4},
        {"a sum over a field that becomes currency", 0, RDFieldDefinition::CurrencyType, 0, true,
            RDFieldDefinition::CurrencyType},
        {"a maximum over a field that becomes text", 4, RDFieldDefinition::StringType, 4, true,
            RDFieldDefinition::StringType},
        {"a maximum over a memo", 4, RDFieldDefinition::PersistentMemoType, 6, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The report is shared by the cases, but each needs a new number field because the
        // previous case changed the type of its own.
        RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        RDFieldDefinition* weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
        RDSummaryFieldDefinition summary(m_report.fields, u"s", amount, nullptr);
        summary.setKey(c.operation, weight, 3, 0, 0);
        summary.refreshValueType();
        // Nothing is called on the summary between this change and the checks, so it has to react
        // to the field by itself.
        amount->setValueType(c.newType);
        EXPECT_EQ(summary.getOperation(), c.operationAfter);
        EXPECT_EQ(summary.getSecondField() != nullptr, c.keepsSecondField);
        EXPECT_EQ(summary.getOperationParameter(), c.keepsSecondField ? 3 : 0);
        EXPECT_EQ(summary.getValueType(), c.typeAfter);
    }
}

TEST_F(SummaryReactionsTest, SummariesPassTheWalkOnToTheirFieldsOnlyWhenAsked)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
    RDSummaryFieldDefinition weighted(m_report.fields, u"w", amount, nullptr);
    weighted.setKey(12, weight, 0, 0, 0);
    CollectingVisitor alone;
    weighted.visitFields(alone, false, false, false);
    EXPECT_EQ(alone.visited, std::vector<RDFieldDefinition*>{&weighted});
    CollectingVisitor passed;
    // The middle flag is the one difference from the walk above; the summary must come first, then
    // its field, then its second field.
    weighted.visitFields(passed, false, true, false);
    const std::vector<RDFieldDefinition*> all = {&weighted, amount, weight};
    EXPECT_EQ(passed.visited, all);

    RDSummaryFieldDefinition same(m_report.fields, u"c", amount, nullptr);
    // The same field is both summarised and second field, and must still be visited once.
    same.setKey(10, amount, 0, 0, 0);
    CollectingVisitor once;
    same.visitFields(once, false, true, false);
    const std::vector<RDFieldDefinition*> each = {&same, amount};
    EXPECT_EQ(once.visited, each);
}

TEST_F(SummaryReactionsTest, ARunningTotalWalksItsConditionsAfterItsFields)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    RDFormulaFieldDefinition* big = m_report.addFormula(u"Big", u"{Orders.Amount} > 100");
    auto* evaluate = new RDRTotalConditionRef(RDRTotalConditionRef::OnFormula, nullptr, nullptr, big);
    auto* reset = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfField, region, nullptr, nullptr);
    evaluate->activate();
    reset->activate();
    RDRunningTotalFieldDefinition total(m_report.fields, amount, 0, nullptr, 0, u"Balance", evaluate, reset, 0);
    CollectingVisitor visitor;
    total.visitFields(visitor, false, false, false);
    // With the flags false a running total still passes on its field and conditions, unlike the
    // summary above. The reset condition's region comes before the evaluate condition's formula,
    // although evaluate is the earlier constructor argument.
    const std::vector<RDFieldDefinition*> expected = {&total, amount, region, big};
    EXPECT_EQ(visitor.visited, expected);
}

} // namespace

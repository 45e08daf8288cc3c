/*
 * Follows what summaries and running totals do when something they depend on changes or goes away:
 * a field's type, a field, a group or the whole report. Changes are made to the field or group
 * itself, and the summary has to react through the links it holds. Listeners attached to the
 * summary record the hints it passes on. Other tests check which fields a visitor is led to and in
 * what order.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/fields/definitions/FieldReferenceCollector.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

class SummaryReactionsTest : public ReportTest {
protected:
    TestReport m_report;
};

TEST_F(SummaryReactionsTest, AFieldThatChangesItsTypeChangesTheSummary)
{
    struct Case {
        const char* what;
        int32_t operation;
        int32_t newType;
        int32_t operationAfter;
        bool keepsSecondField;
        int32_t typeAfter;
    };
    // Operation 6, a count, is the fallback when the old operation cannot work on the new type. A
    // sum over text falls back, and so does a maximum over a memo, while a maximum over plain text
    // stays. Falling back also drops the second field and sets the parameter from 3 to 0, and the
    // value type becomes that of the count.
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
        RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        RDFieldDefinition* weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
        RDSummaryFieldDefinition summary(m_report.fields, u"s", amount, nullptr);
        // The second field and the parameter 3 are set for operations that do not need them, so
        // that the checks can see whether the key was kept or cleared.
        summary.setKey(c.operation, weight, 3, 0, 0);
        summary.refreshValueType();
        // Only the field is touched; the summary must change its own key and value type in
        // response, without another refresh.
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
    FieldReferenceCollector alone;
    weighted.visitFields(alone, false, false, false);
    EXPECT_EQ(alone.visited, std::vector<RDFieldDefinition*>{&weighted});
    FieldReferenceCollector passed;
    // The third argument makes the summary lead the visitor on: first itself, then the summarized
    // field, then the second field.
    weighted.visitFields(passed, false, true, false);
    const std::vector<RDFieldDefinition*> all = {&weighted, amount, weight};
    EXPECT_EQ(passed.visited, all);

    RDSummaryFieldDefinition same(m_report.fields, u"c", amount, nullptr);
    // The same field is both summarized and second, and the visitor still meets it once.
    same.setKey(10, amount, 0, 0, 0);
    FieldReferenceCollector once;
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
    // The conditions are activated before the total gets them. They are passed as evaluate, then
    // reset.
    RDRunningTotalFieldDefinition total(m_report.fields, amount, 0, nullptr, 0, u"Balance", evaluate, reset, 0);
    FieldReferenceCollector visitor;
    total.visitFields(visitor, false, false, false);
    // Unlike a summary, the total leads on to its fields with the flags all false. The reset
    // condition's field (region) comes before the evaluate condition's formula (big), the reverse
    // of the constructor's order.
    const std::vector<RDFieldDefinition*> expected = {&total, amount, region, big};
    EXPECT_EQ(visitor.visited, expected);
}

} // namespace

namespace {

TEST_F(SummaryReactionsTest, ASummaryWhoseFieldGoesReleasesTheOtherAndSaysItIsGone)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
    RDSummaryFieldDefinition summary(m_report.fields, u"w", amount, nullptr);
    summary.setKey(12, weight, 0, 0, 0);
    // Counted after setKey, so the summary's own use of Weight is included and the loss of it
    // shows as exactly one less.
    const uint16_t weightUses = weight->getUseCount();
    HintListener listener;
    listener.watched = &summary;
    summary.addDependent(&listener);
    // The field is taken off the manager's list before it is deleted, since removal hands it back
    // to the test.
    ASSERT_TRUE(m_report.fields->removeField(amount));
    delete amount;
    EXPECT_EQ(summary.getSummarizedField(), nullptr);
    EXPECT_EQ(summary.getSecondField(), nullptr);
    EXPECT_EQ(weight->getUseCount(), weightUses - 1);
    // Hint 2 is sent once, although the summary object itself lives on: with its field gone it
    // counts as gone for its dependants.
    EXPECT_EQ(listener.hints, std::vector<int32_t>{2});
    // The listener was declared after the summary and is destroyed before it, so it must be
    // detached by hand.
    summary.removeDependent(&listener);
}

TEST_F(SummaryReactionsTest, AListedSummaryNobodyUsesGoesWithItsField)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    // On the heap because a listed summary deletes itself once nobody uses it; the test must not
    // delete it.
    auto* summary = new RDSummaryFieldDefinition(m_report.fields, u"s", amount, nullptr);
    ASSERT_TRUE(m_report.fields->addField(summary));
    summary->addUse();
    // A dependant that lets go of its use when the summary goes.
    class User : public CSObject {
    public:
        void update(CSObject* sender, int32_t hint, void*) override
        {
            if (hint == 2 && sender == held) {
                // Detaching comes first: releasing the last use may delete the summary, and held
                // must not be used after that.
                held->removeDependent(this);
                held->releaseUse();
                held = nullptr;
            }
        }
        RDFieldDefinition* held = nullptr;
    } user;
    user.held = summary;
    summary->addDependent(&user);
    ASSERT_TRUE(m_report.fields->removeField(amount));
    delete amount;
    EXPECT_EQ(user.held, nullptr);
    EXPECT_EQ(m_report.fields->getNSummaryFields(), 0);
}

TEST_F(SummaryReactionsTest, AGroupSummaryPassesOnWhatItsGroupTells)
{
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    RDFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    RDSummaryFieldDefinition summary(m_report.fields, u"s", amount, group);
    HintListener listener;
    listener.watched = &summary;
    summary.addDependent(&listener);
    // Set after the listener is attached, otherwise the first of the three hints would be missed.
    group->setGroupOptions(RDGroupOptions(region, 0, 0));
    auto* before = new RDGroupAreaPair(0, m_report.definition);
    // Restoring another group at index 0 moves the summary's group from 0 to 1, which causes the
    // renumbering hint.
    ASSERT_TRUE(m_report.definition->restoreGroupAreaPair(before, 0));
    ASSERT_TRUE(m_report.definition->removeGroupAreaPair(group));
    // Once removed, the group belongs to the test. Deleting it clears the summary's area pair and
    // sends the last hint.
    delete group;
    EXPECT_EQ(summary.getAreaPair(), nullptr);
    // New options, the group moved behind the one put before it, the group
    // deleted.
    const std::vector<int32_t> heard = {RDSummaryFieldDefinition::GroupOptionsReplacedHint,
        RDAreaPair::RenumberedHint, 2};
    EXPECT_EQ(listener.hints, heard);
    summary.removeDependent(&listener);
}

} // namespace

namespace {

TEST_F(ReportTest, AReportWithSummariesOverItsFieldsIsTornDownCleanly)
{
    for (bool used : {false, true}) {
        SCOPED_TRACE(used ? "used" : "unused");
        // Built inside the loop, so the report is torn down at the end of each pass. That teardown
        // is the actual test: it has to get through the links between fields, summary and formula
        // in whatever order they go.
        TestReport report;
        RDFieldDefinition* amount = report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        RDFieldDefinition* weight = report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
        auto* summary = new RDSummaryFieldDefinition(report.fields, u"w", amount, nullptr);
        summary->setKey(12, weight, 0, 0, 0);
        ASSERT_TRUE(report.fields->addField(summary));
        // This use is never released by the test, so in the second pass the summary is still in
        // use when the report goes.
        if (used)
            summary->addUse();
        RDFormulaFieldDefinition* formula = report.addFormula(u"UsesTheSummary");
        CSObjectArray referenced;
        referenced.add(summary);
        ASSERT_TRUE(formula->setReferencedFields(referenced));
        referenced.setSize(0);
        formula->addUse();
    }
}

} // namespace

// What the report wizard's summary pages offer for a summarized field: the
// operation list by value type with its texts, the parameter an operation
// starts with, a typed parameter kept in bounds, and what a change of
// operation leaves on the summary.
#include "designer/experts/WizardSummaryChoices.h"

#include "automation/designer/GroupWizardInfo.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// Reduces the offered list to its operation numbers and keeps their order, so comparing vectors
// checks the order as well as the contents.
std::vector<int32_t> offeredOperations(int32_t valueType)
{
    std::vector<int32_t> operations;
    for (const WizardSummaryOperation& offered : WizardSummaryChoices::operationsFor(valueType))
        operations.push_back(offered.operation);
    return operations;
}

TEST(WizardSummaryChoicesTest, TheOperationListFollowsTheValueType)
{
    // The order is that of the list on the page, not numeric: 17 stands before 15, and 12 comes
    // last. The shorter list keeps the same relative order for the operations it shares.
    const std::vector<int32_t> numeric{0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 13, 17, 15, 16, 18, 14, 7, 8, 12};
    const std::vector<int32_t> other{4, 5, 6, 9, 17, 15, 16, 18};
    struct TypeCase {
        int32_t valueType;
        std::vector<int32_t> operations;
    };
    // Value type 0 gets the full numeric list, the same as numbers and currency. Both memo types
    // are left with operation 6 alone.
    const TypeCase cases[] = {
        {0, numeric},
        {RDFieldDefinition::NumberType, numeric},
        {RDFieldDefinition::CurrencyType, numeric},
        {RDFieldDefinition::BooleanType, other},
        {RDFieldDefinition::DateType, other},
        {RDFieldDefinition::StringType, other},
        {RDFieldDefinition::TransientMemoType, {6}},
        {RDFieldDefinition::PersistentMemoType, {6}},
        {RDFieldDefinition::DateTimeType, other},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(offeredOperations(c.valueType), c.operations) << "value type " << c.valueType;
}

class WizardSummaryChoicesFieldsTest : public ReportTest {
protected:
    TestReport report;
    // Declared after `report` because its initializer calls into it; members are initialized in
    // declaration order.
    RDFieldDefinition* freight = report.addDatabaseField(u"orders", u"Freight", RDFieldDefinition::NumberType);
};

TEST_F(WizardSummaryChoicesFieldsTest, NumbersAreOfferedEveryOperationUnderTheTextsOfTheirList)
{
    const std::vector<WizardSummaryOperation> offered = WizardSummaryChoices::operationsFor(RDFieldDefinition::NumberType);
    ASSERT_EQ(offered.size(), 19u);
    // Text ids run by position in the list, not by operation number. The last of the 19 entries is
    // at position 18, so its id is 19068, although its operation is 12. Reordering the list
    // therefore means reordering the texts too.
    for (size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(offered[i].textId, 19050u + i);
    CString text;
    text.LoadString(offered.back().textId);
    EXPECT_EQ(text, CString(u"Weighted average with"));
}

TEST_F(WizardSummaryChoicesFieldsTest, AChangedOperationStartsItsParameterAfreshAndDropsTheSecondField)
{
    // The same field serves as the second one, since the test compares the pointer and nothing
    // else.
    RDFieldDefinition* second = freight;
    struct ChangeCase {
        int32_t from;
        int32_t to;
        int32_t parameter;
        bool keepsSecond;
    };
    // Each case starts with parameter 7 and a second field. Changing to 14 gives 50, to 15, 16 or
    // 18 gives 1, and to 0 gives 0, each time clearing the second field. Choosing the operation
    // already set, 10 to 10, keeps both the 7 and the field.
    const ChangeCase cases[] = {
        {15, 14, 50, false},
        {14, 15, 1, false},
        {0, 16, 1, false},
        {0, 18, 1, false},
        {15, 0, 0, false},
        {10, 10, 7, true},
    };
    for (const ChangeCase& c : cases) {
        SummaryWizardInfo summary;
        summary.operation = c.from;
        summary.parameter = 7;
        summary.secondField = second;
        WizardSummaryChoices::changeOperation(summary, c.to);
        EXPECT_EQ(summary.operation, c.to);
        EXPECT_EQ(summary.parameter, c.parameter) << c.from << " to " << c.to;
        EXPECT_EQ(summary.secondField == second, c.keepsSecond) << c.from << " to " << c.to;
    }
}

TEST_F(WizardSummaryChoicesFieldsTest, TheNameIsTheDesignersSummaryName)
{
    SummaryWizardInfo summary;
    summary.summary = freight;
    // No operation has been set yet, so this also fixes that a new SummaryWizardInfo starts as a
    // sum.
    EXPECT_EQ(WizardSummaryChoices::displayName(summary), CString(u"Sum of orders.Freight"));
    summary.operation = 4;
    EXPECT_EQ(WizardSummaryChoices::displayName(summary), CString(u"Max of orders.Freight"));
}

TEST(WizardSummaryChoicesTest, ATypedParameterIsKeptBetweenOneAndAHundred)
{
    struct TypedCase {
        int32_t operation;
        int32_t typed;
        int32_t kept;
    };
    // The lower bound depends on the operation: 15, 16 and 18 lift 0 or -4 to 1, while 14 accepts
    // 0. The upper bound is 100 for the operations tried above it, so 250 becomes 100.
    const TypedCase cases[] = {
        {15, 0, 1}, {15, 250, 100}, {15, 3, 3}, {16, -4, 1}, {18, 100, 100},
        {14, 0, 0}, {14, 250, 100}, {14, 37, 37},
    };
    for (const TypedCase& c : cases)
        EXPECT_EQ(WizardSummaryChoices::boundedParameter(c.operation, c.typed), c.kept) << c.operation << ", " << c.typed;
}

} // namespace

// The stored forms of a cross-tab's groupings and summarized fields, read
// back through another report's field manager, and the description's deep
// copies.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/CrossTabGroupDescription.h"
#include "analysis/crosstab/CrossTabSummarizedField.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace reporttest;

namespace {

// The arguments of one store call, which are also the values load must give back. withSecondField
// picks the weight field or null as the second field.
struct StoredSummaryCase {
    int32_t operation;
    uint16_t nValue;
    bool withSecondField;
    int32_t percentageMode;
    uint16_t percentageBase;
};

class CrossTabStoredElementsTest : public ::testing::TestWithParam<StoredSummaryCase> {
protected:
    // Both reports get fields of the same table and column names, but as separate objects. A field
    // read back that equals the target's object was therefore found through the target's field
    // manager, not carried over as a pointer from the source.
    TestReport m_source;
    TestReport m_target;
};

TEST_P(CrossTabStoredElementsTest, ASummarizedFieldIsReadBackAsItWasStored)
{
    const StoredSummaryCase& c = GetParam();
    RDDatabaseFieldDefinition* amount = m_source.addDatabaseField(u"orders", u"amount", 7);
    RDDatabaseFieldDefinition* weight = m_source.addDatabaseField(u"orders", u"weight", 6);
    RDDatabaseFieldDefinition* targetAmount = m_target.addDatabaseField(u"orders", u"amount", 7);
    RDDatabaseFieldDefinition* targetWeight = m_target.addDatabaseField(u"orders", u"weight", 6);
    CrossTabSummarizedField stored;
    ASSERT_EQ(stored.store(amount, c.operation, c.nValue, c.withSecondField ? weight : nullptr, c.percentageMode,
                  c.percentageBase),
        0u);
    EXPECT_GT(stored.getLength(), 0u);

    // Taken before load because only the difference matters: one load must add exactly one use,
    // whatever the count was to begin with.
    const uint16_t usesBefore = targetAmount->getUseCount();
    RDFieldDefinition* field = nullptr;
    RDFieldDefinition* second = nullptr;
    // The starting values -1 and 99 occur in none of the cases, so an output that load leaves
    // unwritten cannot pass for a correct one.
    int32_t operation = -1;
    uint16_t nValue = 99;
    int32_t mode = -1;
    uint16_t base = 99;
    ASSERT_EQ(stored.load(m_target.fields, field, operation, nValue, second, mode, base), 0u);
    EXPECT_EQ(field, targetAmount);
    EXPECT_EQ(second, c.withSecondField ? targetWeight : nullptr);
    EXPECT_EQ(operation, c.operation);
    EXPECT_EQ(nValue, c.nValue);
    EXPECT_EQ(mode, c.percentageMode);
    EXPECT_EQ(base, c.percentageBase);
    EXPECT_EQ(targetAmount->getUseCount(), usesBefore + 1) << "the field is handed out with a use";
    // The uses that load hands out are the caller's to give back. The second field is null in the
    // cases stored without one, hence the check.
    field->releaseUse();
    if (second)
        second->releaseUse();
}

// The all-zero case shows that zeros come back as values like any other; the third case is the one
// that carries a second field.
INSTANTIATE_TEST_SUITE_P(Summaries, CrossTabStoredElementsTest,
    ::testing::Values(StoredSummaryCase{18, 50, false, 2, 1}, StoredSummaryCase{0, 0, false, 0, 0},
        StoredSummaryCase{10, 0, true, 1, 2}, StoredSummaryCase{15, 3, false, 2, 0}));

TEST(CrossTabStoredElementsEmptyTest, AnElementWithoutBytesGivesNoFields)
{
    TestReport report;
    CrossTabSummarizedField stored;
    // This address only has to be something other than null and is never followed as a field. It
    // gives the null checks below their force: load has to clear both outputs itself.
    RDFieldDefinition* field = reinterpret_cast<RDFieldDefinition*>(&report);
    RDFieldDefinition* second = field;
    int32_t operation = 0;
    uint16_t nValue = 0;
    int32_t mode = 0;
    uint16_t base = 0;
    // An empty element loads with status 0, so a caller has to look at the field pointer to tell
    // it from one that holds a summary.
    EXPECT_EQ(stored.load(report.fields, field, operation, nValue, second, mode, base), 0u);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(CrossTabGroupDescription().loadGroupOptions(report.fields), nullptr);
}

TEST(CrossTabStoredElementsGroupTest, GroupOptionsAreReadBackOnTheOtherReportsField)
{
    TestReport source;
    TestReport target;
    RDDatabaseFieldDefinition* country = source.addDatabaseField(u"customers", u"country", 11);
    RDDatabaseFieldDefinition* targetCountry = target.addDatabaseField(u"customers", u"country", 11);
    RDGroupOptions options(country, 0, RDGroupOptions::Descending);
    options.setOptionWord(0, 1);
    CrossTabGroupDescription stored;
    stored.alias = u"Land";
    ASSERT_EQ(stored.storeGroupOptions(options), 0u);
    // The caller owns the options that come back, and gets null when nothing was stored, so the
    // result goes straight into a unique_ptr.
    std::unique_ptr<RDGroupOptions> read(stored.loadGroupOptions(target.fields));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getConditionField(), targetCountry);
    EXPECT_EQ(read->getSortDirection(), RDGroupOptions::Descending);
    EXPECT_EQ(read->getOptionWord(0), 1);
    EXPECT_EQ(options.getConditionField(), country) << "storing leaves the options as they were";
}

TEST(CrossTabStoredElementsGroupTest, ASummaryWithoutAFieldIsRefused)
{
    CrossTabSummarizedField stored;
    // A refused store leaves the length at 0, the same as an element that was never stored to.
    EXPECT_EQ(stored.store(nullptr, 0, 0, nullptr, 0, 0), Status::NotSupported);
    EXPECT_EQ(stored.getLength(), 0u);
}

TEST(CrossTabDescriptionCopyTest, ACopyOwnsItsEntriesAndAssignmentReplacesThem)
{
    TestReport report;
    RDDatabaseFieldDefinition* country = report.addDatabaseField(u"customers", u"country", 11);
    auto original = std::make_unique<CrossTabDescription>();
    ASSERT_EQ(original->addRowGroup(RDGroupOptions(country), 0x112233, u"Land"), 0u);
    ASSERT_EQ(original->addColumnGroup(RDGroupOptions(country), 0x445566, u"Land1"), 0u);
    original->rowLabelIndent = 300;
    CrossTabDescription copy(*original);
    EXPECT_EQ(copy.getCopyStatus(), 0u);
    ASSERT_EQ(copy.rowGroups.size(), 1u);
    EXPECT_NE(copy.rowGroups[0].get(), original->rowGroups[0].get());
    copy.rowGroups[0]->alias = u"Changed";
    EXPECT_EQ(original->rowGroups[0]->alias, CString(u"Land"));
    EXPECT_EQ(copy.rowLabelIndent, 300);

    // The target starts with two row groups and no column group. Appending would leave three row
    // groups, and overwriting entry by entry would leave "Older" behind as the second; replacing
    // leaves one, "Land".
    CrossTabDescription assigned;
    ASSERT_EQ(assigned.addRowGroup(RDGroupOptions(country), 0, u"Old"), 0u);
    ASSERT_EQ(assigned.addRowGroup(RDGroupOptions(country), 0, u"Older"), 0u);
    assigned = *original;
    ASSERT_EQ(assigned.rowGroups.size(), 1u);
    EXPECT_EQ(assigned.rowGroups[0]->alias, CString(u"Land"));
    EXPECT_EQ(assigned.columnGroups[0]->colour, 0x445566u);
    // Each copy frees only what it owns (the sanitizer checks the rest).
    original.reset();
    EXPECT_EQ(copy.columnGroups[0]->alias, CString(u"Land1"));
}

} // namespace

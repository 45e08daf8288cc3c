// The cross-tab definition: the grand totals, groupings and summaries kept
// in step across every cell, validation, the saved-grid check and the two
// orders of the grand totals.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "report/datasources/DSDataSourceManager.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <functional>
#include <string>

namespace {

using crosstabtest::CrossTabReport;

class CrossTabDefinitionTest : public CrossTabReport {};

TEST_F(CrossTabDefinitionTest, ANewCrossTabHoldsTheGrandTotalsAlone)
{
    struct Case {
        bool suppressColumnGrandTotals;
        int32_t rowLabelColumns;
    };
    // Suppressing the column grand totals changes only the number of row label columns, from 1 to
    // 0. The row, the column and the cell of the grand totals are still counted, and
    // hasGrandTotals stays true.
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        RDCrossTabObject* object = make();
        ASSERT_NE(object, nullptr);
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        definition.getCrossTabStyle()->setColumnGrandTotalSuppressed(c.suppressColumnGrandTotals);
        EXPECT_EQ(definition.countRows(), 1);
        EXPECT_EQ(definition.countColumns(), 1);
        EXPECT_EQ(definition.getCellCount(), 1);
        EXPECT_EQ(definition.countRowGroupings(), 0);
        EXPECT_EQ(definition.countColumnGroupings(), 0);
        EXPECT_EQ(definition.countRowLabelColumns(), c.rowLabelColumns) << c.suppressColumnGrandTotals;
        EXPECT_TRUE(definition.hasGrandTotals());
    }
}

TEST_F(CrossTabDefinitionTest, TheFirstRowGroupingOfAnEmptyDefinitionBringsTheGrandTotal)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    EXPECT_EQ(definition.countRows(), 2);
    EXPECT_EQ(definition.countRowGroupings(), 1);
    EXPECT_EQ(definition.getCellCount(), 2) << "one cell per row and column";
    EXPECT_EQ(definition.getRowGroupCondition(0)->getConditionField(), country);
    // Groupings are numbered without the grand total, rows with it. The grand total is row 0, so
    // grouping 0 is row 1.
    EXPECT_EQ(definition.getRowGroupingAt(0), definition.row(1));

    // A definition that has no rows at all takes the grand total first.
    RDCrossTabObject* other = make();
    // createDefinition leaves the object with a definition of no rows and no columns, unlike the
    // one make gives. The reference below is taken after this call so that it names the new
    // definition.
    ASSERT_EQ(other->createDefinition(), Status::Ok);
    RDCrossTabDefinition& empty = *other->getCrossTabDefinition();
    ASSERT_EQ(empty.countRows(), 0);
    ASSERT_EQ(empty.addRowGrouping(country), Status::Ok);
    EXPECT_EQ(empty.countRows(), 2);
    EXPECT_EQ(empty.getRowGroupCondition(0)->getConditionField(), country);
    EXPECT_EQ(empty.row(0)->getCrossTabCondition()->getField(), nullptr) << "the grand total groups on nothing";
    // Two rows and no columns give 2 * 0 = 0 cells; cells exist only where a row meets a column.
    EXPECT_EQ(empty.getCellCount(), 0) << "no column yet";
}

// Each step changes the summaries; afterwards every cell holds the same
// summaries, whose summarized fields are `expected`, and every row carries
// one label per summary.
struct SummaryStep {
    const char* what;
    // The fixture is passed in so that a step can reach the report's fields, which are its
    // members.
    std::function<uint32_t(RDCrossTabDefinition&, CrossTabReport&)> change;
    std::vector<int32_t> expected; // 0 quantity, 1 amount, 2 order date
};

class SummariesInStepTest : public CrossTabReport {
protected:
    // Turns a code from the expected lists into the fixture's field; any code other than 0 and 1
    // means the order date.
    const RDFieldDefinition* fieldOf(int32_t code) const
    {
        return code == 0 ? quantity : code == 1 ? amount : orderDate;
    }
};

TEST_F(SummariesInStepTest, AddedInsertedSwappedAndRemovedSummariesStayInStepAcrossAllCells)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    // Labels are switched on before the first summary is added, because every step below also
    // compares the labels of every row.
    definition.getCrossTabStyle()->showSummaryLabels = 1;
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(definition.addRowGrouping(region), Status::Ok);
    ASSERT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
    // Two row groupings and the grand total make 3 rows, one column grouping and the grand total
    // make 2 columns: 3 * 2 = 6 cells.
    ASSERT_EQ(definition.getCellCount(), 6);

    // The steps build on each other, so their order matters. The codes run {0}, {0, 1}, {0, 2, 1},
    // {1, 2, 0}, {1, 0} and {1, 0, 2}. In the last step index 9 lies past the two summaries
    // present, and the new one lands at index 2.
    const SummaryStep steps[] = {
        {"add quantity", [](auto& d, auto& t) { return d.addSummary(t.quantity, 0, nullptr, 0, 0, 0); }, {0}},
        {"add amount", [](auto& d, auto& t) { return d.addSummary(t.amount, 0, nullptr, 0, 0, 0); }, {0, 1}},
        {"insert a count of dates at 1",
            [](auto& d, auto& t) { return d.insertSummary(1, t.orderDate, 6, 0, nullptr, 0, 0); }, {0, 2, 1}},
        {"swap the first and the last", [](auto& d, auto&) { return d.swapSummaries(0, 2); }, {1, 2, 0}},
        {"remove the middle one", [](auto& d, auto&) { return d.removeSummary(1); }, {1, 0}},
        {"insert past the end appends",
            [](auto& d, auto& t) { return d.insertSummary(9, t.orderDate, 6, 0, nullptr, 0, 0); }, {1, 0, 2}},
    };
    for (const SummaryStep& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(step.change(definition, *this), Status::Ok);
        std::vector<const RDFieldDefinition*> expected;
        for (int32_t code : step.expected)
            expected.push_back(fieldOf(code));
        EXPECT_EQ(summarizedFields(definition), expected);
        // Comparing each cell with the first one is enough, since the first comparison above has
        // tied the definition's summaries to the expected fields.
        const auto cells = summariesOfCells(definition);
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], cells[0]) << "cell " << i;
        for (int32_t r = 0; r < definition.countRows(); ++r) {
            ASSERT_EQ(definition.row(r)->countSummaryLabels(), static_cast<int32_t>(expected.size())) << "row " << r;
            // Labels must follow their summaries through inserts, swaps and removals: label j
            // shows the display name of the field that summary j summarizes.
            for (int32_t j = 0; j < definition.row(r)->countSummaryLabels(); ++j) {
                CString text;
                ASSERT_TRUE(definition.row(r)->getSummaryLabel(j)->getPlainText(text));
                EXPECT_EQ(text, expected[static_cast<size_t>(j)]->getDisplayName()) << "row " << r << " label " << j;
            }
        }
        EXPECT_EQ(definition.countColumns(), 2);
        EXPECT_FALSE(definition.column(0)->hasSummaryLabels()) << "stacked summaries label the rows";
    }
    // Three summaries are left after the last step, so index 3 is one past the end and the swap is
    // refused.
    EXPECT_EQ(definition.swapSummaries(0, 3), Status::NotSupported);
}

TEST_F(SummariesInStepTest, ASummaryNeedsAReportAndTheOrientationFollowsEveryCell)
{
    {
        // Without a grid object there is no report to make the summary in.
        RDCrossTabDefinition bare(new RDCrossTabStyle);
        EXPECT_EQ(bare.addSummary(amount, 0, nullptr, 0, 0, 0), Status::NotSupported);
        // The orientation is read from the cells, so a definition without cells has none to report
        // and answers -1.
        EXPECT_EQ(bare.getSummaryOrientation(), -1) << "no cells";
    }

    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addColumnGrouping(country), Status::Ok);
    EXPECT_EQ(definition.getSummaryOrientation(), RDCrossTabDefinition::Stacked);
    ASSERT_EQ(definition.setSummaryOrientation(RDCrossTabDefinition::SideBySide, true), Status::Ok);
    // The orientation is kept in each cell, so every cell has to be checked, the grand total's
    // included.
    for (int32_t i = 0; i < definition.getCellCount(); ++i)
        EXPECT_EQ(static_cast<RDCrossTabCell*>(definition.getCellAt(i))->getOrientation(),
            RDCrossTabDefinition::SideBySide);
    // Side by side, the labels are the columns'.
    definition.getCrossTabStyle()->showSummaryLabels = 1;
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    EXPECT_TRUE(definition.hasColumnSummaryLabels());
    EXPECT_FALSE(definition.hasRowSummaryLabels());
    // Column 1 is the country grouping and column 0 the grand total. With one summary shown, the
    // column carries one label and the rows carry none.
    EXPECT_EQ(definition.column(1)->countSummaryLabels(), 1);
    EXPECT_FALSE(definition.row(0)->hasSummaryLabels());
}

TEST_F(SummariesInStepTest, TheSameSummaryIsFoundAgainAndAnotherOptionWordMakesAnother)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    // The first two calls are alike and share one summary field, though each takes an index of its
    // own. A different last argument, or 2500 in place of 0 before it, is enough to make a
    // separate field.
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 1), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 2500, 0), Status::Ok);
    EXPECT_EQ(definition.getSummaryField(0), definition.getSummaryField(1));
    EXPECT_NE(definition.getSummaryField(0), definition.getSummaryField(2));
    EXPECT_NE(definition.getSummaryField(0), definition.getSummaryField(3));
    const auto* percentage = dynamic_cast<const RDSummaryFieldDefinition*>(definition.getSummaryField(3));
    ASSERT_NE(percentage, nullptr);
    // The fifth argument of addSummary comes back as the percentage direction of the summary.
    EXPECT_EQ(percentage->getCrossTabPercentageDirection(), 2500u);
    EXPECT_EQ(percentage->getLocationKind(), RDSummaryFieldDefinition::CrossTabLocation);
}

// ---- validation ----

struct ValidityCase {
    // Also used as the test's name by the generator at the end of the list, so it must be unique
    // among the cases and hold only letters, digits and underscores.
    const char* what;
    // Builds the cross-tab's groupings and summaries.
    std::function<void(RDCrossTabDefinition&, CrossTabReport&)> build;
    bool valid;
};

// CrossTabReport is a fixture without parameters; the second base adds GetParam, which TEST_P
// needs.
class CrossTabValidityTest : public CrossTabReport, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(CrossTabValidityTest, TheDefinitionIsValidOnlyWhenItCanBeComputedPerRecord)
{
    RDCrossTabObject* object = make();
    // The builders return void because ASSERT macros return from the function they stand in. A
    // failed one ends the builder, not this test.
    GetParam().build(*object->getCrossTabDefinition(), *this);
    EXPECT_EQ(object->getCrossTabDefinition()->isValid(), GetParam().valid);
    // The object's own validation must agree with the definition's answer: status 0 exactly when
    // the definition is valid.
    EXPECT_EQ(object->validateGridDefinition() == 0, GetParam().valid);
}

// Makes a summary through the report's field manager rather than through a cross-tab, for the
// cases that use a summary as input. The status is checked with EXPECT because ASSERT cannot be
// used in a function that returns a value.
RDSummaryFieldDefinition* reportSumOf(CrossTabReport& test, RDFieldDefinition* field)
{
    RDSummaryFieldDefinition* summary = nullptr;
    EXPECT_EQ(test.report.fields->createSummaryField(nullptr, field, 0, nullptr, 0, summary, 0, -1, 0), Status::Ok);
    return summary;
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossTabValidityTest,
    ::testing::Values(
        ValidityCase{"databaseFields",
            [](auto& d, auto& t) {
                ASSERT_EQ(d.addRowGrouping(t.country), Status::Ok);
                ASSERT_EQ(d.addSummary(t.amount, 0, nullptr, 0, 0, 0), Status::Ok);
            },
            true},
        ValidityCase{"noSummaries", [](auto& d, auto& t) { ASSERT_EQ(d.addRowGrouping(t.country), Status::Ok); },
            true},
        ValidityCase{"summaryOfASummary",
            [](auto& d, auto& t) {
                RDSummaryFieldDefinition* total = reportSumOf(t, t.amount);
                // Adding the summary of a summary succeeds; only the later validity check turns it
                // down. The groupings on a running total and on a summary behave the same way, so
                // an Ok from an add call says nothing about validity.
                ASSERT_EQ(d.addSummary(total, 0, nullptr, 0, 0, 0), Status::Ok);
            },
            false},
        ValidityCase{"groupingOnARunningTotal",
            [](auto& d, auto& t) {
                RDRunningTotalFieldDefinition* balance = nullptr;
                ASSERT_EQ(t.report.fields->createRunningTotalField(t.amount, 0, nullptr, 0, u"Balance", nullptr,
                              nullptr, 0, balance),
                    Status::Ok);
                ASSERT_EQ(d.addColumnGrouping(balance), Status::Ok);
            },
            false},
        ValidityCase{"groupingOnASummary",
            [](auto& d, auto& t) { ASSERT_EQ(d.addRowGrouping(reportSumOf(t, t.quantity)), Status::Ok); }, false},
        ValidityCase{"groupingOnAFormulaNotCompiledYet",
            [](auto& d, auto& t) {
                RDFormulaFieldDefinition* formula = t.report.addFormula(u"Band", u"Sum ({order_lines.amount})");
                // Pins down the state the case depends on. The formula's text takes a sum, yet a
                // grouping on it counts as valid while the formula has not been compiled.
                ASSERT_FALSE(formula->isCompiled());
                ASSERT_EQ(d.addRowGrouping(formula), Status::Ok);
                ASSERT_EQ(d.addSummary(t.amount, 0, nullptr, 0, 0, 0), Status::Ok);
            },
            true}),
    [](const auto& info) { return info.param.what; });

// ---- the saved grid ----

class CountingDataSources : public DSDataSourceManager {
public:
    CountingDataSources() : DSDataSourceManager(nullptr) {}
    // Only notes the call and its argument, so a test can tell whether a saved grid was dropped
    // and whether regeneration was asked for, without real data sources.
    void invalidateAllDataSources(bool regenerate) override
    {
        ++invalidations;
        lastRegenerate = regenerate;
    }
    int32_t invalidations = 0;
    bool lastRegenerate = false;
};

class OneSavedGrid : public CrossTabSavedGrids {
public:
    // Answers for a single grid number. When it returns false it leaves the caller's list
    // untouched.
    bool findSavedGrid(int32_t gridNumber, std::vector<const RDFieldDefinition*>& summaries) const override
    {
        if (!present || gridNumber != number)
            return false;
        summaries = saved;
        return true;
    }
    bool present = true;
    int32_t number = 0;
    std::vector<const RDFieldDefinition*> saved;
};

TEST_F(CrossTabDefinitionTest, ASavedGridOfOtherSummariesIsDropped)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    ASSERT_EQ(definition.addSummary(quantity, 0, nullptr, 0, 0, 0), Status::Ok);
    OneSavedGrid grids;
    grids.number = object->getGridNumber();
    // The saved grid names its summaries by the field objects themselves, so these pointers have
    // to be those of the summaries the definition holds now.
    grids.saved = {definition.getSummaryField(0), definition.getSummaryField(1)};

    struct Case {
        const char* what;
        std::function<void()> change;
        bool usable;
    };
    // A grid is dropped only if one is saved under this cross-tab's number and its list differs
    // from the current summaries. Without such a grid there is nothing to compare, and the answer
    // stays usable. In the last case the fields are the same two in another order, which already
    // counts as different.
    const Case cases[] = {
        {"as saved", [] {}, true},
        {"another cross-tab's grid", [&] { grids.number = object->getGridNumber() + 1; }, true},
        {"no saved grid", [&] { grids.present = false; }, true},
        {"a summary added after the save",
            [&] { ASSERT_EQ(definition.addSummary(orderDate, 6, nullptr, 0, 0, 0), Status::Ok); }, false},
        {"a summary removed after the save", [&] { ASSERT_EQ(definition.removeSummary(1), Status::Ok); }, false},
        {"the summaries exchanged", [&] { ASSERT_EQ(definition.swapSummaries(0, 1), Status::Ok); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the cases with another number or no grid have changed, so that each case
        // starts from a grid that matches.
        grids.present = true;
        grids.number = object->getGridNumber();
        c.change();
        CountingDataSources sources;
        // Neither 0 nor 1, so the check has to write an answer. The status is Ok even when the
        // grid is dropped; the outcome is in this output alone.
        int32_t usable = -1;
        EXPECT_EQ(definition.checkSavedGrid(&sources, &grids, usable), Status::Ok);
        EXPECT_EQ(usable, c.usable ? 1 : 0);
        EXPECT_EQ(sources.invalidations, c.usable ? 0 : 1);
        if (!c.usable) {
            EXPECT_TRUE(sources.lastRegenerate);
        }
        // Back to the saved summaries for the next case. They are new
        // objects, which the saved grid names: the old ones' memory may
        // hold them by now, in any order, and would pass for them.
        while (definition.getSummaryCount() > 0)
            ASSERT_EQ(definition.removeSummary(0), Status::Ok);
        // Added in the same order as at the start, because the case that exchanges summaries
        // relies on amount at index 0 and quantity at index 1.
        ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        ASSERT_EQ(definition.addSummary(quantity, 0, nullptr, 0, 0, 0), Status::Ok);
        grids.saved = {definition.getSummaryField(0), definition.getSummaryField(1)};
    }
}

TEST_F(CrossTabDefinitionTest, AnInvalidDefinitionDoesNotJudgeItsSavedGrid)
{
    RDCrossTabObject* object = make();
    RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.addSummary(reportSumOf(*this, amount), 0, nullptr, 0, 0, 0), Status::Ok);
    // The list of saved summaries stays empty while the definition shows one, under the matching
    // grid number. A comparison would therefore find a difference and drop the grid; getting 1 and
    // no invalidation shows that an invalid definition is not compared at all.
    OneSavedGrid grids;
    grids.number = object->getGridNumber();
    CountingDataSources sources;
    int32_t usable = -1;
    EXPECT_EQ(definition.checkSavedGrid(&sources, &grids, usable), Status::Ok);
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(sources.invalidations, 0);
}

// ---- the two orders of the grand totals ----

TEST(CrossTabGridOrderTest, TheGrandTotalMovesBetweenFirstAndLast)
{
    struct Case {
        int32_t count;
        int32_t definitionIndex;
        int32_t computedIndex;
    };
    // The definition keeps the grand total first, the computed grid keeps it last. With a count of
    // 3, index 0 goes to 2, and indexes 1 and 2 move down to 0 and 1. With a count of 1 the grand
    // total is alone and stays at 0. Each pair is checked both ways, so the two functions must
    // undo each other.
    for (const Case& c : {Case{1, 0, 0}, Case{3, 0, 2}, Case{3, 1, 0}, Case{3, 2, 1}, Case{4, 3, 2}}) {
        EXPECT_EQ(CrossTabGridOrder::toComputedIndex(c.definitionIndex, c.count), c.computedIndex)
            << c.count << " " << c.definitionIndex;
        EXPECT_EQ(CrossTabGridOrder::toDefinitionIndex(c.computedIndex, c.count), c.definitionIndex)
            << c.count << " " << c.computedIndex;
    }
    // For a count of 3 the valid indexes are 0 to 2, so one step outside at either end gives -1.
    for (int32_t outside : {-1, 3})
        EXPECT_EQ(CrossTabGridOrder::toComputedIndex(outside, 3), -1);
    // With a count of 0 there is no grand total to move, so even index 0 is out of range.
    EXPECT_EQ(CrossTabGridOrder::toDefinitionIndex(0, 0), -1);
}

} // namespace

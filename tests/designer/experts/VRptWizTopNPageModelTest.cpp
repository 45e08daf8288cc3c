// The report wizard's group sorting as the Group Sorting page edits it:
// the groups it lists, the kind a group opens with from what an earlier
// group sort left, each group's own choice kept while switching, and what
// storing writes into the summaries' sort states and the group's N.
#include "designer/experts/VRptWizTopNPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// The model works on the wizard's record itself, so info is declared before it. The sort states
// used throughout are 1 for a descending sort key, 0 for an ascending one and 2 for a summary that
// takes no part in the sort.
class VRptWizTopNPageModelTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* amount = report.addDatabaseField(u"orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* freight = report.addDatabaseField(u"orders", u"Freight", RDFieldDefinition::NumberType);
    RDFieldDefinition* country = report.addDatabaseField(u"customers", u"Country", RDFieldDefinition::StringType);
    RDFieldDefinition* city = report.addDatabaseField(u"customers", u"City", RDFieldDefinition::StringType);
    ReportWizardInfo info;
    VRptWizTopNPageModel model{info};

    // The list holds its groups by unique_ptr, so the reference returned stays good when a later
    // call makes the list grow. A test can keep two of them side by side.
    GroupWizardInfo& groupOn(RDFieldDefinition* field, std::vector<SummaryWizardInfo> summaries)
    {
        info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field, 0, 0)));
        info.groups.back()->summaries = std::move(summaries);
        return *info.groups.back();
    }
    static SummaryWizardInfo summaryOf(RDFieldDefinition* field, int32_t state)
    {
        SummaryWizardInfo summary;
        summary.summary = field;
        summary.sortState = state;
        return summary;
    }
    // Collects the states in summary order, so that one comparison also shows that the other
    // summaries were left out of the sort.
    static std::vector<int32_t> states(const GroupWizardInfo& group)
    {
        std::vector<int32_t> found;
        for (const SummaryWizardInfo& summary : group.summaries)
            found.push_back(summary.sortState);
        return found;
    }
};

// A group opens as sorted only if its N is not 0 and one of its summaries is a sort key; the key's
// direction then picks top or bottom. Storing does not keep the old N: 10 and 3 both become 5, and
// a group without a sort gets 0.
TEST_F(VRptWizTopNPageModelTest, AGroupSortedBeforeOpensByItsFirstSortKeyAndStoresFiveGroups)
{
    struct OpenCase {
        const char* name;
        int16_t n;
        std::vector<int32_t> before;
        int32_t kind;
        int32_t shownSummary;
        std::vector<int32_t> after;
        int16_t storedN;
    };
    const OpenCase cases[] = {
        {"N 10, the second summary descending", 10, {2, 1}, VRptWizTopNPageModel::TopGroups, 1, {2, 1}, 5},
        {"N 3, the first ascending", 3, {0, 2}, VRptWizTopNPageModel::BottomGroups, 0, {0, 2}, 5},
        {"N 0, a sort key left", 0, {1, 2}, VRptWizTopNPageModel::NoSort, -1, {2, 2}, 0},
        {"N 4, no sort key", 4, {2, 2}, VRptWizTopNPageModel::NoSort, -1, {2, 2}, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a list with one fresh group. The model is the same throughout, so
        // activate must come after the group is built for the model to take up the new one.
        info.groups.clear();
        GroupWizardInfo& group = groupOn(country, {summaryOf(amount, c.before[0]), summaryOf(freight, c.before[1])});
        group.getOptions().setGroupSortOptions(c.n, 1, 0);
        model.activate();
        EXPECT_EQ(model.getSortKind(), c.kind);
        EXPECT_EQ(model.isSummaryListEnabled(), c.kind != VRptWizTopNPageModel::NoSort);
        EXPECT_EQ(model.getShownSummary(), c.shownSummary);
        model.store();
        EXPECT_EQ(states(group), c.after);
        EXPECT_EQ(group.getOptions().getTopN(), c.storedN);
    }
}

// Country has no summary and the last group has no field, so only the middle one is listed. An
// entry is the group's index in the wizard's list, here 1, while groupText takes the position
// among the listed groups, here 0.
TEST_F(VRptWizTopNPageModelTest, OnlyGroupsWithAFieldAndASummaryAreListed)
{
    groupOn(country, {});
    groupOn(city, {summaryOf(amount, 2)});
    groupOn(nullptr, {summaryOf(amount, 2)});
    model.activate();
    EXPECT_EQ(model.groupEntries(), (std::vector<int32_t>{1}));
    EXPECT_EQ(model.groupText(0), CString(u"customers.City"));
}

// After activate the first group is the current one. The kind and the summary are set on whichever
// group is current, and the test goes back and forth to show that neither group takes over the
// other's choice.
TEST_F(VRptWizTopNPageModelTest, SwitchingGroupsKeepsEachGroupsKindAndSummary)
{
    GroupWizardInfo& first = groupOn(country, {summaryOf(amount, 2), summaryOf(freight, 2)});
    GroupWizardInfo& second = groupOn(city, {summaryOf(amount, 2), summaryOf(freight, 2)});
    model.activate();
    model.setSortKind(VRptWizTopNPageModel::TopGroups);
    model.chooseSummary(1);
    model.chooseGroup(1);
    EXPECT_EQ(model.getSortKind(), VRptWizTopNPageModel::NoSort);
    model.setSortKind(VRptWizTopNPageModel::BottomGroups);
    // Choosing a kind without choosing a summary falls to the first one, so Amount becomes the
    // second group's key.
    EXPECT_EQ(model.getShownSummary(), 0);
    model.chooseGroup(0);
    EXPECT_EQ(model.getSortKind(), VRptWizTopNPageModel::TopGroups);
    EXPECT_EQ(model.getShownSummary(), 1);
    model.chooseGroup(1);
    EXPECT_EQ(model.getSortKind(), VRptWizTopNPageModel::BottomGroups);
    // Storing writes both groups, not just the current one: the first gets Freight descending as
    // {2, 1}, the second Amount ascending as {0, 2}.
    model.store();
    EXPECT_EQ(states(first), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(states(second), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(first.getOptions().getTopN(), 5);
    EXPECT_EQ(second.getOptions().getTopN(), 5);
}

// Both summaries are sort keys at the start. The group opens by the first, which is descending,
// but taking the sort away has to clear the second key too, although the page never showed it.
TEST_F(VRptWizTopNPageModelTest, NoneTakesEverySummaryOutOfTheSortAndResetsTheOthersName)
{
    GroupWizardInfo& group = groupOn(country, {summaryOf(amount, 1), summaryOf(freight, 0)});
    group.getOptions().setGroupSortOptions(5, 1, 0);
    group.getOptions().setTopNOthersName(u"The rest");
    model.activate();
    EXPECT_EQ(model.getSortKind(), VRptWizTopNPageModel::TopGroups);
    model.setSortKind(VRptWizTopNPageModel::NoSort);
    EXPECT_EQ(model.getShownSummary(), -1);
    model.store();
    EXPECT_EQ(states(group), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(group.getOptions().getTopN(), 0);
    // The name for the remaining groups has no use without a sort, so storing puts the default
    // back in place of the text set above.
    EXPECT_EQ(group.getOptions().getTopNOthersName(), GetOthersName());
}

} // namespace

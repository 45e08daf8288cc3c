// The report wizard's chart as the Chart page edits it: the groups it can
// change on and the summaries it can show, the graph type of each kind,
// the title that follows the choices until it is typed over, the choices
// stored into the chart info and shown again from it, and no chart after
// a chart.
#include "designer/experts/VRptWizChartPageModel.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VReportWizardDlg.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// Each test gets a report of its own with two number fields and three string fields, and an empty
// wizard info. A test first puts groups into info with groupOn, then builds a model over it,
// chooses, and reads the result back from the model or from info.chart. Several models may be
// built over the same info, so a chart stored by one is still there for the next.
class VRptWizChartPageModelTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* amount = report.addDatabaseField(u"orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* freight = report.addDatabaseField(u"orders", u"Freight", RDFieldDefinition::NumberType);
    RDFieldDefinition* name = report.addDatabaseField(u"customers", u"Name", RDFieldDefinition::StringType);
    RDFieldDefinition* country = report.addDatabaseField(u"customers", u"Country", RDFieldDefinition::StringType);
    RDFieldDefinition* city = report.addDatabaseField(u"customers", u"City", RDFieldDefinition::StringType);
    ReportWizardInfo info;

    // Runs after tests that stored a chart and after those that never did, so dropChart is also
    // called on a chart info that was never filled.
    void TearDown() override
    {
        // The definition goes with the chart, the style with the record.
        VReportWizardDlg::dropChart(info.chart);
        ReportTest::TearDown();
    }
    // Appends one group together with its summaries. The order of the calls is the group order:
    // the first call makes the outer group, index 0, and the next one the group inside it, index
    // 1.
    void groupOn(RDFieldDefinition* field, std::vector<SummaryWizardInfo> summaries)
    {
        info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field, 0, 0)));
        info.groups.back()->summaries = std::move(summaries);
    }
    // The operation is the wizard's number for it. In the entry texts expected below 0 reads as
    // Sum, 4 as Max and 6 as Count.
    static SummaryWizardInfo summaryOf(RDFieldDefinition* field, int32_t operation)
    {
        SummaryWizardInfo summary;
        summary.summary = field;
        summary.operation = operation;
        return summary;
    }
    // Keeps the text of each entry and drops its data, so a whole list can be compared at once.
    static std::vector<CString> texts(const std::vector<VRptWizChartPageModel::Entry>& entries)
    {
        std::vector<CString> found;
        for (const VRptWizChartPageModel::Entry& entry : entries)
            found.push_back(entry.text);
        return found;
    }
};

// The first group holds three summaries, but operation 1 on the string field Name is not offered,
// which leaves the sum and the count. The list for the second group is its own: it holds Max of
// Freight and nothing of the first group.
TEST_F(VRptWizChartPageModelTest, TheListsOfferTheGroupsAndSummariesThatCanBeCharted)
{
    groupOn(country, {summaryOf(name, 1), summaryOf(amount, 0), summaryOf(name, 6)});
    groupOn(city, {summaryOf(freight, 4)});
    VRptWizChartPageModel model(info);
    model.setKind(VRptWizChartPageModel::BarChart);
    model.activate();
    EXPECT_EQ(texts(model.onChangeEntries()), (std::vector<CString>{u"Country", u"Country and City"}));
    EXPECT_EQ(texts(model.summaryEntries()),
        (std::vector<CString>{u"Sum of orders.Amount", u"Count of customers.Name"}));
    // The data is the summary's index within its group, not its place in the list: the count is
    // entry 1 here but summary 2, because summary 0 was left out.
    EXPECT_EQ(model.summaryEntries()[1].data, 2);
    // Entry 1 charts both groups, so the summaries now come from the inner group, City, and have
    // to be read again.
    model.chooseOnChange(1);
    EXPECT_EQ(texts(model.summaryEntries()), (std::vector<CString>{u"Max of orders.Freight"}));
    // The title uses short field names and an ampersand, while the list entries use table names
    // for summaries and "and" between groups.
    EXPECT_EQ(model.getShownTitle(), CString(u"Max of Freight / Country & City"));
}

// A group without a summary that can be charted is not offered either, so both lists are empty.
// The info gives the same answer by itself through isChartPossible.
TEST_F(VRptWizChartPageModelTest, AGroupWithOnlyTextAveragesOffersNothingToChangeOn)
{
    groupOn(country, {summaryOf(name, 1)});
    VRptWizChartPageModel model(info);
    model.activate();
    EXPECT_TRUE(model.onChangeEntries().empty());
    EXPECT_TRUE(model.summaryEntries().empty());
    EXPECT_FALSE(info.isChartPossible());
}

// The passes share one info, so from the second on the model starts over the chart stored before
// it, and the store has to replace that chart's type and subtype. A pie on Country alone gets
// subtype 31, on Country and City 32.
TEST_F(VRptWizChartPageModelTest, EachKindStoresItsGraphTypeAndAPieItsSubtypeByGroupCount)
{
    struct KindCase {
        int32_t kind;
        int32_t onChange;
        uint32_t type;
        uint32_t subtype;
    };
    const KindCase cases[] = {
        {VRptWizChartPageModel::BarChart, 0, 0, 0},
        {VRptWizChartPageModel::LineChart, 1, 1, 13},
        {VRptWizChartPageModel::PieChart, 0, 3, 31},
        {VRptWizChartPageModel::PieChart, 1, 3, 32},
    };
    groupOn(country, {summaryOf(amount, 0)});
    groupOn(city, {summaryOf(freight, 0)});
    for (const KindCase& c : cases) {
        VRptWizChartPageModel model(info);
        // The kind is set before activate, and it must hold although info may already carry a
        // chart of another kind.
        model.setKind(c.kind);
        model.activate();
        model.chooseOnChange(c.onChange);
        model.next();
        model.store();
        ASSERT_NE(info.chart.chartStyle, nullptr);
        ASSERT_NE(info.chart.chartDefinition, nullptr);
        EXPECT_EQ(info.chart.include, 1);
        EXPECT_EQ(info.chart.chartDefinition->getKind(), RDValueGridDefinitionBase::GroupKind);
        // The kind and the chosen entry are added to the message, as a bare mismatch would not
        // tell which pass failed.
        EXPECT_EQ(info.chart.chartStyle->graphType, c.type) << c.kind << ", " << c.onChange;
        EXPECT_EQ(info.chart.chartStyle->graphSubtype, c.subtype) << c.kind << ", " << c.onChange;
        EXPECT_EQ(info.chart.onChangeOfGroup, c.onChange);
    }
}

// The model keeps two titles: the one shown and the one composed from the choices. They are the
// same until a different title is typed.
TEST_F(VRptWizChartPageModelTest, TheComposedTitleFollowsTheSummaryUntilItIsTypedOver)
{
    groupOn(country, {summaryOf(amount, 0), summaryOf(freight, 4)});
    VRptWizChartPageModel model(info);
    model.setKind(VRptWizChartPageModel::PieChart);
    model.activate();
    EXPECT_EQ(model.getShownTitle(), CString(u"Sum of Amount / Country"));
    model.chooseSummary(1);
    EXPECT_EQ(model.getShownTitle(), CString(u"Max of Freight / Country"));
    model.typeTitle(u"Freight by country");
    // The choice changes after typing, so the composed title moves on to the sum while the shown
    // one stays as typed.
    model.chooseSummary(0);
    EXPECT_EQ(model.getShownTitle(), CString(u"Freight by country"));
    EXPECT_EQ(model.getAutomaticTitle(), CString(u"Sum of Amount / Country"));
    // The typed title is stored together with a cleared default flag, which marks it as not
    // composed.
    model.store();
    EXPECT_EQ(info.chart.chartStyle->getTitle(RDChartStyle::TitleText), CString(u"Freight by country"));
    EXPECT_EQ(info.chart.chartStyle->isTitleByDefault(RDChartStyle::TitleText), 0);
    // Typed back to the composed title, it follows again.
    model.typeTitle(u"Sum of Amount / Country");
    // The text typed just before equals the title composed at that moment, for summary 0. That
    // match is what lets the title follow this next choice, and the second store then sets the
    // default flag again.
    model.chooseSummary(1);
    EXPECT_EQ(model.getShownTitle(), CString(u"Max of Freight / Country"));
    model.store();
    EXPECT_EQ(info.chart.chartStyle->isTitleByDefault(RDChartStyle::TitleText), 1);
}

// Each pass stores through one model and reads through a second one over the same info. In the
// last case entry 1 gives group 1 for both group indexes, and summary entry 0 becomes index 1; the
// second model has to turn that back into entries 1 and 0.
TEST_F(VRptWizChartPageModelTest, TheStoredChoicesShowAgainOnTheNextVisit)
{
    struct ChoiceCase {
        int32_t onChange;
        int32_t summary;
        int16_t onChangeOfGroup;
        int16_t secondGroup;
        int16_t summaryIndex;
    };
    // The second group's first summary cannot be charted, so its entry 0 is summary 1.
    const ChoiceCase cases[] = {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 1, 1, 1}};
    groupOn(country, {summaryOf(amount, 0), summaryOf(freight, 0)});
    groupOn(city, {summaryOf(name, 1), summaryOf(freight, 5)});
    for (const ChoiceCase& c : cases) {
        VRptWizChartPageModel stored(info);
        stored.setKind(VRptWizChartPageModel::BarChart);
        stored.activate();
        // The group is chosen before the summary, because the summary number is a place in the
        // list that the group determines.
        stored.chooseOnChange(c.onChange);
        stored.chooseSummary(c.summary);
        stored.next();
        stored.store();
        EXPECT_EQ(info.chart.onChangeOfGroup, c.onChangeOfGroup);
        EXPECT_EQ(info.chart.secondGroup, c.secondGroup);
        EXPECT_EQ(info.chart.summaryIndex, c.summaryIndex);
        VRptWizChartPageModel shown(info);
        // No kind is set on this model, so the bar chart and both selections can come from the
        // stored chart alone.
        shown.activate();
        EXPECT_EQ(shown.getKind(), VRptWizChartPageModel::BarChart);
        EXPECT_EQ(shown.getOnChangeSelection(), c.onChange);
        EXPECT_EQ(shown.getSummarySelection(), c.summary);
    }
}

// Choosing no chart after one was stored switches the chart off without throwing away its style.
TEST_F(VRptWizChartPageModelTest, NoChartAfterAPieClearsTheIncludeFlagAndKeepsTheStyle)
{
    groupOn(country, {summaryOf(amount, 0)});
    VRptWizChartPageModel model(info);
    model.setKind(VRptWizChartPageModel::PieChart);
    model.activate();
    model.next();
    model.store();
    // The pointer is kept to compare identity at the end. It is checked for null first, since two
    // null pointers would also compare equal.
    RDChartStyle* style = info.chart.chartStyle;
    ASSERT_NE(style, nullptr);
    model.setKind(VRptWizChartPageModel::NoChart);
    // Without a chart there is nothing to name or select: the title is empty and the selection is
    // -1, even before the store.
    EXPECT_EQ(model.getShownTitle(), CString());
    EXPECT_EQ(model.getOnChangeSelection(), -1);
    model.next();
    model.store();
    EXPECT_EQ(info.chart.include, 0);
    EXPECT_EQ(info.chart.chartStyle, style);
}

} // namespace

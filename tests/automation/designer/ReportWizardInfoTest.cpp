// The report wizard's record: its defaults, the queries its pages ask, the
// report-level summaries it collects from the groups, and what taking a
// table out of the report drops from it.
#include "automation/designer/ReportWizardInfo.h"

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace reporttest;

// report has to stay the first member: members are initialised in declaration order, and the
// initialisers below call it. The five fields are split over two tables, orders and customers, so
// a test can take one table away and see what is left of the other. Expectations compare the field
// pointers themselves, not names.
class ReportWizardInfoTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* orderAmount = report.addDatabaseField(u"orders", u"amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* orderWeight = report.addDatabaseField(u"orders", u"weight", RDFieldDefinition::NumberType);
    RDFieldDefinition* orderNote = report.addDatabaseField(u"orders", u"note", RDFieldDefinition::StringType);
    RDFieldDefinition* country = report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* credit = report.addDatabaseField(u"customers", u"credit", RDFieldDefinition::CurrencyType);

    // Leaves firstSelection at its default, which collectGroupSummaries counts as wanted; a test
    // that needs a summary left out of the totals sets it to 0 afterwards.
    static SummaryWizardInfo summaryOf(RDFieldDefinition* field, int32_t operation, RDFieldDefinition* second = nullptr)
    {
        SummaryWizardInfo summary;
        summary.summary = field;
        summary.operation = operation;
        summary.secondField = second;
        return summary;
    }
    // The returned reference stays valid when more groups are added, because the vector holds
    // unique_ptrs: growing it moves the pointers, not the groups they point to.
    static GroupWizardInfo& groupOn(ReportWizardInfo& info, RDFieldDefinition* field)
    {
        info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field, 0, 0)));
        return *info.groups.back();
    }
};

TEST_F(ReportWizardInfoTest, ANewRecordHoldsNothingButTheDefaults)
{
    const ReportWizardInfo info;
    EXPECT_TRUE(info.fields.empty());
    EXPECT_TRUE(info.groups.empty());
    EXPECT_TRUE(info.summaries.empty());
    EXPECT_EQ(info.style, 0);
    EXPECT_EQ(info.showDetails, 1);
    EXPECT_EQ(info.accepted, 0);
    EXPECT_EQ(info.previousState, nullptr);
    EXPECT_EQ(info.chart.include, 1);
    EXPECT_EQ(info.chart.inHeader, 1);
    EXPECT_EQ(info.chart.chartDefinition, nullptr);
    EXPECT_EQ(info.chart.chartStyle, nullptr);
    // include is 1 by default, yet nothing would be placed: the flag alone is not enough while the
    // record has no chart definition.
    EXPECT_FALSE(info.chart.willBePlaced());
    EXPECT_EQ(info.labelLayout.printingDirection, 1);
    for (int32_t margin : info.margins)
        EXPECT_EQ(margin, ReportWizardInfo::MarginNotSet);
}

TEST_F(ReportWizardInfoTest, AChartIsPossibleOnlyFromTheFirstTwoGroups)
{
    struct ChartCase {
        const char* what;
        int32_t group;
        RDFieldDefinition* field;
        int32_t operation;
        bool possible;
    };
    // A row puts one summary into one of three groups. Text can be counted (operations 6 and 9)
    // but its maximum (4) cannot be charted, while the maximum of a currency field can. The last
    // row repeats the sum of the first one at index 2, so its position alone makes the difference.
    const ChartCase cases[] = {
        {"a sum in the first group", 0, orderAmount, 0, true},
        {"a maximum of currency in the second group", 1, credit, 4, true},
        {"a count of text in the second group", 1, orderNote, 6, true},
        {"a distinct count of text", 0, orderNote, 9, true},
        {"a maximum of text", 0, orderNote, 4, false},
        {"a sum in the third group", 2, orderAmount, 0, false},
    };
    for (const ChartCase& c : cases) {
        ReportWizardInfo info;
        info.kind = ReportWizardInfo::StandardKind;
        for (int32_t g = 0; g < 3; ++g)
            groupOn(info, country);
        // The other two groups stay without summaries, so the answer hangs on this one.
        // hasGroupSummaries() ignores the position: it is true for the third group as well, where
        // no chart is possible.
        info.groups[static_cast<size_t>(c.group)]->summaries.push_back(summaryOf(c.field, c.operation));
        EXPECT_EQ(info.isChartPossible(), c.possible) << c.what;
        EXPECT_TRUE(info.hasGroupSummaries()) << c.what;
    }
    EXPECT_FALSE(ReportWizardInfo().hasGroupSummaries());
}

TEST_F(ReportWizardInfoTest, TheGrandTotalsAreCollectedOnceEach)
{
    ReportWizardInfo info;
    // Five group summaries come down to three totals. The first group gives two. In the second,
    // the repeated sum of orderAmount is dropped, the sum of orderWeight is passed over because
    // its firstSelection is 0, and the last one counts as new because its second field differs.
    groupOn(info, country).summaries = {summaryOf(orderAmount, 0), summaryOf(orderAmount, 4)};
    SummaryWizardInfo notTotalled = summaryOf(orderWeight, 0);
    notTotalled.firstSelection = 0;
    groupOn(info, orderNote).summaries = {summaryOf(orderAmount, 0), notTotalled, summaryOf(orderAmount, 0, credit)};
    // This entry matches no group summary and is gone afterwards: collecting replaces the
    // report-level list instead of adding to it.
    info.summaries.push_back(summaryOf(credit, 1));
    info.collectGroupSummaries();
    ASSERT_EQ(info.summaries.size(), 3u);
    EXPECT_TRUE(info.summaries[0].isSameSummary(summaryOf(orderAmount, 0)));
    EXPECT_TRUE(info.summaries[1].isSameSummary(summaryOf(orderAmount, 4)));
    EXPECT_TRUE(info.summaries[2].isSameSummary(summaryOf(orderAmount, 0, credit)));
}

TEST_F(ReportWizardInfoTest, RemovingATableDropsExactlyWhatUsesIt)
{
    ReportWizardInfo info;
    info.kind = ReportWizardInfo::StandardKind;
    info.fields = {country, orderAmount, credit, orderNote};
    // This group is on a field of the table to be removed, but its summary is of the other table.
    // It shows that the condition field decides whether a group stays.
    groupOn(info, orderNote).summaries = {summaryOf(credit, 0)};
    groupOn(info, country).summaries = {summaryOf(orderAmount, 0), summaryOf(credit, 12, orderWeight),
        summaryOf(credit, 1)};
    info.summaries = {summaryOf(orderAmount, 0), summaryOf(credit, 1)};
    // The table was added as "orders", so the name is matched without regard to case. The result 1
    // means that the removal was carried out.
    ASSERT_EQ(info.removeTable(u"ORDERS"), 1);

    // Fields that stay keep their order: of country, amount, credit and note, the first and third
    // remain.
    EXPECT_EQ(info.fields, (std::vector<RDFieldDefinition*>{country, credit}));
    ASSERT_EQ(info.groups.size(), 1u);
    EXPECT_EQ(info.groups[0]->getOptions().getConditionField(), country);
    const std::vector<SummaryWizardInfo>& kept = info.groups[0]->summaries;
    // Of the three summaries of the country group, the sum of orderAmount goes, the weighted one
    // is rewritten and the plain one of credit is untouched, which leaves two.
    ASSERT_EQ(kept.size(), 2u);
    // The weighting field was of the table: its own field stays, summed.
    EXPECT_EQ(kept[0].summary, credit);
    EXPECT_EQ(kept[0].operation, 0);
    EXPECT_EQ(kept[0].secondField, nullptr);
    EXPECT_EQ(kept[1].operation, 1);
    ASSERT_EQ(info.summaries.size(), 1u);
    EXPECT_EQ(info.summaries[0].summary, credit);
}

TEST_F(ReportWizardInfoTest, RemovingATableIsRefusedWhenTheReportIsTakenUpAgain)
{
    ReportWizardInfo info;
    info.fields = {orderAmount};
    // An empty state is enough: the refusal depends on the pointer being set, not on what the
    // state holds. The field of the table must then still be in the record.
    info.previousState = std::make_unique<ReportWizardState>();
    EXPECT_EQ(info.removeTable(u"orders"), 0);
    EXPECT_EQ(info.fields.size(), 1u);
}

TEST_F(ReportWizardInfoTest, TheDefaultOperationFollowsTheValueType)
{
    const RDFieldDefinition* memo = report.addDatabaseField(u"orders", u"memo", RDFieldDefinition::PersistentMemoType);
    const RDFieldDefinition* date = report.addDatabaseField(u"orders", u"date", RDFieldDefinition::DateType);
    EXPECT_EQ(ReportWizardInfo::defaultOperationForField(orderAmount), 0);
    EXPECT_EQ(ReportWizardInfo::defaultOperationForField(credit), 0);
    EXPECT_EQ(ReportWizardInfo::defaultOperationForField(memo), 6);
    EXPECT_EQ(ReportWizardInfo::defaultOperationForField(date), 4);
    EXPECT_EQ(ReportWizardInfo::defaultOperationForField(orderNote), 4);
    // Null is accepted and gets the same answer as a date or a text, so a caller without a field
    // needs no check of its own.
    EXPECT_EQ(ReportWizardInfo::defaultOperationForField(nullptr), 4);
}

TEST_F(ReportWizardInfoTest, WhatABuildNeedsDependsOnTheKind)
{
    struct UseCase {
        int32_t kind;
        bool fields;
        int32_t labelHeight;
        bool usable;
    };
    // A standard report needs fields, a cross-tab is not satisfied by fields alone, and the OLAP
    // kind does without them. For labels the detail height decides: 0 fails and 720 passes, with
    // the width held at 3000. The kinds 10 and 17 are refused even with fields.
    const UseCase cases[] = {
        {ReportWizardInfo::StandardKind, true, 0, true},
        {ReportWizardInfo::StandardKind, false, 0, false},
        {ReportWizardInfo::CrossTabKind, true, 0, false},
        {ReportWizardInfo::MailingLabelKind, true, 0, false},
        {ReportWizardInfo::MailingLabelKind, true, 720, true},
        {ReportWizardInfo::OlapKind, false, 0, true},
        {10, true, 0, false},
        {17, true, 0, false},
    };
    for (const UseCase& c : cases) {
        ReportWizardInfo info;
        info.kind = c.kind;
        if (c.fields)
            info.fields = {country};
        info.labelLayout.detailWidth = 3000;
        info.labelLayout.detailHeight = c.labelHeight;
        // The answer packs two results: bit 0 tells whether a build is possible, the upper 16 bits
        // whether there are fields. With -1 the record is judged as it stands.
        const int32_t answer = info.canUse(-1, 0);
        EXPECT_EQ((answer & 1) != 0, c.usable) << c.kind << " " << c.fields;
        EXPECT_EQ((answer >> 16) != 0, c.fields) << c.kind;
    }
    ReportWizardInfo pretended;
    pretended.kind = ReportWizardInfo::StandardKind;
    // The record has no fields, but the call asks for the answer as if it had. Both parts are then
    // set, 0x10000 + 1, without the record being filled first.
    EXPECT_EQ(pretended.canUse(ReportWizardInfo::FieldsChange, 1), 0x10001);
}

} // namespace

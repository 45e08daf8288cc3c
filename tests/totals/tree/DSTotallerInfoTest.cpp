// The totaller infos of a report: the derivation kind of each summary, the
// index lists of each level, percentage-base copies, the percentage
// completion table, the group fields taken from the group options, and
// the answers a totaller asks of them (group sort, spilling).
#include "totals/tree/DSTotallerInfo.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/user/MessageBox.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/TotallerStatus.h"
#include "report/objects/RDReportObject.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace reporttest;

namespace {

class TotallerInfoTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The sink outlives a single test, so a message left by an earlier one would spoil the
        // number of shown messages that a test here checks.
        GetHeadlessMessageSink().clear();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_customer = m_report.addDatabaseField(u"Orders", u"Customer", RDFieldDefinition::StringType);
    }
    void TearDown() override
    {
        GetHeadlessMessageSink().clear();
        ReportTest::TearDown();
    }

    // Group i becomes level i + 1: region at level 1, customer inside it at level 2. The list
    // holds two fields, so count may be 2 at most. The second group is the descending one, which
    // describe() shows as sort 1.
    void addGroups(int count)
    {
        RDFieldDefinition* fields[] = {m_region, m_customer};
        for (int i = 0; i < count; ++i) {
            auto* group = new RDGroupAreaPair(static_cast<uint16_t>(i), m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(fields[i], 0, i == 1 ? RDGroupOptions::Descending : 0));
        }
    }

    // Levels count from the report: 0 is the report's own pair, and level n is group pair n - 1,
    // since group pairs count from 0.
    RDAreaPair* pairOf(int level) const
    {
        return level == 0 ? m_report.definition->getReportAreaPair() : m_report.definition->getGroupAreaPair(level - 1);
    }

    // percentageGroup is the level of the base, -1 for no percentage; summary(2, m_amount, 0, 0,
    // 1) is thus a level-2 sum as a percentage of the report's. The use is added by hand because
    // no report object shows the summary, and an info reports summaries that nothing uses.
    RDSummaryFieldDefinition* summary(int level, RDFieldDefinition* field, int32_t operation,
        int32_t percentageGroup = -1, int16_t percentageFlag = 0)
    {
        RDSummaryFieldDefinition* made = nullptr;
        EXPECT_EQ(m_report.fields->createSummaryField(pairOf(level), field, operation, nullptr, 0, made, 0,
                      percentageGroup, percentageFlag),
            Status::Ok);
        made->addUse();
        return made;
    }

    // Hands over an info with one use, which the caller must release. When a refusal is expected
    // the result is null and there is nothing to release. The source lives no longer than this
    // call, though the info is read long after it.
    DSTotallerInfo* build(bool strict, bool deriveFromDeeper, uint16_t firstSummarised, uint32_t expected = Status::Ok,
        uint16_t spillLevels = 0)
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, spillLevels);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, strict, deriveFromDeeper, firstSummarised), expected);
        return info;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_customer = nullptr;
};

TEST_F(TotallerInfoTest, ATwoGroupReportIsDescribedLevelByLevel)
{
    addGroups(2);
    // The order of these calls fixes the indices within each level, and the expected text names
    // them: at level 0 the sum is 0 and the median 1, and the copy made for the percentage comes
    // behind them as 2.
    summary(0, m_amount, 0);
    summary(0, m_amount, 13);
    summary(1, m_amount, 0);
    summary(1, m_amount, 6);
    summary(2, m_amount, 0);
    // Percentage of the grand total.
    summary(2, m_amount, 0, 0, 1);
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    // Level 0's sum comes from level 1's, level 1's from level 2's; the
    // median and the count have no deeper equivalent and read records;
    // the percentage at level 2 leaves a copy at level 0, its base, made
    // from level 1's sum.
    const std::string expected =
        "levels 3, strict 0, derive from deeper 1, first summarised 0\n"
        "level 0\n"
        "  0: operation 0, deeper from level 1 index 0\n"
        "  1: operation 13, records\n"
        "  2: operation 0, deeper from level 1 index 0, base copy\n"
        "  accumulated [1], from level 1 [0 2], percentages 0\n"
        "level 1: sort 0, outermost dependent 0\n"
        "  0: operation 0, deeper from level 2 index 0\n"
        "  1: operation 6, records\n"
        "  accumulated [1], from level 2 [0], percentages 0\n"
        "level 2: sort 1, outermost dependent 1\n"
        "  0: operation 0, records\n"
        "  1: operation 0, records, percentage of level 0\n"
        "  accumulated [0 1], percentages 1\n"
        "percentage completion 2 0 0\n";
    // In the last line of the text, the place is the base's level and the number is the level
    // whose percentages are complete then: 2 at place 0 says that the level-2 percentages wait for
    // the report's total.
    EXPECT_EQ(info->describe(), expected);
    EXPECT_EQ(info->getUseCount(), 1u);
    info->release();
}

TEST_F(TotallerInfoTest, AReportWithoutGroupsHasOneLevel)
{
    summary(0, m_amount, 0);
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getGroupCount(), 0u);
    // The table has one entry per level, so a report without groups still has one, 0 for no
    // percentages. Level 1 is past the last level and gives null.
    EXPECT_EQ(info->getPercentageCompletionTable(), std::vector<uint16_t>{0});
    EXPECT_EQ(info->getSubtotalInfo(1), nullptr);
    // The only level is the innermost: its sum reads records.
    EXPECT_EQ(info->getSubtotalInfo(0)->getSummaryInfos()->getAt(0)->getDerivationKind(), DSSummaryInfo::FromRecords);
    EXPECT_TRUE(info->canSpill());
    EXPECT_FALSE(info->hasCrossTabs());
    info->release();
}

TEST_F(TotallerInfoTest, StrictInfosReadTheInnermostSummariesOwnValuesAndRefuseMissingOnes)
{
    addGroups(2);
    summary(1, m_amount, 0);
    RDSummaryFieldDefinition* inner = summary(2, m_amount, 0);
    // Strict makes the innermost level read the summary field's own value in place of records,
    // with the field itself as the override. Level 1's sum is still made from level 2's.
    DSTotallerInfo* info = build(true, true, 0);
    ASSERT_NE(info, nullptr);
    const DSSummaryInfo& own = *info->getSubtotalInfo(2)->getSummaryInfos()->getAt(0);
    EXPECT_EQ(own.getDerivationKind(), DSSummaryInfo::FromOwnValue);
    EXPECT_EQ(own.getOverrideField(), inner);
    EXPECT_EQ(info->getSubtotalInfo(1)->getSummaryInfos()->getAt(0)->getDerivationKind(),
        DSSummaryInfo::FromDeeperLevel);
    info->release();
    // A median at level 1 has no median below it.
    summary(1, m_amount, 13);
    // One summary that cannot be derived refuses the whole info: the level-1 median, operation 13,
    // has no counterpart at level 2, so create answers NotSupported and gives no info, although
    // the sums alone would do.
    EXPECT_EQ(build(true, true, 0, Status::NotSupported), nullptr);
    // Without strictness it reads records.
    info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getSubtotalInfo(1)->getSummaryInfos()->getAt(1)->getDerivationKind(), DSSummaryInfo::FromRecords);
    info->release();
}

TEST_F(TotallerInfoTest, LevelsAboveTheFirstSummarisedAreNotComputed)
{
    addGroups(2);
    summary(0, m_amount, 0);
    summary(1, m_amount, 0);
    summary(2, m_amount, 0);
    // With 2 as the first summarised level, levels 0 and 1 still list their sums, marked
    // NotComputed, but leave them out of the accumulated indices. Level 2 has one accumulated
    // index and reads records, as deriving from deeper levels is off.
    DSTotallerInfo* info = build(false, false, 2);
    ASSERT_NE(info, nullptr);
    for (uint16_t level = 0; level < 3; ++level) {
        const DSSubtotalInfo& subtotal = *info->getSubtotalInfo(level);
        EXPECT_EQ(subtotal.getSummaryInfos()->getAt(0)->getDerivationKind(),
            level < 2 ? DSSummaryInfo::NotComputed : DSSummaryInfo::FromRecords)
            << level;
        EXPECT_EQ(subtotal.getAccumulatedIndices().getSize(), level < 2 ? 0 : 1) << level;
        EXPECT_EQ(subtotal.isSummarised(), level >= 2) << level;
    }
    info->release();
}

TEST_F(TotallerInfoTest, ASummaryOfAPrintTimeValueIsNotComputedAndTheHostIsTold)
{
    addGroups(1);
    auto* running = new RDRunningTotalFieldDefinition(m_report.fields, m_amount, 0, nullptr, 0, u"Balance", nullptr,
        nullptr, 0);
    ASSERT_TRUE(m_report.fields->addField(running));
    // The field manager refuses to make such a summary; a stored report
    // may still hold one, as made here.
    auto* ofRunning = new RDSummaryFieldDefinition(m_report.fields, CString(), running, pairOf(1));
    ofRunning->setKey(4, nullptr, 0, -1, 0);
    ofRunning->refreshValueType();
    ASSERT_TRUE(m_report.fields->addField(ofRunning));
    ofRunning->addUse();
    summary(1, m_amount, 0);
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    const DSSubtotalInfo& level = *info->getSubtotalInfo(1);
    ASSERT_EQ(level.getSummaryInfos()->getSize(), 2u);
    // The order of the two summaries is not taken for granted. find gives the index of the refused
    // one, and with two entries the other is 1 - refused: 1 for 0, and 0 for 1.
    const uint16_t refused = level.getSummaryInfos()->find(ofRunning) == 0 ? 0 : 1;
    EXPECT_EQ(level.getSummaryInfos()->getAt(refused)->getDerivationKind(), DSSummaryInfo::NotComputed);
    EXPECT_FALSE(level.getAccumulatedIndices().contains(refused));
    EXPECT_TRUE(level.getAccumulatedIndices().contains(1 - refused));
    const auto& shown = GetHeadlessMessageSink().shown();
    ASSERT_EQ(shown.size(), 1u);
    const std::u16string name(ofRunning->getLongName().GetString());
    EXPECT_NE(shown[0].text.find(name), std::u16string::npos);
    EXPECT_EQ(shown[0].caption, u"Lumora Reports: Totaller Error");
    info->release();
}

TEST_F(TotallerInfoTest, GroupFieldsFollowTheGroupOptions)
{
    addGroups(2);
    RDGroupAreaPair* second = m_report.definition->getGroupAreaPair(1);
    RDGroupOptions options(m_customer, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    // Option 2 gathers the values no range takes into one group, which bears the name set below;
    // option 1, as in the cross-tab test, discards them.
    ranges.othersOption = 2;
    ASSERT_TRUE(ranges.addRange(u"North", u"{Orders.Customer} = \"N\""));
    options.setValueRangeList(&ranges);
    options.setSpecifiedOthersName(u"Others");
    second->setGroupOptions(options);
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    const DSGroupSubtotalInfo& plain = *info->getGroupSubtotalInfo(1);
    EXPECT_EQ(plain.getFirstGroupValueField(), m_region);
    EXPECT_EQ(plain.getSecondGroupValueField(), nullptr);
    EXPECT_FALSE(plain.putsOthersTogether());
    const DSGroupSubtotalInfo& specified = *info->getGroupSubtotalInfo(2);
    EXPECT_EQ(specified.getSortDirection(), RDGroupOptions::SpecifiedOrder);
    EXPECT_TRUE(specified.putsOthersTogether());
    EXPECT_FALSE(specified.discardsOthers());
    EXPECT_EQ(specified.getSecondGroupValueField(), m_customer);
    // In specified order the specified-order field comes first as the value the groups are formed
    // by, and the customer field moves to second place. The plain group has its own field first
    // and no second.
    EXPECT_EQ(specified.getFirstGroupValueField(), specified.getSpecifiedOrderField());
    EXPECT_EQ(CString(specified.getOthersName()), CString(u"Others"));
    EXPECT_EQ(specified.getGroupLevel(), 2u);
    info->release();
}

TEST_F(TotallerInfoTest, SortedOriginalOrTopGroupsNeitherSpillNorSkipTheGroupSort)
{
    struct Case {
        const char* name;
        std::function<void(RDGroupOptions&)> change;
        bool recordSort;
        bool needsGroupSort;
        bool canSpill;
    };
    // The last two flags are not opposites: original order and a top N need no group sort and yet
    // cannot spill, while a record sort and a hierarchical sort need the group sort and cannot
    // spill either. Of these cases, the plain group alone may spill.
    const Case cases[] = {
        {"plain", [](RDGroupOptions&) {}, false, false, true},
        {"record sort", [](RDGroupOptions&) {}, true, true, false},
        {"original order", [](RDGroupOptions& o) { o.setSortDirection(RDGroupOptions::OriginalOrder); }, false, false,
            false},
        {"top N", [](RDGroupOptions& o) { o.setGroupSortOptions(1, 0, 3); }, false, false, false},
        {"hierarchical", [&](RDGroupOptions& o) {
             o.setHierarchicalSorting(1);
             o.setInstanceField(m_region);
             o.setParentField(m_customer);
         },
            false, true, false},
    };
    addGroups(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDGroupAreaPair* group = m_report.definition->getGroupAreaPair(0);
        RDGroupOptions options(m_region, 0, 0);
        c.change(options);
        group->setGroupOptions(options);
        if (c.recordSort) {
            m_report.definition->insertRecordSortField(0, new RDSortField(m_customer, 0));
        }
        DSTotallerInfo* info = build(false, true, 0, Status::Ok, 4);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->needsGroupSort(), c.needsGroupSort);
        EXPECT_EQ(info->canSpill(), c.canSpill);
        EXPECT_EQ(info->getRecordSortFields().size(), c.recordSort ? 1u : 0u);
        EXPECT_EQ(info->getLevelCountForWriting(), 4u);
        info->release();
        // The cases share the fixture's report, so the record sort has to go before the next info
        // is built. Deleting index 0 moves the rest up until none is left.
        while (m_report.definition->getNRecordSortFields() > 0)
            m_report.definition->deleteRecordSortField(0);
    }
}

// The group options keep the N of a top N in their top N (the top-N word
// is only stored); a sort of the groups by a summary comes from the report's
// group sorts, filed with the level of its summary, and sorts the groups
// with no N too.
TEST_F(TotallerInfoTest, TheGroupSortTakesTheTopNAndTheGroupSortsOfItsLevel)
{
    struct Case {
        const char* name;
        std::function<void(RDGroupOptions&)> change;
        // The level of the summary a group sort field names; 0 for none.
        int sortedLevel;
        uint16_t levelOneKind;
        uint16_t levelOneN;
        bool levelOneOthers;
        double levelOnePercentage;
        size_t levelOneSorts;
        size_t levelTwoSorts;
    };
    const uint16_t none = DSGroupSubtotalInfo::NoGroupSort;
    const uint16_t sorted = DSGroupSubtotalInfo::SummaryGroupSort;
    // The first argument of setGroupSortOptions is the N, the second drops the others when it is
    // 1, and the third is the word that has no effect here: (2, 1, 7) gives N 2, not 7. A
    // percentage leaves N at 0. A sort with neither cuts nothing: its kind is SummaryGroupSort
    // with N 0 and percentage 0.
    const Case cases[] = {
        // The options drop the others unless told to keep them.
        {"no group sort", [](RDGroupOptions&) {}, 0, none, 0, false, 0.0, 0, 0},
        {"top 3 with the others", [](RDGroupOptions& o) { o.setGroupSortOptions(3, 0, 0); }, 1, sorted, 3, true,
            0.0, 1, 0},
        {"top 5, the others dropped", [](RDGroupOptions& o) { o.setGroupSortOptions(5, 1, 0); }, 1, sorted, 5,
            false, 0.0, 1, 0},
        {"the top-N word is no N", [](RDGroupOptions& o) { o.setGroupSortOptions(2, 1, 7); }, 1, sorted, 2, false,
            0.0, 1, 0},
        {"all sorted by the summary", [](RDGroupOptions&) {}, 1, sorted, 0, false, 0.0, 1, 0},
        {"top 25 percent", [](RDGroupOptions& o) { o.setGroupSortPercent(25.0, 1, 0); }, 1, sorted, 0, false, 25.0,
            1, 0},
        {"the inner level sorted", [](RDGroupOptions&) {}, 2, none, 0, false, 0.0, 0, 1},
    };
    addGroups(2);
    RDSummaryFieldDefinition* sums[] = {summary(1, m_amount, 0), summary(2, m_amount, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDGroupAreaPair* group = m_report.definition->getGroupAreaPair(0);
        RDGroupOptions options(m_region, 0, 0);
        c.change(options);
        group->setGroupOptions(options);
        if (c.sortedLevel != 0) {
            // The level a group sort belongs to follows from its summary: the call names no level,
            // and the level-2 sum, sums[1], reaches the inner group's list while the outer one
            // stays empty.
            ASSERT_TRUE(m_report.definition->insertGroupSortField(0, new RDSortField(sums[c.sortedLevel - 1], 1)));
        }
        DSTotallerInfo* info = build(false, false, 0);
        ASSERT_NE(info, nullptr);
        const DSGroupSubtotalInfo* outer = info->getGroupSubtotalInfo(1);
        const DSGroupSubtotalInfo* inner = info->getGroupSubtotalInfo(2);
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(outer->getGroupSortKind(), c.levelOneKind);
        EXPECT_EQ(outer->getGroupSortN(), c.levelOneN);
        EXPECT_EQ(outer->includesOthers(), c.levelOneOthers);
        EXPECT_EQ(outer->getGroupSortPercentage(), c.levelOnePercentage);
        EXPECT_EQ(outer->getGroupSortFields().size(), c.levelOneSorts);
        EXPECT_EQ(inner->getGroupSortFields().size(), c.levelTwoSorts);
        EXPECT_EQ(inner->getGroupSortKind(), c.levelTwoSorts != 0 ? sorted : none);
        if (c.sortedLevel != 0) {
            const auto& fields = c.sortedLevel == 1 ? outer->getGroupSortFields() : inner->getGroupSortFields();
            ASSERT_EQ(fields.size(), 1u);
            EXPECT_EQ(fields.front()->getField(), sums[c.sortedLevel - 1]);
            EXPECT_EQ(fields.front()->getDirection(), 1);
        }
        // Sorted or cut groups wait for the end of the pass: never spilled.
        EXPECT_EQ(info->canSpill(), c.levelOneKind == none && c.levelTwoSorts == 0);
        EXPECT_TRUE(info->getRecordSortFields().empty()) << "a group sort sorts no records";
        info->release();
        while (m_report.definition->getNGroupSortFields() > 0)
            (void)m_report.definition->deleteGroupSortField(0, false);
    }
}

TEST_F(TotallerInfoTest, PercentagesCompleteAtTheLevelOfTheirLowestBase)
{
    struct Case {
        int groups;
        // (level, base level) of each percentage.
        std::vector<std::pair<int, int>> percentages;
        // Indexed by base level; an entry is the level whose percentages complete there. 0 can
        // stand for none because the report has no level above it to be a percentage of. For {2,
        // 1} the 2 goes to place 1, which gives {0, 2, 0}.
        std::vector<uint16_t> table;
    };
    const Case cases[] = {
        {2, {}, {0, 0, 0}},
        {2, {{2, 1}}, {0, 2, 0}},
        {2, {{2, 0}}, {2, 0, 0}},
        // A level-1 group completes the level-2 percentages of it, the
        // report then the level-1 percentages of the report.
        {2, {{1, 0}, {2, 1}}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // A report of its own for each case, as groups and summaries left from an earlier one
        // would change the table.
        TestReport report;
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        RDFieldDefinition* amount = report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        for (int i = 0; i < c.groups; ++i) {
            auto* group = new RDGroupAreaPair(static_cast<uint16_t>(i), report.definition);
            ASSERT_TRUE(report.definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(amount, 0, 0));
        }
        for (auto [level, base] : c.percentages) {
            RDSummaryFieldDefinition* made = nullptr;
            RDAreaPair* pair = report.definition->getGroupAreaPair(level - 1);
            ASSERT_EQ(report.fields->createSummaryField(pair, amount, 0, nullptr, 0, made, 0, base, 1), Status::Ok);
        }
        DSReportDefinitionTotallerSource source(*report.definition);
        DSTotallerInfo* info = nullptr;
        ASSERT_EQ(DSTotallerInfo::create(info, source, false, true, 0), Status::Ok);
        EXPECT_EQ(info->getPercentageCompletionTable(), c.table);
        // Each percentage leaves a base copy at its base level.
        for (auto [level, base] : c.percentages) {
            // The copy is looked for by its mark and not by index, as the base's level may hold
            // summaries of its own: in the last case level 1 has its percentage of the report
            // beside the copy for level 2.
            const DSSummaryInfoList& infos = *info->getSubtotalInfo(static_cast<uint16_t>(base))->getSummaryInfos();
            bool found = false;
            for (uint16_t i = 0; i < infos.getSize(); ++i)
                found = found || infos.getAt(i)->isPercentageBaseCopy();
            EXPECT_TRUE(found) << level << " of " << base;
        }
        info->release();
    }
}

TEST_F(TotallerInfoTest, ASummaryNothingUsesIsReported)
{
    addGroups(1);
    summary(1, m_amount, 0);
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->hasUnusedSummary());
    info->release();
    // A summary the field manager lists but nothing uses; the info's hold
    // keeps it while the info lives.
    RDSummaryFieldDefinition* unused = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(pairOf(1), m_amount, 1, nullptr, 0, unused, 0, -1, 0), Status::Ok);
    // A hold keeps the summary alive but is no use, so the info still reports it. The test takes
    // its own so that the summary outlives the info's release and can be let go afterwards.
    unused->addHold();
    info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->hasUnusedSummary());
    info->release();
    unused->releaseHold();
}

TEST_F(TotallerInfoTest, SortFieldsOfAGroupsSummariesGoToThatGroup)
{
    addGroups(2);
    RDSummaryFieldDefinition* regionTotal = summary(1, m_amount, 0);
    m_report.definition->insertRecordSortField(0, new RDSortField(m_customer, 0));
    // This sort field is a sum of the region group, level 1. It keeps its place in the record sort
    // list and is also filed with group 1; the customer field is no summary and is filed with
    // neither group.
    m_report.definition->insertRecordSortField(1, new RDSortField(regionTotal, 1));
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getRecordSortFields().size(), 2u);
    EXPECT_EQ(info->getRecordSortFields()[1]->getField(), regionTotal);
    EXPECT_EQ(info->getRecordSortFields()[1]->getDirection(), 1);
    const DSGroupSubtotalInfo& first = *info->getGroupSubtotalInfo(1);
    ASSERT_EQ(first.getGroupSortFields().size(), 1u);
    // Compared by address: the group's list points at the sort field the info owns, so its entries
    // are good while the info lives.
    EXPECT_EQ(first.getGroupSortFields()[0], info->getRecordSortFields()[1].get());
    EXPECT_FALSE(first.hasNoSortFields());
    EXPECT_TRUE(info->getGroupSubtotalInfo(2)->hasNoSortFields());
    EXPECT_TRUE(info->needsGroupSort());
    info->release();
}

TEST_F(TotallerInfoTest, RecordsMeetOnlyTheLastGroupInGroupOrderOrOriginalOrder)
{
    addGroups(2);
    RDGroupAreaPair* second = m_report.definition->getGroupAreaPair(1);
    second->setGroupOptions(RDGroupOptions(m_customer, 0, RDGroupOptions::OriginalOrder));
    DSTotallerInfo* info = build(false, true, 0);
    ASSERT_NE(info, nullptr);
    const DSSubtotalInfo& report = *info->getSubtotalInfo(0);
    const DSSubtotalInfo& ascending = *info->getSubtotalInfo(1);
    const DSSubtotalInfo& original = *info->getSubtotalInfo(2);
    // The report is a single group, so the last is the one. In an ascending level a record may
    // belong to an earlier group unless records come in group order. A level in original order
    // looks at its last group in both cases, so a value that comes back later does not rejoin its
    // earlier group.
    for (bool inGroupOrder : {false, true}) {
        EXPECT_TRUE(report.matchesLastGroupOnly(inGroupOrder));
        EXPECT_EQ(ascending.matchesLastGroupOnly(inGroupOrder), inGroupOrder);
        EXPECT_TRUE(original.matchesLastGroupOnly(inGroupOrder));
    }
    EXPECT_TRUE(report.isReportTreeLevel());
    EXPECT_EQ(report.getGroupLevel(), 0u);
    EXPECT_EQ(original.getGroupLevel(), 2u);
    EXPECT_FALSE(info->canSpill());
    info->release();
}

TEST_F(TotallerInfoTest, ACrossTabsTotallerHasItsGrandTotalAndItsGroupings)
{
    addGroups(2);
    // The first summarised level, 3, lies past the two groups, so no level of the report is
    // computed. The cross-tab has to compute its totals all the same.
    DSTotallerInfo* info = build(false, true, 3);
    ASSERT_NE(info, nullptr);
    RDReportObject crossTab;
    // Summaries inside a cross-tab belong to no group.
    auto sum = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
    sum->setLocationKind(RDSummaryFieldDefinition::CrossTabLocation);
    auto share = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
    // Base level 0 with flag 1 makes this a percentage of the cross-tab's grand total.
    share->setKey(0, nullptr, 0, 0, 1);
    RDGroupOptions byRegion(m_region, 0, 0);
    RDGroupOptions inOrder(m_customer, 0, RDGroupOptions::OriginalOrder);
    RDGroupOptions chosen(m_customer, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    ranges.othersOption = 1;
    ASSERT_TRUE(ranges.addRange(u"North", u"{Orders.Customer} = \"N\""));
    chosen.setValueRangeList(&ranges);
    DSCrossTabTotallerInfo::Description description;
    description.object = &crossTab;
    description.flag = 1;
    // The description takes plain pointers. The summaries stay owned by the test, and the group
    // options are locals, so all of them have to last while the infos made from them are in use.
    description.summaries = {sum.get(), share.get()};
    description.rows = {&byRegion, &inOrder};
    description.columns = {&chosen};
    std::unique_ptr<DSCrossTabTotallerInfo> made;
    ASSERT_EQ(DSCrossTabTotallerInfo::create(info, description, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRowCount(), 2u);
    // Two rows and one column make 3 groupings, numbered from 1 with the rows first: region is 1,
    // customer in original order 2, customer in specified order 3.
    EXPECT_EQ(made->getGroupingCount(), 3u);
    EXPECT_EQ(made->getFlag(), 1u);
    const DSCrossTabSubtotalInfo& total = *made->getGrandTotalInfo();
    EXPECT_FALSE(total.isReportTreeLevel());
    // Computed although the report's summaries start at level 3.
    EXPECT_TRUE(total.isSummarised());
    ASSERT_EQ(total.getSummaryInfos()->getSize(), 2u);
    EXPECT_EQ(total.getAccumulatedIndices().getSize(), 2);
    EXPECT_EQ(total.getPercentageSummaryInfos()->getSize(), 1u);
    // Grouping 3 is the one whose othersOption is 1, so it is the one level listed as discarding.
    ASSERT_EQ(total.getDiscardingLevels().getSize(), 1);
    EXPECT_EQ(total.getDiscardingLevels().getAt(0), 3u);
    EXPECT_EQ(made->getGroupingInfo(1)->getFirstGroupValueField(), m_region);
    EXPECT_FALSE(made->getGroupingInfo(1)->matchesLastGroupOnly(true));
    EXPECT_TRUE(made->getGroupingInfo(2)->matchesLastGroupOnly(false));
    EXPECT_TRUE(made->getGroupingInfo(3)->discardsOthers());
    // Groupings run from 1 to 3: 4 is past the last, and 0 is the grand total's place, which is
    // reached through getGrandTotalInfo. Both give null.
    EXPECT_EQ(made->getGroupingInfo(4), nullptr);
    EXPECT_EQ(made->getGroupingInfo(0), nullptr);

    EXPECT_EQ(info->getCrossTabSummaryInfos(&crossTab), nullptr);
    // The info has levels 0 to 2 and no level 3. The refused call is given no cross-tab, so made
    // is still held for the next line.
    EXPECT_EQ(info->addCrossTab(3, nullptr), Status::NotSupported);
    // The info takes over the cross-tab and made is null from here on. total still refers into the
    // same object, so it is good until the info is released.
    ASSERT_EQ(info->addCrossTab(2, std::move(made)), Status::Ok);
    EXPECT_TRUE(info->hasCrossTabs());
    EXPECT_EQ(info->getCrossTabCount(), 1u);
    EXPECT_EQ(info->getSubtotalInfo(2)->getCrossTabInfos().size(), 1u);
    EXPECT_EQ(info->getCrossTabSummaryInfos(&crossTab), total.getSummaryInfos());
    info->release();
}

} // namespace

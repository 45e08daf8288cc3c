/*
 * Tests the value grid that charts the groups of the report itself, below the level where the
 * analysis object stands. The area pair sets that level, and the grid derives its groups and the
 * area pairs of its summaries from it. The tests move the object between levels, change or delete
 * the report's groups, and check that the grid follows. The storage tests show that the record
 * form needs resolveReferences after the load to get its groups back, while the legacy form has
 * them as soon as it is loaded.
 */
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "tests/analysis/valuegrid/ValueGridTestSupport.h"

#include <gtest/gtest.h>

namespace {

using valuegridtest::GroupedReport;

// Fixture that compares charted groups by name, so a failed test shows which groups were found and
// not just pointers.
class GroupValueGrid : public GroupedReport {
public:
    // Names come in the grid's own order, outermost group first, so comparing the lists checks
    // order and count together.
    std::vector<CString> chartedGroups(const RDGroupValueGridDefinition& grid) const
    {
        std::vector<CString> names;
        for (int32_t i = 0; i < grid.getGroupCount(); ++i)
            names.push_back(conditionName(grid.getGroupOptions(i)));
        return names;
    }
    CString groupName(int32_t n) const { return groupFields[static_cast<size_t>(n)]->getFormulaName(); }
};

TEST_F(GroupValueGrid, MovingTheObjectDownChartsTheGroupsBelowItsNewLevel)
{
    RDGroupValueGridDefinition grid(report.definition);
    grid.setAreaPair(reportPair());
    ASSERT_EQ(grid.addGroup(group(0)->getGroupOptions()), Status::Ok);
    ASSERT_EQ(grid.addGroup(group(1)->getGroupOptions()), Status::Ok);
    grid.addSummaryField(summary(group(1), amount));

    // The grid charted groups 0 and 1 from the report level. Moved to group 0 it keeps its two
    // groups but shifts them by one, to 1 and 2.
    grid.setAreaPair(group(0));
    EXPECT_EQ(grid.getLevel(), 1);
    EXPECT_EQ(chartedGroups(grid), (std::vector<CString>{groupName(1), groupName(2)}));
    ASSERT_EQ(grid.getSummaryCount(), 1);
    // Fetched again after the move, because the grid may now hold another summary object. It must
    // sit on the innermost charted group, now group(2), and still sum amount.
    auto* moved = dynamic_cast<RDSummaryFieldDefinition*>(grid.getSummaryField(0));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getAreaPair(), group(2));
    EXPECT_EQ(moved->getSummarizedField(), amount);

    // One level further only one report group is left below.
    grid.setAreaPair(group(1));
    // The number of groups shrinks from two to one, since the report has no group below group(2)
    // to fill the second place.
    EXPECT_EQ(chartedGroups(grid), (std::vector<CString>{groupName(2)}));
}

TEST_F(GroupValueGrid, APercentageLevelFollowsTheInnermostGroupAndComesBack)
{
    RDGroupValueGridDefinition grid(report.definition);
    ASSERT_EQ(grid.addGroup(group(0)->getGroupOptions()), Status::Ok);
    // The last two arguments ask for a percentage of group number 1. These numbers count from one,
    // with 0 for the report, so number 1 is group(0).
    grid.addSummaryField(summary(group(1), amount, 0, 1, 1));

    // Charted at group 1, a percentage of group 1 cannot stay: it becomes
    // one of the report.
    grid.update(nullptr, RDGroupOptions::OwnerChangedHint, nullptr);
    // The wanted level is remembered although the summary now uses 0; without it the move below
    // could not bring the percentage back.
    EXPECT_EQ(grid.getSavedPercentageLevel(), 1);
    auto* first = dynamic_cast<RDSummaryFieldDefinition*>(grid.getSummaryField(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAreaPair(), group(0));
    EXPECT_EQ(first->getPercentageGroupNumber(), 0);

    // Charted one group deeper, the saved level is taken again.
    grid.setAreaPair(group(0));
    auto* second = dynamic_cast<RDSummaryFieldDefinition*>(grid.getSummaryField(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getAreaPair(), group(1));
    // The summary now stands on group(1), so group number 1, which is group(0), lies above it
    // again and can serve as the base.
    EXPECT_EQ(second->getPercentageGroupNumber(), 1);
}

TEST_F(GroupValueGrid, ANewConditionOfAReportGroupReachesTheChartedCopy)
{
    RDGroupValueGridDefinition grid(report.definition);
    ASSERT_EQ(grid.addGroup(group(0)->getGroupOptions()), Status::Ok);
    ASSERT_EQ(grid.getGroupAreaPair(0), group(0));

    // The change is made on the report's area pair alone. The grid holds its own options for the
    // group and must take over both the new field and the new direction.
    group(0)->setGroupOptions(RDGroupOptions(quantity, 0, 1));
    ASSERT_EQ(grid.getGroupCount(), 1);
    EXPECT_EQ(grid.getGroupConditionField(0), quantity);
    EXPECT_EQ(grid.getGroupOptions(0)->getSortDirection(), 1);
}

TEST_F(GroupValueGrid, AReportDeletingItsGroupsLeavesTheGridWithNone)
{
    // A report of its own, because this test empties and destroys it and the fixture's report has
    // to stay whole.
    auto other = std::make_unique<reporttest::TestReport>();
    ASSERT_EQ(other->definition->createDefaultAreaPairs(), Status::Ok);
    for (uint16_t n = 0; n < 2; ++n) {
        auto* pair = new RDGroupAreaPair(n, other->definition);
        pair->setGroupOptions(RDGroupOptions(other->addDatabaseField(u"t", n ? u"b" : u"a", RDFieldDefinition::StringType), 0, 0));
        ASSERT_TRUE(other->definition->insertGroupAreaPair(pair));
    }
    RDGroupValueGridDefinition grid(other->definition);
    ASSERT_EQ(grid.addGroup(other->definition->getGroupAreaPair(0)->getGroupOptions()), Status::Ok);
    ASSERT_EQ(grid.addGroup(other->definition->getGroupAreaPair(1)->getGroupOptions()), Status::Ok);
    // Each pair tells the grid it goes while the report empties its list.
    other->definition->clearAreaPairs();
    EXPECT_EQ(grid.getGroupCount(), 0);
    // With no groups left, index 0 is out of range and must give null, not a pointer to a deleted
    // pair.
    EXPECT_EQ(grid.getGroupAreaPair(0), nullptr);
    // Removing groups from a grid that has none must do no harm.
    grid.removeAllGroups();
    // The report goes before the grid, which lives to the end of the test, so the grid's
    // destructor must not reach back into it.
    other.reset();
}

TEST_F(GroupValueGrid, NoAreaPairLeavesNothingToChart)
{
    RDGroupValueGridDefinition grid(report.definition);
    grid.setAreaPair(group(0));
    ASSERT_EQ(grid.addGroup(group(1)->getGroupOptions()), Status::Ok);
    grid.addSummaryField(summary(group(1), amount));
    // Without an area pair there is no level to chart from: groups and summaries are dropped, and
    // the level returns from 1 to 0.
    grid.setAreaPair(nullptr);
    EXPECT_EQ(grid.getLevel(), 0);
    EXPECT_EQ(grid.getGroupCount(), 0);
    EXPECT_EQ(grid.getSummaryCount(), 0);
}

TEST_F(GroupValueGrid, TheRecordsKeepTheSummariesAndTakeTheGroupsAgainFromTheReport)
{
    RDAnalysisObjectDefinition stored(report.definition);
    auto* grid = new RDGroupValueGridDefinition(report.definition);
    stored.setValueGridDefinition(grid);
    grid->setAreaPair(group(0));
    ASSERT_EQ(grid->addGroup(group(1)->getGroupOptions()), Status::Ok);
    ASSERT_EQ(grid->addGroup(group(2)->getGroupOptions()), Status::Ok);
    RDSummaryFieldDefinition* total = summary(group(2), amount);
    grid->addSummaryField(total);

    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        const uint32_t status = stored.store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    RDAnalysisObjectDefinition read(nullptr);
    auto archive = reader(bytes);
    ASSERT_EQ(read.loadRecord(*archive), Status::Ok);
    reporttest::expectSentinel(*archive);
    auto* loaded = dynamic_cast<RDGroupValueGridDefinition*>(read.getValueGridDefinition());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(read.getReportDefinition(), report.definition);
    EXPECT_EQ(loaded->getLevel(), 1);
    // After the load the grid knows how many groups it had but holds them as pending, because they
    // are taken from the report later.
    EXPECT_EQ(loaded->getPendingGroupCount(), 2);
    ASSERT_EQ(loaded->getSummaryCount(), 1);
    // The same object as before storing: the record refers to the report's summary and the load
    // makes no copy.
    EXPECT_EQ(loaded->getSummaryField(0), total);

    // Turns the two pending groups into real ones, counted from level 1, which gives groups 1 and
    // 2.
    ASSERT_EQ(read.resolveReferences(), Status::Ok);
    EXPECT_EQ(loaded->getPendingGroupCount(), 0);
    EXPECT_EQ(chartedGroups(*loaded), (std::vector<CString>{groupName(1), groupName(2)}));
}

TEST_F(GroupValueGrid, TheLegacyFormOfNoGroupStillReadsItsSummaries)
{
    RDGroupValueGridDefinition stored(report.definition);
    stored.addSummaryField(summary(reportPair(), amount));
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        const uint32_t status = stored.storeLegacy(archive);
        // A known value behind the grid's data. Reading it back intact proves that loadLegacy
        // stopped exactly at the end of the grid, even with no groups in it.
        return status ? status : archive.writeDwordSafe(0xC0FFEEu);
    });
    RDGroupValueGridDefinition read(report.definition);
    uint32_t after = 0;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) {
        const uint32_t status = read.loadLegacy(archive);
        return status ? status : archive.readDwordSafe(after);
    }),
        Status::Ok);
    EXPECT_EQ(after, 0xC0FFEEu);
    ASSERT_EQ(read.getSummaryCount(), 1);
    auto* loaded = dynamic_cast<RDSummaryFieldDefinition*>(read.getSummaryField(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSummarizedField(), amount);
}

TEST_F(GroupValueGrid, TheLegacyFormTakesItsGroupsAndSummariesAtTheInnermostGroup)
{
    RDGroupValueGridDefinition stored(report.definition);
    ASSERT_EQ(stored.addGroup(group(0)->getGroupOptions()), Status::Ok);
    ASSERT_EQ(stored.addGroup(group(1)->getGroupOptions()), Status::Ok);
    stored.addSummaryField(summary(group(1), quantity));
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return stored.storeLegacy(archive); });
    RDGroupValueGridDefinition read(report.definition);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacy(archive); }), Status::Ok);
    EXPECT_EQ(chartedGroups(read), (std::vector<CString>{groupName(0), groupName(1)}));
    ASSERT_EQ(read.getSummaryCount(), 1);
    auto* loaded = dynamic_cast<RDSummaryFieldDefinition*>(read.getSummaryField(0));
    ASSERT_NE(loaded, nullptr);
    // The summary must land on the innermost of the two loaded groups, which is also where it was
    // stored.
    EXPECT_EQ(loaded->getAreaPair(), group(1));
    EXPECT_EQ(loaded->getSummarizedField(), quantity);
}

TEST_F(GroupValueGrid, ALegacyGridNamingAMissingGroupIsAFormatFault)
{
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        // Written by hand, since a stored grid would name groups the report has. The load must end
        // with InvalidReportSchema and not with a grid that points at nothing.
        uint32_t status = archive.writeShortSafe(int16_t{2});
        status = status ? status : archive.writeShortSafe(int16_t{3});
        return status ? status : archive.writeShortSafe(int16_t{0});
    });
    RDGroupValueGridDefinition read(report.definition);
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacy(archive); }), Status::InvalidReportSchema);
}

} // namespace

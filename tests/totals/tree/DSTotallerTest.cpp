// The totaller tree: records routed to their groups level by level, groups
// kept in order of their values or, for records in group order, in arrival
// order, per-group summaries, and locating records by output position.
#include "totals/tree/DSTotaller.h"

#include "totals/tree/DSTotallerNode.h"
#include "totals/summaries/TotallerStatus.h"

#include "fields/manager/RDFieldManager.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/totals/TotalsTestSupport.h"

#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

struct TreeRow {
    std::u16string city;
    std::u16string district;
    double amount;
};

class TotallerTreeTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        m_district = m_report.addDatabaseField(u"Orders", u"District", RDFieldDefinition::StringType);
    }

    void addGroup(RDFieldDefinition* field, int32_t direction)
    {
        const auto level = static_cast<uint16_t>(m_levels++);
        auto* group = new RDGroupAreaPair(level, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(field, 0, direction));
    }

    RDSummaryFieldDefinition* sumAt(uint16_t level)
    {
        RDAreaPair* pair = level == 0 ? m_report.definition->getReportAreaPair()
                                      : m_report.definition->getGroupAreaPair(static_cast<uint16_t>(level - 1));
        RDSummaryFieldDefinition* made = nullptr;
        EXPECT_EQ(m_report.fields->createSummaryField(pair, m_amount, 0, nullptr, 0, made, 0, -1, 0), Status::Ok);
        made->addUse();
        return made;
    }

    // A totaller over the report's groups, fed `rows` and finished.
    std::unique_ptr<DSTotaller> total(const std::vector<TreeRow>& rows, bool sequential, bool deriveFromDeeper = false)
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, deriveFromDeeper, 0), Status::Ok);
        if (!info)
            return nullptr;
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, sequential, totaller), Status::Ok);
        info->release();
        if (!totaller)
            return nullptr;
        for (const TreeRow& row : rows) {
            TestRecord record;
            if (!row.city.empty())
                record.set(m_city, textBytes(row.city));
            record.set(m_district, textBytes(row.district));
            record.set(m_amount, numberBytes(row.amount * 100.0));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    // "name:count" of each child of `group`, an absent value as "-".
    static std::string childrenOf(const DSSubtotaller& group)
    {
        std::string text;
        const DSSubgroupNode* node = group.getSubgroupNode();
        for (uint32_t i = 0; node && i < node->getChildCount(); ++i) {
            const auto* child = static_cast<const DSGroupSubtotaller*>(node->getChild(i));
            const auto* value = static_cast<const char16_t*>(child->getFirstValue());
            std::string name = value ? std::string() : std::string("-");
            for (; value && *value; ++value)
                name += static_cast<char>(*value);
            text += (text.empty() ? "" : " ") + name + ":" + std::to_string(child->getRecordCount());
        }
        return text;
    }

    static double sumOf(const DSSubtotaller& group, const RDSummaryFieldDefinition* summary)
    {
        double number = 0.0;
        bool isNull = true;
        EXPECT_EQ(group.getSummaries().getResultAsDouble(summary, number, isNull), Status::Ok);
        EXPECT_FALSE(isNull);
        return number / 100.0;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_district = nullptr;
    int m_levels = 0;
};

const std::vector<TreeRow> kTreeUnsortedCities = {
    {u"Bern", u"a", 1}, {u"Athens", u"b", 2}, {u"Bern", u"c", 4}, {u"Cairo", u"d", 8}};

TEST_F(TotallerTreeTest, UnsortedRecordsFindTheirGroupInValueOrder)
{
    addGroup(m_city, 0);
    RDSummaryFieldDefinition* citySum = sumAt(1);
    auto totaller = total(kTreeUnsortedCities, false);
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(childrenOf(*totaller->getRoot()), "Athens:1 Bern:2 Cairo:1");
    EXPECT_EQ(totaller->getGroupCount(0), 1u);
    EXPECT_EQ(totaller->getGroupCount(1), 3u);
    EXPECT_EQ(totaller->getRoot()->getRecordCount(), 4u);
    const DSSubgroupNode& cities = *totaller->getRoot()->getSubgroupNode();
    EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(0), citySum), 2.0);
    EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(1), citySum), 5.0);
    EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(2), citySum), 8.0);
}

TEST_F(TotallerTreeTest, RecordsInGroupOrderOpenAGroupAtEveryChange)
{
    addGroup(m_city, 0);
    auto totaller = total(kTreeUnsortedCities, true);
    ASSERT_NE(totaller, nullptr);
    EXPECT_TRUE(totaller->closesGroupsEarly());
    EXPECT_EQ(childrenOf(*totaller->getRoot()), "Bern:1 Athens:1 Bern:1 Cairo:1");
    EXPECT_EQ(totaller->getGroupCount(1), 4u);
    // Every group but the last closed when the next one began.
    const DSSubgroupNode& cities = *totaller->getRoot()->getSubgroupNode();
    for (uint32_t i = 0; i < cities.getChildCount(); ++i)
        EXPECT_TRUE(cities.getChild(i)->isClosed()) << i;
}

TEST_F(TotallerTreeTest, GroupOrderFollowsTheDirectionAndPutsAbsentValuesFirst)
{
    struct Case {
        int32_t direction;
        std::vector<TreeRow> rows;
        const char* expected;
    };
    const Case cases[] = {
        {RDGroupOptions::Descending, kTreeUnsortedCities, "Cairo:1 Bern:2 Athens:1"},
        {0, {{u"Bern", u"a", 1}, {u"", u"b", 2}, {u"Athens", u"c", 3}, {u"", u"d", 4}}, "-:2 Athens:1 Bern:1"},
    };
    for (const Case& c : cases) {
        if (m_levels == 0)
            addGroup(m_city, c.direction);
        else
            m_report.definition->getGroupAreaPair(0)->setGroupOptions(RDGroupOptions(m_city, 0, c.direction));
        auto totaller = total(c.rows, false);
        ASSERT_NE(totaller, nullptr);
        EXPECT_EQ(childrenOf(*totaller->getRoot()), c.expected) << c.direction;
    }
}

TEST_F(TotallerTreeTest, OthersKeptTogetherInASpecifiedOrderAreToldApartByTheirOwnValue)
{
    RDFieldDefinition* order = m_report.addDatabaseField(u"Orders", u"Rank", RDFieldDefinition::NumberType);
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    RDGroupOptions options(m_city, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    ASSERT_TRUE(ranges.addRange(u"North", u""));
    ranges.othersOption = 2;
    options.setValueRangeList(&ranges);
    // The rank stands in for the order formula the options would keep.
    options.setOrderFormulaField(order);
    group->setGroupOptions(options);
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    std::unique_ptr<DSTotaller> totaller;
    ASSERT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
    info->release();
    // Order value 200.0 marks the others; 100.0 a named group.
    const std::pair<double, std::u16string> rows[] = {
        {100.0, u"Bern"}, {200.0, u"Cairo"}, {200.0, u"Athens"}, {200.0, u"Cairo"}, {100.0, u"Zurich"}};
    for (const auto& [rank, city] : rows) {
        TestRecord record;
        record.set(order, numberBytes(rank));
        record.set(m_city, textBytes(city));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    std::string text;
    const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
    for (uint32_t i = 0; i < node.getChildCount(); ++i) {
        const auto& child = static_cast<const DSGroupSubtotaller&>(*node.getChild(i));
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(readDouble(child.getFirstValue())));
        for (const auto* c = static_cast<const char16_t*>(child.getSecondValue()); c && *c; ++c)
            text += static_cast<char>(*c);
        text += ":" + std::to_string(child.getRecordCount());
    }
    EXPECT_EQ(text, "100:2 200Athens:1 200Cairo:2");
}

TEST_F(TotallerTreeTest, OuterSummariesRollUpFromDeeperGroups)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* total0 = sumAt(0);
    RDSummaryFieldDefinition* total1 = sumAt(1);
    sumAt(2);
    const std::vector<TreeRow> rows = {{u"Bern", u"x", 1}, {u"Bern", u"y", 2}, {u"Athens", u"x", 4}, {u"Bern", u"x", 8}};
    auto totaller = total(rows, false, true);
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(childrenOf(*totaller->getRoot()), "Athens:1 Bern:3");
    const DSSubtotaller& bern = *totaller->getRoot()->getSubgroupNode()->getChild(1);
    EXPECT_EQ(childrenOf(bern), "x:2 y:1");
    EXPECT_DOUBLE_EQ(sumOf(bern, total1), 11.0);
    EXPECT_DOUBLE_EQ(sumOf(*totaller->getRoot(), total0), 15.0);
    EXPECT_EQ(totaller->getGroupCount(2), 3u);
}

TEST_F(TotallerTreeTest, PercentagesReadTheirBaseFromTheAncestorAtTheBaseLevel)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    sumAt(0);
    sumAt(1);
    // District sums as a percentage of their city's and of the grand total.
    RDAreaPair* districts = m_report.definition->getGroupAreaPair(1);
    RDSummaryFieldDefinition* ofCity = nullptr;
    RDSummaryFieldDefinition* ofReport = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(districts, m_amount, 0, nullptr, 0, ofCity, 0, 1, 1), Status::Ok);
    ofCity->addUse();
    ASSERT_EQ(m_report.fields->createSummaryField(districts, m_amount, 6, nullptr, 0, ofReport, 0, 0, 1), Status::Ok);
    ofReport->addUse();
    // Bern 40 (x 10, y 30), Athens 60 (x 60); five records.
    auto totaller = total({{u"Bern", u"x", 10}, {u"Bern", u"y", 30}, {u"Athens", u"x", 20}, {u"Athens", u"x", 40},
                              {u"Bern", u"y", 0}},
        false, true);
    ASSERT_NE(totaller, nullptr);
    const DSSubgroupNode& cities = *totaller->getRoot()->getSubgroupNode();
    const DSSubtotaller& bernY = *cities.getChild(1)->getSubgroupNode()->getChild(1);
    const DSSubtotaller& athensX = *cities.getChild(0)->getSubgroupNode()->getChild(0);
    const void* bytes = nullptr;
    ASSERT_EQ(bernY.getSummaries().getResultPointer(ofCity, bytes), Status::Ok);
    EXPECT_DOUBLE_EQ(readDouble(bytes), 7500.0);
    ASSERT_EQ(athensX.getSummaries().getResultPointer(ofCity, bytes), Status::Ok);
    EXPECT_DOUBLE_EQ(readDouble(bytes), 10000.0);
    // Counts: 2 of the report's 5 records.
    ASSERT_EQ(bernY.getSummaries().getResultPointer(ofReport, bytes), Status::Ok);
    EXPECT_DOUBLE_EQ(readDouble(bytes), 4000.0);
}

TEST_F(TotallerTreeTest, ADrillDownCopiesTheSummariesOfTheGroupAndItsAncestors)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* sums[] = {sumAt(0), sumAt(1), sumAt(2)};
    auto totaller = total({{u"Bern", u"x", 1}, {u"Bern", u"y", 2}, {u"Athens", u"x", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    DSGroupPath bernY;
    ASSERT_TRUE(bernY.push(1));
    ASSERT_TRUE(bernY.push(1));
    std::vector<std::unique_ptr<DSSummaryUnion>> copies;
    ASSERT_EQ(totaller->copyDrillDownSummaries(bernY, copies), Status::Ok);
    ASSERT_EQ(copies.size(), 3u);
    // Report 7, Bern 3, Bern y 2: each copy answers its own level's sum.
    const double expected[] = {7.0, 3.0, 2.0};
    for (size_t level = 0; level < 3; ++level) {
        double number = 0.0;
        bool isNull = true;
        ASSERT_EQ(copies[level]->getResultAsDouble(sums[level], number, isNull), Status::Ok) << level;
        EXPECT_DOUBLE_EQ(number / 100.0, expected[level]) << level;
    }
    DSGroupPath past;
    ASSERT_TRUE(past.push(2));
    EXPECT_EQ(totaller->copyDrillDownSummaries(past, copies), DSTotallerStatus::PathOutOfRange);
    EXPECT_TRUE(copies.empty());
}

TEST_F(TotallerTreeTest, LocatedRecordsCarryTheOutermostGroupMarks)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    // Output order: Athens x, Athens y | Bern x, Bern x.
    const std::vector<TreeRow> rows = {{u"Bern", u"x", 1}, {u"Athens", u"x", 2}, {u"Athens", u"y", 3}, {u"Bern", u"x", 4}};
    auto totaller = total(rows, false);
    ASSERT_NE(totaller, nullptr);
    struct Case {
        uint32_t position;
        bool start;
        uint16_t startLevel;
        bool end;
        uint16_t endLevel;
    };
    const Case cases[] = {
        {0, true, 0, true, 2},  // the report's first record, ends district x
        {1, true, 2, true, 1},  // starts district y, ends Athens
        {2, true, 1, false, 0}, // starts Bern and its district x
        {3, false, 0, true, 0}, // the report's last record
    };
    for (const Case& c : cases) {
        uint32_t number = 99;
        DSRecordLocation state;
        ASSERT_EQ(totaller->locateRecord(c.position, number, state), Status::Ok) << c.position;
        EXPECT_EQ(number, c.position);
        EXPECT_EQ(state.marks.groupStart, c.start) << c.position;
        if (c.start) {
            EXPECT_EQ(state.marks.groupStartLevel, c.startLevel) << c.position;
        }
        EXPECT_EQ(state.marks.groupEnd, c.end) << c.position;
        if (c.end) {
            EXPECT_EQ(state.marks.groupEndLevel, c.endLevel) << c.position;
        }
    }
    uint32_t number = 0;
    DSRecordLocation state;
    EXPECT_EQ(totaller->locateRecord(4, number, state), Status::NotSupported);

    // Only Bern's records lie in the last city; Athens x has y after it
    // within Athens, and Bern x is the last district of its city.
    const DSSubtotaller& root = *totaller->getRoot();
    const bool followedAtCity[] = {true, true, false, false};
    const bool followedAtDistrict[] = {true, false, false, false};
    for (uint32_t position = 0; position < 4; ++position) {
        EXPECT_EQ(root.hasFollowingGroup(position, 1), followedAtCity[position]) << position;
        EXPECT_EQ(root.hasFollowingGroup(position, 2), followedAtDistrict[position]) << position;
    }
    EXPECT_FALSE(root.hasFollowingGroup(4, 1));
}

TEST_F(TotallerTreeTest, AMergedGroupMapsPositionsThroughItsRanges)
{
    addGroup(m_city, 0);
    auto totaller = total({}, false);
    ASSERT_NE(totaller, nullptr);
    DSMergedGroupSubtotaller merged(*totaller, 1, totaller->getRoot()->getSubgroupNode());
    ASSERT_EQ(merged.addRange(10, 3), Status::Ok);
    ASSERT_EQ(merged.addRange(20, 2), Status::Ok);
    merged.setPlace(5, 5);
    const uint32_t expected[] = {10, 11, 12, 20, 21};
    for (uint32_t position = 5; position < 10; ++position) {
        uint32_t number = 0;
        DSRecordLocation state;
        ASSERT_EQ(merged.locateRecord(position, number, state), Status::Ok) << position;
        EXPECT_EQ(number, expected[position - 5]);
    }
    uint32_t number = 0;
    DSRecordLocation state;
    EXPECT_EQ(merged.locateRecord(10, number, state), Status::NotSupported);
    EXPECT_EQ(merged.locateRecord(4, number, state), Status::NotSupported);
}

TEST_F(TotallerTreeTest, GroupPathsReachGroupsAndStopAtTheTreesEdge)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    auto totaller = total({{u"Bern", u"x", 1}, {u"Athens", u"y", 2}, {u"Bern", u"z", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    DSGroupPath path;
    ASSERT_TRUE(path.push(1));
    ASSERT_TRUE(path.push(1));
    DSSubtotaller* group = nullptr;
    ASSERT_EQ(totaller->findGroup(path, group), Status::Ok);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(static_cast<const char16_t*>(static_cast<DSGroupSubtotaller*>(group)->getFirstValue()), std::u16string(u"z"));
    DSGroupPath tooFar;
    ASSERT_TRUE(tooFar.push(2));
    EXPECT_EQ(totaller->findGroup(tooFar, group), Status::NotSupported);
    EXPECT_EQ(group, nullptr);
    DSGroupPath deepest;
    for (int i = 0; i < DSGroupPath::MaxDepth; ++i)
        ASSERT_TRUE(deepest.push(0));
    EXPECT_FALSE(deepest.push(0));
    EXPECT_EQ(totaller->findGroup(deepest, group), Status::NotSupported);
}

} // namespace

namespace {

// Groups A, B, C, ... with one record of each amount in turn, sorted and
// cut at the city level by `selection`.
class GroupSelectionTest : public TotallerTreeTest {
protected:
    std::unique_ptr<DSTotaller> select(const std::vector<double>& amounts, DSGroupSelection selection)
    {
        // One report serves every case; each adds its own sums.
        if (m_levels == 0)
            addGroup(m_city, 0);
        m_sum = sumAt(1);
        sumAt(0);
        selection.keys = {{m_sum, true}};
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
        info->release();
        if (!totaller)
            return nullptr;
        EXPECT_TRUE(totaller->setGroupSelection(1, selection));
        for (size_t i = 0; i < amounts.size(); ++i) {
            TestRecord record;
            record.set(m_city, textBytes(std::u16string(1, static_cast<char16_t>(u'A' + i))));
            record.set(m_amount, numberBytes(amounts[i] * 100.0));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    // "name=sum" of the city groups in order, the group of others as "*".
    std::string groups(const DSTotaller& totaller)
    {
        std::string text;
        const DSSubgroupNode& node = *totaller.getRoot()->getSubgroupNode();
        for (uint32_t i = 0; i < node.getChildCount(); ++i) {
            const auto& child = static_cast<const DSGroupSubtotaller&>(*node.getChild(i));
            std::string name = child.isMerged() ? "*" : std::string(1, static_cast<char>(
                                                            *static_cast<const char16_t*>(child.getFirstValue())));
            text += (text.empty() ? "" : " ") + name + "=" + std::to_string(static_cast<int>(sumOf(child, m_sum)));
        }
        return text;
    }

    RDSummaryFieldDefinition* m_sum = nullptr;
};

const std::vector<double> kTenAmounts = {5, 9, 1, 7, 3, 10, 2, 8, 4, 6};

TEST_F(GroupSelectionTest, TheTopThreeWithOthersKeptEndWithTheGroupOfOthers)
{
    DSGroupSelection selection;
    selection.topN = 3;
    auto totaller = select(kTenAmounts, selection);
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(groups(*totaller), "F=10 B=9 H=8 *=28");
    EXPECT_EQ(totaller->getRoot()->getRecordCount(), 10u);
    const auto& others = static_cast<const DSMergedGroupSubtotaller&>(
        *totaller->getRoot()->getSubgroupNode()->getChild(3));
    EXPECT_EQ(others.getRecordCount(), 7u);
    // Groups numbered A..J take record numbers 0..9; the seven dropped
    // ones are A, C, D, E, G, I, J: runs that touch are fused.
    const std::vector<std::pair<uint32_t, uint32_t>> ranges = {{0, 1}, {2, 3}, {6, 1}, {8, 2}};
    EXPECT_EQ(others.getRanges(), ranges);
    // The positions of the others walk its runs.
    uint32_t number = 0;
    DSRecordLocation state;
    ASSERT_EQ(totaller->locateRecord(3, number, state), Status::Ok);
    EXPECT_EQ(number, 0u);
    ASSERT_EQ(totaller->locateRecord(9, number, state), Status::Ok);
    EXPECT_EQ(number, 9u);
    ASSERT_EQ(totaller->locateRecord(0, number, state), Status::Ok);
    EXPECT_EQ(number, 5u);
}

TEST_F(GroupSelectionTest, TheGroupOfOthersAboveDeeperLevelsStillHoldsItsPositions)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    // Bern 30 (two districts) beats Athens 5.
    m_sum = sumAt(1);
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    std::unique_ptr<DSTotaller> totaller;
    ASSERT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
    info->release();
    DSGroupSelection selection;
    selection.topN = 1;
    selection.keys = {{m_sum, true}};
    ASSERT_TRUE(totaller->setGroupSelection(1, selection));
    const TreeRow rows[] = {{u"Athens", u"x", 2}, {u"Bern", u"y", 10}, {u"Athens", u"z", 3}, {u"Bern", u"w", 20}};
    for (const TreeRow& row : rows) {
        TestRecord record;
        record.set(m_city, textBytes(row.city));
        record.set(m_district, textBytes(row.district));
        record.set(m_amount, numberBytes(row.amount * 100.0));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    EXPECT_EQ(groups(*totaller), "B=30 *=5");
    // Bern's records are numbers 2, 3 (districts w, y), Athens' 0, 1.
    const uint32_t expected[] = {2, 3, 0, 1};
    for (uint32_t position = 0; position < 4; ++position) {
        uint32_t number = 99;
        DSRecordLocation state;
        ASSERT_EQ(totaller->locateRecord(position, number, state), Status::Ok) << position;
        EXPECT_EQ(number, expected[position]) << position;
    }
}

TEST_F(GroupSelectionTest, SelectionsCutAndKeepAsTheirSettingsSay)
{
    struct Case {
        const char* name;
        std::vector<double> amounts;
        int32_t topN;
        bool discardOthers;
        bool keepTies;
        double percentage;
        const char* expected;
        uint32_t reportRecords;
    };
    const Case cases[] = {
        {"others discarded", kTenAmounts, 3, true, false, 0.0, "F=10 B=9 H=8", 3},
        {"ties kept", {9, 7, 8, 7, 1}, 3, true, true, 0.0, "A=9 C=8 B=7 D=7", 4},
        {"no N sorts only", {2, 9, 5}, 0, false, false, 0.0, "B=9 C=5 A=2", 3},
        {"N above the count", {2, 9}, 5, false, false, 0.0, "B=9 A=2", 2},
        {"half of the total", {10, 40, 20, 30}, 0, true, false, 50.0, "B=40 D=30", 2},
        {"half with others", {10, 40, 20, 30}, 0, false, false, 50.0, "B=40 D=30 *=30", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSGroupSelection selection;
        selection.topN = c.topN;
        selection.discardOthers = c.discardOthers;
        selection.keepTies = c.keepTies;
        selection.topPercentage = c.percentage;
        auto totaller = select(c.amounts, selection);
        ASSERT_NE(totaller, nullptr);
        EXPECT_EQ(groups(*totaller), c.expected);
        EXPECT_EQ(totaller->getRoot()->getRecordCount(), c.reportRecords);
    }
}

TEST_F(TotallerTreeTest, MergedRunsStayInOrderAndFuseWhereTheyTouch)
{
    addGroup(m_city, 0);
    auto totaller = total({}, false);
    ASSERT_NE(totaller, nullptr);
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        Ranges added;
        Ranges expected;
    };
    const Case cases[] = {
        {{{10, 3}, {20, 2}}, {{10, 3}, {20, 2}}},
        {{{10, 3}, {13, 2}}, {{10, 5}}},
        {{{13, 2}, {10, 3}}, {{10, 5}}},
        {{{10, 3}, {20, 2}, {13, 7}}, {{10, 12}}},
        {{{20, 2}, {10, 3}, {5, 1}}, {{5, 1}, {10, 3}, {20, 2}}},
        {{{4, 0}}, {}},
    };
    for (const Case& c : cases) {
        DSMergedGroupSubtotaller merged(*totaller, 1, totaller->getRoot()->getSubgroupNode());
        for (const auto& [first, count] : c.added)
            ASSERT_EQ(merged.addRange(first, count), Status::Ok);
        EXPECT_EQ(merged.getRanges(), c.expected) << c.added.size();
    }
}

} // namespace

namespace {

// The first value of the group a node shows, "" for the report.
std::u16string nodeValue(const DSTotaller& totaller, const DSTotallerNode& node)
{
    DSSubtotaller* group = nullptr;
    EXPECT_EQ(totaller.findGroup(node.getPath(), group), Status::Ok);
    if (!group || group->getLevel() == 0)
        return u"";
    const auto* value = static_cast<const char16_t*>(static_cast<DSGroupSubtotaller*>(group)->getFirstValue());
    return value ? value : u"-";
}

TEST_F(TotallerTreeTest, NodesWalkChildrenSiblingsParentsAndGroupsAcrossParents)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    // Athens: x, y; Bern: z.
    auto totaller = total({{u"Bern", u"z", 1}, {u"Athens", u"y", 2}, {u"Athens", u"x", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    std::unique_ptr<DSTotallerNode> root;
    ASSERT_EQ(totaller->getNodeForPath(DSGroupPath{}, root), Status::Ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildCount(), 2u);
    EXPECT_EQ(root->getRecordCount(), 3u);

    std::unique_ptr<DSTotallerNode> none;
    EXPECT_EQ(root->getParentNode(none), Status::Ok);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(root->getChildNode(2, none), DSTotallerStatus::ChildNodeFailed);
    EXPECT_EQ(none, nullptr);

    std::unique_ptr<DSTotallerNode> athens;
    ASSERT_EQ(root->getChildNode(0, athens), Status::Ok);
    EXPECT_EQ(nodeValue(*totaller, *athens), u"Athens");
    EXPECT_EQ(athens->getPreviousSibling(none), Status::Ok);
    EXPECT_EQ(none, nullptr);
    std::unique_ptr<DSTotallerNode> y;
    ASSERT_EQ(athens->getChildNode(1, y), Status::Ok);
    EXPECT_EQ(nodeValue(*totaller, *y), u"y");
    EXPECT_EQ(y->getLevel(), 2u);

    // The group after Athens' last district is Bern's first.
    std::unique_ptr<DSTotallerNode> next;
    ASSERT_EQ(y->getNextGroup(next), Status::Ok);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(nodeValue(*totaller, *next), u"z");
    EXPECT_EQ(next->getPath().indices[0], 1u);
    EXPECT_EQ(next->getPath().indices[1], 0u);
    std::unique_ptr<DSTotallerNode> after;
    ASSERT_EQ(next->getNextGroup(after), Status::Ok);
    EXPECT_EQ(after, nullptr);

    std::unique_ptr<DSTotallerNode> parent;
    ASSERT_EQ(next->getParentNode(parent), Status::Ok);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(nodeValue(*totaller, *parent), u"Bern");
    std::unique_ptr<DSTotallerNode> top;
    ASSERT_EQ(parent->getParentNode(top), Status::Ok);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getLevel(), 0u);

    std::unique_ptr<DSTotallerNode> byPosition;
    ASSERT_EQ(root->getChildNodeForPosition(2, byPosition), Status::Ok);
    ASSERT_NE(byPosition, nullptr);
    EXPECT_EQ(nodeValue(*totaller, *byPosition), u"Bern");
    ASSERT_EQ(root->getChildNodeForPosition(3, byPosition), Status::Ok);
    EXPECT_EQ(byPosition, nullptr);

    DSGroupPath past;
    ASSERT_TRUE(past.push(5));
    EXPECT_EQ(totaller->getNodeForPath(past, none), DSTotallerStatus::PathOutOfRange);
}

} // namespace

namespace {

struct HierarchyRow {
    std::u16string name;
    double id;
    std::optional<double> parent;
};

class GroupHierarchyTest : public TotallerTreeTest {
protected:
    std::unique_ptr<DSTotaller> arrange(const std::vector<HierarchyRow>& rows)
    {
        RDFieldDefinition* id = m_report.addDatabaseField(u"Orders", u"Id", RDFieldDefinition::NumberType);
        RDFieldDefinition* parent = m_report.addDatabaseField(u"Orders", u"ParentId", RDFieldDefinition::NumberType);
        auto* group = new RDGroupAreaPair(0, m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(group));
        RDGroupOptions options(m_city, 0, 0);
        options.setHierarchicalSorting(1);
        options.setInstanceField(id);
        options.setParentField(parent);
        group->setGroupOptions(options);
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
        info->release();
        if (!totaller)
            return nullptr;
        for (const HierarchyRow& row : rows) {
            TestRecord record;
            record.set(m_city, textBytes(row.name));
            record.set(id, numberBytes(row.id * 100.0));
            record.set(parent, row.parent ? std::optional<Bytes>(numberBytes(*row.parent * 100.0)) : std::nullopt);
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    // "name/level/children" of each group in order.
    static std::string tree(const DSTotaller& totaller)
    {
        std::string text;
        const DSSubgroupNode& node = *totaller.getRoot()->getSubgroupNode();
        for (uint32_t i = 0; i < node.getChildCount(); ++i) {
            const auto& child = static_cast<const DSGroupSubtotaller&>(*node.getChild(i));
            std::string name;
            for (const auto* c = static_cast<const char16_t*>(child.getFirstValue()); c && *c; ++c)
                name += static_cast<char>(*c);
            text += (text.empty() ? "" : " ") + name + "/" + std::to_string(child.getHierarchyLevel()) + "/" +
                std::to_string(child.getHierarchyChildCount());
        }
        return text;
    }
};

TEST_F(GroupHierarchyTest, GroupsHangBelowTheirParentsInTreeOrder)
{
    // Beta's parent is Gamma, Gamma's Alpha.
    auto totaller = arrange({{u"Beta", 2, 3}, {u"Alpha", 1, std::nullopt}, {u"Gamma", 3, 1}, {u"Omega", 9, 99}});
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(tree(*totaller), "Alpha/0/1 Gamma/1/1 Beta/2/0 Omega/0/0");
    EXPECT_FALSE(totaller->brokeHierarchyCycle());
    // Positions follow the tree order.
    const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
    for (uint32_t i = 0; i < node.getChildCount(); ++i)
        EXPECT_EQ(node.getChild(i)->getFirstPosition(), i);
}

TEST_F(GroupHierarchyTest, ACycleOfParentsIsCutIntoARootOnce)
{
    // Delta and Epsilon name each other as parent; Alpha is its own.
    auto totaller = arrange({{u"Epsilon", 5, 4}, {u"Delta", 4, 5}, {u"Alpha", 1, 1}});
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(tree(*totaller), "Alpha/0/0 Delta/0/1 Epsilon/1/0");
    EXPECT_TRUE(totaller->brokeHierarchyCycle());
}

} // namespace

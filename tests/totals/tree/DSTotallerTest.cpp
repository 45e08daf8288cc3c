// The totaller tree: records routed to their groups level by level, groups
// kept in order of their values or, for records in group order, in arrival
// order, per-group summaries, and locating records by output position.
#include "totals/tree/DSTotaller.h"

#include "totals/tree/DSTotallerNode.h"
#include "totals/summaries/TotallerStatus.h"

#include "data/parameters/DSDrillDownParameters.h"
#include "data/values/DSValueTextServices.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/utilities/CSStatusSink.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/tree/DSDetailTotallerInfo.h"
#include "totals/tree/DSGroupPositionList.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/totals/TotalsTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// One input record. Amounts are in whole units and the fixtures multiply them by 100 when they
// build the record. In total() an empty city leaves the field unset, so the record has no city
// value, while an empty district is still set as an empty text.
struct TreeRow {
    std::u16string city;
    std::u16string district;
    double amount;
};

// Shared fixture for one report. A test adds its groups from the outermost inwards, then the
// summaries on their levels, then builds a totaller, because the totaller info is created from the
// definition as it stands at that moment. Tests that insert a group by hand leave m_levels alone
// unless they set it themselves.
class TotallerTreeTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The default area pairs come first because sumAt(0) later asks the definition for its
        // report area pair. A fatal failure here also keeps the test body from running on a
        // half-built report.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        m_district = m_report.addDatabaseField(u"Orders", u"District", RDFieldDefinition::StringType);
    }

    // Adds the next deeper group level. Area pairs count from 0 while totaller levels count from
    // 1, level 0 being the report: the first call makes pair 0, which the totaller knows as level
    // 1, and the second makes pair 1, level 2.
    void addGroup(RDFieldDefinition* field, int32_t direction)
    {
        const auto level = static_cast<uint16_t>(m_levels++);
        auto* group = new RDGroupAreaPair(level, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        // The options go through the raw pointer after the insertion; nothing in this fixture
        // deletes the pair.
        group->setGroupOptions(RDGroupOptions(field, 0, direction));
    }

    // Puts a plain sum of the amount on a totaller level. The group of that level must have been
    // added before, since its area pair is looked up here.
    RDSummaryFieldDefinition* sumAt(uint16_t level)
    {
        // Shifts from totaller levels to pair indexes: level 0 takes the report's pair, level 1
        // takes group pair 0 and level 2 takes group pair 1.
        RDAreaPair* pair = level == 0 ? m_report.definition->getReportAreaPair()
                                      : m_report.definition->getGroupAreaPair(static_cast<uint16_t>(level - 1));
        RDSummaryFieldDefinition* made = nullptr;
        // The first 0 after the amount asks for a sum; tests below pass 6 there for a count. The
        // trailing 0, -1, 0 make it a plain result: not across a hierarchy, with no base level and
        // not a percentage.
        EXPECT_EQ(m_report.fields->createSummaryField(pair, m_amount, 0, nullptr, 0, made, 0, -1, 0), Status::Ok);
        made->addUse();
        return made;
    }

    // A totaller over the report's groups, before its first record.
    std::unique_ptr<DSTotaller> makeTotaller(bool sequential, bool deriveFromDeeper = false)
    {
        // The source refers to the definition and lives on the stack, so it serves just the
        // creation of the info in this function.
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, deriveFromDeeper, 0), Status::Ok);
        // EXPECT_EQ above records a failure but goes on, so a missing info has to stop the helper
        // here, before it is passed on and released.
        if (!info)
            return nullptr;
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, sequential, totaller), Status::Ok);
        // Gives up the reference that came with the creation. The totaller holds the info on its
        // own account: later tests still read it through getTotallerInfo() after this release.
        info->release();
        return totaller;
    }

    // A totaller over the report's groups, fed `rows` and finished.
    std::unique_ptr<DSTotaller> total(const std::vector<TreeRow>& rows, bool sequential, bool deriveFromDeeper = false)
    {
        // A null result means the creation already reported its failure; callers check the
        // returned pointer with ASSERT_NE before they use it.
        std::unique_ptr<DSTotaller> totaller = makeTotaller(sequential, deriveFromDeeper);
        if (!totaller)
            return nullptr;
        for (const TreeRow& row : rows) {
            TestRecord record;
            // Skipping the call makes the value absent, which is different from an empty text.
            // Such records form the group that childrenOf() shows as "-".
            if (!row.city.empty())
                record.set(m_city, textBytes(row.city));
            record.set(m_district, textBytes(row.district));
            // Number values are stored in hundredths, so an amount of 2 becomes 200.0. sumOf()
            // divides by 100 again, which lets the tests compare in the units of their rows.
            record.set(m_amount, numberBytes(row.amount * 100.0));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        // The pass must be ended before results are read: this closes the groups still open,
        // applies group selections and hierarchies, and settles the output positions that
        // locateRecord() works with.
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    // "name:count" of each child of `group`, an absent value as "-".
    static std::string childrenOf(const DSSubtotaller& group)
    {
        std::string text;
        // The node may be null, as the loop condition allows for; the text then stays empty, just
        // as it does for a node without children.
        const DSSubgroupNode* node = group.getSubgroupNode();
        for (uint32_t i = 0; node && i < node->getChildCount(); ++i) {
            const auto* child = static_cast<const DSGroupSubtotaller*>(node->getChild(i));
            // The stored value is read as zero-terminated UTF-16, so this helper fits levels
            // grouped by a string field. A null pointer stands for the group of absent values.
            const auto* value = static_cast<const char16_t*>(child->getFirstValue());
            std::string name = value ? std::string() : std::string("-");
            // Narrows one unit at a time, which keeps the name intact for the ASCII names used in
            // these tests.
            for (; value && *value; ++value)
                name += static_cast<char>(*value);
            // A blank goes before each entry but the first, so two groups give "Athens:1 Bern:2"
            // with no blank at either end.
            text += (text.empty() ? "" : " ") + name + ":" + std::to_string(child->getRecordCount());
        }
        return text;
    }

    // Reads a finished sum in row units: stored hundredths of 500.0 come back as 5.0. Percentages
    // are in hundredths too, so a stored 7500.0 reads as 75.0.
    static double sumOf(const DSSubtotaller& group, const RDSummaryFieldDefinition* summary)
    {
        double number = 0.0;
        // Starts as null so that a call which leaves the outputs untouched fails the check below
        // instead of passing as a zero.
        bool isNull = true;
        EXPECT_EQ(group.getSummaries().getResultAsDouble(summary, number, isNull), Status::Ok);
        EXPECT_FALSE(isNull);
        return number / 100.0;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_district = nullptr;
    // Counts the levels made by addGroup() and doubles as the index of the next pair. Tests and
    // helpers compare it with 0 to see whether the report already has its group.
    int m_levels = 0;
};

// Bern comes back after Athens, so sorted and sequential routing give different trees. The amounts
// are powers of two, so a sum tells which records went into it: 5 can only be 1 + 4, Bern's first
// and third rows.
const std::vector<TreeRow> kTreeUnsortedCities = {
    {u"Bern", u"a", 1}, {u"Athens", u"b", 2}, {u"Bern", u"c", 4}, {u"Cairo", u"d", 8}};

// With sequential false a record is looked up among all the groups of its level. The first Bern
// opens a group, Athens is placed before it, the second Bern joins the existing group and Cairo
// goes last.
TEST_F(TotallerTreeTest, UnsortedRecordsFindTheirGroupInValueOrder)
{
    addGroup(m_city, 0);
    RDSummaryFieldDefinition* citySum = sumAt(1);
    auto totaller = total(kTreeUnsortedCities, false);
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(childrenOf(*totaller->getRoot()), "Athens:1 Bern:2 Cairo:1");
    // Level 0 counts the report itself, so it is 1; level 1 counts the distinct cities, 3, and not
    // the 4 records.
    EXPECT_EQ(totaller->getGroupCount(0), 1u);
    EXPECT_EQ(totaller->getGroupCount(1), 3u);
    EXPECT_EQ(totaller->getRoot()->getRecordCount(), 4u);
    const DSSubgroupNode& cities = *totaller->getRoot()->getSubgroupNode();
    // The children stand in value order: Athens 2, Bern 1 + 4 = 5, Cairo 8.
    EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(0), citySum), 2.0);
    EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(1), citySum), 5.0);
    EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(2), citySum), 8.0);
}

// With sequential true a record is compared with the last group alone. Bern, Athens, Bern, Cairo
// therefore make four groups out of three cities, and the second Bern does not return to the
// first.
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
    // The last group has no successor to close it, so for that one the flag comes from
    // finishPass().
    for (uint32_t i = 0; i < cities.getChildCount(); ++i)
        EXPECT_TRUE(cities.getChild(i)->isClosed()) << i;
}

// Guards against comparing a common prefix only: "Ber", "Bern" and "Berne" each begin like the
// next. The shorter text sorts first, and a text joins a group only when it ends where the group's
// value ends.
TEST_F(TotallerTreeTest, TextsThatBeginAlikeAreGroupsOfTheirOwn)
{
    addGroup(m_city, 0);
    RDSummaryFieldDefinition* citySum = sumAt(1);
    const std::vector<TreeRow> rows = {
        {u"Bern", u"a", 1}, {u"Bern", u"b", 2}, {u"Berne", u"c", 4}, {u"Ber", u"d", 8}, {u"Bern", u"e", 16}};
    struct Case {
        bool sequential;
        const char* children;
        std::vector<double> sums;
    };
    // In arrival order the runs sum to 1 + 2 = 3, 4, 8 and 16. In value order the last Bern joins
    // the first two, giving 1 + 2 + 16 = 19 between Ber 8 and Berne 4.
    const Case cases[] = {
        {true, "Bern:2 Berne:1 Ber:1 Bern:1", {3, 4, 8, 16}},
        {false, "Ber:1 Bern:3 Berne:1", {8, 19, 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sequential);
        auto totaller = total(rows, test.sequential);
        ASSERT_NE(totaller, nullptr);
        EXPECT_EQ(childrenOf(*totaller->getRoot()), test.children);
        const DSSubgroupNode& cities = *totaller->getRoot()->getSubgroupNode();
        // Checked with ASSERT because the loop below uses the child index on the expected sums, so
        // a surplus group would read past their end.
        ASSERT_EQ(cities.getChildCount(), test.sums.size());
        for (uint32_t i = 0; i < cities.getChildCount(); ++i)
            EXPECT_DOUBLE_EQ(sumOf(*cities.getChild(i), citySum), test.sums[i]) << i;
    }
}

// Descending order turns the cities round. In ascending order the two records without a city share
// one group, which stands before all named ones.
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
        // Both cases use the same report. A second addGroup() would add a second level, so later
        // cases replace the options of the existing level instead.
        if (m_levels == 0)
            addGroup(m_city, c.direction);
        else
            m_report.definition->getGroupAreaPair(0)->setGroupOptions(RDGroupOptions(m_city, 0, c.direction));
        auto totaller = total(c.rows, false);
        ASSERT_NE(totaller, nullptr);
        EXPECT_EQ(childrenOf(*totaller->getRoot()), c.expected) << c.direction;
    }
}

// A specified order groups by an order value first. Named groups are decided by that value alone,
// so Bern and Zurich share 100; the others all carry 200 and are separated, and sorted, by their
// own city.
TEST_F(TotallerTreeTest, OthersKeptTogetherInASpecifiedOrderAreToldApartByTheirOwnValue)
{
    RDFieldDefinition* order = m_report.addDatabaseField(u"Orders", u"Rank", RDFieldDefinition::NumberType);
    // Inserted by hand because the options need a range list and an order field, which addGroup()
    // does not offer. m_levels stays 0, so addGroup() must not follow in this test.
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    RDGroupOptions options(m_city, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    ASSERT_TRUE(ranges.addRange(u"North", u""));
    ranges.othersOption = 2;
    options.setValueRangeList(&ranges);
    // The rank stands in for the order formula the options would keep.
    options.setOrderFormulaField(order);
    // The options are handed over once the range list and the order field are both in place.
    group->setGroupOptions(options);
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
    // Order value 200.0 marks the others; 100.0 a named group.
    const std::pair<double, std::u16string> rows[] = {
        {100.0, u"Bern"}, {200.0, u"Cairo"}, {200.0, u"Athens"}, {200.0, u"Cairo"}, {100.0, u"Zurich"}};
    // The records carry just the order value and the city; the report has no summaries here, so no
    // amount is needed.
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
        // Prints the order value as it is stored, undivided: 100 or 200. The cast drops the
        // decimals that to_string would add to a double.
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(readDouble(child.getFirstValue())));
        // The second value holds the others' own city. It yields nothing for the named group,
        // where the null check ends the loop at once, so that group prints as "100:2" and the
        // others as "200Athens:1".
        for (const auto* c = static_cast<const char16_t*>(child.getSecondValue()); c && *c; ++c)
            text += static_cast<char>(*c);
        text += ":" + std::to_string(child.getRecordCount());
    }
    EXPECT_EQ(text, "100:2 200Athens:1 200Cairo:2");
}

// With deriveFromDeeper the outer levels take their sums from the groups below. Bern's districts
// hold x 1 + 8 = 9 and y 2, so Bern is 11; with Athens' 4 the report is 15.
TEST_F(TotallerTreeTest, OuterSummariesRollUpFromDeeperGroups)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* total0 = sumAt(0);
    RDSummaryFieldDefinition* total1 = sumAt(1);
    // The district level gets its own sum, from which the two outer ones can be built; its pointer
    // is not needed for a check.
    sumAt(2);
    const std::vector<TreeRow> rows = {{u"Bern", u"x", 1}, {u"Bern", u"y", 2}, {u"Athens", u"x", 4}, {u"Bern", u"x", 8}};
    auto totaller = total(rows, false, true);
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(childrenOf(*totaller->getRoot()), "Athens:1 Bern:3");
    const DSSubtotaller& bern = *totaller->getRoot()->getSubgroupNode()->getChild(1);
    EXPECT_EQ(childrenOf(bern), "x:2 y:1");
    EXPECT_DOUBLE_EQ(sumOf(bern, total1), 11.0);
    EXPECT_DOUBLE_EQ(sumOf(*totaller->getRoot(), total0), 15.0);
    // Groups are counted over all parents: x below Athens, x and y below Bern make 3, although
    // there are just two district names.
    EXPECT_EQ(totaller->getGroupCount(2), 3u);
}

// A percentage can be completed only when the ancestor holding its base has its final total. The
// test runs the same rows with groups closing early and with all closing at the end, and expects
// equal results.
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
    // Base level 1 with the percentage flag 1: the district's sum over that of its city.
    ASSERT_EQ(m_report.fields->createSummaryField(districts, m_amount, 0, nullptr, 0, ofCity, 0, 1, 1), Status::Ok);
    ofCity->addUse();
    // The same, but as a count (6) with base level 0: the district's records over those of the
    // report.
    ASSERT_EQ(m_report.fields->createSummaryField(districts, m_amount, 6, nullptr, 0, ofReport, 0, 0, 1), Status::Ok);
    ofReport->addUse();
    // Bern 40 (x 10, y 30), Athens 60 (x 60); five records, in group
    // order so that records in group order close each group as the next
    // begins, which then completes the percentages below it.
    const std::vector<TreeRow> rows = {
        {u"Bern", u"x", 10}, {u"Bern", u"y", 30}, {u"Bern", u"y", 0}, {u"Athens", u"x", 20}, {u"Athens", u"x", 40}};
    for (const bool sequential : {false, true}) {
        SCOPED_TRACE(sequential ? "closing early" : "closing at the end");
        auto totaller = total(rows, sequential, true);
        ASSERT_NE(totaller, nullptr);
        EXPECT_EQ(totaller->closesGroupsEarly(), sequential);
        const DSSubgroupNode& cities = *totaller->getRoot()->getSubgroupNode();
        ASSERT_EQ(cities.getChildCount(), 2u);
        // Sequential groups keep arrival order, so Bern is child 0; sorted ones put Athens first
        // and Bern at 1. Bern's y is child 1 either way, because its rows arrive with x before y.
        const uint32_t bern = sequential ? 0 : 1;
        const DSSubtotaller& bernY = *cities.getChild(bern)->getSubgroupNode()->getChild(1);
        // With two cities, 1 - bern is the index of the other one, Athens.
        const DSSubtotaller& athensX = *cities.getChild(1 - bern)->getSubgroupNode()->getChild(0);
        // Percentages in hundredths; an uncompleted one stops the case
        // before its result is read as a number.
        ASSERT_DOUBLE_EQ(sumOf(bernY, ofCity), 75.0);
        // Athens has x as its one district, 20 + 40 of 60, hence 100. Bern's y above is 30 + 0 of
        // 40, hence 75.
        ASSERT_DOUBLE_EQ(sumOf(athensX, ofCity), 100.0);
        // Counts: 2 of the report's 5 records.
        const void* bytes = nullptr;
        ASSERT_EQ(bernY.getSummaries().getResultPointer(ofReport, bytes), Status::Ok);
        // The raw result is in hundredths of a percent: 2 / 5 = 40 percent is stored as 4000.0.
        // The record with amount 0 counts here although it adds nothing to the sum.
        EXPECT_DOUBLE_EQ(readDouble(bytes), 4000.0);
    }
}

// A path of two steps yields three copies, since the report at level 0 comes before the groups on
// the path. The copies are indexed by level, outermost first.
TEST_F(TotallerTreeTest, ADrillDownCopiesTheSummariesOfTheGroupAndItsAncestors)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* sums[] = {sumAt(0), sumAt(1), sumAt(2)};
    auto totaller = total({{u"Bern", u"x", 1}, {u"Bern", u"y", 2}, {u"Athens", u"x", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    DSGroupPath bernY;
    // Indexes follow the sorted tree: city 1 is Bern, after Athens, and its district 1 is y, after
    // x.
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
    // The tree has cities 0 and 1, so index 2 points past the last. On this failure the vector,
    // which still held three copies, has to come back empty.
    ASSERT_TRUE(past.push(2));
    EXPECT_EQ(totaller->copyDrillDownSummaries(past, copies), DSTotallerStatus::PathOutOfRange);
    EXPECT_TRUE(copies.empty());
}

// The marks name the outermost level that begins or ends at a record; the deeper levels begin or
// end with it. Position 2 starts both Bern and its district x, so its start level is 1 and not 2.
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
    // Position 0 shows both sides at once: it starts the report, Athens and x, so the start level
    // is 0, but it ends only x, so the end level is 2. Position 3 ends x, Bern and the report, so
    // its end level is 0.
    const Case cases[] = {
        {0, true, 0, true, 2},  // the report's first record, ends district x
        {1, true, 2, true, 1},  // starts district y, ends Athens
        {2, true, 1, false, 0}, // starts Bern and its district x
        {3, false, 0, true, 0}, // the report's last record
    };
    for (const Case& c : cases) {
        // An impossible record number, so that a call which does not write its output is noticed
        // at position 0 too.
        uint32_t number = 99;
        DSRecordLocation state;
        ASSERT_EQ(totaller->locateRecord(c.position, number, state), Status::Ok) << c.position;
        // Without a group selection the groups stay in the order in which their records are
        // numbered, so a record's number equals its output position.
        EXPECT_EQ(number, c.position);
        EXPECT_EQ(state.marks.groupStart, c.start) << c.position;
        // The level has a meaning only together with its flag, so it is compared just where the
        // flag is expected.
        if (c.start) {
            EXPECT_EQ(state.marks.groupStartLevel, c.startLevel) << c.position;
        }
        EXPECT_EQ(state.marks.groupEnd, c.end) << c.position;
        if (c.end) {
            EXPECT_EQ(state.marks.groupEndLevel, c.endLevel) << c.position;
        }
    }
    // At the record count the record stands past the end.
    uint32_t number = 0;
    DSRecordLocation state;
    // One past the last record is answered with Ok and the pastEnd flag, not with an error status,
    // so a caller walking the records can stop on the flag.
    EXPECT_EQ(totaller->locateRecord(4, number, state), Status::Ok);
    EXPECT_TRUE(state.pastEnd);

    // Only Bern's records lie in the last city; Athens x has y after it
    // within Athens, and Bern x is the last district of its city.
    const DSSubtotaller& root = *totaller->getRoot();
    // The question is whether a later sibling exists within the same parent. At position 1,
    // Athens' y, another city follows but no other district of Athens, so the city answer is true
    // and the district answer false.
    const bool followedAtCity[] = {true, true, false, false};
    const bool followedAtDistrict[] = {true, false, false, false};
    for (uint32_t position = 0; position < 4; ++position) {
        EXPECT_EQ(root.hasFollowingGroup(position, 1), followedAtCity[position]) << position;
        EXPECT_EQ(root.hasFollowingGroup(position, 2), followedAtDistrict[position]) << position;
    }
    EXPECT_FALSE(root.hasFollowingGroup(4, 1));
}

// The list moves each group together with the index it had before sorting, so both must stay in
// step through insert, takeLast and takeGroups.
TEST_F(TotallerTreeTest, AGroupPositionListKeepsEachGroupsOriginalIndexAsItMoves)
{
    addGroup(m_city, 0);
    // No records are needed; the totaller and its first-level node only supply what the
    // constructor of the loose groups asks for.
    auto totaller = total({}, false);
    ASSERT_NE(totaller, nullptr);
    DSSubgroupNode* node = totaller->getRoot()->getSubgroupNode();
    ASSERT_NE(node, nullptr);
    // Children 0, 1, 2 of a node, inserted where a sort would put them.
    struct Insertion {
        uint32_t at;
        uint32_t originalIndex;
    };
    // Traced: 0 goes in at 0, giving {0}; 1 at 0 gives {1, 0}; 2 at 1 gives {1, 2, 0}, the order
    // expected below.
    const Insertion insertions[] = {{0, 0}, {0, 1}, {1, 2}};
    DSGroupPositionList sorted;
    std::vector<const DSSubtotaller*> groups;
    for (const Insertion& insertion : insertions) {
        std::unique_ptr<DSSubtotaller> group = std::make_unique<DSMergedGroupSubtotaller>(*totaller, 1, node);
        // The address is noted before insert(), because the list takes over the group and it can
        // later be recognised only by its address.
        groups.push_back(group.get());
        ASSERT_EQ(sorted.insert(insertion.at, group, insertion.originalIndex), Status::Ok);
    }
    const uint32_t expected[] = {1, 2, 0};
    ASSERT_EQ(sorted.getCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sorted.getOriginalIndex(i), expected[i]) << i;
        EXPECT_EQ(&sorted.getGroup(i), groups[expected[i]]) << i;
    }
    // Takes the end of {1, 2, 0}, which is the group with original index 0. The returned owner
    // lives until the end of this statement, and its address is only compared.
    EXPECT_EQ(sorted.takeLast().get(), groups[0]);
    EXPECT_EQ(sorted.getSize(), 2);
    EXPECT_EQ(sorted.getOriginalIndex(1), 2u);
    // Hands out the remaining groups in list order, 1 then 2, and leaves the list empty in both of
    // its counts.
    const DSGroupSubtotallerList taken = sorted.takeGroups();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].get(), groups[1]);
    EXPECT_EQ(sorted.getCount(), 0u);
    EXPECT_EQ(sorted.getSize(), 0);
}

// A merged group owns no contiguous run of records, so an output position is turned into an offset
// and walked through the runs. Position 8 has offset 3; the first run covers 3 records, so it
// falls on the start of the second run, record 20.
TEST_F(TotallerTreeTest, AMergedGroupMapsPositionsThroughItsRanges)
{
    addGroup(m_city, 0);
    auto totaller = total({}, false);
    ASSERT_NE(totaller, nullptr);
    DSMergedGroupSubtotaller merged(*totaller, 1, totaller->getRoot()->getSubgroupNode());
    ASSERT_EQ(merged.addRange(10, 3), Status::Ok);
    ASSERT_EQ(merged.addRange(20, 2), Status::Ok);
    // First position 5 and 5 records, matching the runs' 3 + 2. The group therefore answers for
    // positions 5 to 9, and both neighbours, 4 and 10, are refused.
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

// A path is a list of child indexes from the report down. In this tree {1, 1} means Bern and its
// second district, z; the records arrived with Bern first, but the indexes follow value order.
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
    // The pointer still held the group of z from the call before, so this shows that a failed
    // search clears its output.
    EXPECT_EQ(group, nullptr);
    DSGroupPath deepest;
    // Fills the path to its limit; the next push must be refused rather than written. The full
    // path is also deeper than this tree of two levels, so the search fails on depth although
    // every index is 0.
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
    // Builds a totaller whose city level is sorted by its sum in descending order and cut by the
    // given selection. The selection comes by value because its sort key is filled in here, after
    // the summary exists.
    std::unique_ptr<DSTotaller> select(const std::vector<double>& amounts, DSGroupSelection selection)
    {
        // One report serves every case; each adds its own sums.
        if (m_levels == 0)
            addGroup(m_city, 0);
        m_sum = sumAt(1);
        sumAt(0);
        // One key, the city sum; true puts the largest first, as the expected F=10 B=9 H=8 shows.
        selection.keys = {{m_sum, true}};
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
        info->release();
        if (!totaller)
            return nullptr;
        // Set on level 1 before the first record is taken; the cut itself appears in the tree once
        // finishPass() has run.
        EXPECT_TRUE(totaller->setGroupSelection(1, selection));
        for (size_t i = 0; i < amounts.size(); ++i) {
            TestRecord record;
            // Amount i goes to the city whose letter is i places after A. The letters ascend, so
            // the group's record number is also i: F, at index 5, holds record 5.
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
            // The merged group is printed as "*" and its value is not read. The sum is cast to int
            // for a short text, which loses nothing since the amounts are whole numbers.
            std::string name = child.isMerged() ? "*" : std::string(1, static_cast<char>(
                                                            *static_cast<const char16_t*>(child.getFirstValue())));
            text += (text.empty() ? "" : " ") + name + "=" + std::to_string(static_cast<int>(sumOf(child, m_sum)));
        }
        return text;
    }

    RDSummaryFieldDefinition* m_sum = nullptr;
};

// The numbers 1 to 10 in mixed order, 55 in all. The largest three are F 10, B 9 and H 8, which
// leaves 28 for the other seven groups.
const std::vector<double> kTenAmounts = {5, 9, 1, 7, 3, 10, 2, 8, 4, 6};

// Keeping the others unites the seven dropped groups in one merged group at the end: 55 - 27 = 28.
// The report still counts all 10 records.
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
    // Positions 0 to 2 belong to the top three with one record each, so 3 is the first of the
    // others, record 0. Position 9 is offset 6 there: less 1, 3 and 1 it lands one into the last
    // run, record 9. Position 0 is F, record 5.
    ASSERT_EQ(totaller->locateRecord(3, number, state), Status::Ok);
    EXPECT_EQ(number, 0u);
    ASSERT_EQ(totaller->locateRecord(9, number, state), Status::Ok);
    EXPECT_EQ(number, 9u);
    ASSERT_EQ(totaller->locateRecord(0, number, state), Status::Ok);
    EXPECT_EQ(number, 5u);
}

// The selection reorders cities that have a district level below them. Bern's total of 30 moves it
// ahead of Athens, so positions 0 and 1 lead to records 2 and 3, and the others' positions 2 and 3
// lead back to 0 and 1.
TEST_F(GroupSelectionTest, TheGroupOfOthersAboveDeeperLevelsStillHoldsItsPositions)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    // Bern 30 (two districts) beats Athens 5.
    m_sum = sumAt(1);
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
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

// Covers how the settings combine: a cut by count or by percentage, with or without the group of
// others, and with ties. The report's record count shrinks when others are discarded and stays
// whole when they are kept.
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
    // Ties: the top three of 9, 7, 8, 7, 1 end at B's 7, so D's equal 7 stays and four records
    // remain. Percentage: half of 100 is 50; B's 40 falls short, D's 30 takes it to 70, and the
    // cut comes there, leaving 10 + 20 = 30 for the others.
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
        // Each call adds further sums to the same report and points m_sum to the newest, so
        // groups() must be read before the next case runs.
        auto totaller = select(c.amounts, selection);
        ASSERT_NE(totaller, nullptr);
        EXPECT_EQ(groups(*totaller), c.expected);
        EXPECT_EQ(totaller->getRoot()->getRecordCount(), c.reportRecords);
    }
}

// Runs are kept ascending by first record and without touching neighbours, which other tests rely
// on when they compare the ranges exactly. Two runs touch when first + count of one equals the
// first of the next.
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
    // In the fourth case {13, 7} fills the gap from 13 to 20 and joins both sides: 3 + 7 + 2 = 12
    // records from 10. In the fifth, 5 + 1 = 6 does not reach 10, so the runs are only ordered. A
    // run of length 0 is accepted and leaves nothing behind.
    const Case cases[] = {
        {{{10, 3}, {20, 2}}, {{10, 3}, {20, 2}}},
        {{{10, 3}, {13, 2}}, {{10, 5}}},
        {{{13, 2}, {10, 3}}, {{10, 5}}},
        {{{10, 3}, {20, 2}, {13, 7}}, {{10, 12}}},
        {{{20, 2}, {10, 3}, {5, 1}}, {{5, 1}, {10, 3}, {20, 2}}},
        {{{4, 0}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh group for each case, so that runs do not carry over from one to the next.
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
    // The report at level 0 has no group value, so it is sorted out before the cast to a group
    // with values.
    if (!group || group->getLevel() == 0)
        return u"";
    const auto* value = static_cast<const char16_t*>(static_cast<DSGroupSubtotaller*>(group)->getFirstValue());
    return value ? value : u"-";
}

// Walks the tree through nodes. A neighbour or parent that does not exist is answered with Ok and
// a null node, while a child index or path outside the tree is an error, ChildNodeFailed; a caller
// has to check both.
TEST_F(TotallerTreeTest, NodesWalkChildrenSiblingsParentsAndGroupsAcrossParents)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    // Athens: x, y; Bern: z.
    auto totaller = total({{u"Bern", u"z", 1}, {u"Athens", u"y", 2}, {u"Athens", u"x", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    std::unique_ptr<DSTotallerNode> root;
    // An empty path stands for the report.
    ASSERT_EQ(totaller->getNodeForPath(DSGroupPath{}, root), Status::Ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildCount(), 2u);
    EXPECT_EQ(root->getRecordCount(), 3u);

    std::unique_ptr<DSTotallerNode> none;
    EXPECT_EQ(root->getParentNode(none), Status::Ok);
    EXPECT_EQ(none, nullptr);
    // Two children have the indexes 0 and 1, so 2 is the first one outside.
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
    // The next group is sought at the same level, not within the same parent: from {0, 1} it
    // passes on to {1, 0}.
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
    // Positions 0 and 1 are Athens' two records, so position 2 belongs to Bern. Position 3 equals
    // the record count and gives Ok with the node reset to null.
    ASSERT_EQ(root->getChildNodeForPosition(2, byPosition), Status::Ok);
    ASSERT_NE(byPosition, nullptr);
    EXPECT_EQ(nodeValue(*totaller, *byPosition), u"Bern");
    ASSERT_EQ(root->getChildNodeForPosition(3, byPosition), Status::Ok);
    EXPECT_EQ(byPosition, nullptr);

    DSGroupPath past;
    ASSERT_TRUE(past.push(5));
    EXPECT_EQ(totaller->getNodeForPath(past, none), DSTotallerStatus::ChildNodeFailed);
}

} // namespace

namespace {

// One record of a hierarchy: its own id and the id of its parent. An absent parent makes a root,
// and the amount can be left out where no summary is checked.
struct HierarchyRow {
    std::u16string name;
    double id;
    std::optional<double> parent;
    double amount = 0;
};

// Fixture for a level whose groups are arranged below one another by id and parent id. All groups
// remain children of the same node; the hierarchy shows in their order, their hierarchy level and
// their child count.
class GroupHierarchyTest : public TotallerTreeTest {
protected:
    // `summarise` adds the level's summaries once its group exists.
    std::unique_ptr<DSTotaller> arrange(const std::vector<HierarchyRow>& rows,
        const std::function<void(RDAreaPair*)>& summarise = nullptr)
    {
        // Adds the two key fields and the group anew, so arrange() is meant to be called once in a
        // test.
        RDFieldDefinition* id = m_report.addDatabaseField(u"Orders", u"Id", RDFieldDefinition::NumberType);
        RDFieldDefinition* parent = m_report.addDatabaseField(u"Orders", u"ParentId", RDFieldDefinition::NumberType);
        auto* group = new RDGroupAreaPair(0, m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(group));
        RDGroupOptions options(m_city, 0, 0);
        // Switches the level to hierarchical sorting; the instance field identifies a group and
        // the parent field names the group it hangs below.
        options.setHierarchicalSorting(1);
        options.setInstanceField(id);
        options.setParentField(parent);
        group->setGroupOptions(options);
        // The callback has to run between the insertion of the group, whose area pair it needs,
        // and the creation of the info, which takes up the summaries.
        if (summarise)
            summarise(group);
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
            record.set(m_amount, numberBytes(row.amount * 100.0));
            record.set(m_city, textBytes(row.name));
            record.set(id, numberBytes(row.id * 100.0));
            // A missing parent is set as an absent value and not left out; a parent id goes in
            // hundredths like the id, so that the two can be matched.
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
            // For example "Gamma/1/1": one step below a root, with one direct child.
            text += (text.empty() ? "" : " ") + name + "/" + std::to_string(child.getHierarchyLevel()) + "/" +
                std::to_string(child.getHierarchyChildCount());
        }
        return text;
    }
};

// Alpha has no parent and is a root; Gamma (3) names 1 and Beta (2) names 3, so each follows its
// parent directly. Omega names 99, which no group has, and becomes a root as well.
TEST_F(GroupHierarchyTest, GroupsHangBelowTheirParentsInTreeOrder)
{
    // Beta's parent is Gamma, Gamma's Alpha.
    auto totaller = arrange({{u"Beta", 2, 3}, {u"Alpha", 1, std::nullopt}, {u"Gamma", 3, 1}, {u"Omega", 9, 99}});
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(tree(*totaller), "Alpha/0/1 Gamma/1/1 Beta/2/0 Omega/0/0");
    EXPECT_FALSE(totaller->brokeHierarchyCycle());
    // Positions follow the tree order.
    const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
    // With one record in each group, the first position of a group equals its index, so this holds
    // only if the positions were given after the rearrangement.
    for (uint32_t i = 0; i < node.getChildCount(); ++i)
        EXPECT_EQ(node.getChild(i)->getFirstPosition(), i);
}

// Without a cut neither Delta nor Epsilon would be reachable from a root, and both would drop out
// of the order. Delta becomes the root and keeps Epsilon as its child. Alpha, its own parent,
// stands as a root without children.
TEST_F(GroupHierarchyTest, ACycleOfParentsIsCutIntoARootOnce)
{
    // Delta and Epsilon name each other as parent; Alpha is its own.
    auto totaller = arrange({{u"Epsilon", 5, 4}, {u"Delta", 4, 5}, {u"Alpha", 1, 1}});
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(tree(*totaller), "Alpha/0/0 Delta/0/1 Epsilon/1/0");
    EXPECT_TRUE(totaller->brokeHierarchyCycle());
}

} // namespace

namespace {

// Value texts as the formatting installs them, reduced to what the group
// names need: a string is its own text, a date is grouped by weeks of
// seven days from day 0 and shown as "week N".
class NamingValueTexts : public DSValueTextServices {
public:
    uint32_t formatValueText(int32_t, const void*, CString& text, bool& made) override
    {
        // The calls these tests have no use for still clear their outputs before they answer
        // NotImplemented, so no caller reads a leftover.
        text.Empty();
        made = false;
        return Status::NotImplemented;
    }
    uint32_t parseValueText(int32_t, const CString&, void*& value) override
    {
        value = nullptr;
        return Status::NotImplemented;
    }
    uint32_t parseDateTimeLiteral(const CString&, bool& parsed, int32_t&, int32_t&, int32_t&) override
    {
        parsed = false;
        return Status::NotImplemented;
    }
    // Moves a date back to the first day of its week: 23 - 23 % 7 = 21, and 9 and 10 both become
    // 7. Values of other types pass unchanged.
    uint32_t groupDateValue(int32_t type, int32_t, int32_t& date, int32_t&) override
    {
        if (type == DSValueType::Date)
            date -= date % 7;
        return Status::Ok;
    }
    // Gives the name of a group value. An absent value returns Ok without touching the text; a
    // date is first moved to its week; other values are read as zero-terminated UTF-16, so they
    // must be strings.
    uint32_t formatGroupValueText(DSDataValue& value, int32_t condition, const RDFieldFormat*, CString& text) override
    {
        const void* bytes = nullptr;
        if (value.getValuePointer(bytes) != Status::Ok || !bytes)
            return Status::Ok;
        const int32_t type = value.getFieldDefinition()->getValueType();
        if (type == DSValueType::Date) {
            int32_t date = 0;
            // Copied out rather than read through a cast pointer, as the bytes come as void* with
            // no promise of alignment.
            std::memcpy(&date, bytes, 4);
            int32_t time = -1;
            EXPECT_EQ(groupDateValue(type, condition, date, time), Status::Ok);
            // The date is already a multiple of seven here, so the division is exact: 21 gives
            // "week 3".
            const std::string week = "week " + std::to_string(date / 7);
            text = CString(std::u16string(week.begin(), week.end()).c_str());
            return Status::Ok;
        }
        text = static_cast<const char16_t*>(bytes);
        return Status::Ok;
    }
};

// Installs the value texts for the length of one test. They are set globally, so the previous ones
// are remembered and put back.
class GroupNamingTest : public TotallerTreeTest {
protected:
    void SetUp() override
    {
        TotallerTreeTest::SetUp();
        m_previous = SetDSValueTextServices(&m_texts);
    }
    void TearDown() override
    {
        // Put back before the fixture goes, because m_texts is a member and the global pointer
        // would otherwise outlive it. This also restores the setting after the test that installs
        // null.
        SetDSValueTextServices(m_previous);
        TotallerTreeTest::TearDown();
    }

    NamingValueTexts m_texts;
    DSValueTextServices* m_previous = nullptr;
};

// The group's stored value is "Bern" with two trailing spaces. "Bern" finds it only with trimming,
// the exact text also without. Case counts, so "athens" finds nothing.
TEST_F(GroupNamingTest, AChildIsFoundByItsNameExactlyOrWithTrailingSpaceTrimmed)
{
    addGroup(m_city, 0);
    auto totaller = total({{u"Bern  ", u"a", 1}, {u"Athens", u"b", 2}, {u"Cairo", u"c", 3}}, false);
    ASSERT_NE(totaller, nullptr);
    std::unique_ptr<DSTotallerNode> root;
    ASSERT_EQ(totaller->getNodeForPath(DSGroupPath{}, root), Status::Ok);
    struct Case {
        const char16_t* name;
        bool trim;
        int32_t index; // -1: none
    };
    const Case cases[] = {
        {u"Athens", false, 0}, {u"Cairo", true, 2}, {u"Bern", true, 1}, {u"Bern", false, -1},
        {u"Bern  ", false, 1}, {u"athens", false, -1}, {u"", true, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DSTotallerNode> child;
        // A name without a match is not an error: the status is Ok and the child stays null.
        ASSERT_EQ(totaller->findChildByName(*root, CString(c.name), child, c.trim), Status::Ok);
        if (c.index < 0) {
            // Prints the length of the name to tell the cases apart, since a char16_t text cannot
            // simply be streamed.
            EXPECT_EQ(child, nullptr) << std::u16string(c.name).size();
            continue;
        }
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getPath().depth, 1u);
        EXPECT_EQ(child->getPath().indices[0], static_cast<uint32_t>(c.index));
    }
    // Without value texts installed a name cannot be made.
    SetDSValueTextServices(nullptr);
    std::unique_ptr<DSTotallerNode> child;
    EXPECT_EQ(totaller->findChildByName(*root, u"Athens", child, false), Status::NotImplemented);
    EXPECT_EQ(child, nullptr);
}

// The groups are made by day, so 9 and 10 stay two groups although both lie in week 1. Text and
// handed-out value are formed afterwards from the day a group holds: 9 gives "week 1" and 7.
TEST_F(GroupNamingTest, ADateGroupShowsItsPeriodAndHandsOutThePeriodsValue)
{
    RDFieldDefinition* day = m_report.addDatabaseField(u"Orders", u"Day", RDFieldDefinition::DateType);
    addGroup(day, 0);
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
    // The days arrive unsorted; the cases below follow the tree's order 9, 10, 23.
    for (int32_t date : {23, 9, 10}) {
        TestRecord record;
        record.set(day, int32Bytes(date));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    struct Case {
        uint32_t index;
        const char16_t* text;
        int32_t value;
    };
    // Each group holds its first record's day; its value is its week's.
    const Case cases[] = {{0, u"week 1", 7}, {1, u"week 1", 7}, {2, u"week 3", 21}};
    std::unique_ptr<DSTotallerNode> root;
    ASSERT_EQ(totaller->getNodeForPath(DSGroupPath{}, root), Status::Ok);
    ASSERT_EQ(root->getChildCount(), 3u);
    for (const Case& c : cases) {
        std::unique_ptr<DSTotallerNode> node;
        ASSERT_EQ(root->getChildNode(c.index, node), Status::Ok);
        CString text;
        DSCachedDataValue* value = nullptr;
        ASSERT_EQ(node->getGroupValueText(text, value), Status::Ok);
        EXPECT_EQ(text, c.text) << c.index;
        ASSERT_NE(value, nullptr);
        const void* bytes = nullptr;
        ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
        int32_t grouped = 0;
        std::memcpy(&grouped, bytes, 4);
        EXPECT_EQ(grouped, c.value) << c.index;
        // The value comes with a reference that belongs to the caller, who has to release it.
        value->release();
    }
    // The report has neither text nor value.
    CString text = u"x";
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(root->getGroupValueText(text, value), Status::Ok);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(value, nullptr);
}

// Named from its first record, the group of others would take the name of
// the first group it took in (A here); it is the level's others name, as the
// spilled tree names it, and no record is read for it.
TEST_F(GroupSelectionTest, TheGroupOfOthersIsNamedByTheLevelsOthersName)
{
    DSGroupSelection selection;
    selection.topN = 3;
    auto totaller = select(kTenAmounts, selection);
    ASSERT_NE(totaller, nullptr);
    std::vector<std::pair<uint16_t, uint32_t>> asked;
    // Notes every request and answers with a text of its own, so a name read from a record would
    // show both in the text and in the list of requests.
    totaller->setRecordReader({[&asked](uint16_t level, uint32_t number, CString& text) {
                                   asked.push_back({level, number});
                                   text = u"from the record";
                                   return Status::Ok;
                               },
        nullptr});
    DSGroupPath othersPath;
    // Child 3 follows the top three, so it is the merged group.
    ASSERT_TRUE(othersPath.push(3));
    std::unique_ptr<DSTotallerNode> others;
    ASSERT_EQ(totaller->getNodeForPath(othersPath, others), Status::Ok);
    EXPECT_TRUE(others->isMergedGroup());
    CString name;
    ASSERT_EQ(others->getGroupName(name), Status::Ok);
    EXPECT_EQ(name, GetOthersName());
    EXPECT_TRUE(asked.empty());
}

// A record number is not a position: after sorting, record 5 is the first in the output. In value
// order the groups' record numbers ascend; after the cut they do not, and the merged group answers
// for several separate runs.
TEST_F(GroupSelectionTest, RecordNumbersFindTheirGroupsInOrderOrByWalking)
{
    struct Case {
        bool sorted;
        uint32_t number;
        int32_t index; // -1: none
    };
    // In value order, A..J hold records 0..9. Sorted top 3: F (5), B (1),
    // H (7), then the others, where the walk stops for every other number.
    const Case cases[] = {
        {false, 0, 0}, {false, 9, 9}, {false, 4, 4}, {false, 10, -1},
        {true, 5, 0}, {true, 1, 1}, {true, 7, 2}, {true, 0, 3}, {true, 9, 3}, {true, 10, -1},
    };
    // Adding the level here means select() finds m_levels at 1 and adds none. The unsorted
    // totaller is built first, before select() adds its sums to the report.
    addGroup(m_city, 0);
    std::vector<TreeRow> rows;
    for (size_t i = 0; i < kTenAmounts.size(); ++i)
        rows.push_back({std::u16string(1, static_cast<char16_t>(u'A' + i)), u"d", kTenAmounts[i]});
    auto inOrder = total(rows, false);
    DSGroupSelection topThree;
    topThree.topN = 3;
    auto sorted = select(kTenAmounts, topThree);
    ASSERT_NE(inOrder, nullptr);
    ASSERT_NE(sorted, nullptr);
    for (const Case& c : cases) {
        const DSTotaller* totaller = c.sorted ? sorted.get() : inOrder.get();
        std::unique_ptr<DSTotallerNode> node;
        // The last argument asks for a record number instead of an output position. For the sorted
        // tree 5 then leads to F at index 0, where position 5 would lead to the others at index 3.
        const uint32_t status = totaller->getNodeForRecord(1, c.number, node, false);
        // Past the records.
        if (c.index < 0) {
            // Ten records have the numbers 0 to 9, so 10 is an error in both trees, and no node is
            // returned.
            EXPECT_EQ(status, DSTotallerStatus::ChildNodeFailed) << c.number;
            EXPECT_EQ(node, nullptr) << c.number;
            continue;
        }
        ASSERT_EQ(status, Status::Ok);
        ASSERT_NE(node, nullptr) << c.number;
        EXPECT_EQ(node->getPath().indices[0], static_cast<uint32_t>(c.index)) << c.sorted << " " << c.number;
    }
}

// With a specified order, a located record tells whether it lies in a group that no range names.
// The order value 100.0 belongs to the one named range, so its records report NoLevel, while those
// of 0.0 and 50.0 report level 1.
TEST_F(TotallerTreeTest, UnnamedSpecifiedGroupsAndSingleMergedGroupsMarkTheirRecords)
{
    RDFieldDefinition* order = m_report.addDatabaseField(u"Orders", u"Rank", RDFieldDefinition::NumberType);
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    RDGroupOptions options(m_city, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    ASSERT_TRUE(ranges.addRange(u"North", u""));
    options.setValueRangeList(&ranges);
    options.setOrderFormulaField(order);
    group->setGroupOptions(options);
    // The first level was inserted by hand, so the counter is set to match; addGroup() then makes
    // pair 1 and not a second pair 0.
    m_levels = 1;
    addGroup(m_district, 0);
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
    // Order 100.0 is the named group; 50.0 and 0.0 match no named group.
    const std::pair<double, std::u16string> rows[] = {{100.0, u"x"}, {50.0, u"y"}, {0.0, u"z"}, {100.0, u"w"}};
    for (const auto& [rank, district] : rows) {
        TestRecord record;
        record.set(order, numberBytes(rank));
        record.set(m_district, textBytes(district));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    // Output: 0 (z), 50 (y), 100 (w, x).
    const uint16_t expected[] = {1, 1, DSRecordLocation::NoLevel, DSRecordLocation::NoLevel};
    for (uint32_t position = 0; position < 4; ++position) {
        uint32_t number = 0;
        DSRecordLocation state;
        ASSERT_EQ(totaller->locateRecord(position, number, state), Status::Ok);
        EXPECT_EQ(state.specialGroupLevel, expected[position]) << position;
        EXPECT_EQ(state.orderField, nullptr);
    }
    // A single merged group on that level reads as no named group; one
    // uniting equal groups does not.
    for (uint16_t flag : {uint16_t{1}, uint16_t{0}}) {
        DSMergedGroupSubtotaller merged(*totaller, 1, totaller->getRoot()->getSubgroupNode(), flag);
        ASSERT_EQ(merged.addRange(2, 2), Status::Ok);
        merged.setPlace(0, 2);
        uint32_t number = 0;
        DSRecordLocation state;
        ASSERT_EQ(merged.locateRecord(1, number, state), Status::Ok);
        // Run {2, 2} placed at position 0: position 1 is the second record of the run, number 3.
        EXPECT_EQ(number, 3u);
        EXPECT_EQ(merged.getMergeFlag(), flag);
        EXPECT_EQ(state.orderField, flag ? order : nullptr) << flag;
        EXPECT_EQ(state.orderValue, flag ? -100.0 : 0.0) << flag;
    }
}

} // namespace

namespace {

// When others are kept above a deeper level, the districts of the dropped cities have to become
// one ordered set. Equal districts are merged from their runs; a district found in one city only
// is moved over as it is.
TEST_F(GroupSelectionTest, TheDroppedGroupsSubtreesUniteBelowTheGroupOfOthers)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    m_sum = sumAt(1);
    RDSummaryFieldDefinition* districtSum = sumAt(2);
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
    DSGroupSelection selection;
    selection.topN = 1;
    selection.keys = {{m_sum, true}};
    ASSERT_TRUE(totaller->setGroupSelection(1, selection));
    // Record numbers in value order: Athens x 0, z 1; Bern w 2, y 3;
    // Cairo x 4, y 5.
    const TreeRow rows[] = {{u"Cairo", u"y", 1}, {u"Athens", u"x", 2}, {u"Bern", u"y", 10}, {u"Athens", u"z", 3},
        {u"Cairo", u"x", 4}, {u"Bern", u"w", 20}};
    for (const TreeRow& row : rows) {
        TestRecord record;
        record.set(m_city, textBytes(row.city));
        record.set(m_district, textBytes(row.district));
        record.set(m_amount, numberBytes(row.amount * 100.0));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    // Athens 2 + 3 and Cairo 1 + 4 make 10 against Bern's 30.
    EXPECT_EQ(groups(*totaller), "B=30 *=10");
    const DSSubtotaller& others = *totaller->getRoot()->getSubgroupNode()->getChild(1);
    // Athens x and Cairo x are one merged district; y and z moved over.
    EXPECT_EQ(childrenOf(others), "x:2 y:1 z:1");
    const DSSubgroupNode& districts = *others.getSubgroupNode();
    // Must hold before the cast to the merged type further down.
    ASSERT_TRUE(districts.getChild(0)->isMerged());
    // Flag 0 marks the merged x as a union of equal groups.
    EXPECT_EQ(districts.getChild(0)->getMergeFlag(), 0u);
    EXPECT_EQ(static_cast<const DSMergedGroupSubtotaller&>(*districts.getChild(0)).getRanges(),
        (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {4, 1}}));
    EXPECT_FALSE(districts.getChild(1)->isMerged());
    // A moved group has to name its new node as its parent, or a walk upwards from it would lead
    // into the dropped city.
    EXPECT_EQ(districts.getChild(1)->getParentNode(), &districts);
    // x is 2 + 4 = 6 from both cities, y is Cairo's 1 and z is Athens' 3.
    const double sums[] = {6.0, 1.0, 3.0};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(sumOf(*districts.getChild(i), districtSum), sums[i]) << i;
    EXPECT_EQ(totaller->getRoot()->getRecordCount(), 6u);
    // Bern's two records, then the others' districts in value order.
    const uint32_t expected[] = {2, 3, 0, 4, 5, 1};
    for (uint32_t position = 0; position < 6; ++position) {
        uint32_t number = 99;
        DSRecordLocation state;
        ASSERT_EQ(totaller->locateRecord(position, number, state), Status::Ok) << position;
        EXPECT_EQ(number, expected[position]) << position;
    }
}

} // namespace

namespace {

// A summary across the hierarchy adds the totals of a group's children to its own. From the
// bottom: Beta 4, Gamma 2 + 4 = 6, Alpha 1 + 6 = 7, while the plain sums keep each group's own
// amount.
TEST_F(GroupHierarchyTest, SummariesAcrossTheHierarchyTakeInEveryDescendant)
{
    RDSummaryFieldDefinition* own = nullptr;
    RDSummaryFieldDefinition* across = nullptr;
    // Alpha 1 above Gamma 2 above Beta 4; Omega 8 alone; Delta 16 and
    // Epsilon 32 name each other.
    auto totaller = arrange({{u"Beta", 2, 3, 4}, {u"Alpha", 1, std::nullopt, 1}, {u"Gamma", 3, 1, 2},
                                {u"Omega", 9, 99, 8}, {u"Delta", 4, 5, 16}, {u"Epsilon", 5, 4, 32}},
        [&](RDAreaPair* pair) {
            ASSERT_EQ(m_report.fields->createSummaryField(pair, m_amount, 0, nullptr, 0, own, 0, -1, 0), Status::Ok);
            own->addUse();
            ASSERT_EQ(m_report.fields->createSummaryField(pair, m_amount, 0, nullptr, 0, across, 1, -1, 0),
                Status::Ok);
            across->addUse();
        });
    ASSERT_NE(totaller, nullptr);
    // The two differ just in the argument 0 or 1 for the hierarchy, so that argument must keep
    // them from being taken for the same summary.
    ASSERT_NE(own, across);
    // Omega comes before Delta against the value order: genuine roots are placed first, and the
    // groups cut out of a cycle follow.
    EXPECT_EQ(tree(*totaller), "Alpha/0/1 Gamma/1/1 Beta/2/0 Omega/0/0 Delta/0/1 Epsilon/1/0");
    // The groups cut out of their cycle are roots only after the roll-up.
    const double owns[] = {1, 2, 4, 8, 16, 32};
    // Delta shows 16 and not 48, although Epsilon ends up below it, because the roll-up does not
    // follow the cycle.
    const double totals[] = {7, 6, 4, 8, 16, 32};
    const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
    for (uint32_t i = 0; i < node.getChildCount(); ++i) {
        EXPECT_DOUBLE_EQ(sumOf(*node.getChild(i), own), owns[i]) << i;
        EXPECT_DOUBLE_EQ(sumOf(*node.getChild(i), across), totals[i]) << i;
    }
}

} // namespace

namespace {

// A report of cities and districts with a sum at every level; the parent
// totals `kDrillRows`, a drill-down totaller only the records it is given.
class DrillDownTest : public TotallerTreeTest {
protected:
    void SetUp() override
    {
        TotallerTreeTest::SetUp();
        addGroup(m_city, 0);
        addGroup(m_district, 0);
        // Three levels: the report, the city and the district. The groups were added just before,
        // as sumAt() needs them.
        for (uint16_t level = 0; level < 3; ++level)
            m_sums[level] = sumAt(level);
    }

    // The drill-down data source's totaller: levels above `firstSummarised`
    // take the parent's results.
    std::unique_ptr<DSTotaller> drill(const DSDrillDownSummaries& parent, uint16_t firstSummarised,
        const std::vector<TreeRow>& rows)
    {
        // Like makeTotaller(), but the info is told the first level to summarise from its own
        // records, and the creation receives the parent's summaries for the levels above it.
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, firstSummarised), Status::Ok);
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, false, totaller, &parent), Status::Ok);
        info->release();
        for (const TreeRow& row : rows) {
            TestRecord record;
            record.set(m_city, textBytes(row.city));
            record.set(m_district, textBytes(row.district));
            record.set(m_amount, numberBytes(row.amount * 100.0));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    RDSummaryFieldDefinition* m_sums[3] = {};
};

// In the tree Athens has x 4, Bern has x 1 and y 2 + 8 = 10. That gives Bern 11 and the report 15,
// which the drill-down tests expect from the parent.
const std::vector<TreeRow> kDrillRows = {{u"Bern", u"x", 1}, {u"Bern", u"y", 2}, {u"Athens", u"x", 4}, {u"Bern", u"y", 8}};

// A drill-down reads only the records of the chosen group, so the levels above it could not be
// totalled from them: both would show 10. They are taken from the parent, and only the district is
// summed anew.
TEST_F(DrillDownTest, LevelsAboveTheDrilledGroupShowTheParentsResults)
{
    auto parent = total(kDrillRows, false);
    ASSERT_NE(parent, nullptr);
    DSGroupPath bernY;
    ASSERT_TRUE(bernY.push(1));
    ASSERT_TRUE(bernY.push(1));
    DSDrillDownSummaries drilled;
    ASSERT_EQ(parent->getGroupPathSummaries(bernY, drilled), Status::Ok);
    ASSERT_EQ(drilled.summaries.size(), 3u);
    EXPECT_EQ(drilled.mergeFlags, (std::vector<uint16_t>{0, 0, 0}));
    DSDrillDownSummaries none;
    // An empty path drills into nothing; the call succeeds and hands out no summaries, not even
    // the report's.
    EXPECT_EQ(parent->getGroupPathSummaries(DSGroupPath{}, none), Status::Ok);
    EXPECT_TRUE(none.summaries.empty());

    // The drill-down reads Bern y's records only; the report and Bern
    // show the parent's 15 and 11, the district its own 10.
    auto totaller = drill(drilled, 2, {{u"Bern", u"y", 2}, {u"Bern", u"y", 8}});
    ASSERT_NE(totaller, nullptr);
    const DSSubtotaller& root = *totaller->getRoot();
    ASSERT_EQ(root.getSubgroupNode()->getChildCount(), 1u);
    const DSSubtotaller& bern = *root.getSubgroupNode()->getChild(0);
    ASSERT_EQ(bern.getSubgroupNode()->getChildCount(), 1u);
    EXPECT_DOUBLE_EQ(sumOf(root, m_sums[0]), 15.0);
    EXPECT_DOUBLE_EQ(sumOf(bern, m_sums[1]), 11.0);
    EXPECT_DOUBLE_EQ(sumOf(*bern.getSubgroupNode()->getChild(0), m_sums[2]), 10.0);
}

// A merge flag on a level makes the drill-down put all records of that level into one group,
// whatever their city. Grouping goes on as usual below it.
TEST_F(DrillDownTest, AMergedLevelHoldsEveryRecordInOneGroup)
{
    auto parent = total(kDrillRows, false);
    ASSERT_NE(parent, nullptr);
    DSGroupPath athens;
    ASSERT_TRUE(athens.push(0));
    DSDrillDownSummaries drilled;
    ASSERT_EQ(parent->getGroupPathSummaries(athens, drilled), Status::Ok);
    // As a drill-down into a group of others would give it.
    drilled.mergeFlags[1] = 1;
    auto totaller = drill(drilled, 2, {{u"Cairo", u"x", 1}, {u"Athens", u"y", 2}, {u"Bern", u"x", 4}});
    ASSERT_NE(totaller, nullptr);
    const DSSubgroupNode& level1 = *totaller->getRoot()->getSubgroupNode();
    ASSERT_EQ(level1.getChildCount(), 1u);
    ASSERT_TRUE(level1.getChild(0)->isMerged());
    const auto& merged = static_cast<const DSMergedGroupSubtotaller&>(*level1.getChild(0));
    EXPECT_EQ(merged.getMergeFlag(), 1u);
    EXPECT_EQ(merged.getRecordCount(), 3u);
    EXPECT_EQ(merged.getRanges(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}}));
    EXPECT_EQ(totaller->getGroupCount(1), 1u);
    // Athens' result from the parent; the districts below from the records.
    EXPECT_DOUBLE_EQ(sumOf(merged, m_sums[1]), 4.0);
    // Districts of different cities meet in the one group: x from Cairo and Bern, y from Athens.
    EXPECT_EQ(childrenOf(merged), "x:2 y:1");
    std::unique_ptr<DSTotallerNode> node;
    DSGroupPath first;
    ASSERT_TRUE(first.push(0));
    ASSERT_EQ(totaller->getNodeForPath(first, node), Status::Ok);
    EXPECT_TRUE(node->isMergedGroup());
}

// Checks what a node passes on for a drill-down: its depth as the kind, its first output position,
// its record count, its own condition and its path.
TEST_F(DrillDownTest, DrillDownParametersNameTheGroupAndItsPlace)
{
    auto parent = total(kDrillRows, false);
    ASSERT_NE(parent, nullptr);
    struct Case {
        std::vector<uint32_t> path;
        uint16_t kind;
        uint32_t firstPosition;
        uint32_t records;
        RDFieldDefinition* field;
        const char16_t* value; // none: no condition value
    };
    // Output: Athens x (0) | Bern x (1), y (2, 3).
    const Case cases[] = {
        {{}, 0, 0, 4, nullptr, nullptr},
        {{1}, 1, 1, 3, m_city, u"Bern"},
        {{1, 1}, 2, 2, 2, m_district, u"y"},
    };
    for (const Case& c : cases) {
        DSGroupPath path;
        for (uint32_t index : c.path)
            ASSERT_TRUE(path.push(index));
        std::unique_ptr<DSTotallerNode> node;
        ASSERT_EQ(parent->getNodeForPath(path, node), Status::Ok);
        std::unique_ptr<DSDrillDownParameters> parameters;
        ASSERT_EQ(node->createDrillDownParameters(parameters), Status::Ok);
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->getKind(), c.kind);
        EXPECT_EQ(parameters->getNumber2(), c.firstPosition) << c.kind;
        EXPECT_EQ(parameters->getNumber1(), c.records) << c.kind;
        EXPECT_EQ(parameters->getFlags(), 0u);
        EXPECT_EQ(parameters->getConditionField(0), c.field);
        // Just the group's own condition is given; for Bern's y the city does not appear as a
        // second one.
        EXPECT_EQ(parameters->getConditionField(1), nullptr);
        const DSDrillDownParameters::Value* value = parameters->getConditionValue(0);
        if (!c.value) {
            EXPECT_EQ(value, nullptr);
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->text, c.value);
        }
        EXPECT_EQ(parameters->getGroupPath().getCount(), path.depth);
        for (uint16_t i = 0; i < path.depth; ++i)
            EXPECT_EQ(parameters->getGroupPath().getEntry(static_cast<uint16_t>(i + 1)), path.indices[i]);
    }
}

} // namespace

namespace {

// A level can write the index of a record's group back into the record's row buffer, together with
// a bit that marks the value as present.
TEST_F(TotallerTreeTest, RecordsOfAnOriginalOrderLevelCarryTheirGroupsIndex)
{
    addGroup(m_city, RDGroupOptions::OriginalOrder);
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    // The index at bytes 8..11 of the row, its presence bit 11 (byte 1,
    // bit 3).
    info->getGroupSubtotalInfo(1)->setRecordSlot(8, 11);
    std::unique_ptr<DSTotaller> totaller;
    ASSERT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
    info->release();
    struct Case {
        const char16_t* city;
        uint32_t index;
    };
    // Original order keeps a group per run of a value.
    const Case cases[] = {{u"Bern", 0}, {u"Bern", 0}, {u"Athens", 1}, {u"Bern", 2}, {u"Bern", 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> row(16, 0);
        // Another bit of the same byte is set beforehand; the expected 0x48 is 0x40 with 0x08
        // added, so the neighbouring bits must survive.
        row[1] = 0x40;
        TestRecord record;
        record.setRowBuffer(row.data(), static_cast<uint32_t>(row.size()));
        record.set(m_city, textBytes(c.city));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
        EXPECT_EQ(readU32(row.data() + 8), c.index) << c.index;
        EXPECT_EQ(row[1], 0x48) << c.index;
        EXPECT_EQ(row[0], 0u);
    }
    // A row too short for the slot is left as it is.
    std::vector<uint8_t> shortRow(10, 0);
    TestRecord record;
    record.setRowBuffer(shortRow.data(), static_cast<uint32_t>(shortRow.size()));
    record.set(m_city, textBytes(u"Cairo"));
    ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    EXPECT_EQ(shortRow, std::vector<uint8_t>(10, 0));
    EXPECT_EQ(totaller->getGroupCount(1), 4u);
}

} // namespace

namespace {

// A detail placed on a level gives each group of that level a small totaller of its own, with its
// own groupings and summaries, fed with just that group's records.
TEST_F(TotallerTreeTest, EachGroupTotalsTheDetailGridsPlacedAtItsLevel)
{
    addGroup(m_city, 0);
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    // A grid of the districts' sums, placed at the city level.
    auto sum = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
    sum->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
    // The same key as a plain sum made by sumAt(): no hierarchy, no base level, no percentage.
    sum->setKey(0, nullptr, 0, -1, 0);
    RDGroupOptions byDistrict(m_district, 0, 0);
    DSDetailTotallerInfo::Description description;
    description.summaries = {sum.get()};
    description.groupings = {&byDistrict};
    DSDetailTotallerInfo* detail = nullptr;
    ASSERT_EQ(DSDetailTotallerInfo::create(description, detail), Status::Ok);
    ASSERT_EQ(info->addDetail(1, detail), Status::Ok);
    // The info keeps the detail after addDetail(), so the test gives up its own reference at once.
    detail->release();
    // Declared after the sum and the options its details refer to, so it is destroyed before them.
    std::unique_ptr<DSTotaller> totaller;
    ASSERT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
    info->release();
    const TreeRow rows[] = {{u"Bern", u"y", 1}, {u"Athens", u"x", 2}, {u"Bern", u"x", 4}, {u"Bern", u"y", 8}};
    for (const TreeRow& row : rows) {
        TestRecord record;
        record.set(m_city, textBytes(row.city));
        record.set(m_district, textBytes(row.district));
        record.set(m_amount, numberBytes(row.amount * 100.0));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    // The detail belongs to level 1, so the report has none.
    EXPECT_TRUE(totaller->getRoot()->getDetailTotallers().empty());
    struct Case {
        uint32_t city;
        const char* districts;
        double total;
    };
    // City 0 is Athens with one x of 2. City 1 is Bern with x 4 and y 1 + 8, in all 13, and the
    // grid counts the two y records in one group.
    const Case cases[] = {{0, "x:1", 2}, {1, "x:1 y:2", 13}};
    for (const Case& c : cases) {
        const DSSubtotaller& city = *totaller->getRoot()->getSubgroupNode()->getChild(c.city);
        ASSERT_EQ(city.getDetailTotallers().size(), 1u);
        const DSTotaller& grid = *city.getDetailTotallers()[0];
        EXPECT_FALSE(grid.isMainTotaller());
        EXPECT_EQ(grid.getRoot()->getRecordCount(), city.getRecordCount());
        EXPECT_EQ(childrenOf(*grid.getRoot()), c.districts);
        EXPECT_DOUBLE_EQ(sumOf(*grid.getRoot(), sum.get()), c.total);
        // Finished with the group: its records have their places.
        uint32_t number = 99;
        DSRecordLocation state;
        EXPECT_EQ(grid.locateRecord(0, number, state), Status::Ok);
    }
    // Only a detail info makes such a totaller.
    std::unique_ptr<DSTotaller> refused;
    // A totaller info of the main kind is refused, and the output stays null.
    EXPECT_EQ(DSDetailTotaller::create(totaller->getTotallerInfo(), refused), Status::NotSupported);
    EXPECT_EQ(refused, nullptr);
}

} // namespace

namespace {

// The counterpart of the walk to the next group: the previous group is sought on the same level,
// across parents, and its absence is Ok with a null node.
TEST_F(TotallerTreeTest, PreviousGroupsAreFoundAcrossParentsAndNodesHandOutTheirSummaries)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* districtSum = sumAt(2);
    // Athens: x 4, y 2; Bern: z 1.
    auto totaller = total({{u"Bern", u"z", 1}, {u"Athens", u"y", 2}, {u"Athens", u"x", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    struct Case {
        std::vector<uint32_t> path;
        std::vector<uint32_t> previous; // empty: none
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}}, // Bern z: Athens y, across the parents
        {{0, 1}, {0, 0}}, // Athens y: its sibling x
        {{0, 0}, {}},     // the first district
        {{1}, {0}},       // Bern: Athens
        {{0}, {}},        // the first city
        {{}, {}},         // the report
    };
    for (const Case& c : cases) {
        DSGroupPath path;
        for (uint32_t index : c.path)
            ASSERT_TRUE(path.push(index));
        std::unique_ptr<DSTotallerNode> node;
        ASSERT_EQ(totaller->getNodeForPath(path, node), Status::Ok);
        std::unique_ptr<DSTotallerNode> previous;
        ASSERT_EQ(node->getPreviousGroup(previous), Status::Ok);
        // An empty expectation means that there is no previous group. It cannot be mistaken for
        // the report, which is never the previous group of anything here.
        if (c.previous.empty()) {
            EXPECT_EQ(previous, nullptr) << c.path.size();
            continue;
        }
        ASSERT_NE(previous, nullptr);
        ASSERT_EQ(previous->getPath().depth, c.previous.size());
        for (size_t i = 0; i < c.previous.size(); ++i)
            EXPECT_EQ(previous->getPath().indices[i], c.previous[i]);
    }
    DSGroupPath athensX;
    ASSERT_TRUE(athensX.push(0));
    ASSERT_TRUE(athensX.push(0));
    std::unique_ptr<DSTotallerNode> node;
    ASSERT_EQ(totaller->getNodeForPath(athensX, node), Status::Ok);
    const void* value = nullptr;
    ASSERT_EQ(node->getSummaryValue(districtSum, value), Status::Ok);
    ASSERT_NE(value, nullptr);
    // Read straight from the result, so it is in hundredths: Athens' x of 4 is 400.0.
    EXPECT_DOUBLE_EQ(readDouble(value), 400.0);
    std::unique_ptr<DSSummaryUnion> copy;
    ASSERT_EQ(node->copySummaryUnion(copy), Status::Ok);
    ASSERT_NE(copy, nullptr);
    // The copy has to answer by itself with the same result as the node's own summaries.
    ASSERT_EQ(copy->getResultPointer(districtSum, value), Status::Ok);
    EXPECT_DOUBLE_EQ(readDouble(value), 400.0);
    // A summary the level does not hold has no value.
    RDSummaryFieldDefinition* citySum = sumAt(1);
    ASSERT_EQ(node->getSummaryValue(citySum, value), Status::Ok);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(node->getHierarchyLevel(), 0u);
    EXPECT_EQ(node->getExtraFlag(), 0u);
}

// The same tree as in the fixture's first test, but read through nodes: Alpha, Gamma and Beta go
// one step deeper each, and Omega starts again at 0.
TEST_F(GroupHierarchyTest, NodesTellTheirPlaceInTheHierarchy)
{
    auto totaller = arrange({{u"Beta", 2, 3}, {u"Alpha", 1, std::nullopt}, {u"Gamma", 3, 1}, {u"Omega", 9, 99}});
    ASSERT_NE(totaller, nullptr);
    const uint16_t levels[] = {0, 1, 2, 0};
    const uint32_t children[] = {1, 1, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) {
        DSGroupPath path;
        ASSERT_TRUE(path.push(i));
        std::unique_ptr<DSTotallerNode> node;
        ASSERT_EQ(totaller->getNodeForPath(path, node), Status::Ok);
        EXPECT_EQ(node->getHierarchyLevel(), levels[i]) << i;
        EXPECT_EQ(node->getHierarchyChildCount(), children[i]) << i;
    }
}

} // namespace

namespace {

// Finished results are handed one by one to a callback that writes them into a record. What a
// level keeps just as the base of a deeper percentage is left out, so the report writes one value,
// its sum.
TEST_F(TotallerTreeTest, FinishedSummariesAreWrittenIntoARecordButNotThePercentageBases)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* reportSum = sumAt(0);
    RDSummaryFieldDefinition* districtSum = sumAt(2);
    // Each district's count as a percentage of the report's: the report
    // keeps a copy of its info for the base.
    RDSummaryFieldDefinition* share = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getGroupAreaPair(1), m_amount, 6, nullptr, 0,
                  share, 0, 0, 1),
        Status::Ok);
    share->addUse();
    const std::vector<TreeRow> rows = {{u"Bern", u"x", 1}, {u"Bern", u"y", 2}, {u"Athens", u"x", 4}, {u"Bern", u"y", 8}};
    struct Written {
        RDFieldDefinition* field;
        double value;
    };
    // Clears the list first, so that each node's writes are checked alone. An absent result is
    // noted as -1.0, which none of the expected values can be.
    const auto collect = [](const DSTotallerNode& node, std::vector<Written>& written) {
        written.clear();
        return node.putSummariesIntoRecord([&written](RDFieldDefinition* field, const void* bytes) {
            written.push_back({field, bytes ? readDouble(bytes) : -1.0});
            return Status::Ok;
        });
    };
    auto totaller = total(rows, false);
    ASSERT_NE(totaller, nullptr);
    std::vector<Written> written;
    std::unique_ptr<DSTotallerNode> root;
    ASSERT_EQ(totaller->getNodeForPath(DSGroupPath{}, root), Status::Ok);
    ASSERT_EQ(collect(*root, written), Status::Ok);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].field, reportSum);
    EXPECT_DOUBLE_EQ(written[0].value, 1500.0);
    DSGroupPath bernY;
    ASSERT_TRUE(bernY.push(1));
    ASSERT_TRUE(bernY.push(1));
    std::unique_ptr<DSTotallerNode> node;
    ASSERT_EQ(totaller->getNodeForPath(bernY, node), Status::Ok);
    ASSERT_EQ(collect(*node, written), Status::Ok);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].field, districtSum);
    // Bern's y: 2 + 8 = 10 is 1000.0 in hundredths, and 2 of 4 records is 50 percent, 5000.0.
    EXPECT_DOUBLE_EQ(written[0].value, 1000.0);
    EXPECT_EQ(written[1].field, share);
    EXPECT_DOUBLE_EQ(written[1].value, 5000.0);
    // A failing write is the answer.
    EXPECT_EQ(node->putSummariesIntoRecord([](RDFieldDefinition*, const void*) { return Status::NotSupported; }),
        Status::NotSupported);

    // Before the pass ends nothing is finished, so nothing is written.
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    // This totaller takes a record but does not reach finishPass(), so its summaries are still
    // open; the call answers Ok and writes nothing.
    std::unique_ptr<DSTotaller> open;
    ASSERT_EQ(DSTotaller::create(info, false, open), Status::Ok);
    info->release();
    TestRecord record;
    record.set(m_city, textBytes(u"Bern"));
    record.set(m_district, textBytes(u"x"));
    record.set(m_amount, numberBytes(100.0));
    ASSERT_EQ(open->accumulateRecord(record), Status::Ok);
    ASSERT_EQ(open->getNodeForPath(DSGroupPath{}, root), Status::Ok);
    ASSERT_EQ(collect(*root, written), Status::Ok);
    EXPECT_TRUE(written.empty());
}

} // namespace

namespace {

// In original order a boolean condition looks at a change between neighbouring records, so the
// group must remember the value of its last record and not that of its first.
TEST_F(TotallerTreeTest, ABooleanLevelInOriginalOrderComparesEachRecordWithTheOneBefore)
{
    RDFieldDefinition* flag = m_report.addDatabaseField(u"Orders", u"Paid", RDFieldDefinition::BooleanType);
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    // Condition 1: a new group where the value changes to yes.
    group->setGroupOptions(RDGroupOptions(flag, 1, RDGroupOptions::OriginalOrder));
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
    // No, no | yes, yes, no | yes: the last yes follows a no, which the
    // group took from its record; a record without a value is a group of
    // its own.
    const std::optional<int16_t> values[] = {0, 0, 1, 1, 0, 1, std::nullopt};
    for (const std::optional<int16_t>& value : values) {
        TestRecord record;
        record.set(flag, value ? std::optional<Bytes>(int16Bytes(*value)) : std::nullopt);
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
    std::vector<uint32_t> counts;
    for (uint32_t i = 0; i < node.getChildCount(); ++i)
        counts.push_back(node.getChild(i)->getRecordCount());
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 3, 1, 1}));
}

} // namespace

namespace {

// Texts already routed can be recognised without comparing again. That short way must lead to the
// group the comparison chose: without case, "BERN" has to reach the same group as "Bern".
TEST_F(TotallerTreeTest, TextsSeenBeforeReachTheGroupTheCollationChose)
{
    // Each text repeated, so that most records take a text already routed.
    const std::vector<std::u16string> cities = {u"Bern", u"BERN", u"Athens", u"bern", u"ATHENS", u"Bern", u"BERN",
        u"Cairo", u"athens", u"Cairo"};
    addGroup(m_city, 0);
    struct Case {
        int32_t mode; // 1: without case
        uint32_t groups;
    };
    // Without case the ten texts fall into Bern, Athens and Cairo, 3 groups. With case they are
    // three spellings of Bern, three of Athens and Cairo, 7 groups.
    for (const Case& c : {Case{1, 3}, Case{0, 7}}) {
        // Set before the totaller is built, since its info picks the compare routine from the
        // definition.
        m_report.definition->setStringCompareMode(c.mode);
        std::vector<TreeRow> rows;
        for (const std::u16string& city : cities)
            rows.push_back({city, u"d", 1});
        auto totaller = total(rows, false);
        ASSERT_NE(totaller, nullptr);
        const DSTotallerInfo& info = *totaller->getTotallerInfo();
        ASSERT_NE(info.getCompareRoutine(), nullptr);
        const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
        ASSERT_EQ(node.getChildCount(), c.groups) << c.mode;
        // Each group holds every record the routine finds equal to it, and
        // the groups ascend by the routine.
        for (uint32_t i = 0; i < node.getChildCount(); ++i) {
            const auto* held = static_cast<const char16_t*>(
                static_cast<const DSGroupSubtotaller*>(node.getChild(i))->getFirstValue());
            uint32_t equal = 0;
            // Counts the expected members with the totaller's own routine, so the test does not
            // assume how it orders upper and lower case.
            for (const std::u16string& city : cities)
                equal += info.getCompareRoutine()(city.c_str(), held, info.getCompareContext()) == 0 ? 1 : 0;
            EXPECT_EQ(node.getChild(i)->getRecordCount(), equal) << c.mode << " " << i;
            if (i > 0) {
                const auto* before = static_cast<const char16_t*>(
                    static_cast<const DSGroupSubtotaller*>(node.getChild(i - 1))->getFirstValue());
                // Strictly less: two neighbours that compare equal should have been one group.
                EXPECT_LT(info.getCompareRoutine()(before, held, info.getCompareContext()), 0) << c.mode << " " << i;
            }
        }
    }
}

} // namespace

namespace {

// Collects the border cases: a tree without records, levels beyond the tree, and positions past
// the last record.
TEST_F(TotallerTreeTest, CountsAndLookUpsAnswerAtTheEdgesOfTheTree)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    sumAt(0);
    sumAt(1);
    // A count beside the city's sum.
    RDSummaryFieldDefinition* count = nullptr;
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getGroupAreaPair(0), m_amount, 6, nullptr, 0,
                  count, 0, -1, 0),
        Status::Ok);
    count->addUse();
    sumAt(2);
    auto empty = total({}, false);
    ASSERT_NE(empty, nullptr);
    // The report counts as a group even when no record has come.
    EXPECT_EQ(empty->getTotalGroupCount(), 1u);
    EXPECT_EQ(empty->getGroupCount(0), 1u);
    EXPECT_EQ(empty->getRecordCount(), 0u);
    std::unique_ptr<DSTotallerNode> node;
    // In an empty tree position 0 gives Ok with a null node, unlike a position past the records of
    // a filled tree, which is an error below.
    EXPECT_EQ(empty->getNodeForRecord(1, 0, node), Status::Ok);
    EXPECT_EQ(node, nullptr);

    // Athens: x; Bern: x, y.
    auto totaller = total({{u"Bern", u"x", 1}, {u"Athens", u"x", 2}, {u"Bern", u"y", 4}}, false);
    ASSERT_NE(totaller, nullptr);
    EXPECT_EQ(totaller->getRecordCount(), 3u);
    EXPECT_EQ(totaller->getTotalGroupCount(), 1u + 2u + 3u);
    uint32_t groups = 0;
    uint32_t values = 0;
    totaller->getGroupAndSummaryCounts(groups, values);
    EXPECT_EQ(groups, 6u);
    // The report 1 summary, each city 2, each district 1.
    EXPECT_EQ(values, 1u * 1u + 2u * 2u + 3u * 1u);
    EXPECT_EQ(totaller->getGroupCount(26), 0u);
    // A level outside the tree is ignored: the total stays at 6 and nothing is counted elsewhere.
    totaller->countGroup(26);
    EXPECT_EQ(totaller->getTotalGroupCount(), 6u);

    struct Case {
        uint16_t level;
        uint32_t position;
        uint32_t status;
        uint32_t cause;
    };
    // Both failures return the same status and differ in the cause of the current error: position
    // 3 lies past the three records, and level 3 lies below the deepest level, 2.
    const Case cases[] = {
        {2, 2, Status::Ok, 0},
        {0, 0, Status::Ok, 0},
        {2, 3, DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PositionPastRecords},
        {3, 0, DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange},
    };
    for (const Case& c : cases) {
        // Clears what an earlier case left, so the cause read below comes from this call.
        ClearCurrentError();
        EXPECT_EQ(totaller->getNodeForRecord(c.level, c.position, node), c.status) << c.level << " " << c.position;
        EXPECT_EQ(node != nullptr, c.status == Status::Ok);
        if (c.cause != 0) {
            const CSErrorInfoRef error = GetCurrentError();
            ASSERT_TRUE(error);
            ASSERT_NE(error->getCause(), nullptr);
            EXPECT_EQ(error->getCause()->getCode(), c.cause);
        }
    }
    DSGroupPath tooDeep;
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(tooDeep.push(0));
    EXPECT_EQ(totaller->getNodeForPath(tooDeep, node), DSTotallerStatus::ChildNodeFailed);

    // Positions: Athens x 0 | Bern x 1, y 2.
    const bool followsCity[] = {true, false, false};
    const bool followsDistrict[] = {false, true, false};
    for (uint32_t position = 0; position < 3; ++position) {
        // There is one report, so nothing can follow it at level 0.
        EXPECT_FALSE(totaller->hasFollowingGroup(position, 0));
        EXPECT_EQ(totaller->hasFollowingGroup(position, 1), followsCity[position]) << position;
        EXPECT_EQ(totaller->hasFollowingGroup(position, 2), followsDistrict[position]) << position;
    }
    DSGroupPath path;
    EXPECT_TRUE(totaller->isPositionInGroup(0, 2, &path, nullptr));
    EXPECT_TRUE(totaller->isPositionInGroup(2, 2, &path, nullptr));
    EXPECT_EQ(path.depth, 2u);
    // Position 2 is Bern's y, so the path is filled with {1, 1}, whatever the call before had put
    // there.
    EXPECT_EQ(path.indices[0], 1u);
    EXPECT_EQ(path.indices[1], 1u);
    EXPECT_FALSE(totaller->isPositionInGroup(1, 3, &path, nullptr));
    // A name needs value texts, which nothing has installed here.
    CString name;
    EXPECT_FALSE(totaller->isPositionInGroup(1, 0, nullptr, &name));
}

} // namespace

namespace {

// A sink that writes down its references.
class ReferenceCountingSink : public CSStatusSink {
public:
    // Keeps a reference to the test's list, which therefore has to outlive the sink.
    explicit ReferenceCountingSink(std::vector<std::string>& calls) : m_calls(calls) {}
    void addRef() override
    {
        m_calls.push_back("addRef");
        CSStatusSink::addRef();
    }
    void release(CSStatusSink** holder = nullptr) override
    {
        // Noted before the base class acts, as giving up the last reference may destroy the sink.
        m_calls.push_back("release");
        CSStatusSink::release(holder);
    }

private:
    std::vector<std::string>& m_calls;
};

// Checks the sink's references in both uses. For finishPass(sink) the totaller takes one and gives
// it up before returning; with setStatusSink() it keeps one until the totaller is destroyed.
TEST_F(TotallerTreeTest, TheEndOfAPassHoldsItsSinkOnlyWhileItRuns)
{
    addGroup(m_city, 0);
    std::vector<std::string> calls;
    auto* sink = new ReferenceCountingSink(calls);
    // The test's own reference, the first "addRef" in the list. It keeps the sink alive through
    // both parts and is given up at the very end.
    sink->addRef();
    std::unique_ptr<DSTotaller> totaller = makeTotaller(false);
    ASSERT_TRUE(totaller);
    ASSERT_EQ(totaller->finishPass(sink), Status::Ok);
    EXPECT_EQ(totaller->getStatusSink(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"addRef", "addRef", "release"}));
    // The same sink twice is taken once; the totaller gives it up when it
    // goes.
    calls.clear();
    totaller->setStatusSink(sink);
    totaller->setStatusSink(sink);
    EXPECT_EQ(totaller->getStatusSink(), sink);
    totaller.reset();
    // Setting the same sink again adds no reference, so one "addRef" is balanced by the one
    // "release" from the destruction.
    EXPECT_EQ(calls, (std::vector<std::string>{"addRef", "release"}));
    sink->release();
}

} // namespace

namespace {

// Has no report of its own, because each case below builds one whose key field has the type of
// that case.
class TotallerRouteTest : public ReportTest {};

// Runs the sequential routing over one key of each kind and checks which records share a group.
// Whether a record joins the last group depends on the type and the condition of the level, not on
// equal bytes.
TEST_F(TotallerRouteTest, RecordsInGroupOrderJoinTheLastGroupUnderTheLevelsCondition)
{
    // The days of one month and the first of the next.
    int32_t monthStart = 0;
    int32_t monthEnd = 0;
    // Uses the same 4 that the date case passes as its condition, so the period's bounds and the
    // grouping agree; monthEnd + 1 is the first day outside.
    GetDatePeriod(40000, 4, monthStart, monthEnd);
    // A NaN compares unequal even to itself, and 0.0 and -0.0 are equal with different bytes.
    // Neither a plain == nor a comparison of bytes would give the groups expected for both cases.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int16_t yes = 1;
    const int16_t no = 0;
    struct Case {
        const char* what;
        int32_t type;
        int32_t condition;
        int32_t direction;
        std::vector<Bytes> values;
        // The records of each group, in arrival order.
        std::vector<uint32_t> counts;
    };
    // The last case, traced: each of the first two yes values closes a group of its own, then no,
    // no, yes make one of 3, and the final no stays alone.
    const Case cases[] = {
        {"numbers", RDFieldDefinition::NumberType, 0, 0,
            {numberBytes(100), numberBytes(100), numberBytes(200), numberBytes(200), numberBytes(100)}, {2, 2, 1}},
        {"numbers descending", RDFieldDefinition::NumberType, 0, RDGroupOptions::Descending,
            {numberBytes(300), numberBytes(300), numberBytes(100)}, {2, 1}},
        {"zeros of either sign are equal", RDFieldDefinition::NumberType, 0, 0,
            {numberBytes(0.0), numberBytes(-0.0), numberBytes(0.0)}, {3}},
        {"not-a-number of any sign is one group", RDFieldDefinition::NumberType, 0, 0,
            {numberBytes(nan), numberBytes(-nan), numberBytes(nan), numberBytes(100)}, {3, 1}},
        {"days of a month", RDFieldDefinition::DateType, 4, 0,
            {int32Bytes(monthStart), int32Bytes(monthStart), int32Bytes(monthEnd), int32Bytes(monthEnd + 1),
                int32Bytes(monthEnd + 1)},
            {3, 2}},
        {"texts", RDFieldDefinition::StringType, 0, 0,
            {textBytes(u"Bern"), textBytes(u"Bern"), textBytes(u"Berne"), textBytes(u"Ber"), textBytes(u"Ber")},
            {2, 1, 2}},
        // Every yes ends its group: two equal values are two groups.
        {"every yes", RDFieldDefinition::BooleanType, 3, RDGroupOptions::OriginalOrder,
            {int16Bytes(yes), int16Bytes(yes), int16Bytes(no), int16Bytes(no), int16Bytes(yes), int16Bytes(no)},
            {1, 1, 3, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TestReport report;
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        RDFieldDefinition* field = report.addDatabaseField(u"Orders", u"Key", test.type);
        RDFieldDefinition* amount = report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        auto* group = new RDGroupAreaPair(0, report.definition);
        ASSERT_TRUE(report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(field, test.condition, test.direction));
        RDSummaryFieldDefinition* sum = nullptr;
        ASSERT_EQ(report.fields->createSummaryField(group, amount, 0, nullptr, 0, sum, 0, -1, 0), Status::Ok);
        sum->addUse();
        DSReportDefinitionTotallerSource source(*report.definition, 0);
        DSTotallerInfo* info = nullptr;
        ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        std::unique_ptr<DSTotaller> totaller;
        ASSERT_EQ(DSTotaller::create(info, true, totaller), Status::Ok);
        info->release();
        // Record i carries an amount of 2^i: a group's sum names its
        // records.
        std::vector<double> sums;
        double weight = 1.0;
        for (const Bytes& value : test.values) {
            TestRecord record;
            record.set(field, value);
            record.set(amount, numberBytes(weight * 100.0));
            ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
            weight *= 2.0;
        }
        ASSERT_EQ(totaller->finishPass(), Status::Ok);
        const DSSubgroupNode& node = *totaller->getRoot()->getSubgroupNode();
        std::vector<uint32_t> counts;
        std::vector<double> expectedSums;
        uint32_t first = 0;
        for (uint32_t i = 0; i < node.getChildCount(); ++i) {
            const DSSubtotaller& child = *node.getChild(i);
            counts.push_back(child.getRecordCount());
            double number = 0.0;
            bool isNull = true;
            ASSERT_EQ(child.getSummaries().getResultAsDouble(sum, number, isNull), Status::Ok);
            sums.push_back(number / 100.0);
        }
        for (const uint32_t count : test.counts) {
            double expected = 0.0;
            // Groups hold consecutive records, so a group of 2 that starts at record 2 must sum to
            // 4 + 8 = 12. Counts alone would not notice a record put into the wrong group.
            for (uint32_t record = first; record < first + count; ++record)
                expected += std::ldexp(1.0, static_cast<int>(record));
            expectedSums.push_back(expected);
            first += count;
        }
        EXPECT_EQ(counts, test.counts);
        // Compared exactly: the sums are small whole numbers, which a double holds without
        // rounding.
        EXPECT_EQ(sums, expectedSums);
    }
}

} // namespace

namespace {

// Each record a recording detail totaller took: "D<level>:<record>@<place
// in the group>", the record numbered by its owner word.
std::vector<std::string>* recordedDetailFeeds = nullptr;
// The info of the city level's detail, by which the recording totaller tells level 1 from level 2.
const DSTotallerInfo* recordedCityDetail = nullptr;

// A detail totaller that writes down every record it is given and then handles it as usual, so the
// order of the calls and the results can be checked in the same run.
class RecordingDetailTotaller final : public DSDetailTotaller {
public:
    explicit RecordingDetailTotaller(DSTotallerInfo* info) : DSDetailTotaller(info, false) {}
    static uint32_t make(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made)
    {
        std::unique_ptr<RecordingDetailTotaller> totaller(new RecordingDetailTotaller(info));
        // The tree has to be started before the totaller is handed out; if that fails, the
        // totaller is destroyed here and the output stays as it was.
        if (const uint32_t status = totaller->startTree())
            return status;
        made = std::move(totaller);
        return Status::Ok;
    }
    uint32_t accumulateDetail(DSRecord& record, uint32_t rowIndex) override
    {
        // Two details exist in the test, so any info other than the city's belongs to the district
        // level.
        const char* level = getTotallerInfo() == recordedCityDetail ? "D1:" : "D2:";
        recordedDetailFeeds->push_back(level + std::to_string(record.getOwnerWord()) + "@" + std::to_string(rowIndex));
        return DSDetailTotaller::accumulateDetail(record, rowIndex);
    }
};

// Sequential records may skip the search for their groups, but each must still reach the details
// of all levels, the deepest first, with its row index counted within the group of that level.
TEST_F(TotallerTreeTest, RecordsInGroupOrderReachEveryLevelsDetailsDeepestFirstAtTheirPlaceInTheGroup)
{
    addGroup(m_city, 0);
    addGroup(m_district, 0);
    RDSummaryFieldDefinition* citySum = sumAt(1);
    RDSummaryFieldDefinition* districtSum = sumAt(2);
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    auto sum = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
    sum->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
    sum->setKey(0, nullptr, 0, -1, 0);
    RDGroupOptions byDistrict(m_district, 0, 0);
    DSDetailTotallerInfo::Description description;
    description.summaries = {sum.get()};
    description.groupings = {&byDistrict};
    // One description serves both levels, but each gets an info of its own, which lets them be
    // told apart by address.
    for (uint16_t level : {uint16_t{1}, uint16_t{2}}) {
        DSDetailTotallerInfo* detail = nullptr;
        ASSERT_EQ(DSDetailTotallerInfo::create(description, detail), Status::Ok);
        ASSERT_EQ(info->addDetail(level, detail), Status::Ok);
        // The address stays valid after the release below, because the totaller's info has taken
        // the detail.
        if (level == 1)
            recordedCityDetail = detail;
        detail->release();
    }
    std::vector<std::string> feeds;
    recordedDetailFeeds = &feeds;
    // Installed before the totaller is created and put back after the pass, so the details made in
    // between are recording ones and later tests get the usual kind.
    const DSDetailTotallerMaker before = SetDSDetailTotallerMaker(&RecordingDetailTotaller::make);
    std::unique_ptr<DSTotaller> totaller;
    ASSERT_EQ(DSTotaller::create(info, true, totaller), Status::Ok);
    info->release();
    // A district's value stays while the city changes, and Bern comes back
    // after Athens: a group of its own, as records in group order make.
    const TreeRow rows[] = {{u"Bern", u"a", 1}, {u"Bern", u"a", 2}, {u"Bern", u"b", 4}, {u"Athens", u"b", 8},
        {u"Athens", u"b", 16}, {u"Bern", u"b", 32}};
    for (uint32_t i = 0; i < std::size(rows); ++i) {
        TestRecord record;
        // Numbers the record, so that the feeds can name it.
        record.setOwnerWord(i);
        record.set(m_city, textBytes(rows[i].city));
        record.set(m_district, textBytes(rows[i].district));
        record.set(m_amount, numberBytes(rows[i].amount * 100.0));
        ASSERT_EQ(totaller->accumulateRecord(record), Status::Ok);
    }
    ASSERT_EQ(totaller->finishPass(), Status::Ok);
    (void)SetDSDetailTotallerMaker(before);
    // The list is local to this test, so the global pointer must not keep its address.
    recordedDetailFeeds = nullptr;
    // Record 2 opens district b, so it is row 0 there but row 2 in Bern. Record 3 has the same
    // district b under a new city, and both counts start again at 0.
    const std::vector<std::string> expected = {"D2:0@0", "D1:0@0", "D2:1@1", "D1:1@1", "D2:2@0", "D1:2@2",
        "D2:3@0", "D1:3@0", "D2:4@1", "D1:4@1", "D2:5@0", "D1:5@0"};
    EXPECT_EQ(feeds, expected);
    const DSSubtotaller& root = *totaller->getRoot();
    EXPECT_EQ(childrenOf(root), "Bern:3 Athens:2 Bern:1");
    struct Case {
        uint32_t city;
        double citySum;
        const char* districts;
        std::vector<double> districtSums;
    };
    // Bern's first run: a is 1 + 2 = 3 and b is 4, together 7. Athens: 8 + 16 = 24. Bern again:
    // 32, in a group of its own.
    const Case cases[] = {{0, 7, "a:2 b:1", {3, 4}}, {1, 24, "b:2", {24}}, {2, 32, "b:1", {32}}};
    for (const Case& c : cases) {
        const DSSubtotaller& city = *root.getSubgroupNode()->getChild(c.city);
        EXPECT_DOUBLE_EQ(sumOf(city, citySum), c.citySum) << c.city;
        EXPECT_EQ(childrenOf(city), c.districts) << c.city;
        for (uint32_t d = 0; d < c.districtSums.size(); ++d)
            EXPECT_DOUBLE_EQ(sumOf(*city.getSubgroupNode()->getChild(d), districtSum), c.districtSums[d]) << c.city;
        ASSERT_EQ(city.getDetailTotallers().size(), 1u);
        // The city's grid must have taken exactly the records of its city, also for the second
        // Bern.
        EXPECT_EQ(city.getDetailTotallers()[0]->getRoot()->getRecordCount(), city.getRecordCount());
    }
}

} // namespace

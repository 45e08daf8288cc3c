// A data source reads the totaller's records by output position: once the
// groups of a level are sorted by their sums and cut to a top or bottom N,
// each position names the record of the group now standing there, the
// groups start where the sorted groups start, the records of dropped groups
// lie past the last position, and the gathered others are one group of the
// level's others name. Expected orders are worked out here from the fed
// records alone.
#include "totals/tree/DSDataSourceTotallerAdapter.h"

#include "foundation/files/CSMemFile.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/tree/DSTotallerNode.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// The records as the data source feeds them: in group order.
struct OutputOrderRecord {
    const char16_t* city;
    // In the units of the expected sums; the totaller is fed a hundred times as much, which does
    // not change the order of the groups.
    double amount;
};
// The sums are Alta 2, Bergen 2, Oslo 9 and Tromso 3. Alta and Bergen are equal on purpose, so the
// cases also show what happens to a tie. Records of one city must stay next to each other, both
// for the totaller and for the expectation below.
const OutputOrderRecord outputOrderRecords[] = {
    {u"Alta", 2}, {u"Bergen", 1}, {u"Bergen", 1}, {u"Oslo", 5}, {u"Oslo", 4}, {u"Tromso", 3}};

struct OutputOrderGroup {
    std::u16string name;
    double sum = 0;
    // Numbers of the group's records in the order they were fed, counted from 0.
    std::vector<uint32_t> numbers;
};

struct OutputOrderCase {
    const char* what;
    // The direction makes a top or a bottom N: descending sums keep the largest groups, ascending
    // ones the smallest. A topN of 0 cuts nothing.
    bool descending;
    int16_t topN;
    bool discardOthers;
};

// The groups in output order, worked out from the records: sorted by sum
// (equal sums in their first order), the first N kept, the rest dropped or
// gathered, their records in number order.
std::vector<OutputOrderGroup> outputOrderExpected(const OutputOrderCase& test, const std::u16string& othersName)
{
    std::vector<OutputOrderGroup> groups;
    for (uint32_t number = 0; number < std::size(outputOrderRecords); ++number) {
        const OutputOrderRecord& record = outputOrderRecords[number];
        // Only the last group is compared, so a city that came back after another one would open a
        // second group.
        if (groups.empty() || groups.back().name != record.city)
            groups.push_back({record.city, 0, {}});
        groups.back().sum += record.amount;
        groups.back().numbers.push_back(number);
    }
    // The sort has to be stable: Alta and Bergen both sum to 2 and must keep Alta first in either
    // direction, which std::sort would not promise.
    std::stable_sort(groups.begin(), groups.end(), [&](const OutputOrderGroup& a, const OutputOrderGroup& b) {
        return test.descending ? a.sum > b.sum : a.sum < b.sum;
    });
    // N may exceed the number of groups: top 9 of 4 keeps 4.
    const size_t kept = test.topN > 0 ? std::min(groups.size(), static_cast<size_t>(test.topN)) : groups.size();
    OutputOrderGroup others{othersName, 0, {}};
    // Runs before the resize below, which throws these groups away. For the top 2 by descending
    // sum, Oslo and Tromso stay, while Alta's record 0 and Bergen's 1 and 2 are gathered with a
    // sum of 4.
    for (size_t i = kept; i < groups.size(); ++i) {
        others.sum += groups[i].sum;
        others.numbers.insert(others.numbers.end(), groups[i].numbers.begin(), groups[i].numbers.end());
    }
    // The numbers were appended group by group in order of the sums, which need not be the order
    // they were fed in.
    std::sort(others.numbers.begin(), others.numbers.end());
    groups.resize(kept);
    // When every group is kept there is nothing to gather, and an others group without records
    // must not appear.
    if (!test.discardOthers && !others.numbers.empty())
        groups.push_back(others);
    return groups;
}

class DataSourceTotallerOutputOrderTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The text services are shared by the whole process, so the earlier ones are remembered
        // here and set again in TearDown.
        m_previousTexts = SetDSValueTextServices(&m_texts);
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        m_group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(m_group));
        // City ascending is the order the records are fed in; the sort by sum is added by run for
        // each case.
        m_group->setGroupOptions(RDGroupOptions(m_city, 0, RDGroupOptions::Ascending));
        // Made on the group's own pair, so there is one sum for each city, which is what the
        // groups are sorted by.
        ASSERT_EQ(m_report.fields->createSummaryField(m_group, m_amount, 0, nullptr, 0, m_sum, 0, -1, 0), Status::Ok);
        m_sum->addUse();
    }
    void TearDown() override
    {
        // Has to happen before the fixture is destroyed, because the installed services are its
        // member m_texts.
        SetDSValueTextServices(m_previousTexts);
        ReportTest::TearDown();
    }

    // The group sorted by its sum as `test` says, fed and finished.
    void run(const OutputOrderCase& test, std::unique_ptr<DSDataSourceTotaller>& made,
        DSTotallerInfo** kept = nullptr)
    {
        // Works on a copy of the present options, so that the City field and its direction stay
        // while the top N changes.
        RDGroupOptions options(m_group->getGroupOptions());
        options.setGroupSortOptions(test.topN, test.discardOthers ? 1 : 0, 0);
        m_group->setGroupOptions(options);
        // run is called once for each case on the same report, so the sort field of the case
        // before must go first; otherwise the new one would be joined to it.
        while (m_report.definition->getNGroupSortFields() > 0)
            (void)m_report.definition->deleteGroupSortField(0, false);
        ASSERT_TRUE(m_report.definition->insertGroupSortField(0,
            new RDSortField(m_sum, test.descending ? RDSortField::Descending : RDSortField::Ascending)));
        // Made only now, when the cut and the sort field of this case are in the definition.
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        // The status is kept and asserted further down, so that the info is released or handed
        // over even when create fails.
        const uint32_t status = DSDataSourceTotallerAdapter::create(info, false, made);
        // A caller that passes kept takes over the reference and has to release it; otherwise it
        // ends here and the adapter goes on with its own.
        if (kept)
            *kept = info;
        else
            info->release();
        ASSERT_EQ(status, Status::Ok);
        for (const OutputOrderRecord& record : outputOrderRecords) {
            TestRecord fed;
            fed.set(m_city, textBytes(record.city));
            fed.set(m_amount, numberBytes(record.amount * 100.0));
            ASSERT_EQ(made->accumulateRecord(fed), Status::Ok);
        }
        // Sums are final only when all records have come, so the order of the groups can't be
        // settled earlier; finishPass is what turns this answer to true.
        EXPECT_FALSE(made->reordersRecords()) << "nothing moves before the pass is closed";
        ASSERT_EQ(made->finishPass(nullptr), Status::Ok);
    }

    GroupValueTexts m_texts;
    DSValueTextServices* m_previousTexts = nullptr;
    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDGroupAreaPair* m_group = nullptr;
    RDSummaryFieldDefinition* m_sum = nullptr;
};

TEST_F(DataSourceTotallerOutputOrderTest, PositionsWalkTheSortedAndCutGroups)
{
    const OutputOrderCase cases[] = {
        {"all by sum descending", true, 0, false},
        {"all by sum ascending", false, 0, false},
        {"top 2, the others dropped", true, 2, true},
        {"top 2 and the others", true, 2, false},
        {"bottom 1, the others dropped", false, 1, true},
        {"bottom 3 and the others", false, 3, false},
        {"top 9 of 4: all kept", true, 9, true},
    };
    for (const OutputOrderCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::unique_ptr<DSDataSourceTotaller> made;
        run(test, made);
        ASSERT_NE(made, nullptr);
        const auto& adapter = static_cast<DSDataSourceTotallerAdapter&>(*made);
        EXPECT_TRUE(made->reordersRecords());
        const std::vector<OutputOrderGroup> expected
            = outputOrderExpected(test, std::u16string(GetOthersName().GetString()));
        // Runs on over all groups and is not reset between them. For the top 2 and the others,
        // Oslo's records 3 and 4 stand at 0 and 1, Tromso's 5 at 2, and the others' 0, 1 and 2 at
        // 3 to 5, so the starts are 0, 2 and 3.
        uint32_t position = 0;
        std::vector<uint32_t> starts;
        for (const OutputOrderGroup& group : expected) {
            SCOPED_TRACE(CString(std::u16string_view(group.name)).ToUtf8());
            starts.push_back(position);
            std::unique_ptr<DSTotallerNode> node;
            // Asked at the group's first position, before the inner loop moves position on. The
            // node must be the group now standing there, not the one fed at that number.
            ASSERT_EQ(adapter.getTotaller()->getNodeForRecord(1, position, node), Status::Ok);
            ASSERT_NE(node, nullptr);
            std::u16string name;
            ASSERT_EQ(node->getGroupName(name), Status::Ok);
            EXPECT_EQ(name, group.name);
            EXPECT_EQ(node->getRecordCount(), group.numbers.size());
            for (size_t i = 0; i < group.numbers.size(); ++i, ++position) {
                uint32_t number = 0;
                // 9 is no level of this report and kept begins as false, so an answer that was not
                // written shows up.
                uint16_t startLevel = 9;
                bool kept = false;
                ASSERT_EQ(made->locateOutputRecord(position, number, startLevel, kept), Status::Ok);
                EXPECT_TRUE(kept);
                EXPECT_EQ(number, group.numbers[i]) << "at position " << position;
                // Only the first record of a sorted group starts level 1, whatever place it had
                // when fed.
                EXPECT_EQ(startLevel, i == 0 ? 1u : 0u) << "at position " << position;
            }
        }
        uint32_t number = 0;
        uint16_t startLevel = 0;
        // Begins as true, so the call has to turn it off itself. A position past the end is not an
        // error here: the status is still Ok.
        bool kept = true;
        ASSERT_EQ(made->locateOutputRecord(position, number, startLevel, kept), Status::Ok);
        EXPECT_FALSE(kept) << "the records of dropped groups are not read";
        // The totaller's count follows the cut: with the top 2 and the others dropped it is 3,
        // although six records were fed.
        EXPECT_EQ(adapter.getTotaller()->getRecordCount(), position);
        EXPECT_EQ(made->getGroupStarts(1), starts);
    }
}

// Saved with the report and loaded again, the tree keeps the sorted and cut
// order: the loaded totals read each position's record as the pass did.
TEST_F(DataSourceTotallerOutputOrderTest, TheSavedTreeKeepsTheOutputOrder)
{
    const OutputOrderCase cases[] = {
        {"top 2 and the others", true, 2, false},
        {"bottom 1, the others dropped", false, 1, true},
    };
    for (const OutputOrderCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::unique_ptr<DSDataSourceTotaller> made;
        DSTotallerInfo* info = nullptr;
        // The info is asked for because load needs it too; from here on this test owns the
        // reference.
        run(test, made, &info);
        ASSERT_NE(info, nullptr);
        CSMemFile saved;
        uint32_t start = 0;
        uint32_t length = 0;
        // Remembers the writer in place, so that the one installed for this test can be taken out
        // again.
        const DSTotallerSavedFormWriter previous = SetDSTotallerSavedFormWriter(nullptr);
        InstallSpilledTotallerSavedForm();
        // Asserted only after the earlier writer is back, so a failed save does not leave this one
        // installed for other tests.
        const uint32_t stored = made->storeSaved(saved, start, length);
        SetDSTotallerSavedFormWriter(previous);
        ASSERT_EQ(stored, Status::Ok);
        std::unique_ptr<DSDataSourceTotaller> loaded;
        // Loads from the bytes just written and with the same info. The reference is released
        // before the status is asserted, so a failed load does not keep it.
        const uint32_t status = DSSpilledDataSourceTotaller::load(info, nullptr, saved, start, length, false, loaded);
        info->release();
        ASSERT_EQ(status, Status::Ok);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->reordersRecords());
        // Three groups for the top 2 and the others, one for the bottom 1.
        const size_t expected = outputOrderExpected(test, std::u16string(GetOthersName().GetString())).size();
        std::vector<uint32_t> starts;
        // No upper bound is given: the loop ends at the first position that either side does not
        // keep, after checking that both agree on it. That is position 6 when the others are
        // gathered, and position 1 when only Alta is left.
        for (uint32_t position = 0;; ++position) {
            uint32_t number = 0;
            uint32_t loadedNumber = 0;
            uint16_t startLevel = 0;
            uint16_t loadedStart = 0;
            bool kept = false;
            bool loadedKept = false;
            ASSERT_EQ(made->locateOutputRecord(position, number, startLevel, kept), Status::Ok);
            ASSERT_EQ(loaded->locateOutputRecord(position, loadedNumber, loadedStart, loadedKept), Status::Ok);
            EXPECT_EQ(loadedKept, kept) << "at position " << position;
            if (!kept || !loadedKept)
                break;
            EXPECT_EQ(loadedNumber, number) << "at position " << position;
            EXPECT_EQ(loadedStart, startLevel) << "at position " << position;
            // Counted on the loaded side alone, so that the group count checked after the loop
            // comes from the saved form.
            if (loadedStart == 1)
                starts.push_back(position);
        }
        EXPECT_EQ(starts.size(), expected);
    }
}

// Without a group sort the positions are the fed records themselves, as
// before.
TEST_F(DataSourceTotallerOutputOrderTest, UnsortedGroupsKeepTheFedOrder)
{
    // run is not used here, since it would add a sort field; the report keeps just the City group
    // from SetUp.
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    std::unique_ptr<DSDataSourceTotaller> made;
    const uint32_t status = DSDataSourceTotallerAdapter::create(info, true, made);
    info->release();
    ASSERT_EQ(status, Status::Ok);
    for (const OutputOrderRecord& record : outputOrderRecords) {
        TestRecord fed;
        fed.set(m_city, textBytes(record.city));
        fed.set(m_amount, numberBytes(record.amount * 100.0));
        ASSERT_EQ(made->accumulateRecord(fed), Status::Ok);
    }
    ASSERT_EQ(made->finishPass(nullptr), Status::Ok);
    // Stays false even after finishPass, so a reader can go on taking the records in the order
    // they were fed.
    EXPECT_FALSE(made->reordersRecords());
    for (uint32_t position = 0; position < std::size(outputOrderRecords); ++position) {
        // 99 is no record number and 9 no level here, so values left unwritten fail the checks.
        uint32_t number = 99;
        uint16_t startLevel = 9;
        bool kept = false;
        ASSERT_EQ(made->locateOutputRecord(position, number, startLevel, kept), Status::Ok);
        EXPECT_EQ(number, position);
        // Without reordering, both ways of asking must agree. For the six records that is 1, 1, 0,
        // 1, 0, 1: Alta, Bergen twice, Oslo twice, Tromso.
        EXPECT_EQ(startLevel, made->getGroupStartLevel(position));
        EXPECT_TRUE(kept);
    }
}

} // namespace

/*
 * Builds a report grouped by region, city and shop, totals generated rows with it, and compares an
 * in-memory totaller with a spilled one. The fixture's SetUp creates the fields, then the groups
 * on them, then the summaries, and totalRows later fills its records through those same field
 * pointers. A totaller leaves totalRows with its pass finished, ready to be copied or questioned.
 * The installed value text services are shared state outside the fixture, so they are swapped in
 * SetUp and put back in TearDown. The comparison walks each position and level, using the tree's
 * answers as the expected ones.
 */
#pragma once
// The three-level sales report the spilled-totaller tests total: regions,
// cities and shops with a sum and a count at every level but the deepest,
// rows made in group order or spread, and group names that are the texts
// of the groups' values.
#include "data/values/DSValueTextServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace spilledtest {

using namespace reporttest;
using namespace totalstest;

// `amount` is in whole units; totalRows multiplies it by 100 when it fills a record, so 0.3 is
// totalled as 30.
struct SalesRow {
    std::u16string region;
    std::u16string city;
    std::u16string shop;
    double amount;
};

// `count` rows over 3 levels; in group order when `ordered`, else spread
// so that each group's records come back many times.
inline std::vector<SalesRow> salesRows(uint32_t count, bool ordered)
{
    std::vector<SalesRow> rows;
    for (uint32_t i = 0; i < count; ++i) {
        // The spread order visits each key once as long as 7919 and `count` share no factor and i
        // * 7919 stays within 32 bits. For 3000 rows the keys begin 0, 1919, 838, 2757, which
        // jumps from city 0 to 12, 5 and 18.
        const uint32_t key = ordered ? i : (i * 7919u) % count;
        const uint32_t region = key / 2000;
        // 150 does not divide 2000, so groups do not line up across levels. Keys 1950 to 2099
        // share city 13, yet those from 2000 on are in the next region, and the same city text
        // appears under two regions. Shops cross city borders likewise: shop 21 covers keys 147 to
        // 153, and city 1 starts at 150.
        const uint32_t city = key / 150;
        const uint32_t shop = key / 7;
        // The test for 13 comes first, so key 26 gives 0 although it is even. Otherwise key 4
        // gives 2.0 and key 3 gives 0.3. The tenths are mostly not exact in binary, so sums depend
        // slightly on the order of adding.
        const double amount = key % 13 == 0 ? 0.0 : key % 2 == 0 ? key * 0.5 : key * 0.1;
        // The city takes two letters because there can be more than 26: city 27 becomes "cBb". A
        // shop is one character counted up from 0x100, which stays below the surrogate range for
        // keys under 385280.
        rows.push_back({u"r" + std::u16string(1, static_cast<char16_t>(u'A' + region)),
                        u"c" + std::u16string(1, static_cast<char16_t>(u'A' + city % 26)) +
                            std::u16string(1, static_cast<char16_t>(u'a' + city / 26)),
                        u"s" + std::u16string(1, static_cast<char16_t>(0x100 + shop)), amount});
    }
    return rows;
}

// A derived fixture can turn group names off by overriding the hook below. It must answer the same
// in SetUp and TearDown, or the services would be replaced without being restored, or the other
// way round.
class SalesReportTest : public reporttest::ReportTest {
protected:
    // Without value texts, groups have no names to store.
    virtual bool namesGroupsByValue() const { return true; }

    void SetUp() override
    {
        ReportTest::SetUp();
        if (namesGroupsByValue())
            m_previousTexts = SetDSValueTextServices(&m_texts);
        // The default areas come first, since the report's own area pair is asked for further
        // down. A failing ASSERT in SetUp skips the test body, but TearDown still runs.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Sales", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Sales", u"Region", RDFieldDefinition::StringType);
        m_city = m_report.addDatabaseField(u"Sales", u"City", RDFieldDefinition::StringType);
        m_shop = m_report.addDatabaseField(u"Sales", u"Shop", RDFieldDefinition::StringType);
        RDFieldDefinition* fields[] = {m_region, m_city, m_shop};
        // Groups are inserted from the outermost inwards: region at index 0, city at 1, shop at 2.
        for (uint16_t level = 0; level < 3; ++level) {
            auto* group = new RDGroupAreaPair(level, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(fields[level], 0, 0));
        }
        // A sum and a count at every level but the deepest.
        for (uint16_t level = 0; level < 3; ++level) {
            // Totaller levels are one ahead of group indices, as level 0 is the report: level 1
            // takes group pair 0 and level 2 takes pair 1. Pair 2, the shop, is left without
            // summaries.
            RDAreaPair* pair = level == 0 ? m_report.definition->getReportAreaPair()
                                          : m_report.definition->getGroupAreaPair(static_cast<uint16_t>(level - 1));
            // The order matters to callers: operation 0 is created first, so it becomes summary 0
            // of its level.
            for (const int32_t operation : {0, 6}) {
                RDSummaryFieldDefinition* made = nullptr;
                ASSERT_EQ(m_report.fields->createSummaryField(pair, m_amount, operation, nullptr, 0, made, 0, -1, 0),
                          Status::Ok);
                made->addUse();
            }
        }
    }
    void TearDown() override
    {
        // The services point at m_texts, a member of this fixture, so they must be taken out
        // before the fixture is destroyed.
        if (namesGroupsByValue())
            SetDSValueTextServices(m_previousTexts);
        ReportTest::TearDown();
    }

    // Returns null when the info or the totaller cannot be made. It uses EXPECT because gtest's
    // fatal assertions need a function returning void, so callers have to check the pointer
    // themselves.
    std::unique_ptr<DSTotaller> totalRows(const std::vector<SalesRow>& rows, bool sequential)
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        if (!info)
            return nullptr;
        std::unique_ptr<DSTotaller> totaller;
        EXPECT_EQ(DSTotaller::create(info, sequential, totaller), Status::Ok);
        // Gives up this function's reference whether or not the totaller was created, hence its
        // place ahead of the null check.
        info->release();
        if (!totaller)
            return nullptr;
        for (const SalesRow& row : rows) {
            // A fresh record for each row, so no value is carried over from the row before.
            TestRecord record;
            record.set(m_region, textBytes(row.region));
            record.set(m_city, textBytes(row.city));
            record.set(m_shop, textBytes(row.shop));
            record.set(m_amount, numberBytes(row.amount * 100.0));
            EXPECT_EQ(totaller->accumulateRecord(record), Status::Ok);
        }
        // Must follow the last row: rows that were not fed in group order are put in order after
        // the pass, and the results are read as finished ones.
        EXPECT_EQ(totaller->finishPass(), Status::Ok);
        return totaller;
    }

    GroupValueTexts m_texts;
    DSValueTextServices* m_previousTexts = nullptr;
    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_shop = nullptr;
};

inline std::u16string spilledTotallerText(const CString& text)
{
    // Takes the CString's characters as 16-bit units, which needs a build with two-byte
    // characters. The length is passed along, so a null inside the text does not end it.
    return std::u16string(reinterpret_cast<const char16_t*>(text.GetString()), static_cast<size_t>(text.GetLength()));
}

// Every question asked of both totallers at every position gets the same
// answer; `names` says whether group names are asked too, `derived` that
// they are expected as the record reader makes them.
inline void expectSameAnswers(const DSTotaller& tree, DSSpilledTotaller& spilled, const std::string& what, bool derived)
{
    // These assertions return from this helper at the first mismatch, but the calling test goes on
    // unless it checks for a fatal failure. `what` labels the case in the messages.
    ASSERT_EQ(spilled.getRecordCount(), tree.getRecordCount()) << what;
    ASSERT_EQ(spilled.getTotalGroupCount(), tree.getTotalGroupCount()) << what;
    // Level 4 lies beyond the deepest level, so the two must also agree on how they answer for a
    // level that does not exist.
    for (uint16_t l = 0; l < 5; ++l)
        ASSERT_EQ(spilled.getGroupCount(l), tree.getGroupCount(l)) << what << " level " << l;
    ASSERT_EQ(spilled.getFirstLevelGroupCount(), tree.getGroupCount(1)) << what;
    uint32_t treeGroups = 0, treeValues = 0, spilledGroups = 0, spilledValues = 0;
    tree.getGroupAndSummaryCounts(treeGroups, treeValues);
    spilled.getGroupAndSummaryCounts(spilledGroups, spilledValues);
    ASSERT_EQ(spilledGroups, treeGroups) << what;
    ASSERT_EQ(spilledValues, treeValues) << what;
    for (uint32_t position = 0; position < tree.getRecordCount(); ++position) {
        uint32_t expected = 0, number = 0;
        DSRecordLocation state;
        ASSERT_EQ(tree.locateRecord(position, expected, state), Status::Ok);
        ASSERT_EQ(spilled.locateRecord(position, number), Status::Ok) << what << " " << position;
        ASSERT_EQ(number, expected) << what << " " << position;
        for (uint16_t l = 0; l < 4; ++l) {
            DSGroupPath treePath, spilledPath;
            CString treeName;
            std::u16string name;
            // Names are asked for on level 1 alone; on the other levels both sides get a null
            // pointer.
            const bool treeIn = tree.isPositionInGroup(l, position, &treePath, l == 1 ? &treeName : nullptr);
            ASSERT_EQ(spilled.isPositionInGroup(l, position, &spilledPath, l == 1 ? &name : nullptr), treeIn)
                << what << " " << position << " level " << l;
            ASSERT_EQ(spilledPath.depth, treePath.depth) << what << " " << position << " level " << l;
            for (uint16_t d = 0; d < treePath.depth; ++d)
                ASSERT_EQ(spilledPath.indices[d], treePath.indices[d]) << what << " " << position << " " << d;
            if (l == 1) {
                std::unique_ptr<DSTotallerNode> node;
                ASSERT_EQ(tree.getNodeForRecord(1, position, node), Status::Ok);
                // A derived name is "#" and the last digit of the group's first record number: a
                // group starting at record 2001 is expected as "#1".
                const std::u16string expectedName =
                    derived ? u"#" + std::u16string(1, static_cast<char16_t>(u'0' + node->getFirstRecordNumber() % 10))
                            : spilledTotallerText(treeName);
                ASSERT_EQ(name, expectedName) << what << " " << position;
            }
            if (l != 0) {
                ASSERT_EQ(spilled.hasFollowingGroup(position, l), tree.hasFollowingGroup(position, l))
                    << what << " " << position << " level " << l;
            }
            std::unique_ptr<DSTotallerNode> treeNode;
            std::unique_ptr<DSSpilledTotallerNode> spilledNode;
            ASSERT_EQ(tree.getNodeForRecord(l, position, treeNode), Status::Ok);
            ASSERT_EQ(spilled.getNodeForRecord(l, position, spilledNode), Status::Ok) << what;
            // The status alone does not prove that a node was handed out, so the pointer is
            // checked before it is used.
            ASSERT_NE(spilledNode, nullptr) << what << " " << position << " level " << l;
            ASSERT_EQ(spilledNode->getFirstPosition(), treeNode->getFirstPosition()) << what << " " << position;
            ASSERT_EQ(spilledNode->getRecordCount(), treeNode->getRecordCount()) << what << " " << position;
            std::unique_ptr<DSSpilledTotallerNode> byPath;
            // The path comes from the tree's node, which shows that a path made by one totaller
            // leads to the same group in the other.
            ASSERT_EQ(spilled.getNodeForPath(treeNode->getPath(), byPath), Status::Ok) << what;
            ASSERT_NE(byPath, nullptr) << what;
            ASSERT_EQ(byPath->getIndex(), spilledNode->getIndex()) << what << " " << position << " level " << l;
        }
    }
}

} // namespace spilledtest

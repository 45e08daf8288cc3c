// A finished in-memory totaller spilled at once: every group's place,
// counts and finished summaries agree between the tree and the image it
// was spilled to, after the image was written and loaded again.
#include "totals/spilled/DSSpilledTreeCopy.h"

#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "foundation/files/CSMemFile.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/totals/TotalsTestSupport.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Without value texts unless a test installs them: the tree's groups
// have no names.
class SpilledTreeCopyTest : public spilledtest::SalesReportTest {
protected:
    // The base class asks this in both SetUp and TearDown, so a constant false skips the install
    // and the restore together and keeps the two paired.
    bool namesGroupsByValue() const override { return false; }
};

// Visits a parent before its children and the children left to right, appending each group to the
// list of its own level. A group's place in levels[l] is therefore the index the image is expected
// to give it, which is how the test pairs levels[l][g] with record g. `levels` is indexed without
// growing, so it must already have an entry for the deepest level.
void collectSpillGroups(const DSSubtotaller& group, std::vector<std::vector<const DSSubtotaller*>>& levels)
{
    levels[group.getLevel()].push_back(&group);
    const DSSubgroupNode* node = group.getSubgroupNode();
    // A group without a subgroup node ends the recursion: the loop condition tests `node` before
    // using it.
    for (uint32_t i = 0; node && i < node->getChildCount(); ++i)
        collectSpillGroups(*node->getChild(i), levels);
}

TEST_F(SpilledTreeCopyTest, EveryGroupAgreesWithTheTreeAfterAStoreAndALoad)
{
    struct Case {
        const char* name;
        uint32_t rows;
        bool ordered;
        bool sequential;
    };
    // With 10000 ordered rows the tree has 5 regions but 70 cities. City keys run from 0 to 66,
    // and keys 13, 26 and 53 each straddle a region boundary (rows 2000, 4000 and 8000), so each
    // of them makes a group in two regions.
    const Case cases[] = {
        {"in group order", 10000, true, true},
        {"spread, sorted after the pass", 3000, false, false},
        {"one record", 1, true, true},
    };
    for (const auto& c : cases) {
        const std::vector<spilledtest::SalesRow> rows = spilledtest::salesRows(c.rows, c.ordered);
        double rowTotal = 0;
        // Scaled by 100 as totalRows scales the amounts it puts into the records, so that the two
        // totals can be compared at the end.
        for (const spilledtest::SalesRow& row : rows)
            rowTotal += row.amount * 100.0;
        auto totaller = totalRows(rows, c.sequential);
        ASSERT_NE(totaller, nullptr) << c.name;
        // Four levels: 0 is the report, 1 the regions, 2 the cities and 3 the shops.
        DSSpilledImage image(4);
        ASSERT_EQ(DSSpilledTreeCopy::copyTree(*totaller, image), Status::Ok) << c.name;
        CSMemFile file;
        // The file already holds five bytes when the image is written, so loading has to go by the
        // base and length the image reports instead of assuming that it fills the file.
        const uint8_t padding[5] = {1, 2, 3, 4, 5};
        ASSERT_EQ(file.write(padding, 5), Status::Ok);
        ASSERT_EQ(image.write(file), Status::Ok) << c.name;
        // A second image object is loaded, so the comparisons below see what went through the file
        // and not what the copy left in memory.
        DSSpilledImage loaded(4);
        ASSERT_EQ(loaded.load(file, image.getBase(), image.getLength()), Status::Ok) << c.name;

        std::vector<std::vector<const DSSubtotaller*>> levels(4);
        collectSpillGroups(*totaller->getRoot(), levels);
        for (uint16_t l = 0; l < 4; ++l) {
            const DSSpilledImageLevel& level = loaded.level(l);
            // This one is fatal because the loop below takes getAt(g) for each tree group and must
            // not run past a shorter level.
            ASSERT_EQ(level.groups.getCount(), levels[l].size()) << c.name << " level " << l;
            EXPECT_EQ(level.groups.getCount(), totaller->getGroupCount(l)) << c.name << " level " << l;
            for (uint32_t g = 0; g < levels[l].size(); ++g) {
                const DSSubtotaller& group = *levels[l][g];
                uint32_t words[4];
                // The first 16 bytes of a group's record are read as four words: the record number
                // under a mask, the first position, the record count, and a fourth that is not
                // compared here. Copying them out avoids depending on how the record's bytes are
                // aligned.
                std::memcpy(words, level.groups.getAt(g), 16);
                ASSERT_EQ(words[0] & DSSpilledImageFormat::RecordNumberMask, group.getFirstRecordNumber())
                    << c.name << " " << l << "/" << g;
                ASSERT_EQ(words[1], group.getFirstPosition()) << c.name << " " << l << "/" << g;
                ASSERT_EQ(words[2], group.getRecordCount()) << c.name << " " << l << "/" << g;
                uint32_t index = 0;
                DSSpilledImageLevel& searched = loaded.level(l);
                // Searching for a group's first position must return that very group and not the
                // one before it, so the lower bound of a group's range is inclusive.
                ASSERT_EQ(searched.groups.findByPosition(group.getFirstPosition(), index), searched.groups.getAt(g));
                ASSERT_EQ(index, g);

                const DSSummaryUnion& held = group.getSummaries();
                DSSummaryUnion read;
                // Built from the tree group's own info list, so both unions hold the same
                // summaries and can be asked with the same field definitions.
                ASSERT_EQ(read.initialize(held.getInfoList()), Status::Ok);
                ASSERT_EQ(DSSpilledTreeCopy::readGroupSummaries(loaded, file, l, g, read), Status::Ok)
                    << c.name << " " << l << "/" << g;
                // On level 3 this loop has no turns, yet reading the summaries of such a group
                // must still succeed.
                for (uint16_t s = 0; s < held.getSummaryCount(); ++s) {
                    const RDFieldDefinition* summary = held.getSummaryFieldDefinition(s);
                    double expected = 0;
                    double got = 0;
                    bool expectedNull = true;
                    bool gotNull = true;
                    ASSERT_EQ(held.getResultAsDouble(summary, expected, expectedNull), Status::Ok);
                    ASSERT_EQ(read.getResultAsDouble(summary, got, gotNull), Status::Ok);
                    ASSERT_EQ(gotNull, expectedNull) << c.name << " " << l << "/" << g << " summary " << s;
                    // Exact equality is intended: a finished result has to survive the write and
                    // load unchanged. The tolerance further down is for a total that the test adds
                    // up itself, in row order.
                    ASSERT_EQ(got, expected) << c.name << " " << l << "/" << g << " summary " << s;
                }
            }
        }
        // Every position finds the same record and the same group path.
        for (uint32_t position = 0; position < totaller->getRecordCount(); ++position) {
            uint32_t expected = 0;
            DSRecordLocation state;
            ASSERT_EQ(totaller->locateRecord(position, expected, state), Status::Ok) << position;
            uint32_t number = 0;
            ASSERT_EQ(loaded.locateRecord(position, number), Status::Ok) << c.name << " " << position;
            ASSERT_EQ(number, expected) << c.name << " " << position;
            for (uint16_t l = 1; l < 4; ++l) {
                DSGroupPath treePath;
                ASSERT_TRUE(totaller->isPositionInGroup(l, position, &treePath, nullptr)) << position;
                DSGroupPath spilledPath;
                uint32_t groupIndex = 0;
                ASSERT_EQ(loaded.findGroupPath(l, position, spilledPath, groupIndex), Status::Ok)
                    << c.name << " " << position << " level " << l;
                ASSERT_EQ(spilledPath.depth, treePath.depth) << c.name << " " << position << " level " << l;
                for (uint16_t d = 0; d < treePath.depth; ++d)
                    ASSERT_EQ(spilledPath.indices[d], treePath.indices[d]) << c.name << " " << position << " " << d;
                // groupIndex counts across the whole level, not within a parent. With 10000
                // ordered rows, region rA has 14 cities (keys 0 to 1999 divided by 150 give 0 to
                // 13), so position 2000 begins group 14 of level 2. The range is half open: first
                // position included, first position plus count excluded.
                ASSERT_EQ(levels[l][groupIndex]->getFirstPosition() <= position &&
                              position < levels[l][groupIndex]->getFirstPosition() +
                                             levels[l][groupIndex]->getRecordCount(),
                          true);
            }
        }
        // Positions start at 0, so the record count itself is the first one out of range.
        const uint32_t past = totaller->getRecordCount();
        uint32_t number = 0;
        EXPECT_EQ(loaded.locateRecord(past, number), DSTotallerStatus::SpilledLocateFailed) << c.name;
        DSGroupPath path;
        uint32_t groupIndex = 0;
        EXPECT_EQ(loaded.findGroupPath(2, past, path, groupIndex), DSTotallerStatus::NodeNavigationFailed) << c.name;
        // The root cause is taken from the current error, so it has to be read before another call
        // can replace it.
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), DSTotallerStatus::PositionPastRecords) << c.name;
        // Position 0 exists in each case, which leaves level 4 of a four-level image as the sole
        // reason to fail.
        EXPECT_EQ(loaded.findGroupPath(4, 0, path, groupIndex), DSTotallerStatus::NodeNavigationFailed) << c.name;
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), DSTotallerStatus::PathOutOfRange) << c.name;

        // Without value texts no group name can be made here: none is
        // stored, and each is left to the records.
        std::u16string name;
        // Starts as true so that a readName which left the flag untouched would be noticed.
        bool stored = true;
        ASSERT_EQ(loaded.readName(file, 0, name, stored), Status::Ok);
        EXPECT_FALSE(stored) << c.name;
        EXPECT_EQ(loaded.level(1).header.namesOffset, DSSpilledImageFormat::None) << c.name;

        // The report's sum, read back from the image, is the rows' total.
        DSSummaryUnion report;
        ASSERT_EQ(report.initialize(totaller->getRoot()->getSummaries().getInfoList()), Status::Ok);
        ASSERT_EQ(DSSpilledTreeCopy::readGroupSummaries(loaded, file, 0, 0, report), Status::Ok);
        double sum = 0;
        bool isNull = true;
        // Index 0 is the sum because SetUp creates it before the count at each level.
        ASSERT_EQ(report.getResultAsDouble(report.getSummaryFieldDefinition(0), sum, isNull), Status::Ok);
        EXPECT_FALSE(isNull) << c.name;
        // The 1 keeps the tolerance above zero for the one-record case, where key 0 has the amount
        // 0 and the total is 0. That sum must still be reported as not null.
        EXPECT_NEAR(sum, rowTotal, 1e-6 * (1 + rowTotal)) << c.name;
        // The deepest level has no summaries: no values and no offsets.
        EXPECT_EQ(loaded.level(3).header.summaryLength, 0u) << c.name;
        EXPECT_EQ(loaded.level(0).header.groupCount, 1u);
    }
}

TEST_F(SpilledTreeCopyTest, FirstLevelNamesAreStoredUpToFortyNineCharacters)
{
    // Declared before the guard and so destroyed after it: the previous services are back in place
    // before these texts go away.
    spilledtest::GroupValueTexts texts;
    struct Installed {
        DSValueTextServices* previous;
        // Restoring in a destructor also covers the early returns made by failing ASSERT lines.
        ~Installed() { SetDSValueTextServices(previous); }
    } installed{SetDSValueTextServices(&texts)};
    const std::u16string names[] = {u"North", std::u16string(49, u'x'), std::u16string(50, u'y'), u""};
    std::vector<spilledtest::SalesRow> rows;
    // Each region gets three rows that differ in their shop alone, and regions come one after
    // another, so 12 rows give four first-level groups and names[g] belongs to group g.
    for (const std::u16string& region : names)
        for (uint32_t i = 0; i < 3; ++i)
            rows.push_back({region, u"c", u"s" + std::u16string(1, static_cast<char16_t>(u'a' + i)), 1.0});
    auto totaller = totalRows(rows, true);
    ASSERT_NE(totaller, nullptr);
    DSSpilledImage image(4);
    ASSERT_EQ(DSSpilledTreeCopy::copyTree(*totaller, image), Status::Ok);
    CSMemFile file;
    ASSERT_EQ(image.write(file), Status::Ok);
    DSSpilledImage loaded(4);
    ASSERT_EQ(loaded.load(file, image.getBase(), image.getLength()), Status::Ok);
    ASSERT_EQ(loaded.level(1).groups.getCount(), 4u);
    for (uint32_t g = 0; g < 4; ++g) {
        std::u16string name;
        bool stored = false;
        ASSERT_EQ(loaded.readName(file, g, name, stored), Status::Ok);
        // The limit lies between the second and third region: 49 characters are stored, 50 are
        // not. A name over the limit is not cut short; reading it succeeds with `stored` false and
        // no text.
        EXPECT_EQ(stored, names[g].size() < 50) << g;
        EXPECT_EQ(name, stored ? names[g] : std::u16string()) << g;
    }
}

} // namespace

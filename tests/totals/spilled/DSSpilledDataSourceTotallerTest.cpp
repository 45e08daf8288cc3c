// The totaller a data source gets when its totals are kept spilled: fed the
// records of a pass it answers as the in-memory tree of the same records
// does and marks the same group starts; its saved form, and an older
// imploded image, load back into the same answers; a data source reaches
// its groups as those of the tree; the process setting that forces
// spilling is read from the product's key.
#include "totals/spilled/DSSpilledDataSourceTotaller.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "data/totals/DSTotalsAccess.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TestPaths.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Keys are held at entries 1 to getCount(), so the loop starts at 1. An empty path, the one above
// the first level, gives an empty vector.
std::vector<uint32_t> spilledAccessKeys(const GroupPath& path)
{
    std::vector<uint32_t> keys;
    for (uint16_t level = 1; level <= path.getCount(); ++level)
        keys.push_back(path.getEntry(level));
    return keys;
}

// A group as the totals' iterator gives it: its keys, first record and
// record count; its name only at the first level, the one whose names the
// image stores (the deeper ones are made from the records).
struct SpilledAccessGroup {
    std::vector<uint32_t> keys;
    uint32_t first = 0;
    uint32_t count = 0;
    std::string name;
    // All four fields take part. A group below the first level leaves its name empty on both
    // sides, so there the comparison rests on keys, first record and count.
    bool operator==(const SpilledAccessGroup&) const = default;
};

// Found by the test framework when a comparison fails. Keys 0 and 2, first record 10 and 5 records
// print as {0 2 @10+5 ''}.
std::ostream& operator<<(std::ostream& out, const SpilledAccessGroup& group)
{
    out << "{";
    for (const uint32_t key : group.keys)
        out << key << " ";
    return out << "@" << group.first << "+" << group.count << " '" << group.name << "'}";
}

// A null iterator gives the default group with no keys and a zero range, so two absent groups
// compare equal. A caller that cares whether a group is there has to check the pointer itself.
// Failures inside use EXPECT because ASSERT can't be used in a function that returns a value.
SpilledAccessGroup spilledAccessGroup(DSTotalsGroupIterator* group)
{
    SpilledAccessGroup seen;
    if (!group)
        return seen;
    seen.keys = spilledAccessKeys(group->getPath());
    EXPECT_EQ(group->getRecordRange(seen.first, seen.count), Status::Ok);
    if (seen.keys.size() == 1) {
        CString name;
        EXPECT_EQ(group->getGroupName(name), Status::Ok);
        seen.name = name.ToUtf8();
    }
    return seen;
}

// Both tests of saved totals depend on a process-wide writer, so the fixture swaps it in for each
// test and puts the former one back afterwards.
class SpilledDataSourceTotallerTest : public spilledtest::SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        // The setter returns the writer it replaces. It has to be called before the install below,
        // or the value kept for TearDown would no longer be the one found at the start.
        m_previousWriter = SetDSTotallerSavedFormWriter(nullptr);
        InstallSpilledTotallerSavedForm();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: first the writer, then the report of the base
        // class.
        SetDSTotallerSavedFormWriter(m_previousWriter);
        SalesReportTest::TearDown();
    }
    // The caller gets a reference it must release once the totallers have been made from the info.
    // A failed creation is only recorded here, so callers test the result for null before they use
    // it.
    DSTotallerInfo* makeInfo()
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        return info;
    }
    // Runs one complete pass: each row becomes a fresh record, and finishPass closes the pass
    // after the last one. An ASSERT that fails here leaves only this function, which is why
    // callers check HasFatalFailure before going on.
    void feed(DSDataSourceTotaller& totaller, const std::vector<spilledtest::SalesRow>& rows)
    {
        for (const spilledtest::SalesRow& row : rows) {
            TestRecord record;
            record.set(m_region, textBytes(row.region));
            record.set(m_city, textBytes(row.city));
            record.set(m_shop, textBytes(row.shop));
            // The amount goes in scaled by 100, so a row amount of 12.5 is stored as 1250. Both
            // totallers are fed through here and therefore see the same numbers.
            record.set(m_amount, numberBytes(row.amount * 100.0));
            ASSERT_EQ(totaller.accumulateRecord(record), Status::Ok);
        }
        ASSERT_EQ(totaller.finishPass(nullptr), Status::Ok);
    }

    DSTotallerSavedFormWriter m_previousWriter = nullptr;
};

TEST_F(SpilledDataSourceTotallerTest, AnswersAndGroupStartsAsTheInMemoryTotallerSavedAndLoaded)
{
    // The large count gives groups of many records at several levels. The single record is the
    // smallest pass that has a group at all, with every group starting and ending at position 0.
    const uint32_t counts[] = {2500, 1};
    for (const uint32_t count : counts) {
        const std::string what = std::to_string(count) + " records";
        const std::vector<spilledtest::SalesRow> rows = spilledtest::salesRows(count, true);
        DSTotallerInfo* info = makeInfo();
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSDataSourceTotaller> inMemory;
        std::unique_ptr<DSDataSourceTotaller> spilling;
        ASSERT_EQ(DSDataSourceTotallerAdapter::create(info, true, inMemory), Status::Ok);
        ASSERT_EQ(DSSpilledDataSourceTotaller::create(info, nullptr, spilling), Status::Ok);
        // The test's own reference is dropped before any record is fed. The info is still used
        // further down through getTotallerInfo, so the totallers have to keep it alive themselves.
        info->release();
        feed(*inMemory, rows);
        feed(*spilling, rows);
        ASSERT_FALSE(HasFatalFailure());
        // The casts are unchecked. They hold because the two create calls above determine the
        // concrete classes.
        const DSTotaller& tree = *static_cast<DSDataSourceTotallerAdapter&>(*inMemory).getTotaller();
        auto& spilled = static_cast<DSSpilledDataSourceTotaller&>(*spilling);
        // Once finishPass has run, the state of the first pass is gone and the spilled totaller
        // answers in its place. Before that point the roles are the other way round.
        EXPECT_EQ(spilled.getFirstPass(), nullptr) << what;
        ASSERT_NE(spilled.getSpilledTotaller(), nullptr) << what;
        spilledtest::expectSameAnswers(tree, *spilled.getSpilledTotaller(), what + ", spilled", false);
        ASSERT_FALSE(HasFatalFailure());

        EXPECT_EQ(spilling->getGroupLevelCount(), inMemory->getGroupLevelCount()) << what;
        for (uint16_t level = 0; level < 4; ++level)
            EXPECT_EQ(spilling->getGroupStarts(level), inMemory->getGroupStarts(level)) << what << " " << level;
        // A sample is enough here: with 2500 records the step of 37 visits 68 positions, from 0 to
        // 2479. With one record only position 0 is asked.
        for (uint32_t position = 0; position < count; position += 37) {
            EXPECT_EQ(spilling->getGroupStartLevel(position), inMemory->getGroupStartLevel(position)) << what;
            for (uint16_t level = 1; level < 4; ++level)
                EXPECT_EQ(spilling->isGroupComplete(level, position), inMemory->isGroupComplete(level, position))
                    << what << " " << position << " " << level;
        }
        const DSGroupTreeStatistics statistics = spilling->getGroupTreeStatistics();
        // The tree's group count serves as the reference for the number of nodes. The flag checked
        // next tells a totaller built from records from one loaded from a saved form, for which it
        // is false further down.
        EXPECT_EQ(statistics.nodes, tree.getTotalGroupCount()) << what;
        EXPECT_TRUE(statistics.builtWhileReading) << what;

        // Both saved forms are the image of the same tree.
        CSMemFile fromTree;
        CSMemFile fromSpilled;
        uint32_t treeStart = 0, treeLength = 0, start = 0, length = 0;
        ASSERT_EQ(inMemory->storeSaved(fromTree, treeStart, treeLength), Status::Ok) << what;
        // Three bytes are put in front so that the saved form can't begin at 0. storeSaved must
        // append at the current position and report 3 as the start, and the load below has to
        // honour that offset.
        const uint8_t before[3] = {7, 7, 7};
        ASSERT_EQ(fromSpilled.write(before, 3), Status::Ok);
        ASSERT_EQ(spilling->storeSaved(fromSpilled, start, length), Status::Ok) << what;
        EXPECT_EQ(start, 3u) << what;
        // This has to stop the test on a mismatch, because the comparison below reads treeLength
        // bytes from the second buffer as well.
        ASSERT_EQ(length, treeLength) << what;
        EXPECT_TRUE(std::equal(fromTree.data() + treeStart, fromTree.data() + treeStart + treeLength,
            fromSpilled.data() + start))
            << what;

        std::unique_ptr<DSDataSourceTotaller> loaded;
        ASSERT_EQ(DSSpilledDataSourceTotaller::load(tree.getTotallerInfo(), nullptr, fromSpilled, start, length, false,
                      loaded),
            Status::Ok)
            << what;
        auto& loadedSpilled = static_cast<DSSpilledDataSourceTotaller&>(*loaded);
        spilledtest::expectSameAnswers(tree, *loadedSpilled.getSpilledTotaller(), what + ", loaded", false);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(loaded->getGroupTreeStatistics().builtWhileReading) << what;
        // A loaded totaller takes no records.
        TestRecord record;
        // The record is empty, but its content doesn't matter: any status other than Ok passes.
        // The error left behind is cleared so that it doesn't carry over into the next step.
        EXPECT_NE(loaded->accumulateRecord(record), Status::Ok) << what;
        (void)ClearCurrentError();

        // Damaged, the saved form loads nothing.
        std::unique_ptr<DSDataSourceTotaller> refused;
        // Only the length passed in is halved while the stream still holds everything, so the
        // loader has to notice from the part it was given that the image is incomplete.
        EXPECT_NE(DSSpilledDataSourceTotaller::load(tree.getTotallerInfo(), nullptr, fromSpilled, start, length / 2,
                      false, refused),
            Status::Ok)
            << what;
        EXPECT_EQ(refused, nullptr) << what;
        (void)ClearCurrentError();
    }
}

// The tree and the spilled totals are walked side by side through the same access interface, once
// for totals built by a pass and once for totals loaded from their saved form. Whatever the tree
// answers is the expected value.
TEST_F(SpilledDataSourceTotallerTest, ADataSourceReachesTheSpilledGroupsAsThoseOfTheTree)
{
    const uint32_t count = 2500;
    const std::vector<spilledtest::SalesRow> rows = spilledtest::salesRows(count, true);
    DSTotallerInfo* info = makeInfo();
    ASSERT_NE(info, nullptr);
    std::unique_ptr<DSDataSourceTotaller> inMemory;
    std::unique_ptr<DSDataSourceTotaller> spilling;
    ASSERT_EQ(DSDataSourceTotallerAdapter::create(info, true, inMemory), Status::Ok);
    ASSERT_EQ(DSSpilledDataSourceTotaller::create(info, nullptr, spilling), Status::Ok);
    info->release();
    EXPECT_EQ(spilling->getTotalsAccess(), nullptr) << "no groups while the pass runs";
    feed(*inMemory, rows);
    feed(*spilling, rows);
    ASSERT_FALSE(HasFatalFailure());
    CSMemFile saved;
    uint32_t start = 0;
    uint32_t length = 0;
    ASSERT_EQ(spilling->storeSaved(saved, start, length), Status::Ok);
    std::unique_ptr<DSDataSourceTotaller> loaded;
    ASSERT_EQ(DSSpilledDataSourceTotaller::load(
                  static_cast<DSSpilledDataSourceTotaller&>(*spilling).getTotallerInfo(), nullptr, saved, start, length,
                  false, loaded),
        Status::Ok);

    DSTotalsAccess* tree = inMemory->getTotalsAccess();
    ASSERT_NE(tree, nullptr);
    // The entries borrow the totallers, which the unique pointers above keep alive until the test
    // ends.
    const struct {
        const char* what;
        DSDataSourceTotaller* totaller;
    } cases[] = {{"spilled while reading", spilling.get()}, {"loaded", loaded.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DSTotalsAccess* spilled = c.totaller->getTotalsAccess();
        ASSERT_NE(spilled, nullptr);
        for (uint16_t level = 0; level < 4; ++level) {
            EXPECT_EQ(spilled->getRecordCounter(level), tree->getRecordCounter(level)) << level;
            EXPECT_EQ(spilled->getLevelSize(level), tree->getLevelSize(level)) << level;
        }
        // The step of 53 gives 48 positions, from 0 to 2491, and each is asked at all three group
        // levels.
        for (uint32_t position = 0; position < count; position += 53) {
            for (uint16_t level = 1; level < 4; ++level) {
                SCOPED_TRACE("position " + std::to_string(position) + " level " + std::to_string(level));
                GroupPath wanted;
                GroupPath path;
                // Each side works out its own path and is later asked only with that one.
                // Comparing the keys first makes sure that both then speak of the same group.
                ASSERT_EQ(tree->getGroupPathOfPosition(level, position, wanted), Status::Ok);
                ASSERT_EQ(spilled->getGroupPathOfPosition(level, position, path), Status::Ok);
                ASSERT_EQ(spilledAccessKeys(path), spilledAccessKeys(wanted));
                // With exactly as many entries as the level, getEntry(level) below is the group's
                // own place among its siblings.
                ASSERT_EQ(path.getCount(), level);

                std::unique_ptr<DSTotalsGroupIterator> own;
                std::unique_ptr<DSTotalsGroupIterator> group;
                ASSERT_EQ(tree->getGroupIterator(wanted, own), Status::Ok);
                ASSERT_EQ(spilled->getGroupIterator(path, group), Status::Ok);
                const SpilledAccessGroup seen = spilledAccessGroup(group.get());
                EXPECT_EQ(seen, spilledAccessGroup(own.get()));
                // Together with the next check this says that the position lies in the group's
                // half-open range. A group with first record 100 and count 20 covers positions 100
                // to 119.
                EXPECT_LE(seen.first, position);
                EXPECT_GT(seen.first + seen.count, position);

                // The summary information names the group: asked where the
                // image stores the names.
                if (level == 1) {
                    DSGroupSummaryInfo summary;
                    DSGroupSummaryInfo ownSummary;
                    ASSERT_EQ(spilled->getGroupSummaryInfo(path, summary), Status::Ok);
                    ASSERT_EQ(tree->getGroupSummaryInfo(wanted, ownSummary), Status::Ok);
                    EXPECT_EQ(summary.name.ToUtf8(), ownSummary.name.ToUtf8());
                    EXPECT_EQ(summary.firstRecord, ownSummary.firstRecord);
                    EXPECT_EQ(summary.recordCount, ownSummary.recordCount);
                    EXPECT_EQ(summary.childCount, ownSummary.childCount);
                }

                // Sideways among its parent's groups: the first, the next
                // and none past the last.
                GroupPath parent = path;
                // Cutting off the last entry leaves the parent's path. At level 1 nothing remains,
                // and the empty path stands for the root above all groups.
                parent.setCount(static_cast<uint16_t>(level - 1));
                DSGroupSummaryInfo above;
                ASSERT_EQ(tree->getGroupSummaryInfo(parent, above), Status::Ok);
                // Indexes count from 0. With 4 siblings and the group at 1 the loop asks for 0, 2
                // and 4. With the group at 3, the last one, it asks for 0, 4 and 4, so the next
                // group is already past the end.
                for (const uint32_t index : {0u, path.getEntry(level) + 1, above.childCount}) {
                    std::unique_ptr<DSTotalsGroupIterator> beside;
                    std::unique_ptr<DSTotalsGroupIterator> ownBeside;
                    // An index past the last sibling is no error: the call returns Ok and leaves
                    // the iterator null.
                    ASSERT_EQ(group->getGroupAt(index, beside), Status::Ok) << index;
                    ASSERT_EQ(own->getGroupAt(index, ownBeside), Status::Ok) << index;
                    // The null check has to be made separately, since two missing groups compare
                    // equal on the next line.
                    EXPECT_EQ(beside == nullptr, index >= above.childCount) << index;
                    EXPECT_EQ(spilledAccessGroup(beside.get()), spilledAccessGroup(ownBeside.get())) << index;
                }
                std::unique_ptr<DSTotalsGroupIterator> first;
                std::unique_ptr<DSTotalsGroupIterator> ownFirst;
                // Without an index the iterator stands on a group of that level below the parent,
                // and both sides must choose the same one.
                ASSERT_EQ(spilled->createGroupIterator(level, parent, first), Status::Ok);
                ASSERT_EQ(tree->createGroupIterator(level, parent, ownFirst), Status::Ok);
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(spilledAccessGroup(first.get()), spilledAccessGroup(ownFirst.get()));
            }
        }
        // Past the records and past the levels no group is had.
        GroupPath none;
        // Valid positions end at count - 1, here 2499, and the report has three group levels, so
        // level 4 is one too deep.
        EXPECT_NE(spilled->getGroupPathOfPosition(1, count, none), Status::Ok);
        EXPECT_NE(spilled->getGroupPathOfPosition(4, 0, none), Status::Ok);
        std::unique_ptr<DSTotalsGroupIterator> below;
        EXPECT_NE(spilled->createGroupIterator(0, none, below), Status::Ok) << "a level not below the path";
        (void)ClearCurrentError();
    }
}

TEST_F(SpilledDataSourceTotallerTest, AnOlderImplodedImageLoadsIntoTheSameTotals)
{
    // The library is unloaded before the search folder is set, so that it is looked up again in
    // that folder. Both are process-wide, and the end of the test resets them.
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    auto tree = totalRows(spilledtest::salesRows(900, true), true);
    ASSERT_NE(tree, nullptr);
    std::unique_ptr<DSSpilledTotaller> spilled;
    // The imploded input is made from a current image: the tree is spilled, its image is read back
    // as plain bytes, and those are compressed.
    ASSERT_EQ(DSSpilledTotaller::spill(*tree, spilled), Status::Ok);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(spilled->readImage(bytes), Status::Ok);
    CSMemFile image;
    ASSERT_EQ(image.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // Writing left the position at the end of the file, so without this the compressor would find
    // nothing to read.
    ASSERT_EQ(image.seekToBegin(), Status::Ok);
    CSMemFile imploded;
    CSCompressor compressor(&image, &imploded, nullptr, 0);
    ASSERT_TRUE(compressor.compress(nullptr, nullptr));

    struct Case {
        const char* name;
        bool cut;
        bool loads;
    };
    const Case cases[] = {{"whole", false, true}, {"cut short", true, false}};
    for (const Case& c : cases) {
        CSMemFile stream;
        // Here the stream itself is cut, and the length passed to load matches what it holds. The
        // failure therefore comes from incomplete compressed data and not from a length reaching
        // past the stream.
        const uint32_t length = c.cut ? imploded.getLength() / 2 : imploded.getLength();
        ASSERT_EQ(stream.write(imploded.data(), length), Status::Ok);
        std::unique_ptr<DSDataSourceTotaller> loaded;
        (void)ClearCurrentError();
        // The true argument marks the bytes as imploded; the loads of a current image in the tests
        // above pass false.
        const uint32_t status =
            DSSpilledDataSourceTotaller::load(tree->getTotallerInfo(), nullptr, stream, 0, length, true, loaded);
        // Comparing the two truth values lets one check serve both cases: the whole image must
        // load and the cut one must not.
        ASSERT_EQ(status == Status::Ok, c.loads) << c.name;
        if (!c.loads) {
            EXPECT_EQ(loaded, nullptr) << c.name;
            continue;
        }
        auto& converted = static_cast<DSSpilledDataSourceTotaller&>(*loaded);
        spilledtest::expectSameAnswers(*tree, *converted.getSpilledTotaller(), c.name, false);
        ASSERT_FALSE(HasFatalFailure());
        // Converted, it is saved in the current form.
        CSMemFile saved;
        uint32_t start = 0, savedLength = 0;
        ASSERT_EQ(loaded->storeSaved(saved, start, savedLength), Status::Ok);
        std::unique_ptr<DSSpilledTotaller> again;
        // Loading goes straight to the spilled totaller, with no flag for an imploded image, so it
        // succeeds only if storeSaved wrote the plain form.
        ASSERT_EQ(DSSpilledTotaller::load(saved, start, savedLength, tree->getTotallerInfo(), DSSpilledImageCipher{},
                      64u << 20, again),
            Status::Ok);
        spilledtest::expectSameAnswers(*tree, *again, std::string(c.name) + ", saved again", false);
    }
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString());
}

TEST(SpillingSettingTest, TheProductSettingForcesSpillingOnOrOff)
{
    // Made before the first read and kept until the test ends, so it spans every read and write of
    // the key below.
    ScratchRegistry registry;
    EXPECT_EQ(GetSpillingSetting(), DSTotaller::Spilling::whenAllowed) << "without the value";
    struct Case {
        DWORD type;
        DWORD stored;
        DSTotaller::Spilling expected;
    };
    // Only a DWORD of 1 or 2 forces anything; 0 and the unknown 7 fall back to the default. The
    // last case stores the same four bytes as the first under another type, so the type must be
    // checked and not just the bytes.
    const Case cases[] = {
        {REG_DWORD, 1, DSTotaller::Spilling::always},
        {REG_DWORD, 2, DSTotaller::Spilling::never},
        {REG_DWORD, 0, DSTotaller::Spilling::whenAllowed},
        {REG_DWORD, 7, DSTotaller::Spilling::whenAllowed},
        {REG_BINARY, 1, DSTotaller::Spilling::whenAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        HKEY key = nullptr;
        // An existing key is opened, not refused, so from the second case on the loop reuses the
        // key and overwrites the value of the case before.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, u"SpillTotals", 0, c.type, reinterpret_cast<const BYTE*>(&c.stored),
                      sizeof c.stored),
            ERROR_SUCCESS);
        RegCloseKey(key);
        // The setting has to be read anew on each call. If the answer from before the loop were
        // kept, the first case would still get whenAllowed.
        EXPECT_EQ(GetSpillingSetting(), c.expected);
    }
}

} // namespace

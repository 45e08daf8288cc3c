// Group paths relative to a drill-down's base, the forwarders of the totals
// with their path conversions and counters, and the export of totals into a
// file descriptor or a block of memory with its failures.
#include "data/totals/DSTotalsAccess.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The count is set before the entries, and levels are numbered from 1: keyPath({6, 4, 9}) puts 6
// at level 1 and 9 at level 3. An empty list gives a path of count 0.
GroupPath keyPath(std::initializer_list<uint32_t> keys)
{
    GroupPath path;
    path.setCount(static_cast<uint16_t>(keys.size()));
    uint16_t level = 1;
    for (const uint32_t key : keys)
        path.setEntry(level++, key);
    return path;
}

// The reverse of keyPath. A vector is compared and printed key by key when an expectation fails.
std::vector<uint32_t> keysOf(const GroupPath& path)
{
    std::vector<uint32_t> keys;
    for (uint16_t level = 1; level <= path.getCount(); ++level)
        keys.push_back(path.getEntry(level));
    return keys;
}

// Answers 0 both when no error is set and when the error has no cause, so a test that expects a
// cause of 0 accepts either.
uint32_t causeOfCurrentError()
{
    const CSErrorInfoRef chain = GetCurrentError();
    return chain && chain->getCause() ? chain->getCause()->getCode() : 0;
}

// On the levels the base has, the base's key is subtracted; deeper levels pass unchanged. With
// base {5, 2, 7} the path {6, 4, 9} becomes {6 - 5, 4 - 2, 9 - 7} = {1, 2, 2}; with base {5} only
// the first key changes, giving {1, 4, 9}. A path shorter than the base uses just its own levels,
// so {6} becomes {1}.
TEST(GroupPathBaseTest, TheBasePathIsTakenOffAndPutBack)
{
    struct Case {
        std::initializer_list<uint32_t> base;
        std::initializer_list<uint32_t> caller;
        std::vector<uint32_t> totaller;
    };
    const Case cases[] = {
        {{5, 2, 7}, {6, 4, 9}, {1, 2, 2}},
        {{5}, {6, 4, 9}, {1, 4, 9}},
        {{}, {6, 4}, {6, 4}},
        {{5, 2, 7}, {6}, {1}},
        {{5, 2}, {5, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        const GroupPath base = keyPath(c.base);
        const GroupPath relative = keyPath(c.caller).relativeTo(base);
        EXPECT_EQ(keysOf(relative), c.totaller);
        // Adding the same base must restore the caller's path, also when that path is shorter than
        // the base or equal to it.
        EXPECT_TRUE(relative.absoluteFrom(base) == keyPath(c.caller));
    }
}

TEST(GroupPathBaseTest, TreeAndKeyPathsMatchLevelForLevel)
{
    GroupPath deep;
    // A count above the limit is cut down to MaxCount and is not an error.
    deep.setCount(30);
    ASSERT_EQ(deep.getCount(), GroupPath::MaxCount);
    for (uint16_t level = 1; level <= 25; ++level)
        deep.setEntry(level, 100u + level);
    const DSGroupPath tree = ToTreePath(deep);
    EXPECT_EQ(tree.depth, 25);
    // Key paths count levels from 1 and tree indices from 0, so level 1 lands in indices[0] with
    // 101 and level 25 in indices[24] with 125.
    EXPECT_EQ(tree.indices[0], 101u);
    EXPECT_EQ(tree.indices[24], 125u);
    EXPECT_TRUE(ToKeyPath(tree) == deep);
    EXPECT_EQ(ToTreePath(GroupPath()).depth, 0);
}

// A totaller whose counters, iterators and written totals the test sets.
class ScriptedTotaller : public DSTotalsAccess {
public:
    class Iterator : public DSTotalsGroupIterator {
    public:
        explicit Iterator(ScriptedTotaller& owner) : m_owner(owner) {}
        // Both out values are set before the status is looked at, so a failing call still leaves
        // numbers in them. That makes it visible whether the forwarder clears its own out values.
        uint32_t getRecordRange(uint32_t& first, uint32_t& count) override
        {
            first = m_owner.rangeFirst;
            count = m_owner.rangeCount;
            return m_owner.rangeStatus ? ReportError(m_owner.rangeStatus) : 0;
        }

    private:
        ScriptedTotaller& m_owner;
    };

    // There is no range check here, so a level past the last counter has to be stopped before this
    // call.
    uint32_t getRecordCounter(uint16_t level) const override { return counters[level]; }
    // The size differs from level to level, which lets the weighted total tell the levels apart:
    // level 0 weighs 1 and level 25 weighs 26.
    uint32_t getLevelSize(uint16_t level) const override { return level + 1u; }
    // The iterator is made before the scripted failure is returned, so a failing call still hands
    // one over and the forwarder has to drop it. getGroupIterator fails before it makes one.
    uint32_t createGroupIterator(uint16_t level, const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        askedLevel = level;
        asked = path;
        iterator = std::make_unique<Iterator>(*this);
        // The iterator stands on the first group below the path.
        GroupPath first = path;
        // One level is added below the asked path, with key 0: {1, 2, 2} becomes {1, 2, 2, 0}.
        first.setCount(static_cast<uint16_t>(path.getCount() + 1));
        first.setEntry(first.getCount(), 0);
        iterator->setPath(first);
        return iteratorStatus ? ReportError(iteratorStatus) : 0;
    }
    uint32_t getGroupIterator(const GroupPath& path, std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        asked = path;
        if (iteratorStatus)
            return ReportError(iteratorStatus);
        iterator = std::make_unique<Iterator>(*this);
        iterator->setPath(path);
        return 0;
    }
    // The position comes back as the second key whatever the level, so position 8 gives {1, 8} in
    // the totaller's own keys.
    uint32_t getGroupPathOfPosition(uint16_t, uint32_t position, GroupPath& path) override
    {
        path = keyPath({1, position});
        return 0;
    }
    // A scripted failure is returned before any record is begun. Otherwise each record carries one
    // dword with its own index in it, so a lost or swapped record changes the bytes. The path is
    // only noted and has no effect on what is written.
    uint32_t writeTotals(const GroupPath* path, CSRecordArchive& archive) override
    {
        wrotePath = path != nullptr;
        if (path)
            asked = *path;
        if (writeStatus)
            return ReportError(writeStatus);
        for (uint32_t i = 0; i < records; ++i) {
            if (const uint32_t status = archive.beginRecord(90, 0x0701, 4))
                return status;
            if (const uint32_t status = archive.writeDword(0xC0DE0000u + i))
                return status;
            if (const uint32_t status = archive.endRecord())
                return status;
        }
        return 0;
    }

    std::array<uint32_t, CounterCount> counters{};
    uint16_t askedLevel = 0;
    GroupPath asked;
    bool wrotePath = false;
    uint32_t records = 3;
    uint32_t writeStatus = 0;
    // Read by both methods that hand out iterators. As with the other two status fields, 0 means
    // success.
    uint32_t iteratorStatus = 0;
    uint32_t rangeFirst = 0;
    uint32_t rangeCount = 0;
    uint32_t rangeStatus = 0;
};

class ScriptedForwarder : public DSTotalsForwarder {
public:
    // Null stands for totals that cannot be had. Otherwise the pointer is to a member, so it lives
    // as long as this forwarder.
    DSTotalsAccess* getTotaller() override
    {
        ++loads;
        return hasTotaller ? &totaller : nullptr;
    }
    // Null means that there is no base to convert by, and paths then reach the totaller as the
    // caller gave them.
    const GroupPath* getBaseGroupPath() const override { return hasBase ? &base : nullptr; }

    ScriptedTotaller totaller;
    bool hasTotaller = true;
    bool hasBase = true;
    GroupPath base = keyPath({5, 2, 7});
    int loads = 0;
};

class TotalsForwarderTest : public ::testing::Test {
protected:
    // The current error is kept outside the fixture, so one left by an earlier test could
    // otherwise be read as this test's.
    void SetUp() override { ClearCurrentError(); }
    // The allocator hook outlives a test as well; a failing one installed by a test must not stay
    // for the next.
    void TearDown() override { SetDSExportBlockAllocator(nullptr); }

    // What the scripted totaller writes, through an archive of its own.
    std::vector<uint8_t> expectedExport(uint32_t records)
    {
        ScriptedTotaller totaller;
        totaller.records = records;
        auto* file = new CSMemFile(1024);
        // The version has to be the forwarder's own ExportVersion for these bytes to match an
        // export.
        CSRecordArchive archive(file, DSTotalsForwarder::ExportVersion, 0);
        EXPECT_EQ(totaller.writeTotals(nullptr, archive), Status::Ok);
        EXPECT_EQ(archive.flush(), Status::Ok);
        // The bytes are copied out after the flush and while the archive is still in scope.
        return std::vector<uint8_t>(file->data(), file->data() + file->getLength());
    }

    // Declared before the forwarder, so it is constructed first and destroyed last.
    TestModule m_module;
    ScriptedForwarder m_forwarder;
};

TEST_F(TotalsForwarderTest, CountsAddUpTheLevels)
{
    m_forwarder.totaller.counters[0] = 1;
    m_forwarder.totaller.counters[1] = 4;
    m_forwarder.totaller.counters[25] = 10;
    // 1 + 4 + 10 = 15, with the lowest and the highest level both counted.
    EXPECT_EQ(m_forwarder.getTotalRecordCount(), 15u);
    EXPECT_EQ(m_forwarder.getRecordCount(1), 4u);
    EXPECT_EQ(m_forwarder.getRecordCount(25), 10u);
    // Level 26 lies past the highest level filled above and is answered with 0.
    EXPECT_EQ(m_forwarder.getRecordCount(26), 0u);
    uint32_t records = 0;
    uint32_t weighted = 0;
    m_forwarder.getCountTotals(records, weighted);
    EXPECT_EQ(records, 15u);
    // Each count is multiplied by its level's size: 1 * 1 + 4 * 2 + 10 * 26 = 269.
    EXPECT_EQ(weighted, 1u * 1 + 4u * 2 + 10u * 26);

    m_forwarder.hasTotaller = false;
    // The two variables still hold 15 and 269, so zeros afterwards show that they are written even
    // without a totaller.
    m_forwarder.getCountTotals(records, weighted);
    EXPECT_EQ(records, 0u);
    EXPECT_EQ(weighted, 0u);
    EXPECT_EQ(m_forwarder.getTotalRecordCount(), 0u);
    EXPECT_EQ(m_forwarder.ensureTotaller(), 0u);
}

TEST_F(TotalsForwarderTest, IteratorsSeeTheTotallersPathsAndGiveTheCallersBack)
{
    std::unique_ptr<DSTotalsGroupIterator> iterator;
    ASSERT_EQ(m_forwarder.createGroupIterator(4, keyPath({6, 4, 9}), iterator), Status::Ok);
    EXPECT_EQ(keysOf(m_forwarder.totaller.asked), (std::vector<uint32_t>{1, 2, 2}));
    EXPECT_EQ(m_forwarder.totaller.askedLevel, 4);
    ASSERT_NE(iterator, nullptr);
    // The iterator stands on {1, 2, 2, 0}. Adding the base {5, 2, 7} gives {6, 4, 9}, and the
    // fourth level has no base key, so its 0 stays.
    EXPECT_EQ(keysOf(iterator->getPath()), (std::vector<uint32_t>{6, 4, 9, 0})) << "converted back";

    ASSERT_EQ(m_forwarder.getGroupIterator(keyPath({6, 4}), iterator), Status::Ok);
    EXPECT_EQ(keysOf(m_forwarder.totaller.asked), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(keysOf(iterator->getPath()), (std::vector<uint32_t>{6, 4}));

    GroupPath found;
    ASSERT_EQ(m_forwarder.getGroupPathOfPosition(2, 8, found), Status::Ok);
    // The totaller's {1, 8} plus the first two base keys is {1 + 5, 8 + 2} = {6, 10}.
    EXPECT_EQ(keysOf(found), (std::vector<uint32_t>{6, 10}));

    m_forwarder.hasBase = false;
    ASSERT_EQ(m_forwarder.getGroupIterator(keyPath({6, 4}), iterator), Status::Ok);
    EXPECT_EQ(keysOf(m_forwarder.totaller.asked), (std::vector<uint32_t>{6, 4}));

    m_forwarder.hasTotaller = false;
    // The variable still holds the previous iterator. A missing totaller counts as success here,
    // but the old iterator must be replaced by null.
    ASSERT_EQ(m_forwarder.createGroupIterator(1, keyPath({}), iterator), Status::Ok);
    EXPECT_EQ(iterator, nullptr);
}

TEST_F(TotalsForwarderTest, AFailedIteratorLeavesNone)
{
    m_forwarder.totaller.iteratorStatus = Status::NotSupported;
    std::unique_ptr<DSTotalsGroupIterator> iterator;
    // The totaller's status comes through as it is, not wrapped in another code as
    // getGroupRecordRange does.
    EXPECT_EQ(m_forwarder.createGroupIterator(1, keyPath({6}), iterator), Status::NotSupported);
    EXPECT_EQ(iterator, nullptr);
}

TEST_F(TotalsForwarderTest, TheRecordRangeOfAGroupFailsAs31641)
{
    m_forwarder.totaller.rangeFirst = 40;
    m_forwarder.totaller.rangeCount = 7;
    uint32_t first = 0;
    uint32_t count = 0;
    ASSERT_EQ(m_forwarder.getGroupRecordRange(keyPath({6}), first, count), Status::Ok);
    EXPECT_EQ(first, 40u);
    EXPECT_EQ(count, 7u);

    m_forwarder.totaller.rangeStatus = Status::EndOfFile;
    // The iterator's own status becomes the cause below a GroupAccessFailed error.
    EXPECT_EQ(m_forwarder.getGroupRecordRange(keyPath({6}), first, count), DSTotalsForwarder::GroupAccessFailed);
    EXPECT_EQ(causeOfCurrentError(), Status::EndOfFile);
    // The scripted iterator writes 40 even when it fails, so 0 here can only come from the
    // forwarder's clearing.
    EXPECT_EQ(first, 0u);

    m_forwarder.hasTotaller = false;
    // Without a totaller there is no range to give, so this fails where createGroupIterator
    // succeeds with a null iterator.
    EXPECT_EQ(m_forwarder.getGroupRecordRange(keyPath({6}), first, count), DSTotalsForwarder::GroupAccessFailed);
}

TEST_F(TotalsForwarderTest, ExportFailuresLeaveBothOutValuesEmpty)
{
    struct Case {
        const char* name;
        bool hasTotaller;
        uint32_t target;
        int descriptor;
        uint32_t writeStatus;
        uint32_t code;
        // 0 means that the error stands alone, without a cause below it.
        uint32_t cause;
    };
    const Case cases[] = {
        {"no totaller", false, DSTotalsForwarder::TargetMemory, 0, 0, 31636, 0},
        {"descriptor -1", true, DSTotalsForwarder::TargetFile, -1, 0, 31636, Status::InvalidFileHandle},
        {"another target", true, 2, 0, 0, 31636, Status::MemoryFull},
        {"totaller fails", true, DSTotalsForwarder::TargetMemory, 0, Status::DiskFull, 31636, Status::DiskFull},
    };
    for (const Case& c : cases) {
        // Each row starts without an error, so a cause cannot carry over from the row before.
        ClearCurrentError();
        m_forwarder.hasTotaller = c.hasTotaller;
        m_forwarder.totaller.writeStatus = c.writeStatus;
        // A pointer that is not null and is not dereferenced, with a size that is not 0, shows
        // that a failure clears both.
        void* memory = reinterpret_cast<void*>(1);
        size_t size = 99;
        EXPECT_EQ(m_forwarder.exportTotals(nullptr, c.target, c.descriptor, memory, size), c.code) << c.name;
        EXPECT_EQ(causeOfCurrentError(), c.cause) << c.name;
        EXPECT_EQ(memory, nullptr) << c.name;
        EXPECT_EQ(size, 0u) << c.name;
    }
}

TEST_F(TotalsForwarderTest, MemoryExportGivesTheArchivesBytesInABlock)
{
    void* memory = nullptr;
    size_t size = 0;
    const GroupPath path = keyPath({6, 4, 9});
    ASSERT_EQ(m_forwarder.exportTotals(&path, DSTotalsForwarder::TargetMemory, 0, memory, size), Status::Ok);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(m_forwarder.totaller.wrotePath);
    EXPECT_EQ(keysOf(m_forwarder.totaller.asked), (std::vector<uint32_t>{1, 2, 2}));
    const std::vector<uint8_t> expected = expectedExport(3);
    // The sizes must agree before the memory comparison, which would otherwise read past the
    // shorter block.
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::memcmp(memory, expected.data(), size), 0);
    // The block belongs to the caller after a successful export and is given back together with
    // its size.
    FreeExportedTotals(memory, size);

    // Past one growth of the memory file.
    m_forwarder.totaller.records = 200;
    ASSERT_EQ(m_forwarder.exportTotals(nullptr, DSTotalsForwarder::TargetMemory, 0, memory, size), Status::Ok);
    EXPECT_FALSE(m_forwarder.totaller.wrotePath);
    const std::vector<uint8_t> many = expectedExport(200);
    ASSERT_EQ(size, many.size());
    // Guards the test itself: if 200 records fitted into one growth step, the growing would go
    // untested.
    EXPECT_GT(size, DSTotalsForwarder::MemoryGrowBytes);
    EXPECT_EQ(std::memcmp(memory, many.data(), size), 0);
    FreeExportedTotals(memory, size);
}

TEST_F(TotalsForwarderTest, MemoryExportWithoutItsBlockIsMemoryFull)
{
    SetDSExportBlockAllocator([](size_t) -> void* { return nullptr; });
    void* memory = nullptr;
    size_t size = 5;
    // A failed block allocation is returned as MemoryFull itself, whereas a failure of the
    // totaller is wrapped in 31636.
    EXPECT_EQ(m_forwarder.exportTotals(nullptr, DSTotalsForwarder::TargetMemory, 0, memory, size), Status::MemoryFull);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(TotalsForwarderTest, FileExportWritesThroughTheDescriptorAndLeavesItOpen)
{
    // mkstemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/lumora-totals-XXXXXX";
    const int descriptor = ::mkstemp(name);
    ASSERT_GE(descriptor, 0);
    ::unlink(name);
    // A file export has no block to hand out, so these starting values must be replaced by null
    // and 0.
    void* memory = reinterpret_cast<void*>(1);
    size_t size = 3;
    ASSERT_EQ(m_forwarder.exportTotals(nullptr, DSTotalsForwarder::TargetFile, descriptor, memory, size), Status::Ok);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(size, 0u);
    const std::vector<uint8_t> expected = expectedExport(3);
    // The 16 spare bytes let the read return more than expected if the export wrote too much.
    std::vector<uint8_t> written(expected.size() + 16);
    // The export moved the descriptor's offset past its data, so reading starts only after a
    // rewind. A closed descriptor would fail here.
    ASSERT_EQ(::lseek(descriptor, 0, SEEK_SET), 0);
    const ssize_t got = ::read(descriptor, written.data(), written.size());
    ASSERT_EQ(got, static_cast<ssize_t>(expected.size())) << "the descriptor stays open for the caller";
    written.resize(static_cast<size_t>(got));
    EXPECT_EQ(written, expected);
    ::close(descriptor);
}

TEST_F(TotalsForwarderTest, AClosedDescriptorFailsWithTheWrite)
{
    // A closed pipe end is a descriptor number that looks valid, unlike the -1 in the table of
    // failures, so the error shows up only when it is used.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    void* memory = nullptr;
    size_t size = 0;
    EXPECT_EQ(m_forwarder.exportTotals(nullptr, DSTotalsForwarder::TargetFile, pipeEnds[1], memory, size),
        DSTotalsForwarder::ExportTotalsFailed);
    EXPECT_EQ(GetCurrentError().getCode(), DSTotalsForwarder::ExportTotalsFailed);
    EXPECT_EQ(causeOfCurrentError(), Status::InvalidFileHandle);
}

} // namespace

// The totaller stream of a group tree: what the writer takes of the tree
// (root, first child, levels, per-level limits), the reader giving back
// what was written, and a table of damaged streams each refused with its
// status, never read past their end.
#include "data/totals/DSTotallerStream.h"

#include "data/totals/DSTotalsAccess.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace totaller_stream_test {

// A tree whose groups at depth d have the child counts `fanOut[d]`; a
// group's name is "G" and its tree path ("G", "G1", "G1.0"), its record
// count its depth times ten plus its last index.
class FannedTotals final : public DSTotalsAccess, public DSTotalsForwarder {
public:
    // An entry gives the child count of every group at that depth, so {3, 2} is a root with three
    // groups of two leaves each. Below the last entry there are no children.
    explicit FannedTotals(std::vector<uint32_t> fanOut) : m_fanOut(std::move(fanOut)) {}

    uint32_t getRecordCounter(uint16_t) const override { return 0; }
    uint32_t getLevelSize(uint16_t) const override { return 0; }
    // Iterators, positions and totals are refused. The tree can be learned from
    // getGroupSummaryInfo alone, one path at a time.
    uint32_t createGroupIterator(uint16_t, const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t getGroupIterator(const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t getGroupPathOfPosition(uint16_t, uint32_t, GroupPath&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t writeTotals(const GroupPath*, CSRecordArchive&) override { return ReportError(Status::NotSupported); }
    // Walks the path from the top and fails at the first number that names no child. With {3, 2},
    // the path 1, 0 passes as 1 < 3 and 0 < 2; it yields "G1.0", 2 * 10 + 0 = 20 records and no
    // children.
    uint32_t getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info) override
    {
        // Counted before the path is checked, so refused questions count as well.
        ++asked;
        info = DSGroupSummaryInfo();
        std::string name = "G";
        for (uint16_t level = 1; level <= path.getCount(); ++level) {
            // Levels run from 1 while the list starts at 0. Past its end the count is 0, which
            // makes every deeper path fail.
            const uint32_t children = level - 1u < m_fanOut.size() ? m_fanOut[level - 1u] : 0;
            if (path.getEntry(level) >= children)
                return ReportError(Status::NotSupported);
            name += (level > 1 ? "." : "") + std::to_string(path.getEntry(level));
        }
        info.name = CString::FromUtf8(name);
        info.recordCount = path.getCount() * 10u + (path.getCount() ? path.getEntry(path.getCount()) : 0);
        info.firstRecord = 7;
        info.childCount = path.getCount() < m_fanOut.size() ? m_fanOut[path.getCount()] : 0;
        return Status::Ok;
    }

    DSTotalsAccess* getTotaller() override { return this; }
    const GroupPath* getBaseGroupPath() const override { return nullptr; }

    int asked = 0;

private:
    std::vector<uint32_t> m_fanOut;
};

// Numbers are given from the top down and count from 0: {1, 0} is the first child of the second
// group.
DSGroupPath pathOf(std::initializer_list<uint32_t> numbers)
{
    DSGroupPath path;
    for (const uint32_t number : numbers)
        (void)path.push(number);
    return path;
}

// Turns each node into its name with one leading space per level, so comparing two lists checks
// order and nesting at once. The depth used counts from the stream's own root: "G2" has no space
// when it is the root.
std::vector<std::string> namesOf(const DSTotallerStreamContent& content)
{
    std::vector<std::string> names;
    for (const DSTotallerStreamNode& node : content.nodes)
        names.push_back(std::string(node.depth, ' ') + node.name.ToUtf8());
    return names;
}

// Expects success; after a failed write the caller gets an empty vector.
std::vector<uint8_t> written(FannedTotals& totals, const DSGroupPath& root, uint32_t first, uint16_t levels,
    const DSTotallerStream::NodeLimits& limits = {})
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteTotallerStream(totals, root, first, levels, limits, bytes), Status::Ok);
    return bytes;
}

class TotallerStreamTest : public ::testing::Test {
protected:
    TestModule module;
};

TEST_F(TotallerStreamTest, TheReaderGivesBackTheTreeTheWriterTookByRootFirstChildLevelsAndLimits)
{
    struct Case {
        const char* what;
        DSGroupPath root;
        uint32_t first;
        uint16_t levels;
        DSTotallerStream::NodeLimits limits;
        std::vector<std::string> names;
    };
    // A limit of 0 means none, so the third level and below stay open here. The first entry
    // governs the children of the stream's root: two of the three are taken, then one child of
    // each.
    DSTotallerStream::NodeLimits twoThenOne{};
    twoThenOne[0] = 2;
    twoThenOne[1] = 1;
    // The first child index applies to the root's children. An index past the last one is no
    // error: the root is written alone and the index is still stored. Asking for more levels than
    // the tree has simply ends at the leaves.
    const Case cases[] = {
        {"the root alone", DSGroupPath(), 0, 0, {}, {"G"}},
        {"one level", DSGroupPath(), 0, 1, {}, {"G", " G0", " G1", " G2"}},
        {"two levels", DSGroupPath(), 0, 2, {},
            {"G", " G0", "  G0.0", "  G0.1", " G1", "  G1.0", "  G1.1", " G2", "  G2.0", "  G2.1"}},
        {"from the second child", DSGroupPath(), 1, 1, {}, {"G", " G1", " G2"}},
        {"past the last child", DSGroupPath(), 3, 2, {}, {"G"}},
        {"limits per level", DSGroupPath(), 0, 3, twoThenOne, {"G", " G0", "  G0.0", " G1", "  G1.0"}},
        {"below a group", pathOf({2}), 1, 5, {}, {"G2", " G2.1"}},
        {"a leaf", pathOf({1, 0}), 0, 5, {}, {"G1.0"}},
    };
    for (const Case& c : cases) {
        FannedTotals totals({3, 2});
        const std::vector<uint8_t> bytes = written(totals, c.root, c.first, c.levels, c.limits);
        DSTotallerStreamContent content;
        ASSERT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), Status::Ok) << c.what;
        EXPECT_EQ(namesOf(content), c.names) << c.what;
        EXPECT_EQ(content.rootPath.depth, c.root.depth) << c.what;
        EXPECT_EQ(content.firstChildIndex, c.first) << c.what;
    }
}

TEST_F(TotallerStreamTest, EveryNodeKeepsItsPathCountsAndHowManyChildrenItHasBeyondThoseWritten)
{
    FannedTotals totals({4, 2});
    DSTotallerStream::NodeLimits limits{};
    limits[0] = 2;
    // From index 1 with a limit of 2, the groups G1 and G2 of the four are written, so the stream
    // holds three nodes and the last is G2 with 1 * 10 + 2 = 12 records.
    const std::vector<uint8_t> bytes = written(totals, DSGroupPath(), 1, 1, limits);
    DSTotallerStreamContent content;
    ASSERT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), Status::Ok);
    ASSERT_EQ(content.nodes.size(), 3u);
    const DSTotallerStreamNode& root = content.nodes[0];
    EXPECT_EQ(root.childCount, 4u);
    EXPECT_EQ(root.firstChildWritten, 1u);
    EXPECT_EQ(root.childrenWritten, 2u);
    const DSTotallerStreamNode& second = content.nodes[2];
    EXPECT_EQ(second.path.depth, 1);
    EXPECT_EQ(second.path.getLevel(1), 2u);
    EXPECT_EQ(second.groupNumber, 2u);
    EXPECT_EQ(second.recordCount, 12u);
    EXPECT_EQ(second.firstRecord, 7u);
    // Its own children are not written, but counted.
    EXPECT_EQ(second.childCount, 2u);
    EXPECT_EQ(second.childrenWritten, 0u);
}

TEST_F(TotallerStreamTest, LevelsStopWhereTheTreeCannotGoDeeperAndARootOfNoGroupFails)
{
    // Thirty levels of one child each, deeper than a path can be, so it is the path's greatest
    // depth that stops the walk and not the tree.
    FannedTotals deep(std::vector<uint32_t>(30, 1));
    DSGroupPath root;
    for (int i = 0; i < 24; ++i)
        (void)root.push(0);
    // The root lies at depth 24 and a path ends at 25, so of the 25 levels asked for one is left:
    // the root and its single child.
    std::vector<uint8_t> bytes = written(deep, root, 0, 25);
    DSTotallerStreamContent content;
    ASSERT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), Status::Ok);
    EXPECT_EQ(content.pastRootLevels, 1);
    ASSERT_EQ(content.nodes.size(), 2u);
    EXPECT_EQ(content.nodes[1].path.depth, DSGroupPath::MaxDepth);

    FannedTotals small({2});
    // Filled beforehand to show that a failed write leaves the caller's bytes untouched. The root
    // asked for is child 5 of a group that has two.
    bytes.assign(3, 0xAB);
    EXPECT_NE(WriteTotallerStream(small, pathOf({5}), 0, 1, {}, bytes), Status::Ok);
    EXPECT_EQ(bytes, std::vector<uint8_t>(3, 0xAB)) << "what was there before stays, nothing is added";
}

TEST_F(TotallerStreamTest, AWriterPastItsNodeOrByteLimitStopsWithMemoryFullAndAddsNothing)
{
    // The whole tree has 1 + 50 + 2500 = 2551 nodes, far more than either limit lets through.
    FannedTotals totals({50, 50});
    DSTotallerStreamLimits few;
    few.maxNodes = 100;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteTotallerStream(totals, DSGroupPath(), 0, 2, {}, bytes, few), Status::MemoryFull);
    EXPECT_TRUE(bytes.empty());
    // One question more than the limit is allowed, for the node that goes over it. A walk that
    // gathered the tree first and checked afterwards would ask about 2551 times.
    EXPECT_LE(totals.asked, 101) << "the walk ends at the limit";
    DSTotallerStreamLimits small;
    // The header takes 16 bytes, "G" 30, "G0" 32 and each leaf such as "G0.0" 36. Three leaves
    // bring this to 186, and a fourth would pass 200.
    small.maxBytes = 200;
    EXPECT_EQ(WriteTotallerStream(totals, DSGroupPath(), 0, 2, {}, bytes, small), Status::MemoryFull);
    EXPECT_TRUE(bytes.empty());
}

// Little-endian patches of a written stream.
void putU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    // Low byte first: 26 becomes 1A 00. The vector is not enlarged, so both bytes must already lie
    // inside it.
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Overwrites four existing bytes, lowest first; 99 becomes 63 00 00 00.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(TotallerStreamTest, DamagedStreamsAreRefusedWithTheirStatusAndLeaveNoContent)
{
    // The good stream holds five nodes, parents before their children: G, G0, G0.0, G1 and G1.0.
    FannedTotals totals({2, 1});
    const std::vector<uint8_t> good = written(totals, DSGroupPath(), 0, 2);
    // Header: magic 4, version 2, flags 2, root depth 2, first child 4,
    // levels 2: the root node starts at 16 with its depth, group number,
    // first record, record count, child count (+14), first child written
    // (+18), children written (+22), name length (+26) and its name "G";
    // its first child follows at +30.
    constexpr size_t RootNode = 16;
    // Each damage is a plain function pointer, so its lambda must capture nothing. They can still
    // use RootNode because it is a constant expression.
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
        uint32_t status;
    };
    // Some cases break a relation and not a single field. The root has 2 children, both written
    // from 0 on: 9 written is more than it has, and a start of 1 gives 1 + 2 = 3, past the last
    // child. The child out of order is G0, whose group number turns from 0 to 1.
    const Damage damages[] = {
        {"another magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, Status::InvalidTlvRecord},
        {"a later version", [](std::vector<uint8_t>& b) { putU16(b, 4, 2); }, Status::BadVersion},
        {"unknown flags", [](std::vector<uint8_t>& b) { putU16(b, 6, 1); }, Status::InvalidTlvRecord},
        {"a root of 26 levels", [](std::vector<uint8_t>& b) { putU16(b, 8, 26); }, Status::InvalidTlvRecord},
        {"more levels than a tree has", [](std::vector<uint8_t>& b) { putU16(b, 14, 26); }, Status::InvalidTlvRecord},
        {"a root below the report", [](std::vector<uint8_t>& b) { putU16(b, RootNode, 1); }, Status::InvalidTlvRecord},
        {"more written than had", [](std::vector<uint8_t>& b) { putU32(b, RootNode + 22, 9); },
            Status::InvalidTlvRecord},
        {"written past the children", [](std::vector<uint8_t>& b) { putU32(b, RootNode + 18, 1); },
            Status::InvalidTlvRecord},
        {"a name longer than the rest", [](std::vector<uint8_t>& b) { putU16(b, RootNode + 26, 60000); },
            Status::MemoryFull},
        {"a trailer count that lies", [](std::vector<uint8_t>& b) { putU32(b, b.size() - 8, 99); },
            Status::InvalidTlvRecord},
        {"bytes after the end", [](std::vector<uint8_t>& b) { b.push_back(0); }, Status::InvalidTlvRecord},
        {"a child out of order", [](std::vector<uint8_t>& b) { putU32(b, RootNode + 30 + 2, 1); },
            Status::InvalidTlvRecord},
    };
    for (const Damage& damage : damages) {
        // Each damage is done to a fresh copy, so the faults do not add up and the status belongs
        // to one of them.
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes);
        DSTotallerStreamContent content;
        // Puts a node in beforehand, so that the empty list afterwards shows that the reader
        // cleared it.
        content.nodes.resize(1);
        EXPECT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), damage.status) << damage.what;
        EXPECT_TRUE(content.nodes.empty()) << damage.what;
    }
    // Every cut of the stream is refused.
    for (size_t size = 0; size < good.size(); ++size) {
        // Goes from no bytes at all, where the data pointer may be null, to one byte short. The
        // status depends on where the cut falls, so any failure is accepted.
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        DSTotallerStreamContent content;
        EXPECT_NE(ReadTotallerStream(cut.data(), cut.size(), content), Status::Ok) << "cut to " << size;
    }
}

TEST_F(TotallerStreamTest, TheReaderRefusesMoreNodesOrALongerNameThanItsLimitsAllow)
{
    FannedTotals totals({40});
    // The stream has 41 nodes, the root and its 40 children, against a limit of 10.
    const std::vector<uint8_t> bytes = written(totals, DSGroupPath(), 0, 1);
    DSTotallerStreamContent content;
    DSTotallerStreamLimits few;
    few.maxNodes = 10;
    EXPECT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content, few), Status::MemoryFull);
    DSTotallerStreamLimits shortNames;
    // "G" and "G0" to "G9" fit into two units; "G10" is the first name with three and is refused.
    shortNames.maxNameUnits = 2;
    EXPECT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content, shortNames), Status::MemoryFull);
    DSTotallerStreamLimits tiny;
    tiny.maxBytes = bytes.size() - 1;
    EXPECT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content, tiny), Status::MemoryFull);
    // The same bytes are read without trouble under the default limits, so the refusals came from
    // the limits, and content can be used again after a failed read.
    EXPECT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), Status::Ok);
    EXPECT_EQ(content.nodes.size(), 41u);
}

} // namespace totaller_stream_test

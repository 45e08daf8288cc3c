// A totaller tree reached as a data source's totals: its group counters,
// its groups by key path with their record ranges, the group of an output
// position, and a forwarder over it with a drill-down's base path.
#include "totals/tree/DSTotallerAccess.h"

#include "data/values/DSDataValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/tree/DSGroupTreeReader.h"
#include "totals/tree/DSSpilledPartner.h"

#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/tree/DSTotallerNode.h"
#include "tests/totals/TotalsTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Takes the keys outermost first and files them from level 1 on, while the keys themselves count
// from 0: {2} becomes a path of count 1 whose level-1 entry is 2, the third group of that level.
GroupPath accessPath(std::initializer_list<uint32_t> keys)
{
    GroupPath path;
    path.setCount(static_cast<uint16_t>(keys.size()));
    uint16_t level = 1;
    for (const uint32_t key : keys)
        path.setEntry(level++, key);
    return path;
}

// Orders of three cities, grouped by city, with a sum of the amounts per
// city.
class TotallerAccessTest : public ReportTest {
protected:
    // Googletest runs this even when an assertion stopped SetUp. The text services in force point
    // at m_texts, a member of this fixture, so the previous ones have to go back before the
    // fixture is destroyed.
    void TearDown() override
    {
        SetDSValueTextServices(m_previousTexts);
        ReportTest::TearDown();
    }
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previousTexts = SetDSValueTextServices(&m_texts);
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_city = m_report.addDatabaseField(u"Orders", u"City", RDFieldDefinition::StringType);
        auto* group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(m_city, 0, RDGroupOptions::Ascending));
        RDSummaryFieldDefinition* sum = nullptr;
        ASSERT_EQ(m_report.fields->createSummaryField(group, m_amount, 0, nullptr, 0, sum, 0, -1, 0), Status::Ok);
        sum->addUse();

        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        ASSERT_EQ(DSTotaller::create(info, false, m_totaller), Status::Ok);
        // create handed the info over with one use that belongs to the caller. The fixture gives
        // it up once the totaller is made and does not touch info again.
        info->release();
        // Six records arrive out of city order: Oslo three times, Bergen twice, Alta once. Sorted
        // by city, Alta gets key 0 and record 0, Bergen key 1 and records 1 to 2, Oslo key 2 and
        // records 3 to 5; the numbers in the tests below come from this.
        for (const char16_t* city : {u"Oslo", u"Bergen", u"Oslo", u"Alta", u"Oslo", u"Bergen"}) {
            TestRecord record;
            record.set(m_city, textBytes(city));
            record.set(m_amount, numberBytes(1000.0));
            ASSERT_EQ(m_totaller->accumulateRecord(record), Status::Ok);
        }
        // Closing the pass sorts the groups. The keys the tests use are places in that sorted
        // order, not in the order of arrival, where Oslo would have come first.
        ASSERT_EQ(m_totaller->finishPass(), Status::Ok);
    }

    GroupValueTexts m_texts;
    DSValueTextServices* m_previousTexts = nullptr;
    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_city = nullptr;
    // Declared after m_report, so it is destroyed before the report whose definition and fields it
    // was built from.
    std::unique_ptr<DSTotaller> m_totaller;
};

TEST_F(TotallerAccessTest, CountersAreTheGroupsOfEachLevel)
{
    DSTotallerAccess access(*m_totaller);
    EXPECT_EQ(access.getRecordCounter(0), m_totaller->getGroupCount(0));
    EXPECT_EQ(access.getRecordCounter(1), 3u);
    EXPECT_EQ(access.getRecordCounter(25), 0u);
    EXPECT_EQ(access.getLevelSize(1), 1u);
    EXPECT_EQ(access.getLevelSize(3), 0u);
}

TEST_F(TotallerAccessTest, GroupsByKeyPathGiveTheirRecordRanges)
{
    DSTotallerAccess access(*m_totaller);
    // Ascending by city: Alta, Bergen, Oslo.
    std::unique_ptr<DSTotalsGroupIterator> iterator;
    ASSERT_EQ(access.getGroupIterator(accessPath({2}), iterator), Status::Ok);
    ASSERT_NE(iterator, nullptr);
    uint32_t first = 99;
    uint32_t count = 0;
    ASSERT_EQ(iterator->getRecordRange(first, count), Status::Ok);
    EXPECT_EQ(first, 3u) << "after Alta's one and Bergen's two records";
    EXPECT_EQ(count, 3u);

    ASSERT_EQ(access.createGroupIterator(1, GroupPath(), iterator), Status::Ok);
    ASSERT_NE(iterator, nullptr);
    EXPECT_TRUE(iterator->getPath() == accessPath({0}));
    ASSERT_EQ(iterator->getRecordRange(first, count), Status::Ok);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(count, 1u);

    // The iterator still holds Alta before this call. The null after it shows that a refused path
    // also clears the output, so a caller cannot go on with the group of an earlier call.
    EXPECT_NE(access.getGroupIterator(accessPath({7}), iterator), Status::Ok) << "past the tree";
    EXPECT_EQ(iterator, nullptr);
    // {1} is itself a path of level 1, so it cannot be the parent of a level-1 group; the call
    // answers NotSupported.
    EXPECT_EQ(access.createGroupIterator(1, accessPath({1}), iterator), Status::NotSupported);
}

TEST_F(TotallerAccessTest, AGroupStepsToASiblingByIndexAndToAChildByItsValue)
{
    DSTotallerAccess access(*m_totaller);
    std::unique_ptr<DSTotalsGroupIterator> first;
    ASSERT_EQ(access.createGroupIterator(1, GroupPath(), first), Status::Ok);
    ASSERT_NE(first, nullptr);
    // Ascending by city: Alta, Bergen, Oslo.
    struct Sibling {
        uint32_t index;
        const char* name; // nullptr: none
    };
    // All steps start from the same Alta iterator, and 2 comes before 1, so no step may depend on
    // the one before it. Index 3 is one past Oslo: the call still returns Ok, and the null group
    // says there is none.
    for (const Sibling& test : {Sibling{0, "Alta"}, Sibling{2, "Oslo"}, Sibling{1, "Bergen"}, Sibling{3, nullptr}}) {
        SCOPED_TRACE(test.index);
        std::unique_ptr<DSTotalsGroupIterator> group;
        ASSERT_EQ(first->getGroupAt(test.index, group), Status::Ok);
        if (!test.name) {
            EXPECT_EQ(group, nullptr);
            continue;
        }
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->getPath() == accessPath({test.index}));
        DSGroupDescriptor descriptor;
        ASSERT_EQ(group->getDescriptor(descriptor), Status::Ok);
        EXPECT_EQ(descriptor.name.ToUtf8(), test.name);
    }

    std::unique_ptr<DSTotalsGroupIterator> report;
    ASSERT_EQ(access.getGroupIterator(GroupPath(), report), Status::Ok);
    ASSERT_NE(report, nullptr);
    std::unique_ptr<DSTotalsGroupIterator> none;
    EXPECT_EQ(report->getGroupAt(0, none), Status::Ok);
    EXPECT_EQ(none, nullptr) << "the report has no siblings";
    struct Child {
        const char16_t* city;
        int32_t key; // -1: none
        uint32_t firstRecord;
        uint32_t recordCount;
    };
    // The lookup goes by the field's value, so the cities come in neither sorted order nor order
    // of arrival. Paris heads no group and gives Ok with a null child, just as a sibling index
    // past the end does.
    for (const Child& test : {Child{u"Oslo", 2, 3, 3}, Child{u"Alta", 0, 0, 1}, Child{u"Bergen", 1, 1, 2},
             Child{u"Paris", -1, 0, 0}}) {
        SCOPED_TRACE(CString(test.city).ToUtf8());
        // Kept in a local because the value is built on a pointer into these bytes, which must
        // stay valid until findSubgroup has returned.
        const Bytes bytes = textBytes(test.city);
        DSFieldDataValue value(m_city, bytes.data());
        std::unique_ptr<DSTotalsGroupIterator> child;
        ASSERT_EQ(report->findSubgroup(value, child), Status::Ok);
        if (test.key < 0) {
            EXPECT_EQ(child, nullptr);
            continue;
        }
        ASSERT_NE(child, nullptr);
        DSGroupDescriptor descriptor;
        ASSERT_EQ(child->getDescriptor(descriptor), Status::Ok);
        EXPECT_TRUE(descriptor.path == accessPath({static_cast<uint32_t>(test.key)}));
        EXPECT_EQ(descriptor.name.ToUtf8(), CString(test.city).ToUtf8());
        EXPECT_EQ(descriptor.firstRecord, test.firstRecord);
        EXPECT_EQ(descriptor.recordCount, test.recordCount);
    }
}

TEST_F(TotallerAccessTest, APositionNamesItsGroup)
{
    DSTotallerAccess access(*m_totaller);
    GroupPath path;
    // Positions count records from 0 in group order. Position 2 is Bergen's last record (1 to 2)
    // and 5 is Oslo's last (3 to 5), so a range that ended one record early would miss them.
    ASSERT_EQ(access.getGroupPathOfPosition(1, 2, path), Status::Ok);
    EXPECT_TRUE(path == accessPath({1}));
    ASSERT_EQ(access.getGroupPathOfPosition(1, 5, path), Status::Ok);
    EXPECT_TRUE(path == accessPath({2}));
}

// A data source of the drill-down into Bergen forwarding to the tree.
class BergenForwarder : public DSTotalsForwarder {
public:
    explicit BergenForwarder(DSTotalsAccess& access) : m_access(access) {}
    DSTotalsAccess* getTotaller() override { return &m_access; }
    // The base makes the caller's level-1 keys differ from the tree's: with {1}, a caller's key
    // goes in less 1 and a tree's key comes out plus 1.
    const GroupPath* getBaseGroupPath() const override { return &m_base; }

private:
    DSTotalsAccess& m_access;
    GroupPath m_base = accessPath({1});
};

TEST_F(TotallerAccessTest, AForwarderCountsAndConvertsOverTheTree)
{
    DSTotallerAccess access(*m_totaller);
    BergenForwarder forwarder(access);
    // The base does not narrow the counts: the forwarder tells of all three cities although it
    // stands for a drill-down into Bergen.
    EXPECT_EQ(forwarder.getRecordCount(1), 3u);
    EXPECT_EQ(forwarder.getTotalRecordCount(), m_totaller->getTotalGroupCount());
    uint32_t first = 0;
    uint32_t count = 0;
    // The caller's key 3 is the base's 1 plus the tree's 2: Oslo.
    ASSERT_EQ(forwarder.getGroupRecordRange(accessPath({3}), first, count), Status::Ok);
    EXPECT_EQ(first, 3u);
    GroupPath path;
    ASSERT_EQ(forwarder.getGroupPathOfPosition(1, 0, path), Status::Ok);
    EXPECT_TRUE(path == accessPath({1})) << "Alta, index 0, seen from the base";

    // The caller's group 3 is the tree's Oslo.
    DSGroupSummaryInfo info;
    ASSERT_EQ(forwarder.getGroupSummaryInfo(accessPath({3}), info), Status::Ok);
    EXPECT_EQ(info.name, CString(u"Oslo"));
    EXPECT_EQ(info.firstRecord, 3u);
    EXPECT_EQ(info.recordCount, 3u);
}

TEST_F(TotallerAccessTest, AGroupsSummaryInformation)
{
    DSTotallerAccess access(*m_totaller);
    struct Case {
        GroupPath path;
        const char16_t* name;
        uint32_t first;
        uint32_t count;
        uint32_t children;
    };
    // The ranges join without gaps: Alta starts at 0 with 1 record, Bergen at 1 with 2, Oslo at 3
    // with 3, together the report's 6. The empty path is the report, which has no name and three
    // children; the cities are the innermost level and have none.
    const Case cases[] = {
        { GroupPath(), u"", 0, 6, 3 },
        { accessPath({0}), u"Alta", 0, 1, 0 },
        { accessPath({1}), u"Bergen", 1, 2, 0 },
        { accessPath({2}), u"Oslo", 3, 3, 0 },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(CString(item.name).ToUtf8());
        DSGroupSummaryInfo info;
        ASSERT_EQ(access.getGroupSummaryInfo(item.path, info), Status::Ok);
        EXPECT_EQ(info.name, CString(item.name));
        EXPECT_EQ(info.firstRecord, item.first);
        EXPECT_EQ(info.recordCount, item.count);
        EXPECT_EQ(info.childCount, item.children);
    }
    DSGroupSummaryInfo info;
    // Set to a value other than 0 so that the check after the refused path shows the info being
    // reset, not left as it was.
    info.recordCount = 9;
    EXPECT_NE(access.getGroupSummaryInfo(accessPath({5}), info), Status::Ok) << "past the tree";
    EXPECT_EQ(info.recordCount, 0u);
    ClearCurrentError();
}

// The groups of exported totals, read back from the block.
DSGroupTreeContents readExported(const void* memory, size_t size)
{
    DSGroupTreeContents contents;
    auto* file = new CSMemFile(1 << 12);
    EXPECT_EQ(file->write(memory, static_cast<uint32_t>(size)), Status::Ok);
    // Writing leaves the file's position behind the data, so without this the reader would start
    // at the end.
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, DSTotalsForwarder::ExportVersion, 0);
    EXPECT_EQ(readGroupTree(archive, contents), Status::Ok);
    return contents;
}

TEST_F(TotallerAccessTest, ExportedTotalsAreTheGroupTreeWithItsNames)
{
    DSTotallerAccess access(*m_totaller);
    BergenForwarder forwarder(access);
    void* memory = nullptr;
    size_t size = 0;
    ASSERT_EQ(forwarder.exportTotals(nullptr, DSTotalsForwarder::TargetMemory, 0, memory, size), Status::Ok);
    ASSERT_NE(memory, nullptr);
    const DSGroupTreeContents contents = readExported(memory, size);
    // The block is the caller's to free, with the size exportTotals gave. The checks below read
    // contents and need neither memory nor size.
    FreeExportedTotals(memory, size);
    EXPECT_EQ(contents.levelCount, 1u);
    EXPECT_EQ(contents.rootChildCount, 3u);
    ASSERT_EQ(contents.levels.size(), 1u);
    std::vector<std::u16string> names;
    std::vector<uint32_t> indices;
    for (const DSGroupTreeGroup& group : contents.levels[0].groups) {
        names.push_back(group.name);
        indices.push_back(group.path.indices[0]);
    }
    // The export is not shifted by the forwarder's base: the indices are the tree's own 0, 1, 2,
    // where a base of {1} would have made them 1, 2, 3.
    EXPECT_EQ(names, (std::vector<std::u16string> { u"Alta", u"Bergen", u"Oslo" }));
    EXPECT_EQ(indices, (std::vector<uint32_t> { 0, 1, 2 }));
}


// A partner that holds no groups: only its presence matters here.
class NoSpilledGroups : public DSSpilledPartner {
public:
    void countSpilledGroups(uint16_t, uint32_t, uint32_t, uint32_t& first, uint32_t& count) override
    {
        first = 0;
        count = 0;
    }
    bool findSpilledGroup(uint16_t, uint32_t, uint32_t&) override { return false; }
    uint32_t makeSpilledNode(uint16_t, uint32_t, const DSGroupPath&, std::unique_ptr<DSTotallerNodeBase>&) override
    {
        return Status::NotSupported;
    }
    uint32_t getNodeForPath(const DSGroupPath&, std::unique_ptr<DSTotallerNodeBase>&) override
    {
        return Status::NotSupported;
    }
    uint32_t getNodeForRecord(uint16_t, uint32_t, std::unique_ptr<DSTotallerNodeBase>&) override
    {
        return Status::NotSupported;
    }
};

TEST_F(TotallerAccessTest, TheGroupsChangeCountMovesWithEveryChangeOfTheGroupsAndWithNothingElse)
{
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    DSTotallerInfo* info = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
    std::unique_ptr<DSTotaller> growing;
    ASSERT_EQ(DSTotaller::create(info, false, growing), Status::Ok);
    info->release();
    DSTotallerAccess access(*growing);
    BergenForwarder forwarder(access);

    // Every count the growing totaller shows must be new, and reading its
    // groups must leave it.
    std::vector<uint64_t> seen;
    // Compares with all counts seen so far, not just the last, so a count that went back to an
    // older value fails too. An ASSERT in a lambda leaves just the lambda; the test goes on.
    const auto expectNew = [&](const char* after) {
        uint64_t count = 0;
        ASSERT_TRUE(access.getGroupsChangeCount(count)) << after;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), count), 0) << after;
        uint64_t forwarded = 0;
        EXPECT_TRUE(forwarder.getGroupsChangeCount(forwarded)) << after;
        EXPECT_EQ(forwarded, count) << after;
        // The path and the status are ignored, as no record has been taken yet on the first call.
        // The read is there to show that looking up a position, even in an open pass, leaves the
        // count.
        GroupPath path;
        (void)access.getGroupPathOfPosition(1, 0, path);
        uint64_t again = 0;
        EXPECT_TRUE(access.getGroupsChangeCount(again));
        EXPECT_EQ(again, count) << "a read after " << after;
        seen.push_back(count);
    };
    expectNew("the tree was started");
    // The second Oslo makes no new group but still has to move the count, since it changes how
    // many records Oslo's group has.
    for (const char16_t* city : {u"Oslo", u"Oslo", u"Bergen", u"Alta"}) {
        TestRecord record;
        record.set(m_city, textBytes(city));
        record.set(m_amount, numberBytes(10.0));
        ASSERT_EQ(growing->accumulateRecord(record), Status::Ok);
        expectNew("a record was taken");
    }
    ASSERT_EQ(growing->finishPass(), Status::Ok);
    expectNew("the pass closed and the groups were sorted");
    ASSERT_EQ(growing->finishPass(), Status::Ok);
    uint64_t closed = 0;
    ASSERT_TRUE(access.getGroupsChangeCount(closed));
    EXPECT_EQ(closed, seen.back()) << "a pass closed again changes nothing";

    uint64_t other = 0;
    // Counts must differ between totallers too, so that a count someone kept cannot match the
    // groups of another tree by chance.
    ASSERT_TRUE(DSTotallerAccess(*m_totaller).getGroupsChangeCount(other));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), other), 0) << "another totaller's count";

    // A spilled partner frees groups as it goes: then no count is kept.
    NoSpilledGroups partner;
    growing->setSpilledPartner(&partner);
    uint64_t spilled = 0;
    EXPECT_FALSE(access.getGroupsChangeCount(spilled));
    EXPECT_FALSE(forwarder.getGroupsChangeCount(spilled));
    // The partner is declared after growing and so is destroyed first. Detaching it keeps the
    // totaller from holding a pointer to a dead object when its own turn comes.
    growing->setSpilledPartner(nullptr);
}

} // namespace

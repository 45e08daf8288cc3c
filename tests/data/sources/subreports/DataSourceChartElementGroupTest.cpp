// The group a chart element stands for: the group at an index of a level
// and, for an element of a value, its subgroup with the grid's group value;
// a drill-down that owns its data counts the keys of its base path's levels
// from the base.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSDrillDownParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "data/totals/DSGroupValueGrid.h"
#include "data/values/DSDataValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A small group tree whose groups hold a 32-bit value each.
struct ChartGroup {
    std::string name;
    // The value findSubgroup compares with the grid's. It need be unique only among siblings: Oslo
    // and Rome both hold 5.
    int32_t value = 0;
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
    std::vector<ChartGroup> children;
};

// Stands on one group of the tree and remembers its parent, so that it can step to siblings
// through getGroupAt and down to children through findSubgroup.
class ChartGroupIterator final : public DSTotalsGroupIterator {
public:
    // The group's path is its parent's path plus its own index: parent path {1} and index 1 give
    // {1, 1}. Levels count from 1, the keys stored in them from 0. The index must lie within the
    // parent's children, as it is not checked here.
    ChartGroupIterator(const ChartGroup& parent, uint32_t index, const GroupPath& parentPath)
        : m_parent(parent), m_group(parent.children[index])
    {
        GroupPath path = parentPath;
        path.setCount(static_cast<uint16_t>(parentPath.getCount() + 1));
        path.setEntry(path.getCount(), index);
        setPath(path);
    }
    uint32_t getRecordRange(uint32_t& firstRecord, uint32_t& recordCount) override
    {
        firstRecord = m_group.firstRecord;
        recordCount = m_group.recordCount;
        return Status::Ok;
    }
    uint32_t getGroupName(CString& name) override
    {
        name = CString::FromUtf8(m_group.name);
        return Status::Ok;
    }
    // Moves among siblings, not down: the index counts the parent's children. An index past the
    // last leaves the pointer empty and still returns Ok, so the caller has to test the pointer
    // and not just the status.
    uint32_t getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group) override
    {
        group.reset();
        if (index < m_parent.children.size())
            group = std::make_unique<ChartGroupIterator>(m_parent, index, parentPath());
        return Status::Ok;
    }
    uint32_t findSubgroup(DSFieldDataValue& value, std::unique_ptr<DSTotalsGroupIterator>& subgroup) override
    {
        subgroup.reset();
        const void* bytes = nullptr;
        // A value that cannot be read is passed on as an error, which differs from a value that no
        // child holds: that gives Ok with an empty pointer.
        if (const uint32_t status = value.getValuePointer(bytes))
            return status;
        for (uint32_t index = 0; index < m_group.children.size(); ++index) {
            // The bytes are read as a 32-bit integer, so the value handed in must be of that type,
            // as those of ChartValues are. The first child that matches wins.
            if (bytes && m_group.children[index].value == *static_cast<const int32_t*>(bytes)) {
                subgroup = std::make_unique<ChartGroupIterator>(m_group, index, getPath());
                break;
            }
        }
        return Status::Ok;
    }

private:
    GroupPath parentPath() const
    {
        GroupPath path = getPath();
        // The constructor has added a key to every path, so the count is at least 1 and cannot
        // wrap below zero.
        path.setCount(static_cast<uint16_t>(path.getCount() - 1));
        return path;
    }

    // References into the tree, not copies. The tree must outlive the iterator and its child lists
    // must not change meanwhile.
    const ChartGroup& m_parent;
    const ChartGroup& m_group;
};

// Answers from the tree below root and keeps a record of what it was asked, so that the tests can
// check the request as well as the result.
class ChartGroupTotals final : public DSTotalsAccess {
public:
    uint32_t getRecordCounter(uint16_t) const override { return 0; }
    uint32_t getLevelSize(uint16_t) const override { return 0; }
    uint32_t createGroupIterator(uint16_t level, const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        iterator.reset();
        // Recorded before the path is followed, so that requests that find nothing are on record
        // too.
        asked.push_back(path);
        askedLevels.push_back(level);
        const ChartGroup* node = &root;
        // Follows the path down from the root, one key for each level: {0} ends at North, {0, 1}
        // at Bergen. A key past the last child ends the search with Ok and no iterator.
        for (uint16_t key = 1; key <= path.getCount(); ++key) {
            if (path.getEntry(key) >= node->children.size())
                return Status::Ok;
            node = &node->children[path.getEntry(key)];
        }
        // Only the level directly below the path is served, and the iterator starts on its first
        // group; the caller moves on from there. For path {2} and level 2 the node is West, which
        // has no children, so no iterator results.
        if (level == path.getCount() + 1 && !node->children.empty())
            iterator = std::make_unique<ChartGroupIterator>(*node, 0, path);
        return Status::Ok;
    }
    uint32_t getGroupIterator(const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        iterator.reset();
        return Status::Ok;
    }
    uint32_t getGroupPathOfPosition(uint16_t, uint32_t, GroupPath& path) override
    {
        path = GroupPath();
        return Status::Ok;
    }
    uint32_t writeTotals(const GroupPath*, CSRecordArchive&) override { return Status::NotSupported; }

    // Not a group itself: its children are the groups of level 1, and an empty path leads here.
    ChartGroup root;
    std::vector<GroupPath> asked;
    std::vector<uint16_t> askedLevels;
};

// The grid's column group values, 32-bit integers without a field.
class ChartValues final : public DSGroupValueGrid {
public:
    explicit ChartValues(std::vector<int32_t> values) : m_values(std::move(values))
    {
        // The loop runs over the member, not the parameter, so the addresses handed to the value
        // objects stay good as long as the grid lives. Looping by copy would pass the address of a
        // temporary.
        for (const int32_t& value : m_values)
            m_objects.push_back(std::make_unique<DSFieldDataValue>(nullptr, &value));
    }
    // An index outside the list, negative ones included, gives null. With four values, index 4 is
    // the first past the end.
    DSFieldDataValue* getGroupValue(int32_t index) const override
    {
        return index >= 0 && static_cast<size_t>(index) < m_objects.size() ? m_objects[static_cast<size_t>(index)].get()
                                                                          : nullptr;
    }

private:
    // Must not change after construction, as the value objects were given the addresses of its
    // elements. Declared before them, it is also destroyed after them.
    std::vector<int32_t> m_values;
    std::vector<std::unique_ptr<DSFieldDataValue>> m_objects;
};

class ChartElementDataSource final : public DSDataSource {
public:
    ChartElementDataSource() : DSDataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr) {}
    using DSDataSourceBase::replaceParameters;
    DSTotalsAccess* getTotaller() override { return totals; }
    // Not owned. The fixture points it at its own totals, and a test sets it to null to play a
    // source without a totaller.
    DSTotalsAccess* totals = nullptr;
};

// Turns a list of keys into a path, the first key at level 1: {1, 1} is the second subgroup of the
// second top group.
GroupPath chartPathOf(std::initializer_list<uint32_t> keys)
{
    GroupPath path;
    path.setCount(static_cast<uint16_t>(keys.size()));
    uint16_t level = 1;
    for (const uint32_t key : keys)
        path.setEntry(level++, key);
    return path;
}

class DataSourceChartElementGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)ClearCurrentError();
        // Countries, and below each its cities by population.
        m_totals.root.children = {
            {"North", 10, 0, 4, {{"Oslo", 5, 0, 1, {}}, {"Bergen", 7, 1, 3, {{"Harbour", 1, 1, 3, {}}}}}},
            {"South", 20, 4, 6, {{"Rome", 5, 4, 2, {}}, {"Bari", 8, 6, 3, {}}, {"Lecce", 9, 9, 1, {}}}},
            {"West", 30, 10, 2, {}},
        };
        m_source.totals = &m_totals;
    }
    void TearDown() override { (void)ClearCurrentError(); }

    // Declared before the source that points to it, so it is destroyed after that source.
    ChartGroupTotals m_totals;
    ChartElementDataSource m_source;
    // Index 0 (8) occurs only as Bari, index 1 (5) as Oslo and as Rome, index 2 (7) only as
    // Bergen, and index 3 (99) nowhere.
    ChartValues m_grid{{8, 5, 7, 99}};
};

TEST_F(DataSourceChartElementGroupTest, FindsTheGroupOfTheIndexAndItsSubgroupWithTheGridValue)
{
    constexpr uint32_t None = DSDataSource::NoChartValue;
    struct Case {
        const char* name;
        uint16_t level;
        GroupPath position;
        uint32_t groupIndex;
        uint32_t valueIndex;
        uint32_t status;
        const char* group; // nullptr: none
        GroupPath path;
        uint32_t firstRecord;
        uint32_t recordCount;
    };
    // Two kinds of miss are kept apart. The value 99, which no subgroup holds, gives status 0 and
    // no group; a group index, grid index or level that does not exist gives GroupAccessFailed.
    const Case cases[] = {
        {"a top group without a value", 0, GroupPath(), 1, None, 0, "South", chartPathOf({1}), 4, 6},
        {"the first top group", 0, GroupPath(), 0, None, 0, "North", chartPathOf({0}), 0, 4},
        {"a subgroup by the grid's first value", 0, GroupPath(), 1, 0, 0, "Bari", chartPathOf({1, 1}), 6, 3},
        {"a subgroup by the grid's second value", 0, GroupPath(), 0, 2, 0, "Bergen", chartPathOf({0, 1}), 1, 3},
        {"the same value under another group", 0, GroupPath(), 0, 1, 0, "Oslo", chartPathOf({0, 0}), 0, 1},
        {"a group one level down", 1, chartPathOf({0}), 1, None, 0, "Bergen", chartPathOf({0, 1}), 1, 3},
        {"a value no subgroup holds", 0, GroupPath(), 1, 3, 0, nullptr, GroupPath(), 0, 0},
        {"a group past the last", 0, GroupPath(), 3, None, DSTotalsForwarder::GroupAccessFailed, nullptr,
            GroupPath(), 0, 0},
        {"a value past the grid's", 0, GroupPath(), 1, 4, DSTotalsForwarder::GroupAccessFailed, nullptr,
            GroupPath(), 0, 0},
        {"a level without groups", 1, chartPathOf({2}), 0, None, DSTotalsForwarder::GroupAccessFailed, nullptr,
            GroupPath(), 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both outputs start filled. A miss has to empty the group but leave the path at {77};
        // starting from empty ones, neither could be seen.
        std::optional<DSGroupDescriptor> group = DSGroupDescriptor();
        GroupPath path = chartPathOf({77});
        EXPECT_EQ(m_source.findChartElementGroup(test.level, test.position, &m_grid, test.groupIndex, test.valueIndex,
                      group, &path),
            test.status);
        (void)ClearCurrentError();
        ASSERT_FALSE(m_totals.askedLevels.empty());
        // The caller counts levels from 0 and the totaller from 1, so level 0 has to arrive as 1.
        EXPECT_EQ(m_totals.askedLevels.back(), test.level + 1);
        if (!test.group) {
            EXPECT_FALSE(group.has_value());
            EXPECT_EQ(path, chartPathOf({77}));
            continue;
        }
        ASSERT_TRUE(group.has_value());
        EXPECT_EQ(group->name.ToUtf8(), test.group);
        EXPECT_EQ(group->path, test.path);
        EXPECT_EQ(path, test.path);
        EXPECT_EQ(group->firstRecord, test.firstRecord);
        EXPECT_EQ(group->recordCount, test.recordCount);
    }
}

TEST_F(DataSourceChartElementGroupTest, WithoutATotallerOrAGridTheGroupCannotBeHad)
{
    std::optional<DSGroupDescriptor> group;
    // Value index 1 needs a grid to look the value up in, so a null grid fails. With NoChartValue,
    // in the next call, the grid is not needed.
    EXPECT_EQ(m_source.findChartElementGroup(0, GroupPath(), nullptr, 0, 1, group, nullptr),
        DSTotalsForwarder::GroupAccessFailed);
    EXPECT_FALSE(group.has_value());
    EXPECT_EQ(m_source.findChartElementGroup(0, GroupPath(), nullptr, 0, DSDataSource::NoChartValue, group, nullptr),
        Status::Ok);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->name.ToUtf8(), "North");
    // The group still holds North from the call before, so the last check also proves that this
    // failure clears it.
    m_source.totals = nullptr;
    EXPECT_EQ(m_source.findChartElementGroup(0, GroupPath(), &m_grid, 0, DSDataSource::NoChartValue, group, nullptr),
        DSTotalsForwarder::GroupAccessFailed);
    EXPECT_FALSE(group.has_value());
    (void)ClearCurrentError();
}

TEST_F(DataSourceChartElementGroupTest, ADrillDownCountsTheKeysOfItsBasePathFromTheBase)
{
    struct Case {
        const char* name;
        GroupPath base;
        uint16_t level;
        GroupPath position;
        uint32_t valueIndex;
        // The path the totaller has to be asked with, in its own keys; the path after it is the
        // result in the caller's keys.
        GroupPath asked;
        GroupPath path;
    };
    // Group index 1 is South and grid value 8 is Bari, so the totaller's own path is {1, 1}. With
    // base {3, 4} it becomes {1+3, 1+4} = {4, 5}. In the last case position {3} is asked as {3-3}
    // = {0}, and the Bergen found at {0, 1} comes back as {3, 5}.
    const Case cases[] = {
        // Both levels reached lie within the base: each counts from it.
        {"a subgroup within the base", chartPathOf({3, 4}), 0, GroupPath(), 0, GroupPath(), chartPathOf({4, 5})},
        {"a group within the base", chartPathOf({3, 4}), 0, GroupPath(), DSDataSource::NoChartValue, GroupPath(),
            chartPathOf({4})},
        // The subgroup lies below the base: the totaller's own keys.
        {"a subgroup below the base", chartPathOf({3}), 0, GroupPath(), 0, GroupPath(), chartPathOf({1, 1})},
        // The caller's position is the base's; the totaller is asked for its own.
        {"a group one level down", chartPathOf({3, 4}), 1, chartPathOf({3}), DSDataSource::NoChartValue, chartPathOf({0}),
            chartPathOf({3, 5})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_source.replaceParameters(new DSDataSourceParameters(nullptr,
            new DSDrillDownParameters(0, 0, 0, nullptr, nullptr, nullptr, nullptr, test.base, 0)));
        // The shift by the base path is expected only of a source that owns its data, so this is
        // checked before the result is.
        ASSERT_TRUE(m_source.ownsItsData());
        std::optional<DSGroupDescriptor> group;
        GroupPath path;
        ASSERT_EQ(m_source.findChartElementGroup(test.level, test.position, &m_grid, 1, test.valueIndex, group, &path),
            Status::Ok);
        // The list grows over all cases, so only its last entry belongs to this one.
        EXPECT_EQ(m_totals.asked.back(), test.asked);
        ASSERT_TRUE(group.has_value());
        EXPECT_EQ(group->path, test.path);
        EXPECT_EQ(path, test.path);
    }
}

} // namespace

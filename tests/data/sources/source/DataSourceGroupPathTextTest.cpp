// A group path as text: each level of the report's groups as its field's
// name and the group's name (its key when the totaller has no such group),
// deeper levels as "ChildIndex" and the key.
#include "data/sources/source/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Groups named by their key paths ("3" or "3.1").
class NamedGroupTotals final : public DSTotalsAccess {
public:
    class Iterator final : public DSTotalsGroupIterator {
    public:
        explicit Iterator(CString name) : m_name(std::move(name)) {}
        uint32_t getRecordRange(uint32_t& firstRecord, uint32_t& recordCount) override
        {
            firstRecord = 0;
            recordCount = 0;
            return Status::Ok;
        }
        uint32_t getGroupName(CString& name) override
        {
            name = m_name;
            return Status::Ok;
        }

    private:
        CString m_name;
    };

    // Joins the keys with dots from level 1 on: {3, 1} gives "3.1" and an empty path gives an
    // empty string. The keys of names must have this form.
    static std::string keyOf(const GroupPath& path)
    {
        std::string key;
        for (uint16_t level = 1; level <= path.getCount(); ++level)
            key += (level > 1 ? "." : "") + std::to_string(path.getEntry(level));
        return key;
    }
    uint32_t getRecordCounter(uint16_t) const override { return 0; }
    uint32_t getLevelSize(uint16_t) const override { return 0; }
    uint32_t createGroupIterator(uint16_t, const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        iterator.reset();
        return Status::Ok;
    }
    uint32_t getGroupIterator(const GroupPath& path, std::unique_ptr<DSTotalsGroupIterator>& iterator) override
    {
        iterator.reset();
        // Recorded before the lookup, so that groups without a name show up in asked as well.
        asked.push_back(keyOf(path));
        const auto found = names.find(keyOf(path));
        if (found != names.end())
            iterator = std::make_unique<Iterator>(CString::FromUtf8(found->second));
        // A missing group is not an error: the call succeeds with a null iterator, and the text
        // then falls back to the key.
        return Status::Ok;
    }
    uint32_t getGroupPathOfPosition(uint16_t, uint32_t, GroupPath& path) override
    {
        path = GroupPath();
        return Status::Ok;
    }
    uint32_t writeTotals(const GroupPath*, CSRecordArchive&) override { return Status::NotSupported; }

    std::map<std::string, std::string> names;
    std::vector<std::string> asked;
};

class GroupPathTextDataSource final : public DSDataSource {
public:
    GroupPathTextDataSource() : DSDataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr) {}
    // Null stands for a source without totals. The pointer is not owned, so the totals must
    // outlive the source.
    DSTotalsAccess* getTotaller() override { return totals; }
    DSTotalsAccess* totals = nullptr;
};

class DataSourceGroupPathTextTest : public statetest::ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        addGroup();
        RDGroupAreaPair* second = addGroup();
        // Regroups the second pair by region, so the two levels show different field names in the
        // text.
        second->setGroupOptions(RDGroupOptions(m_region, 0, RDGroupOptions::Ascending));
        m_view = new DSReportDefinitionInterface(m_report.definition);
        // The view is counted by uses: this one is given back by releaseUse in TearDown, and the
        // test never deletes the view itself.
        m_view->addUse();
        // The group pairs checked next are read from the built view, so the build has to come
        // first.
        ASSERT_EQ(m_view->build(0, m_view->getDetailLevel(), true, true), Status::Ok);
        ASSERT_EQ(m_view->getGroupAreaPairs().getSize(), 2);
    }
    void TearDown() override
    {
        // Released before the base class takes down the report whose definition the view was built
        // on.
        m_view->releaseUse();
        ReportStateTest::TearDown();
    }

    // Builds a path from its keys, outermost first. The count is set before the entries, and
    // levels start at 1, so {3, 9} puts 3 at level 1 and 9 at level 2.
    static GroupPath pathOf(std::initializer_list<uint32_t> keys)
    {
        GroupPath path;
        path.setCount(static_cast<uint16_t>(keys.size()));
        uint16_t level = 1;
        for (const uint32_t key : keys)
            path.setEntry(level++, key);
        return path;
    }

    DSReportDefinitionInterface* m_view = nullptr;
};

TEST_F(DataSourceGroupPathTextTest, LevelsOfTheGroupsNameTheirFieldAndGroupDeeperOnesTheirIndex)
{
    struct Case {
        const char* name;
        GroupPath path;
        bool withTotals;
        std::u16string text;
    };
    // With {3, 9} the totaller knows "3" as Three but has no "3.9", so the second level shows its
    // bare key. In {3, 1, 7} the third level lies past the report's two groups and has no field to
    // name.
    const std::vector<Case> cases{
        {"the report", pathOf({}), true, u""},
        {"two levels named", pathOf({3, 1}), true, u"/Orders.Amount[Three]/Orders.Region[North]"},
        {"a group the totaller lacks", pathOf({3, 9}), true, u"/Orders.Amount[Three]/Orders.Region[9]"},
        {"past the report's groups", pathOf({3, 1, 7}), true,
            u"/Orders.Amount[Three]/Orders.Region[North]/ChildIndex[7]"},
        {"without totals", pathOf({3, 1}), false, u"/Orders.Amount[3]/Orders.Region[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so asked holds this case's lookups alone. Declared before the source,
        // which points to it.
        NamedGroupTotals totals;
        totals.names = {{"3", "Three"}, {"3.1", "North"}};
        GroupPathTextDataSource source;
        source.setDefinition(m_view);
        source.totals = c.withTotals ? &totals : nullptr;
        // Filled beforehand to show that the text is replaced, not appended to; the empty path
        // must leave it empty.
        CString text(u"left over");
        EXPECT_EQ(std::u16string(source.getGroupPathText(text, c.path).view()), c.text);
        // The text comes back both as the return value and in the argument, and the two must
        // agree.
        EXPECT_EQ(std::u16string(text.view()), c.text);
        if (c.withTotals && c.path.getCount() >= 2) {
            ASSERT_GE(totals.asked.size(), 2u);
            EXPECT_EQ(totals.asked[0], "3") << "each level asks for the path cut to it";
            // For {3, 1, 7} this is "3.1": the second lookup uses the first two keys, not the
            // whole path.
            EXPECT_EQ(totals.asked[1], NamedGroupTotals::keyOf(pathOf({c.path.getEntry(1), c.path.getEntry(2)})));
        }
    }
}

} // namespace

// The typed lists of the report state: the search by key from the front,
// and the ownership of their items.
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/state/DSFieldOffsetLists.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

// Counts the notices of the items it watches and lets go on hint 2.
class ItemWatcher : public CSObject {
public:
    void update(CSObject* sender, int32_t hint, void*) override
    {
        // Other hints pass uncounted. The cast below holds because a watcher is attached through
        // addDependent, so the sender is a CSObjectWithDependencies.
        if (hint == 2) {
            ++endNotices;
            static_cast<CSObjectWithDependencies*>(sender)->removeDependent(this);
        }
    }
    int32_t endNotices = 0;
};

class FieldOffsetListsTest : public ReportStateTest {};

TEST_F(FieldOffsetListsTest, TheFirstItemOfTheKeyIsFound)
{
    DSDatabaseFieldOffsets list;
    auto* amount = new DSDataFieldOffsetItem(m_amount, 0, 0);
    auto* region = new DSDataFieldOffsetItem(m_region, 8, 1);
    // The key of the first item again: add takes the duplicate, and a search for m_amount still
    // stops at index 0.
    auto* again = new DSDataFieldOffsetItem(m_amount, 16, 2);
    for (DSDataFieldOffsetItem* item : {amount, region, again})
        ASSERT_TRUE(list.add(item));
    struct Case {
        const CSObject* key;
        DSDataFieldOffsetItem* item;
        int32_t index;
    };
    const Case cases[] = {{m_amount, amount, 0}, {m_region, region, 1}, {m_report.definition, nullptr, -1},
        {nullptr, nullptr, -1}};
    for (const Case& c : cases) {
        // 99 is no expected result, so a search that finds nothing has to write -1 itself.
        int32_t index = 99;
        EXPECT_EQ(list.findItem(c.key, index), c.item);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(list.findItem(c.key), c.item);
    }
    // The search by key does not reach the duplicate, but its position does.
    EXPECT_EQ(list.itemOrNone(2), again);
    EXPECT_EQ(list.itemOrNone(3), nullptr);
    EXPECT_EQ(list.itemOrNone(-1), nullptr);
}

TEST_F(FieldOffsetListsTest, AnOwningListTellsWhoWatchesAnItemBeforeItGoes)
{
    ItemWatcher watcher;
    const uint16_t holds = m_amount->getHoldCount();
    {
        DSDatabaseFieldOffsets owning;
        DSDatabaseFieldOffsets sharing(false);
        auto* first = new DSDataFieldOffsetItem(m_amount, 0, 0);
        auto* second = new DSDataFieldOffsetItem(m_amount, 8, 1);
        ASSERT_TRUE(owning.add(first) && owning.add(second));
        ASSERT_TRUE(sharing.add(first) && sharing.add(second));
        first->addDependent(&watcher);
        second->addDependent(&watcher);
        EXPECT_EQ(m_amount->getHoldCount(), holds + 2);
        // Deletes first, which gives one notice and one hold back. The sharing list still has the
        // old address, so its items must not be read from here on.
        owning.deleteItemAt(0);
        EXPECT_EQ(watcher.endNotices, 1);
        EXPECT_EQ(m_amount->getHoldCount(), holds + 1);
        // A list that only shares items forgets them without deleting.
        sharing.deleteItems();
        EXPECT_EQ(m_amount->getHoldCount(), holds + 1);
        EXPECT_TRUE(sharing.isEmpty());
    }
    // The end of the block destroyed the owning list and with it second, so the notices go from 1
    // to 2 and the last hold is returned.
    EXPECT_EQ(watcher.endNotices, 2);
    EXPECT_EQ(m_amount->getHoldCount(), holds);
}

} // namespace

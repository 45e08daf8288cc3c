#include "foundation/containers/CSSortedObArray.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Ordered by key; equal when key and tag match, so that elements of one
// key but different tags are neither equal nor less than each other.
class Item : public CSSortableObject {
public:
    Item(int32_t key, int32_t tag, int* deaths) : key(key), tag(tag), m_deaths(deaths) {}
    ~Item() override
    {
        if (m_deaths)
            ++*m_deaths;
    }

    bool isLessThan(const CSSortableObject* other) const override { return key < static_cast<const Item*>(other)->key; }
    BOOL isEqual(const CSObject* other) const override
    {
        const auto* item = static_cast<const Item*>(other);
        return key == item->key && tag == item->tag;
    }
    int32_t getSortKey() const override { return key; }

    int32_t key;
    int32_t tag;

private:
    int* m_deaths;
};

class CSSortedObArrayTest : public ::testing::Test {
protected:
    // Owned by the fixture unless `deaths` is given: those the array deletes.
    Item* item(int32_t key, int32_t tag = 0)
    {
        pool.push_back(std::make_unique<Item>(key, tag, nullptr));
        return pool.back().get();
    }
    Item* counted(int32_t key) { return new Item(key, 0, &deaths); }

    std::vector<int32_t> keys(const CSSortedObArray& sorted) const
    {
        std::vector<int32_t> result;
        for (int32_t i = 0; i < sorted.getSize(); ++i)
            result.push_back(static_cast<Item*>(sorted.getAt(i))->key);
        return result;
    }
    std::vector<int32_t> chunkSizes(const CSSortedObArray& sorted) const
    {
        std::vector<int32_t> sizes;
        for (int32_t i = 0; i < sorted.getChunkCount(); ++i)
            sizes.push_back(sorted.getChunk(i).getSize());
        return sizes;
    }
    // One full chunk of the even keys 0, 2, ... 10126.
    void fillOneChunk(CSSortedObArray& target)
    {
        for (int32_t i = 0; i < CSSortedObArray::maxChunkSize; ++i)
            ASSERT_TRUE(target.insertSorted(item(2 * i), true));
        ASSERT_EQ(chunkSizes(target), (std::vector<int32_t>{5064}));
    }
    void fillOneChunk() { fillOneChunk(array); }

    int deaths = 0;
    std::vector<std::unique_ptr<Item>> pool;
    CSSortedObArray array;
};

TEST_F(CSSortedObArrayTest, InsertSortedOrdersByIsLessThan)
{
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 40; ++i) {
        int32_t key = (i * 17) % 40;
        ASSERT_TRUE(array.insertSorted(item(key), false));
        expected.push_back(i);
    }
    EXPECT_EQ(keys(array), expected);
    EXPECT_EQ(array.getSize(), 40);
    EXPECT_FALSE(array.insertSorted(nullptr, false));
}

TEST_F(CSSortedObArrayTest, AnEqualElementGoesDirectlyBeforeTheHeldOne)
{
    for (int32_t key : {1, 3, 5})
        ASSERT_TRUE(array.insertSorted(item(key), true));
    Item* held = static_cast<Item*>(array.getAt(1));
    Item* twin = item(3);
    EXPECT_FALSE(array.insertSorted(twin, true));
    EXPECT_EQ(array.getSize(), 3);
    ASSERT_TRUE(array.insertSorted(twin, false));
    EXPECT_EQ(array.getAt(1), twin);
    EXPECT_EQ(array.getAt(2), held);
    EXPECT_EQ(array.getSize(), 4);
}

TEST_F(CSSortedObArrayTest, ElementsNeitherEqualNorLessKeepArrivalOrder)
{
    for (int32_t tag = 0; tag < 4; ++tag)
        ASSERT_TRUE(array.insertSorted(item(7, tag), true));
    ASSERT_TRUE(array.insertSorted(item(2), true));
    ASSERT_TRUE(array.insertSorted(item(9), true));
    std::vector<int32_t> tags;
    for (int32_t i = 1; i <= 4; ++i)
        tags.push_back(static_cast<Item*>(array.getAt(i))->tag);
    EXPECT_EQ(tags, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(keys(array), (std::vector<int32_t>{2, 7, 7, 7, 7, 9}));
}

TEST_F(CSSortedObArrayTest, TheElementAfterAFullChunkSplitsItIntoHalves)
{
    struct {
        const char* name;
        int32_t key;
        std::vector<int32_t> sizes;
        int32_t index;
    } cases[] = {
        {"greater than the upper half's first: upper chunk", 7001, {2532, 2533}, 3501},
        {"below the upper half: lower chunk", 11, {2533, 2532}, 6},
        {"between the halves: end of the lower chunk", 5063, {2533, 2532}, 2532},
        {"after everything", 20001, {2532, 2533}, 5064},
    };
    for (const auto& each : cases) {
        CSSortedObArray sorted;
        fillOneChunk(sorted);
        Item* added = item(each.key);
        ASSERT_TRUE(sorted.insertSorted(added, true)) << each.name;
        EXPECT_EQ(chunkSizes(sorted), each.sizes) << each.name;
        EXPECT_EQ(sorted.getSize(), 5065) << each.name;
        EXPECT_EQ(sorted.getAt(each.index), added) << each.name;
        std::vector<int32_t> all = keys(sorted);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end())) << each.name;
        // The upper half starts where the lower one was cut.
        EXPECT_EQ(static_cast<Item*>(sorted.getChunk(1).getAt(0))->key, 5064) << each.name;
    }
}

TEST_F(CSSortedObArrayTest, FindEqualGivesTheGlobalIndexAcrossChunks)
{
    fillOneChunk();
    ASSERT_TRUE(array.insertSorted(item(20001), true)); // two chunks now
    const struct {
        int32_t key;
        bool found;
        int32_t index;
    } cases[] = {
        {0, true, 0},
        {5064, true, 2532}, // the upper chunk's first element
        {5066, true, 2533},
        {10126, true, 5063},
        {20001, true, 5064},
        {-1, false, 0},
        {5063, false, 2532},
        {5065, false, 2533},
        {30000, false, 5065},
    };
    for (const auto& each : cases) {
        Item probe(each.key, 0, nullptr);
        int32_t index = -1;
        CSSortableObject* found = array.findEqual(&probe, index);
        EXPECT_EQ(found != nullptr, each.found) << each.key;
        EXPECT_EQ(index, each.index) << each.key;
        if (found) {
            EXPECT_EQ(static_cast<Item*>(found)->key, each.key);
        }
        EXPECT_EQ(array.contains(&probe), each.found) << each.key;
    }
    Item probe(1, 0, nullptr);
    CSSortedObArray empty;
    int32_t index = -1;
    EXPECT_EQ(empty.findEqual(&probe, index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(CSSortedObArrayTest, InsertAtChecksTheNeighboursOrder)
{
    fillOneChunk();
    ASSERT_TRUE(array.insertSorted(item(20001), true)); // chunks 0..5062 and 5064..10126, 20001
    // In the second chunk, before 5068 (global 2534): the element before is 5066.
    EXPECT_FALSE(array.insertAt(item(5065), 2534));
    // The element at the position must not be less than the new one.
    EXPECT_FALSE(array.insertAt(item(5069), 2534));
    EXPECT_TRUE(array.insertAt(item(5067), 2534));
    EXPECT_EQ(static_cast<Item*>(array.getAt(2534))->key, 5067);

    // Inside the first chunk the element before is not looked at.
    EXPECT_TRUE(array.insertAt(item(-5), 3));
    EXPECT_EQ(static_cast<Item*>(array.getAt(3))->key, -5);
    // Nor is the element at the position when it is the chunk's last.
    EXPECT_TRUE(array.insertAt(item(-7), 2532));
    EXPECT_EQ(static_cast<Item*>(array.getAt(2532))->key, -7);
    EXPECT_EQ(chunkSizes(array), (std::vector<int32_t>{2534, 2534}));
    // At or past the end: the end of the last chunk.
    EXPECT_TRUE(array.insertAt(item(30000), 99999));
    EXPECT_EQ(static_cast<Item*>(array.getAt(array.getSize() - 1))->key, 30000);
    EXPECT_FALSE(array.insertAt(item(1), -1));
    EXPECT_FALSE(array.insertAt(nullptr, 0));
}

TEST_F(CSSortedObArrayTest, InsertAtSplitsAFullChunkAndFollowsThePosition)
{
    fillOneChunk();
    ASSERT_TRUE(array.insertAt(item(6001), 3001)); // between 6000 and 6002
    EXPECT_EQ(chunkSizes(array), (std::vector<int32_t>{2532, 2533}));
    EXPECT_EQ(array.getChunk(1).getAt(3001 - 2532), array.getAt(3001));
    EXPECT_EQ(static_cast<Item*>(array.getAt(3001))->key, 6001);

    CSSortedObArray other;
    for (int32_t i = 0; i < CSSortedObArray::maxChunkSize; ++i)
        ASSERT_TRUE(other.insertAt(item(2 * i), i));
    ASSERT_TRUE(other.insertAt(item(1), 1));
    EXPECT_EQ(chunkSizes(other), (std::vector<int32_t>{2533, 2532}));
}

TEST_F(CSSortedObArrayTest, InsertionIntoAnEmptyArrayMakesTheFirstChunk)
{
    EXPECT_TRUE(array.insertAt(item(4), 10));
    EXPECT_EQ(chunkSizes(array), (std::vector<int32_t>{1}));
    CSSortedObArray sorted;
    EXPECT_TRUE(sorted.insertSorted(item(4), true));
    EXPECT_EQ(chunkSizes(sorted), (std::vector<int32_t>{1}));
}

TEST_F(CSSortedObArrayTest, RemovalDropsEmptiedChunks)
{
    fillOneChunk();
    ASSERT_TRUE(array.insertSorted(item(20001), true));
    ASSERT_TRUE(array.insertSorted(item(20003), true)); // the second chunk: 2534
    // Empty the first chunk from its front.
    for (int32_t i = 0; i < 2532; ++i)
        ASSERT_NE(array.removeAt(0), nullptr);
    EXPECT_EQ(chunkSizes(array), (std::vector<int32_t>{2534}));
    EXPECT_EQ(static_cast<Item*>(array.getAt(0))->key, 5064);
    EXPECT_EQ(array.getSize(), 2534);
    EXPECT_EQ(array.removeAt(2534), nullptr);
    EXPECT_EQ(array.removeAt(-1), nullptr);
    EXPECT_EQ(array.getAt(2534), nullptr);
    EXPECT_EQ(array.getAt(-1), nullptr);
    EXPECT_EQ(array.elementAt(2534), nullptr);
}

TEST_F(CSSortedObArrayTest, DeleteAtAndRemoveAllDeleteTheElements)
{
    for (int32_t key : {3, 1, 2})
        ASSERT_TRUE(array.insertSorted(counted(key), true));
    array.deleteAt(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(keys(array), (std::vector<int32_t>{1, 3}));
    array.removeAll();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(array.getSize(), 0);
    EXPECT_EQ(array.getChunkCount(), 0);
    ASSERT_TRUE(array.insertSorted(counted(5), true));
    array.removeAll();
    EXPECT_EQ(deaths, 4);
}

TEST_F(CSSortedObArrayTest, SetAtAndElementAtReachTheSlot)
{
    for (int32_t key : {1, 2, 3})
        ASSERT_TRUE(array.insertSorted(item(key), true));
    Item* replacement = item(20);
    EXPECT_TRUE(array.setAt(replacement, 1));
    EXPECT_EQ(array.getAt(1), replacement);
    EXPECT_FALSE(array.setAt(replacement, 3));
    CSObject** slot = array.elementAt(2);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, array.getAt(2));
}

TEST_F(CSSortedObArrayTest, CopiesShareTheElementsInTheSameChunks)
{
    fillOneChunk();
    ASSERT_TRUE(array.insertSorted(item(20001), true));
    CSSortedObArray copy(array);
    EXPECT_EQ(chunkSizes(copy), chunkSizes(array));
    EXPECT_EQ(copy.getSize(), array.getSize());
    for (int32_t i : {0, 2531, 2532, 5064})
        EXPECT_EQ(copy.getAt(i), array.getAt(i)) << i;
    copy.removeAt(0);
    EXPECT_EQ(array.getSize(), 5065);

    CSSortedObArray assigned;
    assigned = copy;
    EXPECT_EQ(chunkSizes(assigned), chunkSizes(copy));
    EXPECT_EQ(assigned.getAt(0), copy.getAt(0));
}

TEST_F(CSSortedObArrayTest, AllocationFailureRefusesTheInsertion)
{
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_FALSE(array.insertSorted(item(1), true));
        EXPECT_FALSE(array.insertAt(item(1), 0));
    }
    EXPECT_EQ(array.getSize(), 0);
    fillOneChunk();
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_FALSE(array.insertSorted(item(1), true));
        EXPECT_FALSE(array.insertAt(item(1), 1));
    }
    EXPECT_EQ(chunkSizes(array), (std::vector<int32_t>{5064}));
    EXPECT_EQ(array.getSize(), 5064);
    {
        // The new chunk gets its block; the insertion after the split needs none.
        AfxBlockAllocationLimit oneBlock(1);
        EXPECT_TRUE(array.insertSorted(item(1), true));
    }
    EXPECT_EQ(chunkSizes(array), (std::vector<int32_t>{2533, 2532}));
}

TEST_F(CSSortedObArrayTest, ChunkOperations)
{
    CSSortedSubArray chunk;
    for (int32_t key : {5, 1, 3, 3})
        ASSERT_TRUE(chunk.insertSorted(item(key)));
    ASSERT_TRUE(chunk.insertAtOrSorted(item(4), -1));
    ASSERT_TRUE(chunk.insertAtOrSorted(item(100), 0)); // no order check here
    std::vector<int32_t> result;
    for (int32_t i = 0; i < chunk.getSize(); ++i)
        result.push_back(static_cast<Item*>(chunk.getAt(i))->key);
    EXPECT_EQ(result, (std::vector<int32_t>{100, 1, 3, 3, 4, 5}));
    chunk.removeAt(0);

    int32_t index = -1;
    CSSortableObject* found = chunk.findByKey(4, index);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(chunk.findByKey(2, index), nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(chunk.findByKey(9, index), nullptr);
    EXPECT_EQ(index, 5);
    Item probe(5, 0, nullptr);
    EXPECT_EQ(chunk.findEqual(&probe, index), chunk.getAt(4));
    EXPECT_EQ(index, 4);
}

TEST_F(CSSortedObArrayTest, SortKeysCompareAsUnsigned)
{
    CSSortedSubArray chunk;
    // Ascending as unsigned: 1, 0x7FFFFFFF, then -2 (0xFFFFFFFE).
    for (int32_t key : {1, 0x7FFFFFFF, -2})
        ASSERT_TRUE(chunk.add(item(key)));
    int32_t index = -1;
    EXPECT_EQ(chunk.findByKey(0xFFFFFFFEu, index), chunk.getAt(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(chunk.findByKey(0x80000000u, index), nullptr);
    EXPECT_EQ(index, 2);
}

} // namespace

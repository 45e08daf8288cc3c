/*
 * Checks the hash maps for word, pointer and string keys: their hash values, iteration order,
 * behaviour when memory runs out and run-time classes. Iteration goes through the buckets in
 * ascending order and through each bucket from the newest entry to the oldest, so the expected
 * orders follow from the hash and the table size. Entries are stored in blocks, and
 * AfxBlockAllocationLimit caps the allocations that may still succeed while it is in scope, which
 * makes each insertion's need for memory visible.
 */
#include "platform/mfc/collections/CHashMap.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A step of a case: add the key (or, with remove, take it out).
template <typename Key>
struct Step {
    Key key;
    bool remove = false;
};

// The steps are applied in turn to a fresh map. The expected list is the complete iteration order
// afterwards, so its length is also the number of entries left.
template <typename Key>
struct HashOrderCase {
    const char* name;
    UINT hashSize; // 0: the default table
    std::vector<Step<Key>> steps;
    std::vector<Key> expected;
};

// GetNextAssoc fills in the current pair and moves the position on, setting it to null after the
// last entry, which ends the loop. Key and Value appear in no parameter, so callers must name
// them.
template <typename Map, typename Key, typename Value>
std::vector<Key> keysInOrder(const Map& map)
{
    std::vector<Key> keys;
    POSITION position = map.GetStartPosition();
    while (position) {
        Key key{};
        Value value{};
        map.GetNextAssoc(position, key, value);
        keys.push_back(key);
    }
    return keys;
}

void* fakePointer(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

TEST(CHashMapTest, HashValues)
{
    // Word and pointer keys are hashed by dropping the low four bits: 0x000F gives 0, 0x0010 gives
    // 1 and 0xFFFF gives 0x0FFF. Sixteen neighbouring keys therefore share a hash.
    EXPECT_EQ(AfxHashKey(WORD{0x000F}), 0u);
    EXPECT_EQ(AfxHashKey(WORD{0x0010}), 1u);
    EXPECT_EQ(AfxHashKey(WORD{0xFFFF}), 0x0FFFu);
    EXPECT_EQ(AfxHashKey(fakePointer(0x12345)), 0x1234u);

    // For strings the hash starts at 0 and each unit makes it h * 33 + unit. For "ab" that is 97 *
    // 33 + 98 = 3299.
    struct {
        const char16_t* text;
        UINT hash;
    } strings[] = {
        {u"", 0},
        {u"a", 97},
        {u"ab", 97 * 33 + 98},
        {u"\u00e9t\u00e9", (0xE9 * 33 + 0x74) * 33 + 0xE9},
        // h * 33 wraps at 32 bits.
        {u"Section1", 3882829862u},
        {u"abcdefghijklmnop", 977873800u},
    };
    for (const auto& each : strings)
        EXPECT_EQ(AfxHashKey(CString(each.text)), each.hash) << CString(each.text).ToUtf8();
    // Every unit counts, a zero unit too.
    EXPECT_EQ(AfxHashKey(CString(u"a\0b", 3)), (97u * 33 + 0) * 33 + 98);
}

// In the first case the table has 17 buckets. 0x0005, 0x0110 and 0x0003 fall into bucket 0, since
// 0x11 % 17 is 0; 0x0010 and 0x0120 fall into bucket 1 and 0x0020 into bucket 2. Reading each
// bucket from its newest entry gives 0x0003, 0x0110, 0x0005, then 0x0120, 0x0010, then 0x0020.
TEST(CHashMapTest, WordKeysIterateByBucketThenNewestFirst)
{
    // Bucket = (key >> 4) % size.
    const std::vector<HashOrderCase<WORD>> cases = {
        {"one bucket holds the newest first",
         0,
         {{0x0010}, {0x0005}, {0x0110}, {0x0020}, {0x0003}, {0x0120}},
         {0x0003, 0x0110, 0x0005, 0x0120, 0x0010, 0x0020}},
        {"a removal closes the chain",
         0,
         {{0x0010}, {0x0005}, {0x0110}, {0x0020}, {0x0003}, {0x0120}, {0x0110, true}},
         {0x0003, 0x0005, 0x0120, 0x0010, 0x0020}},
        {"a key added again is the newest of its bucket",
         0,
         {{0x0005}, {0x0003}, {0x0005, true}, {0x0005}},
         {0x0005, 0x0003}},
        {"the default table orders by bucket",
         0,
         {{0x0060}, {0x0050}, {0x0040}, {0x0010}, {0x0000}},
         {0x0000, 0x0010, 0x0040, 0x0050, 0x0060}},
        {"a table of 5 buckets",
         5,
         {{0x0060}, {0x0050}, {0x0040}, {0x0010}, {0x0000}},
         {0x0000, 0x0050, 0x0010, 0x0060, 0x0040}},
    };
    for (const auto& each : cases) {
        CMapWordToPtr map;
        if (each.hashSize)
            map.InitHashTable(each.hashSize);
        for (const auto& step : each.steps) {
            if (step.remove)
                EXPECT_TRUE(map.RemoveKey(step.key)) << each.name;
            else
                map.SetAt(step.key, fakePointer(step.key + 1u));
        }
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // commas of the template list.
        EXPECT_EQ((keysInOrder<CMapWordToPtr, WORD, void*>(map)), each.expected) << each.name;
        EXPECT_EQ(map.GetCount(), static_cast<INT_PTR>(each.expected.size())) << each.name;
    }
}

// With 17 buckets, 0x110 and 0x220 shift to 17 and 34 and share bucket 0, while 0x10 lands in 1
// and 0x100 in 16. With 3 buckets, 0x220, 0x10 and 0x100 all land in bucket 1 and 0x110 in 2.
TEST(CHashMapTest, PointerKeysIterateByBucketThenNewestFirst)
{
    // Bucket = (address >> 4) % size.
    const std::vector<HashOrderCase<uintptr_t>> cases = {
        {"default table", 0, {{0x100}, {0x110}, {0x10}, {0x220}}, {0x220, 0x110, 0x10, 0x100}},
        {"removal of a bucket's newest", 0, {{0x100}, {0x110}, {0x10}, {0x220}, {0x220, true}}, {0x110, 0x10, 0x100}},
        {"a table of 3 buckets", 3, {{0x100}, {0x110}, {0x10}, {0x220}}, {0x220, 0x10, 0x100, 0x110}},
    };
    for (const auto& each : cases) {
        CMapPtrToWord map;
        if (each.hashSize)
            map.InitHashTable(each.hashSize);
        for (const auto& step : each.steps) {
            if (step.remove)
                EXPECT_TRUE(map.RemoveKey(fakePointer(step.key))) << each.name;
            else
                map.SetAt(fakePointer(step.key), 7);
        }
        // The keys are turned back into integers so that they can be compared with the expected
        // list.
        std::vector<uintptr_t> keys;
        for (void* key : keysInOrder<CMapPtrToWord, void*, WORD>(map))
            keys.push_back(reinterpret_cast<uintptr_t>(key));
        EXPECT_EQ(keys, each.expected) << each.name;
    }
}

// "a" hashes to 97 and "r" to 114. They differ by 17, so they collide in the default table but not
// in one of 5 buckets, where the remainders are 2 and 4.
TEST(CHashMapTest, StringKeysIterateByBucketThenNewestFirst)
{
    // With 17 buckets: "" 0, "ab" 1, "a" and "r" 12, "A" 14, "ba" 16.
    // With 5: "" and "A" 0, "ba" 1, "a" 2, "ab" and "r" 4.
    const std::vector<HashOrderCase<std::u16string>> cases = {
        {"default table",
         0,
         {{u"ba"}, {u"a"}, {u""}, {u"ab"}, {u"r"}, {u"A"}},
         {u"", u"ab", u"r", u"a", u"A", u"ba"}},
        {"removal inside a bucket",
         0,
         {{u"ba"}, {u"a"}, {u""}, {u"ab"}, {u"r"}, {u"A"}, {u"r", true}},
         {u"", u"ab", u"a", u"A", u"ba"}},
        {"re-added key first in its bucket", 0, {{u"a"}, {u"r"}, {u"a", true}, {u"a"}}, {u"a", u"r"}},
        {"a table of 5 buckets",
         5,
         {{u"ba"}, {u"a"}, {u""}, {u"ab"}, {u"r"}, {u"A"}},
         {u"A", u"", u"ba", u"a", u"r", u"ab"}},
    };
    for (const auto& each : cases) {
        CMapStringToPtr map;
        // In MFC a false second argument puts off allocating the table until the first insertion,
        // whereas the other tests use the default.
        if (each.hashSize)
            map.InitHashTable(each.hashSize, false);
        for (const auto& step : each.steps) {
            if (step.remove)
                EXPECT_TRUE(map.RemoveKey(CString(step.key))) << each.name;
            else
                map.SetAt(CString(step.key), nullptr);
        }
        std::vector<std::u16string> keys;
        for (const CString& key : keysInOrder<CMapStringToPtr, CString, void*>(map))
            keys.push_back(key.str());
        EXPECT_EQ(keys, each.expected) << each.name;
    }
}

TEST(CHashMapTest, StringKeysAreCaseSensitive)
{
    CMapStringToString map;
    map.SetAt(u"Key", u"upper");
    map.SetAt(u"key", u"lower");
    map.SetAt(u"key", u"replaced");
    EXPECT_EQ(map.GetCount(), 2);
    CString value;
    ASSERT_TRUE(map.Lookup(u"Key", value));
    EXPECT_EQ(value, u"upper");
    ASSERT_TRUE(map.Lookup(u"key", value));
    EXPECT_EQ(value, u"replaced");
    EXPECT_FALSE(map.Lookup(u"KEY", value));
    // Indexing with an unknown key inserts an empty value, which is why the count rises to 3. The
    // failed Lookup before it added nothing.
    EXPECT_TRUE(map[u"new"].IsEmpty());
    EXPECT_EQ(map.GetCount(), 3);
}

TEST(CHashMapTest, TableSizeSurvivesRemoveAllButNotAResizeOfAFullMap)
{
    CMapWordToPtr map;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    map.InitHashTable(5);
    map.SetAt(0x0060, nullptr);
    map.InitHashTable(11); // ignored: the map is not empty
    // A size of zero has no effect here either; the table keeps its 5 buckets.
    map.InitHashTable(0);
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    map.RemoveAll();
    EXPECT_EQ(map.GetHashTableSize(), 5u);
    // Bucket 1 before bucket 4 of five; with 17 buckets 0x0040 would come first.
    map.SetAt(0x0040, nullptr);
    map.SetAt(0x0060, nullptr);
    EXPECT_EQ((keysInOrder<CMapWordToPtr, WORD, void*>(map)), (std::vector<WORD>{0x0060, 0x0040}));
}

TEST(CHashMapTest, FailedInsertionLeavesTheMapAsItWas)
{
    // The argument is the block size: one block holds two entries. The first insertion needs two
    // allocations, the table and a block, and the third entry needs another block.
    CMapWordToPtr map(2);
    {
        AfxBlockAllocationLimit noMemory(0); // not even the table
        EXPECT_THROW(map.SetAt(1, nullptr), CMemoryException);
    }
    {
        AfxBlockAllocationLimit tableOnly(1); // the table, not the first block
        EXPECT_THROW(map.SetAt(1, nullptr), CMemoryException);
    }
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    map.SetAt(0x0010, fakePointer(1));
    map.SetAt(0x0020, fakePointer(2)); // fills the block of two
    {
        AfxBlockAllocationLimit noMemory(0);
        map.SetAt(0x0010, fakePointer(3)); // a replacement needs nothing
        EXPECT_THROW(map.SetAt(0x0030, nullptr), CMemoryException);
        EXPECT_EQ((keysInOrder<CMapWordToPtr, WORD, void*>(map)), (std::vector<WORD>{0x0010, 0x0020}));
        void* value = nullptr;
        ASSERT_TRUE(map.Lookup(0x0010, value));
        EXPECT_EQ(value, fakePointer(3));

        // A removed entry's storage serves the next insertion.
        EXPECT_TRUE(map.RemoveKey(0x0020));
        map.SetAt(0x0030, nullptr);
        EXPECT_EQ(map.GetCount(), 2);
    }
    // The last removal frees the storage, so the next insertion needs memory.
    EXPECT_TRUE(map.RemoveKey(0x0010));
    EXPECT_TRUE(map.RemoveKey(0x0030));
    // This limit holds to the end of the test, so both calls below run without memory.
    AfxBlockAllocationLimit noMemory(0);
    EXPECT_THROW(map.SetAt(0x0010, nullptr), CMemoryException);
    // The map is empty now, so the resize is not ignored as it would be for a filled map. It
    // allocates the new table at once and throws.
    EXPECT_THROW(map.InitHashTable(7), CMemoryException);
}

TEST(CHashMapTest, ManyEntriesAcrossBlocksStayReachable)
{
    // With three entries to a block, 200 entries spread over at least 67 blocks, so bucket chains
    // run from one block to another.
    CMapStringToOb map(3);
    class Item : public CObject {};
    // The vector gets its full size here and does not grow later, so the addresses stored in the
    // map stay valid.
    std::vector<Item> items(200);
    for (int i = 0; i < 200; ++i)
        map.SetAt(CString::FromUtf8(std::to_string(i)), &items[static_cast<size_t>(i)]);
    // Taking out the even numbers leaves gaps throughout the blocks; the 100 odd ones must still
    // be found with their own values.
    for (int i = 0; i < 200; i += 2)
        EXPECT_TRUE(map.RemoveKey(CString::FromUtf8(std::to_string(i))));
    EXPECT_EQ(map.GetCount(), 100);
    for (int i = 0; i < 200; ++i) {
        CObject* found = nullptr;
        bool present = map.Lookup(CString::FromUtf8(std::to_string(i)), found);
        EXPECT_EQ(present, i % 2 == 1) << i;
        if (present) {
            EXPECT_EQ(found, &items[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ((keysInOrder<CMapStringToOb, CString, CObject*>(map)).size(), 100u);
}

TEST(CHashMapTest, EachMapHasItsRunTimeClass)
{
    CMapPtrToPtr ptrToPtr;
    CMapStringToString stringToString;
    EXPECT_STREQ(ptrToPtr.GetRuntimeClass()->m_lpszClassName, "CMapPtrToPtr");
    EXPECT_STREQ(stringToString.GetRuntimeClass()->m_lpszClassName, "CMapStringToString");
    EXPECT_TRUE(stringToString.IsKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace

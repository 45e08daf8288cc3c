/*
 * Checks a map from words to object pointers, mainly that keys sharing a bucket stay distinct
 * through replacement, removal and iteration. The constructor argument is the size of the hash
 * table here, as the last check of the second test shows, and small tables are used to force
 * collisions. The objects belong to the tests and outlive the maps.
 */
#include "platform/mfc/collections/CMapWordToOb.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class Item : public CObject {};

TEST(CMapWordToObTest, KeysThatShareABucketStayApart)
{
    Item items[4];
    CMapWordToOb map(3);
    map.SetAt(1, &items[0]);
    map.SetAt(4, &items[1]); // same bucket as 1
    map.SetAt(7, &items[2]);
    map.SetAt(4, &items[3]); // replaces
    EXPECT_EQ(map.GetCount(), 3);
    CObject* found = nullptr;
    ASSERT_TRUE(map.Lookup(4, found));
    EXPECT_EQ(found, &items[3]);
    // 10 leaves remainder 1 when divided by 3, like 1, 4 and 7, so it must be told apart from them
    // by key.
    EXPECT_FALSE(map.Lookup(10, found));

    // 4 was inserted between 1 and 7, so removing it must leave both neighbours reachable.
    EXPECT_TRUE(map.RemoveKey(4));
    EXPECT_FALSE(map.RemoveKey(4));
    EXPECT_TRUE(map.Lookup(1, found));
    EXPECT_EQ(found, &items[0]);
    EXPECT_TRUE(map.Lookup(7, found));
    EXPECT_EQ(map.GetCount(), 2);

    map[9] = &items[1];
    EXPECT_EQ(map[9], &items[1]);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup(1, found));
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapWordToObTest, IterationVisitsEveryEntryOnce)
{
    Item item;
    CMapWordToOb map(10);
    std::map<WORD, int> expected;
    // 0, 10, 20 and 65530 are all multiples of the table size, and 0xFFFF is the largest key a
    // WORD can hold.
    for (WORD key : {0, 10, 20, 3, 9, 0xFFFF, 65530}) {
        map.SetAt(key, &item);
        expected[key] = 0;
    }
    POSITION position = map.GetStartPosition();
    while (position) {
        WORD key = 0;
        CObject* value = nullptr;
        map.GetNextAssoc(position, key, value);
        // Checked before the increment, because indexing the std::map would quietly add an
        // unexpected key.
        ASSERT_TRUE(expected.count(key));
        ++expected[key];
        EXPECT_EQ(value, &item);
    }
    for (const auto& [key, visits] : expected)
        EXPECT_EQ(visits, 1) << key;
    EXPECT_EQ(map.GetHashTableSize(), 10u);
}

} // namespace

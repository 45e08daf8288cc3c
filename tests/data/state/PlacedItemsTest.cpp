// The report state's table of placed items: what it finds after any mix of
// placings, replacings and lettings go is what a map given the same finds.
#include "data/state/DSPlacedItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

TEST(PlacedItemsTest, FindsWhatAMapGivenTheSamePlacingsAndLettingsGoFinds)
{
    // Keys and items stand for definitions and items: only their addresses
    // count, the table never looks at them.
    std::vector<int> keys(300);
    std::vector<int> items(2 * keys.size());
    const auto itemOf = [&items](size_t index) { return reinterpret_cast<DSFieldOffsetItem*>(&items[index]); };
    DSPlacedItems table;
    std::map<const void*, DSFieldOffsetItem*> model;
    const auto sameAsModel = [&]() {
        ASSERT_EQ(table.size(), model.size());
        for (const int& key : keys) {
            const auto found = model.find(&key);
            ASSERT_EQ(table.find(&key), found == model.end() ? nullptr : found->second);
        }
    };
    uint32_t seed = 2026;
    for (int step = 0; step < 4000; ++step) {
        seed = seed * 1103515245u + 12345u;
        const size_t key = (seed >> 8) % keys.size();
        // A key's item is one of two of its own, so that an item is placed
        // under one key at most.
        DSFieldOffsetItem* item = itemOf(key + ((seed >> 4) & 1) * keys.size());
        switch ((seed >> 24) % 5) {
        case 0:
        case 1:
        case 2:
            ASSERT_TRUE(table.place(&keys[key], item));
            model[&keys[key]] = item;
            break;
        case 3: {
            const auto placed = model.find(&keys[key]);
            const bool isPlaced = placed != model.end() && placed->second == item;
            ASSERT_EQ(table.forget(item), isPlaced);
            if (isPlaced)
                model.erase(placed);
            break;
        }
        default:
            if (step % 500 == 0) {
                table.clear();
                model.clear();
            }
            break;
        }
        if (step % 40 == 0)
            sameAsModel();
    }
    sameAsModel();
    ASSERT_GT(model.size(), 16u) << "the table grew";
    // Every item let go in turn leaves the others found.
    while (!model.empty()) {
        const auto first = model.begin();
        ASSERT_TRUE(table.forget(first->second));
        model.erase(first);
        sameAsModel();
    }
}

TEST(PlacedItemsTest, NoKeyIsNeitherPlacedNorFound)
{
    DSPlacedItems table;
    int item = 0;
    EXPECT_EQ(table.find(nullptr), nullptr);
    EXPECT_FALSE(table.place(nullptr, reinterpret_cast<DSFieldOffsetItem*>(&item)));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(table.forget(reinterpret_cast<DSFieldOffsetItem*>(&item)));
}

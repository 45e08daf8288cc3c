/*
 * Checks an array that hands out DWORD values in pairs. The pairs lie one after another as single
 * values, so a pair index is half a value index and a size counts two values as one. The tests
 * compare whole contents through pairsOf, mostly starting from the three pairs that threePairs
 * builds. Indexes out of range throw on access, while calls that may have to grow the array return
 * false.
 */
#include "foundation/containers/CSDWordPairArray.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;

Pairs pairsOf(const CSDWordPairArray& array)
{
    Pairs pairs;
    for (int32_t i = 0; i < array.getSize(); ++i) {
        DWORD first = 0;
        DWORD second = 0;
        array.getAt(i, first, second);
        pairs.emplace_back(first, second);
    }
    return pairs;
}

// Uses EXPECT_TRUE because the fatal ASSERT macros can only stand in functions that return void.
CSDWordPairArray threePairs()
{
    CSDWordPairArray array;
    for (DWORD i = 1; i <= 3; ++i)
        EXPECT_TRUE(array.addPair(i, i * 10));
    return array;
}

TEST(CSDWordPairArrayTest, PairsAreKeptInOrder)
{
    EXPECT_EQ(pairsOf(threePairs()), (Pairs{{1, 10}, {2, 20}, {3, 30}}));
}

TEST(CSDWordPairArrayTest, InsertPairAtInsertsInsideAndAppendsOtherwise)
{
    struct Case {
        int32_t index;
        Pairs expected;
    };
    // Index 3 equals the size and -1 lies before the start; both append.
    const Case cases[] = {
        {0, {{7, 70}, {1, 10}, {2, 20}, {3, 30}}},
        {2, {{1, 10}, {2, 20}, {7, 70}, {3, 30}}},
        {3, {{1, 10}, {2, 20}, {3, 30}, {7, 70}}},
        {-1, {{1, 10}, {2, 20}, {3, 30}, {7, 70}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.index);
        CSDWordPairArray array = threePairs();
        ASSERT_TRUE(array.insertPairAt(each.index, 7, 70));
        EXPECT_EQ(pairsOf(array), each.expected);
    }
}

TEST(CSDWordPairArrayTest, RemoveAtRemovesBothValues)
{
    CSDWordPairArray array = threePairs();
    array.removeAt(1);
    EXPECT_EQ(pairsOf(array), (Pairs{{1, 10}, {3, 30}}));
    // Index 2 was valid until the removal left two pairs.
    EXPECT_THROW(array.removeAt(2), CInvalidArgException);
    EXPECT_EQ(pairsOf(array), (Pairs{{1, 10}, {3, 30}}));
}

TEST(CSDWordPairArrayTest, SetSizeCountsPairs)
{
    CSDWordPairArray array = threePairs();
    ASSERT_TRUE(array.setSize(4));
    // Growing by one pair adds two values, both cleared to 0.
    EXPECT_EQ(pairsOf(array), (Pairs{{1, 10}, {2, 20}, {3, 30}, {0, 0}}));
    ASSERT_TRUE(array.setSize(1));
    EXPECT_EQ(pairsOf(array), (Pairs{{1, 10}}));
    EXPECT_FALSE(array.setSize(-1));
    // 0x40000000 pairs would take 0x80000000 values, one more than a signed 32-bit size can hold.
    EXPECT_FALSE(array.setSize(0x40000000));
}

TEST(CSDWordPairArrayTest, CheckedAccessRefusesPairsOutOfRange)
{
    CSDWordPairArray array = threePairs();
    array.setPairAt(2, 8, 80);
    EXPECT_EQ(pairsOf(array).back(), (std::pair<DWORD, DWORD>{8, 80}));
    DWORD first = 0;
    DWORD second = 0;
    EXPECT_THROW(array.getAt(3, first, second), CInvalidArgException);
    EXPECT_THROW(array.getAt(-1, first, second), CInvalidArgException);
    EXPECT_THROW(array.setPairAt(3, 1, 1), CInvalidArgException);
    // Twice this index does not fit in 32 signed bits, so the range must be checked on pairs,
    // before any doubling.
    EXPECT_THROW(array.setPairAt(0x7FFFFFFF, 1, 1), CInvalidArgException);
    EXPECT_EQ(pairsOf(array), (Pairs{{1, 10}, {2, 20}, {8, 80}}));
}

TEST(CSDWordPairArrayTest, CopiesAreIndependent)
{
    CSDWordPairArray source = threePairs();
    CSDWordPairArray copied(source);
    CSDWordPairArray assigned;
    // The target starts with a pair of its own, so the assignment has to replace the contents and
    // not add to them.
    ASSERT_TRUE(assigned.addPair(5, 5));
    assigned = source;
    source.setPairAt(0, 0, 0);
    EXPECT_EQ(pairsOf(copied), (Pairs{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(pairsOf(assigned), (Pairs{{1, 10}, {2, 20}, {3, 30}}));
}

TEST(CSDWordPairArrayTest, AddPairWhoseSecondValueFailsKeepsTheFirst)
{
    CSDWordPairArray array;
    {
        // The first value gets a block of one; the second needs another.
        AfxBlockAllocationLimit oneBlock(1);
        EXPECT_FALSE(array.addPair(1, 10));
    }
    // One value is stored, which is half a pair, so the size is still 0.
    EXPECT_EQ(array.getSize(), 0);
    // The kept first value pairs with the next value added.
    ASSERT_TRUE(array.addPair(2, 20));
    // The values are now 1, 2, 20: the first two form the pair and 20 waits for a partner.
    EXPECT_EQ(pairsOf(array), (Pairs{{1, 2}}));
}

} // namespace

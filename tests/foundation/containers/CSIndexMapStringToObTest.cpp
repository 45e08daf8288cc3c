/*
 * Checks a map from strings to objects that also keeps its values in a sorted list. An ordered set
 * first puts the key into the main map, then links a node into the order list, then records that
 * node's position under the key, so a failure can leave the key set but not listed. The map
 * deletes the values it still holds when it is destroyed, but a value that is replaced or removed
 * passes back to the caller. The fixture counts destroyed values to show which of the two
 * happened.
 */
#include "foundation/containers/CSIndexMapStringToOb.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Valued : public CObject {
public:
    // The counter is held by reference and must outlive the object.
    Valued(int value, int& deaths) : value(value), m_deaths(deaths) {}
    ~Valued() override { ++m_deaths; }

    int value;

private:
    int& m_deaths;
};

// Nonzero means that the first value belongs after the second. Equal values give 0, which is what
// puts a new value behind the equal ones already listed.
int16_t valueAfter(const CObject* first, const CObject* second)
{
    return static_cast<const Valued*>(first)->value > static_cast<const Valued*>(second)->value;
}

// Serves only as a second function whose address can be told from valueAfter.
int16_t never(const CObject*, const CObject*)
{
    return 0;
}

class CSIndexMapStringToObTest : public ::testing::Test {
protected:
    Valued* make(int value) { return new Valued(value, deaths); }

    std::vector<const CObject*> listed() const
    {
        std::vector<const CObject*> order;
        const CObList& list = map.getOrderList();
        // GetNext returns the current value and moves the position on; the position becomes null
        // after the last node.
        for (POSITION position = list.GetHeadPosition(); position;)
            order.push_back(list.GetNext(position));
        return order;
    }
    std::vector<int> listedValues() const
    {
        std::vector<int> values;
        for (const CObject* each : listed())
            values.push_back(static_cast<const Valued*>(each)->value);
        return values;
    }
    // Gives null for an absent key, and also for a key whose value is null.
    CObject* valueOf(const char16_t* key) const
    {
        CObject* found = nullptr;
        return map.lookup(key, found) ? found : nullptr;
    }

    // Declared before the map on purpose: members are destroyed in reverse order, so the map
    // deletes its values while the counter still exists.
    int deaths = 0;
    CSIndexMapStringToOb map{valueAfter};
};

TEST_F(CSIndexMapStringToObTest, KeepsValuesSortedWithEqualOnesAfterTheEarlier)
{
    Valued* firstFive = make(5);
    Valued* secondFive = make(5);
    EXPECT_TRUE(map.setAtOrdered(u"k1", firstFive));
    EXPECT_TRUE(map.setAtOrdered(u"k2", make(3)));
    EXPECT_TRUE(map.setAtOrdered(u"k3", secondFive));
    EXPECT_TRUE(map.setAtOrdered(u"k4", make(9)));
    EXPECT_TRUE(map.setAtOrdered(u"k5", make(1)));
    EXPECT_EQ(listedValues(), (std::vector<int>{1, 3, 5, 5, 9}));
    EXPECT_EQ(listed()[2], firstFive);
    EXPECT_EQ(listed()[3], secondFive);
    EXPECT_EQ(map.getCount(), 5);
}

TEST_F(CSIndexMapStringToObTest, SettingAKeyAgainMovesItsNode)
{
    EXPECT_TRUE(map.setAtOrdered(u"a", make(1)));
    Valued* replaced = make(3);
    EXPECT_TRUE(map.setAtOrdered(u"b", replaced));
    EXPECT_TRUE(map.setAtOrdered(u"c", make(5)));

    Valued* replacement = make(7);
    EXPECT_TRUE(map.setAtOrdered(u"b", replacement));
    EXPECT_EQ(listedValues(), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(valueOf(u"b"), replacement);
    // The replaced value left the map without being deleted.
    EXPECT_EQ(deaths, 0);
    // The map no longer knows this object, so the test has to delete it.
    delete replaced;

    // A value that now sorts earlier is listed anew under its key.
    replacement->value = 2;
    EXPECT_TRUE(map.setAtOrdered(u"b", replacement));
    EXPECT_EQ(listedValues(), (std::vector<int>{1, 2, 5}));
}

TEST_F(CSIndexMapStringToObTest, AnObjectMetBeforeItsPlaceIsNotListedTwice)
{
    Valued* five = make(5);
    EXPECT_TRUE(map.setAtOrdered(u"a", make(1)));
    EXPECT_TRUE(map.setAtOrdered(u"b", five));
    EXPECT_TRUE(map.setAtOrdered(u"c", make(9)));
    // The search meets the object itself before any greater value, so the call returns false and
    // the node stays where it is.
    EXPECT_FALSE(map.setAtOrdered(u"b", five));
    EXPECT_FALSE(map.setAtOrdered(u"other", five));
    EXPECT_EQ(listedValues(), (std::vector<int>{1, 5, 9}));
    // The main map took the key all the same; it goes again so that the
    // destructor does not delete the object twice.
    EXPECT_EQ(valueOf(u"other"), five);
    EXPECT_TRUE(map.removeKey(u"other"));
    EXPECT_EQ(listedValues(), (std::vector<int>{1, 5, 9}));
}

TEST_F(CSIndexMapStringToObTest, RemovalsKeepTheOrderList)
{
    EXPECT_TRUE(map.setAtOrdered(u"a", make(1)));
    EXPECT_TRUE(map.setAtOrdered(u"b", make(2)));
    EXPECT_TRUE(map.setAtOrdered(u"c", make(3)));
    // Removing a key does not delete its value, so the pointer is fetched first.
    CObject* b = valueOf(u"b");
    EXPECT_TRUE(map.removeKey(u"b"));
    EXPECT_FALSE(map.removeKey(u"b"));
    delete b;
    EXPECT_EQ(listedValues(), (std::vector<int>{1, 3}));

    // Called through the base class, the removal must still take the node out of the order list.
    CSMapStringToPtr& base = map;
    EXPECT_TRUE(base.removeKeyAndDelete(u"a"));
    // One death is the delete above, the other is the value of "a".
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(listedValues(), (std::vector<int>{3}));

    // Re-adding a removed key lists it without a stale node.
    EXPECT_TRUE(map.setAtOrdered(u"a", make(0)));
    EXPECT_EQ(listedValues(), (std::vector<int>{0, 3}));

    base.deleteAll();
    // The two more are the values 0 and 3 that were still in the map.
    EXPECT_EQ(deaths, 4);
    EXPECT_TRUE(map.getOrderList().IsEmpty());
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map.setAtOrdered(u"a", make(4)));
    EXPECT_EQ(listedValues(), (std::vector<int>{4}));
}

TEST_F(CSIndexMapStringToObTest, RemoveAllForgetsWithoutDeleting)
{
    Valued* kept = make(1);
    EXPECT_TRUE(map.setAtOrdered(u"a", kept));
    map.removeAll();
    EXPECT_TRUE(map.getOrderList().IsEmpty());
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(deaths, 0);
    delete kept;
}

TEST_F(CSIndexMapStringToObTest, DestructionDeletesEveryValue)
{
    // Lives outside the block, so it can still be read after the map has deleted its values.
    int deathsHere = 0;
    {
        CSIndexMapStringToOb owner(valueAfter);
        EXPECT_TRUE(owner.setAtOrdered(u"a", new Valued(1, deathsHere)));
        EXPECT_TRUE(owner.setAt(u"b", new Valued(2, deathsHere)));
    }
    EXPECT_EQ(deathsHere, 2);
}

TEST_F(CSIndexMapStringToObTest, WithoutAComparisonItIsAPlainMap)
{
    int deathsHere = 0;
    CSIndexMapStringToOb plain;
    auto* object = new Valued(1, deathsHere);
    // The call reports false because nothing was ordered, yet the entry is in the main map.
    EXPECT_FALSE(plain.setAtOrdered(u"a", object));
    CObject* found = nullptr;
    ASSERT_TRUE(plain.lookup(u"a", found));
    EXPECT_EQ(found, object);
    EXPECT_TRUE(plain.getOrderList().IsEmpty());

    // Returns the comparison that was set before, here none. The object already in the map is
    // listed only when its key is set again.
    EXPECT_EQ(plain.setComparison(valueAfter), nullptr);
    EXPECT_TRUE(plain.setAtOrdered(u"a", object));
    EXPECT_EQ(plain.getOrderList().GetCount(), 1);
    EXPECT_EQ(plain.setComparison(never), valueAfter);
    EXPECT_EQ(plain.getComparison(), never);
}

TEST_F(CSIndexMapStringToObTest, FailedInsertionListsNothing)
{
    // Fill the first blocks of the main map, the order list and the
    // position map, so that a new key needs new memory in each.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(map.setAtOrdered(CString::FromUtf8("k" + std::to_string(i)), make(i)));
    Valued* late = make(100);
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_FALSE(map.setAtOrdered(u"late", late));
    }
    // With no block at all the main map fails first, so not even the key is kept.
    EXPECT_EQ(valueOf(u"late"), nullptr);
    EXPECT_EQ(map.getOrderList().GetCount(), 10);
    {
        // The main map and the order list get their blocks, the position map not.
        AfxBlockAllocationLimit twoBlocks(2);
        EXPECT_FALSE(map.setAtOrdered(u"late", late));
    }
    EXPECT_EQ(map.getOrderList().GetCount(), 10);
    // The node already added for the new value has been taken out again, so the last one is still
    // that of "k9".
    EXPECT_EQ(listed().back(), valueOf(u"k9"));
    // The key stays in the main map although the call failed, so the map owns the object from here
    // on.
    EXPECT_EQ(valueOf(u"late"), late);
    EXPECT_TRUE(map.setAtOrdered(u"late", late));
    EXPECT_EQ(listed().back(), late);
}

} // namespace

/*
 * Checks the linked list of object pointers: insertion, removal, searching and behaviour when
 * memory runs out. Positions returned by insertions stay valid while other elements come and go,
 * and the tests rely on that. Most results are compared as whole walks over the list, and where
 * links could break in one direction only, it is walked both ways. The list stores addresses only;
 * the items belong to the fixture.
 */
#include "platform/mfc/collections/CObList.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ListItem : public CObject {};

class CObListTest : public ::testing::Test {
protected:
    // GetNext returns the element at the position and then moves the position on. It becomes null
    // after the tail, which ends the loop; an empty list starts with null and gives an empty
    // result.
    std::vector<const CObject*> forward() const
    {
        std::vector<const CObject*> seen;
        for (POSITION position = list.GetHeadPosition(); position;)
            seen.push_back(list.GetNext(position));
        return seen;
    }
    // Follows the links towards the head, so a wrong back link shows here even if the forward walk
    // looks right.
    std::vector<const CObject*> backward() const
    {
        std::vector<const CObject*> seen;
        for (POSITION position = list.GetTailPosition(); position;)
            seen.push_back(list.GetPrev(position));
        return seen;
    }

    ListItem a, b, c, d, e;
    // The argument is the block size: two nodes fit in a block, so the third insertion needs new
    // memory.
    CObList list{2};
};

TEST_F(CObListTest, InsertionsKeepBothDirectionsLinked)
{
    POSITION atB = list.AddTail(&b);
    list.AddHead(&a);
    POSITION atD = list.AddTail(&d);
    list.InsertBefore(atD, &c);
    list.InsertAfter(atD, &e);
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&a, &b, &c, &d, &e}));
    EXPECT_EQ(backward(), (std::vector<const CObject*>{&e, &d, &c, &b, &a}));
    EXPECT_EQ(list.GetAt(atB), &b);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &e);
    EXPECT_EQ(list.GetCount(), 5);
}

TEST_F(CObListTest, NullPositionsInsertAtTheEnds)
{
    list.AddTail(&b);
    // Without a position, InsertBefore puts the element at the head and InsertAfter puts it at the
    // tail.
    list.InsertBefore(nullptr, &a);
    list.InsertAfter(nullptr, &c);
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&a, &b, &c}));
}

TEST_F(CObListTest, RemovalAtHeadMiddleAndTail)
{
    POSITION atA = list.AddTail(&a);
    POSITION atB = list.AddTail(&b);
    POSITION atC = list.AddTail(&c);
    list.AddTail(&d);
    list.RemoveAt(atB);
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&a, &c, &d}));
    list.RemoveAt(atA);
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&c}));
    EXPECT_EQ(backward(), (std::vector<const CObject*>{&c}));
    // atC was taken before three other removals and must still name the same node. Removing this
    // last node has to reset both ends to null.
    list.RemoveAt(atC);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    // Adding to the emptied list shows that it can be used again.
    list.AddTail(&e);
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&e}));
}

TEST_F(CObListTest, FindStartsAfterTheGivenPosition)
{
    POSITION first = list.AddTail(&a);
    list.AddTail(&b);
    POSITION second = list.AddTail(&a);
    EXPECT_EQ(list.Find(&a), first);
    // The search begins behind the given position, so passing the last match finds the next
    // duplicate, and passing the final one gives null.
    EXPECT_EQ(list.Find(&a, first), second);
    EXPECT_EQ(list.Find(&a, second), nullptr);
    EXPECT_EQ(list.Find(&c), nullptr);
}

TEST_F(CObListTest, FailedInsertionLeavesTheListAsItWas)
{
    list.AddTail(&a);
    list.AddTail(&b); // fills the first block of two
    // The limit lasts until the test ends, so the AddHead further down can succeed only by using
    // the node that RemoveAt released.
    AfxBlockAllocationLimit noMemory(0);
    EXPECT_THROW(list.AddTail(&c), CMemoryException);
    // A failed insertion in front of the head must leave no half-linked node, so the list is
    // walked both ways afterwards.
    EXPECT_THROW(list.InsertBefore(list.GetHeadPosition(), &c), CMemoryException);
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&a, &b}));
    EXPECT_EQ(backward(), (std::vector<const CObject*>{&b, &a}));
    list.RemoveAt(list.GetHeadPosition());
    list.AddHead(&c); // reuses the freed node
    EXPECT_EQ(forward(), (std::vector<const CObject*>{&c, &b}));
}

} // namespace

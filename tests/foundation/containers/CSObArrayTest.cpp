/*
 * Checks a growable array of object pointers: its growth, editing, searching, deletion, change
 * counter and storage in an archive. The array does not own its elements. Destroying or shrinking
 * it leaves them alive, and only the deleting calls destroy them, so the tests keep objects in the
 * fixture or log their destruction. Calls that need memory return false and leave the contents as
 * they were. Loading returns a status code instead and creates the objects, which the caller then
 * has to delete.
 */
#include "foundation/containers/CSObArray.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Records its id in a shared log when destroyed, so that tests see which
// objects were deleted and in what order.
class TrackedObject : public CSObject {
public:
    // The log may be null for objects whose end is of no interest. Otherwise it has to outlive the
    // object.
    TrackedObject(int id, std::vector<int>* log) : m_id(id), m_log(log) {}
    ~TrackedObject() override
    {
        if (m_log)
            m_log->push_back(m_id);
    }

    int m_id;

private:
    std::vector<int>* m_log;
};

// Equal to any other with the same key.
class KeyedObject : public CSObject {
public:
    explicit KeyedObject(int key) : m_key(key) {}
    // A null pointer or an object of another class fails the cast and is simply not equal.
    BOOL isEqual(const CSObject* other) const override
    {
        auto keyed = dynamic_cast<const KeyedObject*>(other);
        return keyed && keyed->m_key == m_key;
    }

    int m_key;
};

class CSObArrayTest : public testing::Test {
protected:
    // An array of `count` distinct objects owned by the fixture.
    void fill(CSObArray& array, int count)
    {
        // Ids start at 0 again in each call, while object(i) counts across all calls of a test.
        // After fill(array, 8) and fill(array, 1), object(8) is the ninth object although its id
        // is 0.
        for (int i = 0; i < count; ++i) {
            m_objects.push_back(std::make_unique<TrackedObject>(i, nullptr));
            // A failure here ends only this helper; the test that called it goes on.
            ASSERT_TRUE(array.add(m_objects.back().get()));
        }
    }
    CSObject* object(int i) const { return m_objects[static_cast<size_t>(i)].get(); }

    // Copies the pointers, so a result taken earlier can be compared with the array after further
    // calls.
    static std::vector<CSObject*> elementsOf(const CSObArray& array)
    {
        std::vector<CSObject*> elements;
        for (int32_t i = 0; i < array.getSize(); ++i)
            elements.push_back(array.getAt(i));
        return elements;
    }

    std::vector<std::unique_ptr<TrackedObject>> m_objects;
};

// When the block is too small, a step is added to its capacity, and the new size is taken if that
// is larger. The step is the grow-by if there is one. Otherwise it is an eighth of the size but at
// least 4, and from 8192 elements on half the size. For 40 elements the step is 5, giving 45.
TEST_F(CSObArrayTest, GrowthFollowsTheStepRule)
{
    struct Case {
        int32_t size;
        int32_t growBy;
        int32_t newSize;
        int32_t capacity;
    };
    const Case cases[] = {
        {3, 0, 4, 7},              // 3 / 8 = 0, raised to 4
        {10, 0, 11, 14},           // 10 / 8 = 1, raised to 4
        {40, 0, 41, 45},           // 40 / 8 = 5
        {8191, 0, 8192, 9214},     // 1023, the last small step
        {8192, 0, 8193, 12288},    // half the size from 8192 on
        {100000, 0, 100001, 150000},
        {100000, 3, 100001, 100003}, // a grow-by is the step at any size
        {10, 3, 11, 13},
        {10, 0, 30, 30},           // the new size when larger than a step
        {10, 2, 15, 15},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.size << " + grow-by " << each.growBy << " -> " << each.newSize);
        CSObArray array;
        ASSERT_TRUE(array.setSize(each.size, each.growBy));
        // The block must be exactly full, or the next resize would not need to grow it.
        ASSERT_EQ(array.getCapacity(), each.size);
        // Without a second argument the grow-by stays as it was set.
        ASSERT_TRUE(array.setSize(each.newSize));
        EXPECT_EQ(array.getSize(), each.newSize);
        EXPECT_EQ(array.getCapacity(), each.capacity);
        EXPECT_EQ(array.getGrowBy(), each.growBy);
    }
}

TEST_F(CSObArrayTest, AddTakesBlocksOfFourAtATimeBelow32Elements)
{
    CSObArray array;
    fill(array, 8);
    EXPECT_EQ(array.getCapacity(), 8); // 4, then 8
    fill(array, 1);
    // The ninth element finds the block of 8 full; 9 / 8 is still below the least step of 4, so
    // the capacity becomes 12.
    EXPECT_EQ(array.getCapacity(), 12);
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{object(0), object(1), object(2), object(3), object(4),
                                     object(5), object(6), object(7), object(8)}));
}

TEST_F(CSObArrayTest, AddFollowsTheGrowByWhenOneIsGiven)
{
    struct Case {
        int32_t growBy;
        std::vector<int32_t> capacities; // after each add
    };
    // With a grow-by of 1 the block is replaced at every add. With 3 it is replaced at the first,
    // fourth, seventh and tenth.
    const Case cases[] = {
        {0, {4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12}},
        {3, {3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.growBy);
        CSObArray array(0, each.growBy);
        std::vector<int32_t> capacities;
        for (size_t i = 0; i < each.capacities.size(); ++i) {
            fill(array, 1);
            capacities.push_back(array.getCapacity());
        }
        EXPECT_EQ(capacities, each.capacities);
        EXPECT_EQ(array.getGrowBy(), each.growBy);
        std::vector<CSObject*> added;
        // The fixture still holds the objects of the earlier cases, so only the last ones belong
        // to this array.
        for (size_t i = m_objects.size() - each.capacities.size(); i < m_objects.size(); ++i)
            added.push_back(m_objects[i].get());
        EXPECT_EQ(elementsOf(array), added);
    }
}

TEST_F(CSObArrayTest, AppendingAMillionMovesTheBlockFewTimes)
{
    CSObArray array;
    // The same pointer can be added any number of times, since the array neither owns its elements
    // nor requires them to differ.
    TrackedObject element(0, nullptr);
    int32_t capacity = 0;
    int32_t moves = 0;
    for (int32_t i = 0; i < 1000000; ++i) {
        ASSERT_TRUE(array.add(&element));
        if (array.getCapacity() != capacity) {
            // Compares with the old capacity, so this has to come before the variable is updated.
            // Growth in proportion to the size is what keeps the number of moves small for large
            // arrays.
            if (capacity >= 8192) {
                EXPECT_GE(array.getCapacity(), capacity + capacity / 2) << capacity;
            }
            capacity = array.getCapacity();
            ++moves;
        }
    }
    EXPECT_EQ(array.getSize(), 1000000);
    EXPECT_EQ(array.getAt(999999), &element);
    // 8 steps of 4, 48 of an eighth, then 12 of half the size; steps that
    // stopped at 1024 would take about a thousand.
    EXPECT_LE(moves, 80);
}

TEST_F(CSObArrayTest, SetSizeOnAnEmptyArrayAllocatesExactly)
{
    CSObArray array;
    ASSERT_TRUE(array.setSize(3));
    EXPECT_EQ(array.getSize(), 3);
    // An array without a block takes the size asked for, with no step added: 3 and not 4.
    EXPECT_EQ(array.getCapacity(), 3);
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>(3, nullptr)));

    CSObArray constructed(5, 7);
    EXPECT_EQ(constructed.getSize(), 5);
    EXPECT_EQ(constructed.getCapacity(), 5);
    EXPECT_EQ(constructed.getGrowBy(), 7);
}

TEST_F(CSObArrayTest, ConstructionTakesTheSizeAndTheGrowBy)
{
    struct Case {
        int32_t initialSize;
        int32_t growBy;
        int32_t size;
        int32_t capacity;
        int32_t keptGrowBy;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {0, 7, 0, 0, 7},  // no block for an empty array, but the grow-by is kept
        {0, -1, 0, 0, 0}, // -1 keeps the grow-by, 0 for a new array
        {4, 3, 4, 4, 3},
        {-1, 5, 0, 0, 0}, // a negative size is refused whole, grow-by and all
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.initialSize << ", grow-by " << each.growBy);
        CSObArray array(each.initialSize, each.growBy);
        EXPECT_EQ(array.getSize(), each.size);
        EXPECT_EQ(array.getCapacity(), each.capacity);
        EXPECT_EQ(array.getGrowBy(), each.keptGrowBy);
        // Elements created by the size alone are null.
        EXPECT_EQ(elementsOf(array), std::vector<CSObject*>(static_cast<size_t>(each.size), nullptr));
    }
}

TEST_F(CSObArrayTest, ShrinkingKeepsTheBlockAndRegrowthClearsSlots)
{
    CSObArray array;
    fill(array, 5);
    // Five adds have taken two steps of 4, so the capacity is 8.
    int32_t capacity = array.getCapacity();
    ASSERT_TRUE(array.setSize(2));
    EXPECT_EQ(array.getCapacity(), capacity);
    // The block still has room, so nothing is allocated. The two slots that return held object(2)
    // and object(3) before the cut and must be cleared, or removed pointers would come back.
    ASSERT_TRUE(array.setSize(4));
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{object(0), object(1), nullptr, nullptr}));
    ASSERT_TRUE(array.setSize(0));
    // Size 0 is the exception to keeping the block: it is released.
    EXPECT_EQ(array.getCapacity(), 0);
    EXPECT_TRUE(array.isEmpty());
}

TEST_F(CSObArrayTest, FreeExtraShrinksTheCapacityToTheSize)
{
    CSObArray array;
    fill(array, 6);
    array.freeExtra();
    // The capacity was 8 after six adds, so two unused slots are given up.
    EXPECT_EQ(array.getCapacity(), 6);
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{object(0), object(1), object(2), object(3), object(4), object(5)}));
    ASSERT_TRUE(array.setSize(0));
    // There is no block left to shrink here, and the call must cope with that.
    array.freeExtra();
    EXPECT_EQ(array.getCapacity(), 0);
}

TEST_F(CSObArrayTest, InsertAtInsertsInsideAndAppendsOtherwise)
{
    struct Case {
        int32_t index;
        int32_t expectedIndex;
    };
    // From index 3 on the new element is appended, so 50 leaves no gap, unlike setAtGrow. The
    // index -1 also means the end.
    const Case cases[] = {{0, 0}, {2, 2}, {-1, 3}, {3, 3}, {50, 3}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.index);
        CSObArray array;
        fill(array, 3);
        TrackedObject inserted(99, nullptr);
        ASSERT_TRUE(array.insertAt(&inserted, each.index));
        ASSERT_EQ(array.getSize(), 4);
        EXPECT_EQ(array.find(&inserted), each.expectedIndex);
        // Taking the element out again must restore the original order, which shows that the
        // others were moved and not overwritten.
        array.removeAt(each.expectedIndex);
        // Each case adds three more objects to the fixture, so this array's own are the last
        // three.
        EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{m_objects[m_objects.size() - 3].get(),
                                                             m_objects[m_objects.size() - 2].get(),
                                                             m_objects[m_objects.size() - 1].get()}));
    }
}

TEST_F(CSObArrayTest, InsertAtRefusesOtherNegativeIndexes)
{
    CSObArray array;
    fill(array, 2);
    TrackedObject inserted(99, nullptr);
    // Only -1 stands for the end; other negative indexes are errors and leave the array as it is.
    EXPECT_FALSE(array.insertAt(&inserted, -2));
    EXPECT_EQ(array.getSize(), 2);
}

TEST_F(CSObArrayTest, SetAtGrowExtendsWithEmptySlots)
{
    CSObArray array;
    fill(array, 1);
    TrackedObject placed(7, nullptr);
    // Here -1 has no special meaning, as it has for insertAt.
    EXPECT_FALSE(array.setAtGrow(&placed, -1));
    // Index 3 in an array of one makes the size 4 and leaves slots 1 and 2 null.
    ASSERT_TRUE(array.setAtGrow(&placed, 3));
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{object(0), nullptr, nullptr, &placed}));
    // An index inside the array replaces the element and keeps the size.
    ASSERT_TRUE(array.setAtGrow(object(0), 1));
    EXPECT_EQ(array.getAt(1), object(0));
    EXPECT_EQ(array.getSize(), 4);
}

TEST_F(CSObArrayTest, RemoveAtMovesTheFollowingElementsDown)
{
    CSObArray array;
    fill(array, 4);
    array.removeAt(1);
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{object(0), object(2), object(3)}));
    // Index 2 is now the last one, so there is nothing to move down.
    array.removeAt(2);
    EXPECT_EQ(elementsOf(array), (std::vector<CSObject*>{object(0), object(2)}));
}

TEST_F(CSObArrayTest, SwapExchangesElementsAndGrowthWithoutAllocating)
{
    CSObArray first(0, 7);
    fill(first, 3);
    CSObArray second;
    // This object is in both arrays, which is allowed because neither owns it.
    ASSERT_TRUE(second.add(object(1)));
    const int32_t firstCapacity = first.getCapacity();
    {
        // With no block available the swap can succeed only by exchanging the blocks themselves,
        // not by copying elements. It has no result to report a failure with.
        AfxBlockAllocationLimit noMemory(0);
        first.swap(second);
    }
    EXPECT_EQ(elementsOf(first), (std::vector<CSObject*>{object(1)}));
    EXPECT_EQ(elementsOf(second), (std::vector<CSObject*>{object(0), object(1), object(2)}));
    // The capacity and the grow-by travel with the block.
    EXPECT_EQ(second.getCapacity(), firstCapacity);
    EXPECT_EQ(second.getGrowBy(), 7);
    EXPECT_EQ(first.getGrowBy(), 0);
}

TEST_F(CSObArrayTest, FindMatchesThePointerFromTheStart)
{
    CSObArray array;
    fill(array, 2);
    ASSERT_TRUE(array.add(object(0)));
    // The object is at 0 and at 2; the lower index wins.
    EXPECT_EQ(array.find(object(0)), 0);
    EXPECT_EQ(array.find(object(1)), 1);
    TrackedObject absent(5, nullptr);
    EXPECT_EQ(array.find(&absent), -1);
}

TEST_F(CSObArrayTest, DeleteAtDeletesTheElementButLeavesAnEmptySlot)
{
    std::vector<int> deleted;
    CSObArray array;
    ASSERT_TRUE(array.add(new TrackedObject(1, &deleted)));
    ASSERT_TRUE(array.add(nullptr));
    ASSERT_TRUE(array.add(new TrackedObject(3, &deleted)));

    // The slot is already null, so there is nothing to delete, and the slot itself stays too.
    array.deleteAt(1);
    EXPECT_EQ(array.getSize(), 3);
    EXPECT_TRUE(deleted.empty());

    // Here the object is deleted and its slot removed, so the null that followed moves to index 0.
    array.deleteAt(0);
    EXPECT_EQ(deleted, (std::vector<int>{1}));
    ASSERT_EQ(array.getSize(), 2);
    EXPECT_EQ(array.getAt(0), nullptr);
    // The object with id 3 is still in the array and would otherwise leak.
    array.deleteAll();
}

TEST_F(CSObArrayTest, RemoveFindsAndOptionallyDeletes)
{
    std::vector<int> deleted;
    CSObArray array;
    auto kept = std::make_unique<TrackedObject>(1, &deleted);
    ASSERT_TRUE(array.add(kept.get()));
    ASSERT_TRUE(array.add(new TrackedObject(2, &deleted)));

    TrackedObject absent(9, nullptr);
    // Deletion is asked for, but an object that is not found must not be touched. This one lives
    // on the stack.
    EXPECT_EQ(array.remove(&absent, true), -1);
    EXPECT_EQ(array.getSize(), 2);

    // Returns the index the element had. Without the delete flag it only leaves the array and
    // stays with its owner.
    EXPECT_EQ(array.remove(kept.get(), false), 0);
    EXPECT_TRUE(deleted.empty());
    // The second object has moved to index 0 by now and is deleted this time.
    EXPECT_EQ(array.remove(array.getAt(0), true), 0);
    EXPECT_EQ(deleted, (std::vector<int>{2}));
    EXPECT_TRUE(array.isEmpty());
}

TEST_F(CSObArrayTest, DeleteAllDeletesThroughTheDestructorFromTheLast)
{
    std::vector<int> deleted;
    CSObArray array;
    for (int id = 1; id <= 4; ++id) {
        CSObject* element = new TrackedObject(id, &deleted);
        ASSERT_TRUE(array.add(element));
    }
    // The array is now 1, 2, null, 3, 4. Deletion has to pass over the null.
    ASSERT_TRUE(array.insertAt(nullptr, 2));
    array.deleteAll();
    EXPECT_EQ(deleted, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(array.getSize(), 0);
    // The block goes as well, as after a resize to 0.
    EXPECT_EQ(array.getCapacity(), 0);
}

TEST_F(CSObArrayTest, DestroyingTheArrayLeavesTheElements)
{
    std::vector<int> deleted;
    TrackedObject element(1, &deleted);
    {
        CSObArray array;
        ASSERT_TRUE(array.add(&element));
    }
    // Checked while the element is still alive; it enters its id in the log only at the end of the
    // test.
    EXPECT_TRUE(deleted.empty());
}

TEST_F(CSObArrayTest, CopySharesThePointers)
{
    CSObArray source;
    fill(source, 3);
    CSObArray target;
    // The target is not empty, so the copy has to replace what is there.
    ASSERT_TRUE(target.add(nullptr));
    ASSERT_TRUE(target.copy(source));
    EXPECT_EQ(elementsOf(target), elementsOf(source));
    // Copying an array onto itself must not clear the source before it is read.
    ASSERT_TRUE(target.copy(target));
    EXPECT_EQ(target.getSize(), 3);

    CSObArray empty;
    ASSERT_TRUE(target.copy(empty));
    EXPECT_TRUE(target.isEmpty());
}

TEST_F(CSObArrayTest, FindEqualAsksTheElements)
{
    KeyedObject first(1);
    KeyedObject second(2);
    KeyedObject secondAgain(2);
    KeyedObject probe(2);
    KeyedObject absent(3);
    CSObArray array;
    ASSERT_TRUE(array.add(&first));
    ASSERT_TRUE(array.add(nullptr));
    ASSERT_TRUE(array.add(&second));
    ASSERT_TRUE(array.add(&secondAgain));

    // The probe itself is not in the array, so the search by pointer fails where the search by
    // equality succeeds.
    EXPECT_EQ(array.find(&probe), -1);
    // Two elements equal the probe and the first is returned. The null slot before it has to be
    // skipped, since it cannot be asked.
    EXPECT_EQ(array.findEqual(&probe), &second);
    EXPECT_TRUE(array.contains(&probe));
    EXPECT_EQ(array.findEqual(&absent), nullptr);
    EXPECT_FALSE(array.contains(&absent));
}

TEST_F(CSObArrayTest, AllocationFailureLeavesTheArrayUnchanged)
{
    CSObArray array;
    // A full block makes the add, the insertion, the placement at 8 and the resize to 9 all need a
    // new one.
    fill(array, 8); // capacity 8: full
    ASSERT_EQ(array.getCapacity(), array.getSize());
    const std::vector<CSObject*> before = elementsOf(array);
    TrackedObject extra(9, nullptr);
    CSObArray larger;
    // Has to be filled before the limit below is set.
    fill(larger, 12);

    AfxBlockAllocationLimit noMemory(0);
    EXPECT_FALSE(array.add(&extra));
    EXPECT_FALSE(array.insertAt(&extra, 0));
    EXPECT_FALSE(array.setAtGrow(&extra, 8));
    EXPECT_FALSE(array.setSize(9));
    // Twelve elements do not fit in the block of 8. The copy must get its new block before it
    // gives up the old contents.
    EXPECT_FALSE(array.copy(larger));
    EXPECT_EQ(elementsOf(array), before);
    EXPECT_EQ(array.getCapacity(), 8);

    ASSERT_TRUE(array.setSize(4));
    // Shrinking needs a smaller block to move into. When there is none the old block is kept, so
    // the capacity stays 8 and no element is lost.
    array.freeExtra();
    EXPECT_EQ(array.getCapacity(), 8);
    EXPECT_EQ(elementsOf(array), std::vector<CSObject*>(before.begin(), before.begin() + 4));

    CSObArray empty;
    EXPECT_FALSE(empty.setSize(1));
    EXPECT_FALSE(empty.add(&extra));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getCapacity(), 0);
    CSObArray constructed(3);
    // A constructor has no result, so failure shows as an array of size 0 instead of 3.
    EXPECT_TRUE(constructed.isEmpty());
}

TEST_F(CSObArrayTest, ObjectArrayHasARunTimeTypeOfItsOwn)
{
    CSObjectArray array;
    EXPECT_TRUE(array.IsKindOf(RUNTIME_CLASS(CSObArray)));
    EXPECT_TRUE(array.IsKindOf(RUNTIME_CLASS(CSObjectArray)));
    CSObArray plain;
    // The relation goes one way: the plain array is not of the derived class.
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CSObjectArray)));
}

// The counter lets code that holds an index or a position notice that elements may have moved or
// been replaced. It may count too often, as when the same element is set again, but it must not
// miss a change. Refused calls and pure reads leave it alone.
TEST_F(CSObArrayTest, EveryCallThatMayMoveAnElementCountsAChange)
{
    CSObArray other;
    fill(other, 4);
    struct Case {
        const char* name;
        std::function<void(CSObArray&)> call;
        bool changes;
        // Set for calls that also alter the array named other.
        bool changesOther = false;
    };
    // Each call starts from the three elements object(0), object(1), object(0) in a block of 4.
    // One slot is free for the first add, and object(3) is absent. Asking elementAt for a
    // reference counts as a change because the caller can write through it later.
    const Case cases[] = {
        {"add into room", [&](CSObArray& a) { (void)a.add(object(0)); }, true},
        {"add growing", [&](CSObArray& a) { a.freeExtra(); (void)a.add(object(0)); }, true},
        {"setAt", [&](CSObArray& a) { a.setAt(1, object(0)); }, true},
        {"setAt the same element", [&](CSObArray& a) { a.setAt(1, a.getAt(1)); }, true},
        {"elementAt", [&](CSObArray& a) { a.elementAt(0) = object(1); }, true},
        {"setAtGrow", [&](CSObArray& a) { (void)a.setAtGrow(object(0), 5); }, true},
        {"insertAt inside", [&](CSObArray& a) { (void)a.insertAt(object(1), 0); }, true},
        {"removeAt", [&](CSObArray& a) { a.removeAt(0); }, true},
        {"remove", [&](CSObArray& a) { (void)a.remove(a.getAt(2), false); }, true},
        {"setSize smaller", [&](CSObArray& a) { (void)a.setSize(1); }, true},
        {"setSize larger", [&](CSObArray& a) { (void)a.setSize(9); }, true},
        {"setSize 0", [&](CSObArray& a) { (void)a.setSize(0); }, true},
        {"copy", [&](CSObArray& a) { (void)a.copy(other); }, true},
        {"swap", [&](CSObArray& a) { a.swap(other); }, true, true},
        {"getAt, find, findEqual", [&](CSObArray& a) { (void)a.getAt(0); (void)a.find(object(1)); (void)a.findEqual(object(1)); }, false},
        {"operator[] and sizes", [&](CSObArray& a) { (void)a[1]; (void)a.getSize(); (void)a.isEmpty(); }, false},
        {"removeAt outside", [&](CSObArray& a) { a.removeAt(7); }, false},
        {"remove absent", [&](CSObArray& a) { (void)a.remove(object(3), false); }, false},
        {"refused setSize", [&](CSObArray& a) { (void)a.setSize(-1); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CSObArray array;
        for (int32_t i = 0; i < 3; ++i)
            ASSERT_TRUE(array.add(object(i % 2)));
        const uint64_t before = array.getChangeCount();
        const uint64_t otherBefore = other.getChangeCount();
        each.call(array);
        // Compares only whether the counter moved, so a call may raise it by more than one.
        EXPECT_EQ(array.getChangeCount() != before, each.changes);
        EXPECT_EQ(other.getChangeCount() != otherBefore, each.changesOther);
        // Gives other its own elements back before the next case.
        if (each.changesOther)
            array.swap(other);
    }
}

TEST_F(CSObArrayTest, DeletingAndLoadingCountChanges)
{
    std::vector<int> log;
    CSObArray array;
    ASSERT_TRUE(array.add(new TrackedObject(1, &log)));
    ASSERT_TRUE(array.add(new TrackedObject(2, &log)));
    ASSERT_TRUE(array.add(nullptr));
    uint64_t before = array.getChangeCount();
    array.deleteAt(2); // an empty slot stays
    // Nothing was deleted or moved, so the counter stays.
    EXPECT_EQ(array.getChangeCount(), before);
    array.deleteAt(1);
    EXPECT_NE(array.getChangeCount(), before);
    before = array.getChangeCount();
    array.deleteAll();
    EXPECT_NE(array.getChangeCount(), before);
    // The first entry comes from deleteAt, the second from deleteAll.
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

// A stored object that keeps one value.
class ObArrayTestItem : public CSObject {
    DECLARE_SERIAL(ObArrayTestItem)
public:
    // Loading creates the object through this constructor first and then reads its value into it.
    ObArrayTestItem() = default;
    explicit ObArrayTestItem(int32_t value) : m_value(value) {}

    // One method serves both directions and passes on the status of the archive call.
    uint32_t serialize(CSArchive& archive) override
    {
        return archive.IsStoring() ? archive.writeLongSafe(m_value) : archive.readLongSafe(m_value);
    }

    int32_t m_value = 0;
};

// The 1 is the schema number, which is stored with the class and compared on loading.
IMPLEMENT_SERIAL(ObArrayTestItem, CSObject, 1)

class CSObArraySerializeTest : public testing::Test {
protected:
    // The loaded objects were created by the archive and belong to nobody else. The array's
    // destructor would leave them behind.
    void TearDown() override { m_loaded.deleteAll(); }

    // The bytes of an array of items with these values (0: no object).
    static std::vector<BYTE> stored(const std::vector<int32_t>& values)
    {
        std::vector<std::unique_ptr<ObArrayTestItem>> items;
        CSObArray array;
        for (int32_t value : values) {
            // The items stay owned by this vector, and the array only borrows them until the
            // function returns.
            items.push_back(value ? std::make_unique<ObArrayTestItem>(value) : nullptr);
            EXPECT_TRUE(array.add(items.back().get()));
        }
        CMemFile file;
        {
            CSArchive archive(&file, CArchive::store);
            EXPECT_EQ(array.serialize(archive), Status::Ok);
            // Closing flushes the archive's buffer into the file. The bytes read below would be
            // incomplete without it.
            archive.Close();
        }
        return std::vector<BYTE>(file.data(), file.data() + file.GetLength());
    }

    // Takes the bytes by value because the memory file works directly on the buffer it is given,
    // which must be writable and stay alive during the load. The objects end up in m_loaded, and
    // the caller checks the status.
    uint32_t load(std::vector<BYTE> bytes)
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CSArchive archive(&file, CArchive::load);
        return m_loaded.serialize(archive);
    }

    std::vector<int32_t> loadedValues() const
    {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < m_loaded.getSize(); ++i) {
            // The cast is unchecked, which holds because stored writes nothing but items of this
            // class.
            auto item = static_cast<ObArrayTestItem*>(m_loaded.getAt(i));
            values.push_back(item ? item->m_value : 0);
        }
        return values;
    }

    static std::vector<BYTE> withCount(std::vector<BYTE> bytes, uint32_t count)
    {
        // The count takes the first four bytes, lowest byte first: 1000, or 0x3E8, becomes E8 03
        // 00 00. The array passed in must have at least these four bytes.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<BYTE>(count >> (8 * i));
        return bytes;
    }

    CSObArray m_loaded;
};

TEST_F(CSObArraySerializeTest, StoresTheCountThenEachObject)
{
    std::vector<BYTE> bytes = stored({5, 0, -7});
    ASSERT_GE(bytes.size(), 4u);
    // The null element is counted like the others, so the count is 3.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);

    ASSERT_EQ(load(bytes), Status::Ok);
    EXPECT_EQ(loadedValues(), (std::vector<int32_t>{5, 0, -7}));
    EXPECT_TRUE(m_loaded.getAt(0)->IsKindOf(RUNTIME_CLASS(ObArrayTestItem)));
}

TEST_F(CSObArraySerializeTest, ALoadCountsAChange)
{
    const uint64_t before = m_loaded.getChangeCount();
    ASSERT_EQ(load(stored({4, 9})), Status::Ok);
    EXPECT_NE(m_loaded.getChangeCount(), before);
}

TEST_F(CSObArraySerializeTest, EmptyArrayRoundTrips)
{
    // The array is not empty before the load, so an array stored with no elements has to clear it.
    ASSERT_TRUE(m_loaded.add(nullptr));
    ASSERT_EQ(load(stored({})), Status::Ok);
    EXPECT_TRUE(m_loaded.isEmpty());
}

TEST_F(CSObArraySerializeTest, FailedObjectCutsTheArrayToTheObjectsRead)
{
    std::vector<BYTE> bytes = stored({1, 2, 3, 4});
    // The first two objects take the bytes of an array of two; two bytes
    // more hold the third's class tag but not its value.
    std::vector<BYTE> complete = stored({1, 2});
    // The count at the front still says 4, so the load goes on to the third object and runs out of
    // data there.
    bytes.resize(complete.size() + 2);
    // The status is a base value plus the cause taken from the archive exception.
    EXPECT_EQ(load(bytes), Status::ArchiveExceptionBase + CArchiveException::endOfFile);
    // The slots meant for the third and fourth objects are cut off, not left null.
    EXPECT_EQ(loadedValues(), (std::vector<int32_t>{1, 2}));
}

TEST_F(CSObArraySerializeTest, CountBeyondTheDataIsRefusedBeforeAllocating)
{
    std::vector<BYTE> bytes = stored({1});
    // Shows the order of the checks: if the load asked for memory first, the result would be
    // MemoryFull and not the end of the file.
    AfxBlockAllocationLimit noMemory(0);
    // The last two counts are negative when read as signed 32-bit numbers and must be refused like
    // the ones that are too large.
    for (uint32_t count : {0x7FFFFFFFu, 0x10000000u, 1000u, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(load(withCount(bytes, count)), Status::ArchiveExceptionBase + CArchiveException::endOfFile);
        EXPECT_TRUE(m_loaded.isEmpty());
    }
}

TEST_F(CSObArraySerializeTest, CountThatCannotBeHadIsMemoryFull)
{
    std::vector<BYTE> bytes = stored({1, 2});
    {
        AfxBlockAllocationLimit noMemory(0);
        // A count of 2 fits the data, so it passes the check against the file and fails only at
        // the allocation.
        EXPECT_EQ(load(bytes), Status::MemoryFull);
    }
    EXPECT_TRUE(m_loaded.isEmpty());
}

TEST_F(CSObArraySerializeTest, RefusalsAreReportedToTheCurrentError)
{
    TestModule module;
    std::vector<BYTE> bytes = stored({1, 2});
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_EQ(load(bytes), Status::MemoryFull);
    }
    // Besides being returned, the status becomes the code of the current error.
    EXPECT_EQ(GetCurrentError().getCode(), Status::MemoryFull);
    EXPECT_EQ(load(withCount(bytes, 0xFFFFFFFFu)), Status::ArchiveExceptionBase + CArchiveException::endOfFile);
    // The later refusal replaces the earlier code.
    EXPECT_EQ(GetCurrentError().getCode(), Status::ArchiveExceptionBase + CArchiveException::endOfFile);
}

} // namespace

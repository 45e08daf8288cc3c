// Change arrays keep their items in key order, equal keys in the order they
// came; the layout change set fits each field's length to the list it
// joins, is counted and keeps its first buffers.
#include "data/changes/DSLayoutChangeSet.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <memory>
#include <vector>

namespace {

// Items owned by the test, put into an array that only points to them.
class ChangeArrayTest : public ::testing::Test {
protected:
    // The vector may move its pointers as it grows, but the items stay where they are, so the raw
    // pointers given to an array remain good for the whole test.
    DSChangeItem* item(uint32_t key)
    {
        m_items.push_back(std::make_unique<DSChangeItem>(0, nullptr, 0, key));
        return m_items.back().get();
    }
    // The cast holds because these tests put nothing but DSChangeItem objects into the arrays.
    std::vector<uint32_t> keysOf(const DSChangeArray& array) const
    {
        std::vector<uint32_t> keys;
        for (int32_t i = 0; i < array.getSize(); ++i)
            keys.push_back(static_cast<DSChangeItem*>(array.getAt(i))->getKey());
        return keys;
    }

    // Arrays are locals of the test bodies and are gone before the fixture destroys these items.
    std::vector<std::unique_ptr<DSChangeItem>> m_items;
};

// The keys alone can't show which 5 came first, so the two items are also compared by address: the
// first one is at 1, the second at 2.
TEST_F(ChangeArrayTest, KeepsKeyOrderAndEqualKeysInArrivalOrder)
{
    DSChangeArray array;
    DSChangeItem* firstFive = item(5);
    DSChangeItem* secondFive = item(5);
    ASSERT_TRUE(array.insertSorted(firstFive));
    ASSERT_TRUE(array.insertSorted(item(2)));
    ASSERT_TRUE(array.insertSorted(secondFive));
    ASSERT_TRUE(array.insertSorted(item(9)));
    EXPECT_EQ(keysOf(array), (std::vector<uint32_t>{2, 5, 5, 9}));
    EXPECT_EQ(array.getAt(1), firstFive);
    EXPECT_EQ(array.getAt(2), secondFive);
}

// On a miss the position is where the key would have to be inserted: 4 belongs at 1, between 2 and
// 5, and 10 at 3, past the end.
TEST_F(ChangeArrayTest, FindsByKeyOrTellsWhereTheKeyGoes)
{
    DSChangeArray array;
    for (const uint32_t key : {2u, 5u, 9u})
        ASSERT_TRUE(array.insertSorted(item(key)));
    struct Case {
        uint32_t key;
        bool found;
        int32_t position;
    };
    // 0x80000000 has the top bit set. Keys compare as unsigned numbers, so it goes to the end; as
    // a signed number it would be negative and land at 0.
    for (const Case& c : {Case{4, false, 1}, Case{2, true, 0}, Case{9, true, 2}, Case{1, false, 0},
             Case{10, false, 3}, Case{0x80000000u, false, 3}}) {
        // -7 is no possible answer, so a position that isn't written shows up.
        int32_t position = -7;
        CSSortableObject* found = array.findByKey(c.key, position);
        EXPECT_EQ(found != nullptr, c.found) << c.key;
        EXPECT_EQ(position, c.position) << c.key;
        if (found) {
            EXPECT_EQ(static_cast<DSChangeItem*>(found)->getKey(), c.key);
        }
    }
    int32_t position = -7;
    EXPECT_EQ(DSChangeArray().findByKey(3, position), nullptr);
    EXPECT_EQ(position, 0);
}

// findByKey is content with an equal key, but find wants the item itself. For a different item of
// key 5 it answers null, and its position is 2, behind the equal key already held at 1.
TEST_F(ChangeArrayTest, FindMeetsOnlyTheSameItem)
{
    DSChangeArray array;
    DSChangeItem* two = item(2);
    DSChangeItem* nine = item(9);
    for (DSChangeItem* each : {two, item(5), nine})
        ASSERT_TRUE(array.insertSorted(each));
    int32_t position = -1;
    EXPECT_EQ(array.find(nine, position), nine);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(array.find(two, position), two);
    EXPECT_EQ(position, 0);
    // Another item of key 5 is not equal to the one held.
    EXPECT_EQ(array.find(item(5), position), nullptr);
    EXPECT_EQ(position, 2);
}

// An index of -1 asks for key order; any other index used here is taken as it stands. The steps
// give {7}, {3, 7}, {3, 7, 1} and {9, 3, 7, 1}, so an explicit index can leave the array unsorted.
TEST_F(ChangeArrayTest, InsertTakesAnIndexOrKeepsOrder)
{
    DSChangeArray array;
    ASSERT_TRUE(array.insert(item(7), -1));
    ASSERT_TRUE(array.insert(item(3), -1));
    ASSERT_TRUE(array.insert(item(1), 2)); // at the end, out of order
    ASSERT_TRUE(array.insert(item(9), 0));
    EXPECT_EQ(keysOf(array), (std::vector<uint32_t>{9, 3, 7, 1}));
}

// A null item is turned away by both ways of inserting, and the array stays empty.
TEST_F(ChangeArrayTest, NoItemIsRefused)
{
    DSChangeArray array;
    EXPECT_FALSE(array.insertSorted(nullptr));
    EXPECT_FALSE(array.insert(nullptr, 0));
    int32_t position = -1;
    EXPECT_EQ(array.find(nullptr, position), nullptr);
    EXPECT_EQ(array.getSize(), 0);
}

// Holds one reference to a set for the length of a test.
class LayoutChangeSetTest : public statetest::ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        m_set = DSLayoutChangeSet::create();
        ASSERT_NE(m_set, nullptr);
        // A new set starts without references, so this takes the first one; a later addReference
        // in a test returns 2.
        m_set->addReference();
    }
    void TearDown() override
    {
        // The pointer is null if create failed or the test has already given up the last
        // reference. The set goes before the base fixture is torn down, because its items point to
        // fields made through that fixture.
        if (m_set)
            m_set->releaseReference();
        ReportStateTest::TearDown();
    }
    // A formula field serves for the database lists too, since a test can choose its type and
    // length freely.
    RDFormulaFieldDefinition* field(const char16_t* name, int32_t type, uint32_t length)
    {
        return formula(name, 1, type, length);
    }

    DSLayoutChangeSet* m_set = nullptr;
};

TEST_F(LayoutChangeSetTest, EachListFitsTheLengthItKeeps)
{
    struct Case {
        int32_t type;
        uint32_t length;
        uint32_t constantDatabase;
        uint32_t database;
        uint32_t constantFormula;
        uint32_t recurringFormula;
    };
    // Strings are cut to 512 in the database and recurring formula lists and keep their length in
    // the constant lists. Persistent memos and blobs shrink to 4 in the database list alone. A
    // transient memo of 700 isn't cut in any of the four lists.
    const Case cases[] = {
        {RDFieldDefinition::StringType, 800, 800, 512, 800, 512},
        {RDFieldDefinition::StringType, 512, 512, 512, 512, 512},
        {RDFieldDefinition::StringType, 40, 40, 40, 40, 40},
        {RDFieldDefinition::PersistentMemoType, 900, 900, 4, 900, 900},
        {RDFieldDefinition::BlobType, 16, 16, 4, 16, 16},
        {RDFieldDefinition::TransientMemoType, 700, 700, 700, 700, 700},
        {RDFieldDefinition::NumberType, 8, 8, 8, 8, 8},
    };
    // Serves as key and as expected index. Keys rise with each case, so a new item lands at the
    // end of each list, at the index equal to its key.
    uint32_t number = 0;
    for (const Case& c : cases) {
        RDFormulaFieldDefinition* made = field(u"f", c.type, c.length);
        ASSERT_EQ(m_set->addConstantDatabaseField(made, number), Status::Ok);
        ASSERT_EQ(m_set->addDatabaseField(made, number), Status::Ok);
        ASSERT_EQ(m_set->addConstantFormulaField(made, number), Status::Ok);
        ASSERT_EQ(m_set->addRecurringFormulaField(made, number), Status::Ok);
        const auto index = static_cast<int32_t>(number++);
        EXPECT_EQ(m_set->getConstantDatabaseField(index)->getLength(), c.constantDatabase) << c.type;
        EXPECT_EQ(m_set->getDatabaseField(index)->getLength(), c.database) << c.type;
        EXPECT_EQ(m_set->getConstantFormulaField(index)->getLength(), c.constantFormula) << c.type;
        EXPECT_EQ(m_set->getRecurringFormulaField(index)->getLength(), c.recurringFormula) << c.type;
        EXPECT_EQ(m_set->getDatabaseField(index)->getValueType(), static_cast<uint32_t>(c.type));
        EXPECT_EQ(m_set->getDatabaseField(index)->getField(), made);
        EXPECT_EQ(m_set->getDatabaseField(index)->getKey(), static_cast<uint32_t>(index));
    }
    // An index below zero or at the count gives null instead of an item.
    EXPECT_EQ(m_set->getDatabaseField(-1), nullptr);
    EXPECT_EQ(m_set->getDatabaseField(m_set->getDatabaseFieldCount()), nullptr);
}

// Each list refuses a null field with a status, and the database list is seen to stay empty.
TEST_F(LayoutChangeSetTest, NoFieldIsRefused)
{
    EXPECT_EQ(m_set->addDatabaseField(nullptr, 1), Status::NotSupported);
    EXPECT_EQ(m_set->addConstantDatabaseField(nullptr, 1), Status::NotSupported);
    EXPECT_EQ(m_set->addConstantFormulaField(nullptr, 1), Status::NotSupported);
    EXPECT_EQ(m_set->addRecurringFormulaField(nullptr, 1), Status::NotSupported);
    EXPECT_EQ(m_set->getDatabaseFieldCount(), 0);
}

// The key decides the place, not the order of the calls: key 1 is added second and comes out
// first.
TEST_F(LayoutChangeSetTest, ItemsJoinInKeyOrder)
{
    RDFormulaFieldDefinition* late = field(u"late", RDFieldDefinition::NumberType, 8);
    RDFormulaFieldDefinition* early = field(u"early", RDFieldDefinition::NumberType, 8);
    ASSERT_EQ(m_set->addDatabaseField(late, 6), Status::Ok);
    ASSERT_EQ(m_set->addDatabaseField(early, 1), Status::Ok);
    EXPECT_EQ(m_set->getDatabaseField(0)->getField(), early);
    EXPECT_EQ(m_set->getDatabaseField(1)->getField(), late);
}

// The field is held under keys 1 and 3. Removing it takes out key 1 and leaves key 3, so a field
// added twice has to be removed twice. The constant list keeps its item, and removing a field that
// isn't held changes nothing.
TEST_F(LayoutChangeSetTest, RemovesTheFirstItemOfAFieldFromTheDatabaseRowsOnly)
{
    RDFormulaFieldDefinition* kept = field(u"kept", RDFieldDefinition::NumberType, 8);
    RDFormulaFieldDefinition* gone = field(u"gone", RDFieldDefinition::NumberType, 8);
    ASSERT_EQ(m_set->addDatabaseField(gone, 1), Status::Ok);
    ASSERT_EQ(m_set->addDatabaseField(kept, 2), Status::Ok);
    ASSERT_EQ(m_set->addDatabaseField(gone, 3), Status::Ok);
    ASSERT_EQ(m_set->addConstantDatabaseField(gone, 1), Status::Ok);
    m_set->removeDatabaseField(gone);
    ASSERT_EQ(m_set->getDatabaseFieldCount(), 2);
    EXPECT_EQ(m_set->getDatabaseField(0)->getField(), kept);
    EXPECT_EQ(m_set->getDatabaseField(1)->getKey(), 3u);
    EXPECT_EQ(m_set->getConstantDatabaseFieldCount(), 1);
    m_set->removeDatabaseField(field(u"absent", RDFieldDefinition::NumberType, 8));
    EXPECT_EQ(m_set->getDatabaseFieldCount(), 2);
}

// The first request fixes a buffer's size. Asking for 4096 later returns the same 64 bytes, so a
// caller has to go by the size query and not by what it asked for.
TEST_F(LayoutChangeSetTest, BuffersKeepTheirFirstSize)
{
    uint8_t* first = m_set->getConversionBuffer1(64);
    ASSERT_NE(first, nullptr);
    first[63] = 0x5A;
    EXPECT_EQ(m_set->getConversionBuffer1(4096), first);
    EXPECT_EQ(m_set->getConversionBuffer1Size(), 64u);
    uint8_t* second = m_set->getConversionBuffer2(16);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(m_set->getConversionBuffer2Size(), 16u);
    // A new buffer starts zeroed up to its last byte.
    EXPECT_EQ(second[15], 0);
    // A smaller request neither shrinks nor clears the buffer.
    EXPECT_EQ(m_set->getConversionBuffer1(1)[63], 0x5A);
}

// The fixture holds one reference, so the count goes from 1 to 2, back to 1 with the items still
// there, and then to 0.
TEST_F(LayoutChangeSetTest, TheLastReleaseDeletesTheSet)
{
    EXPECT_EQ(m_set->addReference(), 2u);
    ASSERT_EQ(m_set->addDatabaseField(field(u"f", RDFieldDefinition::StringType, 30), 1), Status::Ok);
    EXPECT_EQ(m_set->releaseReference(), 1u);
    EXPECT_EQ(m_set->getReferenceCount(), 1u);
    EXPECT_EQ(m_set->getDatabaseFieldCount(), 1);
    // The fixture's release ends it; the sanitizer sees any leak of its items.
    EXPECT_EQ(m_set->releaseReference(), 0u);
    // Keeps TearDown from releasing a set that no longer exists.
    m_set = nullptr;
}

} // namespace

// What every in-house typed array shares: the framework's exceptions of a
// changing operation become false, and indexed access is checked.
#include "foundation/containers/CSByteArray.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/containers/CSPtrArray.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/containers/CSWordArray.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the addresses matter here. value(i) is used with indexes up to 7, which is the last
// element.
int pointees[8];

// Lets one test body serve families whose accessors are spelled differently, such as getAt and
// GetAt. value(i) must give the same distinct value on each call, because expectFull compares
// against freshly made ones. The general template has no body, so a family without its own
// specialization does not compile.
template <typename Array> struct Traits;

template <> struct Traits<CSStringArray> {
    // The number is one character counted up from '0', so i has to stay within 0 to 9.
    static CString value(int i) { return CString(u"string value with a heap block, number ") + CString(static_cast<char16_t>(u'0' + i), 1); }
    static CString read(const CSStringArray& array, int32_t i) { return array.getAt(i); }
    static int32_t size(const CSStringArray& array) { return array.getSize(); }
};

template <> struct Traits<CSWordArray> {
    static WORD value(int i) { return static_cast<WORD>(100 + i); }
    static WORD read(const CSWordArray& array, int32_t i) { return array.getAt(i); }
    static int32_t size(const CSWordArray& array) { return array.getSize(); }
};

template <> struct Traits<CSDWordArray> {
    // Starts above the 16-bit range, so an element cut down to a WORD would not compare equal.
    static DWORD value(int i) { return 0x10000u + static_cast<DWORD>(i); }
    static DWORD read(const CSDWordArray& array, int32_t i) { return array.getAt(i); }
    static int32_t size(const CSDWordArray& array) { return array.getSize(); }
};

template <> struct Traits<CSByteArray> {
    // The highest value used is 200 + 7 = 207, which still fits a byte.
    static BYTE value(int i) { return static_cast<BYTE>(200 + i); }
    static BYTE read(const CSByteArray& array, int32_t i) { return array.GetAt(i); }
    static int32_t size(const CSByteArray& array) { return array.GetSize(); }
};

template <> struct Traits<CSPtrArray> {
    static void* value(int i) { return &pointees[i]; }
    static void* read(const CSPtrArray& array, int32_t i) { return array.getAt(i); }
    static int32_t size(const CSPtrArray& array) { return array.getSize(); }
};

template <typename Array>
class CSTypedArraysTest : public testing::Test {
protected:
    using T = Traits<Array>;

    // Five values: the block holds 1, then 1 + 4, so it is full.
    void fillFull(Array& array)
    {
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(array.add(T::value(i)));
    }

    void expectFull(const Array& array)
    {
        ASSERT_EQ(T::size(array), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(T::read(array, i), T::value(i));
    }
};

using Families = testing::Types<CSStringArray, CSWordArray, CSDWordArray, CSByteArray, CSPtrArray>;
TYPED_TEST_SUITE(CSTypedArraysTest, Families);

TYPED_TEST(CSTypedArraysTest, AddAppendsInOrder)
{
    TypeParam array;
    this->fillFull(array);
    this->expectFull(array);
    array.removeAll();
    EXPECT_EQ(TestFixture::T::size(array), 0);
}

TYPED_TEST(CSTypedArraysTest, AllocationFailureIsFalseAndLeavesTheElements)
{
    TypeParam array;
    this->fillFull(array);
    // The array is full, so the next add needs a new block. With spare room it would succeed
    // without allocating and the limit would prove nothing.
    AfxBlockAllocationLimit noMemory(0);
    EXPECT_FALSE(array.add(TestFixture::T::value(7)));
    this->expectFull(array);
}

TYPED_TEST(CSTypedArraysTest, ConstructionThatCannotHaveItsSizeIsEmpty)
{
    {
        // The same arguments work while memory is available, so the empty array below comes from
        // the failed allocation alone.
        TypeParam sized(4, 2);
        EXPECT_EQ(TestFixture::T::size(sized), 4);
    }
    AfxBlockAllocationLimit noMemory(0);
    TypeParam array(4, 2);
    EXPECT_EQ(TestFixture::T::size(array), 0);
}

TYPED_TEST(CSTypedArraysTest, ReadingOutOfRangeThrowsInvalidArgument)
{
    TypeParam array;
    this->fillFull(array);
    // Index 5 equals the size and is the first one past the end.
    EXPECT_THROW(TestFixture::T::read(array, 5), CInvalidArgException);
    EXPECT_THROW(TestFixture::T::read(array, -1), CInvalidArgException);
}

// The families whose size is set through the in-house operation.
template <typename Array>
class CSTypedArraysSizeTest : public CSTypedArraysTest<Array> {};

using SizedFamilies = testing::Types<CSStringArray, CSWordArray, CSDWordArray, CSPtrArray>;
TYPED_TEST_SUITE(CSTypedArraysSizeTest, SizedFamilies);

TYPED_TEST(CSTypedArraysSizeTest, SetSizeFailureIsFalse)
{
    TypeParam array;
    this->fillFull(array);
    // Refused while allocation still works, so it is the negative size itself that fails.
    EXPECT_FALSE(array.setSize(-1));
    {
        AfxBlockAllocationLimit noMemory(0);
        // Six elements do not fit the full block of five, which forces the allocation that fails.
        EXPECT_FALSE(array.setSize(6));
    }
    this->expectFull(array);
    ASSERT_TRUE(array.setSize(7, 3));
    EXPECT_EQ(TestFixture::T::size(array), 7);
    // New elements hold the type's default value: an empty string, zero or a null pointer.
    EXPECT_EQ(TestFixture::T::read(array, 6), decltype(TestFixture::T::value(0))());
}

TYPED_TEST(CSTypedArraysSizeTest, RemoveAtMovesTheFollowingDown)
{
    TypeParam array;
    this->fillFull(array);
    // Values 0 1 2 3 4 become 0 2 3 4. Index 4 is then out of range, which the last check relies
    // on.
    array.removeAt(1);
    ASSERT_EQ(TestFixture::T::size(array), 4);
    EXPECT_EQ(TestFixture::T::read(array, 0), TestFixture::T::value(0));
    EXPECT_EQ(TestFixture::T::read(array, 1), TestFixture::T::value(2));
    EXPECT_THROW(array.removeAt(4), CInvalidArgException);
}

// The families with insertAt and copy.
template <typename Array>
class CSTypedArraysInsertTest : public CSTypedArraysTest<Array> {};

using InsertFamilies = testing::Types<CSStringArray, CSDWordArray, CSPtrArray>;
TYPED_TEST_SUITE(CSTypedArraysInsertTest, InsertFamilies);

TYPED_TEST(CSTypedArraysInsertTest, InsertAtInsertsInsideAndAppendsOtherwise)
{
    using T = typename TestFixture::T;
    struct Case {
        int32_t index;
        int32_t expectedIndex;
    };
    // With five elements, 0 and 4 insert before an existing element and 5 is the plain append. An
    // index past the end or below zero is no error and appends as well, so 9, -1 and -7 all end up
    // at 5.
    for (Case each : {Case{0, 0}, Case{4, 4}, Case{5, 5}, Case{9, 5}, Case{-1, 5}, Case{-7, 5}}) {
        SCOPED_TRACE(each.index);
        TypeParam array;
        this->fillFull(array);
        ASSERT_TRUE(array.insertAt(T::value(7), each.index));
        ASSERT_EQ(T::size(array), 6);
        EXPECT_EQ(T::read(array, each.expectedIndex), T::value(7));
        // Taking the new value out again must give back the five original ones in order, which
        // shows that the neighbours were moved and not overwritten.
        array.removeAt(each.expectedIndex);
        this->expectFull(array);
    }
}

TYPED_TEST(CSTypedArraysInsertTest, InsertFailureIsFalseAndLeavesTheElements)
{
    TypeParam array;
    this->fillFull(array);
    AfxBlockAllocationLimit noMemory(0);
    // Index 1 takes the inserting path and -1 the appending one, and both have to report the
    // failure.
    EXPECT_FALSE(array.insertAt(TestFixture::T::value(7), 1));
    EXPECT_FALSE(array.insertAt(TestFixture::T::value(7), -1));
    this->expectFull(array);
}

TYPED_TEST(CSTypedArraysInsertTest, CopyReplacesTheElements)
{
    TypeParam source;
    this->fillFull(source);
    TypeParam target;
    ASSERT_TRUE(target.add(TestFixture::T::value(7)));
    ASSERT_TRUE(target.copy(source));
    this->expectFull(target);
    // Copying an array onto itself must not empty it before its elements are read.
    ASSERT_TRUE(target.copy(target));
    this->expectFull(target);

    AfxBlockAllocationLimit noMemory(0);
    EXPECT_FALSE(target.copy(source));
    // Unlike add and insertAt, a copy that fails does not keep the old elements: the target ends
    // up empty.
    EXPECT_EQ(TestFixture::T::size(target), 0);
}

} // namespace

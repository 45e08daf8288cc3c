/*
 * Checks the typed arrays: growth, insertion, removal, copying, argument checks and run-time
 * classes. Capacity is not read directly; instead the tests forbid further block allocations with
 * AfxBlockAllocationLimit and count the adds that still succeed. Such a limit must therefore be
 * declared after the allocations a test needs, and it holds until its scope ends. String elements
 * are used where a wrong move, copy or destruction would matter, since each one owns memory.
 */
#include "platform/mfc/collections/CTypedArrays.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Long enough that every string has a heap block of its own, so that a
// string moved or destroyed twice shows under the sanitizer.
CString longText(int n)
{
    // The letter is 'A' plus n, so 0 to 25 give the distinct letters A to Z.
    return CString(u"element number ") + CString(std::u16string(1, static_cast<char16_t>(u'A' + n))) +
           CString(u" with a tail past any short-string buffer");
}

std::vector<DWORD> valuesOf(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int32_t i = 0; i < array.GetSize(); ++i)
        values.push_back(array.GetAt(i));
    return values;
}

// Appends 1 to count, so on an empty array each element is its index plus one.
void fill(CDWordArray& array, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        array.Add(static_cast<DWORD>(i + 1));
}

TEST(CTypedArraysTest, AutomaticGrowthStepIsAnEighthOfTheSizeAtLeastFour)
{
    CDWordArray array;
    // SetSize on an empty array allocates exactly ten slots, so the very next Add needs memory.
    array.SetSize(10);
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_THROW(array.Add(11), CMemoryException);
    }
    EXPECT_EQ(array.GetSize(), 10);

    array.Add(11); // capacity 10 + max(10 / 8, 4)
    // 10 / 8 is 1, which is raised to 4 and gives a capacity of 14. The values 12 to 14 still fit,
    // and 15 needs a new block.
    AfxBlockAllocationLimit noMemory(0);
    for (DWORD value = 12; value <= 14; ++value)
        array.Add(value);
    EXPECT_THROW(array.Add(15), CMemoryException);
    EXPECT_EQ(array.GetSize(), 14);
    EXPECT_EQ(array.GetAt(13), 14u);
}

// A value of each family's element type, for the tests run over every family.
template <typename Array>
auto sampleElement()
{
    // The integer families share the last branch, which takes the element type from GetAt without
    // its reference and const. A static_cast from 7 to void* would not compile, so pointers need a
    // branch of their own.
    if constexpr (std::is_same_v<Array, CStringArray>)
        return CString(u"x");
    else if constexpr (std::is_same_v<Array, CPtrArray>)
        return static_cast<void*>(nullptr);
    else
        return static_cast<std::remove_cvref_t<decltype(std::declval<Array&>().GetAt(0))>>(7);
}

// The capacity an array of `size` elements in a block that fits them exactly
// takes when one more is added, seen as the number of adds that succeed
// before one needs memory.
template <typename Array>
int32_t capacityAfterOutgrowing(int32_t size)
{
    Array array;
    array.SetSize(size);
    const auto element = sampleElement<Array>();
    // This add outgrows the exact block while memory is still available, and so fixes the capacity
    // to be measured.
    array.Add(element);
    AfxBlockAllocationLimit noMemory(0);
    // The loop ends only through the exception. A failed Add leaves the size unchanged, so the
    // size returned afterwards equals the capacity.
    try {
        for (;;)
            array.Add(element);
    } catch (const CMemoryException&) {
    }
    return array.GetSize();
}

template <typename Array>
class CTypedArraysGrowthTest : public testing::Test {};

using ArrayFamilies = testing::Types<CByteArray, CWordArray, CDWordArray, CPtrArray, CStringArray>;
TYPED_TEST_SUITE(CTypedArraysGrowthTest, ArrayFamilies);

TYPED_TEST(CTypedArraysGrowthTest, EveryFamilyGrowsInSmallStepsThenByHalfTheSize)
{
    // 100 / 8 = 12 gives 112, and 8191 / 8 = 1023 gives 9214. From 8192 on the step is half the
    // size: 8192 + 4096 = 12288.
    const struct {
        int32_t size;
        int32_t capacity;
    } cases[] = {{10, 14}, {100, 112}, {8191, 9214}, {8192, 12288}, {100000, 150000}};
    for (const auto& c : cases)
        EXPECT_EQ(capacityAfterOutgrowing<TypeParam>(c.size), c.capacity) << c.size;
}

TEST(CTypedArraysTest, FirstBlockHoldsAtLeastTheGrowBy)
{
    CWordArray array;
    // Size 1 with a grow-by of 5 allocates five slots at once, so four more adds fit and the fifth
    // fails.
    array.SetSize(1, 5);
    AfxBlockAllocationLimit noMemory(0);
    for (int i = 0; i < 4; ++i)
        array.Add(7);
    EXPECT_THROW(array.Add(7), CMemoryException);
    EXPECT_EQ(array.GetSize(), 5);
}

TEST(CTypedArraysTest, GrowingAndShrinkingClearsTheSlotsThatComeBack)
{
    CDWordArray array;
    fill(array, 6);
    array.SetSize(2);
    // The two slots that come back held 3 and 4 before the array shrank; they must read as 0, not
    // as the old values.
    array.SetSize(4);
    EXPECT_EQ(valuesOf(array), (std::vector<DWORD>{1, 2, 0, 0}));
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
    // RemoveAll gives the block back, so no data pointer is left.
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(CTypedArraysTest, FailedGrowthLeavesTheElements)
{
    CStringArray array;
    for (int i = 0; i < 5; ++i) // capacity 1, then 1 + 4: full
        array.Add(longText(i));
    AfxBlockAllocationLimit noMemory(0);
    EXPECT_THROW(array.SetSize(100), CMemoryException);
    // An insertion in the middle must get its memory before it shifts anything, or the elements
    // checked below would have moved.
    EXPECT_THROW(array.InsertAt(1, longText(9)), CMemoryException);
    EXPECT_THROW(array.Add(longText(9)), CMemoryException);
    ASSERT_EQ(array.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array.GetAt(i), longText(i));
}

TEST(CTypedArraysTest, InsertAtShiftsAndPastTheEndPads)
{
    CDWordArray array;
    fill(array, 3);
    array.InsertAt(1, 9, 2);
    EXPECT_EQ(valuesOf(array), (std::vector<DWORD>{1, 9, 9, 2, 3}));
    // Index 7 lies beyond the size of 5, so slots 5 and 6 are filled with zeros and the size
    // becomes 8.
    array.InsertAt(7, 5);
    EXPECT_EQ(valuesOf(array), (std::vector<DWORD>{1, 9, 9, 2, 3, 0, 0, 5}));
    array.RemoveAt(1, 2);
    EXPECT_EQ(valuesOf(array), (std::vector<DWORD>{1, 2, 3, 0, 0, 5}));
}

TEST(CTypedArraysTest, StringElementsSurviveMovesAndGrowth)
{
    CStringArray array;
    for (int i = 0; i < 20; ++i)
        array.Add(longText(i));
    // Three copies at the front make 23 elements, with the old ones moved up by three. Removing
    // ten from index 5 takes out the texts 2 to 11, so index 5 then holds text 12, index 12 holds
    // text 19 and 13 elements remain.
    array.InsertAt(0, longText(25), 3);
    array.RemoveAt(5, 10);
    ASSERT_EQ(array.GetSize(), 13);
    EXPECT_EQ(array.GetAt(0), longText(25));
    EXPECT_EQ(array.GetAt(2), longText(25));
    EXPECT_EQ(array.GetAt(3), longText(0));
    EXPECT_EQ(array.GetAt(4), longText(1));
    EXPECT_EQ(array.GetAt(5), longText(12));
    EXPECT_EQ(array.GetAt(12), longText(19));
}

TEST(CTypedArraysTest, AddingAnOwnElementWhileGrowingCopiesItFirst)
{
    CStringArray array;
    array.Add(longText(1));
    // The argument is an element of the array itself, so its value must be taken before growth
    // releases the old block. With capacities of 1 and then 5, the first and the last add of this
    // loop both grow.
    for (int i = 0; i < 5; ++i)
        array.Add(array.GetAt(0));
    // Here the shift moves the source element itself from index 5 to 6 before the new slot is
    // filled.
    array.InsertAt(0, array.GetAt(5));
    ASSERT_EQ(array.GetSize(), 7);
    for (int32_t i = 0; i < array.GetSize(); ++i)
        EXPECT_EQ(array.GetAt(i), longText(1));
}

TEST(CTypedArraysTest, CopyReplacesTheContents)
{
    CPtrArray source;
    int a = 0;
    int b = 0;
    source.Add(&a);
    source.Add(&b);
    CPtrArray target;
    // The target starts out longer than the source, so Copy must also shrink it.
    target.SetSize(5);
    target.Copy(source);
    ASSERT_EQ(target.GetSize(), 2);
    EXPECT_EQ(target.GetAt(0), &a);
    EXPECT_EQ(target.GetAt(1), &b);
    // Copying an array onto itself must not empty it first.
    target.Copy(target);
    EXPECT_EQ(target.GetSize(), 2);
}

TEST(CTypedArraysTest, OutOfRangeArgumentsThrowInvalidArgument)
{
    CByteArray array;
    array.SetSize(3);
    EXPECT_THROW(array.GetAt(3), CInvalidArgException);
    EXPECT_THROW(array.GetAt(-1), CInvalidArgException);
    EXPECT_THROW(array.ElementAt(3), CInvalidArgException);
    EXPECT_THROW(array.SetAt(-1, 1), CInvalidArgException);
    EXPECT_THROW(array.SetSize(-1), CInvalidArgException);
    // Only a negative index is refused on insertion; one past the end is allowed and pads the
    // array.
    EXPECT_THROW(array.InsertAt(-1, 1), CInvalidArgException);

    struct Removal {
        int32_t index;
        int32_t count;
    };
    // In order: a negative start, a start at the end, a range running one past the end (2 + 2 > 3)
    // and a negative count.
    for (Removal removal : {Removal{-1, 1}, Removal{3, 1}, Removal{2, 2}, Removal{0, -1}}) {
        SCOPED_TRACE(testing::Message() << removal.index << ", " << removal.count);
        EXPECT_THROW(array.RemoveAt(removal.index, removal.count), CInvalidArgException);
    }
    // The refused calls must not have changed the array.
    EXPECT_EQ(array.GetSize(), 3);
}

TEST(CTypedArraysTest, EachFamilyHasItsOwnRunTimeClass)
{
    CStringArray strings;
    CWordArray words;
    CByteArray bytes;
    EXPECT_STREQ(strings.GetRuntimeClass()->m_lpszClassName, "CStringArray");
    EXPECT_STREQ(words.GetRuntimeClass()->m_lpszClassName, "CWordArray");
    EXPECT_TRUE(bytes.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(bytes.IsKindOf(RUNTIME_CLASS(CWordArray)));
}

} // namespace

/*
 * Exercises the SafeArray functions through complete life cycles: create, write, read, lock,
 * resize, copy and destroy. Elements go in and out through an index list with one entry for each
 * dimension, and the data block is also read directly to pin down its layout. The tests for
 * strings, variants and interfaces follow ownership, using reference counts and early frees to
 * show that the array holds its own copies. Every array has to be unlocked before it can be
 * destroyed, so lock and unlock calls are kept in pairs.
 */
#include "platform/com/SafeArray.h"

#include "tests/platform/com/VariantTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace varianttest;

// What creation must produce for one element type: the element size in bytes and the feature flag
// for elements that own something, or 0 for plain values.
struct ElementType {
    VARTYPE type;
    UINT size;
    USHORT feature;
};

const ElementType elementTypes[] = {
    {VT_UI1, 1, 0}, {VT_I2, 2, 0}, {VT_BOOL, 2, 0}, {VT_I4, 4, 0}, {VT_R8, 8, 0}, {VT_DATE, 8, 0}, {VT_CY, 8, 0},
    {VT_BSTR, sizeof(BSTR), FADF_BSTR}, {VT_DISPATCH, sizeof(void*), FADF_DISPATCH},
    {VT_UNKNOWN, sizeof(void*), FADF_UNKNOWN}, {VT_VARIANT, sizeof(VARIANT), FADF_VARIANT},
};

TEST(SafeArrayTest, EveryElementTypeHasItsSizeAndFeatures)
{
    for (const ElementType& element : elementTypes) {
        SAFEARRAY* array = SafeArrayCreateVector(element.type, 0, 4);
        ASSERT_NE(array, nullptr) << element.type;
        EXPECT_EQ(SafeArrayGetElemsize(array), element.size) << element.type;
        // The mask drops other flags the array may carry, so a row with 0 proves only that none of
        // these four is set.
        EXPECT_EQ(array->fFeatures & (FADF_BSTR | FADF_DISPATCH | FADF_UNKNOWN | FADF_VARIANT), element.feature);
        VARTYPE type = VT_EMPTY;
        EXPECT_EQ(SafeArrayGetVartype(array, &type), S_OK);
        EXPECT_EQ(type, element.type);
        EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    }
    // No element can have these types, so creation answers null. The same goes for an array of no
    // dimensions below.
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(0x0FFF, 0, 1), nullptr);
    SAFEARRAYBOUND bound{1, 0};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &bound), nullptr);
    // Three dimensions of 2^31 make 2^93 elements. Multiplied in 64 bits that wraps to 0, which
    // would pass for a tiny array, so the overflow itself has to be noticed.
    SAFEARRAYBOUND huge[] = {{0x80000000u, 0}, {0x80000000u, 0}, {0x80000000u, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 3, huge), nullptr) << "a size beyond memory";
}

TEST(SafeArrayTest, BoundsAndIndexesFollowEachDimension)
{
    // Two dimensions: rows -1..1 and columns 5..8.
    SAFEARRAYBOUND bounds[] = {{3, -1}, {4, 5}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    struct Bound {
        UINT dimension;
        HRESULT status;
        LONG lower;
        LONG upper;
    };
    // Dimensions count from 1, left-most first, so 0 and 3 are both outside. An upper bound is
    // lower + count - 1: -1 + 3 - 1 = 1 and 5 + 4 - 1 = 8.
    const Bound expected[] = {{1, S_OK, -1, 1}, {2, S_OK, 5, 8}, {0, DISP_E_BADINDEX, 0, 0}, {3, DISP_E_BADINDEX, 0, 0}};
    for (const Bound& b : expected) {
        LONG lower = 0;
        LONG upper = 0;
        EXPECT_EQ(SafeArrayGetLBound(array, b.dimension, &lower), b.status) << b.dimension;
        EXPECT_EQ(SafeArrayGetUBound(array, b.dimension, &upper), b.status) << b.dimension;
        if (b.status == S_OK) {
            EXPECT_EQ(lower, b.lower);
            EXPECT_EQ(upper, b.upper);
        }
    }
    for (LONG row = -1; row <= 1; ++row) {
        for (LONG column = 5; column <= 8; ++column) {
            LONG indexes[] = {row, column};
            // Encodes the position in the value, so the twelve cells all differ: row -1, column 5
            // holds -95.
            LONG value = row * 100 + column;
            ASSERT_EQ(SafeArrayPutElement(array, indexes, &value), S_OK);
        }
    }
    // The left-most index varies fastest in the block.
    LONG* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    // An element sits at (row + 1) + 3 * (column - 5). Thus data[1] is row 0, column 5, data[3]
    // starts column 6 with row -1, and data[11] is the last cell, row 1, column 8.
    EXPECT_EQ(data[0], -95);
    EXPECT_EQ(data[1], 5);
    EXPECT_EQ(data[2], 105);
    EXPECT_EQ(data[3], -94);
    EXPECT_EQ(data[11], 108);
    // Access holds a lock; without this call the destroy at the end would be refused.
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);

    // Each pair breaks one bound by one step while its other index stays valid.
    const LONG outside[][2] = {{-2, 5}, {2, 5}, {0, 4}, {0, 9}};
    for (const auto& indexes : outside) {
        LONG value = 0;
        EXPECT_EQ(SafeArrayGetElement(array, indexes, &value), DISP_E_BADINDEX) << indexes[0] << "," << indexes[1];
        EXPECT_EQ(SafeArrayPutElement(array, indexes, &value), DISP_E_BADINDEX);
    }
    LONG inside[] = {0, 7};
    LONG value = 0;
    ASSERT_EQ(SafeArrayGetElement(array, inside, &value), S_OK);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrayTest, StringsVariantsAndInterfacesAreCopiedInAndOut)
{
    SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
    LONG index = 1;
    BSTR word = SysAllocString(u"first");
    // A string is passed as the BSTR itself, not as its address. The array copies it, so the
    // caller still frees its own.
    ASSERT_EQ(SafeArrayPutElement(strings, &index, word), S_OK);
    SysFreeString(word);
    // Replacing frees the old element (the sanitizer sees a leak otherwise).
    word = SysAllocString(u"second");
    ASSERT_EQ(SafeArrayPutElement(strings, &index, word), S_OK);
    SysFreeString(word);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(strings, &index, &out), S_OK);
    EXPECT_EQ(textOf(out), u"second");
    SysFreeString(out);
    // Element 0 was never written. The index stays 0 from here on, the one valid index of the
    // one-element arrays below.
    index = 0;
    ASSERT_EQ(SafeArrayGetElement(strings, &index, &out), S_OK);
    EXPECT_EQ(out, nullptr) << "elements start null";
    EXPECT_EQ(SafeArrayDestroy(strings), S_OK);

    CountedObject object(true);
    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    // Like a BSTR, an interface pointer is passed directly. The count goes from 1 to 2 here, to 3
    // when read out, back to 2 on Release, to 3 with the copied array, and to 1 once both arrays
    // are gone.
    ASSERT_EQ(SafeArrayPutElement(objects, &index, static_cast<IDispatch*>(&object)), S_OK);
    EXPECT_EQ(object.refs, 2u);
    IDispatch* got = nullptr;
    ASSERT_EQ(SafeArrayGetElement(objects, &index, &got), S_OK);
    EXPECT_EQ(got, &object);
    EXPECT_EQ(object.refs, 3u);
    got->Release();
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(objects, &copy), S_OK);
    EXPECT_EQ(object.refs, 3u) << "the copy references the object too";
    EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(object.refs, 1u);

    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    VARIANT value = text(u"inside");
    ASSERT_EQ(SafeArrayPutElement(variants, &index, &value), S_OK);
    // Cleared before the read, so the text found below can only come from the array's own copy.
    VariantClear(&value);
    VARIANT read;
    ASSERT_EQ(SafeArrayGetElement(variants, &index, &read), S_OK);
    EXPECT_EQ(textOf(read.bstrVal), u"inside");
    VariantClear(&read);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
}

TEST(SafeArrayTest, ALockedArrayIsNeitherDestroyedNorResized)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, 2);
    // Locks are counted: two of them need two unlocks before the array can be destroyed or
    // resized.
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    EXPECT_EQ(array->cLocks, 2u);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    SAFEARRAYBOUND bound{5, 0};
    EXPECT_EQ(SafeArrayRedim(array, &bound), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnlock(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED) << "one lock is left";
    ASSERT_EQ(SafeArrayUnlock(array), S_OK);
    // The count is already 0. The extra unlock must fail without changing it, or the destroy that
    // follows would be refused.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArrayTest, RedimChangesTheLastDimension)
{
    SAFEARRAYBOUND bounds[] = {{2, 0}, {2, 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    ASSERT_NE(array, nullptr);
    const char16_t* words[2][2] = {{u"a", u"b"}, {u"c", u"d"}};
    for (LONG row = 0; row < 2; ++row) {
        for (LONG column = 0; column < 2; ++column) {
            LONG indexes[] = {row, column};
            BSTR word = SysAllocString(words[row][column]);
            ASSERT_EQ(SafeArrayPutElement(array, indexes, word), S_OK);
            SysFreeString(word);
        }
    }
    // Three columns numbered from 1, so the last dimension runs 1..3 instead of 0..1.
    SAFEARRAYBOUND grown{3, 1};
    ASSERT_EQ(SafeArrayRedim(array, &grown), S_OK);
    LONG lower = 0;
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);
    struct Expected {
        LONG row;
        LONG column;
        const char16_t* word;
    };
    // The slices keep their places; the new bound renumbers them.
    const Expected kept[] = {{0, 1, u"a"}, {1, 1, u"c"}, {0, 2, u"b"}, {1, 2, u"d"}, {0, 3, u""}, {1, 3, u""}};
    // Columns lie one after another in the block, so growing appends a slice: a, c, then b, d,
    // then two new elements. Old column 0 is now 1 and old column 1 is now 2; column 3 reads as
    // empty text.
    for (const Expected& e : kept) {
        LONG indexes[] = {e.row, e.column};
        BSTR word = nullptr;
        ASSERT_EQ(SafeArrayGetElement(array, indexes, &word), S_OK);
        EXPECT_EQ(textOf(word), e.word) << e.row << "," << e.column;
        SysFreeString(word);
    }
    // Leaves column 0 alone. The strings in the dropped columns have to be freed by the resize,
    // since no index reaches them any more.
    SAFEARRAYBOUND shrunk{1, 0};
    ASSERT_EQ(SafeArrayRedim(array, &shrunk), S_OK);
    LONG gone[] = {0, 1};
    BSTR word = nullptr;
    EXPECT_EQ(SafeArrayGetElement(array, gone, &word), DISP_E_BADINDEX);
    // A last dimension of length 0 is allowed, and the array keeps enough of its description to
    // grow again.
    SAFEARRAYBOUND empty{0, 0};
    ASSERT_EQ(SafeArrayRedim(array, &empty), S_OK);
    ASSERT_EQ(SafeArrayRedim(array, &grown), S_OK) << "grows again from nothing";
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrayTest, CopiesAreIndependent)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 10, 3);
    // The vector starts at 10 and has three elements, 10..12, so 11 is the middle one.
    LONG index = 11;
    double value = 2.5;
    ASSERT_EQ(SafeArrayPutElement(array, &index, &value), S_OK);
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
    // Changes the source after copying; a copy that shared the block would read 9.0 below.
    value = 9.0;
    ASSERT_EQ(SafeArrayPutElement(array, &index, &value), S_OK);
    double read = 0;
    ASSERT_EQ(SafeArrayGetElement(copy, &index, &read), S_OK);
    EXPECT_EQ(read, 2.5);
    EXPECT_EQ(copy->cLocks, 0u);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    // Copying null succeeds and yields null. The variable still holds the destroyed array's
    // pointer, so the check also shows that it is overwritten.
    ASSERT_EQ(SafeArrayCopy(nullptr, &copy), S_OK);
    EXPECT_EQ(copy, nullptr);
}

} // namespace

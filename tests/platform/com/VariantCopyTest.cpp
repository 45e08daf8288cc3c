/*
 * Checks who owns what after VariantCopy, VariantCopyInd and VariantClear. The tests tell a real
 * copy from a shared one by comparing pointers, by clearing the source and reading the copy again,
 * and by watching the count in CountedObject. Strings and arrays must be duplicated, interfaces
 * gain a reference, and by-reference variants stay borrowed pointers.
 */
#include "platform/com/Variant.h"

#include "tests/platform/com/VariantTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace varianttest;

TEST(VariantCopyTest, StringsAreCopiedAndInterfacesReferenced)
{
    VARIANT source = text(u"report");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(textOf(copy.bstrVal), u"report");
    VariantClear(&source);
    EXPECT_EQ(textOf(copy.bstrVal), u"report") << "the copy owns its own string";

    CountedObject object(true);
    VARIANT reference = make(VT_DISPATCH);
    // Borrowed without AddRef, so this variant is not cleared; the count of 1 belongs to the test.
    reference.pdispVal = &object;
    // Copying over a variant releases what it held first.
    ASSERT_EQ(VariantCopy(&copy, &reference), S_OK);
    EXPECT_EQ(copy.pdispVal, &object);
    EXPECT_EQ(object.refs, 2u);
    // Releasing the destination before reading the source would drop the reference being copied,
    // so a self-copy has to be recognised.
    ASSERT_EQ(VariantCopy(&copy, &copy), S_OK);
    EXPECT_EQ(object.refs, 2u) << "copying onto itself changes nothing";
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(object.refs, 1u);
}

TEST(VariantCopyTest, ArraysAreCopiedDeeply)
{
    VARIANT source = make(VT_ARRAY | VT_BSTR);
    source.parray = SafeArrayCreateVector(VT_BSTR, 1, 2);
    ASSERT_NE(source.parray, nullptr);
    // The vector starts at 1 and has two elements, so 2 is its last valid index.
    LONG index = 2;
    BSTR word = SysAllocString(u"second");
    ASSERT_EQ(SafeArrayPutElement(source.parray, &index, word), S_OK);
    // SafeArrayPutElement stores its own copy of a string, so the test still frees the one it
    // made.
    SysFreeString(word);

    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    ASSERT_NE(copy.parray, source.parray);
    VariantClear(&source);
    BSTR element = nullptr;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &element), S_OK);
    EXPECT_EQ(textOf(element), u"second");
    SysFreeString(element);
    LONG lower = 0;
    EXPECT_EQ(SafeArrayGetLBound(copy.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 1);
    VariantClear(&copy);
}

TEST(VariantCopyTest, ReferencesAreCopiedAsPointersOrAsValues)
{
    BSTR shared = SysAllocString(u"shared");
    VARIANT reference = make(VT_BYREF | VT_BSTR);
    reference.pbstrVal = &shared;

    VARIANT plain;
    VariantInit(&plain);
    ASSERT_EQ(VariantCopy(&plain, &reference), S_OK);
    EXPECT_EQ(plain.vt, VT_BYREF | VT_BSTR);
    EXPECT_EQ(plain.pbstrVal, &shared);
    EXPECT_EQ(VariantClear(&plain), S_OK) << "a reference owns nothing";

    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(VariantCopyInd(&value, &reference), S_OK);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_NE(value.bstrVal, shared);
    EXPECT_EQ(textOf(value.bstrVal), u"shared");
    VariantClear(&value);

    VARIANT inner = i4(12);
    VARIANT variantReference = make(VT_BYREF | VT_VARIANT);
    variantReference.pvarVal = &inner;
    // The pointer to inner must be read before the result overwrites it, as both share one
    // variant.
    ASSERT_EQ(VariantCopyInd(&variantReference, &variantReference), S_OK) << "in place";
    EXPECT_TRUE(sameValue(variantReference, i4(12)));
    SysFreeString(shared);
}

TEST(VariantCopyTest, UnknownTypesAreRefused)
{
    VARIANT bad = make(0x0FF0);
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, &bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    // Needs no array behind it: the type alone must be refused.
    VARIANT nullArray = make(VT_ARRAY | VT_EMPTY);
    EXPECT_EQ(VariantClear(&nullArray), DISP_E_BADVARTYPE);
    VARIANT variantByValue = make(VT_VARIANT);
    EXPECT_EQ(VariantCopy(&copy, &variantByValue), DISP_E_BADVARTYPE);
    // The copy is still a valid empty variant here, so only the null destination can cause the
    // error.
    EXPECT_EQ(VariantCopy(nullptr, &copy), E_INVALIDARG);
}

TEST(VariantCopyTest, ALockedArrayStaysInItsVariant)
{
    VARIANT array = make(VT_ARRAY | VT_I4);
    array.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    ASSERT_EQ(SafeArrayLock(array.parray), S_OK);
    // The variant must keep its type and pointer when clearing fails; otherwise the array could be
    // neither unlocked nor freed afterwards.
    EXPECT_EQ(VariantClear(&array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
    ASSERT_EQ(SafeArrayUnlock(array.parray), S_OK);
    EXPECT_EQ(VariantClear(&array), S_OK);
}

} // namespace

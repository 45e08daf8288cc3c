/*
 * Checks small conversion and search helpers, each test on its own data: counted and safe arrays,
 * text as bytes, variants, pointer lists and maps, and the splitting of qualified names. Many
 * cases concern what a helper leaves in its output when it finds or converts nothing. The tests
 * release the arrays and strings they create or receive, while items added to an association list
 * are left to that list.
 */
#include "database/lists/DBConversions.h"

#include "database/lists/CSAssociationItem.h"
#include "foundation/containers/CSMapStringToPtr.h"
#include "platform/com/SafeArray.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DBConversionsTest, ACountedArrayIsReadFromOne)
{
    int first = 1;
    int second = 2;
    // The helper gets just an address, so this layout is part of its contract: a 16-bit count,
    // then the pointers at their natural alignment. Valid indexes run from 1 to the count, here 1
    // and 2; 0, 3 and a null array give null.
    struct {
        uint16_t count;
        void* items[2];
    } counted{2, {&first, &second}};
    EXPECT_EQ(CountedArrayGetAt(&counted, 0), nullptr);
    EXPECT_EQ(CountedArrayGetAt(&counted, 1), &first);
    EXPECT_EQ(CountedArrayGetAt(&counted, 2), &second);
    EXPECT_EQ(CountedArrayGetAt(&counted, 3), nullptr);
    EXPECT_EQ(CountedArrayGetAt(nullptr, 1), nullptr);
}

TEST(DBConversionsTest, TextBecomesItsUnitsAndTerminatorAndBack)
{
    TestModule module;
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(TextToByteArray(u"abc", array), 0u);
    LONG lower = 0;
    LONG upper = 0;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    // Bounds are inclusive, hence the + 1. Three letters and the terminator are 4 units of 2
    // bytes, so 8 bytes.
    ASSERT_EQ(upper - lower + 1, 8);
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{'a', 0, 'b', 0, 'c', 0, 0, 0}));
    BSTR text = nullptr;
    // `bytes` points into the array's own data, so this has to happen before the array is
    // released. Six bytes give three units, leaving the terminator out.
    ASSERT_EQ(BytesToText(bytes, 6, text), 0u);
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"abc");
    SysFreeString(text);
    // An array whose data is still being accessed is locked, and SafeArrayDestroy refuses a locked
    // array.
    SafeArrayUnaccessData(array);
    SafeArrayDestroy(array);

    ASSERT_EQ(TextToByteArray(u"", array), 0u);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(upper, 1) << "the empty text is its terminator";
    SafeArrayDestroy(array);
    // `text` still holds the freed string's address here, so the null below shows that the helper
    // writes its output even for no bytes.
    ASSERT_EQ(BytesToText(nullptr, 0, text), 0u);
    EXPECT_EQ(text, nullptr);
}

TEST(DBConversionsTest, ShortsAreConvertedFromWhatTheyCan)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = -7;
    EXPECT_EQ(DBVariantToShort(value), -7);
    value.vt = VT_I4;
    value.lVal = 300;
    EXPECT_EQ(DBVariantToShort(value), 300);
    value.lVal = 70000;
    // 70000 is beyond the 32767 a short can hold. The result 0 looks the same as a converted zero,
    // so a caller cannot tell the two apart.
    EXPECT_EQ(DBVariantToShort(value), 0) << "an overflow does not convert";
}

TEST(DBConversionsTest, ListsAndMapsAreSearched)
{
    CSObjectArray list;
    CSObjectArray other;
    list.add(&other);
    EXPECT_TRUE(ListContains(list, &other));
    EXPECT_FALSE(ListContains(list, &list));
    // `other` was declared after `list` and is destroyed before it, so a pointer left in the list
    // would then lead to an object that is gone.
    list.removeAt(0);

    CSMapStringToPtr map;
    int value = 5;
    map.setAt(u"five", &value);
    // Starts as a valid pointer; after the failed lookup of "Five" it must be null and not keep
    // the earlier result.
    void* found = &list;
    EXPECT_TRUE(LookupPointer(map, u"five", found));
    EXPECT_EQ(found, &value);
    EXPECT_FALSE(LookupPointer(map, u"Five", found));
    EXPECT_EQ(found, nullptr);

    // By code unit 'B' (0x42) comes before 'a' (0x61), whereas a dictionary order would put a
    // first.
    EXPECT_TRUE(LessThanText(u"B", u"a")) << "ordinal, not by locale";
    EXPECT_FALSE(LessThanText(u"a", u"a"));
}

// The list leaves the comparison to its items; this one ignores case, which lets "YEAR" find
// "Year".
class KeyedItem : public CSAssociationItem {
public:
    explicit KeyedItem(const char16_t* key) : m_key(key) {}
    bool matchesKey(const CString& key) const override { return key.CompareNoCase(m_key) == 0; }

private:
    CString m_key;
};

TEST(DBConversionsTest, AssociationListsFindTheFirstMatchingItem)
{
    DBPromptingVarInfoList list;
    auto* region = new KeyedItem(u"Region");
    auto* year = new KeyedItem(u"Year");
    list.add(region);
    list.add(year);
    // A second match for "YEAR", at index 2. The search must stop at index 1. No pointer to this
    // item is kept, so its release is up to the list.
    list.add(new KeyedItem(u"year"));
    int32_t index = -5;
    EXPECT_EQ(list.findWithIndex(u"YEAR", index), year);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.find(u"Month"), nullptr);
    {
        // The inner block destroys the copy before the original is searched again. If the copy
        // deleted the shared items, the lookup after the block would touch freed memory.
        DBPromptingVarInfoList shared(list);
        EXPECT_EQ(shared.find(u"region"), region);
    }
    EXPECT_EQ(list.find(u"region"), region) << "a copy shares the items and leaves them to the original";
}

TEST(DBConversionsTest, AnArraysElementsAreCountedInItsOneDimension)
{
    // The lower bound is 3, so the indexes run from 3 to 6 and the count is 4; taking the upper
    // bound plus one would give 7.
    SAFEARRAY* vector = SafeArrayCreateVector(VT_VARIANT, 3, 4);
    EXPECT_EQ(SafeArrayElementCount(vector), 4);
    SafeArrayDestroy(vector);
    SAFEARRAY* none = SafeArrayCreateVector(VT_I4, 0, 0);
    EXPECT_EQ(SafeArrayElementCount(none), 0);
    SafeArrayDestroy(none);
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 0}};
    SAFEARRAY* grid = SafeArrayCreate(VT_I4, 2, bounds);
    // -1 stands for "cannot be counted", for a null array as well, and stays distinct from the 0
    // of an empty one.
    EXPECT_EQ(SafeArrayElementCount(grid), -1) << "two dimensions";
    SafeArrayDestroy(grid);
    EXPECT_EQ(SafeArrayElementCount(nullptr), -1);
}

TEST(DBConversionsTest, VariantsAreEqualOfTheSameTypeAndValue)
{
    // Fills all 64 bits of the value whatever the type, so that a narrow type can carry stray
    // upper bits. The cases use this: 0xFF7F as VT_I1 has the low byte 0x7F and must equal plain
    // 0x7F, and 0x100000005 as VT_UI4 must equal 5.
    const auto make = [](VARTYPE type, uint64_t bits) {
        VARIANT value;
        VariantInit(&value);
        value.vt = type;
        value.ullVal = bits;
        return value;
    };
    struct Case {
        const char* what;
        VARIANT a;
        VARIANT b;
        bool equal;
    };
    const Case cases[] = {
        {"I1 by its byte", make(VT_I1, 0x7F), make(VT_I1, 0xFF7F), true},
        {"UI2 by 16 bits", make(VT_UI2, 0x1FFFF), make(VT_UI2, 0xFFFF), true},
        {"UI4 by 32 bits", make(VT_UI4, 0x100000005), make(VT_UI4, 5), true},
        {"INT", make(VT_INT, 9), make(VT_INT, 8), false},
        {"UINT", make(VT_UINT, 9), make(VT_UINT, 9), true},
        {"I4 and I2 of one number", make(VT_I4, 1), make(VT_I2, 1), false},
        {"I8", make(VT_I8, uint64_t{1} << 40), make(VT_I8, uint64_t{1} << 40), true},
        {"CY", make(VT_CY, 15000), make(VT_CY, 15001), false},
        {"BOOL", make(VT_BOOL, 0xFFFF), make(VT_BOOL, 0xFFFF), true},
        {"empty", make(VT_EMPTY, 0), make(VT_EMPTY, 0), true},
        {"null", make(VT_NULL, 0), make(VT_NULL, 0), true},
        {"empty and null", make(VT_EMPTY, 0), make(VT_NULL, 0), false},
        {"ERROR", make(VT_ERROR, 0x80020004), make(VT_ERROR, 0x80020004), true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(VariantsEqual(test.a, test.b), test.equal) << test.what;
        // Asked both ways round, since equality must not depend on which side comes first.
        EXPECT_EQ(VariantsEqual(test.b, test.a), test.equal) << test.what;
    }
    VARIANT half = make(VT_R8, 0);
    half.dblVal = 0.5;
    VARIANT alsoHalf = half;
    EXPECT_TRUE(VariantsEqual(half, alsoHalf));
    alsoHalf.dblVal = 0.25;
    EXPECT_FALSE(VariantsEqual(half, alsoHalf));
    VARIANT day = make(VT_DATE, 0);
    day.date = 1.5;
    // Changing the type in place is enough, because neither VT_R8 nor VT_DATE owns memory that
    // would need clearing.
    half.vt = VT_DATE;
    half.date = 1.5;
    EXPECT_TRUE(VariantsEqual(day, half));

    VARIANT text = make(VT_BSTR, 0);
    text.bstrVal = SysAllocString(u"West");
    VARIANT same = make(VT_BSTR, 0);
    same.bstrVal = SysAllocString(u"West");
    VARIANT other = make(VT_BSTR, 0);
    other.bstrVal = SysAllocString(u"west");
    VARIANT none = make(VT_BSTR, 0);
    VARIANT empty = make(VT_BSTR, 0);
    empty.bstrVal = SysAllocString(u"");
    EXPECT_TRUE(VariantsEqual(text, same)) << "texts by their units";
    EXPECT_FALSE(VariantsEqual(text, other)) << "and their case";
    EXPECT_TRUE(VariantsEqual(none, empty)) << "a null text is empty";
    // `none` is left out, as its null string owns nothing.
    for (VARIANT* owned : {&text, &same, &other, &empty})
        VariantClear(owned);

    DECIMAL value{};
    value.Lo64 = 1234;
    value.scale = 2;
    VARIANT first;
    VARIANT second;
    // A DECIMAL covers the whole VARIANT, its first two bytes lying where vt is. Copying the value
    // and setting the type therefore have to go together, which the helper does for both variants.
    SetVariantDecimal(first, value);
    SetVariantDecimal(second, value);
    EXPECT_TRUE(VariantsEqual(first, second));
    value.scale = 3;
    SetVariantDecimal(second, value);
    EXPECT_FALSE(VariantsEqual(first, second)) << "12.34 and 1.234";

    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 1);
    VARIANT list = make(VT_ARRAY | VT_I4, 0);
    list.parray = array;
    // Even an array compared with itself counts as different, so a caller cannot use this function
    // to find out that two array values are unchanged.
    EXPECT_FALSE(VariantsEqual(list, list)) << "arrays are not compared";
    SafeArrayDestroy(array);
}

TEST(DBConversionsTest, AQualifiedNameIsSplitAtItsFirstDotOrElseItsFirstColon)
{
    struct Case {
        const char16_t* text;
        bool split;
        const char16_t* left;
        const char16_t* right;
    };
    // A dot wins over a colon wherever it stands: "a:b.c" gives "a:b" and "c". With several dots
    // the rest stays whole, so "dbo.Orders.Amount" gives "dbo" and "Orders.Amount". A separator at
    // either end still counts as a split, with an empty part on that side.
    const Case cases[] = {
        {u"Orders.Amount", true, u"Orders", u"Amount"},
        {u"dbo.Orders.Amount", true, u"dbo", u"Orders.Amount"},
        {u"Server:Orders", true, u"Server", u"Orders"},
        {u"a:b.c", true, u"a:b", u"c"},
        {u".Amount", true, u"", u"Amount"},
        {u"Orders.", true, u"Orders", u""},
        {u"Orders", false, u"kept", u"kept"},
        {u"", false, u"kept", u"kept"},
    };
    for (const Case& test : cases) {
        // Both outputs start with a known text, so the cases without a separator prove that they
        // are left untouched when the answer is false.
        CString left = u"kept";
        CString right = u"kept";
        EXPECT_EQ(SplitQualifiedName(test.text, left, right), test.split);
        EXPECT_EQ(left, CString(test.left));
        EXPECT_EQ(right, CString(test.right));
    }
}

} // namespace

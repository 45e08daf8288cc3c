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
    ASSERT_EQ(upper - lower + 1, 8);
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{'a', 0, 'b', 0, 'c', 0, 0, 0}));
    BSTR text = nullptr;
    ASSERT_EQ(BytesToText(bytes, 6, text), 0u);
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"abc");
    SysFreeString(text);
    SafeArrayUnaccessData(array);
    SafeArrayDestroy(array);

    ASSERT_EQ(TextToByteArray(u"", array), 0u);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(upper, 1) << "the empty text is its terminator";
    SafeArrayDestroy(array);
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
    EXPECT_EQ(DBVariantToShort(value), 0) << "an overflow does not convert";
}

TEST(DBConversionsTest, ListsAndMapsAreSearched)
{
    CSObjectArray list;
    CSObjectArray other;
    list.add(&other);
    EXPECT_TRUE(ListContains(list, &other));
    EXPECT_FALSE(ListContains(list, &list));
    list.removeAt(0);

    CSMapStringToPtr map;
    int value = 5;
    map.setAt(u"five", &value);
    void* found = &list;
    EXPECT_TRUE(LookupPointer(map, u"five", found));
    EXPECT_EQ(found, &value);
    EXPECT_FALSE(LookupPointer(map, u"Five", found));
    EXPECT_EQ(found, nullptr);

    EXPECT_TRUE(LessThanText(u"B", u"a")) << "ordinal, not by locale";
    EXPECT_FALSE(LessThanText(u"a", u"a"));
}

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
    list.add(new KeyedItem(u"year"));
    int32_t index = -5;
    EXPECT_EQ(list.findWithIndex(u"YEAR", index), year);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.find(u"Month"), nullptr);
    {
        DBPromptingVarInfoList shared(list);
        EXPECT_EQ(shared.find(u"region"), region);
    }
    EXPECT_EQ(list.find(u"region"), region) << "a copy shares the items and leaves them to the original";
}

} // namespace

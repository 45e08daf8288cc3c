// The engine's collections remove an item by the key getItem finds it by,
// and a property keeps its texts and its own bag of child properties.
#include "engines/queryengine/common/QEPropertyBag.h"

#include "engines/queryengine/common/QEPropertyValue.h"
#include "engines/queryengine/sqlite/SqliteProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key owns the string allocated here, so whoever asks for it has to clear it with
// VariantClear.
VARIANT nameKey(const char16_t* name)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(name);
    return key;
}

// Holds a plain number, so unlike a name key it has nothing to free.
VARIANT indexKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

// Reads the names in the bag's order through its public calls, with positions from 0 up to the
// count less one. Tests compare the result to see both what is left and in which order.
std::vector<std::u16string> namesIn(IQECollection* bag)
{
    std::vector<std::u16string> names;
    LONG count = 0;
    EXPECT_EQ(bag->getCount(&count), S_OK);
    for (LONG at = 0; at < count; ++at) {
        ComPtr<IDispatch> item;
        EXPECT_EQ(bag->getItem(indexKey(at), item.out()), S_OK);
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        BSTR name = nullptr;
        EXPECT_EQ(property->getName(&name), S_OK);
        names.push_back(TakeText(name));
    }
    return names;
}

// A bag of properties named A, B, C and D.
ComPtr<IQECollection> fourProperties()
{
    auto bag = ComPtr<IQECollection>::adopt(QEPropertyBag::create());
    VARIANT empty;
    VariantInit(&empty);
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
        auto property = ComPtr<SqliteProperty>::adopt(SqliteProperty::create(name, empty));
        // The local pointer lets go of the property at the end of each turn, so the bag has to
        // hold a reference of its own.
        EXPECT_EQ(bag->add(property.get()), S_OK);
    }
    return bag;
}

TEST(QEPropertyBagTest, RemoveTakesTheItemGetItemFinds)
{
    struct Case {
        const char* name;
        VARIANT key;
        HRESULT result;
        std::vector<std::u16string> left;
    };
    // Positions refer to the full bag A, B, C, D: 3 removes D, and 4 is the first one past the
    // end. The missing name and the bad positions give the same error, and their rows expect all
    // four names to remain.
    Case cases[] = {
        {"a name, ignoring case", nameKey(u"c"), S_OK, {u"A", u"B", u"D"}},
        {"a position from 0", indexKey(0), S_OK, {u"B", u"C", u"D"}},
        {"the last position", indexKey(3), S_OK, {u"A", u"B", u"C"}},
        {"a missing name", nameKey(u"E"), DISP_E_BADINDEX, {u"A", u"B", u"C", u"D"}},
        {"a position past the end", indexKey(4), DISP_E_BADINDEX, {u"A", u"B", u"C", u"D"}},
        {"a negative position", indexKey(-1), DISP_E_BADINDEX, {u"A", u"B", u"C", u"D"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bag for each row, so one removal does not shift the positions of the next.
        ComPtr<IQECollection> bag = fourProperties();
        EXPECT_EQ(bag->remove(c.key), c.result);
        EXPECT_EQ(namesIn(bag.get()), c.left);
        // Frees the string of a name key, which is why the loop takes the rows by non-const
        // reference. It changes nothing that matters for the number keys.
        VariantClear(&c.key);
    }
}

// Follows a property through its two texts and then its children.
TEST(QEPropertyBagTest, APropertyKeepsItsTextsAndOneBagOfChildren)
{
    VARIANT empty;
    VariantInit(&empty);
    auto property = ComPtr<SqliteProperty>::adopt(SqliteProperty::create(u"Server", empty));
    ASSERT_EQ(property->setDisplayName(u"Serveur"), S_OK);
    ASSERT_EQ(property->setDescription(u"Where the database is"), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(property->getDisplayName(&text), S_OK);
    EXPECT_EQ(TakeText(text), u"Serveur");
    ASSERT_EQ(property->getDescription(&text), S_OK);
    EXPECT_EQ(TakeText(text), u"Where the database is");

    ComPtr<IQECollection> children;
    ASSERT_EQ(property->getChildProperties(children.out()), S_OK);
    // The first request already gives a usable bag, empty and not null.
    EXPECT_TRUE(namesIn(children.get()).empty());
    auto child = ComPtr<SqliteProperty>::adopt(SqliteProperty::create(u"Port", empty));
    ASSERT_EQ(children->add(child.get()), S_OK);
    ComPtr<IQECollection> again;
    ASSERT_EQ(property->getChildProperties(again.out()), S_OK);
    // A second request returns the same bag, not a copy. That is why the child added through the
    // first pointer is seen through the second one below.
    EXPECT_EQ(again.get(), children.get());
    EXPECT_EQ(namesIn(again.get()), std::vector<std::u16string>{u"Port"});
    EXPECT_EQ(property->getChildProperties(nullptr), E_POINTER);
}

} // namespace

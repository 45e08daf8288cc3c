/*
 * Checks the family of maps keyed by pointer, word or string, with pointer, object, word or string
 * values. Insertion returns false when no memory is to be had, which the tests bring about with an
 * allocation limit. Removing a key or all keys leaves pointer and object values alone, while the
 * deleting calls release them too: plain memory is freed, objects die through their destructors.
 * Counters held by reference in the test objects show how often that happens.
 */
#include "foundation/containers/CSMapPtrToPtr.h"
#include "foundation/containers/CSMapPtrToWord.h"
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/containers/CSMapStringToString.h"
#include "foundation/containers/CSMapStringToWord.h"
#include "foundation/containers/CSMapWordToPtr.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts its destruction, so that a value deleted twice, or not at all,
// shows in the count (and twice also under the sanitizer).
class Counted : public CObject {
public:
    explicit Counted(int& deaths) : m_deaths(deaths) {}
    ~Counted() override { ++m_deaths; }

private:
    int& m_deaths;
};

// These addresses serve as keys that are compared and hashed but must never be dereferenced.
void* fakePointer(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Each map under test: one entry is set with memory, then a new key is
// refused without memory and an existing key is still replaced.
struct GuardedCase {
    const char* name;
    // True sets a key the map has not seen, false sets the one that is put in first.
    std::function<bool(bool newKey)> setAt;
    std::function<INT_PTR()> count;
};

TEST(CSMapsTest, GuardedInsertionReturnsFalseWithoutMemory)
{
    // The lambdas below capture these maps by reference, so the maps have to be declared before
    // the table and outlive it. Each case has a map of its own, since the block count of one must
    // not affect another.
    CSMapPtrToPtr ptrToPtr;
    CSMapObToOb obToOb;
    CSMapPtrToWord ptrToWord;
    CSMapWordToPtr wordToPtr;
    CSMapWordToOb wordToOb;
    CSMapStringToPtr stringToPtr;
    CSMapStringToPtr stringToPtrByText;
    CSMapStringToString stringToString;
    CSMapStringToWord stringToWord;
    // The string to pointer map appears twice because its key can be given as a CString or as
    // plain text, and each overload needs its own check.
    const std::vector<GuardedCase> cases = {
        {"CSMapPtrToPtr", [&](bool n) { return ptrToPtr.setAt(fakePointer(n ? 0x20 : 0x10), nullptr); },
         [&] { return ptrToPtr.getCount(); }},
        {"CSMapObToOb", [&](bool n) { return obToOb.setAt(fakePointer(n ? 0x20 : 0x10), nullptr); },
         [&] { return obToOb.getCount(); }},
        {"CSMapPtrToWord", [&](bool n) { return ptrToWord.setAt(fakePointer(n ? 0x20 : 0x10), 5); },
         [&] { return ptrToWord.getCount(); }},
        {"CSMapWordToPtr", [&](bool n) { return wordToPtr.setAt(n ? 2 : 1, nullptr); },
         [&] { return wordToPtr.getCount(); }},
        {"CSMapWordToOb", [&](bool n) { return wordToOb.setAt(n ? 2 : 1, nullptr); },
         [&] { return wordToOb.getCount(); }},
        {"CSMapStringToPtr", [&](bool n) { return stringToPtr.setAt(CString(n ? u"new" : u"old"), nullptr); },
         [&] { return stringToPtr.getCount(); }},
        {"CSMapStringToPtr by text", [&](bool n) { return stringToPtrByText.setAt(n ? u"new" : u"old", nullptr); },
         [&] { return stringToPtrByText.getCount(); }},
        {"CSMapStringToString", [&](bool n) { return stringToString.setAt(n ? u"new" : u"old", CString(u"v")); },
         [&] { return stringToString.getCount(); }},
        {"CSMapStringToWord", [&](bool n) { return stringToWord.setAt(CString(n ? u"new" : u"old"), 9); },
         [&] { return stringToWord.getCount(); }},
    };
    for (const auto& each : cases) {
        {
            // An empty map has no block yet, so even its first entry needs one.
            AfxBlockAllocationLimit noMemory(0);
            EXPECT_FALSE(each.setAt(false)) << each.name;
            EXPECT_EQ(each.count(), 0) << each.name;
        }
        // Runs after the limit has gone out of scope and gives the map its first entry, the key
        // that is replaced later.
        ASSERT_TRUE(each.setAt(false)) << each.name;
    }
    // The first block of ten entries is in use, so fill the rest of it
    // first where needed: a new key must need a new block.
    for (int i = 0; i < 9; ++i) {
        // These keys must differ from those of the cases. Nine of them and the first entry make
        // exactly ten, which fills the block.
        ASSERT_TRUE(ptrToPtr.setAt(fakePointer(0x100 + i), nullptr));
        ASSERT_TRUE(obToOb.setAt(fakePointer(0x100 + i), nullptr));
        ASSERT_TRUE(ptrToWord.setAt(fakePointer(0x100 + i), 0));
        ASSERT_TRUE(wordToPtr.setAt(static_cast<WORD>(100 + i), nullptr));
        ASSERT_TRUE(wordToOb.setAt(static_cast<WORD>(100 + i), nullptr));
        CString key = CString::FromUtf8("key" + std::to_string(i));
        ASSERT_TRUE(stringToPtr.setAt(key, nullptr));
        ASSERT_TRUE(stringToPtrByText.setAt(key, nullptr));
        ASSERT_TRUE(stringToString.setAt(key, key));
        ASSERT_TRUE(stringToWord.setAt(key, 0));
    }
    AfxBlockAllocationLimit noMemory(0);
    for (const auto& each : cases) {
        EXPECT_FALSE(each.setAt(true)) << each.name;
        // Replacing the value of a key that is present needs no new entry and so succeeds without
        // memory.
        EXPECT_TRUE(each.setAt(false)) << each.name;
        // Still ten: the refused key left no entry and the replaced one was not counted again.
        EXPECT_EQ(each.count(), 10) << each.name;
    }
}

TEST(CSMapsTest, PlainValuesAreFreedWithoutDestructors)
{
    CSMapPtrToPtr ptrMap;
    CSMapWordToPtr wordMap;
    CSMapStringToPtr stringMap;
    // Twelve entries go past the first block of ten, so the deleting calls have to work across
    // blocks. The values come from malloc and must therefore be released with free.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(ptrMap.setAt(fakePointer(0x10 * (i + 1)), std::malloc(8)));
        ASSERT_TRUE(wordMap.setAt(static_cast<WORD>(i * 16), std::malloc(8)));
        ASSERT_TRUE(stringMap.setAt(CString::FromUtf8(std::to_string(i)), std::malloc(8)));
    }
    // The word keys are the multiples of 16 from 0 to 176, so 999 is absent.
    EXPECT_FALSE(wordMap.removeKeyAndDelete(999));
    EXPECT_TRUE(wordMap.removeKeyAndDelete(16));
    // The entry went together with its value, so the second call finds nothing to free again.
    EXPECT_FALSE(wordMap.removeKeyAndDelete(16));
    EXPECT_EQ(wordMap.getCount(), 11);
    EXPECT_FALSE(stringMap.removeKeyAndDelete(u"absent"));
    EXPECT_TRUE(stringMap.removeKeyAndDelete(u"3"));
    EXPECT_EQ(stringMap.getCount(), 11);

    ptrMap.deleteAll();
    wordMap.deleteAll();
    stringMap.deleteAll();
    EXPECT_TRUE(ptrMap.isEmpty());
    EXPECT_TRUE(wordMap.isEmpty());
    EXPECT_TRUE(stringMap.isEmpty());
}

TEST(CSMapsTest, ObjectValuesDieThroughTheBaseOperations)
{
    int deaths = 0;
    CSMapObToOb obMap;
    CSMapWordToOb wordMap;
    CSMapStringToOb stringMap;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(obMap.setAt(fakePointer(0x10 * (i + 1)), new Counted(deaths)));
        ASSERT_TRUE(wordMap.setAt(static_cast<WORD>(i), new Counted(deaths)));
        ASSERT_TRUE(stringMap.setAt(CString::FromUtf8(std::to_string(i)), new Counted(deaths)));
    }

    EXPECT_TRUE(obMap.removeKeyAndDelete(fakePointer(0x10)));
    EXPECT_FALSE(obMap.removeKeyAndDelete(fakePointer(0x10)));
    // Through the base reference the value must still die as an object, with its destructor run.
    // Merely freeing its memory would leave the counter unchanged.
    CSMapWordToPtr& wordBase = wordMap;
    EXPECT_TRUE(wordBase.removeKeyAndDelete(1));
    CSMapStringToPtr& stringBase = stringMap;
    EXPECT_TRUE(stringBase.removeKeyAndDelete(u"1"));
    // One object has gone from each of the three maps.
    EXPECT_EQ(deaths, 3);

    CSMapPtrToPtr& obBase = obMap;
    obBase.deleteAll();
    wordBase.deleteAll();
    stringBase.deleteAll();
    // Nine objects were made, three to a map, and each must have died once.
    EXPECT_EQ(deaths, 9);
    EXPECT_TRUE(obMap.isEmpty());
    EXPECT_TRUE(wordMap.isEmpty());
    EXPECT_TRUE(stringMap.isEmpty());
}

// A value whose destructor looks itself up in the map that deletes it.
class LooksBack : public CObject {
public:
    // Keeps a reference to the map, so the map has to exist until the object is destroyed, and a
    // copy of the key.
    LooksBack(const CSMapStringToOb& map, CString key, int& seenInMap)
        : m_map(map), m_key(std::move(key)), m_seenInMap(seenInMap)
    {
    }
    ~LooksBack() override
    {
        // Only the result of the lookup counts here; the pointer found is not used.
        CObject* found = nullptr;
        if (m_map.lookup(m_key, found))
            ++m_seenInMap;
    }

private:
    const CSMapStringToOb& m_map;
    CString m_key;
    int& m_seenInMap;
};

TEST(CSMapsTest, DeleteAllTakesEachEntryOutBeforeItsValueDies)
{
    int seenInMap = 0;
    CSMapStringToOb map;
    for (const char16_t* key : {u"a", u"b", u"c", u"d"})
        ASSERT_TRUE(map.setAt(key, new LooksBack(map, key, seenInMap)));
    // An entry still in the map while its value is being destroyed would lead others to a dying
    // object. Here the destructor's own lookup would find it and raise the count.
    map.deleteAll();
    EXPECT_EQ(seenInMap, 0);
    EXPECT_TRUE(map.isEmpty());
}

TEST(CSMapsTest, IterationFollowsTheFrameworkOrder)
{
    // 17 buckets: "" 0, "ab" 1, "r" and "a" 12 (newest first), "ba" 16.
    CSMapStringToWord map;
    WORD value = 0;
    // Each value is the key's place in this list, so "ba" gets 0 and "r" gets 4.
    for (const char16_t* key : {u"ba", u"a", u"", u"ab", u"r"})
        ASSERT_TRUE(map.setAt(key, value++));
    std::vector<std::u16string> keys;
    std::vector<WORD> values;
    // getNextAssoc fills in the entry and moves the position on, to null after the last one.
    for (POSITION position = map.getStartPosition(); position;) {
        CSString key;
        WORD each = 0;
        map.getNextAssoc(position, key, each);
        keys.push_back(key.str());
        values.push_back(each);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"", u"ab", u"r", u"a", u"ba"}));
    // The values come out with their keys, by bucket and not by the time they were added.
    EXPECT_EQ(values, (std::vector<WORD>{2, 3, 4, 1, 0}));
}

TEST(CSMapsTest, StringValueMapsRemoveAndEmpty)
{
    CSMapStringToString map;
    ASSERT_TRUE(map.setAt(u"key", CString(u"first")));
    // An equal key given as a CString replaces the value set through plain text.
    ASSERT_TRUE(map.setAt(CString(u"key"), CString(u"second")));
    // The cast picks the overload for plain text. A null text counts as the empty key, as the
    // lookup of "" below shows.
    ASSERT_TRUE(map.setAt(static_cast<const char16_t*>(nullptr), CString(u"for the empty key")));
    CString value;
    ASSERT_TRUE(map.lookup(u"key", value));
    EXPECT_EQ(value, u"second");
    ASSERT_TRUE(map.lookup(u"", value));
    EXPECT_EQ(value, u"for the empty key");

    EXPECT_TRUE(map.removeKeyIfPresent(u"key"));
    EXPECT_FALSE(map.removeKeyIfPresent(u"key"));
    EXPECT_FALSE(map.removeKey(u"Key"));
    map.deleteAll();
    EXPECT_TRUE(map.isEmpty());

    CSMapStringToWord words;
    ASSERT_TRUE(words.setAt(u"x", 1));
    EXPECT_TRUE(words.removeKeyIfPresent(u"x"));
    EXPECT_FALSE(words.removeKeyIfPresent(u"x"));
}

TEST(CSMapsTest, PointerToWordMapAndTypedLookups)
{
    CSMapPtrToWord words;
    ASSERT_TRUE(words.setAt(fakePointer(0x40), 4));
    WORD found = 0;
    ASSERT_TRUE(words.lookup(fakePointer(0x40), found));
    EXPECT_EQ(found, 4);
    EXPECT_TRUE(words.removeKey(fakePointer(0x40)));
    EXPECT_FALSE(words.removeKey(fakePointer(0x40)));
    ASSERT_TRUE(words.setAt(fakePointer(0x50), 5));
    words.removeAll();
    EXPECT_TRUE(words.isEmpty());

    int deaths = 0;
    CSMapWordToOb objects;
    auto* object = new Counted(deaths);
    ASSERT_TRUE(objects.setAt(7, object));
    CObject* value = nullptr;
    ASSERT_TRUE(objects.lookup(7, value));
    EXPECT_EQ(value, object);
    // Key 8 was never set, so the lookup reports false.
    EXPECT_FALSE(objects.lookup(8, value));
    objects.removeAll(); // not owned: nothing dies
    EXPECT_EQ(deaths, 0);
    // After removeAll the object belongs to the test again.
    delete object;
}

} // namespace

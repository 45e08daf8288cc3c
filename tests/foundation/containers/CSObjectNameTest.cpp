#include "foundation/containers/CSObjectName.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A named object of a class with a base word and a name kind, in a
// registry of the test's choosing.
class Named : public CSObjectName {
public:
    Named(CSObjectNameManager* registry, const char16_t* base, uint16_t kind)
        : m_owner(registry), m_base(base), m_kind(kind)
    {
    }

    CSObjectNameManager* getNameRegistry() override
    {
        ++registryRequests;
        return m_owner;
    }
    void getBaseName(CSString& baseName) const override { baseName = m_base; }
    uint16_t getNameKind() const override { return m_kind; }

    using CSObjectName::setNameUnchecked;

    int registryRequests = 0;

private:
    CSObjectNameManager* m_owner;
    CSString m_base;
    uint16_t m_kind;
};

class CSObjectNameTest : public ::testing::Test {
protected:
    Named& box() { return add(u"Box", 0); }
    Named& chart() { return add(u"Chart", 7); }
    Named& add(const char16_t* base, uint16_t kind)
    {
        objects.push_back(std::make_unique<Named>(&registry, base, kind));
        return *objects.back();
    }
    std::u16string nameOf(Named& object) { return object.getName().str(); }

    CSObjectNameManager registry;
    std::vector<std::unique_ptr<Named>> objects;
};

TEST_F(CSObjectNameTest, KindZeroTakesTheFirstFreeNumber)
{
    Named& first = box();
    Named& second = box();
    EXPECT_EQ(nameOf(first), u"Box1");
    EXPECT_EQ(nameOf(second), u"Box2");
    EXPECT_EQ(registry.findObject(u"box2"), &second);

    ASSERT_TRUE(first.setName(u"Lid"));
    EXPECT_EQ(nameOf(box()), u"Box1");
    EXPECT_EQ(nameOf(box()), u"Box3");
}

TEST_F(CSObjectNameTest, GeneratedNamesSkipTakenOnesWhateverTheirCase)
{
    ASSERT_TRUE(add(u"", 0).setName(u"BOX1"));
    EXPECT_EQ(nameOf(box()), u"Box2");
}

TEST_F(CSObjectNameTest, OtherKindsDrawFromTheRegistryCounter)
{
    Named& first = chart();
    EXPECT_EQ(nameOf(first), u"Chart1");
    ASSERT_TRUE(add(u"", 0).setName(u"chart2"));
    EXPECT_EQ(nameOf(chart()), u"Chart3");
    ASSERT_TRUE(first.setName(u"Sales"));
    // Chart1 is free again, but the counter has moved on.
    EXPECT_EQ(nameOf(chart()), u"Chart4");
    // Another kind with the same word counts on its own.
    EXPECT_EQ(nameOf(add(u"Chart", 8)), u"Chart1");
}

TEST_F(CSObjectNameTest, NextNumberCountsPerKind)
{
    EXPECT_EQ(registry.nextNumber(5), 1u);
    EXPECT_EQ(registry.nextNumber(5), 2u);
    EXPECT_EQ(registry.nextNumber(6), 1u);
    EXPECT_EQ(registry.nextNumber(5), 3u);
}

TEST_F(CSObjectNameTest, NoBaseNameOrNoRegistryLeavesTheNameEmpty)
{
    Named& anonymous = add(u"", 0);
    EXPECT_EQ(nameOf(anonymous), u"");
    Named loose(nullptr, u"Box", 0);
    EXPECT_EQ(loose.getName().str(), u"");
    // Without a registry every name is unique, and renaming works.
    EXPECT_TRUE(loose.isNameUnique(u"anything"));
    EXPECT_TRUE(loose.setName(u"Free"));
    EXPECT_EQ(loose.getName().str(), u"Free");
}

TEST_F(CSObjectNameTest, NamesDifferingOnlyInCaseAreTheSameName)
{
    Named& holder = box();
    Named& other = box();
    ASSERT_TRUE(holder.setName(u"Total"));
    EXPECT_FALSE(other.setName(u"TOTAL"));
    EXPECT_FALSE(other.isNameUnique(u"total"));
    EXPECT_TRUE(holder.isNameUnique(u"TOTAL"));
    EXPECT_FALSE(other.isValidName(u"toTal"));
    EXPECT_EQ(registry.findObject(u"tOTAL"), &holder);
    EXPECT_EQ(registry.findObject(u"absent"), nullptr);

    Named& loaded = box();
    ASSERT_TRUE(loaded.setNameUnchecked(u"TOTAL"));
    EXPECT_FALSE(loaded.registerName());
    // Its own removal leaves the holder's entry alone.
    EXPECT_FALSE(loaded.unregister());
    EXPECT_EQ(registry.findObject(u"total"), &holder);
}

TEST_F(CSObjectNameTest, TheSameNameInOtherCaseKeepsTheStoredSpelling)
{
    Named& object = box();
    ASSERT_TRUE(object.setName(u"Total"));
    EXPECT_TRUE(object.setName(u"TOTAL"));
    EXPECT_TRUE(object.setName(u"Total"));
    EXPECT_EQ(nameOf(object), u"Total");
    EXPECT_EQ(registry.findObject(u"total"), &object);
    EXPECT_TRUE(object.hasName(u"tOtAl"));
    EXPECT_FALSE(object.hasName(u"Totals"));
}

TEST_F(CSObjectNameTest, InvalidNamesAreRefusedAndTheOldNameStays)
{
    Named& object = box();
    ASSERT_TRUE(object.setName(u"Kept"));
    for (const char16_t* bad : {u"", u"1abc", u"_a", u"a b", u"a-b"})
        EXPECT_FALSE(object.setName(bad)) << CString(bad).ToUtf8();
    EXPECT_EQ(nameOf(object), u"Kept");
    EXPECT_EQ(registry.findObject(u"kept"), &object);
    for (const char16_t* good : {u"a_1", u"Z", u"\u00c4rger9"})
        EXPECT_TRUE(object.isValidName(good)) << CString(good).ToUtf8();
}

TEST_F(CSObjectNameTest, RenamingMovesTheRegistration)
{
    Named& object = box();
    EXPECT_EQ(nameOf(object), u"Box1");
    ASSERT_TRUE(object.setName(u"Header"));
    EXPECT_EQ(registry.findObject(u"box1"), nullptr);
    EXPECT_EQ(registry.findObject(u"header"), &object);
}

TEST_F(CSObjectNameTest, ClearingAndDestroyingFreeTheName)
{
    Named& object = box();
    ASSERT_TRUE(object.setName(u"Gone"));
    EXPECT_TRUE(object.clearName());
    EXPECT_EQ(registry.findObject(u"gone"), nullptr);
    EXPECT_TRUE(object.unregister()); // no name: nothing to do

    {
        Named temporary(&registry, u"Box", 0);
        ASSERT_TRUE(temporary.setName(u"Short"));
        EXPECT_EQ(registry.findObject(u"short"), &temporary);
    }
    EXPECT_EQ(registry.findObject(u"short"), nullptr);
}

TEST_F(CSObjectNameTest, TheRegistryIsAskedForUntilOneIsKnown)
{
    Named& object = box();
    EXPECT_EQ(object.getRegistry(), nullptr);
    EXPECT_EQ(nameOf(object), u"Box1");
    EXPECT_EQ(object.getRegistry(), &registry);
    ASSERT_TRUE(object.setName(u"Again"));
    EXPECT_EQ(object.registryRequests, 1);

    // A registry given to registerName replaces the known one, and the name
    // moves along.
    CSObjectNameManager other;
    EXPECT_TRUE(object.registerName(&other));
    EXPECT_EQ(other.findObject(u"again"), &object);
    EXPECT_EQ(registry.findObject(u"again"), nullptr);
    EXPECT_TRUE(object.registerName()); // already entered
    // Out of the local registry before it goes.
    EXPECT_TRUE(object.clearName());
    EXPECT_EQ(other.findObject(u"again"), nullptr);
}

TEST_F(CSObjectNameTest, FailedRenameKeepsTheOldNameAndRegistration)
{
    // Ten names fill the registry's first block of entries.
    std::vector<Named*> named;
    for (int i = 0; i < 10; ++i) {
        named.push_back(&box());
        ASSERT_FALSE(named.back()->getName().IsEmpty());
    }
    Named& object = *named.front();
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_FALSE(object.setName(u"Renamed"));
        // Generation fails alike and leaves the name empty.
        EXPECT_TRUE(box().getName().IsEmpty());
    }
    EXPECT_EQ(nameOf(object), u"Box1");
    EXPECT_EQ(registry.findObject(u"box1"), &object);
    EXPECT_EQ(registry.findObject(u"renamed"), nullptr);
    EXPECT_TRUE(object.setName(u"Renamed"));
}

} // namespace

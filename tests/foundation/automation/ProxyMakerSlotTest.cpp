/*
 * Checks a slot that holds one replaceable maker function and calls it to make a proxy for an
 * owner. Without a maker the slot gives null or asks a fallback; the makers count their calls on
 * the owner, which shows who was asked.
 */
#include "foundation/automation/ProxyMakerSlot.h"

#include <gtest/gtest.h>

namespace {

struct SlotTestOwner {
    int proxiesMade = 0;
};

struct SlotTestProxy {
    SlotTestOwner* owner = nullptr;
};

// Two distinct objects, so a test can tell by address which maker or fallback answered.
SlotTestProxy slotTestFirstProxy;
SlotTestProxy slotTestSecondProxy;

SlotTestProxy* makeFirstSlotTestProxy(SlotTestOwner* owner)
{
    ++owner->proxiesMade;
    slotTestFirstProxy.owner = owner;
    return &slotTestFirstProxy;
}

SlotTestProxy* makeSecondSlotTestProxy(SlotTestOwner* owner)
{
    ++owner->proxiesMade;
    slotTestSecondProxy.owner = owner;
    return &slotTestSecondProxy;
}

// Counts its call although it makes nothing, which separates a maker that declined from one that
// was not called.
SlotTestProxy* makeNoSlotTestProxy(SlotTestOwner* owner)
{
    ++owner->proxiesMade;
    return nullptr;
}

using SlotTestMaker = SlotTestProxy* (*)(SlotTestOwner* owner);

// constinit makes the build fail unless the slot can be initialised at compile time. No test
// installs a maker here, so it stays empty.
constinit ProxyMakerSlot<SlotTestMaker> slotTestStaticSlot;

} // namespace

TEST(ProxyMakerSlotTest, WithoutAMakerItMakesNullOrTheFallback)
{
    SlotTestOwner owner;
    EXPECT_EQ(slotTestStaticSlot.make(&owner), nullptr);
    EXPECT_EQ(slotTestStaticSlot.make(&owner, [] { return &slotTestSecondProxy; }), &slotTestSecondProxy);
    EXPECT_EQ(owner.proxiesMade, 0);
}

TEST(ProxyMakerSlotTest, SettingAMakerReturnsThePreviousOne)
{
    ProxyMakerSlot<SlotTestMaker> slot;
    EXPECT_EQ(slot.set(&makeFirstSlotTestProxy), nullptr);
    EXPECT_EQ(slot.set(&makeSecondSlotTestProxy), &makeFirstSlotTestProxy);
    EXPECT_EQ(slot.set(nullptr), &makeSecondSlotTestProxy);
    EXPECT_EQ(slot.set(nullptr), nullptr);
}

TEST(ProxyMakerSlotTest, AnInstalledMakerMakesTheProxyAndTheFallbackIsNotAsked)
{
    ProxyMakerSlot<SlotTestMaker> slot;
    SlotTestOwner owner;
    (void)slot.set(&makeFirstSlotTestProxy);
    EXPECT_EQ(slot.make(&owner), &slotTestFirstProxy);
    EXPECT_EQ(slotTestFirstProxy.owner, &owner);

    bool fallbackAsked = false;
    const auto fallback = [&fallbackAsked] {
        fallbackAsked = true;
        return &slotTestSecondProxy;
    };
    EXPECT_EQ(slot.make(&owner, fallback), &slotTestFirstProxy);
    (void)slot.set(&makeNoSlotTestProxy);
    EXPECT_EQ(slot.make(&owner, fallback), nullptr) << "a maker that makes none gives null, not the fallback";
    EXPECT_FALSE(fallbackAsked);
    // Two calls of the first maker and one of the maker that returns null.
    EXPECT_EQ(owner.proxiesMade, 3);

    (void)slot.set(nullptr);
    EXPECT_EQ(slot.make(&owner), nullptr);
    EXPECT_EQ(owner.proxiesMade, 3);
}

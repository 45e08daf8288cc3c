/*
 * Checks per-thread storage slots, critical sections and global atoms. The first two tests run a
 * second thread and join it before reading what it left behind, so the results do not depend on
 * scheduling. The atom test adds and deletes one name in balance, leaving nothing registered.
 */
#include "platform/kernel/Atoms.h"
#include "platform/kernel/Threads.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ThreadLocalSlotTest, EveryThreadSeesItsOwnValue)
{
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    int theirs = 2;
    ASSERT_TRUE(TlsSetValue(slot, &mine));
    // Starting both as &mine means that a null seenBefore can only come from the slot, which reads
    // as null in a thread that has not set it.
    void* seenBefore = &mine;
    void* seenAfter = &mine;
    DWORD otherThread = 0;
    std::thread other([&] {
        seenBefore = TlsGetValue(slot);
        TlsSetValue(slot, &theirs);
        seenAfter = TlsGetValue(slot);
        otherThread = GetCurrentThreadId();
    });
    other.join();
    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_EQ(seenAfter, &theirs);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_NE(otherThread, GetCurrentThreadId());
    EXPECT_TRUE(TlsFree(slot));
}

TEST(CriticalSectionTest, OwnerMayEnterAgain)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    bool entered = false;
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // One leave undoes only one of the two enters, so this thread still owns the section. The
    // other thread therefore cannot have set the flag yet, and reading it here is no race.
    LeaveCriticalSection(&section);
    EXPECT_FALSE(entered);
    LeaveCriticalSection(&section);
    // The thread must have left the section before it is deleted below.
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

TEST(AtomTest, NamesCompareWithoutCaseAndLiveUntilTheLastDelete)
{
    EXPECT_EQ(GlobalFindAtomW(u"LMWLCIDTEST"), 0);
    ATOM atom = GlobalAddAtomW(u"LMWLCIDtest");
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalFindAtomW(u"lmwlcidtest"), atom);
    // The same name in another case gives the same atom and raises its count to two, so two
    // deletes are needed.
    EXPECT_EQ(GlobalAddAtomW(u"LMWLCIDTEST"), atom);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomW(u"LMWLCIDTEST"), atom); // one add is left
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomW(u"LMWLCIDTEST"), 0);
    EXPECT_EQ(GlobalAddAtomW(u""), 0);
    EXPECT_EQ(GlobalFindAtomW(nullptr), 0);
}

} // namespace

// The shared-variable states a record export keeps per subreport object.
#include "export/supervisor/RFSharedVarStateMap.h"

#include "report/formulas/FLFormulaState.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sharedstatetest {

// A state that tells when it is deleted.
class WatchedState : public FLFormulaState {
public:
    // The flag is held by reference, so it has to outlive the state. Both tests declare their
    // flags before the map for that reason: the map may delete states as late as its own
    // destruction.
    explicit WatchedState(bool& deleted) : FLFormulaState(3), m_deleted(deleted) {}

protected:
    // A protected destructor keeps test code from deleting a state directly or putting one on the
    // stack. The state goes away through its reference counting, which is what the flag is meant
    // to observe.
    ~WatchedState() override { m_deleted = true; }

private:
    bool& m_deleted;
};

// Makes a distinct non-null key for each small n from 1 up, for example 0x10 for n = 1. No report
// object exists at that address, so a key may be compared but not dereferenced.
RDReportObject* subreportKey(uintptr_t n)
{
    return reinterpret_cast<RDReportObject*>(n * 16);
}

TEST(RFSharedVarStateMapTest, EachSubreportHoldsOneReferenceToItsLatestState)
{
    bool firstGone = false, secondGone = false, heldGone = false;
    auto* first = new WatchedState(firstGone);
    auto* second = new WatchedState(secondGone);
    auto* held = new WatchedState(heldGone);
    // Without this extra reference the map would hold the last one, and reading the count of
    // `held` after the inner block would touch a deleted object.
    held->addRef(); // the test's own use
    {
        // The inner block ends the map's life before the test does, so the checks after it see
        // what its destructor released.
        RFSharedVarStateMap map;
        ASSERT_TRUE(map.replaceState(subreportKey(1), first));
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(map.findState(subreportKey(1)), first);
        EXPECT_EQ(map.findState(subreportKey(2)), nullptr);

        ASSERT_TRUE(map.replaceState(subreportKey(1), first));
        EXPECT_EQ(first->getReferenceCount(), 1) << "storing the same state again takes no second reference";

        ASSERT_TRUE(map.replaceState(subreportKey(1), second));
        EXPECT_TRUE(firstGone) << "the state replaced is released";
        EXPECT_EQ(map.findState(subreportKey(1)), second);

        ASSERT_TRUE(map.replaceState(subreportKey(2), held));
        EXPECT_EQ(held->getReferenceCount(), 2);
        EXPECT_EQ(map.getCount(), 2);

        // A null state under a key that was never stored succeeds but makes no entry, so the count
        // stays at 2.
        ASSERT_TRUE(map.replaceState(subreportKey(3), nullptr));
        EXPECT_EQ(map.findState(subreportKey(3)), nullptr);
        EXPECT_EQ(map.getCount(), 2);
    }
    EXPECT_TRUE(secondGone) << "a state only the map held goes with it";
    EXPECT_FALSE(heldGone) << "a state someone else holds survives the map";
    EXPECT_EQ(held->getReferenceCount(), 1);
    held->release();
    EXPECT_TRUE(heldGone);
}

TEST(RFSharedVarStateMapTest, StoringNoStateReleasesTheOneHeld)
{
    bool gone = false;
    RFSharedVarStateMap map;
    ASSERT_TRUE(map.replaceState(subreportKey(4), new WatchedState(gone)));
    ASSERT_TRUE(map.replaceState(subreportKey(4), nullptr));
    EXPECT_TRUE(gone);
    EXPECT_EQ(map.findState(subreportKey(4)), nullptr);
    EXPECT_EQ(map.getCount(), 0);
}

} // namespace sharedstatetest

/*
 * Checks that a connection-point container finds and enumerates the points of its owner and keeps
 * its references balanced. The fixture gives one owner a map that chains to a base map, and most
 * tests go through the container that owner exposes. A reference to a point, an enumerator or the
 * container itself counts on the owner, so the tests read the owner's count to see whether
 * everything handed out was given back. The last test sets up a container directly, with a stored
 * map instead of one the owner supplies.
 */
#include "foundation/automation/CSOleConnPtContainer.h"

#include "foundation/automation/CSConnectionPoint.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/automation/AutomationTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace automation_test;

// An owner with three connection points: one in its own map, two in the
// base map that its map chains to.
class ChainedOwner : public ::testing::Test {
protected:
    ChainedOwner()
        : m_base(), m_derived(&m_base), m_first(&m_owner, IID_IOtherEvents), m_second(&m_owner, IID_IThirdEvents),
          m_own(&m_owner, IID_ITestEvents)
    {
        // The order of these calls is the order in which the enumeration test expects the base
        // points: m_first, then m_second.
        m_base.add(&m_first);
        m_base.add(&m_second);
        m_derived.add(&m_own);
        m_owner.connectionMap = &m_derived;
        m_owner.initConnectionPointContainer();
    }

    IConnectionPointContainer* container() { return &m_owner.getConnectionPointContainer(); }

    // The points an enumerator hands out, one Next at a time of `batch`.
    std::vector<IConnectionPoint*> drain(IEnumConnectionPoints* enumerator, ULONG batch)
    {
        // Calls Next until a batch comes back short. With three points and a batch of 3 this takes
        // two calls, the second giving 0 points and S_FALSE; with a batch of 2 the calls give 2
        // and then 1.
        std::vector<IConnectionPoint*> all;
        for (;;) {
            std::vector<IConnectionPoint*> points(batch, nullptr);
            ULONG fetched = 0;
            const HRESULT result = enumerator->Next(batch, points.data(), &fetched);
            EXPECT_EQ(result, fetched == batch ? S_OK : S_FALSE);
            for (ULONG i = 0; i < fetched; ++i) {
                all.push_back(points[i]);
                // Next hands out a reference with each point, which is given back at once. The
                // pointers stay usable for comparison because the fixture, not the enumerator,
                // owns the points.
                points[i]->Release();
            }
            if (fetched < batch)
                return all;
        }
    }

    // Declared first, so it is constructed before the owner and the points and destroyed after
    // them.
    TestModule m_module;
    TestObject m_owner;
    CSConnectionMap m_base;
    CSConnectionMap m_derived;
    TestConnectionPoint m_first;
    TestConnectionPoint m_second;
    TestConnectionPoint m_own;
};

TEST_F(ChainedOwner, FindConnectionPointSearchesTheMapAndItsBases)
{
    struct Case {
        const char* name;
        IID iid;
        TestConnectionPoint* expected;
    };
    const Case cases[] = {
        {"own map", IID_ITestEvents, &m_own},
        {"base map, first", IID_IOtherEvents, &m_first},
        {"base map, second", IID_IThirdEvents, &m_second},
        {"nowhere", IID_INobodyAnswers, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null value that is only compared, so the null check below proves that a
        // failed lookup clears the output.
        IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(&m_owner);
        const HRESULT result = container()->FindConnectionPoint(c.iid, &point);
        if (!c.expected) {
            EXPECT_EQ(result, E_NOINTERFACE);
            EXPECT_EQ(point, nullptr);
            EXPECT_EQ(referencesOf(m_owner), 0);
            continue;
        }
        ASSERT_EQ(result, S_OK);
        EXPECT_EQ(point, c.expected->getConnectionPoint());
        // The point comes with a reference, which holds the owner too.
        EXPECT_EQ(referencesOf(m_owner), 1);
        point->Release();
        EXPECT_EQ(referencesOf(m_owner), 0);
    }
    EXPECT_EQ(container()->FindConnectionPoint(IID_ITestEvents, nullptr), E_POINTER);
}

TEST_F(ChainedOwner, EnumConnectionPointsGivesTheOwnMapFirstThenTheBases)
{
    const std::vector<IConnectionPoint*> expected = {
        m_own.getConnectionPoint(), m_first.getConnectionPoint(), m_second.getConnectionPoint()};
    // The sizes cover a batch below, equal to and above the three points: 1 ends on an empty
    // fourth call, 2 on a half-filled one, 3 on an empty second call, and 5 comes back short at
    // once.
    for (const ULONG batch : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(batch);
        IEnumConnectionPoints* enumerator = nullptr;
        ASSERT_EQ(container()->EnumConnectionPoints(&enumerator), S_OK);
        ASSERT_NE(enumerator, nullptr);
        // The enumerator holds each point, and each point its owner.
        EXPECT_EQ(referencesOf(m_owner), 3);
        EXPECT_EQ(drain(enumerator, batch), expected);
        enumerator->Release();
        EXPECT_EQ(referencesOf(m_owner), 0);
    }
}

TEST_F(ChainedOwner, SkipResetAndCloneMoveThroughTheSamePoints)
{
    IEnumConnectionPoints* enumerator = nullptr;
    ASSERT_EQ(container()->EnumConnectionPoints(&enumerator), S_OK);
    // Passes over m_own, so the clone made next starts at m_first.
    EXPECT_EQ(enumerator->Skip(1), S_OK);
    IEnumConnectionPoints* clone = nullptr;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    // Two points are left, so skipping five runs to the end and reports S_FALSE; the empty drain
    // shows that the position stays there.
    EXPECT_EQ(enumerator->Skip(5), S_FALSE);
    EXPECT_TRUE(drain(enumerator, 1).empty());

    // A clone starts where its source was and outlives it.
    enumerator->Release();
    // The source has given up its three references, so the three counted here are the clone's own.
    EXPECT_EQ(referencesOf(m_owner), 3);
    EXPECT_EQ(drain(clone, 1), (std::vector<IConnectionPoint*>{m_first.getConnectionPoint(), m_second.getConnectionPoint()}));
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(drain(clone, 2).size(), 3u);

    IEnumConnectionPoints* cloneOfClone = nullptr;
    ASSERT_EQ(clone->Clone(&cloneOfClone), S_OK);
    clone->Release();
    // The clone had been drained when it was copied, so its copy starts at the end and gives
    // nothing until Reset.
    EXPECT_TRUE(drain(cloneOfClone, 1).empty());
    EXPECT_EQ(cloneOfClone->Reset(), S_OK);
    EXPECT_EQ(drain(cloneOfClone, 3).size(), 3u);
    cloneOfClone->Release();
    EXPECT_EQ(referencesOf(m_owner), 0);
}

TEST_F(ChainedOwner, NextRefusesMissingOutputs)
{
    IEnumConnectionPoints* enumerator = nullptr;
    ASSERT_EQ(container()->EnumConnectionPoints(&enumerator), S_OK);
    IConnectionPoint* points[2] = {};
    // Without a count the caller could not tell how many of two points arrived, so a null count is
    // accepted only for a request of one.
    EXPECT_EQ(enumerator->Next(2, points, nullptr), E_POINTER);
    EXPECT_EQ(enumerator->Next(1, nullptr, nullptr), E_POINTER);
    // One point may be asked for without a count.
    ASSERT_EQ(enumerator->Next(1, points, nullptr), S_OK);
    // Still the first point: the two refused calls did not move the position.
    EXPECT_EQ(points[0], m_own.getConnectionPoint());
    points[0]->Release();
    enumerator->Release();
    EXPECT_EQ(container()->EnumConnectionPoints(nullptr), E_POINTER);
}

TEST_F(ChainedOwner, TheVirtualMapIsAskedOnEveryCall)
{
    CSConnectionMap other;
    TestConnectionPoint late(&m_owner, IID_INobodyAnswers);
    other.add(&late);
    IConnectionPoint* point = nullptr;
    // Asked once before the map is swapped, so that the later success shows the container did not
    // hold on to its first answer.
    EXPECT_EQ(container()->FindConnectionPoint(IID_INobodyAnswers, &point), E_NOINTERFACE);
    m_owner.connectionMap = &other;
    ASSERT_EQ(container()->FindConnectionPoint(IID_INobodyAnswers, &point), S_OK);
    EXPECT_EQ(point, late.getConnectionPoint());
    point->Release();
    // The new map replaces the old chain instead of adding to it, so the fixture's own point is no
    // longer found.
    EXPECT_EQ(container()->FindConnectionPoint(IID_ITestEvents, &point), E_NOINTERFACE);

    // Without any map the enumeration is empty.
    m_owner.connectionMap = nullptr;
    IEnumConnectionPoints* enumerator = nullptr;
    // A missing map is not an error here: the caller still gets an enumerator, which it must
    // release.
    ASSERT_EQ(container()->EnumConnectionPoints(&enumerator), S_OK);
    EXPECT_TRUE(drain(enumerator, 1).empty());
    enumerator->Release();
}

TEST_F(ChainedOwner, TheContainersIUnknownIsTheOwners)
{
    void* found = nullptr;
    ASSERT_EQ(container()->QueryInterface(IID_IConnectionPointContainer, &found), S_OK);
    EXPECT_EQ(found, container());
    // The container has no separate count; the reference from QueryInterface shows up on the
    // owner, as does the one from AddRef below.
    EXPECT_EQ(referencesOf(m_owner), 1);
    container()->AddRef();
    EXPECT_EQ(referencesOf(m_owner), 2);
    container()->Release();
    static_cast<IUnknown*>(found)->Release();
    EXPECT_EQ(referencesOf(m_owner), 0);
    EXPECT_EQ(container()->QueryInterface(IID_INobodyAnswers, &found), E_NOINTERFACE);
    // The variable still held the container from the first query, so null shows that the failed
    // query wrote to it.
    EXPECT_EQ(found, nullptr);

    // The owner answers the container only once it was made to.
    TestObject bare;
    EXPECT_EQ(bare.getInterfaceAndLock(IID_IConnectionPointContainer, FALSE), nullptr);
    bare.initConnectionPointContainer();
    EXPECT_EQ(bare.getInterfaceAndLock(IID_IConnectionPointContainer, FALSE), &bare.getConnectionPointContainer());
}

// A plain command target keeps its map with the part.
class PlainOwner : public CCmdTarget {
public:
    PlainOwner() { EnableAutomation(); }
    // The owner lives on the test's stack, so its last release must not delete it, as CCmdTarget's
    // default would.
    void OnFinalRelease() override {}
};

TEST_F(ChainedOwner, AnOwnerThatIsNoAutomationObjectUsesTheStoredMap)
{
    PlainOwner owner;
    CSOleConnPtContainer part;
    // The part gets the base map only, so ITestEvents, which sits in the derived map, is not found
    // further down.
    part.init(&owner, &m_base);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(part.FindConnectionPoint(IID_IThirdEvents, &point), S_OK);
    EXPECT_EQ(point, m_second.getConnectionPoint());
    point->Release();
    EXPECT_EQ(part.FindConnectionPoint(IID_ITestEvents, &point), E_NOINTERFACE);
    // Taken after the point is released and compared relatively, so the check does not depend on
    // where a command target's count starts.
    const LONG before = referencesOf(owner);
    part.AddRef();
    EXPECT_EQ(referencesOf(owner), before + 1);
    part.Release();
    EXPECT_EQ(referencesOf(owner), before);
}

} // namespace

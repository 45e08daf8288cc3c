/*
 * Tests CSConnectionPoint through the IConnectionPoint part that clients use, and through the walk
 * and cookie lookup on the point itself. A TestSink starts with the test's own reference, so 2
 * means connected and 1 means released. Advise hands back the cookie that Unadvise and
 * findConnection take, and OnAdvise leaves a trace in the advised list. References on the part are
 * passed on to the point's owner, which is a TestObject or a document. Sinks and owners are
 * declared before the point, because its destructor still releases the connected sinks.
 */
#include "foundation/automation/CSConnectionPoint.h"

#include "foundation/document/CSDoc.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/automation/AutomationTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace automation_test;

class CSConnectionPointTest : public ::testing::Test {
protected:
    TestModule m_module;
};

TEST_F(CSConnectionPointTest, AdviseRefusesWhatItCannotConnect)
{
    // connectedBefore sinks are advised first, then one more call is judged. With nullSink set
    // that call passes null, so sinkAnswers plays no part.
    struct Case {
        const char* name;
        int32_t maxConnections;
        int connectedBefore;
        bool nullSink;
        bool sinkAnswers;
        HRESULT expected;
    };
    // A negative limit means no limit, while 0 refuses even the first sink. With a limit of 3 and
    // 2 connected, the third still fits and the count becomes 3.
    const Case cases[] = {
        {"no sink", -1, 0, true, true, E_POINTER},
        {"sink without the event interface", -1, 0, false, false, E_NOINTERFACE},
        {"second with a limit of 1", 1, 1, false, true, CONNECT_E_ADVISELIMIT},
        {"first with a limit of 0", 0, 0, false, true, CONNECT_E_ADVISELIMIT},
        {"third with a limit of 3", 3, 2, false, true, S_OK},
        {"many without a limit", -1, 5, false, true, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sinks outlive the point, which releases the ones still connected.
        std::vector<TestSink> earlier(static_cast<size_t>(c.connectedBefore));
        TestSink sink(IID_ITestEvents, c.sinkAnswers);
        TestObject owner;
        TestConnectionPoint point(&owner, IID_ITestEvents, c.maxConnections);
        // Within this loop the name sink means an earlier sink and hides the one under test, which
        // is not advised until later.
        for (TestSink& sink : earlier) {
            DWORD cookie = 0;
            ASSERT_EQ(point.getConnectionPoint()->Advise(&sink, &cookie), S_OK);
        }
        // Forgets the notifications of the earlier sinks, so the list shows just what the judged
        // call causes.
        point.advised.clear();
        // Starts non-zero, so a refused Advise must actively write 0 to pass.
        DWORD cookie = 0xDEAD;
        const HRESULT result = point.getConnectionPoint()->Advise(c.nullSink ? nullptr : &sink, &cookie);
        EXPECT_EQ(result, c.expected);
        const bool connected = result == S_OK;
        EXPECT_EQ(point.getConnectionCount(), c.connectedBefore + (connected ? 1 : 0));
        // A refusal must also give back whatever reference was taken while the sink was being
        // queried, leaving only the test's own.
        EXPECT_EQ(sink.references, connected ? 2u : 1u);
        EXPECT_EQ(point.advised, connected ? std::vector<bool>{true} : std::vector<bool>{});
        if (connected)
            EXPECT_NE(cookie, 0u);
        else
            EXPECT_EQ(cookie, 0u);
    }
}

TEST_F(CSConnectionPointTest, UnadviseReleasesTheSinkOnceAndRefusesUnknownCookies)
{
    TestSink first, second;
    TestObject owner;
    TestConnectionPoint point(&owner);
    DWORD firstCookie = 0, secondCookie = 0;
    ASSERT_EQ(point.getConnectionPoint()->Advise(&first, &firstCookie), S_OK);
    ASSERT_EQ(point.getConnectionPoint()->Advise(&second, &secondCookie), S_OK);
    point.advised.clear();

    std::set<DWORD> handedOut = {firstCookie, secondCookie};
    // Finds the lowest non-zero cookie not in use, without assuming how cookies are numbered: if 1
    // and 2 were handed out, it stops at 3.
    DWORD unknown = 1;
    while (handedOut.count(unknown))
        ++unknown;
    const DWORD refused[] = {0, unknown, 0xFFFFFFFFu};
    for (const DWORD cookie : refused) {
        SCOPED_TRACE(cookie);
        EXPECT_EQ(point.getConnectionPoint()->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    }
    // Refused cookies must not reach OnAdvise.
    EXPECT_TRUE(point.advised.empty());

    EXPECT_EQ(point.getConnectionPoint()->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(first.references, 1u);
    // A used cookie is dead. Were it accepted again, the sink would lose the test's own reference
    // and drop to 0.
    EXPECT_EQ(point.getConnectionPoint()->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 2u);
    EXPECT_EQ(point.advised, std::vector<bool>{false});
    EXPECT_EQ(point.walk(), std::vector<IUnknown*>{&second});
}

// Scripts of connections: "+a" advises sink a, "-a" unadvises it; the walk
// after the script shows where every sink was kept.
TEST_F(CSConnectionPointTest, TheFirstSlotServesOnlyWhileThereIsNoArray)
{
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::string walk;
    };
    // In "+a +b -a +c" both sinks are in the array once b arrives, and it still holds b when a
    // leaves, so c is added behind b and the walk gives "bc". Only after the array is emptied, as
    // in "+a +b -a -b +c", may the first slot be used again.
    const Case cases[] = {
        {"one sink", {"+a"}, "a"},
        {"the first sink moves into the array", {"+a", "+b", "+c"}, "abc"},
        {"the first slot stays empty once the array is made", {"+a", "+b", "-a", "+c"}, "bc"},
        {"an emptied array lets the first slot serve again", {"+a", "+b", "-a", "-b", "+c", "+d"}, "cd"},
        {"leaving from the middle keeps the order", {"+a", "+b", "+c", "-b", "+d"}, "acd"},
        {"the only sink leaves", {"+a", "-a"}, ""},
        {"every sink leaves", {"+a", "+b", "+c", "-c", "-a", "-b"}, ""},
        {"the first slot sink and an array", {"+a", "+b", "-a", "-b", "+c", "+d", "-c", "+e"}, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map makes a sink when its letter first appears. Its elements do not move as others
        // are added, so the addresses given to the point stay valid.
        std::map<char, TestSink> sinks;
        TestObject owner;
        TestConnectionPoint point(&owner);
        std::map<char, DWORD> cookies;
        for (const std::string& step : c.script) {
            const char name = step[1];
            if (step[0] == '+') {
                ASSERT_EQ(point.getConnectionPoint()->Advise(&sinks[name], &cookies[name]), S_OK);
            } else {
                ASSERT_EQ(point.getConnectionPoint()->Unadvise(cookies[name]), S_OK);
            }
        }
        std::string walked;
        // The walk yields bare pointers, so each is matched by address to its letter, giving a
        // string that also records the order.
        for (IUnknown* sink : point.walk()) {
            for (auto& [name, candidate] : sinks) {
                if (&candidate == sink)
                    walked += name;
            }
        }
        EXPECT_EQ(walked, c.walk);
        // The expected walk has one letter for each connected sink, so its length is also the
        // expected count.
        EXPECT_EQ(point.getConnectionCount(), static_cast<int32_t>(c.walk.size()));
    }
}

TEST_F(CSConnectionPointTest, CookiesAreNeverZeroAndNeverSharedWhileConnected)
{
    std::vector<TestSink> sinks(40);
    TestObject owner;
    TestConnectionPoint point(&owner);
    std::vector<DWORD> cookies(sinks.size());
    std::set<DWORD> live;
    // Connect, drop every third, connect again: no cookie repeats a live one.
    for (size_t round = 0; round < 2; ++round) {
        for (size_t i = 0; i < sinks.size(); ++i) {
            // The second round reconnects just the sinks dropped after the first: indexes 0, 3, up
            // to 39, which is 14 of the 40, while the other 26 stay connected.
            if (round == 1 && i % 3 != 0)
                continue;
            ASSERT_EQ(point.getConnectionPoint()->Advise(&sinks[i], &cookies[i]), S_OK);
            EXPECT_NE(cookies[i], 0u);
            // The insert fails if the cookie is already held by a connected sink.
            EXPECT_TRUE(live.insert(cookies[i]).second) << "cookie " << cookies[i] << " handed out twice";
        }
        if (round == 0) {
            for (size_t i = 0; i < sinks.size(); i += 3) {
                ASSERT_EQ(point.getConnectionPoint()->Unadvise(cookies[i]), S_OK);
                // A dropped cookie may be handed out again, so it leaves the set; uniqueness is
                // required only among live ones.
                live.erase(cookies[i]);
            }
        }
    }
    // Each cookie names its own sink.
    for (size_t i = 0; i < sinks.size(); ++i) {
        // A cookie that led to another sink would release the wrong one, and this sink's count
        // would not be back at 1.
        ASSERT_EQ(point.getConnectionPoint()->Unadvise(cookies[i]), S_OK);
        EXPECT_EQ(sinks[i].references, 1u) << i;
    }
}

TEST_F(CSConnectionPointTest, DestroyingThePointReleasesEverySink)
{
    TestObject owner;
    TestSink a, b, c;
    {
        // The inner scope ends the point while the owner and sinks still exist, so their counts
        // can be read afterwards.
        TestConnectionPoint point(&owner);
        // Overwritten by each Advise and never used again, since the point's destructor is to do
        // the releasing.
        DWORD cookie = 0;
        for (TestSink* sink : {&a, &b, &c})
            ASSERT_EQ(point.getConnectionPoint()->Advise(sink, &cookie), S_OK);
        EXPECT_EQ(a.references, 2u);
    }
    EXPECT_EQ(a.references, 1u);
    EXPECT_EQ(b.references, 1u);
    EXPECT_EQ(c.references, 1u);
}

TEST_F(CSConnectionPointTest, ReferencesOnThePointHoldItsOwner)
{
    TestObject owner;
    TestConnectionPoint point(&owner);
    const LONG pointBefore = referencesOf(point);
    IConnectionPoint* part = point.getConnectionPoint();
    part->AddRef();
    void* queried = nullptr;
    ASSERT_EQ(part->QueryInterface(IID_IUnknown, &queried), S_OK);
    // The part answers IUnknown with itself and not with its owner, so point and owner have
    // separate COM identities.
    EXPECT_EQ(queried, part);
    EXPECT_EQ(referencesOf(point), pointBefore + 2);
    // The owner began at 0 and gains one reference for each reference on the point, here the
    // AddRef and the query.
    EXPECT_EQ(referencesOf(owner), 2);
    part->Release();
    static_cast<IUnknown*>(queried)->Release();
    EXPECT_EQ(referencesOf(point), pointBefore);
    // Back at 0 the owner has had its final release. It survives because a TestObject is not
    // deletable by default.
    EXPECT_EQ(referencesOf(owner), 0);
}

TEST_F(CSConnectionPointTest, ReferencesOnADocumentsPointLockTheDocument)
{
    CSDoc top;
    CSDoc* sub = top.createSubDocument(0);
    ASSERT_NE(sub, nullptr);
    const LONG topBefore = referencesOf(top);
    const LONG subBefore = referencesOf(*sub);
    TestConnectionPoint point(sub);
    // With a document as owner, one reference on the part adds 1 to the sub-document and 1 to its
    // top-level document; the Release takes both back.
    point.getConnectionPoint()->AddRef();
    EXPECT_EQ(referencesOf(*sub), subBefore + 1);
    EXPECT_EQ(referencesOf(top), topBefore + 1);
    point.getConnectionPoint()->Release();
    EXPECT_EQ(referencesOf(*sub), subBefore);
    EXPECT_EQ(referencesOf(top), topBefore);
}

TEST_F(CSConnectionPointTest, ThePartAnswersOnlyItsOwnInterfaces)
{
    struct Case {
        const char* name;
        IID iid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IConnectionPoint", IID_IConnectionPoint, S_OK},
        {"IConnectionPointContainer", IID_IConnectionPointContainer, E_NOINTERFACE},
        {"IDispatch", IID_IDispatch, E_NOINTERFACE},
        {"the event interface", IID_ITestEvents, E_NOINTERFACE},
    };
    TestObject owner;
    TestConnectionPoint point(&owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any non-null address will do: it shows that a refused query overwrites the output with
        // null.
        void* found = &owner;
        EXPECT_EQ(point.getConnectionPoint()->QueryInterface(c.iid, &found), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(found, point.getConnectionPoint());
            static_cast<IUnknown*>(found)->Release();
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
    // Covers all the cases together: the successful queries were released, and the refused ones
    // must not have left a reference on the owner.
    EXPECT_EQ(referencesOf(owner), 0);
}

TEST_F(CSConnectionPointTest, TheInterfaceAndTheContainerComeFromThePointsOwner)
{
    TestObject owner;
    TestConnectionPoint point(&owner, IID_IOtherEvents);
    // Starts as the null GUID, so the comparison fails if the call reports success without
    // writing.
    IID iid = GUID_NULL;
    EXPECT_EQ(point.getConnectionPoint()->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IOtherEvents);
    EXPECT_EQ(point.getConnectionPoint()->GetConnectionInterface(nullptr), E_POINTER);

    // An owner that answers no container.
    IConnectionPointContainer* container = nullptr;
    EXPECT_EQ(point.getConnectionPoint()->GetConnectionPointContainer(&container), E_FAIL);
    EXPECT_EQ(container, nullptr);

    // Set up only now, so that the same point is seen both without and with a container on its
    // owner.
    owner.initConnectionPointContainer();
    ASSERT_EQ(point.getConnectionPoint()->GetConnectionPointContainer(&container), S_OK);
    EXPECT_EQ(container, &owner.getConnectionPointContainer());
    // The container is part of the owner, so the reference it comes with counts on the owner, and
    // the caller has to release it.
    EXPECT_EQ(referencesOf(owner), 1);
    container->Release();
    EXPECT_EQ(referencesOf(owner), 0);
}

TEST_F(CSConnectionPointTest, EnumeratingConnectionsIsNotImplemented)
{
    TestObject owner;
    TestConnectionPoint point(&owner);
    // The address is never used as an enumerator. It is merely non-null, to show that the call
    // clears the output even though it is not implemented.
    IEnumConnections* connections = reinterpret_cast<IEnumConnections*>(&owner);
    EXPECT_EQ(point.getConnectionPoint()->EnumConnections(&connections), E_NOTIMPL);
    EXPECT_EQ(connections, nullptr);
}

TEST_F(CSConnectionPointTest, AWalkHandsOutOnlyConnectedSinksWhenOneLeavesDuringIt)
{
    for (int leaving = 0; leaving < 3; ++leaving) {
        SCOPED_TRACE(leaving);
        TestSink sinks[3];
        TestObject owner;
        TestConnectionPoint point(&owner);
        DWORD cookies[3] = {};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(point.getConnectionPoint()->Advise(&sinks[i], &cookies[i]), S_OK);
        POSITION position = point.getStartPosition();
        // The call also advances position, so it already points beyond the first sink when one
        // leaves. With leaving equal to 1, the sink the walk was about to reach is the one that
        // goes.
        EXPECT_EQ(point.getNextConnection(position), &sinks[0]);
        // A sink leaves while the first one is being fired.
        ASSERT_EQ(point.getConnectionPoint()->Unadvise(cookies[leaving]), S_OK);
        int steps = 0;
        // The limit of 3 steps makes a walk that never ends fail at the check below and not hang
        // the test.
        while (position && steps++ < 3) {
            // A null result is allowed here: a step may yield no sink after one has left, so
            // callers must test the pointer before using it.
            if (IUnknown* sink = point.getNextConnection(position)) {
                EXPECT_NE(sink, &sinks[leaving]);
                // The first sink was already handed out, so the rest of the walk must not repeat
                // it even if the remaining sinks have moved up.
                EXPECT_NE(sink, &sinks[0]);
            }
        }
        EXPECT_EQ(position, nullptr);
        std::vector<IUnknown*> left;
        for (int i = 0; i < 3; ++i) {
            if (i != leaving)
                left.push_back(&sinks[i]);
        }
        // A new walk must show the two remaining sinks in their old order: with leaving equal to
        // 1, sinks 0 and 2.
        EXPECT_EQ(point.walk(), left);
    }
}

// The cookie table through every shape the connections take: the first
// slot alone, the array, and after a sink left.
TEST_F(CSConnectionPointTest, ACookieFindsTheSinkAdvisedWithItAndNoOther)
{
    TestSink first, second, third;
    TestObject owner;
    TestConnectionPoint point(&owner);
    DWORD firstCookie = 0, secondCookie = 0, thirdCookie = 0;
    ASSERT_EQ(point.getConnectionPoint()->Advise(&first, &firstCookie), S_OK);
    EXPECT_EQ(point.findConnection(firstCookie), &first);
    ASSERT_EQ(point.getConnectionPoint()->Advise(&second, &secondCookie), S_OK);
    ASSERT_EQ(point.getConnectionPoint()->Advise(&third, &thirdCookie), S_OK);
    // The second Advise moved the first sink from its slot into the array, and its cookie must
    // still find it there.
    EXPECT_EQ(point.findConnection(firstCookie), &first);
    EXPECT_EQ(point.findConnection(secondCookie), &second);
    EXPECT_EQ(point.findConnection(thirdCookie), &third);

    // Taking out the middle sink is the telling case: the third one's cookie must go on finding it
    // although the entry before it is gone.
    ASSERT_EQ(point.getConnectionPoint()->Unadvise(secondCookie), S_OK);
    EXPECT_EQ(point.findConnection(secondCookie), nullptr);
    EXPECT_EQ(point.findConnection(thirdCookie), &third);
    // Includes the retired second cookie, so the unknown value chosen below is one that was never
    // handed out in this test.
    std::set<DWORD> handedOut = {firstCookie, secondCookie, thirdCookie};
    DWORD unknown = 1;
    while (handedOut.count(unknown))
        ++unknown;
    for (const DWORD cookie : {DWORD{0}, unknown, DWORD{0xFFFFFFFFu}})
        EXPECT_EQ(point.findConnection(cookie), nullptr) << cookie;
    // The lookup adds no reference.
    EXPECT_EQ(third.references, 2u);
}

} // namespace

// The view-state controller: its id counter and limit, the hold flags that
// keep a state alive, the clean-up of states of documents that went away,
// the adoption of parameter sets, its searches and purges, and the data
// sources its states show.
#include "report/views/VSViewStateController.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/ViewStateDoubles.h"

#include <functional>
#include <memory>
#include <vector>

using namespace reporttest;

namespace {

class ViewStateControllerTest : public ReportTest {
protected:
    // Builds a state with its own parameter set and hands it to the controller, which deletes it
    // later; the pointer returned is for looking only. Sets made here share the text "set", so two
    // of them on the same document differ by their id.
    TestViewState* addState(uint16_t id, CSDoc* document = nullptr)
    {
        CSDoc* owner = document ? document : m_report.document;
        auto* state = new TestViewState(owner, new TestParameterSet(owner, id, CString(u"set")));
        EXPECT_TRUE(m_controller.addViewState(state));
        return state;
    }

    TestReport m_report;
    ScopedParameterSetServices m_services{m_report.document};
    // Declared last, so it is destroyed first: the states it still keeps are deleted while the
    // report's document and the parameter services exist.
    VSViewStateController m_controller;
};

TEST_F(ViewStateControllerTest, NotingAnIdRaisesTheCounterAboveItAndTellsWhetherItIsWithinTheLimit)
{
    struct Case {
        uint16_t counter;
        uint16_t id;
        uint16_t expectedCounter;
        bool withinLimit;
    };
    // The counter becomes the larger of its old value and the id plus one: 5 noting 2 stays 5, 5
    // noting 5 becomes 6. It stops at 0xFFFF instead of wrapping to 0. The answer depends on the
    // counter afterwards, true up to 0xFFF9, which is why 0xFFFA noting 3 is refused although 3 is
    // small.
    const Case cases[] = {
        {0, 0, 1, true},
        {5, 2, 5, true},
        {5, 5, 6, true},
        {0, 0xFFF8, 0xFFF9, true},
        {0, 0xFFF9, 0xFFFA, false},
        {0xFFFA, 3, 0xFFFA, false},
        {0, 0xFFFE, 0xFFFF, false},
        {0, 0xFFFF, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " noting " << c.id);
        VSViewStateController controller;
        // The counter has no setter, so it is raised by noting the id one below. A fresh
        // controller already stands at 0, and 0 minus 1 would wrap to the highest id.
        if (c.counter)
            controller.noteId(static_cast<uint16_t>(c.counter - 1));
        ASSERT_EQ(controller.getIdCounter(), c.counter);
        EXPECT_EQ(controller.noteId(c.id), c.withinLimit);
        EXPECT_EQ(controller.getIdCounter(), c.expectedCounter);
    }
}

TEST_F(ViewStateControllerTest, IdsAreHandedOutInOrderAndRenumberedFromZero)
{
    // The first id handed out is 0, and handing one out moves the counter on by one.
    EXPECT_EQ(m_controller.nextReportParametersId(), 0);
    EXPECT_EQ(m_controller.nextReportParametersId(), 1);
    EXPECT_FALSE(m_controller.identifiersExhausted());

    TestViewState* first = addState(40);
    // Adding a state does not move the counter, which still stands at 2. The controller counts as
    // exhausted because this state's own id is at the limit.
    TestViewState* second = addState(0xFFFA);
    EXPECT_TRUE(m_controller.identifiersExhausted());
    m_controller.renumber();
    EXPECT_EQ(first->getReportParameters()->getId(), 0);
    EXPECT_EQ(second->getReportParameters()->getId(), 1);
    // The counter restarts at the number of states, so the next id handed out, 2, cannot collide
    // with the new ids 0 and 1.
    EXPECT_EQ(m_controller.getIdCounter(), 2);
    EXPECT_FALSE(m_controller.identifiersExhausted());
    EXPECT_EQ(m_controller.nextReportParametersId(), 2);
}

TEST_F(ViewStateControllerTest, AStateIsRemovedOnlyWhileNeitherHoldFlagIsSet)
{
    struct Case {
        bool inUse;
        bool heldByPageGenerator;
        bool removed;
    };
    // All four combinations: one flag is enough to keep the state, and both must be clear before
    // it can be removed.
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inUse << c.heldByPageGenerator);
        VSViewStateController controller;
        // A state without parameters will do, since removal looks at the hold flags and not at the
        // set.
        auto* state = new TestViewState(m_report.document, nullptr);
        state->inUse = c.inUse;
        state->heldByPageGenerator = c.heldByPageGenerator;
        ASSERT_TRUE(controller.addViewState(state));
        EXPECT_EQ(controller.removeViewState(state), c.removed);
        EXPECT_EQ(controller.getViewStateCount(), c.removed ? 0 : 1);
    }
}

TEST_F(ViewStateControllerTest, CleanUpDropsTheUnheldStatesOfDocumentsOutsideTheTree)
{
    // A subreport's document has the main document as its parent, so it belongs to the tree and
    // its states must stay.
    auto* sub = new RDReportDocument(m_report.document, 0);
    TestReport other;
    TestViewState* mainState = addState(1);
    TestViewState* subState = addState(2, sub);
    addState(3, other.document);
    TestViewState* heldForeign = addState(4, other.document);
    // Of the two states that show the other report's document, this one is held and must survive;
    // the one with id 3 is not and must go.
    heldForeign->inUse = true;

    m_controller.cleanUp(*m_report.document);
    ASSERT_EQ(m_controller.getViewStateCount(), 3);
    // The remaining states keep the order in which they were added, with the gap closed: ids 1, 2
    // and 4.
    EXPECT_EQ(m_controller.getViewState(0), mainState);
    EXPECT_EQ(m_controller.getViewState(1), subState);
    EXPECT_EQ(m_controller.getViewState(2), heldForeign);
}

TEST_F(ViewStateControllerTest, AnAdoptedSetReusesAStateShowingAnEqualSetOrGetsANewOne)
{
    TestViewState* existing = addState(7);
    // Equal to the set of the state added above, in document, id and text. No second state is
    // made, yet the id is still noted, so the counter goes from 0 to 8.
    ASSERT_EQ(m_controller.addReportParameters(new TestParameterSet(m_report.document, 7, CString(u"set"))),
        Status::Ok);
    ASSERT_EQ(m_controller.getViewStateCount(), 1);
    EXPECT_EQ(m_controller.getViewState(0), existing);
    EXPECT_EQ(m_controller.getIdCounter(), 8);

    // Neither id nor text matches, so a new state is made for this set and the counter rises to
    // 21.
    ASSERT_EQ(m_controller.addReportParameters(new TestParameterSet(m_report.document, 20, CString(u"other"))),
        Status::Ok);
    ASSERT_EQ(m_controller.getViewStateCount(), 2);
    EXPECT_EQ(m_controller.getViewState(1)->getReportParameters()->getId(), 20);
    EXPECT_EQ(m_controller.getIdCounter(), 21);

    // The maker is set on the class and not on one controller. Without it no state can be made,
    // which is reported as MemoryFull and leaves the list at two.
    VSViewStateController::setViewStateMaker(nullptr);
    EXPECT_EQ(m_controller.addReportParameters(new TestParameterSet(m_report.document, 30, CString(u"lost"))),
        Status::MemoryFull);
    EXPECT_EQ(m_controller.getViewStateCount(), 2);
}

// A data source as its manager hands it out: it counts the views that show
// it and goes back to the manager when the last one lets it go.
class ViewStateControllerDataSource : public VSDataSourceUse {
public:
    // The list is shared by reference between the sources of a test and must outlive them, so it
    // is declared before them.
    explicit ViewStateControllerDataSource(std::vector<const ViewStateControllerDataSource*>& returned)
        : m_returned(returned)
    {
    }
    void addViewUse() override { ++uses; }
    void releaseViewUse() override
    {
        // Going back is recorded at the moment the count reaches zero. A source that is shown
        // again afterwards and released once more would be listed a second time.
        if (--uses == 0)
            m_returned.push_back(this);
    }
    int uses = 0;

private:
    std::vector<const ViewStateControllerDataSource*>& m_returned;
};

TEST_F(ViewStateControllerTest, AnEqualStateIsReusedAndTheNewOneDeleted)
{
    TestViewState* held = addState(3);
    // The count outlives the test body: the controller deletes the states it keeps after it.
    const auto deleted = std::make_shared<int>(0);
    // Its destructor is the only place that counts, so the number tells exactly how many of these
    // states have been deleted.
    struct CountedState : TestViewState {
        CountedState(CSDoc* document, ReportParameterSet* set, std::shared_ptr<int> deleted)
            : TestViewState(document, set), m_deleted(std::move(deleted))
        {
        }
        ~CountedState() override { ++*m_deleted; }
        std::shared_ptr<int> m_deleted;
    };
    VSViewState* equal = new CountedState(m_report.document,
        new TestParameterSet(m_report.document, 3, CString(u"set")), deleted);
    // The pointer is passed by reference. When an equal state is held, the new one is deleted and
    // the caller's pointer is switched to the held one, so the caller must go on with that pointer
    // and drop any copy of the old one.
    ASSERT_EQ(m_controller.addOrReuse(equal), Status::Ok);
    EXPECT_EQ(equal, held);
    EXPECT_EQ(*deleted, 1);
    EXPECT_EQ(m_controller.getViewStateCount(), 1);

    // Here the state offered is the very one in the list. Treating it as an ordinary duplicate
    // would delete a state the controller still holds.
    VSViewState* same = held;
    ASSERT_EQ(m_controller.addOrReuse(same), Status::Ok);
    EXPECT_EQ(same, held) << "the held state itself is never deleted";
    EXPECT_EQ(m_controller.getViewStateCount(), 1);

    VSViewState* other = new CountedState(m_report.document,
        new TestParameterSet(m_report.document, 4, CString(u"set")), deleted);
    // A copy of the address is kept because the call may change the pointer; comparing the two
    // shows that a state with no equal is left as it was.
    VSViewState* const otherAddress = other;
    ASSERT_EQ(m_controller.addOrReuse(other), Status::Ok);
    EXPECT_EQ(other, otherAddress);
    ASSERT_EQ(m_controller.getViewStateCount(), 2);
    EXPECT_EQ(m_controller.getViewState(1), otherAddress);
    // Still one deletion, the one from the first call: the state with id 4 was added and lives on.
    EXPECT_EQ(*deleted, 1);
}

TEST_F(ViewStateControllerTest, SearchesAnswerTheFirstStateThatMatches)
{
    // The four states are added so that each search has an earlier candidate to pass over: a
    // request view first, then a pending view, then a plain one, and last a state of the
    // subreport.
    auto* sub = new RDReportDocument(m_report.document, 0);
    TestViewState* request = addState(1);
    request->requestView = true;
    TestViewState* pending = addState(2);
    pending->pending = true;
    TestViewState* plain = addState(3);
    TestViewState* subState = addState(4, sub);

    struct Case {
        const char* what;
        CSDoc* document;
        bool skipRequestViews;
        bool skipPendingViews;
        VSViewState* found;
    };
    // Skipping request views moves the answer from the first state to the second, and skipping
    // pending views as well moves it to the third. Skipping pending views alone still gives the
    // first. A state counts for its own document, so the subreport's is found only when asked for
    // by that document, and a null document finds nothing.
    const Case cases[] = {
        {"first of the document", m_report.document, false, false, request},
        {"no request view", m_report.document, true, false, pending},
        {"plain", m_report.document, true, true, plain},
        {"no pending view", m_report.document, false, true, request},
        {"the subreport's", sub, true, true, subState},
        {"no state", nullptr, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_controller.findViewState(c.document, c.skipRequestViews, c.skipPendingViews), c.found);
    }
    // The search compares contents and not addresses: this set is a separate object that equals
    // the one of the third state.
    const TestParameterSet wanted(m_report.document, 3, CString(u"set"));
    EXPECT_EQ(m_controller.findByParameters(&wanted), plain);
    const TestParameterSet absent(m_report.document, 9, CString(u"set"));
    EXPECT_EQ(m_controller.findByParameters(&absent), nullptr);
    EXPECT_EQ(m_controller.findEqual(subState), subState);
    EXPECT_FALSE(request->isPlainView());
    EXPECT_FALSE(pending->isPlainView());
    EXPECT_TRUE(plain->isPlainView());
    // Neither flag is set here, yet a state without a document is not a plain view.
    const TestViewState documentless(nullptr, nullptr);
    EXPECT_FALSE(documentless.isPlainView());
}

TEST_F(ViewStateControllerTest, FindOrCreateKeepsTheCallersParametersWhenAStateHasEqualOnes)
{
    TestViewState* held = addState(5);
    // A local object, so the call may compare it but must not keep or delete it when a state with
    // equal parameters is found.
    TestParameterSet equal(m_report.document, 5, CString(u"set"));
    VSViewState* state = nullptr;
    ASSERT_EQ(m_controller.findOrCreate(&equal, state), Status::Ok);
    EXPECT_EQ(state, held);

    // This one comes from the heap because no state has id 6: the state made for it takes the set
    // over and will delete it.
    auto* fresh = new TestParameterSet(m_report.document, 6, CString(u"set"));
    ASSERT_EQ(m_controller.findOrCreate(fresh, state), Status::Ok);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getReportParameters(), fresh) << "the new state owns the parameters";
    EXPECT_EQ(m_controller.getViewStateCount(), 2);

    VSViewStateController::setViewStateMaker(nullptr);
    EXPECT_EQ(m_controller.findOrCreate(new TestParameterSet(m_report.document, 7, CString(u"set")), state),
        Status::MemoryFull);
    // The variable still pointed at the state found before, so a failed call has to reset it to
    // null; otherwise the caller would take the old state for the new one.
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(m_controller.getViewStateCount(), 2);
    ClearCurrentError();
}

// A busy state (held in use or by a page generator) outlives every way of
// removing states; a plain view outlives the purge of the others.
TEST_F(ViewStateControllerTest, ABusyStateSurvivesRemovalAndBothPurges)
{
    struct Case {
        const char* what;
        std::function<void(VSViewStateController&, VSViewState*)> purge;
        bool plainSurvives;
        bool othersSurvive;
    };
    // The first row tries to remove the busy state alone, so nothing changes. The second purge
    // takes the request and pending views that nobody holds, and the third takes the plain view
    // too.
    const Case cases[] = {
        {"remove", [](VSViewStateController& c, VSViewState* busy) { EXPECT_FALSE(c.removeViewState(busy)); },
            true, true},
        {"purge non-plain views", [](VSViewStateController& c, VSViewState*) { c.purgeNonPlainViews(); }, true,
            false},
        {"purge and renumber", [](VSViewStateController& c, VSViewState*) { c.purgeAndRenumber(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh controller for each way of removing, since the purges change the list.
        VSViewStateController controller;
        auto make = [&](uint16_t id) {
            auto* state = new TestViewState(m_report.document, new TestParameterSet(m_report.document, id, u"set"));
            EXPECT_TRUE(controller.addViewState(state));
            return state;
        };
        TestViewState* busy = make(10);
        // The busy state is also a request view, so it is the hold flag and not its kind that
        // saves it from the purge of non-plain views. The held state below is pending for the same
        // reason.
        busy->requestView = true;
        busy->inUse = true;
        TestViewState* plain = make(11);
        TestViewState* request = make(12);
        request->requestView = true;
        TestViewState* pending = make(13);
        pending->pending = true;
        TestViewState* held = make(14);
        held->pending = true;
        held->heldByPageGenerator = true;
        c.purge(controller, busy);

        std::vector<VSViewState*> left;
        for (int32_t i = 0; i < controller.getViewStateCount(); ++i)
            left.push_back(controller.getViewState(i));
        // Built in the order in which the states were added, because the survivors must keep that
        // order: busy, plain, request, pending, held, less those that are purged.
        std::vector<VSViewState*> expected{busy};
        if (c.plainSurvives)
            expected.push_back(plain);
        if (c.othersSurvive) {
            expected.push_back(request);
            expected.push_back(pending);
        }
        expected.push_back(held);
        EXPECT_EQ(left, expected);
        busy->inUse = false;
        held->heldByPageGenerator = false;
    }
}

TEST_F(ViewStateControllerTest, RenumberingGivesZeroOneTwoAndTheCounterThree)
{
    for (uint16_t id : {40, 7, 0xFFFB})
        addState(id);
    // The counter has not moved although three states with high ids were added; ids get noted
    // through other calls.
    ASSERT_EQ(m_controller.nextReportParametersId(), 0);
    m_controller.purgeAndRenumber();
    ASSERT_EQ(m_controller.getViewStateCount(), 0) << "no state was busy";

    for (uint16_t id : {40, 7, 0xFFFB}) {
        TestViewState* state = addState(id);
        // Held states cannot be purged, so renumbering has to change the ids of states that are in
        // use.
        state->inUse = true;
    }
    m_controller.renumber();
    ASSERT_EQ(m_controller.getViewStateCount(), 3);
    // The new ids follow the position in the list and not the size of the old ids: 40 becomes 0, 7
    // becomes 1 and 0xFFFB becomes 2.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_controller.getViewState(i)->getReportParameters()->getId(), i);
    EXPECT_EQ(m_controller.getIdCounter(), 3);
    for (int32_t i = 0; i < 3; ++i)
        static_cast<TestViewState*>(m_controller.getViewState(i))->inUse = false;
}

TEST_F(ViewStateControllerTest, ReservingALoadedIdentifierRaisesTheCounterAndRefusesTheLimit)
{
    struct Case {
        uint16_t counter;
        uint16_t identifier;
        bool kept;
        uint16_t expectedCounter;
    };
    // The limit is one higher than for noting an id: reserving 65529 is accepted and leaves the
    // counter at 65530, while noteId refuses the same id. From 65530 on it is refused, though the
    // counter still rises. As with noting, 65535 does not wrap, and a counter past the limit
    // refuses even a small identifier such as 3.
    const Case cases[] = {
        {12, 70, true, 71},
        {71, 5, true, 71},
        {0, 65529, true, 65530},
        {0, 65530, false, 65531},
        {0, 65535, false, 65535},
        {65531, 3, false, 65531},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " reserving " << c.identifier);
        VSViewStateController controller;
        if (c.counter)
            controller.noteId(static_cast<uint16_t>(c.counter - 1));
        EXPECT_EQ(controller.reserveIdentifier(c.identifier), c.kept);
        EXPECT_EQ(controller.getIdCounter(), c.expectedCounter);
    }
}

TEST_F(ViewStateControllerTest, IdentifiersAreExhaustedByAStateOrTheCounterAtTheLimit)
{
    struct Case {
        uint16_t counter;
        uint16_t stateId;
        bool exhausted;
    };
    // Either cause is enough on its own, and 65530 is the first value that counts: a counter of 3
    // with a state of 65530 is exhausted, and so is a counter of 65530 with a state of 1. At 65529
    // neither is.
    const Case cases[] = {{3, 2, false}, {3, 65529, false}, {3, 65530, true}, {65529, 1, false},
        {65530, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " with a state of " << c.stateId);
        VSViewStateController controller;
        // No case starts from a counter of 0, so subtracting one cannot wrap here.
        controller.noteId(static_cast<uint16_t>(c.counter - 1));
        ASSERT_TRUE(controller.addViewState(
            new TestViewState(m_report.document, new TestParameterSet(m_report.document, c.stateId, u"set"))));
        EXPECT_EQ(controller.identifiersExhausted(), c.exhausted);
    }
}

// The data source's manager gets it back once the last state showing it
// lets it go; the controller finds states by it and detaches them.
TEST_F(ViewStateControllerTest, StatesAttachAndDetachTheDataSourceTheManagerHandsOut)
{
    std::vector<const ViewStateControllerDataSource*> returned;
    // Both sources are local and go before the fixture's controller does. By the end of the test
    // no state may still show them, which the detaching and the removal below see to.
    ViewStateControllerDataSource shared(returned);
    ViewStateControllerDataSource own(returned);
    TestViewState* first = addState(1);
    TestViewState* second = addState(2);
    TestViewState* third = addState(3);
    first->showDataSource(&shared);
    second->showDataSource(&shared);
    third->showDataSource(&own);
    EXPECT_EQ(shared.uses, 2);
    // Two states show this source, and the search answers the one added first.
    EXPECT_EQ(m_controller.findByDataSource(&shared), first);
    EXPECT_EQ(m_controller.findByDataSource(&own), third);

    first->detachDataSource();
    EXPECT_EQ(shared.uses, 1);
    EXPECT_TRUE(returned.empty()) << "another state still shows it";
    EXPECT_EQ(m_controller.findByDataSource(&shared), second);

    // Works from the source instead of the state: the controller finds the second state, the last
    // to show it, and has it let go. That brings the count to zero and sends the source back.
    m_controller.detachDataSource(&shared);
    EXPECT_EQ(second->getDataSource(), nullptr);
    EXPECT_EQ(returned, (std::vector<const ViewStateControllerDataSource*>{&shared}));
    EXPECT_EQ(m_controller.findByDataSource(&shared), nullptr);

    // Changing the source takes a use on the new one and gives up the use of the old one. The old
    // one had no other state, so it goes back to the manager.
    third->showDataSource(&shared);
    EXPECT_EQ(own.uses, 0) << "showing another releases the one shown before";
    EXPECT_EQ(returned.back(), &own);
    // The state is not held, so it can be removed while it still shows a source, and the use it
    // had must end with it.
    EXPECT_TRUE(m_controller.removeViewState(third));
    EXPECT_EQ(shared.uses, 0) << "a deleted state releases what it showed";
}

} // namespace

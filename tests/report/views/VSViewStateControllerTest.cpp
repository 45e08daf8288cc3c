// The view-state controller: its id counter and limit, the hold flags that
// keep a state alive, the clean-up of states of documents that went away,
// and the adoption of parameter sets.
#include "report/views/VSViewStateController.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/ViewStateDoubles.h"

using namespace reporttest;

namespace {

class ViewStateControllerTest : public ReportTest {
protected:
    TestViewState* addState(uint16_t id, CSDoc* document = nullptr)
    {
        CSDoc* owner = document ? document : m_report.document;
        auto* state = new TestViewState(owner, new TestParameterSet(owner, id, CString(u"set")));
        EXPECT_TRUE(m_controller.addViewState(state));
        return state;
    }

    TestReport m_report;
    ScopedParameterSetServices m_services{m_report.document};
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
        if (c.counter)
            controller.noteId(static_cast<uint16_t>(c.counter - 1));
        ASSERT_EQ(controller.getIdCounter(), c.counter);
        EXPECT_EQ(controller.noteId(c.id), c.withinLimit);
        EXPECT_EQ(controller.getIdCounter(), c.expectedCounter);
    }
}

TEST_F(ViewStateControllerTest, IdsAreHandedOutInOrderAndRenumberedFromZero)
{
    EXPECT_EQ(m_controller.nextReportParametersId(), 0);
    EXPECT_EQ(m_controller.nextReportParametersId(), 1);
    EXPECT_FALSE(m_controller.areIdsOutOfLimit());

    TestViewState* first = addState(40);
    TestViewState* second = addState(0xFFFA);
    EXPECT_TRUE(m_controller.areIdsOutOfLimit());
    m_controller.resetIds();
    EXPECT_EQ(first->getReportParameters()->getId(), 0);
    EXPECT_EQ(second->getReportParameters()->getId(), 1);
    EXPECT_EQ(m_controller.getIdCounter(), 2);
    EXPECT_FALSE(m_controller.areIdsOutOfLimit());
    EXPECT_EQ(m_controller.nextReportParametersId(), 2);
}

TEST_F(ViewStateControllerTest, AStateIsRemovedOnlyWhileNeitherHoldFlagIsSet)
{
    struct Case {
        bool inUse;
        bool heldByPageGenerator;
        bool removed;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inUse << c.heldByPageGenerator);
        VSViewStateController controller;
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
    auto* sub = new RDReportDocument(m_report.document, 0);
    TestReport other;
    TestViewState* mainState = addState(1);
    TestViewState* subState = addState(2, sub);
    addState(3, other.document);
    TestViewState* heldForeign = addState(4, other.document);
    heldForeign->inUse = true;

    m_controller.cleanUp(*m_report.document);
    ASSERT_EQ(m_controller.getViewStateCount(), 3);
    EXPECT_EQ(m_controller.getViewState(0), mainState);
    EXPECT_EQ(m_controller.getViewState(1), subState);
    EXPECT_EQ(m_controller.getViewState(2), heldForeign);
}

TEST_F(ViewStateControllerTest, AnAdoptedSetReusesAStateShowingAnEqualSetOrGetsANewOne)
{
    TestViewState* existing = addState(7);
    ASSERT_EQ(m_controller.addReportParameters(new TestParameterSet(m_report.document, 7, CString(u"set"))),
        Status::Ok);
    ASSERT_EQ(m_controller.getViewStateCount(), 1);
    EXPECT_EQ(m_controller.getViewState(0), existing);
    EXPECT_EQ(m_controller.getIdCounter(), 8);

    ASSERT_EQ(m_controller.addReportParameters(new TestParameterSet(m_report.document, 20, CString(u"other"))),
        Status::Ok);
    ASSERT_EQ(m_controller.getViewStateCount(), 2);
    EXPECT_EQ(m_controller.getViewState(1)->getReportParameters()->getId(), 20);
    EXPECT_EQ(m_controller.getIdCounter(), 21);

    VSViewStateController::setViewStateMaker(nullptr);
    EXPECT_EQ(m_controller.addReportParameters(new TestParameterSet(m_report.document, 30, CString(u"lost"))),
        Status::MemoryFull);
    EXPECT_EQ(m_controller.getViewStateCount(), 2);
}

} // namespace

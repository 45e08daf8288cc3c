/*
 * Checks how a query processing controller waits for a done flag, without real time passing. A
 * scripted host replaces the one that pumps messages, sleeps and tells the time, so a wait runs on
 * the test's own clock and its steps can be counted. Callbacks run inside a pump step or a sleep
 * and set the flag, as work that ends during the wait would. The last tests reach the wait through
 * the data interface, which makes its controller itself and refuses table changes meanwhile. The
 * host must be in place before a wait starts.
 */
#include "database/processing/QueryProcessingController.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <atomic>
#include <functional>
#include <memory>

namespace {

// A clock that moves only when the controller sleeps, counting the sleeps
// and pump steps; a step may run some work, as a dispatched message would.
class ScriptedWaitHost : public QueryProcessingWaitHost {
public:
    // Replaces the global host for the life of this object. The destructor puts the former one
    // back, so nested hosts must end in the reverse order of their making.
    ScriptedWaitHost() { m_previous = SetQueryProcessingWaitHost(this); }
    ~ScriptedWaitHost() override { SetQueryProcessingWaitHost(m_previous); }

    bool pumpStep() override
    {
        // Counted before the callback runs, so onPump sees the number of the step it is in.
        ++pumpSteps;
        if (onPump)
            onPump();
        // True asks for another step. With messagesWaiting at 3, steps 1 and 2 answer true and
        // step 3 false; at 0 one step is enough for each round.
        return pumpSteps < messagesWaiting;
    }
    void sleep(uint32_t milliseconds) override
    {
        // Recorded and added to the clock before onSleep runs, so the callback finds its own sleep
        // counted.
        sleeps.push_back(milliseconds);
        tick += milliseconds;
        if (onSleep)
            onSleep();
    }
    uint32_t tickCount() override { return tick; }

    uint32_t tick = 5000;
    int pumpSteps = 0;
    int messagesWaiting = 0;
    std::vector<uint32_t> sleeps;
    std::function<void()> onPump;
    std::function<void()> onSleep;

private:
    QueryProcessingWaitHost* m_previous;
};

struct ControllerDeleter {
    // The controller is reference counted, so the holder gives back its one reference instead of
    // deleting.
    void operator()(IQueryProcessingController* controller) const { controller->release(); }
};
using HeldController = std::unique_ptr<IQueryProcessingController, ControllerDeleter>;

TEST(QueryProcessingController, GivesBackItsValuesAndState)
{
    std::atomic<uint16_t> done{0};
    HeldController controller(CreateMessageController(&done, 1000, 11, 22, 33, 44));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->getOption1(), 11);
    EXPECT_EQ(controller->getOption2(), 22);
    EXPECT_EQ(controller->getOption3(), 33);
    EXPECT_EQ(controller->getOption4(), 44);
    EXPECT_EQ(controller->getState(), 0);
    EXPECT_EQ(controller->setState(6), 6);
    EXPECT_EQ(controller->getState(), 6);
    EXPECT_EQ(controller->isWaitNeeded(), 0);
    EXPECT_EQ(controller->addRef(), 2);
    EXPECT_EQ(controller->release(), 1);
}

TEST(QueryProcessingController, TheLastReleaseAnswersZero)
{
    std::atomic<uint16_t> done{0};
    // Held by a plain pointer because the test gives up the last reference itself; a
    // HeldController would release once more.
    IQueryProcessingController* controller = CreateMessageController(&done, 1000, 1, 0, 0, 0);
    ASSERT_TRUE(controller);
    controller->addRef();
    EXPECT_EQ(controller->release(), 1);
    EXPECT_EQ(controller->release(), 0);
}

TEST(QueryProcessingController, GivesUpAfterTheTimeOutInSleepsOf250Milliseconds)
{
    ScriptedWaitHost host;
    std::atomic<uint16_t> done{0};
    HeldController controller(CreateMessageController(&done, 1000, 1, 0, 0, 0));
    EXPECT_EQ(controller->wait(0), 0);
    // Four sleeps of 250 reach the 1000 exactly, from tick 5000 to 6000; a fifth is accepted for a
    // limit that must be passed.
    EXPECT_GE(host.sleeps.size(), 4u);
    EXPECT_LE(host.sleeps.size(), 5u);
    for (uint32_t sleep : host.sleeps)
        EXPECT_EQ(sleep, 250u);
    // Messages are pumped before every look at the flag.
    EXPECT_EQ(host.pumpSteps, static_cast<int>(host.sleeps.size()));
}

TEST(QueryProcessingController, AnswersOneAsSoonAsTheWorkIsDone)
{
    ScriptedWaitHost host;
    std::atomic<uint16_t> done{0};
    HeldController controller(CreateMessageController(&done, 1000, 1, 0, 0, 0));
    host.onSleep = [&] {
        if (host.sleeps.size() == 2)
            done = 1;
    };
    EXPECT_EQ(controller->wait(0), 1);
    EXPECT_EQ(host.sleeps.size(), 2u);

    // Already done: no sleep, no pumping.
    host.sleeps.clear();
    host.pumpSteps = 0;
    EXPECT_EQ(controller->wait(0), 1);
    EXPECT_TRUE(host.sleeps.empty());
    EXPECT_EQ(host.pumpSteps, 0);
}

TEST(QueryProcessingController, DispatchesEveryWaitingMessageBeforeSleeping)
{
    ScriptedWaitHost host;
    host.messagesWaiting = 3;
    std::atomic<uint16_t> done{0};
    HeldController controller(CreateMessageController(&done, 1000, 1, 0, 0, 0));
    // The flag is set in the third step, the one that answers false. A wait that slept between
    // steps would leave a sleep recorded.
    host.onPump = [&] {
        if (host.pumpSteps == 3)
            done = 1;
    };
    EXPECT_EQ(controller->wait(0), 1);
    EXPECT_EQ(host.pumpSteps, 3);
    EXPECT_TRUE(host.sleeps.empty());
}

TEST(QueryProcessingController, OptionOneZeroOrNoFlagAnswersZeroAtOnce)
{
    ScriptedWaitHost host;
    // The flag is already set, so the 0 comes from option one being 0 and not from unfinished
    // work.
    std::atomic<uint16_t> done{1};
    HeldController idle(CreateMessageController(&done, 1000, 0, 0, 0, 0));
    EXPECT_EQ(idle->wait(0), 0);
    HeldController flagless(CreateMessageController(nullptr, 1000, 1, 0, 0, 0));
    EXPECT_EQ(flagless->wait(0), 0);
    EXPECT_EQ(host.pumpSteps, 0);
    EXPECT_TRUE(host.sleeps.empty());
}

TEST(QueryProcessingController, AWrappedTickEndsTheWait)
{
    ScriptedWaitHost host;
    // This is 96 below the wrap to zero, so one sleep of 250 brings the tick to 154, less than
    // where the wait began.
    host.tick = 0xFFFFFFA0u;
    std::atomic<uint16_t> done{0};
    HeldController controller(CreateMessageController(&done, 1000, 1, 0, 0, 0));
    EXPECT_EQ(controller->wait(0), 0);
    EXPECT_EQ(host.sleeps.size(), 1u);
}

class DataInterfaceProcessing : public MemoryEngineFixture {};

TEST_F(DataInterfaceProcessing, TheControllerIsMadeOnceWithTheDoneFlag)
{
    ScriptedWaitHost host;
    DBDataInterface report;
    // False only asks for a controller that exists, and none has been made yet.
    EXPECT_FALSE(report.getProcessingController(false));
    IQueryProcessingController* controller = report.getProcessingController(true);
    ASSERT_TRUE(controller);
    EXPECT_EQ(report.getProcessingController(true), controller);
    EXPECT_EQ(controller->getOption1(), 1);
    EXPECT_EQ(controller->getOption2(), 0);

    host.onSleep = [&] { report.setProcessingDone(); };
    EXPECT_EQ(report.waitForProcessing(), 1);
    // The flag stays set after a wait. Without this, and without dropping the callback, the second
    // wait would answer 1 again instead of timing out.
    report.clearProcessingDone();
    host.onSleep = nullptr;
    host.sleeps.clear();
    EXPECT_EQ(report.waitForProcessing(), 0);
    EXPECT_EQ(host.sleeps.size(), 4u);
}

TEST_F(DataInterfaceProcessing, ChangesAreRefusedWhileTheEngineIsWaitedFor)
{
    ScriptedWaitHost host;
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    DBDataInterface report;
    ASSERT_EQ(report.addTable(orders), Status::Ok);

    std::vector<uint32_t> answers;
    bool busy = false;
    // Runs while waitForProcessing is still on the stack, the only time the report counts as busy
    // here. Setting the flag last ends the wait in its first round, so exactly three answers are
    // collected.
    host.onPump = [&] {
        busy = report.isBusy();
        answers.push_back(report.removeTableByAlias(u"Orders"));
        answers.push_back(report.addTable(connection->addTableNamed(u"Customers")));
        answers.push_back(report.renameTable(u"Orders", u"Sales"));
        report.setProcessingDone();
    };
    EXPECT_EQ(report.waitForProcessing(), 1);
    EXPECT_TRUE(busy);
    EXPECT_EQ(answers, (std::vector<uint32_t>{Status::DatabaseBusy, Status::DatabaseBusy, Status::DatabaseBusy}));
    EXPECT_FALSE(report.isBusy());
    EXPECT_EQ(report.getNumberOfTables(), 1);
    EXPECT_EQ(report.removeTableByAlias(u"Orders"), Status::Ok);
}

} // namespace

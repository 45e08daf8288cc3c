/*
 * Implements the counted controller handed to the query engine and the wait that keeps messages
 * moving until a done flag is set. The wait reaches the message pump, the sleep and the clock
 * through one replaceable host. That host is shared by the whole module and is looked up once at
 * the start of each wait, so a host installed during a wait serves the next one.
 */
#include "database/processing/QueryProcessingController.h"

#include "foundation/module/CSModule.h"
#include "platform/kernel/Threads.h"

#include <chrono>
#include <new>

namespace {

QueryProcessingWaitHost defaultWaitHost;
QueryProcessingWaitHost* installedWaitHost = nullptr;

QueryProcessingWaitHost& waitHost()
{
    return installedWaitHost ? *installedWaitHost : defaultWaitHost;
}

} // namespace

CQueryProcessingController::CQueryProcessingController(int32_t option1, int32_t option2, int32_t option3,
    int32_t option4)
    : m_option1(option1), m_option2(option2), m_option3(option3), m_option4(option4)
{
}

int32_t CQueryProcessingController::addRef()
{
    return ++m_references;
}

int32_t CQueryProcessingController::release()
{
    // The count is kept in a local because no member may be read after the delete.
    const int32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

int32_t CQueryProcessingController::setState(int32_t state)
{
    m_state = state;
    return state;
}

bool QueryProcessingWaitHost::pumpStep()
{
    CSModule* module = CSModule::getModule();
    // Without a module the answer is false, which ends the inner pump loop and lets the wait
    // sleep.
    return module && module->pumpOrIdle();
}

void QueryProcessingWaitHost::sleep(uint32_t milliseconds)
{
    Sleep(milliseconds);
}

uint32_t QueryProcessingWaitHost::tickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Only the low 32 bits are kept, so the tick wraps after about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

QueryProcessingWaitHost* SetQueryProcessingWaitHost(QueryProcessingWaitHost* host)
{
    QueryProcessingWaitHost* previous = installedWaitHost;
    installedWaitHost = host;
    return previous;
}

CMessageQueryProcessingController::CMessageQueryProcessingController(const std::atomic<uint16_t>* doneFlag,
    uint32_t timeoutMs, int32_t option1, int32_t option2, int32_t option3, int32_t option4)
    : CQueryProcessingController(option1, option2, option3, option4), m_doneFlag(doneFlag), m_timeoutMs(timeoutMs)
{
}

int32_t CMessageQueryProcessingController::wait(int32_t)
{
    if (!m_doneFlag || getOption1() == 0)
        return 0;
    QueryProcessingWaitHost& host = waitHost();
    const uint32_t start = host.tickCount();
    for (;;) {
        // The flag is looked at before each message, so a message that sets it ends the pumping
        // even when more are queued.
        while (m_doneFlag->load() == 0 && host.pumpStep()) {
        }
        if (m_doneFlag->load() != 0)
            return 1;
        host.sleep(PollMilliseconds);
        // The time-out is tested only after a full sleep: with a start of 1000 and a time-out of
        // 600, the looks near 1250 and 1500 go on and the one near 1750 gives up.
        const uint32_t now = host.tickCount();
        // A tick that did not move forward has wrapped.
        if (now <= start || now - start >= m_timeoutMs)
            return 0;
    }
}

IQueryProcessingController* CreateMessageController(const std::atomic<uint16_t>* doneFlag, uint32_t timeoutMs,
    int32_t option1, int32_t option2, int32_t option3, int32_t option4)
{
    auto* controller = new (std::nothrow)
        CMessageQueryProcessingController(doneFlag, timeoutMs, option1, option2, option3, option4);
    // The count starts at 0, so without this the caller's release would take it to -1 and the
    // controller would not be deleted.
    if (controller)
        controller->addRef();
    return controller;
}

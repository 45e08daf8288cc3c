#include "platform/user/Messages.h"

#include "platform/kernel/Threads.h"
#include "platform/user/DisplayConnection.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/Timers.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct ThreadQueue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<MSG> messages;
};

struct QueueTable {
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

QueueTable& queueTable()
{
    static QueueTable* table = new QueueTable;
    return *table;
}

std::shared_ptr<ThreadQueue> queueOf(DWORD threadId)
{
    QueueTable& table = queueTable();
    std::lock_guard guard(table.lock);
    auto& queue = table.queues[threadId];
    if (!queue)
        queue = std::make_shared<ThreadQueue>();
    return queue;
}

thread_local MessageDispatchHandler dispatchHandler;

// How often a waiting queue looks at its thread's timers.
constexpr auto timerPoll = std::chrono::milliseconds(5);

bool inRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool inFilter(const MSG& msg, HWND window, UINT first, UINT last)
{
    bool forWindow = !window || msg.hwnd == window || (msg.hwnd && IsChild(window, msg.hwnd));
    return forWindow && inRange(msg.message, first, last);
}

BOOL postTo(DWORD threadId, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = queueOf(threadId);
    {
        std::lock_guard guard(queue->lock);
        MSG msg;
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        queue->messages.push_back(msg);
    }
    queue->ready.notify_all();
    // The display's thread waits in the display's loop, not on the condition.
    if (threadId != GetCurrentThreadId())
        WakeDisplayOfThread(threadId);
    return TRUE;
}

// Input comes after the posted messages: the source's next event is
// delivered only while nothing at all is waiting, so that each event's
// messages are handled before the next event changes the key state.
bool deliverInput(const std::shared_ptr<ThreadQueue>& queue)
{
    {
        std::lock_guard guard(queue->lock);
        if (!queue->messages.empty())
            return false;
    }
    return DeliverNextInputEvent();
}

} // namespace

void WakeThreadQueue(DWORD threadId)
{
    auto queue = queueOf(threadId);
    // Taken so that the wake cannot fall between a waiter's last look and its wait.
    { std::lock_guard guard(queue->lock); }
    queue->ready.notify_all();
    WakeDisplayOfThread(threadId);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    return postTo(threadId, nullptr, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return postTo(GetCurrentThreadId(), nullptr, message, wParam, lParam);
    DWORD threadId = GetWindowThreadProcessId(window, nullptr);
    if (!threadId) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return postTo(threadId, window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove)
{
    bool chosen = (remove & (PM_QS_POSTMESSAGE | PM_QS_PAINT)) != 0;
    bool posted = !chosen || (remove & PM_QS_POSTMESSAGE);
    auto queue = queueOf(GetCurrentThreadId());
    do {
        std::lock_guard guard(queue->lock);
        for (auto it = queue->messages.begin(); posted && it != queue->messages.end(); ++it) {
            if (!inFilter(*it, window, first, last))
                continue;
            if (msg)
                *msg = *it;
            if (remove & PM_REMOVE)
                queue->messages.erase(it);
            return TRUE;
        }
    } while (!chosen && deliverInput(queue));
    if ((!chosen || (remove & PM_QS_PAINT)) && inRange(WM_PAINT, first, last) && TakePaintMessage(window, msg))
        return TRUE;
    return posted && inRange(WM_TIMER, first, last) && TakeDueTimerMessage(window, msg, remove & PM_REMOVE) ? TRUE
                                                                                                          : FALSE;
}

BOOL GetMessageW(MSG* msg, HWND window, UINT first, UINT last)
{
    auto queue = queueOf(GetCurrentThreadId());
    MSG taken;
    for (;;) {
        {
            std::unique_lock guard(queue->lock);
            auto it = queue->messages.begin();
            while (it != queue->messages.end() && !inFilter(*it, window, first, last))
                ++it;
            if (it != queue->messages.end()) {
                taken = *it;
                queue->messages.erase(it);
                break;
            }
        }
        if (deliverInput(queue))
            continue;
        if (inRange(WM_PAINT, first, last) && TakePaintMessage(window, &taken))
            break;
        if (inRange(WM_TIMER, first, last) && TakeDueTimerMessage(window, &taken, true))
            break;
        std::unique_lock guard(queue->lock);
        // A message or a paint may have come while the timers were looked at.
        if (std::any_of(queue->messages.begin(), queue->messages.end(),
                        [&](const MSG& waiting) { return inFilter(waiting, window, first, last); }) ||
            (inRange(WM_PAINT, first, last) && TakePaintMessage(window, nullptr)))
            continue;
        // On the display's thread the display's loop runs instead: its
        // events, its timeouts for the timers and wakes from other threads
        // end the wait. A lost display waits as a thread without one.
        if (DisplayConnection* display = DisplayOfThisThread(); display && display->lostReason().empty()) {
            guard.unlock();
            display->waitForEvents();
            continue;
        }
        if (ThreadHasTimers())
            queue->ready.wait_for(guard, timerPoll);
        else
            queue->ready.wait(guard);
    }
    if (msg)
        *msg = taken;
    return taken.message != WM_QUIT;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE; // the event source hands out characters as events of their own
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (msg->hwnd && IsWindow(msg->hwnd))
        return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (!dispatchHandler)
        return 0;
    return dispatchHandler(*msg);
}

MessageDispatchHandler SetThreadDispatchHandler(MessageDispatchHandler handler)
{
    MessageDispatchHandler previous = std::move(dispatchHandler);
    dispatchHandler = std::move(handler);
    return previous;
}

#include "platform/user/Messages.h"

#include "platform/kernel/Threads.h"
#include "platform/user/Windows.h"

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

bool inFilter(const MSG& msg, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

} // namespace

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = queueOf(threadId);
    {
        std::lock_guard guard(queue->lock);
        MSG msg;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        queue->messages.push_back(msg);
    }
    queue->ready.notify_all();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

BOOL PeekMessageW(MSG* msg, HWND, UINT first, UINT last, UINT remove)
{
    auto queue = queueOf(GetCurrentThreadId());
    std::lock_guard guard(queue->lock);
    for (auto it = queue->messages.begin(); it != queue->messages.end(); ++it) {
        if (!inFilter(*it, first, last))
            continue;
        if (msg)
            *msg = *it;
        if (remove & PM_REMOVE)
            queue->messages.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageW(MSG* msg, HWND window, UINT first, UINT last)
{
    auto queue = queueOf(GetCurrentThreadId());
    MSG taken;
    {
        std::unique_lock guard(queue->lock);
        for (;;) {
            auto it = queue->messages.begin();
            while (it != queue->messages.end() && !inFilter(*it, first, last))
                ++it;
            if (it != queue->messages.end()) {
                taken = *it;
                queue->messages.erase(it);
                break;
            }
            queue->ready.wait(guard);
        }
    }
    (void)window;
    if (msg)
        *msg = taken;
    return taken.message != WM_QUIT;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE; // no keyboard input here, so nothing to translate
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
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

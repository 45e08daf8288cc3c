#include "platform/user/Timers.h"

#include "platform/kernel/Threads.h"
#include "platform/user/DisplayConnection.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Ids of thread timers start high so that they stay apart from the small ids callers give windows' timers.
constexpr UINT_PTR firstThreadTimerId = 0x7FFF0000;

struct Timer {
    // Known to the display by this, when one runs it as a timeout.
    UINT_PTR displayKey = 0;
    DWORD threadId = 0;
    UINT elapse = 0;
    DWORD due = 0;
    TIMERPROC procedure = nullptr;
};

struct TimerTable {
    std::mutex lock;
    std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
    TimerClock clock;
    UINT_PTR nextThreadTimerId = firstThreadTimerId;
    UINT_PTR nextDisplayKey = 1;
};

// A timer of the display's thread is a timeout of the display's loop too, so that the waiting queue wakes for it.
void startDisplayTimer(TimerTable& table, Timer& timer)
{
    DisplayConnection* display = DisplayOfThisThread();
    if (!display || timer.threadId != GetCurrentThreadId())
        return;
    timer.displayKey = table.nextDisplayKey++;
    display->startTimer(timer.displayKey, timer.elapse);
}

void stopDisplayTimer(const Timer& timer)
{
    DisplayConnection* display = GetActiveDisplay();
    if (display && timer.displayKey)
        display->stopTimer(timer.displayKey);
}

TimerTable& timerTable()
{
    static auto* instance = new TimerTable;
    return *instance;
}

DWORD timerNow(const TimerTable& table)
{
    if (table.clock)
        return table.clock();
    auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Ticks wrap around; a timer is due once the clock has reached its time.
bool reached(DWORD now, DWORD due)
{
    return static_cast<int32_t>(now - due) >= 0;
}

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    TimerTable& table = timerTable();
    std::lock_guard guard(table.lock);
    if (!window)
        id = table.nextThreadTimerId++;
    Timer timer;
    timer.threadId = window ? GetWindowThreadProcessId(window, nullptr) : GetCurrentThreadId();
    timer.elapse = std::max(elapse, USER_TIMER_MINIMUM);
    timer.due = timerNow(table) + timer.elapse;
    timer.procedure = procedure;
    if (auto found = table.timers.find({window, id}); found != table.timers.end())
        stopDisplayTimer(found->second);
    startDisplayTimer(table, timer);
    table.timers[{window, id}] = timer;
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    TimerTable& table = timerTable();
    std::lock_guard guard(table.lock);
    auto found = table.timers.find({window, id});
    if (found == table.timers.end())
        return FALSE;
    stopDisplayTimer(found->second);
    table.timers.erase(found);
    return TRUE;
}

TimerClock SetTimerClock(TimerClock clock)
{
    TimerTable& table = timerTable();
    std::lock_guard guard(table.lock);
    return std::exchange(table.clock, std::move(clock));
}

bool TakeDueTimerMessage(HWND window, MSG* msg, bool remove)
{
    TimerTable& table = timerTable();
    std::lock_guard guard(table.lock);
    DWORD thread = GetCurrentThreadId();
    DWORD now = timerNow(table);
    auto first = table.timers.end();
    for (auto it = table.timers.begin(); it != table.timers.end();) {
        const auto& [key, timer] = *it;
        // Handles are never reused, so a timer of a window that is gone can go too.
        if (key.first && !IsWindow(key.first)) {
            stopDisplayTimer(timer);
            it = table.timers.erase(it);
            continue;
        }
        bool accepted = !window || key.first == window || IsChild(window, key.first);
        if (timer.threadId == thread && accepted && reached(now, timer.due) &&
            (first == table.timers.end() || static_cast<int32_t>(timer.due - first->second.due) < 0))
            first = it;
        ++it;
    }
    if (first == table.timers.end())
        return false;
    if (msg) {
        *msg = MSG{};
        msg->hwnd = first->first.first;
        msg->message = WM_TIMER;
        msg->wParam = first->first.second;
        msg->lParam = reinterpret_cast<LPARAM>(first->second.procedure);
        msg->time = now;
    }
    // A timer that fell behind gives one message, not one per missed period.
    // The display's timeout starts again with it, so that it comes when the timer is due.
    if (remove) {
        first->second.due = now + first->second.elapse;
        stopDisplayTimer(first->second);
        startDisplayTimer(table, first->second);
    }
    return true;
}

bool ThreadHasTimers()
{
    TimerTable& table = timerTable();
    std::lock_guard guard(table.lock);
    DWORD thread = GetCurrentThreadId();
    return std::any_of(table.timers.begin(), table.timers.end(),
                       [thread](const auto& entry) { return entry.second.threadId == thread; });
}

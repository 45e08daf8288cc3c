#pragma once
// Timers of windows and threads. A due timer gives its thread's queue a
// WM_TIMER message when no other message is waiting; the time comes from
// a clock that tests may replace.
#include "platform/user/Messages.h"

#include <functional>

constexpr UINT WM_TIMER = 0x0113;
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// Starts (or, for a window and id already timed, restarts) a timer of
// `elapse` milliseconds, at least USER_TIMER_MINIMUM. A window's timer is
// known by its id, which is returned; a timer of no window gets an id of
// its own. Dispatching its WM_TIMER calls `procedure` when one is given,
// else the window's procedure. 0 for a handle that is no window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Milliseconds of a monotonic clock; the default one is the system's tick count.
using TimerClock = std::function<DWORD()>;
// Sets the clock timers read (an empty one: the default) and returns the previous one.
TimerClock SetTimerClock(TimerClock clock);

// The queue's: the WM_TIMER of the calling thread's timer due first that
// `window` (null: any) accepts, restarted when `remove` is set; false when none is due.
bool TakeDueTimerMessage(HWND window, MSG* msg, bool remove);
// Whether the calling thread has timers at all, so a waiting queue must wake to look at them.
bool ThreadHasTimers();

#pragma once
// The process-wide automation mutex: every automation member that does more
// than count references holds it for its whole call, so the automation
// calls of the process run one at a time. It is recursive for its owning
// thread (a member may call another object's member) and waits without a
// time limit.
#include <mutex>

class AutomationCallLock {
public:
    AutomationCallLock();
    ~AutomationCallLock();
    AutomationCallLock(const AutomationCallLock&) = delete;
    AutomationCallLock& operator=(const AutomationCallLock&) = delete;

    // The mutex itself, made when the library loads.
    static std::recursive_mutex& mutex();
};

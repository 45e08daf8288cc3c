#pragma once
// The process-wide automation mutex: every member of an automation object
// (beyond IUnknown and the dispatch calls of its type information) holds it
// for its whole call, so the automation calls of the process run one at a
// time. It is recursive for its owning thread: a member may call another
// object's members, and a host called back during a dialog may call in.
#include <mutex>

// The one mutex, made on first use.
std::recursive_mutex& GetAutomationMutex();

// Holds the automation mutex from construction to destruction, waiting as
// long as it takes.
class AutomationLock {
public:
    AutomationLock() : m_lock(GetAutomationMutex()) {}
    AutomationLock(const AutomationLock&) = delete;
    AutomationLock& operator=(const AutomationLock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

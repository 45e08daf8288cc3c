#include "foundation/automation/AutomationCallLock.h"

namespace {

// Made at load time, before any automation object exists, and never
// destroyed before the objects that lock it.
std::recursive_mutex AutomationMutex;

} // namespace

std::recursive_mutex& AutomationCallLock::mutex()
{
    return AutomationMutex;
}

AutomationCallLock::AutomationCallLock()
{
    AutomationMutex.lock();
}

AutomationCallLock::~AutomationCallLock()
{
    AutomationMutex.unlock();
}

#include "foundation/automation/AutomationMutex.h"

#include "foundation/module/PEApp.h"

std::recursive_mutex& GetAutomationMutex()
{
    // The module's lock, which it also takes for its own automation state.
    return GetAutomationLock();
}

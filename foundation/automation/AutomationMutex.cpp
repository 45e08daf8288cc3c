#include "foundation/automation/AutomationMutex.h"

#include "foundation/automation/AutomationCallLock.h"

std::recursive_mutex& GetAutomationMutex()
{
    // The one mutex of the process, whichever lock class takes it.
    return AutomationCallLock::mutex();
}

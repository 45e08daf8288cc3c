#include "foundation/automation/AutomationMutex.h"

std::recursive_mutex& GetAutomationMutex()
{
    // Never destroyed: a host's thread may still call in while the
    // process's static objects go.
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

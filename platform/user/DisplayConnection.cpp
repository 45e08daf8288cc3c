#include "platform/user/DisplayConnection.h"

#include "platform/kernel/Threads.h"

#include <atomic>

namespace {

std::atomic<DisplayConnection*> activeDisplay{nullptr};
std::atomic<DWORD> activeDisplayThread{0};

} // namespace

void SetActiveDisplay(DisplayConnection* display, DWORD threadId)
{
    activeDisplayThread.store(display ? threadId : 0);
    activeDisplay.store(display);
}

DisplayConnection* GetActiveDisplay()
{
    return activeDisplay.load();
}

DisplayConnection* DisplayOfThisThread()
{
    DisplayConnection* display = activeDisplay.load();
    return display && activeDisplayThread.load() == GetCurrentThreadId() ? display : nullptr;
}

void WakeDisplayOfThread(DWORD threadId)
{
    DisplayConnection* display = activeDisplay.load();
    if (display && activeDisplayThread.load() == threadId)
        display->wake();
}

#include "platform/user/DisplayConnection.h"

#include "platform/kernel/Threads.h"

#include <atomic>

namespace {

std::atomic<DisplayConnection*> displayConnectionActive{nullptr};
std::atomic<DWORD> displayConnectionThread{0};

} // namespace

void SetActiveDisplay(DisplayConnection* display, DWORD threadId)
{
    displayConnectionThread.store(display ? threadId : 0);
    displayConnectionActive.store(display);
}

DisplayConnection* GetActiveDisplay()
{
    return displayConnectionActive.load();
}

DisplayConnection* DisplayOfThisThread()
{
    DisplayConnection* display = displayConnectionActive.load();
    return display && displayConnectionThread.load() == GetCurrentThreadId() ? display : nullptr;
}

void WakeDisplayOfThread(DWORD threadId)
{
    DisplayConnection* display = displayConnectionActive.load();
    if (display && displayConnectionThread.load() == threadId)
        display->wake();
}

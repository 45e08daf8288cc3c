#include "tools/lumora/host/Interruption.h"

#include "platform/base/ProcessCancel.h"

#include <csignal>
#include <initializer_list>

namespace {

extern "C" void onInterruption(int)
{
    RequestProcessCancel();
}

} // namespace

void InstallInterruptionHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    // Calls under way go on (the checks stop the work), and the default
    // comes back for a second signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM})
        (void)sigaction(signal, &action, nullptr);
}

bool CommandInterrupted()
{
    return ProcessCancelRequested();
}

/*
 * Holds one atomic function slot per step: registration swaps a slot's content, and tear-down
 * loads the slots and calls what it finds.
 */
#include "foundation/module/ShutdownSteps.h"

#include <array>
#include <atomic>

namespace {

// Constant-initialised, so that registrations from any static initialiser
// find it ready.
std::array<std::atomic<ShutdownFunction>, ShutdownStepCount> steps{};

} // namespace

ShutdownFunction registerShutdownStep(ShutdownStep step, ShutdownFunction function)
{
    const int index = static_cast<int>(step);
    if (step == ShutdownStep::ReleaseEngineSession || index < 0 || index >= ShutdownStepCount)
        return nullptr;
    return steps[static_cast<size_t>(index)].exchange(function);
}

void runRegisteredShutdownSteps()
{
    // Starts at 1, past the module's own step 0. Slots keep their functions, so a second run calls
    // them again.
    for (int index = static_cast<int>(ShutdownStep::ReleaseEngineSession) + 1; index < ShutdownStepCount; ++index)
        if (ShutdownFunction function = steps[static_cast<size_t>(index)].load())
            function();
}

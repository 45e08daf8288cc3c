/*
 * Keeps the workshop's runner in one atomic pointer, copied before the test so that a concurrent
 * exchange cannot empty it before the call.
 */
#include "designer/format/FormatFormulaRequest.h"

#include <atomic>

namespace {

std::atomic<FormulaWorkshopRunner> installedRunner{nullptr};

} // namespace

FormulaWorkshopRunner SetFormulaWorkshopRunner(FormulaWorkshopRunner runner)
{
    return installedRunner.exchange(runner);
}

int RunFormulaWorkshop(FormatFormulaRequest& request)
{
    const FormulaWorkshopRunner runner = installedRunner.load();
    return runner ? runner(request) : 0;
}

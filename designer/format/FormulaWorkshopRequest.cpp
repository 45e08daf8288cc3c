/*
 * Holds one runner for the whole process in an atomic pointer; while none is installed, a request
 * is answered with 0.
 */
#include "designer/format/FormulaWorkshopRequest.h"

#include <atomic>

namespace {

std::atomic<FormulaWorkshopRunner> installedRunner{nullptr};

} // namespace

FormulaWorkshopRunner SetFormulaWorkshopRunner(FormulaWorkshopRunner runner)
{
    return installedRunner.exchange(runner);
}

int RunFormulaWorkshop(FormulaWorkshopRequest& request)
{
    const FormulaWorkshopRunner runner = installedRunner.load();
    return runner ? runner(request) : 0;
}

/*
 * Keeps the installed hand-over function and passes spilled totallers to it. A missing function or
 * a missing grid store counts as success, so callers need not test for either.
 */
#include "totals/tree/DSSecondPassTotallers.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

namespace {

InstalledMaker<DSSecondPassTotallerHandOver> installedHandOver;

} // namespace

DSSecondPassTotallerHandOver SetDSSecondPassTotallerHandOver(DSSecondPassTotallerHandOver handOver)
{
    return installedHandOver.exchange(handOver);
}

uint32_t HandOverSecondPassTotaller(DSGridRecordsManager* crossTabGrids, DSTotallerInfo* info,
    const DSSpilledTotaller* spilled)
{
    const DSSecondPassTotallerHandOver handOver = installedHandOver.get();
    if (!handOver || !crossTabGrids)
        return Status::Ok;
    return handOver(*crossTabGrids, info, spilled);
}

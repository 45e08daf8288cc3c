/*
 * Keeps one process-wide maker in an atomic and calls it for an info with cross-tabs; `made` is
 * emptied first, so without cross-tabs or an installed maker the caller gets status 0 and no part.
 */
#include "totals/spilled/DSSpilledGridPart.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/tree/DSTotallerInfo.h"

#include <atomic>

namespace {

std::atomic<DSSpilledGridPartMaker> installedMaker{nullptr};

} // namespace

DSSpilledGridPartMaker SetDSSpilledGridPartMaker(DSSpilledGridPartMaker maker)
{
    return installedMaker.exchange(maker);
}

uint32_t MakeSpilledGridPart(DSTotallerInfo& info, std::unique_ptr<DSSpilledGridPart>& made)
{
    made.reset();
    if (!info.hasCrossTabs())
        return Status::Ok;
    const DSSpilledGridPartMaker maker = installedMaker.load();
    return maker ? maker(info, made) : Status::Ok;
}

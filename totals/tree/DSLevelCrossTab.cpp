/*
 * Holds two process-wide function pointers, one making cross-tab totallers and one describing
 * report objects, and forwards calls to them. Each call loads its pointer once, so a swap on
 * another thread cannot come between the test and the call.
 */
#include "totals/tree/DSLevelCrossTab.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <atomic>

namespace {

std::atomic<DSLevelCrossTabMaker> installedMaker{nullptr};
std::atomic<DSCrossTabDescriber> installedDescriber{nullptr};

} // namespace

DSLevelCrossTabMaker SetDSLevelCrossTabMaker(DSLevelCrossTabMaker maker)
{
    return installedMaker.exchange(maker);
}

uint32_t MakeLevelCrossTab(const DSCrossTabTotallerInfo& info, DSTotaller& owner,
    std::unique_ptr<DSLevelCrossTab>& made)
{
    // Cleared first, so without a maker the caller gets an error and no earlier totaller.
    made.reset();
    const DSLevelCrossTabMaker maker = installedMaker.load();
    return maker ? maker(info, owner, made) : ReportError(Status::NotSupported);
}

DSCrossTabDescriber SetDSCrossTabDescriber(DSCrossTabDescriber describer)
{
    return installedDescriber.exchange(describer);
}

bool DescribeCrossTab(RDReportObject& object, DSCrossTabTotallerInfo::Description& description)
{
    const DSCrossTabDescriber describer = installedDescriber.load();
    return describer && describer(object, description);
}

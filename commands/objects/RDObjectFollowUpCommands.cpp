/*
 * Keeps one process-wide function pointer through which object-height commands are made, so that
 * callers need not know who provides them.
 */
#include "commands/objects/RDObjectFollowUpCommands.h"

namespace RDObjectFollowUpCommands {
namespace {

AdjustObjectHeightMaker installedAdjustObjectHeightMaker = nullptr;

} // namespace

AdjustObjectHeightMaker installAdjustObjectHeightMaker(AdjustObjectHeightMaker maker)
{
    // Returned so that a temporary installer can put the earlier maker back afterwards.
    AdjustObjectHeightMaker previous = installedAdjustObjectHeightMaker;
    installedAdjustObjectHeightMaker = maker;
    return previous;
}

RDReportCommand* makeAdjustObjectHeightCommand(RDReportDocument* document, int32_t nameId, RDSection* section,
    const RECT& newRect, const RECT& outerRect, RDReportObject* object, int32_t newBaseline, int32_t oldBaseline,
    int32_t oldHeight, uint16_t flag)
{
    // Null is an ordinary answer here, not an error, so callers must test the result before using
    // it.
    if (!installedAdjustObjectHeightMaker)
        return nullptr;
    return installedAdjustObjectHeightMaker(document, nameId, section, newRect, outerRect, object, newBaseline,
        oldBaseline, oldHeight, flag);
}

} // namespace RDObjectFollowUpCommands

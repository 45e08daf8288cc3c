#pragma once
// The follow-up commands that inserts make when another part of the
// commands provides them: the object-height command that keeps an object
// on its line guideline. Until a maker is installed every request answers
// none, and the insert runs without that follow-up.
#include <cstdint>

#include "platform/base/WinTypes.h"

class RDReportCommand;
class RDReportDocument;
class RDReportObject;
class RDSection;

namespace RDObjectFollowUpCommands {

// Makes the object-height command for `object` of `section` (a section
// laid out in lines) placed at `newRect` (`outerRect` with its border),
// whose baseline offset went from `oldBaseline` to `newBaseline` and whose
// outer height was `oldHeight`; none when none is needed or it cannot be
// made. The caller sets it up, performs and owns it.
using AdjustObjectHeightMaker = RDReportCommand* (*)(RDReportDocument* document, int32_t nameId, RDSection* section,
    const RECT& newRect, const RECT& outerRect, RDReportObject* object, int32_t newBaseline, int32_t oldBaseline,
    int32_t oldHeight, uint16_t flag);

// Installs the maker (none uninstalls) and returns the previous one.
AdjustObjectHeightMaker installAdjustObjectHeightMaker(AdjustObjectHeightMaker maker);
RDReportCommand* makeAdjustObjectHeightCommand(RDReportDocument* document, int32_t nameId, RDSection* section,
    const RECT& newRect, const RECT& outerRect, RDReportObject* object, int32_t newBaseline, int32_t oldBaseline,
    int32_t oldHeight, uint16_t flag);

} // namespace RDObjectFollowUpCommands

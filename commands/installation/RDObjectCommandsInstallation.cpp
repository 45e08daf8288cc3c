/*
 * Connects the object commands to the concrete classes of their sub-commands through a table of
 * function pointers, so that a command can ask for a step without knowing its class. A maker
 * answers null when the step is not needed or could not be allocated, and a command it returns
 * belongs to the caller. Installing has to come before the setup of a command that uses the table,
 * because RDChangeObjectBoundsCommand, for one, leaves out a step whose table entry is empty.
 */
#include "commands/installation/RDObjectCommandsInstallation.h"

#include "commands/analysis/RDUpdateChartFormatColorCommand.h"
#include "commands/analysis/RDUpdateGroupChartMapCommand.h"
#include "commands/formats/RDChangeIndentsCommand.h"
#include "commands/framework/RDObjectCommandMakers.h"
#include "commands/groups/RDMovePercentageSummaryCommand.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "commands/objects/RDMoveAnalysisObjectCommand.h"
#include "commands/objects/RDRepositionAnalysisObjectsCommand.h"
#include "commands/sections/RDAdjustObjectHeightCommand.h"
#include "commands/sections/RDSectionClearCommandMaker.h"
#include "commands/sections/RDSectionAdjustLinesCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <new>
#include <vector>

namespace {

RDReportCommand* installedSectionHeight(RDReportDocument* document, RDSection* section, int32_t height, uint16_t,
    uint32_t& made)
{
    // Null has two meanings here, told apart by `made`: 0 when the section is high enough already,
    // MemoryFull when the allocation failed.
    made = 0;
    // Sections are only grown by this maker: one of height 500 asked for 400 or 500 gets no
    // command, asked for 501 it gets one.
    if (section->getHeight() >= height)
        return nullptr;
    auto* command = new (std::nothrow) RDChangeSectionHeightCommand(document, section, height, false);
    if (!command)
        made = Status::MemoryFull;
    return command;
}

RDReportCommand* installedAdjustAllLinesHeight(RDReportDocument* document, RDSection* section)
{
    return new (std::nothrow) RDAdjustAllLinesHeightCommand(document, section);
}

// Sub-commands of other commands have no name of their own.
constexpr int32_t InstalledNoName = 0xFFFF;

// Null sends RDChangeObjectBoundsCommand::setup down its other path, which grows the section to
// the object's new bottom and works out guideline attachments from snap points.
RDReportCommand* installedAdjustObjectHeight(RDReportDocument* document, RDSection* section, RDReportObject* object,
    const RECT& bounds, const RECT& frame, int32_t newBaseline, int32_t oldBaseline, int32_t oldHeight,
    uint16_t extraFlag)
{
    // Only a section laid out in lines keeps its objects on lines.
    if (!section || section->getSectionOptions().freeFormPlacement)
        return nullptr;
    return makeAdjustObjectHeightCommand(document, InstalledNoName, section, bounds, frame, object, newBaseline,
        oldBaseline, oldHeight, extraFlag);
}

// A field object narrower (or, with its text turned, lower) than its
// indents leave room for loses them.
RDReportCommand* installedChangeIndents(RDReportDocument* document, RDReportObject* object, const SIZE& newSize)
{
    if (!object || !object->isFieldObject())
        return nullptr;
    int32_t width = 0;
    int32_t height = 0;
    object->getMinimumSize(width, height);
    // One side too small is enough: with a minimum of 300 by 200, a new size of 400 by 150 gets a
    // command, while exactly 300 by 200 gets none.
    if (newSize.cx >= width && newSize.cy >= height)
        return nullptr;
    return new (std::nothrow) RDChangeIndentsCommand(document, object, 0, 0, 0);
}

RDChangeObjectCommand* installedMoveAnalysisObject(RDReportDocument* document, RDReportObject* object, RDSection* target)
{
    return new (std::nothrow) RDMoveAnalysisObjectCommand(document, object, target);
}

RDPreparedObjectCommand* installedRepositionAnalysisObjects(RDReportDocument* document, RDReportObject* grid,
    RDSection* target, RDSection* old)
{
    return new (std::nothrow) RDRepositionAnalysisObjectsCommand(document, grid, target, old);
}

RDChangeObjectCommand* installedChartFormatColour(RDReportDocument* document, RDReportObject* chart)
{
    return new (std::nothrow) RDUpdateChartFormatColorCommand(document, chart);
}

RDChangeObjectCommand* installedGroupChartMapUpdate(RDReportDocument* document, RDReportObject* object)
{
    return new (std::nothrow) RDUpdateGroupChartMapCommand(document, object);
}

// Only a field object showing a percentage summary needs one; the report
// (and a page area, whose summaries the report pair takes) is level 0.
RDReportCommand* installedMovePercentageSummary(RDReportDocument* document, RDReportObject* object, int32_t level)
{
    auto* command = new (std::nothrow)
        RDMovePercentageSummaryCommand(document, object, static_cast<int16_t>(level < 0 ? 0 : level));
    // The maker runs setup itself to learn whether the step applies. On a nonzero result the
    // command has not been handed over yet, so it is deleted here and the caller sees null, as for
    // an object that needs no such step.
    if (command && command->setup() != 0) {
        delete command;
        return nullptr;
    }
    return command;
}

RDReportCommand* installedSectionClear(RDReportDocument* document, const std::vector<RDReportObject*>& objects)
{
    return new (std::nothrow) RDClearMultipleObjectCommand(document, objects);
}

} // namespace

void InstallObjectCommandMakers()
{
    // Works on a copy of the table in use, because the whole table is set at once below; starting
    // from an empty one would drop the entries that are not assigned here.
    RDObjectCommandMakers makers = GetObjectCommandMakers();
    makers.sectionHeight = installedSectionHeight;
    makers.adjustAllLinesHeight = installedAdjustAllLinesHeight;
    makers.adjustObjectHeight = installedAdjustObjectHeight;
    makers.changeIndents = installedChangeIndents;
    makers.moveAnalysisObject = installedMoveAnalysisObject;
    makers.repositionAnalysisObjects = installedRepositionAnalysisObjects;
    makers.chartFormatColour = installedChartFormatColour;
    makers.groupChartMapUpdate = installedGroupChartMapUpdate;
    makers.movePercentageSummary = installedMovePercentageSummary;
    (void)SetObjectCommandMakers(makers);
    // The section clear maker is kept outside the table and so needs its own call.
    setSectionClearCommandMaker(installedSectionClear);
}

/*
 * Builds the child command that changes the cross-tab and, afterwards, adds the style commands for
 * the grid that child produced. The cross-tab is kept as a location and looked up again in setup
 * and in getGridObject, so no object pointer is held between the steps. Both setup and
 * addFollowUpCommands work from the description copied in the constructor. setup has to come
 * first, because the follow-ups look at the grid as the child left it.
 */
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "commands/analysis/GridStyleFollowUps.h"
#include "commands/analysis/RDChangeCrossTabObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDChangeCrossTabMultipleCommand, RDChangeGridMultipleCommand)

RDChangeCrossTabMultipleCommand::RDChangeCrossTabMultipleCommand(RDReportDocument* document, RDReportObject* crossTab,
    const CrossTabDescription& description, uint16_t groupChange, int32_t changedKind, int16_t changedIndex,
    int32_t removedKind, int16_t removedIndex)
    : RDChangeGridMultipleCommand(document, NameId),
      m_groupChange(groupChange), m_changedKind(changedKind), m_changedIndex(changedIndex),
      m_removedKind(removedKind), m_removedIndex(removedIndex)
{
    // A constructor cannot return a status, so the result of the copy waits here until setup
    // returns it.
    m_copyStatus = m_description.copyFrom(description);
    (void)getObjectLocation(crossTab, m_crossTab);
}

uint32_t RDChangeCrossTabMultipleCommand::setup()
{
    if (m_copyStatus)
        return m_copyStatus;
    std::unique_ptr<RDChangeCrossTabObjectCommand> change(new (std::nothrow) RDChangeCrossTabObjectCommand(
        getDocument(), getObjectAtLocation(m_crossTab), m_description, m_groupChange, m_changedKind, m_changedIndex,
        m_removedKind, m_removedIndex));
    if (!change)
        return ReportError(Status::MemoryFull);
    // The child joins after its own setup has succeeded; on an earlier return the unique_ptr
    // deletes it.
    if (uint32_t status = change->setup())
        return status;
    return addCommand(change.release()) ? 0 : ReportError(Status::MemoryFull);
}

RDGridObject* RDChangeCrossTabMultipleCommand::getGridObject()
{
    return dynamic_cast<RDCrossTabObject*>(getObjectAtLocation(m_crossTab));
}

uint32_t RDChangeCrossTabMultipleCommand::addFollowUpCommands()
{
    RDGridObject* grid = getGridObject();
    if (!grid)
        return ReportError(Status::NotSupported);
    // A disabled target is skipped even if its list has entries, and a failure keeps the later
    // lists from being tried.
    if (m_description.cellStylesEnabled) {
        if (uint32_t status = addCellStyleCommands(*this, *grid, m_description.cellStyles))
            return status;
    }
    if (m_description.rowStylesEnabled) {
        if (uint32_t status = addRowStyleCommands(*this, *grid, m_description.rowStyles))
            return status;
    }
    if (m_description.columnStylesEnabled)
        return addColumnStyleCommands(*this, *grid, m_description.columnStyles);
    return 0;
}

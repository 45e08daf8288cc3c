/*
 * Runs child 0, lets the subclass append the children that depend on its result, then runs those
 * from index 1.
 */
#include "commands/framework/RDChangeGridMultipleCommand.h"

#include "analysis/gridobject/RDGridObject.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDChangeGridMultipleCommand, RDMultipleCommandReverseUndoCommand)

RDChangeGridMultipleCommand::RDChangeGridMultipleCommand(RDReportDocument* document, int32_t nameId)
    : RDMultipleCommandReverseUndoCommand(document, nameId)
{
}

uint32_t RDChangeGridMultipleCommand::perform()
{
    if (getCommandCount() == 0)
        return Status::Ok;
    // If child 0 fails, no follow-up has been made yet and there is nothing to take back.
    if (uint32_t status = getCommand(0)->perform())
        return status;
    uint32_t status = addFollowUpCommands();
    if (status == Status::Ok)
        status = setupAndPerformFrom(1);
    if (status != Status::Ok) {
        takeBack(&CSCommand::undo, Order::FirstToLast, 0, 1);
        return status;
    }
    // The count is read again because addFollowUpCommands may have raised it, for example from 1
    // to 4.
    if (getCommandCount() >= 2) {
        if (RDGridObject* grid = getGridObject())
            (void)grid->relayoutAndNotify(getDocument(), 1);
    }
    return Status::Ok;
}

/*
 * Succeeds at once, with no work that could fail halfway.
 */
#include "report/document/RDCleanUndoStackCommand.h"

#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDCleanUndoStackCommand, CSCommand)

uint32_t RDCleanUndoStackCommand::perform()
{
    return Status::Ok;
}

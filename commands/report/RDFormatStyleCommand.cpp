/*
 * Does no work of its own: perform succeeds at once, and the FALSE from isUndoable is what matters
 * to the command history.
 */
#include "commands/report/RDFormatStyleCommand.h"

#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDFormatStyleCommand, RDReportCommand)

RDFormatStyleCommand::RDFormatStyleCommand(RDReportDocument* document, int32_t style)
    : RDReportCommand(document), m_style(style)
{
}

BOOL RDFormatStyleCommand::isUndoable() const
{
    return FALSE;
}

uint32_t RDFormatStyleCommand::perform()
{
    return Status::Ok;
}

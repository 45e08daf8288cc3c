/*
 * Only the name depends on the kind: Resize takes 17129, any other value 16966.
 */
#include "commands/framework/RDMoveMultipleObjectsCommand.h"

IMPLEMENT_DYNAMIC(RDMoveMultipleObjectsCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDMoveMultipleObjectsCommand::RDMoveMultipleObjectsCommand(RDReportDocument* document, Kind kind)
    : RDMultipleCommandSetupPerformTogetherCommand(document, kind == Resize ? ResizeObjectsNameId : MoveObjectsNameId)
{
}

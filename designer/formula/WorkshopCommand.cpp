/*
 * Hands a command to the document and reports failure through the owner, if there is one. Without
 * a document the command is deleted here; otherwise it goes to executeCommand.
 */
#include "designer/formula/WorkshopCommand.h"

#include "designer/experts/VTreeController.h"
#include "foundation/commands/CSCommand.h"
#include "report/document/RDReportDocument.h"

bool RunWorkshopCommand(RDReportDocument* document, VTreeControllerOwner* owner, CSCommand* command)
{
    if (!command || !document) {
        delete command;
        if (owner)
            owner->showError(14594);
        return false;
    }
    if (const uint32_t status = document->executeCommand(command)) {
        if (owner)
            owner->showError(status);
        return false;
    }
    return true;
}

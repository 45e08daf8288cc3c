/*
 * Adds only a name id and the parameter field kind; the base class does the renaming and the undo
 * with them.
 */
#include "commands/parameters/RDChangePromptVarNameCommand.h"

#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDChangePromptVarNameCommand, RDChangeFieldNameCommand)

RDChangePromptVarNameCommand::RDChangePromptVarNameCommand(RDReportDocument* document, const CString& oldName,
    const CString& newName)
    : RDChangeFieldNameCommand(document, NameId, RDFieldDefinitionInterface::ParameterKind, oldName, newName)
{
}

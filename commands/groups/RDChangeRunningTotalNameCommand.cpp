/*
 * Renames a running total by handing the old and new names to a base-class routine; undo calls it
 * with the names swapped. Only the names are kept, not a field pointer, so setup looks the field
 * up by its old name before it checks the new one.
 */
#include "commands/groups/RDChangeRunningTotalNameCommand.h"

#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDChangeRunningTotalNameCommand, RDRunningTotalCommand)

RDChangeRunningTotalNameCommand::RDChangeRunningTotalNameCommand(RDReportDocument* document, const CString& oldName,
    const CString& newName)
    : RDRunningTotalCommand(document, NameId), m_oldName(oldName), m_newName(newName)
{
}

uint32_t RDChangeRunningTotalNameCommand::setup()
{
    RDRunningTotalFieldDefinition* field = findRunningTotal(m_oldName);
    if (!field)
        return ReportError(Status::NotSupported);
    return checkNewName(m_newName, field);
}

uint32_t RDChangeRunningTotalNameCommand::perform()
{
    return renameField(m_oldName, m_newName);
}

uint32_t RDChangeRunningTotalNameCommand::undo()
{
    return renameField(m_newName, m_oldName);
}

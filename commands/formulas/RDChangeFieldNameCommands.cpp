/*
 * Renames a named field in three steps: setup finds it by its old name and checks the new one,
 * perform renames old to new, and undo swaps the two. The formula and SQL expression commands only
 * supply their name id and field kind. The custom function command also replaces the function's
 * properties after the rename and restores them on undo.
 */
#include "commands/formulas/RDChangeFieldNameCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDChangeFieldNameCommand, RDNamedFieldCommand)
IMPLEMENT_DYNAMIC(RDChangeFormulaNameCommand, RDChangeFieldNameCommand)
IMPLEMENT_DYNAMIC(RDChangeSQLExpressionNameCommand, RDChangeFieldNameCommand)
IMPLEMENT_DYNAMIC(RDChangeCustomFunctionNameCommand, RDChangeFieldNameCommand)

RDChangeFieldNameCommand::RDChangeFieldNameCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind,
    const CString& oldName, const CString& newName)
    : RDNamedFieldCommand(document, nameId, fieldKind), m_oldName(oldName), m_newName(newName)
{
}

uint32_t RDChangeFieldNameCommand::setup()
{
    const RDFieldDefinitionInterface* field = findField(m_oldName);
    if (!field)
        return ReportError(Status::NotSupported);
    return checkNewName(m_newName, field);
}

uint32_t RDChangeFieldNameCommand::perform()
{
    return renameField(m_oldName, m_newName);
}

uint32_t RDChangeFieldNameCommand::undo()
{
    return renameField(m_newName, m_oldName);
}

RDChangeFormulaNameCommand::RDChangeFormulaNameCommand(RDReportDocument* document, const CString& oldName,
    const CString& newName)
    : RDChangeFieldNameCommand(document, NameId, RDFieldDefinitionInterface::FormulaKind, oldName, newName)
{
}

RDChangeSQLExpressionNameCommand::RDChangeSQLExpressionNameCommand(RDReportDocument* document,
    const CString& oldName, const CString& newName)
    : RDChangeFieldNameCommand(document, NameId, RDFieldDefinitionInterface::SQLExpressionKind, oldName, newName)
{
}

RDChangeCustomFunctionNameCommand::RDChangeCustomFunctionNameCommand(RDReportDocument* document,
    const CString& oldName, const CString& newName)
    : RDChangeFieldNameCommand(document, NameId, RDFieldDefinitionInterface::CustomFunctionKind, oldName, newName)
{
}

uint32_t RDChangeCustomFunctionNameCommand::perform()
{
    // Looked up before the rename, while the old name still finds it. The pointer is used again
    // afterwards, so renaming must leave the same field object in place.
    auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(findField(getOldName()));
    if (!function)
        return ReportError(Status::NotSupported);
    // Taken before anything changes, and taken anew whenever perform runs.
    m_properties = function->getProperties();
    if (uint32_t status = RDChangeFieldNameCommand::perform())
        return status;
    CustomFunctionProperties disconnected = m_properties;
    disconnected.repositoryStateFlag = 1;
    disconnected.fromRepository = 0;
    disconnected.repositoryIndex.Empty();
    disconnected.repositoryIndexValue = 0;
    // Set only once the rename has succeeded, so a failed one leaves the function's properties as
    // they were.
    function->setProperties(disconnected);
    return Status::Ok;
}

uint32_t RDChangeCustomFunctionNameCommand::undo()
{
    // The rename back comes first because the lookup below uses the old name. If that lookup finds
    // no custom function, the properties stay as they are and undo still succeeds.
    if (uint32_t status = RDChangeFieldNameCommand::undo())
        return status;
    if (auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(findField(getOldName())))
        function->setProperties(m_properties);
    return Status::Ok;
}

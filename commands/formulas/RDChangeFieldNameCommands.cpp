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

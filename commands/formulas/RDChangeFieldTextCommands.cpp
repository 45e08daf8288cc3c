#include "commands/formulas/RDChangeFieldTextCommands.h"

#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDChangeNamedFieldTextCommand, RDNamedFieldCommand)
IMPLEMENT_DYNAMIC(RDChangeSQLExpressionTextCommand, RDChangeNamedFieldTextCommand)
IMPLEMENT_DYNAMIC(RDChangeCustomFunctionTextCommand, RDChangeNamedFieldTextCommand)

RDChangeNamedFieldTextCommand::RDChangeNamedFieldTextCommand(RDReportDocument* document, int32_t nameId,
    int32_t fieldKind, const RDFieldDefinitionInterface* field, const CString& text, uint32_t syntax)
    : RDNamedFieldCommand(document, nameId, fieldKind), m_newText(text), m_newSyntax(syntax)
{
    if (field) {
        m_fieldName = field->getName();
        m_oldText = field->getFormulaText();
        m_oldSyntax = field->getSyntax();
    }
}

uint32_t RDChangeNamedFieldTextCommand::perform()
{
    // A text that does not compile is still set; the compile failure is the
    // field's state, not a failure of the command.
    const uint32_t status = changeFieldText(m_fieldName, m_newText, m_newSyntax);
    return status == Status::NotSupported ? status : Status::Ok;
}

uint32_t RDChangeNamedFieldTextCommand::undo()
{
    const uint32_t status = changeFieldText(m_fieldName, m_oldText, m_oldSyntax);
    return status == Status::NotSupported ? status : Status::Ok;
}

RDChangeSQLExpressionTextCommand::RDChangeSQLExpressionTextCommand(RDReportDocument* document,
    const RDFieldDefinitionInterface* expression, const CString& text)
    : RDChangeNamedFieldTextCommand(document, NameId, RDFieldDefinitionInterface::SQLExpressionKind, expression, text,
          expression ? expression->getSyntax() : 0)
{
}

RDChangeCustomFunctionTextCommand::RDChangeCustomFunctionTextCommand(RDReportDocument* document,
    const RDFieldDefinitionInterface* function, const CString& text, uint32_t syntax)
    : RDChangeNamedFieldTextCommand(document, NameId, RDFieldDefinitionInterface::CustomFunctionKind, function, text,
          syntax)
{
}

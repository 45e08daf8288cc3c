/*
 * Changes the text or the name of a field through the report definition, keeping the old value for
 * undo. Each perform reads the old value from the field just before overwriting it, so a repeated
 * perform records afresh, and undo sends that value back down the same path. The field is held by
 * plain pointer and is not deleted here.
 */
#include "commands/RDFieldCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDChangeFieldTextCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDRenameFieldCommand, RDReportCommand)

RDChangeFieldTextCommand::RDChangeFieldTextCommand(RDReportDocument* document, RDFieldDefinitionInterface* field,
    const CString& text, uint32_t syntax)
    : RDReportCommand(document), m_field(field), m_text(text), m_syntax(syntax)
{
}

uint32_t RDChangeFieldTextCommand::setText(const CString& text, uint32_t syntax)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_field)
        return ReportError(Status::NotSupported);
    // The kind picks the definition's routine. An SQL expression takes no syntax, so that argument
    // is ignored for it, and other kinds are refused.
    switch (m_field->getFieldKind()) {
    case RDFieldDefinitionInterface::FormulaKind:
        return definition->changeFormulaText(m_field, text, syntax);
    case RDFieldDefinitionInterface::CustomFunctionKind:
        return definition->changeCustomFunctionText(m_field, text, syntax);
    case RDFieldDefinitionInterface::SQLExpressionKind:
        return definition->changeSQLExpressionText(m_field, text);
    default:
        return ReportError(Status::NotSupported);
    }
}

uint32_t RDChangeFieldTextCommand::perform()
{
    if (!m_field)
        return ReportError(Status::NotSupported);
    m_oldText = m_field->getFormulaText();
    m_oldSyntax = m_field->getSyntax();
    // A text that does not compile is still set; the compile failure is the
    // formula's state, not a failure of the command.
    uint32_t status = setText(m_text, m_syntax);
    // Just NotSupported reaches the caller; other statuses become 0, so a formula with a syntax
    // error still counts as changed.
    return status == Status::NotSupported ? status : 0;
}

uint32_t RDChangeFieldTextCommand::undo()
{
    uint32_t status = setText(m_oldText, m_oldSyntax);
    return status == Status::NotSupported ? status : 0;
}

RDRenameFieldCommand::RDRenameFieldCommand(RDReportDocument* document, RDFieldDefinitionInterface* field,
    const CString& name)
    : RDReportCommand(document), m_field(field), m_name(name)
{
}

uint32_t RDRenameFieldCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_field)
        return ReportError(Status::NotSupported);
    m_oldName = m_field->getName();
    return definition->renameNamedField(m_field, m_name);
}

uint32_t RDRenameFieldCommand::undo()
{
    // Relies on an earlier perform, which checked the definition and field and filled m_oldName.
    return getReportDefinition()->renameNamedField(m_field, m_oldName);
}

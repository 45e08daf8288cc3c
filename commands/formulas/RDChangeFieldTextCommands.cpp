/*
 * Changes a field's text while keeping only its name, not a pointer, in the base command. The
 * constructor copies the old text and syntax, setup checks the new text against the field, and
 * perform and undo each pass one text and syntax pair to applyText. That looks the field up
 * through the virtual resolveField, so a derived command can find its field in another way.
 */
#include "commands/formulas/RDChangeFieldTextCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDChangeNamedFieldTextCommand, RDNamedFieldCommand)
IMPLEMENT_DYNAMIC(RDChangeSQLExpressionTextCommand, RDChangeNamedFieldTextCommand)
IMPLEMENT_DYNAMIC(RDChangeCustomFunctionTextCommand, RDChangeNamedFieldTextCommand)

RDChangeNamedFieldTextCommand::RDChangeNamedFieldTextCommand(RDReportDocument* document, int32_t nameId,
    int32_t fieldKind, const RDFieldDefinitionInterface* field, const CString& text, uint32_t syntax)
    : RDNamedFieldCommand(document, nameId, fieldKind), m_newText(text), m_newSyntax(syntax)
{
    // The old state is copied now, so undo returns to the text at construction even if the field
    // changes before perform.
    if (field) {
        m_fieldName = field->getName();
        m_oldText = field->getFormulaText();
        m_oldSyntax = field->getSyntax();
    }
}

RDFieldDefinitionInterface* RDChangeNamedFieldTextCommand::resolveField() const
{
    // Searched on every call under the name captured at construction, so a later rename has to be
    // undone before this command's undo can find the field.
    return findField(m_fieldName);
}

uint32_t RDChangeNamedFieldTextCommand::applyText(const CString& text, uint32_t syntax)
{
    RDFieldDefinitionInterface* field = resolveField();
    if (!field)
        return ReportError(Status::NotSupported);
    return changeFieldText(field, text, syntax);
}

uint32_t RDChangeNamedFieldTextCommand::setup()
{
    const RDFieldDefinitionInterface* field = resolveField();
    if (!field)
        return ReportError(Status::NotSupported);
    return checkText(*field, m_newText, m_newSyntax);
}

// Setup checked the new text; a redo or undo sets its text as it is, also
// when it no longer compiles (a field it names may have gone since), which
// is then the field's state.
uint32_t RDChangeNamedFieldTextCommand::perform()
{
    const uint32_t status = applyText(m_newText, m_newSyntax);
    // NotSupported, which applyText gives for a missing field, is the one failure passed on.
    return status == Status::NotSupported ? status : Status::Ok;
}

uint32_t RDChangeNamedFieldTextCommand::undo()
{
    const uint32_t status = applyText(m_oldText, m_oldSyntax);
    return status == Status::NotSupported ? status : Status::Ok;
}

// The expression's current syntax is passed as the new one, so perform and undo change the text
// alone.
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

/*
 * One flag, m_deletes, sets the direction: perform and undo use the same two routines, removeField
 * and create, the other way round. create leaves the making to the subclass's makeField and
 * reports the hint only once that has succeeded, so a failed attempt is never announced.
 */
#include "commands/formulas/RDNewOrDeleteFieldCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

IMPLEMENT_DYNAMIC(RDNewOrDeleteFieldCommand, RDNamedFieldCommand)

RDNewOrDeleteFieldCommand::RDNewOrDeleteFieldCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind,
    bool deletes, int32_t hint, const CString& name, const CString& text, uint32_t syntax)
    : RDNamedFieldCommand(document, nameId, fieldKind), m_deletes(deletes), m_hint(hint), m_name(name), m_text(text),
      m_syntax(syntax)
{
}

uint32_t RDNewOrDeleteFieldCommand::setup()
{
    if (m_deletes)
        return findField(m_name) ? Status::Ok : ReportError(Status::NotSupported);
    return checkNewName(m_name, nullptr);
}

uint32_t RDNewOrDeleteFieldCommand::perform()
{
    return m_deletes ? removeField(m_name, m_hint) : create(false);
}

uint32_t RDNewOrDeleteFieldCommand::undo()
{
    return m_deletes ? create(true) : removeField(m_name, m_hint);
}

uint32_t RDNewOrDeleteFieldCommand::create(bool again)
{
    if (uint32_t status = makeField(again))
        return status;
    reportChange(m_hint);
    return Status::Ok;
}

uint32_t RDNewOrDeleteFieldCommand::compileMadeField(RDFieldDefinitionInterface* field, bool again)
{
    const uint32_t status = field->compile();
    // With `again` a compile error counts as success and the field stays, so undoing a delete also
    // works for a text that does not compile. Otherwise the field is deleted here, which leaves
    // the failed command with nothing to undo.
    if (status == Status::Ok || again)
        return Status::Ok;
    (void)getReportDefinition()->getFieldManager()->deleteField(field);
    return status;
}

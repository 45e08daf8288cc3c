/*
 * Both directions share one makeField: it creates the field by name, sets its text and resolves it
 * against the database. The two concrete classes add only their name id, their hint and the delete
 * flag, and pass 0 as the syntax, which makeField does not read.
 */
#include "commands/formulas/RDSQLExpressionCommands.h"

#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDSQLExpressionFieldCommand, RDNewOrDeleteFieldCommand)
IMPLEMENT_DYNAMIC(RDNewSQLExpressionCommand, RDSQLExpressionFieldCommand)
IMPLEMENT_DYNAMIC(RDDeleteSQLExpressionCommand, RDSQLExpressionFieldCommand)

uint32_t RDSQLExpressionFieldCommand::makeField(bool again)
{
    RDFieldManager* manager = getFieldManager();
    if (!manager)
        return ReportError(Status::NotSupported);
    RDSQLExpressionFieldDefinition* expression = nullptr;
    if (uint32_t status = manager->createSQLExpressionField(getFieldName(), expression))
        return status;
    (void)expression->setText(getText());
    // Without a database a new expression is accepted unresolved. A restored one goes on to the
    // resolve even then, because a failure there is forgiven.
    if (!again && !getReportDefinition()->getDataInterface())
        return Status::Ok;
    const uint32_t status = expression->resolveAgainstDatabase();
    if (status == Status::Ok)
        return Status::Ok;
    // The error is cleared because undo succeeds here; a stale one could otherwise be taken for
    // this operation's.
    if (again) {
        // Given back as it was; it is resolved again when the database is
        // reached.
        ClearCurrentError();
        return Status::Ok;
    }
    (void)manager->deleteField(expression);
    return status;
}

RDNewSQLExpressionCommand::RDNewSQLExpressionCommand(RDReportDocument* document, const CString& name,
    const CString& text)
    : RDSQLExpressionFieldCommand(document, NameId, RDFieldDefinitionInterface::SQLExpressionKind, false, Hint, name,
          text, 0)
{
}

RDDeleteSQLExpressionCommand::RDDeleteSQLExpressionCommand(RDReportDocument* document, const CString& name,
    const CString& text)
    : RDSQLExpressionFieldCommand(document, NameId, RDFieldDefinitionInterface::SQLExpressionKind, true, Hint, name,
          text, 0)
{
}

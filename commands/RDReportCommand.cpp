/*
 * Holds the document a report command works on, answers that the command is undoable, and fetches
 * the definition on every call, null without a document.
 */
#include "commands/RDReportCommand.h"

#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDReportCommand, CSCommand)

RDReportCommand::RDReportCommand(RDReportDocument* document, int32_t nameId)
    : CSCommand(document, nameId), m_reportDocument(document)
{
}

BOOL RDReportCommand::isUndoable() const
{
    return TRUE;
}

RDReportDefinition* RDReportCommand::getDefinition() const
{
    return m_reportDocument ? m_reportDocument->getReportDefinition() : nullptr;
}

/*
 * Writes one of two stored kind numbers to the definition: perform the new one, undo the one read
 * at construction, both through apply.
 */
#include "commands/report/RDChangeReportKindCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDChangeReportKindCommand, RDReportCommand)

RDChangeReportKindCommand::RDChangeReportKindCommand(RDReportDocument* document, int32_t newKind)
    : RDReportCommand(document), m_oldKind(getReportDefinition() ? getReportDefinition()->getReportKind() : 0),
      m_newKind(newKind)
{
}

BOOL RDChangeReportKindCommand::isUndoable() const
{
    return TRUE;
}

uint32_t RDChangeReportKindCommand::perform()
{
    return apply(m_newKind);
}

uint32_t RDChangeReportKindCommand::undo()
{
    return apply(m_oldKind);
}

// The constructor's fallback old kind of 0 comes from a missing definition, a case refused here
// before anything is written.
uint32_t RDChangeReportKindCommand::apply(int32_t kind)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    definition->setReportKind(kind);
    return Status::Ok;
}

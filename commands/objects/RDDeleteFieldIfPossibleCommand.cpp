#include "commands/objects/RDDeleteFieldIfPossibleCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDDeleteFieldIfPossibleCommand, RDReportCommand)

RDDeleteFieldIfPossibleCommand::RDDeleteFieldIfPossibleCommand(RDReportDocument* document,
    RDFieldDefinitionInterface* field)
    : RDReportCommand(document), m_field(field)
{
}

uint32_t RDDeleteFieldIfPossibleCommand::perform()
{
    if (!m_field)
        return ReportError(Status::NotSupported);
    m_field->notifyDependents(DropIfUnusedCode, nullptr);
    markModified();
    return 0;
}

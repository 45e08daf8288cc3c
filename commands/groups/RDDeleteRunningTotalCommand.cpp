/*
 * Takes a running total out of the report by name and builds it again from the image stored on the
 * way. perform fills m_fieldImage, which undo reads, so undo needs a perform before it.
 */
#include "commands/groups/RDDeleteRunningTotalCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDDeleteRunningTotalCommand, RDRunningTotalCommand)

RDDeleteRunningTotalCommand::RDDeleteRunningTotalCommand(RDReportDocument* document, const CString& name)
    : RDRunningTotalCommand(document, NameId), m_name(name)
{
}

uint32_t RDDeleteRunningTotalCommand::setup()
{
    return findRunningTotal(m_name) ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t RDDeleteRunningTotalCommand::perform()
{
    return takeOutRunningTotal(m_name, m_fieldImage);
}

uint32_t RDDeleteRunningTotalCommand::undo()
{
    // The field comes back as hint 1056 tells it, as the designer's own
    // delete does.
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = loadFieldDefinitionImage(m_fieldImage, getFieldManager(), field))
        return status;
    // Reached only with a loaded field, so a failed load announces nothing.
    reportChange(RemovedHint);
    return Status::Ok;
}

/*
 * Empties a report object's repository identifier and clears its lock, and puts both back on undo.
 * The identifier comes from the constructor's caller, but the lock is read from the object in
 * setup, so setup must run before perform.
 */
#include "commands/formulas/RDDisconnectRepositoryCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDDisconnectRepositoryCommand, RDChangeObjectCommand)

RDDisconnectRepositoryCommand::RDDisconnectRepositoryCommand(RDReportDocument* document,
    const CString& repositoryId, RDReportObject* object)
    : RDChangeObjectCommand(document, NameId, object), m_repositoryId(repositoryId)
{
}

uint32_t RDDisconnectRepositoryCommand::setup()
{
    const RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Must be read before perform, which sets the lock to false; undo would otherwise have only
    // the default false to give back.
    m_locked = object->isRepositoryLocked();
    return Status::Ok;
}

uint32_t RDDisconnectRepositoryCommand::perform()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    object->setRepositoryId(CString());
    object->setRepositoryLocked(false);
    markModified();
    return Status::Ok;
}

uint32_t RDDisconnectRepositoryCommand::undo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    object->setRepositoryId(m_repositoryId);
    object->setRepositoryLocked(m_locked);
    markModified();
    return Status::Ok;
}

#include "commands/objects/RDChangeObjectNameCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDChangeObjectNameCommand, RDChangeObjectCommand)

RDChangeObjectNameCommand::RDChangeObjectNameCommand(RDReportDocument* document, RDReportObject* object,
    const CString& newName)
    : RDChangeObjectCommand(document, ChangeObjectFormatNameId, object), m_newName(newName)
{
    // Asking for the name makes one when the object has none yet.
    if (object)
        m_oldName = CString(object->getName());
}

RDChangeObjectNameCommand::RDChangeObjectNameCommand(RDReportDocument* document, RDReportObject* object,
    const CString& oldName, const CString& newName)
    : RDChangeObjectCommand(document, ChangeObjectFormatNameId, object), m_newName(newName), m_oldName(oldName)
{
}

uint32_t RDChangeObjectNameCommand::rename(const CString& from, const CString& to)
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    if (!definition || !object)
        return ReportError(Status::NotSupported);
    auto* heading = dynamic_cast<RDFieldHeadingObject*>(definition->findFieldHeadingFor(from));
    if (uint32_t status = definition->renameObject(object, to))
        return status;
    if (heading && heading != object)
        heading->setFieldObjectName(to);
    return 0;
}

uint32_t RDChangeObjectNameCommand::perform()
{
    return rename(m_oldName, m_newName);
}

uint32_t RDChangeObjectNameCommand::undo()
{
    return rename(m_newName, m_oldName);
}

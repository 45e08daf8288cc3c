/*
 * Finds, removes and restores running totals by name for the derived commands. Removal stores the
 * field's image first, and restoring loads that image through the field manager, so no field
 * pointer is kept between calls.
 */
#include "commands/groups/RDRunningTotalCommand.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDRunningTotalCommand, RDNamedFieldCommand)

RDRunningTotalCommand::RDRunningTotalCommand(RDReportDocument* document, int32_t nameId)
    : RDNamedFieldCommand(document, nameId, RDFieldDefinitionInterface::RunningTotalKind)
{
}

RDRunningTotalFieldDefinition* RDRunningTotalCommand::findRunningTotal(const CString& name) const
{
    // A field of another class under this name gives null, just like a missing one.
    return dynamic_cast<RDRunningTotalFieldDefinition*>(findField(name));
}

uint32_t RDRunningTotalCommand::takeOutRunningTotal(const CString& name, RDStoredImage& image)
{
    RDRunningTotalFieldDefinition* field = findRunningTotal(name);
    if (!field)
        return ReportError(Status::NotSupported);
    // The image has to be complete before removeField, since it is all that remains of the field;
    // if storing fails, the field stays.
    if (!storeFieldDefinitionImage(field, image))
        return ReportError(Status::MemoryFull);
    return removeField(name, RemovedHint);
}

uint32_t RDRunningTotalCommand::bringBackRunningTotal(const RDStoredImage& image)
{
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = loadFieldDefinitionImage(image, getFieldManager(), field))
        return status;
    // Sent only once the field exists again.
    reportChange(AddedHint);
    return Status::Ok;
}

// The field manager's own part of an older report's legacy archive: the
// fields it lists, each in the self-describing form, so that the objects
// read after it find theirs by reference.
#include "fields/manager/RDFieldManager.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

uint32_t RDFieldManager::loadLegacy(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    // The smallest field is its two-byte kind.
    if (uint32_t status = CSCheckArchiveCount(archive, count, 2))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        RDFieldDefinition* field = nullptr;
        if (uint32_t status = loadFieldDefinitionRef(archive, nullptr, field))
            return status;
        if (uint32_t status = archive.mapObjectSafe(field))
            return status;
    }
    return Status::Ok;
}

RDFieldManager* RDFieldManager::ofLegacyArchive(CSArchive& archive)
{
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

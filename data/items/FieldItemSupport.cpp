/*
 * Reports a failed item load under its level's code and turns a stored field reference into a
 * field pointer.
 */
#include "data/items/FieldItemSupport.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDFieldManagerInterface.h"

uint32_t ReportItemFailure(uint32_t levelCode, uint32_t cause)
{
    if (levelCode == 0 || cause == Status::BadVersion)
        return cause;
    return ReportError(levelCode, cause);
}

uint32_t ReadFieldReference(CSRecordArchive& archive, const RDFieldManagerInterface* manager,
    RDFieldDefinition*& field)
{
    // Cleared first, so that a failed read leaves no earlier pointer with the caller.
    field = nullptr;
    uint32_t counter = 0;
    uint16_t kind = 0;
    uint16_t index = RDFieldManagerInterface::NoIndex;
    if (const uint32_t status = RDFieldManagerInterface::readStoredReference(archive, counter, kind, index))
        return status;
    RDFieldDefinitionInterface* found =
        manager && index != RDFieldManagerInterface::NoIndex ? manager->getFieldDefinition(kind, index) : nullptr;
    field = found ? found->asFieldDefinition() : nullptr;
    // An unresolved reference is no failure here: callers have to test field as well as the
    // status.
    return Status::Ok;
}

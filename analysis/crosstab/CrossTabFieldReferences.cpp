/*
 * Thin pass-through to the field manager's static reference functions, which narrows the interface
 * read back to a field definition.
 */
#include "analysis/crosstab/CrossTabFieldReferences.h"

#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

uint32_t StoreFieldReference(
    const RDFieldManagerInterface* manager, const RDFieldDefinitionInterface* field, CSArchive& archive)
{
    return RDFieldManagerInterface::storeFieldDefinitionRef2(manager, field, archive);
}

uint32_t LoadFieldReference(const RDFieldManagerInterface* manager, RDFieldDefinition*& field, CSArchive& archive)
{
    RDFieldDefinitionInterface* read = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, read, archive))
        return status;
    // Reached only after a successful read; a failed one returns above and leaves the caller's
    // `field` as it was.
    field = read ? read->asFieldDefinition() : nullptr;
    return 0;
}

/*
 * Adds a typed getter to a plain object array; its cast is unchecked, so the list must hold field
 * definitions alone.
 */
#include "fields/definitions/RDFieldDefinitionList.h"

#include "fields/definitions/RDFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDFieldDefinitionList, CSObjectArray)

RDFieldDefinition* RDFieldDefinitionList::field(int32_t index) const
{
    return static_cast<RDFieldDefinition*>(getAt(index));
}

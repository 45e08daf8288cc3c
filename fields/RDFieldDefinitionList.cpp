/*
 * Gives typed access to an object array of field definitions; the downcast is not checked at run
 * time.
 */
#include "fields/RDFieldDefinitionList.h"

#include "fields/RDFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDFieldDefinitionList, CSObjectArray)

RDFieldDefinition* RDFieldDefinitionList::field(int32_t index) const
{
    return static_cast<RDFieldDefinition*>(getAt(index));
}

/*
 * Supplies the runtime class data for the field reference and its list.
 */
#include "fields/RDFieldDefinitionReference.h"

IMPLEMENT_DYNAMIC(RDFieldDefinitionReference, CSObject)
IMPLEMENT_DYNAMIC(RDFieldDefinitionReferenceList, CSObjectArray)

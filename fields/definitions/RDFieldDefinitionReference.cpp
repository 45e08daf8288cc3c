/*
 * Supplies the run-time classes of a queued field reference and its list.
 */
#include "fields/definitions/RDFieldDefinitionReference.h"

IMPLEMENT_DYNAMIC(RDFieldDefinitionReference, CSObject)
IMPLEMENT_DYNAMIC(RDFieldDefinitionReferenceList, CSObjectArray)

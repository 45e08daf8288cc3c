/*
 * Defines the run-time class information by which the record can be recognised.
 */
#include "report/objects/RDChangeObjectContentsData.h"

IMPLEMENT_DYNAMIC(RDChangeObjectContentsData, CSChangeData)

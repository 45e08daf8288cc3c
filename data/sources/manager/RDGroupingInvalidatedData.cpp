/*
 * Gives the change record its run-time class information, with CSChangeData as base.
 */
#include "data/sources/manager/RDGroupingInvalidatedData.h"

IMPLEMENT_DYNAMIC(RDGroupingInvalidatedData, CSChangeData)

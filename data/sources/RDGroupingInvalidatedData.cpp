/*
 * Registers the class with its base for run-time type checks.
 */
#include "data/sources/RDGroupingInvalidatedData.h"

IMPLEMENT_DYNAMIC(RDGroupingInvalidatedData, CSChangeData)

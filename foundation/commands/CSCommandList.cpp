/*
 * Defines the run-time class record that DECLARE_DYNAMIC declares.
 */
#include "foundation/commands/CSCommandList.h"

IMPLEMENT_DYNAMIC(CSCommandList, CSObjectArray)

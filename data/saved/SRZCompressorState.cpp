/*
 * Supplies the definitions that DECLARE_DYNAMIC in the class calls for.
 */
#include "data/saved/SRZCompressorState.h"

IMPLEMENT_DYNAMIC(SRZCompressorState, CSObject)

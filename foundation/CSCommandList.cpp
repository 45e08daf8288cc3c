#include "foundation/CSCommandList.h"

IMPLEMENT_DYNAMIC(CSCommandList, CSObjectArray)

#include "fields/definitions/RDInsertFieldData.h"

IMPLEMENT_DYNAMIC(RDInsertFieldData, CSChangeData)
IMPLEMENT_DYNAMIC(RDClearFieldData, CSChangeData)

#include "database/connections/DBServerFunctionCategory.h"

IMPLEMENT_DYNAMIC(DBServerFunctionCategory, CSObject)

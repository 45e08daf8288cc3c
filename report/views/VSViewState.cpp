#include "report/views/VSViewState.h"

IMPLEMENT_DYNAMIC(VSViewState, CSObject)

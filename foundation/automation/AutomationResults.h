#pragma once
// How automation members hand their results to the host: an engine status
// or a broken rule of the model becomes error information of the thread
// and the matching HRESULT, and texts go out as new BSTRs. One set of these
// serves the library: AutomationErrors.h declares and defines them.
#include "foundation/automation/AutomationErrors.h"
#include "platform/base/HResult.h"

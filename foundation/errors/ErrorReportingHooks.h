#pragma once
// What error reporting needs from the layers above it, installed by them:
// the module keeps each thread's current error, the diagnostic log records
// new error records. Until one is installed there is no current error and
// nothing is logged. The installed functions must stay callable for the
// rest of the process.
#include "foundation/errors/CSErrorInfo.h"

// The calling thread's current error, attaching the thread first when it
// has no state yet; null when the thread has none.
using CurrentErrorSlot = CSErrorInfoRef* (*)();
void InstallCurrentErrorSlot(CurrentErrorSlot slot);

// Called for every new record of a code that is not routine reading, with
// the detail the record was made with.
using ErrorRecordObserver = void (*)(uint32_t code, const CString& text);
void InstallErrorRecordObserver(ErrorRecordObserver observer);

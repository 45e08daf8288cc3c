#pragma once
// The system's diagnostic log as the error code sees it: whether it is on,
// and a writer of one event with its named values. The log has no
// destinations yet, so it is off and every event is dropped.
#include "platform/mfc/CString.h"

#include <initializer_list>

struct DiagnosticValue {
    const char16_t* name;
    CString value;
};

// Whether events are written at all; callers skip building costly values
// while it is false.
bool IsDiagnosticLogEnabled();
// Writes `event` with each of `values`; does nothing while the log is off.
void WriteDiagnosticEvent(const char16_t* event, std::initializer_list<DiagnosticValue> values);

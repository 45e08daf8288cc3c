#pragma once
// The system's diagnostic log, "Diagnostics" with a sub-name, and the
// error code's view of it: whether it is on, and a writer of one event with
// its named values.
#include "foundation/logging/CSLog.h"

#include <initializer_list>

class DiagnosticLog : public CSLog {
    DECLARE_DYNAMIC(DiagnosticLog)
public:
    // Named "Diagnostics"; only elapsed times are written by default.
    explicit DiagnosticLog(const char16_t* subName);

    // "Thread,Event,Data,Value\n".
    CString getHeaderLine() const override;
    // "0x%lx,%s,%s,\"%s\"\n": thread id, event, data, value.
    CString getFileLineFormat() const override;
    // "Thread: 0x%lx\t Event: %-35s %-30s: %s\n", the same arguments.
    CString getDebugLineFormat() const override;

    // Reads the settings under HKLM "SOFTWARE\<registry key>\<profile
    // name>\Logging" of the application object; without one nothing changes.
    void readSettings();
};

// The process-wide log, sub-name "Lumrun".
DiagnosticLog& GetSystemDiagnosticLog();

struct DiagnosticValue {
    const char16_t* name;
    CString value;
};

// Whether the system log writes at all; callers skip building costly values
// while it is false.
bool IsDiagnosticLogEnabled();
// Writes `event` once with each of `values` to the system log, or once with
// empty data and value when it has none; does nothing while the log is off.
void WriteDiagnosticEvent(const char16_t* event, std::initializer_list<DiagnosticValue> values);

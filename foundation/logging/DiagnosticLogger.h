#pragma once
// The trace of one long operation, made on its stack: its start time, its
// values and, when it is destroyed, its elapsed time, each a line of the
// log under the operation's name. While the log is off every call is one
// test and nothing more.
#include "foundation/utilities/CSHiResTimer.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSLog;

class DiagnosticLogger : public CSObject {
    DECLARE_DYNAMIC(DiagnosticLogger)
public:
    // Traces into the system log; the timer starts now.
    DiagnosticLogger();
    // Traces into `log`, which must outlive the logger.
    explicit DiagnosticLogger(CSLog& log);
    // Writes "Elapsed Time" (milliseconds) when started and the log's
    // position asks for it.
    ~DiagnosticLogger() override;
    DiagnosticLogger(const DiagnosticLogger&) = delete;
    DiagnosticLogger& operator=(const DiagnosticLogger&) = delete;

    // Names the operation; when the log is on, writes "Start Time" (the
    // local time, "HH:mm:ss") if the position asks for it, and marks the
    // logger started. An error trace writes even when the log is limited to
    // errors.
    void start(const CString& operation, uint16_t errorTrace);
    // One line (operation, label, value), unless the log is off, or limited
    // to errors and this is no error trace.
    void writeEntry(const CString& label, const CString& value);
    void writeNumberEntry(const CString& label, int32_t value);
    void writeWordEntry(const CString& label, uint16_t value);
    // "TRUE" for exactly 1, else "FALSE".
    void writeBoolEntry(const CString& label, uint16_t value);
    // Writes ("STOP", value); no elapsed time follows.
    void stop(const CString& value);
    // One entry under `operation`, not as an error trace and not started.
    void writeOnce(const CString& operation, const CString& label, const CString& value);
    void writeBoolOnce(const CString& operation, const CString& label, uint16_t value);

private:
    CSLog* m_log;
    CSHiResTimer m_timer;
    CString m_operation;
    uint16_t m_started = 0;
    uint16_t m_errorTrace = 0;
};

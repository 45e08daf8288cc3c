/*
 * Turns calls on a logger into lines of a CSLog, with a timer member supplying the elapsed time.
 * Entries pass through writeEntry, which decides whether the log takes them and adds the calling
 * thread's id and the stored operation name. start and writeOnce set that name, so one of them
 * comes before the other entries. m_started links start to the destructor, which reports an
 * elapsed time only for a logger that was started and not stopped.
 */
#include "foundation/logging/DiagnosticLogger.h"

#include "foundation/logging/CSLog.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/calendar/EngineClock.h"
#include "platform/kernel/Threads.h"

#include <string>

IMPLEMENT_DYNAMIC(DiagnosticLogger, CSObject)

namespace {

CString decimal(int64_t value)
{
    return CString::FromUtf8(std::to_string(value));
}

// The time of day as "HH:mm:ss"; the picture has no locale-dependent part.
CString timeOfDay()
{
    EngineClockReading now = EngineClock::now();
    // Eight characters and a terminator, which the zero fill supplies. Pair i begins at i * 3, so
    // 9:05:07 puts '0' and '5' at 3 and 4 and a colon at 5, giving "09:05:07".
    char16_t text[9] = {};
    const uint16_t parts[] = {now.hours, now.minutes, now.seconds};
    for (int i = 0; i < 3; ++i) {
        uint16_t part = parts[i] % 100;
        text[i * 3] = static_cast<char16_t>(u'0' + part / 10);
        text[i * 3 + 1] = static_cast<char16_t>(u'0' + part % 10);
        if (i < 2)
            text[i * 3 + 2] = u':';
    }
    return CString(text);
}

} // namespace

DiagnosticLogger::DiagnosticLogger() : DiagnosticLogger(GetSystemDiagnosticLog()) {}

DiagnosticLogger::DiagnosticLogger(CSLog& log) : m_log(&log) {}

DiagnosticLogger::~DiagnosticLogger()
{
    if (m_log->getDestinations() != 0 && m_started && (m_log->getPosition() & CSLog::PositionElapsedTime)) {
        // A destructor is noexcept by default, so an exception leaving it would end the process.
        try {
            writeEntry(u"Elapsed Time", decimal(m_timer.elapsedMilliseconds()));
        } catch (...) {
            // A log write never fails the traced operation.
        }
    }
}

void DiagnosticLogger::start(const CString& operation, uint16_t errorTrace)
{
    m_operation = operation;
    m_errorTrace = errorTrace;
    // On a new logger m_started stays 0 here, so switching the log on later brings no elapsed time
    // for this operation.
    if (m_log->getDestinations() == 0)
        return;
    if (m_log->getPosition() & CSLog::PositionStartTime)
        writeEntry(u"Start Time", timeOfDay());
    m_started = 1;
}

void DiagnosticLogger::writeEntry(const CString& label, const CString& value)
{
    if (m_log->getDestinations() == 0 || (m_log->isErrorsOnly() && !m_errorTrace))
        return;
    m_log->writeLine(GetCurrentThreadId(), m_operation, label, value);
}

void DiagnosticLogger::writeNumberEntry(const CString& label, int32_t value)
{
    // Tested before the call so that a log that is off costs no number formatting.
    if (m_log->getDestinations() != 0)
        writeEntry(label, decimal(value));
}

void DiagnosticLogger::writeWordEntry(const CString& label, uint16_t value)
{
    if (m_log->getDestinations() != 0)
        writeEntry(label, decimal(value));
}

void DiagnosticLogger::writeBoolEntry(const CString& label, uint16_t value)
{
    writeEntry(label, value == 1 ? u"TRUE" : u"FALSE");
}

void DiagnosticLogger::stop(const CString& value)
{
    writeEntry(u"STOP", value);
    m_started = 0;
}

void DiagnosticLogger::writeOnce(const CString& operation, const CString& label, const CString& value)
{
    m_operation = operation;
    m_errorTrace = 0;
    m_started = 0;
    writeEntry(label, value);
}

void DiagnosticLogger::writeBoolOnce(const CString& operation, const CString& label, uint16_t value)
{
    writeOnce(operation, label, value == 1 ? u"TRUE" : u"FALSE");
}

#include "foundation/logging/DiagnosticLog.h"

#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/utilities/MachineSettings.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ErrorReportingHooks.h"

#include <new>
#include <string>

namespace {

void logNewErrorRecord(uint32_t code, const CString& text)
{
    if (!IsDiagnosticLogEnabled())
        return;
    try {
        WriteDiagnosticEvent(u"Creating new error object",
                             {{u"Code", CString::FromUtf8(std::to_string(code))},
                              {u"Error message", FormatErrorMessage(code, text)}});
    } catch (const std::bad_alloc&) {
        // The log is a by-product; the record matters more.
    }
}

} // namespace

IMPLEMENT_DYNAMIC(DiagnosticLog, CSLog)

DiagnosticLog::DiagnosticLog(const char16_t* subName) : CSLog(u"Diagnostics", subName, PositionElapsedTime) {}

CString DiagnosticLog::getHeaderLine() const
{
    return u"Thread,Event,Data,Value\n";
}

CString DiagnosticLog::getFileLineFormat() const
{
    return u"0x%lx,%s,%s,\"%s\"\n";
}

CString DiagnosticLog::getDebugLineFormat() const
{
    return u"Thread: 0x%lx\t Event: %-35s %-30s: %s\n";
}

void DiagnosticLog::readSettings()
{
    CString keyPath;
    if (GetMachineKeyPath(u"Logging", keyPath))
        CSLog::readSettings(keyPath);
}

DiagnosticLog& GetSystemDiagnosticLog()
{
    // Built on first use, so that no other static initialiser can reach it
    // before it exists.
    static DiagnosticLog systemLog(u"Lumrun");
    // The log can be on only once it exists, so new error records are
    // watched from then on.
    static const bool watchingErrors = (InstallErrorRecordObserver(&logNewErrorRecord), true);
    (void)watchingErrors;
    return systemLog;
}

bool IsDiagnosticLogEnabled()
{
    return GetSystemDiagnosticLog().getDestinations() != 0;
}

void WriteDiagnosticEvent(const char16_t* event, std::initializer_list<DiagnosticValue> values)
{
    if (!IsDiagnosticLogEnabled())
        return;
    DiagnosticLogger logger;
    // An event that carries no values is still worth its line.
    if (values.size() == 0) {
        logger.writeOnce(event, CString(), CString());
        return;
    }
    for (const DiagnosticValue& value : values)
        logger.writeOnce(event, value.name, value.value);
}

/*
 * Writes a query description or an open rowset to an XML file and logs the outcome. Both dumps
 * take their path from DiagnosticDumpPath, turn a failure into a reported error instead of
 * returning it, and end in LogDiagnosticDump. That last step reads the current error and clears
 * it, so it has to follow the reporting directly.
 */
#include "database/engine/QEDiagnosticDumps.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQESession.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLog.h"
#include "platform/com/ComPtr.h"
#include "platform/kernel/TempFolders.h"

#include <string>

namespace {

constexpr const char16_t* QueryInfoEvent = u"Query Engine query description dump";
constexpr const char16_t* RowsetEvent = u"Query Engine rowset dump";
// The kind a session writer takes a query description as.
constexpr LONG QueryDescriptionKind = 2;

} // namespace

bool DiagnosticDumpPath(const char* fileName, CString& path, CString& problem)
{
    std::string folder;
    TempFolderFailure failure;
    if (!EngineTempFolderPath(TempFileUse::Kept, folder, failure)) {
        problem = CString::FromUtf8(failure.folder + failure.problem);
        return false;
    }
    path = CString::FromUtf8(folder + "/" + fileName);
    return true;
}

void LogDiagnosticDump(const char16_t* event, const CString& path)
{
    if (!path.IsEmpty()) {
        WriteDiagnosticEvent(event, {{u"Written to", path}});
        return;
    }
    CString text;
    // Fetched before the clear below; the numeric code stands in when the error has no message
    // text.
    const uint32_t code = GetErrorMessage(GetCurrentError(), text);
    WriteDiagnosticEvent(event, {{u"Failed", text.IsEmpty() ? CString::FromUtf8(std::to_string(code)) : text}});
    // Without this the caller could take the dump's error for a failure of its own work.
    ClearCurrentError();
}

void DumpQueryInfoToXml(IQEEngine* engine, IQEQuery* query)
{
    CString path;
    CString problem;
    ComPtr<IQESessionWriter> writer;
    uint32_t status = Status::Ok;
    if (!engine || !query) {
        status = ReportError(Status::FailedToSaveDatabaseInformation);
    } else if (!DiagnosticDumpPath("qequeryinfo.xml", path, problem)) {
        status = ReportError(Status::FailedToSaveDatabaseInformation, 0, problem);
    } else {
        VARIANT described;
        VariantInit(&described);
        described.vt = VT_UNKNOWN;
        // The query is borrowed: no reference is added, so `described` must not be passed to
        // VariantClear, which would release it.
        described.punkVal = query;
        HRESULT result = engine->newSessionWriter(writer.out());
        if (SUCCEEDED(result))
            result = writer->setFile(path);
        if (SUCCEEDED(result))
            result = writer->writeObjects(described, QueryDescriptionKind, 0);
        // A failed close counts as a failed dump too, since each result is carried on to the check
        // below.
        if (SUCCEEDED(result))
            result = writer->close();
        if (FAILED(result))
            status = ReportError(Status::FailedToSaveDatabaseInformation, GetErrorInfoText(result));
    }
    // `path` is already filled when a later step fails, so the status decides, and an empty path
    // selects the failure branch of the log.
    LogDiagnosticDump(QueryInfoEvent, status == Status::Ok ? path : CString());
}

// `rowset` must not be null; it is used without a check.
void DumpRowsetToXml(IQERowset* rowset)
{
    CString path;
    CString problem;
    uint32_t status = Status::Ok;
    if (!DiagnosticDumpPath("qerowset.xml", path, problem)) {
        status = ReportError(Status::FailedToSaveDatabaseInformation, 0, problem);
    } else {
        HRESULT result = rowset->saveAsXml(path, -1, 0, 0);
        // The caller's rowset has to stand at its start again after the save, so a failed rewind
        // is logged as a failure even though the save succeeded.
        if (SUCCEEDED(result))
            result = rowset->rewind();
        if (FAILED(result))
            status = ReportError(Status::FailedToSaveDatabaseInformation, GetErrorInfoText(result));
    }
    LogDiagnosticDump(RowsetEvent, status == Status::Ok ? path : CString());
}

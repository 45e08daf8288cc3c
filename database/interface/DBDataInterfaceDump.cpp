// The diagnostic dump of the report's engine session: the same objects the
// "QESession" stream holds, written by the engine as XML into the user's
// private folder for kept files, with a line in the diagnostic log that
// says where. The engine leaves secret properties out of it.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEDebugSwitches.h"
#include "database/engine/QEDiagnosticDumps.h"
#include "database/engine/QEFailures.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQESession.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"

#include <string>
#include <vector>

namespace {

constexpr const char* DumpFileName = "qesession.xml";
constexpr const char16_t* DumpEvent = u"Query Engine session dump";

} // namespace

uint32_t DBDataInterface::getSessionObjects(VARIANT& objects) const
{
    VariantInit(&objects);
    std::vector<IUnknown*> held;
    for (int32_t index = 0; index < m_tables.getSize(); ++index)
        held.push_back(m_tables.getTable(index)->get());
    for (int32_t index = 0; index < m_links.getSize(); ++index)
        held.push_back(m_links.getLink(index)->get());
    for (int32_t index = 0; index < m_hiddenTables.getSize(); ++index)
        held.push_back(m_hiddenTables.getTable(index)->get());
    SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(held.size()));
    if (!array)
        return ReportError(Status::MemoryFull);
    for (LONG index = 0; index < static_cast<LONG>(held.size()); ++index) {
        if (FAILED(SafeArrayPutElement(array, &index, held[static_cast<size_t>(index)]))) {
            SafeArrayDestroy(array);
            return ReportError(Status::MemoryFull);
        }
    }
    objects.vt = VT_ARRAY | VT_UNKNOWN;
    objects.parray = array;
    return Status::Ok;
}

uint32_t DBDataInterface::dumpSessionToXml(CString& path) const
{
    path.Empty();
    ComPtr<IQESessionWriter> writer;
    if (!m_engine)
        return ReportError(Status::FailedToSaveDatabaseInformation);
    if (const uint32_t status = GetErrorInfoText(m_engine->newSessionWriter(writer.out())))
        return ReportError(Status::FailedToSaveDatabaseInformation, status);
    CString file;
    CString problem;
    if (!DiagnosticDumpPath(DumpFileName, file, problem))
        return ReportError(Status::FailedToSaveQESession, 0, problem);
    VARIANT objects;
    if (const uint32_t status = getSessionObjects(objects))
        return ReportError(Status::FailedToSaveQESession, status);
    HRESULT result = writer->setFile(file);
    if (SUCCEEDED(result))
        result = writer->writeObjects(objects, SessionObjectsKind, 1);
    if (SUCCEEDED(result))
        result = writer->close();
    VariantClear(&objects);
    if (FAILED(result))
        return ReportError(Status::FailedToSaveQESession, GetErrorInfoText(result));
    path = file;
    LogDiagnosticDump(DumpEvent, file);
    return Status::Ok;
}

void DBDataInterface::dumpSessionIfAsked() const
{
    if (!GetQueryEngineDebugSwitches().writeSessionToXml)
        return;
    // The report is saved by now: a dump that fails is told in the log, not
    // as a failure of the save.
    CString path;
    if (dumpSessionToXml(path) != Status::Ok)
        LogDiagnosticDump(DumpEvent, CString());
}

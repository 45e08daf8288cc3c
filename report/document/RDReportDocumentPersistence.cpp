// What the report's persistence and saving members ask of the document: a
// new empty report, the report of another file in place of this one, the
// writes to a named file (never over the old file before the new one is
// whole), and the private file a report that a container or a stream gave
// it keeps as its own.
#include "report/document/RDReportDocument.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/text/PathNames.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/StorageApi.h"
#include "report/convert4x/Load4xReport.h"

#include <new>

namespace {

// Transacted, deny none, read: the other report is only read.
constexpr DWORD openOtherReport = 0x10040;

} // namespace

HRESULT RDReportDocument::initNewReport()
{
    (void)ClearCurrentError();
    if (OnNewDocument())
        return S_OK;
    const uint32_t status = GetCurrentError().getCode();
    return status ? SetAutomationErrorFromStatus(getDispatchIID(), status) : E_FAIL;
}

uint32_t RDReportDocument::replaceFromFile(const CString& path)
{
    if (const uint32_t status = ensureRootStorage())
        return status;
    // The load lets the root storage go when it fails; the document gets
    // it back then.
    const ComPtr<IStorage> keptRoot(getRootStorage());
    replaceReportDefinition(nullptr);
    uint32_t status = Status::Ok;
    try {
        if (looksLike4xReport(path)) {
            status = load4xReportFile(*this, path, false);
        } else {
            ComPtr<IStorage> other;
            HRESULT result = StgOpenStorage(path, nullptr, openOtherReport, nullptr, 0, other.out());
            if (SUCCEEDED(result))
                result = other->CopyTo(0, nullptr, nullptr, keptRoot.get());
            other.reset();
            status = FAILED(result) ? ReportError(Status::NotSupported) : openDocument(nullptr, OpenReadWrite, FALSE);
        }
    } catch (CException& e) {
        status = ErrorCodeFromException(e);
        if (!status)
            status = ReportError(Status::DosError);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    if (status == Status::Ok) {
        setModified(TRUE, FALSE);
        return Status::Ok;
    }
    if (!getRootStorage()) {
        keptRoot.get()->AddRef();
        m_lpRootStg = keptRoot.get();
    }
    return status;
}

uint32_t RDReportDocument::saveToFile(const CString& path, uint32_t formatWord)
{
    // A subreport lives inside its main report's file.
    if (!isTopLevel() || (formatWord != DefaultSaveFormat && formatWord != CompoundSaveFormat))
        return ReportError(Status::NotSupported);
    return saveThroughDocumentBase(path);
}

uint32_t RDReportDocument::saveThroughDocumentBase(const CString& path)
{
    uint32_t status = Status::Ok;
    m_lastOpenOrSaveStatus = 0;
    (void)ClearCurrentError();
    try {
        const BOOL ownFile = !path.IsEmpty() && !m_strPathName.IsEmpty() && SamePath(path, m_strPathName);
        // The save's own failure (a file error, a full disk), which it
        // reported or left in the error chain, is the answer; "in use" only
        // when it gave none.
        if (!doSaveAs(path, ownFile, 0)) {
            status = m_lastOpenOrSaveStatus ? m_lastOpenOrSaveStatus : GetCurrentError().getCode();
            if (!status)
                status = ReportError(Status::SharingViolation);
        }
    } catch (CException& e) {
        status = ErrorCodeFromException(e);
        if (!status)
            status = ReportError(Status::DosError);
    }
    m_bRemember = TRUE;
    return status;
}

uint32_t RDReportDocument::saveToOwnFile()
{
    RDReportDocument* top = getTopLevelReportDocument();
    if (!top->isModifiedTree())
        return Status::Ok;
    return top->saveToFile(top->GetPathName(), DefaultSaveFormat);
}

uint32_t RDReportDocument::saveCopyToFile(const CString& path)
{
    if (!isTopLevel())
        return ReportError(Status::NotSupported);
    // The document's own file is remembered again once the copy is written.
    m_bRemember = FALSE;
    return saveThroughDocumentBase(path);
}

bool RDReportDocument::hasOwnReportFile() const
{
    const CString& path = m_strPathName;
    return !path.IsEmpty() && StgIsStorageFile(path) == S_OK;
}

uint32_t RDReportDocument::makeUpPathName()
{
    CSFile file;
    if (const uint32_t status = CSFile::createTempFile(file, nullptr, CFile::modeReadWrite, u"lum"))
        return status;
    const CString path = file.getPath();
    if (const uint32_t status = file.close()) {
        RemoveFileWithoutAllocating(path);
        return status;
    }
    adoptMadeUpPathName(path);
    return Status::Ok;
}

void RDReportDocument::adoptMadeUpPathName(const CString& path)
{
    // A file made up for an earlier load goes now: nothing refers to it.
    if (!m_temporaryFilePath.IsEmpty() && m_temporaryFilePath != path)
        RemoveFileWithoutAllocating(m_temporaryFilePath);
    SetPathName(path, FALSE);
    m_temporaryFilePath = path;
    m_temporaryFileFlag = 1;
}

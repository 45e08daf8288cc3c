// The application's opening and creating of reports: OpenReport and
// NewReport for hosts, openReport and openReportWithName for the designer.
#include "automation/application/CMApplication.h"

#include "automation/application/ApplicationErrors.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/LMOpenReportMethod.h"

namespace {

// The document's open modes: shared reading for hosts, update for the
// designer.
constexpr uint32_t openForSharedReading = 2;
constexpr uint32_t openForUpdate = 1;

CString applicationPathText(BSTR path)
{
    return path ? CString(path, static_cast<int>(SysStringLen(path))) : CString();
}

// Whether the file can be read at all, opened with every kind of sharing
// allowed and closed at once: 0, or the file exception's status.
uint32_t checkReadable(const CString& path)
{
    CFile file;
    CFileException failure;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &failure))
        return ErrorCodeFromException(failure);
    file.Close();
    return Status::Ok;
}

} // namespace

HRESULT CMApplication::XApplication::OpenReport(BSTR pFileName, VARIANT OpenMethod, IReport** ppReport)
{
    const AutomationLock lock;
    if (!ppReport)
        return E_POINTER;
    *ppReport = nullptr;
    if (!IsVariantIntegerLike(OpenMethod, true))
        return DISP_E_TYPEMISMATCH;
    // Only the low 16 bits of the method count.
    const WORD method = IsVariantIntegerLike(OpenMethod) ? VariantToWord(OpenMethod) : WORD{lmOpenReportByDefault};
    if (method != lmOpenReportByDefault && method != lmOpenReportByTempCopy)
        return E_INVALIDARG;
    const CString path = applicationPathText(pFileName);
    if (const uint32_t status = checkReadable(path))
        return SetApplicationErrorFromStatus(IID_IApplication, status);
    RDReportDocument* document = outer()->createAttachedDocument();
    if (!document)
        return E_OUTOFMEMORY;
    uint32_t status = document->openDocument(path, openForSharedReading, method == lmOpenReportByTempCopy);
    if (status == Status::Ok) {
        if ((*ppReport = reportOf(document)))
            return S_OK;
        status = ReportError(Status::NotSupported);
    } else {
        status = ApplyLoadFailureRule(status);
    }
    // The document leaves the list of open reports as it goes.
    document->ExternalRelease();
    return SetApplicationErrorFromStatus(IID_IApplication, status);
}

HRESULT CMApplication::XApplication::NewReport(IReport** ppReport)
{
    const AutomationLock lock;
    if (!ppReport)
        return E_POINTER;
    *ppReport = nullptr;
    RDReportDocument* document = outer()->createAttachedDocument();
    if (!document)
        return E_OUTOFMEMORY;
    // A report the host made never asks whether to save it.
    document->setSavePrompt(false);
    HRESULT result = document->initNewReport();
    if (SUCCEEDED(result) && !(*ppReport = reportOf(document)))
        result = E_NOINTERFACE;
    if (FAILED(result))
        document->ExternalRelease();
    return result;
}

HRESULT CMApplication::openReportWithName(BSTR path, BSTR storedName, IReport** report)
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDReportDocument* document = createAttachedDocument();
    if (!document)
        return E_OUTOFMEMORY;
    uint32_t status = document->openDocument(applicationPathText(path), openForUpdate, FALSE);
    if (status == Status::Ok) {
        if (storedName)
            document->setStoredName(applicationPathText(storedName));
        if ((*report = reportOf(document)))
            return S_OK;
        status = ReportError(Status::NotSupported);
    } else {
        // A failure that tells what went wrong keeps its text.
        CString text;
        (void)GetErrorMessage(MakeErrorInfo(status), text);
        if (text.IsEmpty())
            status = ApplyLoadFailureRule(status);
    }
    document->ExternalRelease();
    return SetApplicationErrorFromStatus(IID_IDApplication, status);
}

HRESULT CMApplication::XDesignerApplication::openReport(BSTR fileName, IReport** report)
{
    return outer()->openReportWithName(fileName, nullptr, report);
}

HRESULT CMApplication::XDesignerApplication::openReportWithName(BSTR fileName, BSTR storedName, IReport** report)
{
    return outer()->openReportWithName(fileName, storedName, report);
}

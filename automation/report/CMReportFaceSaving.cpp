// The IReport members that write the report to a file and open its
// subreports: Save, SaveAs and OpenSubreport.
#include "automation/report/CMReportFace.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CTempFile.h"
#include "foundation/files/TemporaryFiles.h"
#include "platform/mfc/core/CException.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/LMReportFileFormat.h"

#include <sys/stat.h>

namespace {

// "Error in File %1s:\nInvalid subreport name."
constexpr uint32_t invalidSubreportNameText = 30464;

CString savingText(BSTR text)
{
    return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
}

bool savingPathExists(const CString& path)
{
    struct stat information {};
    return ::lstat(path.ToUtf8().c_str(), &information) == 0;
}

// Whether the path can be written: opened for writing, made when missing,
// never cut, and closed again. 0, or the file exception's status; `made`
// tells that the open made the file.
uint32_t checkWritable(const CString& path, bool& made)
{
    made = false;
    const bool existed = savingPathExists(path);
    CTempFile file(0);
    CFileException failure;
    // Without share flags the open takes no share locks, so that the
    // report's own file, which the report holds open, passes too.
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate, &failure)) {
        const uint32_t status = ErrorCodeFromException(failure);
        return status ? status : ReportError(Status::DosError);
    }
    file.Close();
    made = !existed;
    return Status::Ok;
}

bool isReportFileFormat(LMReportFileFormat format)
{
    return format == lmDefaultFileFormat || format == lm70FileFormat || format == lm80FileFormat;
}

} // namespace

HRESULT CMReportFace::XReport::Save(BSTR pReportFileName)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    if (!pReportFileName)
        return E_POINTER;
    RDReportDocument& document = outer()->m_document;
    // Before the path is touched: a subreport lives in its main report's
    // file and is never written on its own.
    if (!document.isTopLevel())
        return SetAutomationErrorFromStatus(IID_IReport, ReportError(Status::NotSupported));
    const CString path = savingText(pReportFileName);
    bool made = false;
    if (const uint32_t status = checkWritable(path, made))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    if (const uint32_t status = document.saveToFile(path, RDReportDocument::DefaultSaveFormat)) {
        // Nothing is left where there was nothing.
        if (made)
            RemoveFileWithoutAllocating(path);
        return SetAutomationErrorFromStatus(IID_IReport, status);
    }
    return S_OK;
}

HRESULT CMReportFace::XReport::SaveAs(BSTR pFilePath, LMReportFileFormat fileFormat)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    if (!pFilePath)
        return E_POINTER;
    if (!isReportFileFormat(fileFormat))
        return E_INVALIDARG;
    const uint32_t status = outer()->m_document.saveToFile(savingText(pFilePath), RDReportDocument::DefaultSaveFormat);
    return status ? SetAutomationErrorFromStatus(IID_IReport, status) : S_OK;
}

HRESULT CMReportFace::XReport::OpenSubreport(BSTR pSubreportName, IReport** subreport)
{
    const AutomationLock lock;
    if (!outer()->definition() || !subreport)
        return E_POINTER;
    *subreport = nullptr;
    RDReportDocument& document = outer()->m_document;
    const CString name = savingText(pSubreportName);
    for (int32_t index = 0; index < document.getSubDocumentCount(); ++index) {
        RDReportDocument* child = document.getSubDocument(index);
        // Exact: a name in another letter case is another name.
        if (!child || child->getSubreportName() != name)
            continue;
        RDReportApplication* application = document.getApplication();
        if (!child->getApplication() && application) {
            // Listed among the application's reports, without a reference
            // of its own: the main report holds the application.
            application->addOpenReport(child);
            child->setApplication(application);
        }
        return child->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(subreport));
    }
    return SetAutomationErrorFromStringId(IID_IReport, invalidSubreportNameText);
}

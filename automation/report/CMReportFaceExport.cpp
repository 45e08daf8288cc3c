// The IReport members that export the report: Export and ExportOptions,
// both served by the document's printing supervisor.
#include "automation/report/CMReportFace.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/document/RDReportDocument.h"

HRESULT CMReportFace::XReport::Export(VARIANT promptUser)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = outer()->m_document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    return supervisor->exportReport(promptUser, IID_IReport);
}

HRESULT CMReportFace::XReport::get_ExportOptions(IExportOptions** options)
{
    const AutomationLock lock;
    if (!options)
        return E_POINTER;
    *options = nullptr;
    if (!outer()->definition())
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = outer()->m_document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    return supervisor->getExportOptions(options, IID_IReport);
}

/*
 * Serves the printing counters, progress and page count to automation hosts. Every property method
 * takes the automation lock first, refuses a null out pointer with E_POINTER and puts a neutral
 * value there before a later step can fail. Counters and progress are plain reads, while the page
 * count makes the supervisor do work and can take as long as formatting the report.
 */
#include "automation/pages/CMPrintingStatus.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/PrintingSupervisorOf.h"
#include "automation/shared/AutomationReportDocument.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

IMPLEMENT_DYNAMIC(CMPrintingStatus, CSDualWrapperObject)

CMPrintingStatus::CMPrintingStatus(CSDoc* document) : CSDualWrapperObject(document) {}

void* CMPrintingStatus::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the same part as IPrintingStatus, so late-bound and early-bound
    // callers reach the same methods.
    if (iid == IID_IPrintingStatus || iid == IID_IDispatch)
        return static_cast<IPrintingStatus*>(&m_xPrintingStatus);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMPrintingStatus::supervisorOf(CMPrintingSupervisor*& supervisor) const
{
    return PrintingSupervisorOf(m_document, false, supervisor);
}

// The member pointer picks the counter, which keeps the null check, the zeroing and the supervisor
// lookup in one place. The caller must already hold the automation lock, as the three getters do.
HRESULT CMPrintingStatus::readCount(LONG* count, uint32_t (CMPrintingSupervisor::*counter)()) const
{
    if (!count)
        return E_POINTER;
    *count = 0;
    CMPrintingSupervisor* supervisor = nullptr;
    if (HRESULT result = supervisorOf(supervisor); FAILED(result))
        return result;
    *count = static_cast<LONG>((supervisor->*counter)());
    return S_OK;
}

HRESULT CMPrintingStatus::XPrintingStatus::get_Parent(IReport** report)
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDReportDocument* document = DefinedReportDocument(outer()->m_document);
    if (!document)
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT CMPrintingStatus::XPrintingStatus::get_NumberOfRecordRead(LONG* count)
{
    const AutomationLock lock;
    return outer()->readCount(count, &CMPrintingSupervisor::getRecordsRead);
}

HRESULT CMPrintingStatus::XPrintingStatus::get_NumberOfRecordSelected(LONG* count)
{
    const AutomationLock lock;
    return outer()->readCount(count, &CMPrintingSupervisor::getRecordsSelected);
}

HRESULT CMPrintingStatus::XPrintingStatus::get_NumberOfRecordPrinted(LONG* count)
{
    const AutomationLock lock;
    return outer()->readCount(count, &CMPrintingSupervisor::getRecordsPrinted);
}

HRESULT CMPrintingStatus::XPrintingStatus::get_Progress(LMPrintingProgress* progress)
{
    const AutomationLock lock;
    if (!progress)
        return E_POINTER;
    *progress = lmPrintingNotStarted;
    CMPrintingSupervisor* supervisor = nullptr;
    if (HRESULT result = outer()->supervisorOf(supervisor); FAILED(result))
        return result;
    *progress = supervisor->getProgress();
    return S_OK;
}

HRESULT CMPrintingStatus::XPrintingStatus::get_NumberOfPages(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    // A document with a parent is turned away before a supervisor is looked for, so the progress
    // stays as it was. A null document passes this test and is left to the lookup below.
    RDReportDocument* document = AutomationReportDocument(outer()->m_document);
    if (document && document->getParentReportDocument())
        return E_NOTIMPL;
    CMPrintingSupervisor* supervisor = nullptr;
    if (HRESULT result = PrintingSupervisorOf(outer()->m_document, true, supervisor); FAILED(result))
        return result;
    // The host's value is written once the outcome is known, so a failure leaves 0 there and the
    // supervisor's result goes back unchanged.
    uint32_t pages = 0;
    const HRESULT result = supervisor->getNumberOfPages(IID_IPrintingStatus, &pages);
    *count = SUCCEEDED(result) ? static_cast<LONG>(pages) : 0;
    return result;
}

// The designer report interface's members that the document serves
// directly.
#include "automation/designer/CMDesignerReport.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/PEApp.h"
#include "report/document/RDReportDocument.h"

// The designer inserts grand totals and subtotals through insertSummary;
// these two accept the call and do nothing, without taking the lock.
HRESULT CMDesignerReport::XDesignerReport::insertGrandTotal(IDispatch*)
{
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::insertSubtotal(IDispatch*)
{
    return S_OK;
}

// One value for the whole process, read by every report's designer
// members: stored as it comes, without a report definition or edit guard.
HRESULT CMDesignerReport::XDesignerReport::setWorkingEnvironment(LMWorkingEnvironment workingEnv)
{
    const AutomationLock lock;
    PEApp* application = GetTheApp();
    if (!application)
        return E_UNEXPECTED;
    application->setWorkingEnvironment(static_cast<uint16_t>(static_cast<uint32_t>(workingEnv) & 0xFFFF));
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getSaveDataWithReport(VARIANT_BOOL* bl)
{
    const AutomationLock lock;
    if (!bl)
        return E_POINTER;
    *bl = outer()->getDocument().isSaveDataWithReport() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

#include "automation/reportobjects/RDReportObjectProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObject.h"

HRESULT RDReportObjectProxy::applyClientFont(int32_t, LogicalFont& font)
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached))
        return reached;
    if (const uint32_t status = object->changeTextFont(&font); status != 0)
        return SetAutomationErrorFromStatus(getDualIID(), status);
    if (!object->isTextObject())
        return S_OK;
    RDChangeObjectFormatData record(object, 0);
    document->fireChange(nullptr, RDEditHints::ObjectFormat, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

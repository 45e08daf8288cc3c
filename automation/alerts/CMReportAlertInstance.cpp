/*
 * Answers for one alert firing by asking the alert it came from. The object holds a counted
 * IReportAlert from construction to destruction, but the alert behind that interface can go
 * earlier, so both getters look it up again on each call before they answer.
 */
#include "automation/alerts/CMReportAlertInstance.h"

#include "automation/alerts/AlertsAutomation.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/alerts/RDReportAlert.h"
#include "typelib/Lumora/IReportAlert.h"

IMPLEMENT_DYNAMIC(CMReportAlertInstance, CSDualWrapperObject)

CMReportAlertInstance::CMReportAlertInstance(CSDoc* document, IReportAlert* alert)
    : CSDualWrapperObject(document), m_alert(alert)
{
    // Pairs with the Release in the destructor. Neither place tests for null, so the caller must
    // pass a live interface.
    m_alert->AddRef();
}

CMReportAlertInstance::~CMReportAlertInstance()
{
    m_alert->Release();
}

void* CMReportAlertInstance::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IReportAlertInstance || iid == IID_IDispatch)
        return static_cast<IReportAlertInstance*>(&m_xReportAlertInstance);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMReportAlertInstance::XReportAlertInstance::get_Parent(IReportAlert** alert)
{
    AutomationLock lock;
    if (!alert)
        return E_POINTER;
    *alert = nullptr;
    if (!AlertOfInterface(outer()->m_alert))
        return E_POINTER;
    // The host gets a reference of its own, separate from the one the destructor releases.
    outer()->m_alert->AddRef();
    *alert = outer()->m_alert;
    return S_OK;
}

HRESULT CMReportAlertInstance::XReportAlertInstance::get_AlertMessage(BSTR* message)
{
    AutomationLock lock;
    if (!message)
        return E_POINTER;
    *message = nullptr;
    const RDReportAlert* alert = AlertOfInterface(outer()->m_alert);
    if (!alert)
        return E_POINTER;
    return ReturnBstr(message, alert->getAlertMessage());
}

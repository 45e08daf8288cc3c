/*
 * Serves one alert to automation clients: the property methods of the dual part take the
 * automation lock and go through the outer proxy to the alert. Each put first runs
 * checkModelObject, then asks whether the document may change, and only then touches the alert.
 * Both formula puts share one routine, which edits an existing formula or creates a new one, then
 * refreshes the alert's evaluation level and the definition's alert order.
 */
#include "automation/alerts/CMReportAlert.h"

#include "automation/alerts/AlertsAutomation.h"
#include "automation/alerts/CMReportAlertInstances.h"
#include "commands/parameters/RDAlertEditing.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportAlertInstances.h"

#include <new>

IMPLEMENT_DYNAMIC(CMReportAlert, RDReportAlertProxy)

namespace {

// A null BSTR stands for the empty string in COM, so it is read as empty text.
CString textOfBstr(BSTR text)
{
    return text ? CString(text) : CString();
}

} // namespace

CMReportAlert::CMReportAlert(RDReportAlert* alert) : RDReportAlertProxy(alert) {}

// IDispatch is answered with the IReportAlert part, so late-bound and early-bound hosts reach the
// same object. IIDs not listed here fall to the base class.
void* CMReportAlert::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IReportAlert || iid == IID_IDispatch)
        return static_cast<IReportAlert*>(&m_xReportAlert);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportAlertProxy::GetInterfaceHook(iid);
}

HRESULT CMReportAlert::XReportAlert::get_Parent(IReport** report)
{
    AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    if (HRESULT result = outer()->checkModelObject(); FAILED(result))
        return result;
    return AlertReportInterface(outer()->getDocument(), report);
}

HRESULT CMReportAlert::XReportAlert::get_Name(BSTR* name)
{
    AutomationLock lock;
    return outer()->getName(name);
}

HRESULT CMReportAlert::XReportAlert::put_Name(BSTR name)
{
    AutomationLock lock;
    // This has to come first: getAlert() is used below without a null check, which relies on
    // checkModelObject having passed.
    if (HRESULT result = outer()->checkModelObject(); FAILED(result))
        return result;
    if (HRESULT refused = CheckAlertsMayChange(outer()->getDocument()); FAILED(refused))
        return refused;
    RDReportAlert* alert = outer()->getAlert();
    RDReportDefinition* definition = alert->getReportDefinition();
    if (!definition)
        return E_POINTER;
    const CString text = textOfBstr(name);
    // Its own name too: a put of the name it has is refused.
    if (CheckAlertName(*definition, text, nullptr))
        return SetAutomationErrorFromStringId(IID_IReportAlert, InvalidNameStatus);
    RenameReportAlert(*alert, text);
    return S_OK;
}

HRESULT CMReportAlert::XReportAlert::get_DefaultMessage(BSTR* message)
{
    AutomationLock lock;
    return outer()->getDefaultMessage(message);
}

HRESULT CMReportAlert::XReportAlert::put_DefaultMessage(BSTR message)
{
    AutomationLock lock;
    if (HRESULT result = outer()->checkModelObject(); FAILED(result))
        return result;
    if (HRESULT refused = CheckAlertsMayChange(outer()->getDocument()); FAILED(refused))
        return refused;
    outer()->getAlert()->setDefaultMessage(textOfBstr(message));
    return S_OK;
}

HRESULT CMReportAlert::XReportAlert::get_IsEnabled(VARIANT_BOOL* enabled)
{
    AutomationLock lock;
    return outer()->getIsEnabled(enabled);
}

HRESULT CMReportAlert::XReportAlert::put_IsEnabled(VARIANT_BOOL enabled)
{
    AutomationLock lock;
    if (HRESULT result = outer()->checkModelObject(); FAILED(result))
        return result;
    if (HRESULT refused = CheckAlertsMayChange(outer()->getDocument()); FAILED(refused))
        return refused;
    RDReportAlert* alert = outer()->getAlert();
    // Any nonzero VARIANT_BOOL counts as true: VARIANT_TRUE (-1) and 1 both become 1. The setter
    // runs only on a real change, so repeating the current state does not call it.
    if (alert->isEnabled() != (enabled != 0))
        alert->setEnabled(enabled != 0 ? 1 : 0);
    return S_OK;
}

HRESULT CMReportAlert::XReportAlert::get_ConditionFormula(BSTR* text)
{
    AutomationLock lock;
    return outer()->getConditionFormula(text);
}

HRESULT CMReportAlert::XReportAlert::put_ConditionFormula(BSTR text)
{
    AutomationLock lock;
    return outer()->putFormula(text, true);
}

HRESULT CMReportAlert::XReportAlert::get_MessageFormula(BSTR* text)
{
    AutomationLock lock;
    return outer()->getMessageFormula(text);
}

HRESULT CMReportAlert::XReportAlert::put_MessageFormula(BSTR text)
{
    AutomationLock lock;
    return outer()->putFormula(text, false);
}

// Both callers hold the automation lock. `condition` picks which of the alert's two formulas is
// meant. A failing status returns before the alert's formula pointers, evaluation level or order
// are updated.
HRESULT CMReportAlert::putFormula(BSTR text, bool condition)
{
    if (HRESULT result = checkModelObject(); FAILED(result))
        return result;
    if (HRESULT refused = CheckAlertsMayChange(getDocument()); FAILED(refused))
        return refused;
    RDReportAlert* alert = getAlert();
    RDReportDefinition* definition = alert->getReportDefinition();
    RDReportDocument* document = AlertReportDocument(getDocument());
    if (!definition || !document)
        return E_POINTER;
    const CString formulaText = textOfBstr(text);
    const uint32_t syntax = document->getFormulaSyntax();
    RDFieldDefinitionInterface* formula = condition ? alert->getConditionFormula() : alert->getMessageFormula();
    if (formula) {
        if (uint32_t status = ChangeAlertFormulaText(*formula, formulaText, syntax))
            return SetAutomationErrorFromStatus(IID_IReportAlert, status);
    } else {
        // First text for this formula: the alert receives the new formula only once its creation
        // succeeded. Creating a message formula also passes the condition formula, which is null
        // while the alert has none.
        RDFieldDefinitionInterface* made = nullptr;
        if (uint32_t status = CreateAlertFormula(*definition, alert->getName(), condition, formulaText, syntax, made,
                condition ? nullptr : alert->getConditionFormula()))
            return SetAutomationErrorFromStatus(IID_IReportAlert, status);
        condition ? alert->setConditionFormula(made) : alert->setMessageFormula(made);
        // Runs after either setter, so it sees the new formula whichever of the two was just set.
        LinkAlertMessageFormula(*alert);
    }
    // Both branches end here: an edited text needs the level and the order refreshed as much as a
    // new formula does.
    alert->updateEvaluationLevel();
    definition->sortAlerts();
    return S_OK;
}

HRESULT CMReportAlert::XReportAlert::get_AlertInstances(IReportAlertInstances** instances)
{
    AutomationLock lock;
    if (!instances)
        return E_POINTER;
    *instances = nullptr;
    if (HRESULT result = outer()->checkModelObject(); FAILED(result))
        return result;
    // The collection is handed this object's own interface part and takes a reference on it, so
    // the proxy is held for as long as the collection lives.
    auto* made = new (std::nothrow) CMReportAlertInstances(outer()->getDocument(), &outer()->m_xReportAlert);
    if (!made)
        return E_OUTOFMEMORY;
    // The reference taken here passes to the host, as the getter below adds none.
    made->addRefAndLock();
    *instances = made->getReportAlertInstances();
    return S_OK;
}

/*
 * Offers a report's alerts to automation clients as a collection that can be counted, indexed,
 * extended and cut down. The methods keep no copy of the list: each request goes from the held
 * document to its definition and works on the alerts found there. Lookup by number or name is
 * shared by Item and Delete. Add and Delete check that the document may change, then hand the work
 * to the alert editing functions, whose failing statuses come back as automation errors.
 */
#include "automation/alerts/CMReportAlerts.h"

#include "automation/alerts/AlertsAutomation.h"
#include "commands/parameters/RDAlertEditing.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportAlert.h"

#include <new>

IMPLEMENT_DYNAMIC(CMReportAlerts, CSCollection)

CMReportAlerts::CMReportAlerts(CSDoc* document) : CSCollection(document)
{
    // The maker has to be in place before an alert hands out its proxy, as Item, Add and
    // enumeration all go through queryProxyInterface.
    InstallReportAlertAutomation();
}

void* CMReportAlerts::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IReportAlerts || iid == IID_IDispatch)
        return static_cast<IReportAlerts*>(&m_xReportAlerts);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

CSCollection* CMReportAlerts::createClone()
{
    auto* clone = new (std::nothrow) CMReportAlerts(m_document);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMReportAlerts::getCount()
{
    RDReportDefinition* definition = nullptr;
    // This form can only answer 0 for a document without a definition; get_Count reports that case
    // as a failure.
    return SUCCEEDED(AlertReportDefinition(m_document, definition)) ? definition->getNReportAlerts(true) : 0;
}

IDispatch* CMReportAlerts::getItemDispatch(int32_t position)
{
    RDReportDefinition* definition = nullptr;
    if (FAILED(AlertReportDefinition(m_document, definition)))
        return nullptr;
    // Positions are 1-based here and 0-based in the definition: position 1 reads index 0. The
    // second argument is the same true as in getCount(), so position and count refer to the same
    // list.
    RDReportAlert* alert = definition->getReportAlert(position - 1, true);
    IDispatch* dispatch = nullptr;
    if (!alert || FAILED(alert->queryProxyInterface(IID_IReportAlert, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

// Takes no lock; both callers hold it. An unusable index gives a failure, but a name that no alert
// has gives S_OK with a null `alert`, so each caller must test the pointer as well as the result.
HRESULT CMReportAlerts::findAlert(const VARIANT& index, RDReportAlert*& alert)
{
    alert = nullptr;
    RDReportDefinition* definition = nullptr;
    if (HRESULT result = AlertReportDefinition(m_document, definition); FAILED(result))
        return result;
    if (IsVariantIntegerLike(index)) {
        const LONG position = VariantToLong(index);
        // With 2 alerts, 1 and 2 map to indexes 0 and 1, while 0 and 3 are refused.
        if (position < 1 || position > definition->getNReportAlerts(true))
            return DISP_E_BADINDEX;
        alert = definition->getReportAlert(position - 1, true);
        return alert ? S_OK : DISP_E_BADINDEX;
    }
    if (!IsVariantStringLike(index))
        return DISP_E_TYPEMISMATCH;
    const CString name = VariantToCString(index);
    if (name.IsEmpty())
        return DISP_E_BADINDEX;
    alert = definition->findAlert(name);
    return S_OK;
}

HRESULT CMReportAlerts::XReportAlerts::get__NewEnum(IUnknown** enumerator)
{
    AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMReportAlerts::XReportAlerts::get_Item(VARIANT index, IReportAlert** alert)
{
    AutomationLock lock;
    if (!alert)
        return E_POINTER;
    *alert = nullptr;
    RDReportAlert* found = nullptr;
    if (HRESULT result = outer()->findAlert(index, found); FAILED(result))
        return result;
    // Only an unknown name gets here, and it carries error information; an out-of-range number has
    // already returned its bare code.
    if (!found)
        return SetAutomationErrorFromStringId(IID_IReportAlert, InvalidNameStatus);
    return found->queryProxyInterface(IID_IReportAlert, reinterpret_cast<void**>(alert));
}

HRESULT CMReportAlerts::XReportAlerts::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    RDReportDefinition* definition = nullptr;
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    *count = definition->getNReportAlerts(true);
    return S_OK;
}

HRESULT CMReportAlerts::XReportAlerts::get_Parent(IReport** report)
{
    AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDReportDefinition* definition = nullptr;
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    return AlertReportInterface(outer()->m_document, report);
}

HRESULT CMReportAlerts::XReportAlerts::Add(BSTR name, BSTR defaultMessage, VARIANT_BOOL isEnabled,
    BSTR conditionFormula, BSTR messageFormula, IReportAlert** alert)
{
    AutomationLock lock;
    if (!alert)
        return E_POINTER;
    *alert = nullptr;
    RDReportDefinition* definition = nullptr;
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    if (HRESULT refused = CheckAlertsMayChange(outer()->m_document); FAILED(refused))
        return refused;
    // The document cannot be null here, as the definition above was reached through it. Both
    // formula texts are taken in this one syntax.
    const uint32_t syntax = AlertReportDocument(outer()->m_document)->getFormulaSyntax();
    RDAlertSettings settings;
    settings.name = name ? CString(name) : CString();
    settings.message = defaultMessage ? CString(defaultMessage) : CString();
    settings.enabled = isEnabled != 0 ? 1 : 0;
    settings.conditionText = conditionFormula ? CString(conditionFormula) : CString();
    settings.conditionSyntax = syntax;
    settings.messageText = messageFormula ? CString(messageFormula) : CString();
    settings.messageSyntax = syntax;
    RDReportAlert* added = nullptr;
    if (uint32_t status = AddReportAlert(*definition, settings, &added)) {
        // A refused name is reported just as put_Name on an alert reports it; other statuses are
        // raised for the collection's interface.
        if (status == InvalidNameStatus)
            return SetAutomationErrorFromStringId(IID_IReportAlert, InvalidNameStatus);
        return SetAutomationErrorFromStatus(IID_IReportAlerts, status);
    }
    // The alert is already in the report at this point. If the host cannot be given an interface
    // to it, it is removed again, and the query's error is returned whatever the removal gives.
    if (HRESULT result = added->queryProxyInterface(IID_IReportAlert, reinterpret_cast<void**>(alert));
        FAILED(result)) {
        (void)RemoveReportAlert(*added);
        return result;
    }
    return S_OK;
}

HRESULT CMReportAlerts::XReportAlerts::Delete(VARIANT index)
{
    AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    // The refusal comes before the lookup, so a host gets E_ACCESSDENIED even for an index that
    // does not exist.
    if (HRESULT refused = CheckAlertsMayChange(outer()->m_document); FAILED(refused))
        return refused;
    RDReportAlert* found = nullptr;
    if (HRESULT result = outer()->findAlert(index, found); FAILED(result))
        return result;
    // Here an unknown name ends like a bad number, with the plain code.
    if (!found)
        return DISP_E_BADINDEX;
    // From its own report, a subreport's for a subreport's alert; a failure
    // leaves every document as it was.
    if (uint32_t status = RemoveReportAlert(*found))
        return SetAutomationErrorFromStatus(IID_IReportAlerts, status);
    return S_OK;
}

/*
 * Gives the alert automation objects their common route to the model: a held CSDoc is narrowed to
 * a report document, from which the definition and the permission to change are read, and a held
 * interface is traced back to its alert. A wrong kind of object is answered with null or a failing
 * HRESULT.
 */
#include "automation/alerts/AlertsAutomation.h"

#include "automation/alerts/CMReportAlert.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportAlert.h"

#include <new>

namespace {

RDReportAlertProxy* makeAlertDualProxy(RDReportAlert* alert)
{
    return new (std::nothrow) CMReportAlert(alert);
}

} // namespace

void InstallReportAlertAutomation()
{
    // A function-local static runs its initialiser once, even when threads meet here, so later
    // calls leave the maker as it is.
    static const bool installed = [] {
        (void)RDReportAlertProxy::setMaker(&makeAlertDualProxy);
        return true;
    }();
    (void)installed;
}

RDReportAlert* AlertOfInterface(IReportAlert* alert)
{
    CSObjectWithProxy* model = GetModelObject(alert);
    // The runtime class is checked before the cast because the model object may be of another
    // class.
    return model && model->IsKindOf(RUNTIME_CLASS(RDReportAlert)) ? static_cast<RDReportAlert*>(model) : nullptr;
}

RDReportDocument* AlertReportDocument(CSDoc* document)
{
    return document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) ? static_cast<RDReportDocument*>(document)
                                                                            : nullptr;
}

HRESULT AlertReportDefinition(CSDoc* document, RDReportDefinition*& definition)
{
    RDReportDocument* report = AlertReportDocument(document);
    definition = report ? report->getReportDefinition() : nullptr;
    return definition ? S_OK : E_POINTER;
}

HRESULT CheckAlertsMayChange(CSDoc* document)
{
    RDReportDocument* report = AlertReportDocument(document);
    // A document that is no report counts as refused, so a caller that passes this check has a
    // report document.
    if (!report)
        return E_ACCESSDENIED;
    return report->allowsAutomationChanges() ? S_OK : E_ACCESSDENIED;
}

HRESULT AlertReportInterface(CSDoc* document, IReport** report)
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    if (!document)
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

/*
 * Answers an alert's properties to automation callers. The text getters pass a small reading
 * function to textProperty, so the checks of the out value and of the alert stand in one place;
 * getIsEnabled makes the same checks in the same order for its boolean. Proxies made through make
 * come from the installed maker, or from the fallback given there.
 */
#include "report/alerts/RDReportAlertProxy.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/alerts/RDReportAlert.h"

#include <new>

IMPLEMENT_DYNAMIC(RDReportAlertProxy, CSProxy)

namespace {

// Initialized at compile time, so a maker can be installed during another file's static
// initialization.
constinit ProxyMakerSlot<RDReportAlertProxy::Maker> alertProxyMaker;

CString formulaText(const RDFieldDefinitionInterface* formula)
{
    return formula ? formula->getFormulaText() : CString();
}

} // namespace

RDReportAlertProxy::RDReportAlertProxy(RDReportAlert* alert) : CSProxy(alert) {}

RDReportAlertProxy::Maker RDReportAlertProxy::setMaker(Maker maker)
{
    return alertProxyMaker.set(maker);
}

RDReportAlertProxy* RDReportAlertProxy::make(RDReportAlert* alert)
{
    // The nothrow form makes lack of memory a null result instead of an exception.
    return alertProxyMaker.make(alert, [alert] { return new (std::nothrow) RDReportAlertProxy(alert); });
}

RDReportAlert* RDReportAlertProxy::getAlert() const
{
    return static_cast<RDReportAlert*>(getModelObject());
}

HRESULT RDReportAlertProxy::textProperty(BSTR* value, CString (*read)(const RDReportAlert& alert))
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    // Must come before `read`, which dereferences the alert; an orphan has none.
    if (HRESULT result = checkModelObject(); FAILED(result))
        return result;
    *value = SysAllocString(read(*getAlert()));
    // The caller owns the string and frees it with SysFreeString. An empty text still gives a
    // non-null BSTR, so null here means the allocation failed.
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT RDReportAlertProxy::getName(BSTR* value)
{
    return textProperty(value, [](const RDReportAlert& alert) { return alert.getName(); });
}

HRESULT RDReportAlertProxy::getDefaultMessage(BSTR* value)
{
    return textProperty(value, [](const RDReportAlert& alert) { return alert.getDefaultMessage(); });
}

HRESULT RDReportAlertProxy::getIsEnabled(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    if (HRESULT result = checkModelObject(); FAILED(result))
        return result;
    *value = getAlert()->isEnabled() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDReportAlertProxy::getConditionFormula(BSTR* value)
{
    return textProperty(value, [](const RDReportAlert& alert) { return formulaText(alert.getConditionFormula()); });
}

HRESULT RDReportAlertProxy::getMessageFormula(BSTR* value)
{
    return textProperty(value, [](const RDReportAlert& alert) { return formulaText(alert.getMessageFormula()); });
}

HRESULT RDReportAlertProxy::getAlertMessage(BSTR* value)
{
    return textProperty(value, [](const RDReportAlert& alert) { return alert.getAlertMessage(); });
}

#pragma once
// The automation object of a report alert. It holds its alert and the
// alert's document by plain pointer; once the alert is gone every property
// answers E_POINTER. These are the alert's readable properties; the host
// interface (IReportAlert) with the changing properties is the automation
// model's, which installs the maker of its proxies.
#include "foundation/automation/CSProxy.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

class RDReportAlert;

class RDReportAlertProxy : public CSProxy {
    DECLARE_DYNAMIC(RDReportAlertProxy)
public:
    explicit RDReportAlertProxy(RDReportAlert* alert);

    // What makes an alert's proxy; none gives the plain one.
    using Maker = RDReportAlertProxy* (*)(RDReportAlert* alert);
    // Installs `maker` (none: the plain proxy) and returns the previous one.
    static Maker setMaker(Maker maker);
    // A proxy of `alert` by the installed maker; none when memory runs out.
    static RDReportAlertProxy* make(RDReportAlert* alert);

    // The alert; none for an orphan.
    RDReportAlert* getAlert() const;

    // Each clears the out value first; E_POINTER for an orphan or a missing
    // out value, E_OUTOFMEMORY when a text cannot be copied.
    HRESULT getName(BSTR* value);
    HRESULT getDefaultMessage(BSTR* value);
    // -1 when enabled, 0 otherwise.
    HRESULT getIsEnabled(VARIANT_BOOL* value);
    // The formula's text; empty without the formula.
    HRESULT getConditionFormula(BSTR* value);
    HRESULT getMessageFormula(BSTR* value);
    // The message of the alert's last triggering, the same for every
    // instance of it.
    HRESULT getAlertMessage(BSTR* value);

private:
    // Clears the out value, checks the proxy and copies out what `read`
    // gives of the alert.
    HRESULT textProperty(BSTR* value, CString (*read)(const RDReportAlert& alert));
};

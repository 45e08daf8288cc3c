#pragma once
// The automation object of a report alert. It holds its alert and the
// alert's document by plain pointer; once the alert is gone every property
// answers E_POINTER. These are the alert's readable properties; the host
// interface's dispatch part and the changing properties come with the
// automation model.
#include "foundation/automation/CSProxy.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

class RDReportAlert;

class RDReportAlertProxy : public CSProxy {
    DECLARE_DYNAMIC(RDReportAlertProxy)
public:
    explicit RDReportAlertProxy(RDReportAlert* alert);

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

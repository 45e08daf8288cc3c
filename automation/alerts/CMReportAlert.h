#pragma once
// The automation proxy of a report alert as hosts reach it: IReportAlert
// over the alert's proxy. A rename and new formula texts go the alert
// commands' road (commands/parameters/RDAlertEditing.h): a taken name is
// refused, and a formula text that does not compile leaves the old one
// with the compiler's message as error information. Nothing here clears
// the command history.
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "report/alerts/RDReportAlertProxy.h"
#include "typelib/Lumora/IReportAlert.h"

class CMReportAlert : public RDReportAlertProxy {
    DECLARE_DYNAMIC(CMReportAlert)
public:
    explicit CMReportAlert(RDReportAlert* alert);

    GUID getDualIID() const override { return IID_IReportAlert; }
    // The dual part, without a reference.
    IReportAlert* getReportAlert() { return &m_xReportAlert; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The put of a condition (or message) formula's text.
    HRESULT putFormula(BSTR text, bool condition);

    struct XReportAlert final : CSDualPart<CMReportAlert, IReportAlert> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_DefaultMessage(BSTR* message) override;
        HRESULT put_DefaultMessage(BSTR message) override;
        HRESULT get_IsEnabled(VARIANT_BOOL* enabled) override;
        HRESULT put_IsEnabled(VARIANT_BOOL enabled) override;
        HRESULT get_ConditionFormula(BSTR* text) override;
        HRESULT put_ConditionFormula(BSTR text) override;
        HRESULT get_MessageFormula(BSTR* text) override;
        HRESULT put_MessageFormula(BSTR text) override;
        HRESULT get_AlertInstances(IReportAlertInstances** instances) override;
    };

    XReportAlert m_xReportAlert{this};
    CSSupportErrorInfoPart<CMReportAlert> m_xSupportErrorInfo{this};
};

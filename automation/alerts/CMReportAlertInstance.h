#pragma once
// One firing of an alert (IReportAlertInstance). It does not know which
// firing it stands for: every instance of an alert gives the alert's
// message of its last firing. Made per request; keeps the alert's
// IReportAlert referenced.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IReportAlertInstance.h"

class CMReportAlertInstance : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMReportAlertInstance)
public:
    // Takes a reference on `alert`.
    CMReportAlertInstance(CSDoc* document, IReportAlert* alert);
    ~CMReportAlertInstance() override;

    GUID getDualIID() const override { return IID_IReportAlertInstance; }
    IReportAlertInstance* getReportAlertInstance() { return &m_xReportAlertInstance; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XReportAlertInstance final : CSDualPart<CMReportAlertInstance, IReportAlertInstance> {
        using CSDualPart::CSDualPart;
        // E_POINTER once the alert is gone.
        HRESULT get_Parent(IReportAlert** alert) override;
        HRESULT get_AlertMessage(BSTR* message) override;
    };

    IReportAlert* m_alert;
    XReportAlertInstance m_xReportAlertInstance{this};
    CSSupportErrorInfoPart<CMReportAlertInstance> m_xSupportErrorInfo{this};
};

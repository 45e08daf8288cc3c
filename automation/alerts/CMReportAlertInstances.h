#pragma once
// The firings of one alert in the report's current data (IReportAlertInstances):
// how often the data source the report reads for its current parameters,
// and its sub-data sources, recorded the alert firing. Made per request; it
// keeps the alert's IReportAlert referenced and owns nothing of the model.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IReportAlertInstances.h"

struct IReportAlert;

class CMReportAlertInstances : public CSCollection {
    DECLARE_DYNAMIC(CMReportAlertInstances)
public:
    // Takes a reference on `alert`.
    CMReportAlertInstances(CSDoc* document, IReportAlert* alert);
    ~CMReportAlertInstances() override;

    GUID getDualIID() const override { return IID_IReportAlertInstances; }
    IReportAlertInstances* getReportAlertInstances() { return &m_xReportAlertInstances; }

    CSCollection* createClone() override;
    // 0 when the alert is gone or the report has no data read.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XReportAlertInstances final : CSDualPart<CMReportAlertInstances, IReportAlertInstances> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IReportAlertInstance** instance) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IReportAlert** alert) override;
    };

    IReportAlert* m_alert;
    XReportAlertInstances m_xReportAlertInstances{this};
    CSSupportErrorInfoPart<CMReportAlertInstances> m_xSupportErrorInfo{this};
};

#pragma once
// The report document's two property parts for a report viewer:
// ILumoraReportProperties (the report's title) and the report-source
// property interface (ILumoraReportSourceProperties4: the supervisor's
// image options and fixed answers). Every method but PutProperty7 takes
// the automation mutex and is E_POINTER while the document holds no report
// definition; a null out-parameter is E_POINTER too.
#include "automation/report/ViewerInterfaces.h"
#include "platform/mfc/com/CCmdTarget.h"

class CMReportFace;

class CMViewerReportProperties {
public:
    // `face` owns the parts and outlives them.
    explicit CMViewerReportProperties(CMReportFace& face);
    CMViewerReportProperties(const CMViewerReportProperties&) = delete;
    CMViewerReportProperties& operator=(const CMViewerReportProperties&) = delete;

    ILumoraReportProperties* getReportProperties() { return &m_xLumoraReportProperties; }
    ILumoraReportSourceProperties4* getSourceProperties() { return &m_xLumoraReportSourceProperties; }

private:
    struct XLumoraReportProperties final : ILumoraReportProperties, CInterfacePart<CMViewerReportProperties> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetReportTitle(BSTR* title) override;
    };
    struct XLumoraReportSourceProperties final : ILumoraReportSourceProperties4,
                                                 CInterfacePart<CMViewerReportProperties> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetImageOptions(LONG* options) override;
        // Always VARIANT_FALSE.
        HRESULT GetProperty2(SHORT* value) override;
        HRESULT PutProperty3(LONG value) override;
        HRESULT PutProperty4(LONG value) override;
        HRESULT PutProperty5(LONG value) override;
        // Always VARIANT_TRUE.
        HRESULT GetProperty6(SHORT* value) override;
        // S_OK at once, without the lock.
        HRESULT PutProperty7(LONG value) override;
        // Always VARIANT_TRUE.
        HRESULT GetProperty8(SHORT* value) override;
    };

    bool hasDefinition() const;
    // The frame of a fixed answer: the lock, the definition, the out value.
    HRESULT answerFixed(SHORT* value, SHORT answer) const;
    // The frame of a put that is not served.
    HRESULT refusePut() const;

    CMReportFace& m_face;
    XLumoraReportProperties m_xLumoraReportProperties{this};
    XLumoraReportSourceProperties m_xLumoraReportSourceProperties{this};
};

#pragma once
// How far the report's last printing request got, as hosts read it
// (IPrintingStatus): records read, selected and printed, the progress and
// the number of pages. Made per request for a report document; it holds
// nothing but the document and reads every value from the document's
// printing supervisor when it is asked, so a kept object follows later
// requests. Counters read while a job runs are the job's live values.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IPrintingStatus.h"

class CMPrintingSupervisor;

class CMPrintingStatus : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMPrintingStatus)
public:
    explicit CMPrintingStatus(CSDoc* document);

    GUID getDualIID() const override { return IID_IPrintingStatus; }
    IPrintingStatus* getPrintingStatus() { return &m_xPrintingStatus; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The document's supervisor: E_POINTER without a report definition,
    // the document's failure when it cannot be made.
    HRESULT supervisorOf(CMPrintingSupervisor*& supervisor) const;
    // One counter of the supervisor into `count` (0 on a failure).
    HRESULT readCount(LONG* count, uint32_t (CMPrintingSupervisor::*counter)()) const;

    struct XPrintingStatus final : CSDualPart<CMPrintingStatus, IPrintingStatus> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_NumberOfRecordRead(LONG* count) override;
        HRESULT get_NumberOfRecordSelected(LONG* count) override;
        HRESULT get_NumberOfRecordPrinted(LONG* count) override;
        HRESULT get_Progress(LMPrintingProgress* progress) override;
        // Formats the whole main report for its printer: E_NOTIMPL for a
        // subreport, E_ACCESSDENIED while a job runs, the failure as error
        // information (progress 4) when formatting fails.
        HRESULT get_NumberOfPages(LONG* count) override;
    };

    XPrintingStatus m_xPrintingStatus{this};
    CSSupportErrorInfoPart<CMPrintingStatus> m_xSupportErrorInfo{this};
};

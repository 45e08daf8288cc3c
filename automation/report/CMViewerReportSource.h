#pragma once
// The report document's report-source parts for a report viewer:
// ILumoraReportSource, ILumoraReportSourceEx and ILumoraReportSourceEx2.
// Each request names its view (a locator made afresh from the view and
// subreport contexts), runs through the document's printing supervisor and
// hands its result, or its failure as SourceData kind 4, to the sink the
// request's cookie names, between SourceBegin (0) and SourceEnd (0, 0),
// before it returns. A cookie is the one Advise gave the sink on the
// document's report-source connection point; a cookie that names no
// connected sink lets the request run with nothing reported.
//
// Every method takes the automation mutex; with no report definition it is
// E_POINTER and the sink is not called, as it is not for a context that
// cannot be read. No edit guard: a viewer pages while the report prints.
// The requests and the refresh of the Ex and Ex2 forms show the wait
// cursor until they return.
#include "automation/report/ViewerInterfaces.h"
#include "platform/mfc/com/CCmdTarget.h"

#include <cstdint>

class CMPrintingSupervisor;
class CMReportFace;
class RDReportDocument;

class CMViewerReportSource {
public:
    // `face` owns the parts and outlives them.
    explicit CMViewerReportSource(CMReportFace& face);
    ~CMViewerReportSource();
    CMViewerReportSource(const CMViewerReportSource&) = delete;
    CMViewerReportSource& operator=(const CMViewerReportSource&) = delete;

    ILumoraReportSource* getReportSource() { return &m_xLumoraReportSource; }
    ILumoraReportSourceEx* getReportSourceEx() { return &m_xLumoraReportSourceEx; }
    ILumoraReportSourceEx2* getReportSourceEx2() { return &m_xLumoraReportSourceEx2; }

    // What a successful request hands SourceData: its kind and two values
    // (VT_EMPTY unless the request sets them); cleared with the request.
    struct SourceResult {
        int32_t kind = 0;
        VARIANT value;
        VARIANT extra;
        SourceResult();
        ~SourceResult();
        SourceResult(const SourceResult&) = delete;
        SourceResult& operator=(const SourceResult&) = delete;
    };

private:
    // The requests behind all three interfaces; `iid` is the caller's for
    // error info. `extended` marks the Ex and Ex2 forms.
    HRESULT getPage(REFIID iid, bool extended, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
        LONG pageNumber);
    HRESULT getTotaller(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
        LONG startFrom, int16_t levelsPastRoot);
    HRESULT getLastPageNumber(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula);
    HRESULT findGroup(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
        BSTR groupPath);
    HRESULT findText(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, LONG fromPage,
        LONG fromInstance, BSTR text, LONG mode);
    HRESULT drill(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, LONG pageNumber,
        LONG x, LONG y);
    HRESULT search(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, LONG pageNumber,
        LONG sectionInstance, BSTR searchFormula);
    // The first pass run again over fresh data; its end is reported as kind
    // 4, with 0 when it succeeded.
    HRESULT refresh(LONG cookie);
    // Asks the data source of the current view to stop; the sink is not
    // called.
    HRESULT cancel();
    // E_POINTER without a definition, else E_NOTIMPL: a viewer exports
    // through ILumoraReportExport.
    HRESULT refuseExport();
    // The formatted pages of this document (not its subreports') dropped.
    HRESULT update();

    // The common road of a request whose view is `locator`: SourceBegin,
    // the supervisor, `request` (which fills the result), SourceData or the
    // failure as kind 4, SourceEnd; S_OK. With `supervisorFirst` the
    // supervisor is asked for before SourceBegin, and its absence is
    // reported without SourceBegin.
    template <class Request>
    HRESULT serve(LONG cookie, bool supervisorFirst, Request&& request);
    // E_POINTER without a report definition, the failure of a view or
    // subreport context that names no view; else `request` served for the
    // view the contexts name, which it is handed with the supervisor.
    template <class Request>
    HRESULT serveView(LONG cookie, BSTR viewContext, BSTR subreportContext, bool supervisorFirst, Request&& request);
    // The connected sink that `cookie` names, with a reference, so that a
    // sink that unadvises during a callback lives until the request is
    // over; null when the cookie names none. A cookie is never taken for a
    // pointer.
    IUnknown* sinkOfCookie(LONG cookie) const;
    bool hasDefinition() const;
    RDReportDocument& document() const;

    // The Ex and Ex2 parts share every method; each answers with its own
    // interface's IID.
    template <class Interface, const IID& Iid>
    struct XSourceExPart : Interface, CInterfacePart<CMViewerReportSource> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetPage(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, LONG lPageNumber, VARIANT vtReserved) override;
        HRESULT GetTotaller(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, LONG lStartFrom, SHORT nLevelsPastRoot, VARIANT vtMaxNodeCount) override;
        HRESULT GetLastPageNumber(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, VARIANT vtReserved) override;
        HRESULT FindGroup(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, BSTR bstrGroupPath, VARIANT vtReserved) override;
        HRESULT FindText(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, LONG lFromPage, LONG lFromInstance, BSTR bstrText, LMSearchDirection nMode,
            VARIANT vtReserved) override;
        HRESULT DrillGraph(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, LONG lPageNumber, LONG xOffset, LONG yOffset, BSTR bstrReserved,
            VARIANT vtReserved, VARIANT vtReserved2) override;
        HRESULT DrillMap(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, LONG lPageNumber, LONG xOffset, LONG yOffset, BSTR bstrReserved,
            VARIANT vtReserved, VARIANT vtReserved2) override;
        HRESULT Search(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, LONG lPageN, LONG lSectionInstN, BSTR bstrSearchFormula, BSTR bstrReserved,
            VARIANT vtReserved) override;
        HRESULT Export(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
            VARIANT vtPromptingInfo, VARIANT exportFormat, VARIANT pageRange) override;
        HRESULT GetExportFormats(LONG lCookie) override;
        HRESULT Refresh(LONG lCookie, VARIANT vtPromptingInfo) override;
        HRESULT Cancel(LONG lCookie) override;
    };
    struct XLumoraReportSource final : ILumoraReportSource, CInterfacePart<CMViewerReportSource> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetPage(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG notRead) override;
        HRESULT GetTotaller(LONG cookie, BSTR viewContext, BSTR formula, LONG notRead, LONG startFrom,
            LONG levelsPastRoot, VARIANT maxNodeCount) override;
        HRESULT GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR formula, LONG notRead) override;
        HRESULT FindGroup(LONG cookie, BSTR viewContext, BSTR formula, BSTR groupPath, LONG notRead) override;
        HRESULT FindText(LONG cookie, BSTR viewContext, BSTR formula, LONG fromPage, LONG fromInstance, BSTR text,
            LONG mode, LONG notRead) override;
        HRESULT DrillGraph(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG x, LONG y,
            LONG notRead) override;
        HRESULT Refresh(LONG cookie) override;
        HRESULT Cancel(LONG cookie) override;
    };
    struct XLumoraReportSourceEx2 final : XSourceExPart<ILumoraReportSourceEx2, IID_ILumoraReportSourceEx2> {
        using XSourceExPart::XSourceExPart;
        HRESULT Update(LONG lCookie) override;
    };

    CMReportFace& m_face;
    XLumoraReportSource m_xLumoraReportSource{this};
    XSourceExPart<ILumoraReportSourceEx, IID_ILumoraReportSourceEx> m_xLumoraReportSourceEx{this};
    XLumoraReportSourceEx2 m_xLumoraReportSourceEx2{this};
};

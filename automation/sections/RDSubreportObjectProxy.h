#pragma once
// The automation object of a subreport object (ISubreportObject, and
// IReportObject as every report object): the members every report object
// shares, the name of the subreport it shows, which a host may change in
// design, the subreport as a report of its own, its growth and on-demand
// flag, its links as a new ISubreportLinks collection per request, its
// re-import and its condition formulas; and the designer's
// IDSubreportObject.
//
// It holds its subreport object by plain pointer; once the object is gone
// every member answers E_POINTER.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IDSubreportObject.h"
#include "typelib/Lumora/ISubreportObject.h"

class RDSubreportObject;

class RDSubreportObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDSubreportObjectProxy)
public:
    explicit RDSubreportObjectProxy(RDSubreportObject* object);

    // Makes every subreport object hand out an RDSubreportObjectProxy.
    // Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ISubreportObject; }
    // The dual part, without a reference.
    ISubreportObject* getSubreportObjectInterface() { return &m_xSubreportObject; }
    // The subreport object; none for an orphan.
    RDSubreportObject* getSubreportObject() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSubreportObject final : RDReportObjectPart<RDSubreportObjectProxy, ISubreportObject> {
        using RDReportObjectPart::RDReportObjectPart;
        // The members every report object shares (RDReportObjectProxy).
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT put_Width(LONG width) override;
        HRESULT get_Height(LONG* height) override;
        HRESULT put_Height(LONG height) override;
        HRESULT get_LeftLineStyle(LMLineStyle* style) override;
        HRESULT put_LeftLineStyle(LMLineStyle style) override;
        HRESULT get_RightLineStyle(LMLineStyle* style) override;
        HRESULT put_RightLineStyle(LMLineStyle style) override;
        HRESULT get_TopLineStyle(LMLineStyle* style) override;
        HRESULT put_TopLineStyle(LMLineStyle style) override;
        HRESULT get_BottomLineStyle(LMLineStyle* style) override;
        HRESULT put_BottomLineStyle(LMLineStyle style) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* shadow) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL shadow) override;
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_BorderColor(LONG* colour) override;
        HRESULT put_BorderColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* suppress) override;
        HRESULT put_Suppress(VARIANT_BOOL suppress) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* close) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL close) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* keep) override;
        HRESULT put_KeepTogether(VARIANT_BOOL keep) override;
        HRESULT get_CanGrow(VARIANT_BOOL* canGrow) override;
        HRESULT put_CanGrow(VARIANT_BOOL canGrow) override;
        HRESULT get_CssClass(BSTR* cssClass) override;
        HRESULT put_CssClass(BSTR cssClass) override;
        // The sub-document's subreport name; empty when it is gone.
        HRESULT get_SubreportName(BSTR* name) override;
        // A new collection over this object's links.
        HRESULT get_Links(ISubreportLinks** links) override;
        // Only while the object's section is in design; an empty name or
        // one another subreport of the report has (letter case counts) is
        // refused with 30464. The history is emptied (its failure
        // returned, the new name kept), the views hear hint 2002 and the
        // document is marked modified, also for the name it had.
        HRESULT put_SubreportName(BSTR name) override;
        // The subreport's IReport; a subreport opened for the first time
        // joins the main report's application's open reports.
        HRESULT OpenSubreport(IReport** report) override;
        HRESULT get_EnableOnDemand(VARIANT_BOOL* onDemand) override;
        // Without a source 31440. A source that is no readable regular file
        // leaves the subreport as it is (S_OK, not re-imported). Under a
        // designer host the user confirms first; anything but Yes answers
        // E_ABORT.
        HRESULT ReimportSubreport(VARIANT_BOOL* pReimported) override;
        // A number or an option name: the border's (40 to 47), the object
        // format's (60 to 65), the caption's colour (180), the caption's
        // (220) and the drill-down tab text's (221) formulas; E_INVALIDARG
        // for any other. The put neither asks the sinks nor tests the
        // section.
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
    };

    // The designer's subreport interface. Its IUnknown is the object's.
    struct XDesignerSubreportObject final : IDSubreportObject, CInterfacePart<RDSubreportObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The subreport link dialog, as IDReportObject's formatSubreport.
        HRESULT updateSubreportLinks(LONG hWnd) override;
        // A source file that is gone is asked for anew first (none given:
        // S_OK, nothing done); then, after the user's Yes (else E_ABORT),
        // the re-import, as ISubreportObject's.
        HRESULT ReimportSubreport(VARIANT_BOOL* pReimported) override;
        // VARIANT_TRUE exactly when the re-import information names a
        // source, whether or not the file is still there.
        HRESULT canReimportSubreport(VARIANT_BOOL* answer) override;
        // The subreport leaves the application's open reports; opened again,
        // it joins them again.
        HRESULT closeSubreport() override;
    };

    // The object for a read into `out`: E_POINTER for a null `out` or an
    // orphan.
    template <typename Out> HRESULT reach(Out* out, RDSubreportObject*& object) const;
    // The re-import of the subreport, once the caller has had it confirmed.
    HRESULT reimport(RDSubreportObject& object, VARIANT_BOOL* pReimported);

    XSubreportObject m_xSubreportObject{this};
    XDesignerSubreportObject m_xDesignerSubreportObject{this};
    CSSupportErrorInfoPart<RDSubreportObjectProxy> m_xSupportErrorInfo{this};
};

// The subreport object behind an ISubreportObject of ours; none for an
// orphan or another component's object.
RDSubreportObject* SubreportObjectOfInterface(ISubreportObject* subreport);

// The question a re-import of a subreport asks the user: it cannot be
// undone, and the open previews of subreports close.
CString SubreportReimportQuestion();

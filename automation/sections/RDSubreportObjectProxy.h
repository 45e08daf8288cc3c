#pragma once
// The automation object of a subreport object (ISubreportObject, and
// IReportObject as every report object): its name, kind and placement, the
// name of the subreport it shows, which a host may change in design, the
// subreport as a report of its own, its on-demand flag, and its links as a
// new ISubreportLinks collection per request.
//
// It holds its subreport object by plain pointer; once the object is gone
// every member answers E_POINTER.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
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
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        // The outer rectangle's edges (the border's overhang counts).
        HRESULT get_Left(LONG* left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT get_Height(LONG* height) override;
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
        // format's (60 to 65), the caption's (220) and the drill-down tab
        // text's (221) formulas; E_INVALIDARG for any other. The put neither
        // asks the sinks nor tests the section.
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
    };

    // The object for a read into `out`: E_POINTER for a null `out` or an
    // orphan.
    template <typename Out> HRESULT reach(Out* out, RDSubreportObject*& object) const;

    XSubreportObject m_xSubreportObject{this};
    CSSupportErrorInfoPart<RDSubreportObjectProxy> m_xSupportErrorInfo{this};
};

// The subreport object behind an ISubreportObject of ours; none for an
// orphan or another component's object.
RDSubreportObject* SubreportObjectOfInterface(ISubreportObject* subreport);

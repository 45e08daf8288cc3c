#pragma once
// The automation object of a line (ILineObject): a horizontal line within
// one section or a vertical one that may run down into a later section,
// described by its start corner and its end point in the end section.
// Which coordinate a put changes depends on the line's orientation, fixed
// when the line was made. Lines cannot move or change while their section
// is formatted (DrawingObjectMembers.h).
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/ILineObject.h"

class RDLineObject;

class RDLineObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDLineObjectProxy)
public:
    explicit RDLineObjectProxy(RDLineObject* object);

    // Makes every line hand out an RDLineObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ILineObject; }
    // The dual part, without a reference.
    ILineObject* getLineObjectInterface() { return &m_xLineObject; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XLineObject final : RDReportObjectPart<RDLineObjectProxy, ILineObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        // A horizontal line's left end moves (at least 60 twips short of its
        // end point, which stays); a vertical line moves sideways whole.
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        // The top edge moves, the bottom staying; a horizontal line's end
        // point follows; the section grows to the value.
        HRESULT put_Top(LONG top) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* suppress) override;
        HRESULT put_Suppress(VARIANT_BOOL suppress) override;
        HRESULT get_LineColor(LONG* colour) override;
        HRESULT put_LineColor(LONG colour) override;
        HRESULT get_Right(LONG* right) override;
        // At most the section's width; a horizontal line's right end (at
        // least 60 twips right of its start), a vertical line's place.
        HRESULT put_Right(LONG right) override;
        HRESULT get_Bottom(LONG* bottom) override;
        // A horizontal line moves up or down; a vertical one gets a new
        // lower end (60 twips below its start within one section), growing
        // its end section.
        HRESULT put_Bottom(LONG bottom) override;
        HRESULT get_LineThickness(LONG* thickness) override;
        HRESULT put_LineThickness(LONG thickness) override;
        HRESULT get_ExtendToBottomOfSection(VARIANT_BOOL* extend) override;
        HRESULT put_ExtendToBottomOfSection(VARIANT_BOOL extend) override;
        HRESULT get_LineStyle(LMLineStyle* style) override;
        // No line and double lines are refused; dashes and dots take the
        // thickness to 0 first.
        HRESULT put_LineStyle(LMLineStyle style) override;
        HRESULT get_EndSection(ISection** section) override;
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* cssClass) override;
        HRESULT put_CssClass(BSTR cssClass) override;
    };

    XLineObject m_xLineObject{this};
    CSSupportErrorInfoPart<RDLineObjectProxy> m_xSupportErrorInfo{this};
};

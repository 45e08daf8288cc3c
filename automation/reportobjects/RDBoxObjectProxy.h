#pragma once
// The automation object of a box (IBoxObject): a rectangle from its top-left
// corner in its section to its bottom-right corner, the end point, which may
// lie in a later section; one line style for all four sides, a fill colour,
// and rounded corners that rule out a drop shadow and keep the box closed
// at page breaks. Boxes cannot move or change while their section is
// formatted (DrawingObjectMembers.h).
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/IBoxObject.h"

class RDBoxObject;

class RDBoxObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDBoxObjectProxy)
public:
    explicit RDBoxObjectProxy(RDBoxObject* object);

    // Makes every box hand out an RDBoxObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IBoxObject; }
    // The dual part, without a reference.
    IBoxObject* getBoxObjectInterface() { return &m_xBoxObject; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XBoxObject final : RDReportObjectPart<RDBoxObjectProxy, IBoxObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        // The left edge moves, the right one staying; not past the end
        // point.
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        // The top edge moves, the bottom staying; not below the end point
        // within one section. The section grows to the value.
        HRESULT put_Top(LONG top) override;
        HRESULT get_Right(LONG* right) override;
        // At least 60 twips right of the left edge, at most the end
        // section's width.
        HRESULT put_Right(LONG right) override;
        HRESULT get_Bottom(LONG* bottom) override;
        // At least 60 twips below the top within one section; the end
        // section grows to the value.
        HRESULT put_Bottom(LONG bottom) override;
        HRESULT get_LineStyle(LMLineStyle* style) override;
        // All four sides; double lines refused, dashes and dots take the
        // thickness to 0 first.
        HRESULT put_LineStyle(LMLineStyle style) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* shadow) override;
        // Refused (31432) on a box with rounded corners.
        HRESULT put_HasDropShadow(VARIANT_BOOL shadow) override;
        HRESULT get_LineColor(LONG* colour) override;
        HRESULT put_LineColor(LONG colour) override;
        HRESULT get_FillColor(LONG* colour) override;
        HRESULT put_FillColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* suppress) override;
        HRESULT put_Suppress(VARIANT_BOOL suppress) override;
        // The box's own flag.
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* close) override;
        // The box's own flag and the object format's; clearing it on a box
        // with rounded corners is refused (31431).
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL close) override;
        HRESULT get_BottomRightSection(ISection** section) override;
        HRESULT get_LineThickness(LONG* thickness) override;
        HRESULT put_LineThickness(LONG thickness) override;
        HRESULT get_ExtendToBottomOfSection(VARIANT_BOOL* extend) override;
        HRESULT put_ExtendToBottomOfSection(VARIANT_BOOL extend) override;
        HRESULT get_CornerEllipseHeight(LONG* height) override;
        // Not negative; above 0 the drop shadow goes and the box closes at
        // page breaks.
        HRESULT put_CornerEllipseHeight(LONG height) override;
        HRESULT get_CornerEllipseWidth(LONG* width) override;
        HRESULT put_CornerEllipseWidth(LONG width) override;
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* cssClass) override;
        HRESULT put_CssClass(BSTR cssClass) override;
    };

    // A corner put: the width (`width` true) or the height.
    HRESULT putCorner(DISPID dispid, bool width, LONG value);

    XBoxObject m_xBoxObject{this};
    CSSupportErrorInfoPart<RDBoxObjectProxy> m_xSupportErrorInfo{this};
};

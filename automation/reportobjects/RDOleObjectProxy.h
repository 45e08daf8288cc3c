#pragma once
// The automation object of an OLE object (ILMOleObject, and IReportObject as
// every report object): the common report-object members, the picture's
// cropping and scaling, and, from a section's Format event, the picture or
// the document shown for that instance; the source of a linked object.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/ILMOleObject.h"

class RDOleObject;

class RDOleObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDOleObjectProxy)
public:
    explicit RDOleObjectProxy(RDOleObject* object);

    // Makes every OLE object hand out an RDOleObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ILMOleObject; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XOleObject final : RDReportObjectPart<RDOleObjectProxy, ILMOleObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        // lmOleObject (6).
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
        HRESULT get_HasDropShadow(VARIANT_BOOL* value) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL value) override;
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_BorderColor(LONG* colour) override;
        HRESULT put_BorderColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* value) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL value) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        HRESULT get_LeftCropping(LONG* value) override;
        HRESULT put_LeftCropping(LONG value) override;
        HRESULT get_RightCropping(LONG* value) override;
        HRESULT put_RightCropping(LONG value) override;
        HRESULT get_TopCropping(LONG* value) override;
        HRESULT put_TopCropping(LONG value) override;
        HRESULT get_BottomCropping(LONG* value) override;
        HRESULT put_BottomCropping(LONG value) override;
        HRESULT get_XScaling(double* value) override;
        HRESULT put_XScaling(double value) override;
        HRESULT get_YScaling(double* value) override;
        HRESULT put_YScaling(double value) override;
        // Only while the section is formatted (instance mode): the picture a
        // client set for this instance (E_NOTIMPL before one is set), and
        // the picture set, none refused (E_INVALIDARG).
        HRESULT get_FormattedPicture(IDispatch** picture) override;
        HRESULT putref_FormattedPicture(IDispatch* picture) override;
        // Only in instance mode: this instance shows the picture file at
        // pLocation as an embedded static picture; a path that names no
        // regular picture file the readers take fails with 30409.
        HRESULT SetOleLocation(BSTR pLocation) override;
        // The common condition formulas without horizontal alignment (63),
        // rotation (66) and CSS class (68).
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        // The display name of a linked item's source; empty for any other.
        HRESULT GetLinkSource(BSTR* source) override;
        HRESULT get_CssClass(BSTR* value) override;
        HRESULT put_CssClass(BSTR value) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;
    };

    // The OLE object and its section in instance mode: E_POINTER for an
    // orphan, E_ACCESSDENIED outside the section's Format event.
    HRESULT reachInstance(RDOleObject*& object);

    XOleObject m_xOleObject{this};
    CSSupportErrorInfoPart<RDOleObjectProxy> m_xSupportErrorInfo{this};
};

/*
 * Declares a proxy that keeps its COM surface in embedded part objects instead of inheriting the
 * interfaces itself. The dual part is built with a pointer to the proxy and forwards its calls
 * through it. install() has to run before a BLOB field object is asked for its proxy, because the
 * registered maker is what creates this class.
 */
#pragma once
// The automation object of a BLOB field object (IBlobFieldObject, and
// IReportObject as every report object): the common report-object members,
// the picture's cropping and scaling, and the database field it shows.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/IBlobFieldObject.h"

class RDBlobFieldObject;

class RDBlobFieldObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDBlobFieldObjectProxy)
public:
    explicit RDBlobFieldObjectProxy(RDBlobFieldObject* object);

    // Makes every BLOB field object hand out an RDBlobFieldObjectProxy.
    // Idempotent.
    static void install();

    // Has to name the interface that XBlobFieldObject implements, which is also the IID its shared
    // calls pass along; the three change together.
    GUID getDualIID() const override { return IID_IBlobFieldObject; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The overrides take their vtable slots from IBlobFieldObject, so their order here is free.
    // The bodies are split: get_Kind and get_Field stand with the proxy, the others in the part's
    // own source file.
    struct XBlobFieldObject final : RDReportObjectPart<RDBlobFieldObjectProxy, IBlobFieldObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        // lmBlobFieldObject (9).
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT put_Width(LONG width) override;
        HRESULT get_Height(LONG* height) override;
        HRESULT put_Height(LONG height) override;
        // Each side has its own style, unlike a box, which shows one style for all four.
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
        // No put stands beside it: the section can be read through this interface but not
        // assigned.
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
        // A factor, not a percentage: 0.5 is half size, while 50 means fifty times the size.
        HRESULT get_XScaling(double* value) override;
        HRESULT put_XScaling(double value) override;
        HRESULT get_YScaling(double* value) override;
        HRESULT put_YScaling(double value) override;
        // The automation object of the database field whose pictures the
        // object shows; read-only.
        HRESULT get_Field(IDatabaseFieldDefinition** field) override;
        // FormulaType arrives as an untyped VARIANT, so the compiler cannot catch a wrong
        // selector; it is left to the shared implementation.
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* value) override;
        HRESULT put_CssClass(BSTR value) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        // By COM convention the returned string belongs to the caller, who frees it with
        // SysFreeString.
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;
    };

    // Both parts are embedded by value and die with the proxy, so an interface pointer to a part
    // is good only while the proxy lives. They receive `this` before the proxy's constructor body
    // has run.
    XBlobFieldObject m_xBlobFieldObject{this};
    CSSupportErrorInfoPart<RDBlobFieldObjectProxy> m_xSupportErrorInfo{this};
};

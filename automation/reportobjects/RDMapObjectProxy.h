/*
 * Declares the proxy that stands between COM clients and a map. The proxy itself inherits the
 * shared report-object behaviour, while two small parts held by value carry the interfaces: one
 * implements IMapObject, the other ISupportErrorInfo. Both are built with a pointer to the proxy
 * and live exactly as long as it does.
 */
#pragma once
// The automation object of a map (IMapObject, and IReportObject as every
// report object): the common report-object members, size included, and
// condition formulas. The map's type, data, legend and title are not
// offered.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/IMapObject.h"

// The header needs no more than a pointer to the map, so its class is not included here. A source
// that converts that pointer to a base class must include the full definition.
class RDMapObject;

class RDMapObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDMapObjectProxy)
public:
    explicit RDMapObjectProxy(RDMapObject* object);

    // Makes every map hand out an RDMapObjectProxy. Idempotent.
    static void install();

    // Overrides a base virtual, so code that holds only the base class can still learn which
    // interface is this kind's own.
    GUID getDualIID() const override { return IID_IMapObject; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The override on the members makes the compiler reject a signature that drifts from the
    // interface. A member added to IMapObject has to be added here too, or the part becomes
    // abstract and m_xMapObject no longer compiles.
    struct XMapObject final : RDReportObjectPart<RDMapObjectProxy, IMapObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        // lmMapObject (10).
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
        // By COM rules the section comes back with a reference that the client releases.
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* value) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL value) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* value) override;
        HRESULT put_CssClass(BSTR value) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;
    };

    // The initialiser passes this after the base class is built but before the proxy's constructor
    // body runs.
    XMapObject m_xMapObject{this};
    CSSupportErrorInfoPart<RDMapObjectProxy> m_xSupportErrorInfo{this};
};

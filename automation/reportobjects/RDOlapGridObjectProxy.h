/*
 * Declares the OLAP grid's proxy and the two COM parts embedded in it. A client calls
 * IOlapGridObject on the first part, which finds its proxy through outer() and runs the shared
 * methods there; the second part serves ISupportErrorInfo. The parts are members, so they need no
 * allocation of their own and cannot outlive the proxy.
 */
#pragma once
// The automation object of an OLAP grid (IOlapGridObject, and IReportObject
// as every report object): the common report-object members and condition
// formulas. The cube and its layout are not offered; the grid's size
// follows its layout and cannot be set.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/IOlapGridObject.h"

class RDOlapGridObject;

class RDOlapGridObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDOlapGridObjectProxy)
public:
    explicit RDOlapGridObjectProxy(RDOlapGridObject* object);

    // Makes every OLAP grid hand out an RDOlapGridObjectProxy. Idempotent.
    static void install();

    // Must name the same interface that XOlapGridObject implements, since GetInterfaceHook hands
    // out that part for this IID.
    GUID getDualIID() const override { return IID_IOlapGridObject; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // Final, and bound to its proxy through the inherited constructors, which take the pointer
    // given in the member initialiser below.
    struct XOlapGridObject final : RDReportObjectPart<RDOlapGridObjectProxy, IOlapGridObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        // lmOlapGridObject (11).
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        // Width and height are declared as getters alone. A put_Width marked override compiles
        // only if the interface has such a member, so a setter has to start in the type library.
        HRESULT get_Width(LONG* width) override;
        HRESULT get_Height(LONG* height) override;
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
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
    };

    // Built before m_xSupportErrorInfo and destroyed after it, following the order of declaration.
    XOlapGridObject m_xOlapGridObject{this};
    CSSupportErrorInfoPart<RDOlapGridObjectProxy> m_xSupportErrorInfo{this};
};

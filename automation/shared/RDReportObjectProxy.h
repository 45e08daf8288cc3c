#pragma once
// The plain automation object of a report object (IReportObject, also
// IDispatch): its name, kind, position and size, read only. Every report
// object whose kind has no automation object of its own hands out this
// one; once the object is gone every member answers E_POINTER.
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IReportObject.h"

class RDReportObject;

class RDReportObjectProxy : public CSProxy {
    DECLARE_DYNAMIC(RDReportObjectProxy)
public:
    explicit RDReportObjectProxy(RDReportObject* object);

    // Makes every report object without an automation object of its own
    // kind hand out an RDReportObjectProxy. Idempotent.
    static void install();
    // The automation kind of `object`, by its kind queries; 0 for an object
    // of no known kind.
    static LMObjectKind kindOf(const RDReportObject& object);

    GUID getDualIID() const override { return IID_IReportObject; }
    // The object; none for an orphan.
    RDReportObject* getReportObject() const;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XReportObject final : CSDualPart<RDReportObjectProxy, IReportObject> {
        using CSDualPart::CSDualPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        // The outer rectangle's edges (the border's overhang counts).
        HRESULT get_Left(LONG* left) override;
        HRESULT get_Top(LONG* top) override;
        // Without the border.
        HRESULT get_Width(LONG* width) override;
        HRESULT get_Height(LONG* height) override;
    };

    XReportObject m_xReportObject{this};
    CSSupportErrorInfoPart<RDReportObjectProxy> m_xSupportErrorInfo{this};
};

// The automation interface `iid` of `object` with a reference, made now
// when the object has none yet (the plain one for kinds without their own).
HRESULT QueryReportObjectInterface(RDReportObject& object, REFIID iid, void** result);

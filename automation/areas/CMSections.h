#pragma once
// The sections of one area as an automation collection (ISections), in its
// least form: how many the area holds and the area they belong to. Made
// per request on the area's IArea, which it keeps referenced; it owns
// nothing of the model.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ISections.h"

struct IArea;

class CMSections : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMSections)
public:
    // Takes a reference on `area`.
    CMSections(CSDoc* document, IArea* area);
    ~CMSections() override;

    GUID getDualIID() const override { return IID_ISections; }
    // The dual part, without a reference.
    ISections* getSections() { return &m_xSections; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSections final : CSDualPart<CMSections, ISections> {
        using CSDualPart::CSDualPart;
        // E_POINTER once the area is gone.
        HRESULT get_Count(LONG* count) override;
        // The area's IDispatch.
        HRESULT get_Parent(IDispatch** parent) override;
    };

    IArea* m_area;
    XSections m_xSections{this};
    CSSupportErrorInfoPart<CMSections> m_xSupportErrorInfo{this};
};

#pragma once
// One link of a subreport object as an automation object (ISubreportLink):
// the main-report field that feeds the link's parameter and the subreport
// field compared with it. Made per request for a 1-based position in the
// object's list of links; it names the position, not the item, so after a
// deletion it answers for the link that now stands there. It keeps the
// subreport object's ISubreportObject referenced and owns nothing of the
// model; once the subreport object is gone every member answers E_POINTER.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ISubreportLink.h"

#include <cstdint>

class RDReportDocument;
struct ISubreportObject;

class CMSubreportLink : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMSubreportLink)
public:
    // Takes a reference on `parent`.
    CMSubreportLink(RDReportDocument* document, ISubreportObject* parent, int16_t index);
    ~CMSubreportLink() override;
    CMSubreportLink(const CMSubreportLink&) = delete;
    CMSubreportLink& operator=(const CMSubreportLink&) = delete;

    GUID getDualIID() const override { return IID_ISubreportLink; }
    // The dual part, without a reference.
    ISubreportLink* getSubreportLink() { return &m_xSubreportLink; }
    int16_t getIndex() const { return m_index; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSubreportLink final : CSDualPart<CMSubreportLink, ISubreportLink> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(ISubreportObject** subreport) override;
        // DISP_E_BADINDEX when no link stands at the position any more;
        // E_INVALIDARG for a link without that field (a link straight to a
        // parameter has no subreport field).
        HRESULT get_MainReportField(IFieldDefinition** field) override;
        HRESULT get_SubreportField(IFieldDefinition** field) override;
    };

    HRESULT handOutField(bool mainField, IFieldDefinition** field) const;

    ISubreportObject* m_parent;
    int16_t m_index;
    XSubreportLink m_xSubreportLink{this};
    CSSupportErrorInfoPart<CMSubreportLink> m_xSupportErrorInfo{this};
};

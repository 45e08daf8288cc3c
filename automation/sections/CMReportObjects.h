#pragma once
// The report objects of one section as an automation collection
// (IReportObjects), in the section's drawing order from 1, by position or
// by name (without regard to case). Made per request on the section's
// ISection, which it keeps referenced; it finds the section anew at every
// call and owns nothing of the model. It lists every object of the
// section: each has an automation object, of its kind or the plain one.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IReportObjects.h"

#include <vector>

class RDReportObject;
class RDSection;
struct ISection;

class CMReportObjects : public CSCollection {
    DECLARE_DYNAMIC(CMReportObjects)
public:
    // Takes a reference on `owner`.
    CMReportObjects(CSDoc* document, ISection* owner);
    ~CMReportObjects() override;

    GUID getDualIID() const override { return IID_IReportObjects; }
    // The dual part, without a reference.
    IReportObjects* getReportObjects() { return &m_xReportObjects; }

    CSCollection* createClone() override;
    // -1 once the section is gone.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The section behind the owner; none for an orphan.
    RDSection* getSection() const;
    // The section's objects in drawing order.
    static std::vector<RDReportObject*> listedObjects(const RDSection& section);
    // The object at `index` (a position from 1 or a name) as IDispatch.
    HRESULT item(const VARIANT& index, IDispatch** object) const;

    struct XReportObjects final : CSDualPart<CMReportObjects, IReportObjects> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        // DISP_E_BADINDEX for a position outside 1 to Count, a name no
        // object has, or an index neither integer nor text.
        HRESULT get_Item(VARIANT index, IDispatch** object) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(ISection** section) override;
    };

    ISection* m_owner;
    XReportObjects m_xReportObjects{this};
    CSSupportErrorInfoPart<CMReportObjects> m_xSupportErrorInfo{this};
};

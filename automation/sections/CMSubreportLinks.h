#pragma once
// The links of a subreport object as an automation collection
// (ISubreportLinks): counted, enumerated and handed out as link objects by
// position; added from a main-report field and a subreport field (making
// the subreport's parameter and selection clause when the subreport field
// is not a parameter itself) and deleted by position. Made per request on
// the subreport object's ISubreportObject, which it keeps referenced; it
// owns nothing of the model and finds the subreport object at every call.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ISubreportLinks.h"

#include <cstdint>

class RDFieldDefinition;
class RDReportDocument;
class RDSubreportObject;
struct ISubreportObject;

class CMSubreportLinks : public CSCollection {
    DECLARE_DYNAMIC(CMSubreportLinks)
public:
    // Takes a reference on `parent`.
    CMSubreportLinks(RDReportDocument* document, ISubreportObject* parent);
    ~CMSubreportLinks() override;
    CMSubreportLinks(const CMSubreportLinks&) = delete;
    CMSubreportLinks& operator=(const CMSubreportLinks&) = delete;

    GUID getDualIID() const override { return IID_ISubreportLinks; }
    // The dual part, without a reference.
    ISubreportLinks* getSubreportLinks() { return &m_xSubreportLinks; }

    CSCollection* createClone() override;
    // 0 for a subreport object that is gone.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;
    // A new link object for `index` (from 1) with a reference into `link`:
    // E_POINTER for a gone subreport object, DISP_E_BADINDEX outside 1 to
    // the count, E_OUTOFMEMORY.
    HRESULT createLink(LONG index, ISubreportLink** link);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XSubreportLinks final : CSDualPart<CMSubreportLinks, ISubreportLinks> {
        using CSDualPart::CSDualPart;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Item(LONG index, ISubreportLink** link) override;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Parent(ISubreportObject** subreport) override;
        // Each argument an IFieldDefinition or a text that is one field
        // reference, of the main report and of the subreport (else
        // E_INVALIDARG). A main-report field already linked, or a
        // subreport parameter already fed, changes nothing and answers
        // S_FALSE with that existing link. Otherwise S_OK with the new
        // link, also when it goes straight to a parameter. E_ACCESSDENIED
        // outside design; E_OUTOFMEMORY when no parameter name is free or
        // the parameter or clause cannot be made.
        HRESULT Add(VARIANT MainReportField, VARIANT SubreportField, ISubreportLink** link) override;
        // The link at `index` (from 1), with the parameter and clause made
        // for it; the document is marked modified.
        HRESULT Delete(LONG index) override;
    };

    // The subreport object with the section in design: E_POINTER when it is
    // gone, E_ACCESSDENIED outside design.
    HRESULT reachForChange(RDSubreportObject*& object) const;
    HRESULT addLink(RDSubreportObject& object, const VARIANT& mainArgument, const VARIANT& subreportArgument,
        ISubreportLink** link);
    // The link object of the first item that `matches` accepts (by
    // position); S_OK with none when none does.
    template <typename Match> HRESULT handOutMatchingLink(const RDSubreportObject& object, Match matches,
        ISubreportLink** link);
    RDReportDocument* getReportDocument() const;

    ISubreportObject* m_parent;
    XSubreportLinks m_xSubreportLinks{this};
    CSSupportErrorInfoPart<CMSubreportLinks> m_xSupportErrorInfo{this};
};

#pragma once
// The pages of a page generator's view as hosts see them (IPages), by
// page number from 1. The collection holds its generator only: Item asks
// the printing supervisor for the page each time (formatting only as far
// as that page, and nothing when it is known), Count formats the view to
// its end.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IPages.h"

#include <cstdint>

class CMPage;
class CMPageGenerator;

class CMPages : public CSCollection {
    DECLARE_DYNAMIC(CMPages)
public:
    // `generator` gets a counted reference for the collection's life.
    CMPages(CSDoc* document, CMPageGenerator* generator);
    ~CMPages() override;
    CMPages(const CMPages&) = delete;
    CMPages& operator=(const CMPages&) = delete;

    GUID getDualIID() const override { return IID_IPages; }
    IPages* getPages() { return &m_xPages; }

    CSCollection* createClone() override;
    // getPageCount; a failure counts as no pages.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

    // The page numbered `index` with the caller's reference: DISP_E_BADINDEX
    // below 0 (nothing formatted) or past the last page, E_INVALIDARG above
    // 65535; E_POINTER without a report definition, E_ACCESSDENIED while a
    // job runs.
    HRESULT getPageItem(LONG index, CMPage*& page);
    // The number of the view's last page.
    HRESULT getPageCount(LONG* count);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XPages final : CSDualPart<CMPages, IPages> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IPage** page) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IPageGenerator** generator) override;
    };

    CMPageGenerator* m_generator;

    XPages m_xPages{this};
    CSSupportErrorInfoPart<CMPages> m_xSupportErrorInfo{this};
};

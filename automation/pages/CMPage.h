#pragma once
// One page of a page generator's view as hosts see it (IPage), by number.
// The page holds its generator and its number, never a formatted page:
// each question is asked anew of the printing supervisor with the
// generator's locator, so the page describes whatever page has its number
// now.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IPage.h"

#include <cstdint>

class CMPageGenerator;
class CMPageLocator;
class CMPrintingSupervisor;

class CMPage : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMPage)
public:
    // `generator` gets a counted reference for the page's life.
    CMPage(CSDoc* document, CMPageGenerator* generator, uint32_t pageNumber);
    ~CMPage() override;
    CMPage(const CMPage&) = delete;
    CMPage& operator=(const CMPage&) = delete;

    GUID getDualIID() const override { return IID_IPage; }
    IPage* getPage() { return &m_xPage; }
    uint32_t getPageNumber() const { return m_pageNumber; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // What a request on the page starts from: E_POINTER without a report
    // definition, E_ACCESSDENIED while a job runs; else the document's
    // supervisor, and the generator's view in `locator`.
    HRESULT viewOf(CMPrintingSupervisor*& supervisor, CMPageLocator& locator) const;

    struct XPage final : CSDualPart<CMPage, IPage> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IPageGenerator** generator) override;
        HRESULT get_PageNumber(LONG* pageNumber) override;
        // Formats the view to its end.
        HRESULT get_IsLastPage(VARIANT_BOOL* last) override;
        // Always a byte array; the supervisor's value format options become
        // 4 for this and every later rendering.
        HRESULT RenderEPF(LMRenderResultType resultType, VARIANT* pEPFArray) override;
        // Page style 0 to 4 and toolbar style 1 to 3, else E_INVALIDARG; a
        // result type other than a byte array is E_NOTIMPL once the HTML is
        // made. No temporary file stays behind.
        HRESULT RenderHTML(LONG includeDrillDownLinks, LMHTMLPageStyle pageStyle, LMHTMLToolbarStyle toolbarStyle,
            BSTR baseURL, LMRenderResultType resultType, VARIANT* pHTMLArray) override;
        HRESULT get_IsMissingTotalPageCount(VARIANT_BOOL* missing) override;
    };

    CMPageGenerator* m_generator;
    uint32_t m_pageNumber;

    XPage m_xPage{this};
    CSSupportErrorInfoPart<CMPage> m_xSupportErrorInfo{this};
};

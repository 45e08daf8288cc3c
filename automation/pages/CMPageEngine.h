#pragma once
// The automation object behind IPageEngine: a host's way to a report's
// pages without a viewer of its own. Made per request of IReport's
// PageEngine for a report document; it holds no report state: the three
// encapsulation options live in the document's printing supervisor, so
// every engine of one document sees the same values, and the engine only
// checks them. It turns group trees and encapsulated pages into HTML with
// translators of its own (nothing is loaded for it), for itself, its page
// generators and their pages.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IPageEngine.h"

#include <cstdint>
#include <vector>

class CMPageLocator;
class CMPrintingSupervisor;

class CMPageEngine : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMPageEngine)
public:
    // The image options a put accepts (lmDIBImageType, lmJPEGImageType),
    // the largest place-holder and value format options.
    static constexpr uint32_t FirstImageType = 1;
    static constexpr uint32_t LastImageType = 2;
    static constexpr uint32_t LargestPlaceHolderOptions = 3;
    static constexpr uint32_t LargestValueFormatOptions = 4;
    // LMHTMLPageStyle runs from 0 to 4, the LMHTMLToolbarStyle flags from 1
    // to 3.
    static constexpr int32_t LargestPageStyle = 4;
    static constexpr int32_t FirstToolbarStyle = 1;
    static constexpr int32_t LastToolbarStyle = 3;

    explicit CMPageEngine(CSDoc* document);

    GUID getDualIID() const override { return IID_IPageEngine; }
    IPageEngine* getPageEngine() { return &m_xPageEngine; }

    // The group tree of an ETF file as HTML in a new "htm" temporary file,
    // whose path `htmlFile` takes (the caller deletes it): links to open
    // each group below `rootGroupPath` when `includeDrillDownLinks` is set,
    // `openGroupPath` marked open, every link under `baseURL`. A damaged
    // file is refused with the reader's status as error info; no HTML file
    // is left on a failure.
    HRESULT translateTotallerToHtml(const CString& etfFile, CString& htmlFile,
        const std::vector<uint32_t>& rootGroupPath, const std::vector<uint32_t>& openGroupPath,
        uint16_t includeDrillDownLinks, const CString& baseURL);
    // An encapsulated page file as an HTML page in the same way: the page's
    // texts placed as on the page, with the toolbar `pageStyle` and
    // `toolbarStyle` ask for (E_INVALIDARG outside 0 to 4 and 1 to 3) and,
    // with `includeDrillDownLinks`, a link to the view of `groupPath`.
    HRESULT translatePageToHtml(const CString& epfFile, CString& htmlFile, const std::vector<uint32_t>& groupPath,
        int32_t pageStyle, int32_t toolbarStyle, uint16_t includeDrillDownLinks, const CString& baseURL);

    // The bodies of RenderTotallerETF and RenderTotallerHTML for a view
    // (null locator: the main report); a page generator calls them with
    // its locator and its IID. Both refuse work while the report prints.
    HRESULT renderTotallerETFForView(const CMPageLocator* locator, const VARIANT& rootGroupPath,
        int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount, VARIANT* result,
        REFIID iid);
    HRESULT renderTotallerHTMLForView(const CMPageLocator* locator, const VARIANT& rootGroupPath,
        int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount,
        const VARIANT& openGroupPath, LONG includeDrillDownLinks, const CString& baseURL, uint32_t resultType,
        VARIANT* result, REFIID iid);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The document's supervisor: E_POINTER without a report definition,
    // the document's failure when it cannot be made.
    HRESULT supervisorOf(CMPrintingSupervisor*& supervisor) const;
    // E_POINTER without a definition, E_ACCESSDENIED while the report
    // prints, else the supervisor.
    HRESULT editableSupervisorOf(CMPrintingSupervisor*& supervisor) const;
    // The supervisor's option word that `getter` reads, as the enumeration
    // `Option`, in `options`.
    template <typename Option>
    HRESULT readOption(Option* options, HRESULT (CMPrintingSupervisor::*getter)(uint32_t*) const) const;
    // `options` handed to `setter` where it lies from `first` to `last`,
    // else E_INVALIDARG; with `guarded`, refused while the report prints.
    HRESULT writeOption(uint32_t options, uint32_t first, uint32_t last, bool guarded,
        HRESULT (CMPrintingSupervisor::*setter)(uint32_t)) const;

    struct XPageEngine final : CSDualPart<CMPageEngine, IPageEngine> {
        using CSDualPart::CSDualPart;
        HRESULT get_ImageOptions(LMImageType* options) override;
        HRESULT put_ImageOptions(LMImageType options) override;
        HRESULT CreatePageGenerator(VARIANT GroupPath, VARIANT DrillDownLevel, IPageGenerator** generator) override;
        HRESULT RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber, SHORT pastRootLevels,
            VARIANT maxNodeCount, LMRenderResultType resultType, VARIANT* pETFArray) override;
        HRESULT RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber, SHORT pastRootLevels,
            VARIANT maxNodeCount, VARIANT openGroupPath, LONG includeDrillDownLinks, BSTR baseURL,
            LMRenderResultType resultType, VARIANT* pHTMLArray) override;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_PlaceHolderOptions(LMPlaceHolderType* options) override;
        HRESULT put_PlaceHolderOptions(LMPlaceHolderType options) override;
        HRESULT get_ValueFormatOptions(LMValueFormatType* options) override;
        HRESULT put_ValueFormatOptions(LMValueFormatType options) override;
    };

    XPageEngine m_xPageEngine{this};
    CSSupportErrorInfoPart<CMPageEngine> m_xSupportErrorInfo{this};
};

#pragma once
// One view of a report as hosts see it (IPageGenerator): the pages of one
// group at one drill-down level, of the main report or of a subreport
// drilled on a point of a containing page. The generator keeps only the
// description of its view; every request copies it into a page locator
// and hands it to the document's printing supervisor. The view fields
// never change: drilling and CreateSubreportPageGenerator make new
// generators. Each generator keeps its page engine alive.
#include "automation/pages/CMPageLocator.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IPageGenerator.h"

#include <cstdint>
#include <vector>

class CMPageEngine;
class CMPrintingSupervisor;

// The group path and drill-down level a host gives for a new generator
// (CreatePageGenerator, CreateSubreportPageGenerator): the path an array
// (IsVariantNumberArray, DISP_E_TYPEMISMATCH otherwise; an array of no
// groups is the whole report), the level a 16- or 32-bit integer, empty or
// omitted (0); another level type is DISP_E_TYPEMISMATCH.
HRESULT PageGeneratorViewFromVariants(const VARIANT& groupPath, const VARIANT& drillDownLevel,
    std::vector<uint32_t>& path, uint16_t& level);

class CMPageGenerator : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMPageGenerator)
public:
    // A view of the group of `groupPath` (empty: the whole report) of the
    // main report. `engine` gets a counted reference for the generator's
    // life.
    CMPageGenerator(CSDoc* document, CMPageEngine* engine, const std::vector<uint32_t>& groupPath,
        uint16_t drillDownLevel, const CString& groupName);
    // The view `locator` names.
    CMPageGenerator(CSDoc* document, CMPageEngine* engine, const CMPageLocator& locator);
    ~CMPageGenerator() override;
    CMPageGenerator(const CMPageGenerator&) = delete;
    CMPageGenerator& operator=(const CMPageGenerator&) = delete;

    GUID getDualIID() const override { return IID_IPageGenerator; }
    IPageGenerator* getPageGenerator() { return &m_xPageGenerator; }

    // The nine view fields into `locator`, replacing what it held.
    void fillPageLocator(CMPageLocator& locator) const;
    CMPageEngine* getPageEngine() const { return m_engine; }
    const std::vector<uint32_t>& getGroupPath() const { return m_groupPath; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The document's supervisor: E_POINTER without a report definition,
    // E_ACCESSDENIED with `guarded` while a job runs, the document's
    // failure when it cannot be made.
    HRESULT supervisorOf(CMPrintingSupervisor*& supervisor, bool guarded) const;
    // The guarded supervisor, as supervisorOf, and this generator's view in
    // `locator`: what a request on the view starts from.
    HRESULT viewOf(CMPrintingSupervisor*& supervisor, CMPageLocator& locator) const;
    // The body of the three drills: the view a drill at (x, y) on page
    // `pageNumber` of this view opens, as a new generator.
    HRESULT drillAt(LONG pageNumber, LONG x, LONG y, IPageGenerator** generator);
    // A new generator's IPageGenerator into `generator`, the caller's only
    // reference; E_OUTOFMEMORY when it cannot be made.
    static HRESULT handOut(CMPageGenerator* made, IPageGenerator** generator);

    struct XPageGenerator final : CSDualPart<CMPageGenerator, IPageGenerator> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IPageEngine** engine) override;
        HRESULT get_Pages(IPages** pages) override;
        HRESULT get_DrillDownLevel(SHORT* level) override;
        HRESULT get_GroupPath(VARIANT* path) override;
        HRESULT GetPageNumberForGroup(VARIANT GroupPath, LONG* pageNumber) override;
        HRESULT DrillOnGraph(LONG PageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator) override;
        // `*pageNumber` is read as the page to start from (below 1: 1) and
        // becomes the page the text was found on; 0 and 31409 when none.
        HRESULT SearchForText(BSTR Text, LMSearchDirection direction, LONG* pageNumber) override;
        HRESULT get_GroupName(BSTR* name) override;
        HRESULT get_ReportName(BSTR* name) override;
        HRESULT get_ContainingPageNumber(LONG* pageNumber) override;
        HRESULT get_ContainingGroupPath(VARIANT* path) override;
        HRESULT get_ContainingGroupName(BSTR* name) override;
        HRESULT get_xOffset(LONG* offset) override;
        HRESULT get_yOffset(LONG* offset) override;
        HRESULT RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber, SHORT pastRootLevels,
            VARIANT maxNodeCount, LMRenderResultType resultType, VARIANT* pETFArray) override;
        HRESULT RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber, SHORT pastRootLevels,
            VARIANT maxNodeCount, VARIANT openGroupPath, LONG includeDrillDownLinks, BSTR baseURL,
            LMRenderResultType resultType, VARIANT* pHTMLArray) override;
        HRESULT DrillOnMap(LONG PageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator) override;
        HRESULT DrillOnSubreport(LONG PageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator) override;
        // The view exported with the report's export options, always as a
        // byte array: `resultType` is not looked at.
        HRESULT Export(LMRenderResultType resultType, VARIANT* pExportArray) override;
        // Another group of the same view: the containing page, point and
        // report name of this generator with the new path and level.
        HRESULT CreateSubreportPageGenerator(VARIANT GroupPath, VARIANT DrillDownLevel,
            IPageGenerator** generator) override;
        // SearchForText with the page in a VT_I2 or VT_I4 VARIANT, which
        // keeps its type; S_OK whatever the search answered, `*found`
        // telling whether the text was found.
        HRESULT FindText(BSTR Text, LMSearchDirection direction, VARIANT* pageNumber, VARIANT_BOOL* found) override;
    };

    CMPageEngine* m_engine;
    std::vector<uint32_t> m_groupPath;
    uint16_t m_drillDownLevel;
    CString m_groupName;
    CString m_reportName;
    uint32_t m_containingPageNumber = 0;
    std::vector<uint32_t> m_containingGroupPath;
    CString m_containingGroupName;
    int32_t m_xOffset = CMPageLocator::NoPoint;
    int32_t m_yOffset = CMPageLocator::NoPoint;

    XPageGenerator m_xPageGenerator{this};
    CSSupportErrorInfoPart<CMPageGenerator> m_xSupportErrorInfo{this};
};

/*
 * Describes one view of a report, by group path, drill-down level, names, containing page and
 * offsets, and answers a host's requests about it. Simple properties come straight from the
 * members once the document is known to have a report definition. Requests that need pages are
 * refused during a print job; otherwise the members are copied into a fresh locator, which goes to
 * the supervisor or to the engine. Drilling and subreport requests leave this object unchanged and
 * hand out a new generator built from another locator. A generator holds a reference on its engine
 * for its whole life.
 */
#include "automation/pages/CMPageGenerator.h"

#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPages.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/PrintingSupervisorOf.h"
#include "automation/shared/AutomationReportDocument.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IPageEngine.h"
#include "typelib/Lumora/IPages.h"

#include <new>

IMPLEMENT_DYNAMIC(CMPageGenerator, CSDualWrapperObject)

namespace {

// A page number of the interface as the supervisor takes it: none below 1.
uint32_t pageGeneratorPage(LONG pageNumber)
{
    // A plain cast would turn -1 into 4294967295, which looks like a real page; 0 and everything
    // below it become 0.
    return pageNumber > 0 ? static_cast<uint32_t>(pageNumber) : 0;
}

} // namespace

HRESULT PageGeneratorViewFromVariants(const VARIANT& groupPath, const VARIANT& drillDownLevel,
    std::vector<uint32_t>& path, uint16_t& level)
{
    path.clear();
    level = 0;
    // Both types are checked before either value is converted. Since the results were reset above,
    // a mismatch leaves an empty path and level 0.
    if (!IsVariantNumberArray(groupPath, false) || !IsVariantIntegerLike(drillDownLevel, true))
        return DISP_E_TYPEMISMATCH;
    if (const HRESULT result = GroupPathFromVariant(groupPath, path, 0); FAILED(result))
        return result;
    // Automation passes an omitted optional argument as VT_ERROR and an unset variable as
    // VT_EMPTY; both give level 0, the same as an explicit 0.
    const bool omitted = drillDownLevel.vt == VT_EMPTY || drillDownLevel.vt == VT_ERROR;
    level = omitted ? 0 : VariantToWord(drillDownLevel);
    return S_OK;
}

CMPageGenerator::CMPageGenerator(CSDoc* document, CMPageEngine* engine, const std::vector<uint32_t>& groupPath,
    uint16_t drillDownLevel, const CString& groupName)
    : CSDualWrapperObject(document), m_engine(engine), m_groupPath(groupPath), m_drillDownLevel(drillDownLevel),
      m_groupName(groupName)
{
    if (m_engine)
        (void)m_engine->addRefAndLock();
}

// The counterpart of fillPageLocator: the nine values read here are the nine written there. A
// field added on one side only would be lost when a generator is made from another one's view.
CMPageGenerator::CMPageGenerator(CSDoc* document, CMPageEngine* engine, const CMPageLocator& locator)
    : CSDualWrapperObject(document), m_engine(engine), m_groupPath(locator.groupPath),
      m_drillDownLevel(locator.drillDownLevel), m_groupName(locator.groupName), m_reportName(locator.reportName),
      m_containingPageNumber(locator.containingPageNumber), m_containingGroupPath(locator.containingGroupPath),
      m_containingGroupName(locator.containingGroupName), m_xOffset(locator.xOffset), m_yOffset(locator.yOffset)
{
    // The engine renders this view's group trees and is returned by get_Parent, so it has to live
    // as long as the generator; the destructor gives the reference back.
    if (m_engine)
        (void)m_engine->addRefAndLock();
}

CMPageGenerator::~CMPageGenerator()
{
    if (m_engine)
        (void)m_engine->ExternalRelease();
}

void* CMPageGenerator::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IPageGenerator || iid == IID_IDispatch)
        return static_cast<IPageGenerator*>(&m_xPageGenerator);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

void CMPageGenerator::fillPageLocator(CMPageLocator& locator) const
{
    locator.groupPath = m_groupPath;
    locator.groupName = m_groupName;
    locator.drillDownLevel = m_drillDownLevel;
    locator.reportName = m_reportName;
    locator.containingPageNumber = m_containingPageNumber;
    locator.containingGroupPath = m_containingGroupPath;
    locator.containingGroupName = m_containingGroupName;
    locator.xOffset = m_xOffset;
    locator.yOffset = m_yOffset;
}

HRESULT CMPageGenerator::supervisorOf(CMPrintingSupervisor*& supervisor, bool guarded) const
{
    return PrintingSupervisorOf(m_document, guarded, supervisor);
}

HRESULT CMPageGenerator::viewOf(CMPrintingSupervisor*& supervisor, CMPageLocator& locator) const
{
    if (const HRESULT result = supervisorOf(supervisor, true); FAILED(result))
        return result;
    fillPageLocator(locator);
    return S_OK;
}

// Takes over `made`, which is null when the caller's nothrow new found no memory. Callers set
// *generator to null beforehand, so the failure path does not touch it.
HRESULT CMPageGenerator::handOut(CMPageGenerator* made, IPageGenerator** generator)
{
    if (!made)
        return E_OUTOFMEMORY;
    // The caller's reference is the generator's first.
    *generator = made->getPageGenerator();
    (void)made->addRefAndLock();
    return S_OK;
}

// One body for graphs, maps and subreports: the kind of object is not checked here. The supervisor
// gets this view, the page and the point, and describes the view to open in a second locator.
HRESULT CMPageGenerator::drillAt(LONG pageNumber, LONG x, LONG y, IPageGenerator** generator)
{
    if (!generator)
        return E_POINTER;
    *generator = nullptr;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = viewOf(supervisor, locator); FAILED(result))
        return result;
    CMPageLocator target;
    if (const HRESULT result = supervisor->drillDown(&locator, CString(), pageGeneratorPage(pageNumber), x, y, &target,
            IID_IPageGenerator);
        FAILED(result))
        return result;
    // The new generator shares the document and the engine but takes its own engine reference, so
    // it does not depend on this one staying alive.
    return handOut(new (std::nothrow) CMPageGenerator(m_document, m_engine, target), generator);
}

// ---- IPageGenerator ----

HRESULT CMPageGenerator::XPageGenerator::get_Parent(IPageEngine** engine)
{
    const AutomationLock lock;
    if (!engine)
        return E_POINTER;
    *engine = nullptr;
    if (!DefinedReportDocument(outer()->m_document) || !outer()->m_engine)
        return E_POINTER;
    return outer()->m_engine->queryInterfaceAndLock(IID_IPageEngine, reinterpret_cast<void**>(engine));
}

HRESULT CMPageGenerator::XPageGenerator::get_Pages(IPages** pages)
{
    const AutomationLock lock;
    if (!pages)
        return E_POINTER;
    *pages = nullptr;
    if (!DefinedReportDocument(outer()->m_document))
        return E_POINTER;
    // Made anew for each call, so two reads of the property give two separate collections over the
    // same generator.
    auto* made = new (std::nothrow) CMPages(outer()->m_document, outer());
    if (!made)
        return E_OUTOFMEMORY;
    *pages = made->getPages();
    (void)made->addRefAndLock();
    return S_OK;
}

HRESULT CMPageGenerator::XPageGenerator::get_DrillDownLevel(SHORT* level)
{
    const AutomationLock lock;
    if (!level)
        return E_POINTER;
    *level = 0;
    if (!DefinedReportDocument(outer()->m_document))
        return E_POINTER;
    *level = static_cast<SHORT>(outer()->m_drillDownLevel);
    return S_OK;
}

namespace {

// The existence check of the getters, then `path` as a VT_I4 array.
HRESULT pageGeneratorPathOut(CSDoc* document, const std::vector<uint32_t>& path, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    // Comes before the document check, so the host finds a valid empty variant when the definition
    // is missing.
    VariantInit(out);
    if (!DefinedReportDocument(document))
        return E_POINTER;
    return GroupPathToVariant(path, *out);
}

// The string is null when the definition is missing, so a host may still pass it to SysFreeString,
// which ignores null.
HRESULT pageGeneratorTextOut(CSDoc* document, const CString& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!DefinedReportDocument(document))
        return E_POINTER;
    return ReturnBstr(out, text);
}

HRESULT pageGeneratorNumberOut(CSDoc* document, int32_t value, LONG* out)
{
    if (!out)
        return E_POINTER;
    *out = 0;
    if (!DefinedReportDocument(document))
        return E_POINTER;
    *out = value;
    return S_OK;
}

} // namespace

// This getter and those after it that only return a member ask for no supervisor, so the guard
// against a running job does not apply to them.
HRESULT CMPageGenerator::XPageGenerator::get_GroupPath(VARIANT* path)
{
    const AutomationLock lock;
    return pageGeneratorPathOut(outer()->m_document, outer()->m_groupPath, path);
}

HRESULT CMPageGenerator::XPageGenerator::get_ContainingGroupPath(VARIANT* path)
{
    const AutomationLock lock;
    return pageGeneratorPathOut(outer()->m_document, outer()->m_containingGroupPath, path);
}

HRESULT CMPageGenerator::XPageGenerator::get_GroupName(BSTR* name)
{
    const AutomationLock lock;
    return pageGeneratorTextOut(outer()->m_document, outer()->m_groupName, name);
}

HRESULT CMPageGenerator::XPageGenerator::get_ReportName(BSTR* name)
{
    const AutomationLock lock;
    return pageGeneratorTextOut(outer()->m_document, outer()->m_reportName, name);
}

HRESULT CMPageGenerator::XPageGenerator::get_ContainingGroupName(BSTR* name)
{
    const AutomationLock lock;
    return pageGeneratorTextOut(outer()->m_document, outer()->m_containingGroupName, name);
}

HRESULT CMPageGenerator::XPageGenerator::get_ContainingPageNumber(LONG* pageNumber)
{
    const AutomationLock lock;
    return pageGeneratorNumberOut(outer()->m_document, static_cast<int32_t>(outer()->m_containingPageNumber),
        pageNumber);
}

HRESULT CMPageGenerator::XPageGenerator::get_xOffset(LONG* offset)
{
    const AutomationLock lock;
    return pageGeneratorNumberOut(outer()->m_document, outer()->m_xOffset, offset);
}

HRESULT CMPageGenerator::XPageGenerator::get_yOffset(LONG* offset)
{
    const AutomationLock lock;
    return pageGeneratorNumberOut(outer()->m_document, outer()->m_yOffset, offset);
}

HRESULT CMPageGenerator::XPageGenerator::GetPageNumberForGroup(VARIANT GroupPath, LONG* pageNumber)
{
    const AutomationLock lock;
    if (!pageNumber)
        return E_POINTER;
    *pageNumber = 0;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    // The argument names the group to look for, while the locator says in which view to look.
    std::vector<uint32_t> path;
    if (const HRESULT result = GroupPathFromVariant(GroupPath, path, 0); FAILED(result))
        return result;
    // Stays 0 unless the supervisor writes it, and goes out together with the supervisor's result,
    // success or not.
    uint32_t page = 0;
    const HRESULT result
        = supervisor->getPageNumberForGroup(&locator, CString(), path, &page, IID_IPageGenerator);
    *pageNumber = static_cast<LONG>(page);
    return result;
}

HRESULT CMPageGenerator::XPageGenerator::DrillOnGraph(LONG PageNumber, LONG xOffset, LONG yOffset,
    IPageGenerator** generator)
{
    const AutomationLock lock;
    return outer()->drillAt(PageNumber, xOffset, yOffset, generator);
}

HRESULT CMPageGenerator::XPageGenerator::DrillOnMap(LONG PageNumber, LONG xOffset, LONG yOffset,
    IPageGenerator** generator)
{
    const AutomationLock lock;
    return outer()->drillAt(PageNumber, xOffset, yOffset, generator);
}

HRESULT CMPageGenerator::XPageGenerator::DrillOnSubreport(LONG PageNumber, LONG xOffset, LONG yOffset,
    IPageGenerator** generator)
{
    const AutomationLock lock;
    return outer()->drillAt(PageNumber, xOffset, yOffset, generator);
}

HRESULT CMPageGenerator::XPageGenerator::SearchForText(BSTR Text, LMSearchDirection direction, LONG* pageNumber)
{
    const AutomationLock lock;
    if (!pageNumber)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    // The number is input as well as output: it names the page to start from, and 0 or a negative
    // value starts at page 1. If viewOf fails, the caller's number is unchanged.
    uint32_t page = *pageNumber > 0 ? static_cast<uint32_t>(*pageNumber) : 1;
    const HRESULT result = supervisor->searchForText(&locator, CString(), CString(Text), direction, 0, &page,
        IID_IPageGenerator);
    *pageNumber = static_cast<LONG>(page);
    return result;
}

HRESULT CMPageGenerator::XPageGenerator::FindText(BSTR Text, LMSearchDirection direction, VARIANT* pageNumber,
    VARIANT_BOOL* found)
{
    const AutomationLock lock;
    if (!pageNumber || !found)
        return E_POINTER;
    // The type decides how the answer is stored at the end, so anything else, a by-reference
    // number included, is refused before the search.
    if (pageNumber->vt != VT_I4 && pageNumber->vt != VT_I2)
        return DISP_E_TYPEMISMATCH;
    *found = VARIANT_FALSE;
    LONG page = pageNumber->vt == VT_I4 ? pageNumber->lVal : pageNumber->iVal;
    // SearchForText takes the automation lock a second time on this thread, so the lock has to be
    // re-entrant. Its failures, a running job among them, become S_OK with *found false and the
    // caller's page unchanged.
    if (FAILED(SearchForText(Text, direction, &page)))
        return S_OK;
    // A page the caller's 16 bits cannot hold is refused, never cut.
    if (pageNumber->vt == VT_I2 && page > INT16_MAX)
        return E_INVALIDARG;
    *found = page > 0 ? VARIANT_TRUE : VARIANT_FALSE;
    // The variant keeps its type. With VT_I2 a hit on page 300 is stored as 300, while page 40000
    // exceeds 32767 and was refused above. A page of 0 is written back too, with *found false.
    if (pageNumber->vt == VT_I4)
        pageNumber->lVal = page;
    else
        pageNumber->iVal = static_cast<SHORT>(page);
    return S_OK;
}

HRESULT CMPageGenerator::XPageGenerator::RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber,
    SHORT pastRootLevels, VARIANT maxNodeCount, LMRenderResultType resultType, VARIANT* pETFArray)
{
    const AutomationLock lock;
    (void)resultType;
    if (!pETFArray)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    // Needed for the refusal and the locator only; the engine looks up the supervisor again for
    // itself.
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    if (!outer()->m_engine)
        return E_POINTER;
    return outer()->m_engine->renderTotallerETFForView(&locator, rootGroupPath, startingChildNumber,
        pastRootLevels, maxNodeCount, pETFArray, IID_IPageGenerator);
}

HRESULT CMPageGenerator::XPageGenerator::RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber,
    SHORT pastRootLevels, VARIANT maxNodeCount, VARIANT openGroupPath, LONG includeDrillDownLinks, BSTR baseURL,
    LMRenderResultType resultType, VARIANT* pHTMLArray)
{
    const AutomationLock lock;
    if (!pHTMLArray)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    if (!outer()->m_engine)
        return E_POINTER;
    return outer()->m_engine->renderTotallerHTMLForView(&locator, rootGroupPath, startingChildNumber,
        pastRootLevels, maxNodeCount, openGroupPath, includeDrillDownLinks, CString(baseURL),
        static_cast<uint32_t>(resultType), pHTMLArray, IID_IPageGenerator);
}

HRESULT CMPageGenerator::XPageGenerator::Export(LMRenderResultType resultType, VARIANT* pExportArray)
{
    const AutomationLock lock;
    (void)resultType;
    if (!pExportArray)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    // Exports go straight to the supervisor without the engine, and the result type is not passed
    // on, so it has no effect.
    return supervisor->exportView(&locator, pExportArray, IID_IPageGenerator);
}

HRESULT CMPageGenerator::XPageGenerator::CreateSubreportPageGenerator(VARIANT GroupPath, VARIANT DrillDownLevel,
    IPageGenerator** generator)
{
    const AutomationLock lock;
    if (!generator)
        return E_POINTER;
    *generator = nullptr;
    CMPrintingSupervisor* supervisor = nullptr;
    // The supervisor is not used further; the call checks for a definition and a running job.
    if (const HRESULT result = outer()->supervisorOf(supervisor, true); FAILED(result))
        return result;
    try {
        std::vector<uint32_t> path;
        uint16_t level = 0;
        if (const HRESULT result = PageGeneratorViewFromVariants(GroupPath, DrillDownLevel, path, level); FAILED(result))
            return result;
        CMPageLocator locator;
        // Starting from this view carries over the report name, the containing page and group, and
        // the offsets. From a view with path {0, 2} and level 2, a call with path {1} and no level
        // gives path {1}, level 0 and the same report name.
        outer()->fillPageLocator(locator);
        locator.groupPath = std::move(path);
        locator.drillDownLevel = level;
        // The old name belonged to the group path that has just been replaced.
        locator.groupName = CString();
        return handOut(new (std::nothrow) CMPageGenerator(outer()->m_document, outer()->m_engine, locator), generator);
    } catch (const std::bad_alloc&) {
        // The nothrow new covers only the object's own allocation; the vector copies made on the
        // way can still throw.
        return E_OUTOFMEMORY;
    }
}
